// The natives of lumio.display::DisplayObject that set how the node is drawn: its bitmap cache
// (cacheAsBitmap, opaqueBackground, scrollRect, filters), blend mode and blend shader, scale-9 grid,
// and the transform it takes from another object. The values live in the node's rendering state and
// auxiliary record, whose cache reasons tell the renderer why the node is cached.
#include <algorithm>
#include <memory>

#include "api_glue.h"
#include "base/geom/BlendMode.h"
#include "base/geom/Matrix3DMath.h"
#include "base/geom/Scale9Mapping.h"
#include "display/list/NodeCacheTarget.h"
#include "display/list/NodeHost.h"
#include "display/list/NodeRenderingState.h"
#include "display/list/NodeTransformProperties.h"
#include "display/list/SObject.h"
#include "player/movie/display/NodeGeometry.h"
#include "player/vm/ConstantStrings.h"
#include "api/display/DisplayNativeErrors.h"
#include "api/display/DisplayObjectObject.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "api/geom/ScriptGeometryValues.h"
#include "api/geom/TransformObject.h"
#include "api/filters/BitmapFilterObject.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/Traits.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

using lumio::NodeRenderingState;

using lumio::ensureNodeCacheTarget;
using lumio::nodeCacheTargetIfAny;

// For changes to how the content is drawn: Dirty is set rather than the Moved flag that a mere
// change of position uses.
void invalidateRenderingChange(lumio::SObject& node) {
    node.invalidate(lumio::bits(lumio::SObjectFlag::Dirty));
    node.set(lumio::SObjectFlag::ScriptControlled);
}

// Null can carry the object tag, so it needs a test of its own. Setters check this before they
// call atomObject and use the result.
bool renderingValueGiven(Atom value) { return isObjectAtom(value) && !isNullAtom(value); }

// The cast is unchecked, so these natives must run only on a core that is a PlayerVmCore.
lumio::PlayerVmCore& renderingPlayerCore(MethodEnv* env) { return static_cast<lumio::PlayerVmCore&>(*env->core()); }

// An integer on purpose of the divisions below, which drop fractions: 30 twips read as 1 pixel and
// -30 as -1.
constexpr int32_t kRenderTwips = 20;

}  // namespace

// ---- The bitmap cache ------------------------------------------------------------------------------------

bool DisplayObject_get_cacheAsBitmap(MethodEnv*, DisplayObjectObject* self) {
    // The cache reasons are separate bits. A scroll rectangle or an opaque background alone reads
    // false here, and turning cacheAsBitmap off still reads true while filters are set.
    lumio::SObject* node = self->node();
    const NodeRenderingState* target = node != nullptr ? nodeCacheTargetIfAny(*node) : nullptr;
    // Filters force a cache, so an object with filters reads true.
    return target != nullptr &&
           (target->cacheReasons & (lumio::kCacheReasonCacheAsBitmap | lumio::kCacheReasonFilters)) != 0;
}

void DisplayObject_set_cacheAsBitmap(MethodEnv*, DisplayObjectObject* self, bool value) {
    if (lumio::SObject* node = self->node()) (void)lumio::setNodeCacheReason(*node, lumio::kCacheReasonCacheAsBitmap, value);
}

Atom DisplayObject_get_cacheAsBitmapMatrix(MethodEnv* env, DisplayObjectObject* self) {
    lumio::SObject* node = self->node();
    // The state is looked up and not created, so a read adds nothing to the node. The matrix
    // returned is a new object, and changing it has no effect until it is assigned back.
    const NodeRenderingState* state = node != nullptr ? node->renderingState() : nullptr;
    if (state == nullptr || !state->cacheAsBitmapMatrix) return kNullObjectAtom;
    return lumio::native::newMatrix(*env->toplevel(), *state->cacheAsBitmapMatrix)->toAtom();
}

// The matrix a cached surface is drawn with; one without an inverse is dropped and refused.
void DisplayObject_set_cacheAsBitmapMatrix(MethodEnv* env, DisplayObjectObject* self, Atom value) {
    lumio::SObject* node = self->node();
    if (node == nullptr) return;
    // Null, or anything that is not an object, removes the matrix. A node without rendering state
    // is left without one.
    if (!renderingValueGiven(value)) {
        if (NodeRenderingState* state = node->renderingState()) state->cacheAsBitmapMatrix.reset();
        return;
    }
    const lumio::MATRIX matrix = lumio::script_geometry::matrixFromScript(atomObject(value), node->lmvVersion());
    lumio::MATRIX inverse;
    NodeRenderingState& state = node->ensureRenderingState();
    // The inverse itself is not used; the call only tells whether one exists. The reset comes
    // before the error is raised, so the earlier matrix does not survive a refused assignment. A
    // matrix that scales x by 0 is refused this way.
    if (!lumio::MATRIX::invert(matrix, inverse, nullptr)) {
        state.cacheAsBitmapMatrix.reset();
        lumio::display_errors::invalidParameter(*env->toplevel());
    }
    state.cacheAsBitmapMatrix = matrix;
}

