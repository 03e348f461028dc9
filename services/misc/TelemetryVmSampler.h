#pragma once

#include <atomic>
#include <thread>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "services/misc/SamplerTickThread.h"
#include "services/misc/TelemetrySampler.h"
#include "vm/core/ExecutionObserver.h"

namespace vexcore {
class MethodInfo;
class VmCore;
}  // namespace vexcore

namespace lumio {

class Telemetry;

// The stack sampler of a VM core during a telemetry session: the tick thread marks a sample due, the
// core's next safe point (a call-stack record linked or unlinked) takes it, and the samples go to
// the session as ".sampler.sample" records with the interval statistics. Every method met in a stack
// gets an id from 1 on, never reused while the sampler lives; the names of newly numbered methods
// follow as ".sampler.methodNameMap" (zero-terminated, the n-th name for id n).
//
// While attached it is the core's execution observer (only when no other observer, a debugger or the
// VM's own profiler, holds that place), so that the interpreter and compiled code link the call-stack
// records it walks; stopped, the core has no observer again and an unobserved call costs one pointer
// test. Everything but the tick runs on the core's thread.
class TelemetryVmSampler final : public SampledCore, public SamplerTelemetry, public vexcore::ExecutionObserver {
public:
    // A stack deeper than this is cut: its last id is kTruncatedStack.
    static constexpr uint32_t kTruncatedStack = 0xFFFFFFFF;
    // The median reported before the statistics mean anything (this many ticks or fewer).
    static constexpr uint64_t kSettledTicks = 100;
    static constexpr uint64_t kUnsettledMedian = 1000;

    TelemetryVmSampler(Telemetry& session, vexcore::VmCore& core);
    ~TelemetryVmSampler();
    TelemetryVmSampler(const TelemetryVmSampler&) = delete;
    TelemetryVmSampler& operator=(const TelemetryVmSampler&) = delete;

    // Becomes the core's execution observer, so that stacks can be walked (allocation tracking needs
    // that alone); false when another observer holds the place.
    bool attach();
    // Attaches and starts sampling; false when either cannot be had.
    bool start();
    // Stops sampling and leaves the observer place.
    void stop();
    [[nodiscard]] bool isSampling() const { return sampler_.started(); }
    // The frame's report: the buffered samples, the new method names and the interval figures.
    void writeSamples();
    // The ids of the script stack, innermost first, up to capacity; a deeper stack has kTruncatedStack
    // as its last id. Nothing when called from another thread than the core's (whose stack it is not).
    uint32_t captureStack(uint32_t* methodIds, uint32_t capacity);
    // Sends and forgets the names of newly numbered methods (only on the core's thread).
    void writeMethodNameMap();

    // SampledCore.
    void setSampleDue() override { sampleDue_.store(true, std::memory_order_relaxed); }
    void clearSampleDue() override { sampleDue_.store(false, std::memory_order_relaxed); }
    // True when no script method is on the stack (the walk ends at the first one).
    [[nodiscard]] bool isCallStackEmpty() const override;
    // SamplerTelemetry.
    [[nodiscard]] uint64_t currentTime() override;
    void report(TelemetrySampler& sampler) override;
    // Worker cores are not sampled, so a report needs no follow-up of a worker's telemetry.
    void afterReport(TelemetrySampler& /*sampler*/) override {}
    [[nodiscard]] uint32_t recordStack(TelemetrySampler& sampler, uint32_t* methodIds, uint32_t capacity) override;
    // ExecutionObserver: one flag test unless a tick is due.
    void onSafePoint() override {
        if (sampleDue_.load(std::memory_order_relaxed)) sampler_.takeSample();
    }

private:
    // The method's id, numbering it (and queueing its name) when it is new.
    uint32_t methodId(vexcore::MethodInfo* method);
    void writeIntervalFigures(uint64_t now, uint64_t previousReport);

    Telemetry& session_;
    vexcore::VmCore& core_;
    const std::thread::id coreThread_;
    std::atomic<bool> sampleDue_{false};
    SamplerTickThread ticker_;
    TelemetrySampler sampler_;
    std::unordered_map<const vexcore::MethodInfo*, uint32_t> methodIds_;
    uint32_t nextMethodId_ = 1;
    std::vector<uint8_t> pendingNames_;
};

}  // namespace lumio
