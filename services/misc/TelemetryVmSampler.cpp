/*
 * Connects the VM core, the generic sampler and the telemetry session. A safe point on the core's
 * thread leads into the sampler's takeSample, which calls back here for the clock, the stack walk
 * and, when its buffer is full or a period has passed, the report. The report drains the buffer
 * into session records, then sends new method names, then the interval figures. Method ids and
 * their queued names are shared by sampling and by direct captureStack calls.
 */
#include "services/misc/TelemetryVmSampler.h"

#include <algorithm>

#include "services/misc/Telemetry.h"
#include "services/misc/TelemetryRecords.h"
#include "services/misc/TelemetryWriter.h"
#include "vm/core/CallFrameRecord.h"
#include "vm/core/CallStack.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"

namespace lumio {

namespace {

// The names stand in the order in which writeMembers writes the values, which go out without
// names, so the two must change together.
constexpr const char* kSamplerSampleMembers[] = {"time", "numticks", "ticktimes", "callstack"};
constexpr TelemetryTraits kSamplerSampleTraits("Sampler_sample", kSamplerSampleMembers, 4);

// One stored sample as the stream carries it: the tick times of the ticks it stands for (null when
// it stands for none) and its method ids, innermost first.
struct SamplerSampleValue final : TelemetryRecord {
    SamplerSampleValue(const SamplerSampleRecord& sampleRecord, const uint64_t* sampleTimes, uint32_t sampleTimeCount)
        : record(sampleRecord), times(sampleTimes), timeCount(sampleTimeCount) {}
    [[nodiscard]] const TelemetryTraits& traits() const override { return kSamplerSampleTraits; }
    void writeMembers(TelemetryWriter& writer) const override {
        writer.writeUInt64(record.timestamp);
        // The full tick count, which can be larger than the number of times that follow, since a
        // sample keeps at most kTimes of them.
        writer.writeUInt64(record.ticks);
        if (record.ticks == 0) {
            writer.writeNull();
        } else {
            writer.writeTimeVector(times, timeCount);
        }
        writer.writeUIntVector(record.methodIds, record.depth);
    }

