/*
 * Turns raw finger changes into touch objects that last from landing to lifting, and counts quick
 * repeated taps. Each change looks its finger up in one map, refuses what does not fit that
 * finger's state, and rewrites the touch in place, so its pointer stays the same through a
 * gesture. Ended entries stay in the map, no longer counted as down, until release() or a new
 * begin of the same finger drops them.
 */
#include "platform/host/HostTouch.h"

#include <cmath>

namespace host {

namespace {

bool withinTapSlop(ViewPoint a, ViewPoint b) { return std::hypot(a.x - b.x, a.y - b.y) <= HostTouches::kTapSlop; }

bool hasEnded(const HostTouch& touch) { return touch.phase == TouchPhase::ended || touch.phase == TouchPhase::cancelled; }

}  // namespace

HostTouch* HostTouches::change(int64_t finger, TouchPhase phase, ViewPoint location, double timestamp) {
    auto found = fingers_.find(finger);
    const bool down = found != fingers_.end() && !hasEnded(*found->second.touch);
    if (phase == TouchPhase::began) {
        if (down) return nullptr;
        // A tap lifted at 1.0 s and a landing 15 points away at 1.4 s give a count of 2; landing
        // while another finger is down starts again at 1.
        const bool continuesTap = downCount() == 0 && lastTap_.tapCount > 0 &&
                                  timestamp - lastTap_.timestamp <= kTapInterval &&
                                  withinTapSlop(location, lastTap_.location);
        auto touch = std::make_unique<HostTouch>();
        touch->tapCount = continuesTap ? lastTap_.tapCount + 1 : 1;
        fingers_[finger] = Tracked{std::move(touch), location};
        found = fingers_.find(finger);
    } else if (!down) {
        return nullptr;
    }
    HostTouch& touch = *found->second.touch;
    touch.phase = phase;
    touch.location = location;
    touch.timestamp = timestamp;
    if (phase == TouchPhase::ended) {
        // Only the two end points are compared, so a finger that wandered and came back still
        // taps.
        const bool tapped = withinTapSlop(location, found->second.landing);
        lastTap_ = tapped ? LastTap{location, timestamp, touch.tapCount} : LastTap{};
    } else if (phase == TouchPhase::cancelled) {
        lastTap_ = LastTap{};
    }
    return &touch;
}

void HostTouches::release() {
    std::erase_if(fingers_, [](const auto& entry) { return hasEnded(*entry.second.touch); });
}

size_t HostTouches::downCount() const {
    size_t count = 0;
    for (const auto& [finger, tracked] : fingers_) count += hasEnded(*tracked.touch) ? 0 : 1;
    return count;
}

}  // namespace host
