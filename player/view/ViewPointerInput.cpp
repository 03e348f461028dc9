#include "player/view/ViewPointerInput.h"

#include <algorithm>

#include "display/geom/SaturatingConversion.h"
#include "display/list/SObject.h"
#include "player/view/PointerStage.h"

namespace lumio {

namespace {
// From this version a second channel tracks the pointer apart from the classic mouse tracker.
constexpr int32_t kPointerTrackerVersion = 9;
}  // namespace

ViewPointerInput::ViewPointerInput(pelgc::GC& gc, PointerStage& stage)
    : state(gc), stage_(stage), mouse_(stage, state), touch_(stage, state) {
    if (ButtonTrackingHost* host = stage.buttonHost(); host != nullptr) buttons = std::make_unique<ButtonTracker>(*host);
}

SObject* ViewPointerInput::trackedButton(int32_t contentVersion) const {
    if (!buttons) return nullptr;
    return buttons->tracked(contentVersion >= kPointerTrackerVersion ? 1 : 0);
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

// Moves a drag's node after the pointer; false when the drag has no node.
bool followPointer(PointerStage& stage, PointerDrag& drag, SPOINT& pointer) {
    SObject* node = drag.node();
    if (node == nullptr || stage.paused()) return false;
    drag.update(pointer, stage.root(), stage.deviceMatrix(), stage.isOnDisplayList(*node));
    return true;
}

}  // namespace

bool ViewPointerInput::updateDrag(SPOINT& pointer) { return followPointer(stage_, state.drag, pointer); }

void ViewPointerInput::startTouchDrag(uint32_t touchPointID, SObject* node, bool lockCenter, bool hasBounds,
                                      int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    TouchPointState* point = state.touchPoint(touchPointID);
    if (point == nullptr || node == nullptr) return;
    const SPOINT start{saturatingTruncate(point->touch.stageX), saturatingTruncate(point->touch.stageY)};
    point->drag.start(state.heap(), node, lockCenter, hasBounds, x1, y1, x2, y2, start);
}

void ViewPointerInput::stopTouchDrag(uint32_t touchPointID) {
    if (TouchPointState* point = state.touchPoint(touchPointID); point != nullptr) point->drag.stop();
}

bool ViewPointerInput::updateTouchDrag(uint32_t touchPointID, SPOINT point) {
    TouchPointState* touchPoint = state.touchPoint(touchPointID);
    return touchPoint != nullptr && followPointer(stage_, touchPoint->drag, point);
}

}  // namespace lumio
