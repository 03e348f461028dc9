// Mirror regions of composed lines: the boxes over the text of elements with an event mirror, made
// when a line is composed, and the natives of lumio.text.engine::TextLineMirrorRegion.
#include <algorithm>
#include <cmath>
#include <vector>

#include "api_glue.h"
#include "player/core/ApiClassTable.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/textengine/ContentElementObject.h"
#include "player/vm/textengine/GraphicElementObject.h"
#include "player/vm/textengine/GroupElementObject.h"
#include "player/vm/textengine/TextBlockObject.h"
#include "player/vm/textengine/TextLineMirrorRegionObject.h"
#include "player/vm/textengine/TextLineObject.h"
#include "text/engine/LineFitting.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/builtins/VectorClass.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/ErrorId.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// Atoms within this many pixels of a box touch it.
constexpr double kRegionTouch = 0.1;

// Sides in pixels rather than a size, so that joining an atom moves a single side; emit works out
// width and height.
struct RegionBox {
    double left, top, right, bottom;
};

// An enclosing group with a mirror, and the last region made for it.
struct MirroredGroup {
    ContentElementObject* group;
    // Null until the group gets its first region on this line; that first one then links back to
    // the previous line.
    TextLineMirrorRegionObject* last;
};

// Dividing by a double keeps fractions of a pixel, which the touch test and the bounds rely on.
RegionBox atomPixels(const TextLineObject::LineAtom& atom) {
    constexpr double units = lumio::text::kComposerUnitsPerPixel;
    return {atom.left / units, atom.top / units, atom.right / units, atom.bottom / units};
}

// Inclusive and symmetric, so a small overlap counts as touching just as a small gap does.
bool nearly(double a, double b) { return std::fabs(a - b) <= kRegionTouch; }

// Walks the content tree once for one line. visit narrows elements to the line's text, collectText
// joins atoms into boxes, emit picks the mirrors that get a region for a box, and add makes and
// links each region. The line's begin index and atoms must be set before the walk.
class RegionCollector {
public:
    RegionCollector(Toplevel& toplevel, TextLineObject& line, TextLineObject* previous, int32_t visibleEnd)
        : toplevel_(toplevel),
          line_(line),
          previous_(previous),
          begin_(line.textBlockBeginIndex),
          visibleEnd_(visibleEnd) {}

    // False when the element starts after the line: its later siblings do too.
    bool visit(ContentElementObject* element, TextLineMirrorRegionObject*& last) {
        // Indices count from the start of the block. For a line over [10, 20), an element over [4,
        // 10) is skipped but its siblings are still visited, while one starting at 20 ends the
        // walk.
        const int32_t start = element->textBlockBeginIndex();
        const int32_t end = start + element->textLength();
        if (start >= visibleEnd_) return false;
        if (start < begin_ && end <= begin_) return true;
        // Groups are entered even without a mirror of their own, since an element inside may have
        // one.
        if (auto* group = dynamic_cast<GroupElementObject*>(element)) {
            const bool mirrored = group->eventMirror.get() != nullptr;
            if (mirrored) groups_.push_back({group, nullptr});
            bool goOn = true;
            // Each child links to its own regions in the previous line.
            for (uint32_t i = 0; goOn && i < group->count(); ++i) {
                ContentElementObject* child = group->at(i);
                TextLineMirrorRegionObject* childLast = nullptr;
                if (child != nullptr) goOn = visit(child, childLast);
            }
            // The entry must go before returning, also when the walk stops early, or later
            // elements would get regions for a group that does not hold them.
            if (mirrored) groups_.pop_back();
            return goOn;
        }
        // With no mirror on the element or on a group around it, there is nothing to make regions
        // for.
        if (element->eventMirror.get() == nullptr && groups_.empty()) return true;
        if (auto* graphic = dynamic_cast<GraphicElementObject*>(element)) {
            if (graphic->graphic.get() == nullptr) return true;
            for (const TextLineObject::LineAtom& atom : line_.atoms) {
                if (atom.beginIndex != start) continue;
                // The sides are rounded one by one: 10.03 pixels is 200.6 twips, rounds to 201 and
                // becomes 10.05.
                RegionBox box = atomPixels(atom);
                // Graphic boxes sit on whole twips.
                for (double* side : {&box.left, &box.top, &box.right, &box.bottom}) *side = std::round(*side * 20) / 20;
                emit(element, box, last);
                break;
            }
            return true;
        }
        // Only the part on this line counts: an element over [5, 25) on a line over [10, 20) is
        // searched as [10, 20).
        collectText(element, std::max(start, begin_), std::min(visibleEnd_, end), last);
        return true;
    }

private:
    // One box per run of touching atoms whose text starts in [from, to).
    void collectText(ContentElementObject* element, int32_t from, int32_t to, TextLineMirrorRegionObject*& last) {
        bool open = false;
        RegionBox box{};
        for (const TextLineObject::LineAtom& atom : line_.atoms) {
            const bool inside = atom.beginIndex >= from && atom.beginIndex < to;
            // An atom of other text ends the run, so an element split by other text on the line
            // gets a region for each part.
            if (!inside) {
                if (open) emit(element, box, last);
                open = false;
                continue;
            }
            const RegionBox next = atomPixels(atom);
            if (!open) {
                // Atoms spanning 0 to 10 and 10.05 to 18 join into 0 to 18; one starting at 30
                // then sends that box out and opens the next. The four tests let a run grow left,
                // right, up or down, so right-to-left text and turned lines join too.
                box = next;
                open = true;
            } else if (nearly(next.right, box.left)) {
                box.left = next.left;
            } else if (nearly(next.left, box.right)) {
                box.right = next.right;
            } else if (nearly(next.bottom, box.top)) {
                box.top = next.top;
            } else if (nearly(next.top, box.bottom)) {
                box.bottom = next.bottom;
            } else {
                emit(element, box, last);
                box = next;
            }
        }
        // A run that reaches the last atom has no later atom to close it.
        if (open) emit(element, box, last);
    }