Atom DisplayObject_get_opaqueBackground(MethodEnv*, DisplayObjectObject* self) {
    lumio::SObject* node = self->node();
    const NodeRenderingState* target = node != nullptr ? nodeCacheTargetIfAny(*node) : nullptr;
    if (target == nullptr || (target->cacheReasons & lumio::kCacheReasonOpaqueBackground) == 0) return kNullObjectAtom;
    // The three bytes are packed with red highest: 255, 128 and 0 give 0xFF8000, which is
    // 16744448.
    return VmCore::intToAtom((int32_t{target->opaqueRed} << 16) | (int32_t{target->opaqueGreen} << 8) |
                             target->opaqueBlue);
}

void DisplayObject_set_opaqueBackground(MethodEnv* env, DisplayObjectObject* self, Atom value) {
    lumio::SObject* node = self->node();
    if (node == nullptr) return;
    // Only null and undefined remove the background. The number 0 is a colour like any other and
    // gives black.
    if (isNullAtom(value) || value == kUndefinedAtom) {
        if (NodeRenderingState* target = nodeCacheTargetIfAny(*node)) {
            // Just this bit is cleared, so other reasons can keep the cache alive. The old colour
            // stays stored, but the getter tests the bit first and returns null.
            target->cacheReasons &= static_cast<uint8_t>(~lumio::kCacheReasonOpaqueBackground);
        }
    } else {
        const uint32_t colour = env->core()->toUInt32(value);
        NodeRenderingState& target = ensureNodeCacheTarget(*node);
        target.cacheReasons |= lumio::kCacheReasonOpaqueBackground;
        // The casts keep the low 8 bits of each shifted value, so the top byte of the number is
        // ignored: 0xFF336699 stores 0x33, 0x66 and 0x99.
        target.opaqueRed = static_cast<uint8_t>(colour >> 16);
        target.opaqueGreen = static_cast<uint8_t>(colour >> 8);
        target.opaqueBlue = static_cast<uint8_t>(colour);
    }
    // The target is looked up again because the branches above may have created one or found none.
    // Whenever the reasons change, cachesAsBitmap has to follow them, true while at least one bit
    // is set.
    if (NodeRenderingState* target = nodeCacheTargetIfAny(*node)) {
        target->dirty = true;
        node->cachesAsBitmap = target->cacheReasons != 0;
    }
    invalidateRenderingChange(*node);
}

Atom DisplayObject_get_scrollRect(MethodEnv* env, DisplayObjectObject* self) {
    lumio::SObject* node = self->node();
    const NodeRenderingState* target = node != nullptr ? nodeCacheTargetIfAny(*node) : nullptr;
    // The bit decides, not the stored numbers, which remain after the rectangle has been removed.
    if (target == nullptr || (target->cacheReasons & lumio::kCacheReasonScrollRect) == 0) return kNullObjectAtom;
    // Integer divisions of the stored twips.
    return lumio::native::newRectangle(*env->toplevel(), target->scrollX / kRenderTwips, target->scrollY / kRenderTwips,
                                       target->scrollWidth / kRenderTwips, target->scrollHeight / kRenderTwips)
        ->toAtom();
}

