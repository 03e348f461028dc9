// Mirror regions of composed lines: the boxes over the text of elements with an event mirror, made
// when a line is composed; the line's events handed on to the mirrors of the regions they concern;
// and the natives of lumio.text.engine::TextLineMirrorRegion.
#include <algorithm>
#include <cmath>
#include <vector>

#include "api_glue.h"
#include "base/geom/SPOINT.h"
#include "display/list/SObject.h"
#include "player/core/ApiClassTable.h"
#include "base/errors/PlayerErrorTable.h"
#include "api/events/EventConstruction.h"
#include "api/events/EventObject.h"
#include "api/events/InputRecords.h"
#include "api/events/MouseEventObject.h"
#include "player/movie/display/NodeGeometry.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "api/text/engine/ContentElementObject.h"
#include "api/text/engine/GraphicElementObject.h"
#include "api/text/engine/GroupElementObject.h"
#include "api/text/engine/TextBlockObject.h"
#include "api/text/engine/TextLineMirrorRegionObject.h"
#include "api/text/engine/TextLineObject.h"
#include "text/engine/LineFitting.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/builtins/VectorClass.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/ErrorId.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/TryFrame.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// Atoms within this many pixels of a box touch it.
constexpr double kRegionTouch = 0.1;

struct RegionBox {
    double left, top, right, bottom;
};

// An enclosing group with a mirror, and the last region made for it.
struct MirroredGroup {
    ContentElementObject* group;
    TextLineMirrorRegionObject* last;
};

// An atom's box in the line's frame, turned with the line.
RegionBox atomPixels(const TextLineObject& line, const TextLineObject::LineAtom& atom) {
    constexpr double units = lumio::text::kComposerUnitsPerPixel;
    const TurnedAtomBox box = turnedAtomBox(line, atom);
    return {static_cast<double>(box.left) / units, static_cast<double>(box.top) / units,
            static_cast<double>(box.right) / units, static_cast<double>(box.bottom) / units};
}

bool nearly(double a, double b) { return std::fabs(a - b) <= kRegionTouch; }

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
        const int32_t start = element->textBlockBeginIndex();
        const int32_t end = start + element->textLength();
        if (start >= visibleEnd_) return false;
        if (start < begin_ && end <= begin_) return true;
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
            if (mirrored) groups_.pop_back();
            return goOn;
        }
        if (element->eventMirror.get() == nullptr && groups_.empty()) return true;
        if (auto* graphic = dynamic_cast<GraphicElementObject*>(element)) {
            if (graphic->graphic.get() == nullptr) return true;
            for (const TextLineObject::LineAtom& atom : line_.atoms) {
                if (atom.beginIndex != start) continue;
                RegionBox box = atomPixels(line_, atom);
                // Graphic boxes sit on whole twips.
                for (double* side : {&box.left, &box.top, &box.right, &box.bottom}) *side = std::round(*side * 20) / 20;
                emit(element, box, last);
                break;
            }
            return true;
        }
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
            if (!inside) {
                if (open) emit(element, box, last);
                open = false;
                continue;
            }
            const RegionBox next = atomPixels(line_, atom);
            if (!open) {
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
        if (open) emit(element, box, last);
    }

    // One region per mirrored group around the element, then one for the element's own mirror, all
    // over the same Rectangle.
    void emit(ContentElementObject* element, const RegionBox& box, TextLineMirrorRegionObject*& last) {
        ScriptObject* bounds =
            lumio::native::newRectangle(toplevel_, box.left, box.top, box.right - box.left, box.bottom - box.top);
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
        TextLineMirrorRegionObject* before = continues(last, element) ? last : lastInPrevious(element);
        region->previousRegion = before;
        if (before != nullptr) before->nextRegion = region;
        vector->setUintProperty(vector->getLength(), region->toAtom());
        return region;
    }

    static bool continues(const TextLineMirrorRegionObject* region, const ContentElementObject* element) {
        return region != nullptr && region->element.get() == element && region->textLine.get() != nullptr &&
               region->textLine.get()->validity == TextLineObject::kValid;
    }

    // The last valid region of the element in the previous line.
    TextLineMirrorRegionObject* lastInPrevious(const ContentElementObject* element) const {
        if (previous_ == nullptr) return nullptr;
        auto* regions = static_cast<ObjectVectorObject*>(previous_->mirrorRegions.get());
        if (regions == nullptr) return nullptr;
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
    int32_t visibleEnd_;
    std::vector<MirroredGroup> groups_;
};

Atom regionAtomOrNull(ScriptObject* object) { return object != nullptr ? object->toAtom() : kNullObjectAtom; }

