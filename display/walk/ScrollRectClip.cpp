/*
 * Works out how scroll rectangles move and cut node content for walks that place the content
 * themselves. scrollRectClipOf gives one node's clip and offset; scrolledParentContext folds such
 * offsets into a context from the root down to a node's parent, and stageContextUnder inverts a
 * context built that way to express the stage in a drawing's own space. In these contexts a node's
 * matrix must be applied before its scroll offset is taken off, since the offset is in device
 * units.
 */
#include "display/walk/ScrollRectClip.h"

#include <algorithm>
#include <vector>

#include "display/list/NodeRenderingState.h"
#include "display/list/SObject.h"

namespace lumio {

std::optional<SRECT> scrollRectShownArea(const SObject& node) {
    const NodeRenderingState* state = scrollRectStateOf(node);
    if (state == nullptr) return std::nullopt;
    // A negative size counts as zero, so the right and bottom edges never fall before the origin.
    const int32_t w = std::max(0, state->scrollWidth), h = std::max(0, state->scrollHeight);
    return SRECT{state->scrollX, saturatingAdd(state->scrollX, w), state->scrollY, saturatingAdd(state->scrollY, h)};
}

MATRIX childContentMatrix(const SObject& child, const MATRIX& parentContent) {
    MATRIX local = scrolledNodeMatrix(child);
    MATRIX outer = parentContent;
    MATRIX placed;
    MATRIX::concat(local, outer, placed);
    return placed;
}

std::optional<ScrollRectClip> scrollRectClipOf(const SObject& node, const MATRIX& device,
                                               const std::optional<SPOINT>& cacheOffset) {
    const NodeRenderingState* state = scrollRectStateOf(node);
    if (state == nullptr) return std::nullopt;
    ScrollRectClip clip;
    const int32_t w = state->scrollWidth, h = state->scrollHeight;
    clip.empty = w <= 0 || h <= 0;
    const SPOINT local[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int k = 0; k < 4; ++k) clip.corners[k] = device.transformPoint(local[k]);
    // The origin is a distance, so the matrix's translation is left out: under a scale of 2 an
    // origin of (10, 0) moves the content by 20.
    clip.offset = cacheOffset ? *cacheOffset : device.deltaTransformPoint({state->scrollX, state->scrollY});
    return clip;
}

namespace {

// Moves the context, the node applied, by the node's walked scroll offset: its cache's where
// cacheOffsetOf gives one, else its scroll rectangle's origin under the context.
void moveByWalkedScroll(ClipContext& context, const SObject& node, const CacheScrollOffsetOf& cacheOffsetOf) {
    const std::optional<SPOINT> cached = cacheOffsetOf(node);
    const SPOINT scroll = walkedScrollOffset(scrollRectClipOf(node, context.matrix, cached), cached).value_or(SPOINT{});
    moveByScrollOffset(context.matrix, scroll);
}

}  // namespace

ClipContext scrolledParentContext(const SObject& node, const WalkOrigin& origin,
                                  const CacheScrollOffsetOf& cacheOffsetOf) {
    std::vector<const SObject*> chain;
    const SObject* a = node.parent();
    for (; a != nullptr && a != origin.top; a = a->parent()) chain.push_back(a);
    // A null here means the climb passed the root without meeting top.
    ClipContext context = a != nullptr ? origin.topContent : origin.stage;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        context.applyNode(**it);
        moveByWalkedScroll(context, **it, cacheOffsetOf);
    }
    return context;
}

ClipContext stageContextUnder(const SObject& node, const MATRIX& content, const MATRIX& stageToDevice,
                              const CacheScrollOffsetOf& cacheOffsetOf) {
    WalkOrigin origin;
    origin.stage.matrix = stageToDevice;
    ClipContext own = ClipContext::fromParent(scrolledParentContext(node, origin, cacheOffsetOf), node);
    moveByWalkedScroll(own, node, cacheOffsetOf);
    // The stage to the device, back from the device to the node's content, then the drawing.
    ClipContext stage;
    MATRIX fromDevice;
    if (!MATRIX::invert(own.matrix, fromDevice, nullptr)) return stage;
    MATRIX toDevice = stageToDevice;
    MATRIX fromStage;
    // With stageToDevice the identity and the node's content placed at x = 100, fromStage takes
    // 100 off, so a stage point at 100 lands at 0 of the content before drawn is applied.
    MATRIX::concat(toDevice, fromDevice, fromStage);
    MATRIX drawn = content;
    MATRIX::concat(fromStage, drawn, stage.matrix);
    return stage;
}

}  // namespace lumio