void DisplayObject_set_scrollRect(MethodEnv*, DisplayObjectObject* self, Atom value) {
    lumio::SObject* node = self->node();
    if (node == nullptr) return;
    if (renderingValueGiven(value)) {
        // The scroll origin and size are whole pixels; a negative width or height becomes 0.
        const lumio::SRECT pixels = lumio::script_geometry::rectangleToPixelRect(atomObject(value));
        NodeRenderingState& target = ensureNodeCacheTarget(*node);
        // The target becomes dirty when a rectangle first appears or its size changes. Moving the
        // origin alone does not set this flag, though the node is still invalidated at the end.
        // The test has to run before the bit is set on the next line.
        if ((target.cacheReasons & lumio::kCacheReasonScrollRect) == 0) target.dirty = true;
        target.cacheReasons |= lumio::kCacheReasonScrollRect;
        // The product is taken in 64 bits and then clamped: 200 million pixels would be 4 billion
        // twips and are stored as INT32_MAX instead of wrapping.
        const auto twips = [](int64_t value) {
            return static_cast<int32_t>(std::clamp<int64_t>(value * kRenderTwips, INT32_MIN, INT32_MAX));
        };
        target.scrollX = twips(pixels.xmin);
        target.scrollY = twips(pixels.ymin);
        // With the left edge at 10 and the right at 4, the larger value is 10 and the width comes
        // out as 0. Taking the maximum in 64 bits also keeps the subtraction from overflowing.
        const int32_t width = twips(std::max<int64_t>(pixels.xmax, pixels.xmin) - pixels.xmin);
        const int32_t height = twips(std::max<int64_t>(pixels.ymax, pixels.ymin) - pixels.ymin);
        if (width != target.scrollWidth || height != target.scrollHeight) target.dirty = true;
        target.scrollWidth = width;
        target.scrollHeight = height;
    } else if (NodeRenderingState* target = nodeCacheTargetIfAny(*node)) {
        // Removing a rectangle dirties the target only if one was set. A node with no cache target
        // does not get one just to store null.
        if ((target->cacheReasons & lumio::kCacheReasonScrollRect) != 0) target->dirty = true;
        target->cacheReasons &= static_cast<uint8_t>(~lumio::kCacheReasonScrollRect);
    }
    if (const NodeRenderingState* target = nodeCacheTargetIfAny(*node)) node->cachesAsBitmap = target->cacheReasons != 0;
    invalidateRenderingChange(*node);
}

// ---- Filters: each assigned filter is kept as a copy, and each read gives a new copy -------------------------

namespace {

// A new filter object of the filter's class holding a copy of its native filter; a script subclass of
// BitmapFilter, which holds none, copies itself through its clone.
Atom displayFilterCopy(Toplevel& toplevel, Atom filter) {
    if (const BitmapFilterObject* object = BitmapFilterObject::fromAtom(filter)) {
        return BitmapFilterObject::fromRecord(toplevel, object->filterRecord())->toAtom();
    }
    // The method is found by name at run time, so script code of the subclass can run here, both
    // when the list is read and when it is assigned.
    return toplevel.callPublicMethod(filter, toplevel.core()->internStringLatin1("clone"));
}

// The filters the stage's caches draw a node through: copies of the native filters of the list kept
// for scripts (a script subclass holding no native filter draws nothing).
class DisplayFilterChain final : public lumio::NodeFilterList {
public:
    // The clone cuts the tie to the script's filter object, so later changes to that object do not
    // reach the chain. Both vectors grow together and keep the same order. The pointers in view_
    // stay good when owned_ reallocates, because the filters themselves live on the heap.
    void add(const lumio::NativeBitmapFilter& filter) {
        owned_.push_back(filter.clone());
        view_.push_back(owned_.back().get());
    }
    [[nodiscard]] bool empty() const { return view_.empty(); }
    [[nodiscard]] const std::vector<const lumio::BitmapFilter*>& filters() const override { return view_; }

private:
    std::vector<std::unique_ptr<lumio::NativeBitmapFilter>> owned_;
    // Points into owned_ with the element type that the interface returns. The list handed out by
    // filters() is usable only while the chain lives.
    std::vector<const lumio::BitmapFilter*> view_;
};

}  // namespace

Atom DisplayObject_get_filters(MethodEnv* env, DisplayObjectObject* self) {
    Toplevel& toplevel = *env->toplevel();
    ArrayObject* result = static_cast<ArrayObject*>(toplevel.newArray(nullptr, 0));
    auto* stored = static_cast<ArrayObject*>(self->filters());
    // An object with no stored list reads as a new empty array and not as null.
    if (stored == nullptr) return result->toAtom();
    const uint32_t count = stored->getLength();
    // Since both the array and its filters are copies, a script has to assign the array back for a
    // change to take effect.
    for (uint32_t i = 0; i < count; ++i) result->setUintProperty(i, displayFilterCopy(toplevel, stored->getUintProperty(i)));
    return result->toAtom();
}

