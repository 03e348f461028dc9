#pragma once

#include <cstdint>

namespace lumio {

// What kind of owner a player interval timer serves.
enum class IntervalTimerKind : int32_t {
    // A script Timer (and the package functions built on it).
    kScriptTimer = 1,
    // A sensor's delivery of readings.
    kSensorTimer = 2,
    // A game controller's recording of sample rows.
    kGameInputSampleTimer = 3,
};

// One timer of a player's interval manager: it fires every intervalMs milliseconds on the player's clock
// until it is cancelled; the manager then drops it. Subclasses say what firing does.
class IntervalTimer {
public:
    IntervalTimer(IntervalTimerKind kind, double intervalMs) : kind_(kind), intervalMs_(intervalMs) {}
    virtual ~IntervalTimer() = default;
    IntervalTimer(const IntervalTimer&) = delete;
    IntervalTimer& operator=(const IntervalTimer&) = delete;

    virtual void fire() = 0;

    [[nodiscard]] IntervalTimerKind kind() const { return kind_; }
    [[nodiscard]] double intervalMs() const { return intervalMs_; }
    // A cancelled timer never fires again; its manager deletes it at the end of its next pass.
    void cancel() { cancelled_ = true; }
    [[nodiscard]] bool cancelled() const { return cancelled_; }

private:
    friend class IntervalMgr;

    const IntervalTimerKind kind_;
    const double intervalMs_;
    // When it fires next, in milliseconds on the manager's widened clock.
    double dueAt_ = 0;
    bool cancelled_ = false;
};

}  // namespace lumio