// Hands visit the regions of a line in order (none without a region vector) until it answers true;
// answers whether it did.
template <class Visit>
bool anyLineRegion(const TextLineObject& line, Visit visit) {
    auto* vector = static_cast<ObjectVectorObject*>(line.mirrorRegions.get());
    if (vector == nullptr) return false;
    for (uint32_t i = 0; i < vector->getLength(); ++i) {
        const Atom entry = vector->getUintProperty(i);
        if (!isObjectAtom(entry) || isNullAtom(entry)) continue;
        auto* region = dynamic_cast<TextLineMirrorRegionObject*>(atomObject(entry));
        if (region != nullptr && visit(region)) return true;
    }
    return false;
}

// The regions of a line in order.
std::vector<TextLineMirrorRegionObject*> lineRegions(const TextLineObject& line) {
    std::vector<TextLineMirrorRegionObject*> regions;
    (void)anyLineRegion(line, [&](TextLineMirrorRegionObject* region) {
        regions.push_back(region);
        return false;
    });
    return regions;
}

EventDispatcherObject* mirrorListening(const TextLineMirrorRegionObject* region, String* type) {
    EventDispatcherObject* mirror = EventDispatcherObject::fromObject(region->mirror.get());
    return mirror != nullptr && mirror->hasListener(type, false) ? mirror : nullptr;
}

// The point of a mouse event in the line's pixels: its local point when the line is its target, else
// its target's local point taken through the stage.
lumio::LocalPoint mousePointInLine(TextLineObject& line, const MouseEventObject& event) {
    if (event.target() == &line) return {event.localX, event.localY};
    auto* target = dynamic_cast<DisplayObjectObject*>(event.target());
    const lumio::SObject* from = target != nullptr ? target->node() : nullptr;
    const lumio::SObject* to = line.node();
    if (from == nullptr || to == nullptr) return {event.localX, event.localY};
    lumio::SPOINT point{static_cast<int32_t>(event.localX * 20), static_cast<int32_t>(event.localY * 20)};
    point = lumio::node_geometry::stageToLocal(*to, lumio::node_geometry::localToStage(*from, point));
    return {point.x / 20.0, point.y / 20.0};
}

bool regionHolds(Toplevel& toplevel, const TextLineMirrorRegionObject& region, lumio::LocalPoint point) {
    ScriptObject* bounds = region.bounds.get();
    if (bounds == nullptr) return false;
    VmCore& core = *toplevel.core();
    auto read = [&](const char* name) {
        return core.atomToNumber(toplevel.getPublicProperty(bounds->toAtom(), core.internConstantStringLatin1(name)));
    };
    const double x = read("x"), y = read("y");
    return point.x >= x && point.x < x + read("width") && point.y >= y && point.y < y + read("height");
}