    // Refers into the sample buffer without copying, so the value must be written before the
    // report resets the buffer.
    const SamplerSampleRecord& record;
    const uint64_t* times;
    uint32_t timeCount;
};

// Whether the record is a script method's frame (not a pseudo frame or a host frame).
bool isScriptMethodRecord(const vexcore::CallFrameRecord& record) {
    return record.method() != nullptr && record.nativeId() == 0;
}

}  // namespace

// The constructing thread is taken as the core's thread, and captureStack and writeMethodNameMap
// do nothing on another one. The sampler keeps a reference to the ticker, which is therefore
// declared before it and destroyed after it.
TelemetryVmSampler::TelemetryVmSampler(Telemetry& session, vexcore::VmCore& core)
    : session_(session), core_(core), coreThread_(std::this_thread::get_id()), sampler_(*this, ticker_) {}

TelemetryVmSampler::~TelemetryVmSampler() { stop(); }

bool TelemetryVmSampler::attach() {
    if (core_.executionObserver() == nullptr) core_.setExecutionObserver(this);
    return core_.executionObserver() == this;
}

bool TelemetryVmSampler::start() {
    if (!attach()) return false;
    // If sampling cannot begin, the observer place stays taken until stop is called.
    sampler_.start(this);
    return sampler_.started();
}

void TelemetryVmSampler::stop() {
    // Leaving the observer place first means no safe point asks for a sample while the sampler
    // frees its buffer. Another observer is left in place.
    if (core_.executionObserver() == this) core_.setExecutionObserver(nullptr);
    sampler_.stop();
}

uint64_t TelemetryVmSampler::currentTime() { return session_.elapsedMicros(); }

bool TelemetryVmSampler::isCallStackEmpty() const {
    for (const vexcore::CallFrameRecord* record = core_.callStack().recordTop(); record != nullptr;
         record = record->previous()) {
        if (isScriptMethodRecord(*record)) return false;
    }
    return true;
}

uint32_t TelemetryVmSampler::recordStack(TelemetrySampler& /*sampler*/, uint32_t* methodIds, uint32_t capacity) {
    return captureStack(methodIds, capacity);
}

uint32_t TelemetryVmSampler::captureStack(uint32_t* methodIds, uint32_t capacity) {
    if (std::this_thread::get_id() != coreThread_) return 0;
    uint32_t count = 0;
    for (const vexcore::CallFrameRecord* record = core_.callStack().recordTop(); record != nullptr;
         record = record->previous()) {
        if (!isScriptMethodRecord(*record)) continue;
        // Tested only when one more script frame turns up, so a stack that fits exactly keeps all
        // its ids. With a capacity of 128 and 130 script frames, the innermost 127 ids remain, the
        // last slot becomes the marker and 128 is returned. The capacity must be at least 1.
        if (count == capacity) {
            // Deeper than the record holds: its last id says the stack goes on.
            methodIds[capacity - 1] = kTruncatedStack;
            break;
        }
        methodIds[count++] = methodId(record->method());
    }
    return count;
}

uint32_t TelemetryVmSampler::methodId(vexcore::MethodInfo* method) {
    // The id counter moves on only for a new method, and its name is queued in the same step; this
    // keeps the n-th name belonging to id n. New methods "a" and "bc" get ids 1 and 2 and queue a,
    // 0, b, c, 0.
    const auto [entry, added] = methodIds_.try_emplace(method, nextMethodId_);
    if (!added) return entry->second;
    ++nextMethodId_;
    const vexcore::StringUtf8Buffer name(method->getMethodName());
    pendingNames_.insert(pendingNames_.end(), name.data(), name.data() + name.length());
    pendingNames_.push_back(0);
    return entry->second;
}

void TelemetryVmSampler::writeSamples() {
    // With the observer attached but no sampling, nothing is written here; names queued by
    // captureStack then need writeMethodNameMap.
    if (sampler_.started()) report(sampler_);
}

// Must be entered without the sampler's lock, because intervalFigures and noteReport take it
// themselves and it is not recursive.
void TelemetryVmSampler::report(TelemetrySampler& sampler) {
    SamplerSampleBuffer* buffer = sampler.sampleBuffer();
    if (buffer == nullptr) return;
    const uint64_t now = session_.elapsedMicros();
    const uint64_t previousReport = sampler.lastReportTime();
    uint32_t nextTime = 0;
    for (uint32_t i = 0; i < buffer->recordCount; ++i) {
        const SamplerSampleRecord& record = buffer->records[i];
        // Tick times lie back to back in record order, so records of 3 and 2 ticks own times 0 to
        // 2 and 3 to 4. The limits mirror what takeSample copied and keep the slice within the
        // filled part.
        const uint32_t times = std::min({record.ticks, SamplerSampleBuffer::kTimes, buffer->timeCount - nextTime});
        const SamplerSampleValue value(record, buffer->times + nextTime, times);
        nextTime += times;
        session_.recordValue(".sampler.sample", [&value](TelemetryWriter& writer) { writer.writeObject(value); });
    }
    // Only after the loop, as the values point into the buffer. takeSample appends at these counts
    // and relies on a report to bring a full buffer back to 0.
    buffer->recordCount = 0;
    buffer->timeCount = 0;
    writeMethodNameMap();
    writeIntervalFigures(now, previousReport);
}

void TelemetryVmSampler::writeMethodNameMap() {
    // The names belong to the core's thread; another thread's flush leaves them to the next one there.
    if (pendingNames_.empty() || std::this_thread::get_id() != coreThread_) return;
    session_.recordBytes(".sampler.methodNameMap", pendingNames_.data(), pendingNames_.size());
    // Gone whether or not a session took them: the ids stay and are never named again.
    pendingNames_.clear();
}

void TelemetryVmSampler::writeIntervalFigures(uint64_t now, uint64_t previousReport) {
    const TelemetrySampler::IntervalFigures figures = sampler_.intervalFigures();
    // Up to 100 ticks the fixed 1000 is used. A capture starts with a last median of 0, so its
    // first such report sends 1000 and an equal one after it sends nothing.
    uint64_t median = figures.ticks > kSettledTicks ? figures.median : kUnsettledMedian;
    // A median of 0 means nothing: the last one stays.
    if (median == 0) median = sampler_.lastMedian();
    if (median != sampler_.lastMedian()) session_.recordUInt64(".sampler.medianInterval", median);
    const uint64_t ticks = figures.ticks - sampler_.ticksAtLastReport();
    // Averages over this period alone: 950 ticks in 1000000 microseconds give 1052, and a period
    // without ticks gives 0 instead of dividing by zero.
    session_.recordUInt64(".sampler.averageInterval", ticks != 0 ? (now - previousReport) / ticks : 0);
    session_.recordUInt64(".sampler.maxInterval", figures.maxInterval);
    // Comes last because it overwrites the median and tick count compared above; the time it
    // stores is the one takeSample measures the next report period from.
    sampler_.noteReport(now, median);
}

}  // namespace lumio