void DisplayObject_set_filters(MethodEnv* env, DisplayObjectObject* self, Atom value) {
    lumio::SObject* node = self->node();
    if (node == nullptr) return;
    // Assigning null to a node that has no cache target ends here, so no target is created. With a
    // target, the code goes on and clears the filters.
    if (nodeCacheTargetIfAny(*node) == nullptr && !renderingValueGiven(value)) return;
    NodeRenderingState& target = ensureNodeCacheTarget(*node);
    Toplevel& toplevel = *env->toplevel();
    auto* list = static_cast<ArrayObject*>(toplevel.newArray(nullptr, 0));
    // The empty list is attached and the bit cleared before any element is checked. Scripts
    // therefore no longer read the old list, even if an element is refused later, and the new list
    // is filled while already in place.
    self->setFilters(list);
    target.cacheReasons &= static_cast<uint8_t>(~lumio::kCacheReasonFilters);
    auto chain = std::make_shared<DisplayFilterChain>();
    // If the value is not an array the loop is skipped, and the object ends up without filters, as
    // with null.
    if (ArrayObject* filters = lumio::native::asArray(value)) {
        ClassClosure* filterClass = renderingPlayerCore(env).apiClasses().get(lumio::ApiClass::BitmapFilter);
        const uint32_t count = filters->getLength();
        for (uint32_t i = 0; i < count; ++i) {
            // An element must be an object whose class is BitmapFilter or derives from it. The
            // null test comes first because the check on the class dereferences the object.
            const Atom filter = filters->getUintProperty(i);
            // Filters before a bad element stay in the list.
            if (!renderingValueGiven(filter) || !atomObject(filter)->traits()->isSubtypeOf(filterClass->instanceTraits())) {
                lumio::display_errors::argumentError(toplevel, lumio::PlayerError::ParameterWrongType, "0", "Filter");
            }
            if (const BitmapFilterObject* object = BitmapFilterObject::fromAtom(filter)) {
                // This has to happen before add, which copies the record; the chain would not see
                // anything prepared afterwards.
                object->prepare(toplevel);
                chain->add(object->filterRecord());
            }
            list->setUintProperty(list->getLength(), displayFilterCopy(toplevel, filter));
            // The bit is set for each accepted element, so it is already right if the next one is
            // refused. A script subclass without a native filter sets it too, so cacheAsBitmap can
            // read true while the chain stays empty.
            target.cacheReasons |= lumio::kCacheReasonFilters;
        }
    }
    // An empty chain is stored as null. The change is flagged in filterState in either case, also
    // when filters were only removed.
    target.filters = chain->empty() ? nullptr : std::move(chain);
    target.filterState |= NodeRenderingState::kFiltersChanged;
    node->cachesAsBitmap = target.cacheReasons != 0;
    invalidateRenderingChange(*node);
}

// ---- Blend mode and blend shader -------------------------------------------------------------------------------

String* DisplayObject_get_blendMode(MethodEnv* env, DisplayObjectObject* self) {
    const lumio::SObject* node = self->node();
    if (node == nullptr) return nullptr;
    const int32_t mode = node->auxiliary().blendMode;
    // "opaque" (0) is accepted by the setter but reads back null.
    if (mode < static_cast<int32_t>(lumio::BlendMode::Normal) || mode >= lumio::kBlendModeCount) return nullptr;
    // The mode is used as an offset from the Opaque string, so the blend mode names in
    // ConstantString must stay in the order of the BlendMode values. Mode 1 takes the string right
    // after Opaque.
    return renderingPlayerCore(env).constantString(static_cast<int32_t>(lumio::ConstantString::Opaque) + mode);
}

void DisplayObject_set_blendMode(MethodEnv* env, DisplayObjectObject* self, String* name) {
    // The name is resolved before the node is tested, so an unknown name is dealt with in the same
    // way for an object without a node.
    const int32_t mode = lumio::native::blendModeFromString(*env->toplevel(), name);
    lumio::SObject* node = self->node();
    if (node == nullptr) return;
    // Only a real change invalidates the node, but ScriptControlled is set below even when the
    // mode was the same.
    if (node->auxiliary().blendMode != mode) {
        node->setBlendMode(static_cast<uint8_t>(mode));
        node->invalidate(lumio::bits(lumio::SObjectFlag::Dirty));
    }
    node->set(lumio::SObjectFlag::ScriptControlled);
}

// The shader runtime of this player makes no blend programs: the object keeps its blend mode and
// draws with it.
void DisplayObject_set_blendShader(MethodEnv* env, DisplayObjectObject* self, Atom shader) {
    Toplevel& toplevel = *env->toplevel();
    if (!renderingValueGiven(shader)) lumio::display_errors::nullParameter(toplevel, "blendShader");
    const Atom data = toplevel.getPublicProperty(shader, env->core()->internStringLatin1("data"));
    if (!renderingValueGiven(data)) lumio::display_errors::nullParameter(toplevel, "data");
    // Both parameter checks come first, so a null shader or missing data is reported even when the
    // object has no node.
    if (self->node() == nullptr) return;
    // The shader is kept on the display object and no node state changes, so nothing is
    // invalidated.
    self->setBlendShader(atomObject(shader));
}