// Hands the line's event to the regions' mirrors: every region for other events; for mouse events
// the regions under the pointer, with "mouseOver" and "mouseOut" made for the regions it enters and
// leaves.
void mirrorLineEvent(TextLineObject& line, EventObject& event, String* type) {
    if (line.validity != TextLineObject::kValid) return;
    std::vector<TextLineMirrorRegionObject*> regions = lineRegions(line);
    if (regions.empty()) return;
    Toplevel& toplevel = line.scriptToplevel();
    auto& core = static_cast<lumio::PlayerVmCore&>(*toplevel.core());
    std::vector<TextLineMirrorRegionObject*> dispatched, entered, left;
    auto* mouse = dynamic_cast<MouseEventObject*>(&event);
    lumio::LocalPoint point;
    if (mouse == nullptr) {
        dispatched = regions;
    } else {
        point = mousePointInLine(line, *mouse);
        std::vector<TextLineMirrorRegionObject*> hits;
        for (TextLineMirrorRegionObject* region : regions) {
            if (regionHolds(toplevel, *region, point)) hits.push_back(region);
        }
        auto isHit = [&](const TextLineMirrorRegionObject* region) {
            return std::find(hits.begin(), hits.end(), region) != hits.end();
        };
        if (type == core.constantString(lumio::ConstantString::MouseMove)) {
            dispatched = hits;
            for (TextLineMirrorRegionObject* region : regions) {
                if (isHit(region) && !region->hovered) {
                    entered.push_back(region);
                    region->hovered = true;
                } else if (!isHit(region) && region->hovered) {
                    left.push_back(region);
                    region->hovered = false;
                }
            }
        } else if (type == core.constantString(lumio::ConstantString::RollOut)) {
            if (event.target() == &line) {
                for (TextLineMirrorRegionObject* region : regions) {
                    if (region->hovered) left.push_back(region);
                    region->hovered = false;
                }
            }
        } else if (type != core.constantString(lumio::ConstantString::MouseOut) &&
                   type != core.constantString(lumio::ConstantString::MouseOver) &&
                   type != core.constantString(lumio::ConstantString::RollOver)) {
            dispatched = hits;
        }
    }
    // The same event object goes to each mirror, then on through the line's own chain.
    for (TextLineMirrorRegionObject* region : dispatched) {
        EventDispatcherObject* mirror = mirrorListening(region, type);
        if (mirror == nullptr) continue;
        ScriptObject* target = event.target();
        ScriptObject* current = event.currentTarget();
        const EventObject::Phase phase = event.phase();
        event.setTarget(nullptr);
        (void)mirror->dispatchEventFunction(event);
        event.setTarget(target);
        event.setCurrentTarget(current);
        event.setPhase(phase);
        if (event.immediatePropagationStopped()) break;
    }
    double localX = point.x;
    double localY = point.y;
    bool buttonDown = false;
    if (mouse != nullptr) {
        localX = mouse->localX;
        localY = mouse->localY;
        buttonDown = core.atomToBoolean(
            toplevel.getPublicProperty(event.toAtom(), core.internConstantStringLatin1("buttonDown")));
    }
    // A new event for each region the pointer left, then for each it entered, related to the line.
    // The modifier keys are reported up, as for every input event of this platform.
    auto announce = [&](const std::vector<TextLineMirrorRegionObject*>& changed, lumio::ConstantString name) {
        String* announced = core.constantString(name);
        for (TextLineMirrorRegionObject* region : changed) {
            EventDispatcherObject* mirror = mirrorListening(region, announced);
            if (mirror == nullptr) continue;
            (void)catchScriptException(
                core,
                [&] {
                    EventObject* made =
                        lumio::constructEvent(*mirror, lumio::ApiClass::MouseEvent,
                                              {announced->toAtom(), kFalseAtom, kFalseAtom, core.doubleToAtom(localX),
                                               core.doubleToAtom(localY), line.toAtom(), kFalseAtom, kFalseAtom,
                                               kFalseAtom, lumio::booleanArgument(buttonDown), core.intToAtom(0)});
                    (void)mirror->dispatchEventFunction(*made);
                },
                [&](ScriptException* exception) { line.reportUncaught(exception); });
        }
    };
    announce(left, lumio::ConstantString::MouseOut);
    announce(entered, lumio::ConstantString::MouseOver);
}

}  // namespace

bool TextLineObject::hasListener(String* type, bool checkSecurity) {
    // The line follows the pointer over its regions even when no mirror listens to it.
    auto& vm = static_cast<lumio::PlayerVmCore&>(*core());
    const bool followsPointer = type == vm.constantString(lumio::ConstantString::MouseMove) ||
                                type == vm.constantString(lumio::ConstantString::RollOut);
    if (anyLineRegion(*this, [&](const TextLineMirrorRegionObject* region) {
            return followsPointer || mirrorListening(region, type) != nullptr;
        })) {
        return true;
    }
    return DisplayObjectObject::hasListener(type, checkSecurity);
}

void TextLineObject::invokeListeners(EventObject& event, bool checkSecurity) {
    String* type = event.getType();
    if (type == nullptr) return;
    type = core()->internString(type);
    if (DisplayObjectObject::hasListener(type, false)) DisplayObjectObject::invokeListeners(event, checkSecurity);
    // Mirrors hear an event once, at the line or on its way back up from an inline graphic.
    if (event.propagationStopped() || event.currentTarget() != this ||
        event.phase() == EventObject::Phase::kCapturing) {
        return;
    }
    mirrorLineEvent(*this, event, type);
}

void collectLineMirrorRegions(Toplevel& toplevel, TextBlockObject& block, TextLineObject& line,
                              TextLineObject* previous, int32_t visibleEnd) {
    line.mirrorRegions = nullptr;
    ContentElementObject* content = block.content.get();
    if (content == nullptr) return;
    TextLineMirrorRegionObject* last = nullptr;
    RegionCollector(toplevel, line, previous, visibleEnd).visit(content, last);
}

ScriptObject* TextLineMirrorRegionObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits())
        TextLineMirrorRegionObject(instances, classObject->prototypePtr());
}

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

Atom TextLineMirrorRegion_get_textLine(MethodEnv* /*env*/, TextLineMirrorRegionObject* self) {
    return regionAtomOrNull(self->textLine.get());
}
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
    if (line == nullptr || line->validity != TextLineObject::kValid) {
        auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
        core.throwFormattedError(*core.apiClasses().get(lumio::ApiClass::IllegalOperationError),
                                 static_cast<int32_t>(lumio::PlayerError::TextLineINVALIDCannotUsed));
    }
    return regionAtomOrNull(self->element.get());
}

}  // namespace vexcore
