#pragma once

#include "services/misc/SamplerIntervalStats.h"
#include "services/misc/SamplerTickThread.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace lumio {

class TelemetrySampler;

// What the sampler needs of the VM core whose stacks it samples. The sample-due flag is a plain flag
// written from any thread; the core calls TelemetrySampler::takeSample at its next safe point.
class SampledCore {
public:
    virtual void setSampleDue() = 0;
    virtual void clearSampleDue() = 0;
    // True when no script method frame is on the core's call stack.
    [[nodiscard]] virtual bool isCallStackEmpty() const = 0;

protected:
    ~SampledCore() = default;
};

// What the sampler needs of the telemetry that runs the capture: its clock, the report that writes
// the sample buffer out (and empties it) with its follow-up, and the stack walk.
class SamplerTelemetry {
public:
    // Microseconds since the telemetry stream began.
    [[nodiscard]] virtual uint64_t currentTime() = 0;
    virtual void report(TelemetrySampler& sampler) = 0;
    virtual void afterReport(TelemetrySampler& sampler) = 0;
    // Fills up to `capacity` method ids of the current stack and returns how many.
    [[nodiscard]] virtual uint32_t recordStack(TelemetrySampler& sampler, uint32_t* methodIds, uint32_t capacity) = 0;

protected:
    ~SamplerTelemetry() = default;
};

// One stored sample: the stack's method ids and the tick times it stands for.
struct SamplerSampleRecord {
    static constexpr uint32_t kMaxDepth = 128;
    uint32_t methodIds[kMaxDepth];
    uint32_t depth;
    // Timer ticks the sample stands for (all of them, also beyond the copied tick times).
    uint32_t ticks;
    uint64_t timestamp;
};
static_assert(sizeof(SamplerSampleRecord) == 528);

// The samples of one capture, written out by the report.
struct SamplerSampleBuffer {
    static constexpr uint32_t kRecords = 1000;
    static constexpr uint32_t kTimes = SamplerIntervalStats::kRingSize;
    SamplerSampleRecord records[kRecords];
    alignas(8) uint32_t recordCount;
    uint64_t times[kTimes];
    alignas(8) uint32_t timeCount;
};
static_assert(sizeof(SamplerSampleBuffer) == 608016);

// The stack sampler of a telemetry capture: a ticker (the tick thread) fires every millisecond, each tick marks a
// sample due in the core and feeds the interval statistics, and each sample the core then takes is
// stored with the tick times it stands for.
//
// Threads: onTick runs on the tick thread; everything else on the VM's thread. The lock guards the
// pending ticks and the statistics with their ring; it is never held across a report or the stack
// walk, and stop joins the tick thread without it.
class TelemetrySampler {
public:
    static constexpr uint32_t kTickIntervalMicroseconds = 1000;
    // A sample this long after the last report triggers the next one.
    static constexpr uint64_t kReportPeriodMicroseconds = 1000000;

    // The ticker outlives the sampler; it is started and stopped with each capture.
    TelemetrySampler(SampledCore& core, SamplerTicker& ticker) : core_(core), ticker_(ticker) {}
    TelemetrySampler(const TelemetrySampler&) = delete;
    TelemetrySampler& operator=(const TelemetrySampler&) = delete;
    ~TelemetrySampler() { stop(); }

    // Begins a capture: a new buffer, fresh statistics and the tick thread. Without telemetry, or
    // when already started, only the telemetry is replaced. When the buffer or the thread cannot be
    // had, sampling stays off.
    void start(SamplerTelemetry* telemetry);
    // Ends the capture (ticker stopped first, then the buffer freed); always clears the due flag.
    void stop();
    // The core's safe-point call after a tick marked a sample due.
    void takeSample();
    // The ticker's call.
    void onTick();

    [[nodiscard]] bool started() const { return started_; }
    // Read while no tick runs (stopped, or a ticker that fires on request).
    [[nodiscard]] const SamplerIntervalStats& stats() const { return stats_; }
    [[nodiscard]] SamplerSampleBuffer* sampleBuffer() { return buffer_.get(); }
    [[nodiscard]] uint32_t ticksPending() const { return ticksPending_; }

    // The statistics a report writes, read under the lock while the ticks go on.
    struct IntervalFigures {
        uint64_t ticks;
        uint64_t median;
        uint64_t maxInterval;
    };
    [[nodiscard]] IntervalFigures intervalFigures();

    // The report's bookkeeping: the clock at its start, the median it wrote, the tick count it saw;
    // it also starts a new maximum interval.
    void noteReport(uint64_t reportTime, uint64_t median);
    [[nodiscard]] uint64_t lastReportTime() const { return lastReportTime_; }
    [[nodiscard]] uint64_t lastMedian() const { return lastMedian_; }
    [[nodiscard]] uint64_t ticksAtLastReport() const { return ticksAtLastReport_; }

private:
    struct FreeBuffer {
        void operator()(SamplerSampleBuffer* buffer) const;
    };

    void reportAndFollowUp();
    // Takes the pending ticks under the lock and clears the due flag.
    uint32_t takePendingTicksLocked();

    SampledCore& core_;
    SamplerTelemetry* telemetry_ = nullptr;
    std::unique_ptr<SamplerSampleBuffer, FreeBuffer> buffer_;
    bool started_ = false;
    std::mutex lock_;
    uint32_t ticksPending_ = 0;
    uint64_t lastMedian_ = 0;
    uint64_t lastReportTime_ = 0;
    uint64_t ticksAtLastReport_ = 0;
    SamplerIntervalStats stats_;
    SamplerTicker& ticker_;
};

}  // namespace lumio
