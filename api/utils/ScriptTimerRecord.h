#pragma once

#include "player/core/IntervalTimer.h"

namespace vexcore {
class TimerObject;
}

namespace lumio {

// The interval timer of one running script Timer, owned by the movie whose code started it: firing
// calls the timer's tick; deleting the record unlinks it from its timer.
class ScriptTimerRecord final : public IntervalTimer {
public:
    ScriptTimerRecord(CorePlayer& player, vexcore::TimerObject& timer, double delayMs, const void* owner)
        : IntervalTimer(player, true, owner, nullptr, delayMs), timer_(&timer) {}
    ~ScriptTimerRecord() override;

    void fire() override;
    // The owner movie was unloaded: the Timer stops and is no longer pinned.
    void ownerRemoved() override;
    // The timer stopped or went away: the record no longer reaches it and never fires again.
    void detach() {
        timer_ = nullptr;
        remove();
    }

private:
    vexcore::TimerObject* timer_;
};

}  // namespace lumio
