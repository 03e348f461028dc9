#include "player/core/IntervalTimer.h"

#include <algorithm>
#include <cmath>

#include "player/core/CorePlayer.h"
#include "player/core/IntervalMgr.h"
#include "player/core/PlayerTelemetry.h"

namespace lumio {

namespace {

// Content above this version makes a timer registered during a run wait for the next run; older content
// lets a 0 ms timer fire in the run that made it when its bucket is still ahead.
constexpr int32_t kLastVersionFiringNewZeroTimers = 12;

}  // namespace

IntervalTimer::IntervalTimer(CorePlayer& player, bool repeat, const void* owner, SecurityContext* securityContext,
                             double interval)
    : interval_(interval),
      player_(player),
      hiddenOwner_(hide(owner)),
      repeat_(repeat),
      securityContext_(securityContext) {
    buildFiringPattern();
    reschedule();
}

double IntervalTimer::effectiveInterval() const {
    return player_.limitFramerate ? std::max(interval_, kTickMs) : interval_;
}

bool IntervalTimer::isFast() const { return effectiveInterval() < player_.intervals().rootFrameInterval(); }

void IntervalTimer::buildFiringPattern() {
    // Walk the 32 ticks with the time left of the current period: a tick in which the period ends holds
    // a firing, and the next period starts from what is left.
    const double step = effectiveInterval();
    double rest = step;
    for (uint8_t& tick : pattern_) {
        rest -= kTickMs;
        if (rest <= 0) {
            tick = 1;
            rest += step;
        } else {
            tick = 0;
        }
    }
}

double IntervalTimer::nextDueTime() const {
    if (!player_.limitFramerate) return lastFire_ + interval_;
    if (isFast()) return gridTime_;
    return lastFire_ + effectiveInterval();
}

void IntervalTimer::reschedule() {
    IntervalMgr& manager = player_.intervals();
    const double now = manager.now();
    if (!scheduled_) {
        lastFire_ = now;
    } else {
        const double due = nextDueTime();
        lastFire_ = due;
        const double effective = effectiveInterval();
        // More than two intervals off (a stall, or the clock moved back): keep the phase and continue
        // from the next phase point at or after now, without a burst of catch-up firings.
        if (effective > 0 && (now > due + 2 * effective || now < due - 2 * effective)) {
            const double phase = std::fmod(due - now, effective);
            lastFire_ = now + (phase < 0 ? effective + phase : phase);
        }
    }
    if (isFast()) placeOnGrid();
    scheduled_ = true;
}

void IntervalTimer::placeOnGrid() {
    const double nextFrame = player_.intervals().nextFrameTime();
    const auto tickAfterLastFire = static_cast<int64_t>(std::trunc((lastFire_ + 1) * kTicksPerMs));
    const auto frameTick = static_cast<int64_t>(std::trunc(nextFrame * kTicksPerMs));
    // The first tick after the last firing whose pattern slot holds a firing (32 ticks on when none does).
    int64_t ahead = 0;
    while (ahead < kPatternTicks &&
           pattern_[static_cast<std::size_t>((tickAfterLastFire + ahead + 1) % kPatternTicks)] == 0) {
        ++ahead;
    }
    const int64_t tick = tickAfterLastFire + ahead + 1;
    gridIsFrame_ = tick == frameTick;
    gridTime_ = gridIsFrame_ ? nextFrame : static_cast<double>(tick) * kTickMs;
}

void IntervalTimer::runIfDue(const IntervalMgr& manager, RunMode mode) {
    if (removed_) return;
    // Between frames only the timers at least as fast as frames fire.
    if (mode == RunMode::kBetweenFrames && effectiveInterval() > manager.rootFrameInterval()) return;
    checkTarget();
    if (removed_) return;
    if (std::floor(nextDueTime()) > player_.intervals().now()) return;
    // A timer made during this run waits for the next one; older content lets a 0 ms timer through.
    if (serial_ == manager.runSerial() &&
        (player_.contentVersion() > kLastVersionFiringNewZeroTimers || interval_ != 0)) {
        return;
    }
    const TelemetrySpan span(player_.telemetry(), ".player.timer");
    reschedule();
    fire();
}

}  // namespace lumio
