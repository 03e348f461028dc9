#include "net/connection/ByteRateMeter.h"

#include <algorithm>

#include "net/connection/ConnectionRecord.h"
#include "platform/os/SystemInfo.h"

namespace lumio {

void ByteRateMeter::reset() {
    const ConnectionRecord* owner = owner_;
    *this = ByteRateMeter(owner);
}

uint32_t ByteRateMeter::now() const { return static_cast<uint32_t>(playerTimerMillis(owner_)); }

void ByteRateMeter::add(uint64_t bytes, int32_t kind) {
    (void)kind;
    if (owner_ == nullptr) return;
    totalBytes_ += static_cast<double>(bytes);
    ++count_;
    entries_[count_ % kEntryCount] = {now(), bytes, kData};
}

void ByteRateMeter::mark(uint16_t kind) {
    if (owner_ == nullptr) return;
    const uint32_t time = now();
    ++count_;
    if (kind == kPauseStart && count_ % kEntryCount == kEntryCount - 1) {
        entries_[kEntryCount - 1] = {time, 0, kData};
        ++count_;
    }
    entries_[count_ % kEntryCount] = {time, 0, kind};
}

double ByteRateMeter::currentRate() const {
    if (owner_ == nullptr) return 0;
    const uint32_t time = now();
    double sum = 0;
    uint32_t oldestAge = 0;
    for (const Entry& entry : entries_) {
        if (entry.timeMs == 0 || entry.kind == kPauseStart || entry.kind == kPauseEnd) continue;
        // Ages are unsigned, so an entry from after the clock's reading counts as far too old.
        const uint32_t age = time - entry.timeMs;
        if (age >= kWindowMs) continue;
        oldestAge = std::max(oldestAge, age);
        const double weight =
            age <= kFullWeightMs ? 1.0 : 1.0 - double(age - kFullWeightMs) / double(kWindowMs - kFullWeightMs);
        sum += static_cast<double>(entry.bytes) * weight;
    }
    if (sum <= 0) return 0;
    // The window reaches back to the oldest entry counted, and at least a second; every entry counted
    // lies at or before now.
    const uint32_t window = std::max(oldestAge, kFullWeightMs);
    return sum * 1000.0 / window;
}

double ByteRateMeter::averageRate() const {
    double sum = 0;
    uint32_t smallest = UINT32_MAX;
    uint32_t largest = 0;
    // Paused time, pairing starts and ends in slot order. An end met before its start is a pause that
    // began before the ring wrapped: it waits as a pending resume for the start further on.
    uint32_t pendingStart = 0;
    uint32_t pendingResume = 0;
    uint64_t paused = 0;
    for (const Entry& entry : entries_) {
        if (entry.timeMs == 0) continue;
        smallest = std::min(smallest, entry.timeMs);
        largest = std::max(largest, entry.timeMs);
        sum += static_cast<double>(entry.bytes);
        if (entry.kind == kPauseStart) {
            if (pendingResume > entry.timeMs) {
                paused += pendingResume - entry.timeMs;
            } else {
                pendingStart = entry.timeMs;
            }
            pendingResume = 0;
        } else if (entry.kind == kPauseEnd) {
            if (pendingStart == 0) {
                pendingResume = entry.timeMs;
            } else {
                if (entry.timeMs > pendingStart) paused += entry.timeMs - pendingStart;
                pendingStart = 0;
            }
        }
    }
    if (sum <= 0) return 0;
    const uint64_t span = largest - smallest;
    // With no time left once the pauses are out, the recent rate is all there is.
    if (span <= paused) return currentRate();
    return sum * 1000.0 / static_cast<double>(span - paused);
}

void ByteRateMeter::addSample(uint64_t bytes, uint32_t timeMs, int32_t kind) {
    (void)kind;
    totalBytes_ += static_cast<double>(bytes);
    if (firstTimeMs_ == -1 && owner_ != nullptr) firstTimeMs_ = playerTimerMillis(owner_);
    minTimeMs_ = std::min(minTimeMs_, timeMs);
    maxTimeMs_ = std::max(maxTimeMs_, timeMs);
    entries_[count_ % kSampleEntryCount] = {timeMs, bytes, kData};
    ++count_;
    cpuSeconds_ += platform::processCpuTimePerCore();
    memoryBytes_ += playerHeapBytes(owner_);
    ++sampleCount_;
}

double ByteRateMeter::sampleRate() const {
    if (count_ == 0) return 0;
    const uint32_t used = std::min(count_, kSampleEntryCount);
    double sum = 0;
    uint32_t smallest = UINT32_MAX;
    uint32_t largest = 0;
    for (uint32_t i = 0; i < used; ++i) {
        sum += static_cast<double>(entries_[i].bytes);
        smallest = std::min(smallest, entries_[i].timeMs);
        largest = std::max(largest, entries_[i].timeMs);
    }
    if (sum <= 0) return 0;
    const uint32_t span = largest - smallest;
    return sum * 1000.0 / (span == 0 ? 1000.0 : static_cast<double>(span));
}

}  // namespace lumio
