/*
 * Captures a host touch as it begins and later turns its live state into the records the player
 * takes. The start point, start time and id are copied once, while position and phase are read
 * through the kept pointer at each call, so the host touch must outlive this object. A record's
 * coordinates come from the caller, already converted, not from the touch.
 */
#include "shell/ios/CTTouchInfo.h"

#include <atomic>
#include <cmath>

namespace ios {

namespace {

std::atomic<uint32_t> nextTouchInfoId{0};

uint8_t touchStageOf(host::TouchPhase phase) {
    switch (phase) {
        case host::TouchPhase::began:
            return lumio::kTouchBegin | lumio::kTouchMove;
        case host::TouchPhase::moved:
            return lumio::kTouchMove;
        case host::TouchPhase::ended:
        case host::TouchPhase::cancelled:
            return lumio::kTouchEnd;
        case host::TouchPhase::stationary:
            return 0;
    }
    return 0;
}

}  // namespace

int32_t CTTouchInfo::takeNextTouchId() {
    return static_cast<int32_t>(nextTouchInfoId.fetch_add(1, std::memory_order_relaxed));
}

CTTouchInfo::CTTouchInfo(const host::HostTouch& touch)
    : touch_(&touch), initialPoint_(touch.location), initialTimeStamp_(touch.timestamp), id_(takeNextTouchId()) {}

// Measures the straight line from the start, not the path travelled: from (10, 10) to (13, 14)
// gives 5, and a touch back at its start gives 0.
float CTTouchInfo::motionDistance() const {
    const float dx = static_cast<float>(currentPoint().x) - static_cast<float>(initialPoint_.x);
    const float dy = static_cast<float>(currentPoint().y) - static_cast<float>(initialPoint_.y);
    return std::sqrt(dx * dx + dy * dy);
}

lumio::TouchRecord CTTouchInfo::currentTouchEventData(host::ViewPoint playerPoint, uint64_t nowMillis) const {
    lumio::TouchRecord record;
    record.touchPointID = static_cast<uint32_t>(id_);
    record.stageX = static_cast<float>(playerPoint.x);
    record.stageY = static_cast<float>(playerPoint.y);
    record.sizeX = 1.0f;
    record.sizeY = 1.0f;
    record.pressure = 1.0f;
    record.isPrimaryTouchPoint = isMouse_ ? 1 : 0;
    // The record's time field holds the low 32 bits of the time.
    record.timestamp = static_cast<uint32_t>(nowMillis);
    record.phase = touchStageOf(touch_->phase);
    return record;
}

}  // namespace ios