// ---- The scale-9 grid ------------------------------------------------------------------------------------------

Atom DisplayObject_get_scale9Grid(MethodEnv* env, DisplayObjectObject* self) {
    const lumio::SObject* node = self->node();
    if (node == nullptr) return kNullObjectAtom;
    const lumio::SRECT& grid = node->auxiliary().scale9Grid;
    // An empty rectangle stands for no grid; it is also what the setter stores for null.
    if (grid.isEmpty()) return kNullObjectAtom;
    // The integer division runs before the conversion to double, so no fractions come out. The
    // size is taken in twips first and truncated by itself: a grid from 30 to 60 twips reads as x
    // 1 and width 1, although its right edge lies at pixel 3.
    const auto pixels = [](int64_t twips) { return static_cast<double>(twips / kRenderTwips); };
    return lumio::native::newRectangle(*env->toplevel(), pixels(grid.xmin), pixels(grid.ymin),
                                       pixels(int64_t{grid.xmax} - grid.xmin), pixels(int64_t{grid.ymax} - grid.ymin))
        ->toAtom();
}

void DisplayObject_set_scale9Grid(MethodEnv* env, DisplayObjectObject* self, Atom value) {
    lumio::SObject* node = self->node();
    if (node == nullptr) return;
    if (!renderingValueGiven(value)) {
        node->setScale9Grid(lumio::SRECT{});
        invalidateRenderingChange(*node);
        return;
    }
    const lumio::SRECT grid = lumio::script_geometry::rectangleToTwips(atomObject(value));
    node->setScale9Grid(grid);
    invalidateRenderingChange(*node);
    // The grid must divide the content into nine regions; it stays set when it does not.
    lumio::Scale9Mapping mapping;
    // This mapping is a trial against the content's own bounds and is thrown away; its result only
    // decides whether an error is raised. By now the grid is stored and the node invalidated.
    mapping.init(nullptr, lumio::MATRIX{});
    if (!mapping.compute(grid, lumio::MATRIX{}, lumio::node_geometry::localBounds(*node), nullptr)) {
        lumio::display_errors::invalidParameter(*env->toplevel());
    }
}

// ---- The transform ----------------------------------------------------------------------------------------------

Atom DisplayObject_get_transform(MethodEnv* env, DisplayObjectObject* self) {
    ClassClosure* transformClass = renderingPlayerCore(env).apiClasses().get(lumio::ApiClass::Transform);
    // The first slot holds the receiver and the second the argument, so the count passed is 1 for
    // an array of two. Each read builds a new Transform object for this display object.
    Atom arguments[2] = {transformClass->toAtom(), self->toAtom()};
    return transformClass->construct(1, arguments);
}

void DisplayObject_set_transform(MethodEnv* env, DisplayObjectObject* self, Atom value) {
    if (!renderingValueGiven(value)) lumio::display_errors::nullParameter(*env->toplevel(), "transform");
    // An object of another class becomes null here, and the assignment then does nothing. The
    // values come from the node of the transform's display object as it is now.
    auto* transform = dynamic_cast<TransformObject*>(atomObject(value));
    DisplayObjectObject* source = transform != nullptr ? transform->displayObject() : nullptr;
    lumio::SObject* from = source != nullptr ? source->node() : nullptr;
    lumio::SObject* node = self->node();
    if (from == nullptr || node == nullptr) return;
    lumio::setNodeMatrix(*node, from->matrix);
    if (const lumio::Display3DRecord* record = from->display3D()) {
        // The matrix is copied out before ensure3D is called, since that may set up the target's
        // record, and source and target can be the same node.
        const lumio::Matrix3DValues values = record->matrix;
        self->ensure3D(true)->matrix = values;
        // The matrix was replaced as a whole, so the cached angles and scales no longer describe
        // it. The linked Matrix3D object is refreshed only after that.
        self->ensure3D(true)->decompositionValid = false;
        self->refreshLinkedMatrix3D();
    } else if (const NodeRenderingState* state = from->renderingState(); state != nullptr && state->perspective) {
        // The target gets a record of its own, so neither node depends on the other's lifetime.
        // This is reached only for a source without a 3D record; if it has no perspective either,
        // the target keeps what it had.
        node->ensureRenderingState().perspective =
            std::make_unique<lumio::PerspectiveProjectionRecord>(*state->perspective);
    }
    // The colour transform is copied whether the source is 2D or 3D.
    node->setColorTransform(from->auxiliary().colorTransform);
    invalidateRenderingChange(*node);
}

}  // namespace vexcore
