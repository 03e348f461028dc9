#include "player/view/ViewPointerInput.h"

#include <algorithm>

#include "base/geom/SaturatingConversion.h"
#include "display/list/SObject.h"
#include "player/view/DropTarget.h"
#include "player/view/PointerStage.h"

namespace lumio {

namespace {
// From this version a second channel tracks the pointer apart from the classic mouse tracker.
constexpr int32_t kPointerTrackerVersion = 9;
}  // namespace

ViewPointerInput::ViewPointerInput(pelgc::GC& gc, PointerStage& stage)
    : state(gc), stage_(stage), mouse_(stage, state), touch_(stage, state) {
    if (ButtonTrackingHost* host = stage.buttonHost(); host != nullptr) buttons = std::make_unique<ButtonTracker>(*host);
    state.buttons = buttons.get();
}

SObject* ViewPointerInput::trackedButton(int32_t contentVersion) const {
    if (!buttons) return nullptr;
    return buttons->liveTracked(contentVersion >= kPointerTrackerVersion ? 1 : 0);
}

void ViewPointerInput::removeListener(PointerInputListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

bool ViewPointerInput::listenerConsumes(PointerOccurrence occurrence, int32_t x, int32_t y) const {
    for (PointerInputListener* listener : listeners_) {
        const bool consumed = occurrence == PointerOccurrence::Press  ? listener->onPointerPress(x, y)
                              : occurrence == PointerOccurrence::Move ? listener->onPointerMove(x, y)
                                                                       : listener->onPointerRelease(x, y);
        if (consumed) return true;
    }
    return false;
}

void ViewPointerInput::startDrag(SObject* node, bool lockCenter, bool hasBounds, int32_t x1, int32_t y1, int32_t x2,
                                 int32_t y2) {
    state.drag.start(state.heap(), node, lockCenter, hasBounds, x1, y1, x2, y2, pointerPosition);
}

namespace {

// Moves a drag's node after the pointer and finds what lies under the pointer now; false when the
// drag has no node.
bool followPointer(PointerStage& stage, PointerDrag& drag, SPOINT& pointer) {
    SObject* node = drag.node();
    if (node == nullptr || stage.paused()) return false;
    const SPOINT position = pointer;
    drag.update(pointer, stage.root(), stage.deviceMatrix(), stage.isOnDisplayList(*node));
    // A node that left its display list ended the drag.
    if (drag.node() != nullptr) updateDropTarget(stage, *node, position);
    return true;
}

// Ends a drag where the pointer (device pixels) last was, with what lies under it as the drop target.
void endDragAtPointer(PointerStage& stage, PointerDrag& drag, const SPOINT& pointer) {
    if (SObject* node = drag.node(); node != nullptr) updateDropTarget(stage, *node, pointer);
    drag.stop();
}

// A touch point's current position in whole device pixels.
SPOINT dragTouchPosition(const TouchPointState& point) {
    return SPOINT{saturatingTruncate(point.touch.stageX), saturatingTruncate(point.touch.stageY)};
}

}  // namespace

bool ViewPointerInput::updateDrag(SPOINT& pointer) { return followPointer(stage_, state.drag, pointer); }

void ViewPointerInput::stopDrag() { endDragAtPointer(stage_, state.drag, pointerPosition); }

void ViewPointerInput::startTouchDrag(uint32_t touchPointID, SObject* node, bool lockCenter, bool hasBounds,
                                      int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    TouchPointState* point = state.touchPoint(touchPointID);
    if (point == nullptr || node == nullptr) return;
    point->drag.start(state.heap(), node, lockCenter, hasBounds, x1, y1, x2, y2, dragTouchPosition(*point));
}

void ViewPointerInput::stopTouchDrag(uint32_t touchPointID) {
    TouchPointState* point = state.touchPoint(touchPointID);
    if (point == nullptr) return;
    endDragAtPointer(stage_, point->drag, dragTouchPosition(*point));
}

bool ViewPointerInput::updateTouchDrag(uint32_t touchPointID, SPOINT point) {
    TouchPointState* touchPoint = state.touchPoint(touchPointID);
    return touchPoint != nullptr && followPointer(stage_, touchPoint->drag, point);
}

}  // namespace lumio
