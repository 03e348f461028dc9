#pragma once

#include "api/events/InputRecords.h"
#include "platform/host/HostTouch.h"

#include <cstdint>

namespace ios {

// What the stage view keeps of one touch from its beginning to its end: where and when it began, its
// touch point id (from one process-wide counter that never resets), whether it plays the mouse and
// whether it takes part in a two-finger transform gesture.
class CTTouchInfo {
public:
    explicit CTTouchInfo(const host::HostTouch& touch);

    [[nodiscard]] const host::HostTouch& touch() const { return *touch_; }
    [[nodiscard]] int32_t id() const { return id_; }
    [[nodiscard]] host::ViewPoint initialPoint() const { return initialPoint_; }
    [[nodiscard]] double initialTimeStamp() const { return initialTimeStamp_; }
    [[nodiscard]] host::ViewPoint currentPoint() const { return touch_->location; }
    [[nodiscard]] bool isMouse() const { return isMouse_; }
    void setMouse(bool mouse) { isMouse_ = mouse; }
    [[nodiscard]] bool isTransformGestureInput() const { return isTransformGestureInput_; }
    void setTransformGestureInput(bool input) { isTransformGestureInput_ = input; }

    // The distance the touch moved from its start, in floats.
    [[nodiscard]] float motionDistance() const;

    // The record the player's touch entry takes: the id, the player point, a unit contact and pressure,
    // the mouse flag as the primary flag, the time (ms since 1970) and the stage by the touch's phase
    // (began: begin and update; moved: update; ended and cancelled: end; stationary: none).
    [[nodiscard]] lumio::TouchRecord currentTouchEventData(host::ViewPoint playerPoint, uint64_t nowMillis) const;

    // The id the next record takes (the counter wraps as a 32-bit integer).
    [[nodiscard]] static int32_t takeNextTouchId();

private:
    const host::HostTouch* touch_;
    host::ViewPoint initialPoint_;
    double initialTimeStamp_;
    int32_t id_;
    bool isTransformGestureInput_ = false;
    bool isMouse_ = false;
};

}  // namespace ios