    // One region per mirrored group around the element, then one for the element's own mirror, all
    // over the same Rectangle.
    void emit(ContentElementObject* element, const RegionBox& box, TextLineMirrorRegionObject*& last) {
        ScriptObject* bounds =
            lumio::native::newRectangle(toplevel_, box.left, box.top, box.right - box.left, box.bottom - box.top);
        // Groups come outermost first, and by reference so that each keeps its latest region for
        // the next box. An element with its own mirror inside two mirrored groups gets three
        // regions per box.
        for (MirroredGroup& entry : groups_) {
            entry.last = add(entry.group, entry.group->eventMirror.get(), bounds, entry.last);
        }
        if (element->eventMirror.get() != nullptr) last = add(element, element->eventMirror.get(), bounds, last);
    }

    TextLineMirrorRegionObject* add(ContentElementObject* element, ScriptObject* mirror, ScriptObject* bounds,
                                    TextLineMirrorRegionObject* last) {
        auto& core = static_cast<lumio::PlayerVmCore&>(*toplevel_.core());
        ClassClosure* regionClass = core.apiClasses().get(lumio::ApiClass::TextLineMirrorRegion);
        auto* vector = static_cast<ObjectVectorObject*>(line_.mirrorRegions.get());
        // The vector is made with the first region, so a line without mirrors keeps null.
        if (vector == nullptr) {
            auto* vectors = static_cast<VectorClass*>(toplevel_.builtinClass(BuiltinClassId::Vector));
            vector = static_cast<ObjectVectorObject*>(vectors->newVectorOf(regionClass, 0));
            line_.mirrorRegions = vector;
        }
        auto* region = static_cast<TextLineMirrorRegionObject*>(regionClass->constructEmpty());
        region->textLine = &line_;
        region->mirror = mirror;
        region->element = element;
        region->bounds = bounds;
        // A region of the same element on this line comes first, then its last one on the previous
        // line. If the previous line ended with C and this line makes A then B, the chain is C, A,
        // B, linked both ways.
        TextLineMirrorRegionObject* before = continues(last, element) ? last : lastInPrevious(element);
        region->previousRegion = before;
        if (before != nullptr) before->nextRegion = region;
        // Writing at the current length appends. lastInPrevious depends on this order to find the
        // latest region from the end.
        vector->setUintProperty(vector->getLength(), region->toAtom());
        return region;
    }

    // Accepts null, so callers can pass a missing region or a failed cast. Since the region's line
    // must be valid, the line being collected has to be marked valid already for its own regions
    // to chain.
    static bool continues(const TextLineMirrorRegionObject* region, const ContentElementObject* element) {
        return region != nullptr && region->element.get() == element && region->textLine.get() != nullptr &&
               region->textLine.get()->validity == TextLineObject::kValid;
    }

