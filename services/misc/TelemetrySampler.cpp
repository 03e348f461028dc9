#include "services/misc/TelemetrySampler.h"

#include <algorithm>
#include <cstdlib>

namespace lumio {

void TelemetrySampler::FreeBuffer::operator()(SamplerSampleBuffer* buffer) const { std::free(buffer); }

void TelemetrySampler::start(SamplerTelemetry* telemetry) {
    telemetry_ = telemetry;
    if (telemetry == nullptr || started_) return;
    // One buffer block per capture, from the plain platform allocator.
    buffer_.reset(static_cast<SamplerSampleBuffer*>(std::malloc(sizeof(SamplerSampleBuffer))));
    if (!buffer_) return;
    buffer_->recordCount = 0;
    buffer_->timeCount = 0;
    lastMedian_ = 0;
    core_.clearSampleDue();
    ticksPending_ = 0;
    // A new capture counts its report period from its own start.
    const uint64_t now = telemetry->currentTime();
    lastReportTime_ = now;
    ticksAtLastReport_ = 0;
    // The first tick measures its interval from this time.
    stats_.reset(now);
    if (!ticker_.start(kTickIntervalMicroseconds, [this] { onTick(); })) {
        buffer_.reset();
        return;
    }
    started_ = true;
}

void TelemetrySampler::stop() {
    if (started_) {
        ticker_.stop();
        started_ = false;
        buffer_.reset();
    }
    core_.clearSampleDue();
}

void TelemetrySampler::onTick() {
    std::lock_guard<std::mutex> guard(lock_);
    core_.setSampleDue();
    ++ticksPending_;
    stats_.recordTick(telemetry_->currentTime());
}

uint32_t TelemetrySampler::takePendingTicksLocked() {
    const uint32_t ticks = ticksPending_;
    core_.clearSampleDue();
    ticksPending_ = 0;
    return ticks;
}

void TelemetrySampler::takeSample() {
    if (!started_) return;
    // Asked before the lock: the stack walk belongs to this thread.
    const bool emptyStack = core_.isCallStackEmpty();
    std::unique_lock<std::mutex> guard(lock_);
    // Without script code on the stack the pending ticks are dropped; their times stay in the ring.
    if (emptyStack) {
        takePendingTicksLocked();
        return;
    }
    uint32_t ticks = takePendingTicksLocked();
    uint32_t timesToCopy = std::min(ticks, SamplerSampleBuffer::kTimes);
    // A full time list is written out first; ticks that come in meanwhile join this sample.
    if (buffer_->timeCount + timesToCopy > SamplerSampleBuffer::kTimes) {
        guard.unlock();
        reportAndFollowUp();
        guard.lock();
        ticks += takePendingTicksLocked();
        timesToCopy = std::min(ticks, SamplerSampleBuffer::kTimes);
    }
    stats_.copyRecentTimes(timesToCopy, buffer_->times + buffer_->timeCount);
    buffer_->timeCount += timesToCopy;
    guard.unlock();

    // The record: the stack, every tick it stands for, and when it was stored.
    SamplerSampleRecord& record = buffer_->records[buffer_->recordCount++];
    record.depth = telemetry_->recordStack(*this, record.methodIds, SamplerSampleRecord::kMaxDepth);
    record.ticks = ticks;
    record.timestamp = telemetry_->currentTime();
    // A full record list is written out at once; otherwise a sample a second after the last report
    // triggers the next (a report that has just run is later than the record).
    if (buffer_->recordCount == SamplerSampleBuffer::kRecords) {
        reportAndFollowUp();
    } else if (record.timestamp > lastReportTime_ + kReportPeriodMicroseconds) {
        reportAndFollowUp();
    }
}

void TelemetrySampler::reportAndFollowUp() {
    telemetry_->report(*this);
    telemetry_->afterReport(*this);
}

TelemetrySampler::IntervalFigures TelemetrySampler::intervalFigures() {
    std::lock_guard<std::mutex> guard(lock_);
    return {stats_.tickCount(), stats_.medianInterval(), stats_.maxInterval()};
}

void TelemetrySampler::noteReport(uint64_t reportTime, uint64_t median) {
    std::lock_guard<std::mutex> guard(lock_);
    lastReportTime_ = reportTime;
    lastMedian_ = median;
    ticksAtLastReport_ = stats_.tickCount();
    stats_.resetMaxInterval();
}

}  // namespace lumio
