#pragma once

#include <cstdint>
#include <mutex>

#include "platform/os/PlatformEvent.h"
#include "platform/system/TSafeThread.h"

namespace platform {
class ThreadList;
}

namespace vexcore {
class VmCore;
}

namespace lumio {

// The script-timeout clock of a player's core and the watchdog thread ("ScriptTimeout") that asks the
// core for a timeout interrupt once the clock's deadline has passed. The clock reads real monotonic
// time whatever clock source drives the frames (platform/os/ClockSource.h), so a spinning
// script times out on the headless host too. The watchdog only sets the interrupt reason; the core
// acts on it at its next check, on its own thread.
//
// Under the collector's stress switch (a collection at every allocation, a check of ours) the clock
// leaves out the time the core's collector spent in that work, so that a script is timed as it runs
// without the check; a collector without the switch counts as the script's time. In a build with the
// address sanitizer the deadline is kTimeLimitGrowthFactor times further (platform/os/SanitizerBuild.h).
//
// Every field below is shared by the watchdog and the core's thread and read or written under lock_.
class ScriptTimeout {
public:
    // What the watchdog consults before it interrupts.
    class Policy {
    public:
        virtual ~Policy() = default;
        // The player holds its watchdog off (a debugger halt, for instance).
        [[nodiscard]] virtual bool watchdogSuspended() const = 0;
    };

    // How often the watchdog looks at the clock, and how long the core waits for it to end.
    static constexpr uint32_t kWakeIntervalMillis = 1000;
    static constexpr uint32_t kStopTimeoutMillis = 2000;
    // The platform thread setting of the watchdog's record.
    static constexpr int32_t kThreadKind = 118;

    ScriptTimeout(vexcore::VmCore& core, const Policy& policy);
    // Stops the watchdog (see stop).
    ~ScriptTimeout();
    ScriptTimeout(const ScriptTimeout&) = delete;
    ScriptTimeout& operator=(const ScriptTimeout&) = delete;

    // Starts the watchdog; owners lists the thread while it runs. False when it could not start.
    [[nodiscard]] bool startWatchdog(platform::ThreadList* owners);
    // Wakes the watchdog and waits up to kStopTimeoutMillis for it to end.
    void stopWatchdog();
    [[nodiscard]] bool watchdogRunning();

    // Arms the clock with a deadline limitMillis from now, unless it is armed already; answers
    // whether this call armed it (its caller then disarms it when its entry into script ends).
    bool armIfIdle(uint32_t limitMillis);
    // Arms the clock afresh, unpaused: the second period a timed-out script gets.
    void rearm(uint32_t limitMillis);
    void disarm();
    [[nodiscard]] bool armed();

    // Stops the clock (a second pause keeps the first start), and restarts it with the deadline moved
    // by the paused time.
    void pause();
    void resume();

    // Records that a script timed out once; answers whether one had already (the clock stays raised
    // for the life of the core).
    bool markRaised();

    // One look at the clock: interrupts the core when armed, unpaused and past the deadline, unless
    // the policy or a running sampler holds the watchdog off. Answers whether it interrupted.
    bool poll();

private:
    static void watchdogBody(void* self);
    // Milliseconds the core's collector has worked under its stress switch; 0 without the switch.
    [[nodiscard]] uint32_t stressedCollectorMillis() const;

    vexcore::VmCore& core_;
    const Policy& policy_;
    std::recursive_mutex lock_;
    uint32_t deadline_ = 0;
    uint32_t pauseStart_ = 0;
    // stressedCollectorMillis when the clock was armed, moved on by what the collector did while paused;
    // and when the pause started.
    uint32_t collectorAtArm_ = 0;
    uint32_t collectorAtPause_ = 0;
    bool armed_ = false;
    bool paused_ = false;
    bool raised_ = false;
    // The event outlives the thread record, whose destruction waits for a body that may still wait on it.
    platform::PlatformEvent wake_{&thread_};
    platform::TSafeThread thread_{kThreadKind};
};

// The scope of one entry from the engine into script: arms the core's timeout clock for the entry
// when it is idle and, when it armed it, disarms it as the entry ends. Without a clock (a worker's
// core) it does nothing.
class ScriptTimeoutDisarm {
public:
    ScriptTimeoutDisarm(ScriptTimeout* timeout, uint32_t limitMillis)
        : timeout_(timeout), disarmOnExit_(timeout != nullptr && timeout->armIfIdle(limitMillis)) {}
    ~ScriptTimeoutDisarm() {
        if (disarmOnExit_) timeout_->disarm();
    }
    ScriptTimeoutDisarm(const ScriptTimeoutDisarm&) = delete;
    ScriptTimeoutDisarm& operator=(const ScriptTimeoutDisarm&) = delete;

private:
    ScriptTimeout* timeout_;
    bool disarmOnExit_;
};

}  // namespace lumio