    // The last valid region of the element in the previous line.
    TextLineMirrorRegionObject* lastInPrevious(const ContentElementObject* element) const {
        if (previous_ == nullptr) return nullptr;
        auto* regions = static_cast<ObjectVectorObject*>(previous_->mirrorRegions.get());
        if (regions == nullptr) return nullptr;
        // Counts down without passing below zero in the unsigned index; an empty vector skips the
        // loop.
        for (uint32_t i = regions->getLength(); i-- > 0;) {
            const Atom entry = regions->getUintProperty(i);
            if (!isObjectAtom(entry) || isNullAtom(entry)) continue;
            auto* region = dynamic_cast<TextLineMirrorRegionObject*>(atomObject(entry));
            if (continues(region, element)) return region;
        }
        return nullptr;
    }

    Toplevel& toplevel_;
    TextLineObject& line_;
    TextLineObject* previous_;
    int32_t begin_;
    // Exclusive: text at this index is no longer on the line.
    int32_t visibleEnd_;
    // The mirrored groups around the element being visited, used as a stack that is empty again
    // when the walk ends.
    std::vector<MirroredGroup> groups_;
};

Atom regionAtomOrNull(ScriptObject* object) { return object != nullptr ? object->toAtom() : kNullObjectAtom; }

}  // namespace

void collectLineMirrorRegions(Toplevel& toplevel, TextBlockObject& block, TextLineObject& line,
                              TextLineObject* previous, int32_t visibleEnd) {
    // Regions from an earlier collection are dropped first, so collecting again does not add to
    // them; without content the line is left with null.
    line.mirrorRegions = nullptr;
    ContentElementObject* content = block.content.get();
    if (content == nullptr) return;
    // Matters only when the content is a single element; a group gives each child its own.
    TextLineMirrorRegionObject* last = nullptr;
    RegionCollector(toplevel, line, previous, visibleEnd).visit(content, last);
}

ScriptObject* TextLineMirrorRegionObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits())
        TextLineMirrorRegionObject(instances, classObject->prototypePtr());
}

// All six references are visited in the first step, and later cursors go straight to the base. A
// new collected field has to be added here, or the collector cannot see what it holds through this
// object.
bool TextLineMirrorRegionObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        textLine.trace(gc);
        nextRegion.trace(gc);
        previousRegion.trace(gc);
        mirror.trace(gc);
        element.trace(gc);
        bounds.trace(gc);
    }
    return ScriptObject::trace(gc, cursor);
}

ClassClosure* TextLineMirrorRegion_createClass(DispatchTable* classTable) {
    auto* classObject = new (classTable->gc(), classTable->traits())
        ClassClosure(classTable, &TextLineMirrorRegionObject::createInstance);
    classObject->createPlainPrototype();
    return classObject;
}

Atom TextLineMirrorRegion_get_textLine(MethodEnv* /*env*/, TextLineMirrorRegionObject* self) {
    return regionAtomOrNull(self->textLine.get());
}
// Null until a later region links back to this one, so the answer can change when the next line is
// composed.
Atom TextLineMirrorRegion_get_nextRegion(MethodEnv* /*env*/, TextLineMirrorRegionObject* self) {
    return regionAtomOrNull(self->nextRegion.get());
}
Atom TextLineMirrorRegion_get_previousRegion(MethodEnv* /*env*/, TextLineMirrorRegionObject* self) {
    return regionAtomOrNull(self->previousRegion.get());
}
Atom TextLineMirrorRegion_get_mirror(MethodEnv* /*env*/, TextLineMirrorRegionObject* self) {
    return regionAtomOrNull(self->mirror.get());
}
Atom TextLineMirrorRegion_get_bounds(MethodEnv* /*env*/, TextLineMirrorRegionObject* self) {
    return regionAtomOrNull(self->bounds.get());
}
// The element is only given while the region's line still shows the block's text.
Atom TextLineMirrorRegion_get_element(MethodEnv* env, TextLineMirrorRegionObject* self) {
    const TextLineObject* line = self->textLine.get();
    // A region with no line is treated like one whose line is no longer valid. The other getters
    // answer without this check.
    if (line == nullptr || line->validity != TextLineObject::kValid) {
        auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
        core.throwFormattedError(*core.apiClasses().get(lumio::ApiClass::IllegalOperationError), 2160);
    }
    return regionAtomOrNull(self->element.get());
}

}  // namespace vexcore
