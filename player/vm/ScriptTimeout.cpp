#include "player/vm/ScriptTimeout.h"

#include "platform/gc/GC.h"
#include "platform/os/ClockSource.h"
#include "platform/os/SanitizerBuild.h"
#include "vm/core/VmCore.h"
#include "vm/sampler/Sampler.h"
#include "vm/workers/WorkerContext.h"

#include <algorithm>
#include <cstdint>

namespace lumio {

namespace {

// Real monotonic milliseconds, never the installed clock source: a host that plays frames on a virtual
// clock still has a spinning script time out.
uint32_t nowMillis() { return static_cast<uint32_t>(platform::realMonotonicMicros() / 1000); }

// Whether the clock has passed a deadline, with the clock's wrap taken into account.
bool isPast(uint32_t now, uint32_t deadline) { return static_cast<int32_t>(now - deadline) > 0; }

// The limit as this build times it (longer under the address sanitizer), kept to the clock's range.
uint32_t grownLimit(uint32_t limitMillis) {
    const uint64_t grown = uint64_t{limitMillis} * platform::kTimeLimitGrowthFactor;
    return static_cast<uint32_t>(std::min<uint64_t>(grown, std::max<uint64_t>(limitMillis, INT32_MAX)));
}

}  // namespace

ScriptTimeout::ScriptTimeout(vexcore::VmCore& core, const Policy& policy) : core_(core), policy_(policy) {}

ScriptTimeout::~ScriptTimeout() { stopWatchdog(); }

bool ScriptTimeout::startWatchdog(platform::ThreadList* owners) {
    return thread_.start(&ScriptTimeout::watchdogBody, this, 0, "ScriptTimeout", 0, owners);
}

void ScriptTimeout::stopWatchdog() {
    if (!thread_.isRunning()) return;
    wake_.signal();
    (void)thread_.stop(kStopTimeoutMillis);
}

bool ScriptTimeout::watchdogRunning() { return thread_.isRunning(); }

void ScriptTimeout::watchdogBody(void* self) {
    auto& timeout = *static_cast<ScriptTimeout*>(self);
    while (!timeout.thread_.isStopRequested()) {
        (void)timeout.poll();
        // A signal (rather than the interval running out) ends the thread.
        if (!timeout.wake_.wait(kWakeIntervalMillis)) return;
        timeout.thread_.checkSuspend();
    }
}

uint32_t ScriptTimeout::stressedCollectorMillis() const {
    const pelgc::GC* gc = core_.gc();
    return gc != nullptr ? static_cast<uint32_t>(gc->stressWorkMillis()) : 0;
}

bool ScriptTimeout::poll() {
    const std::lock_guard guard(lock_);
    if (!armed_ || paused_) return false;
    // The deadline moves by the stressed collector's work since the clock was armed.
    if (!isPast(nowMillis(), deadline_ + (stressedCollectorMillis() - collectorAtArm_))) return false;
    if (policy_.watchdogSuspended()) return false;
    if (const vexcore::Sampler* sampler = core_.sampler(); sampler != nullptr && sampler->isSampling()) return false;
    core_.requestInterrupt(vexcore::VmCore::kScriptTimeout);
    // A script blocked on a condition would never reach its next check.
    if (vexcore::WorkerContext* worker = core_.workerContext()) worker->interruptWait();
    return true;
}

bool ScriptTimeout::armIfIdle(uint32_t limitMillis) {
    const std::lock_guard guard(lock_);
    if (armed_) return false;
    deadline_ = nowMillis() + grownLimit(limitMillis);
    collectorAtArm_ = stressedCollectorMillis();
    armed_ = true;
    return true;
}

void ScriptTimeout::rearm(uint32_t limitMillis) {
    const std::lock_guard guard(lock_);
    deadline_ = nowMillis() + grownLimit(limitMillis);
    collectorAtArm_ = stressedCollectorMillis();
    armed_ = true;
    paused_ = false;
}

void ScriptTimeout::disarm() {
    const std::lock_guard guard(lock_);
    armed_ = false;
}

bool ScriptTimeout::armed() {
    const std::lock_guard guard(lock_);
    return armed_;
}

void ScriptTimeout::pause() {
    const std::lock_guard guard(lock_);
    if (paused_) return;
    pauseStart_ = nowMillis();
    collectorAtPause_ = stressedCollectorMillis();
    paused_ = true;
}

void ScriptTimeout::resume() {
    const std::lock_guard guard(lock_);
    if (!paused_) return;
    const uint32_t now = nowMillis();
    if (armed_ && isPast(now, pauseStart_)) deadline_ += now - pauseStart_;
    // The paused time holds the collector's work of the pause already.
    collectorAtArm_ += stressedCollectorMillis() - collectorAtPause_;
    paused_ = false;
}

bool ScriptTimeout::markRaised() {
    const std::lock_guard guard(lock_);
    const bool before = raised_;
    raised_ = true;
    return before;
}

}  // namespace lumio
