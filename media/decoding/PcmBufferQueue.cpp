#include "media/decoding/PcmBufferQueue.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/system/CriticalSectionLock.h"

namespace lumio {

using platform::CriticalSectionLock;

PcmBufferQueue::PcmBufferQueue(DecoderListener* listener, int32_t bufferSize, int32_t count)
    : listener_(listener), bufferCount_(std::max(count, 0)) {
    bufferSize = std::max(bufferSize, 0);
    buffers_ = std::make_unique<PcmBuffer[]>(static_cast<size_t>(bufferCount_));
    int64_t capacity = 0;
    for (int32_t i = 0; i < bufferCount_; ++i) {
        PcmBuffer& buffer = buffers_[static_cast<size_t>(i)];
        buffer.data = new (std::nothrow) uint8_t[static_cast<size_t>(bufferSize)];
        buffer.capacity = buffer.data != nullptr ? bufferSize : 0;
        capacity += buffer.capacity;
        free_.append(&buffer);
    }
    // One buffer's worth is the reserve.
    freeCapacity_ = static_cast<int32_t>(std::clamp<int64_t>(capacity - bufferSize, INT32_MIN, INT32_MAX));
}

PcmBufferQueue::~PcmBufferQueue() {
    CriticalSectionLock guard(lock_);
    for (int32_t i = 0; i < bufferCount_; ++i) delete[] buffers_[static_cast<size_t>(i)].data;
    free_.clear();
    filled_.clear();
    current_ = nullptr;
}

int32_t PcmBufferQueue::acquireWrite(uint8_t*& out) {
    CriticalSectionLock guard(lock_);
    if (writing_) return 0;
    if (current_ == nullptr) {
        // Buffers that could not be allocated have no room to write into: they are passed over.
        int64_t index = static_cast<int64_t>(free_.count()) - 1;
        while (index >= 0 && free_.get(index)->capacity == 0) --index;
        if (free_.count() < 2 || index < 0) {
            out = nullptr;
            return 0;
        }
        current_ = free_.removeAt(index);
    }
    out = current_->data + current_->length;
    writing_ = true;
    return current_->capacity - current_->length;
}

void PcmBufferQueue::commitWrite(int32_t timeMs, int32_t length) {
    CriticalSectionLock guard(lock_);
    if (!writing_ || current_ == nullptr || length < 0 || current_->capacity - current_->length < length) return;
    if (length != 0) {
        current_->kind = PcmBuffer::kData;
        current_->timeMs = timeMs;
        current_->length += length;
        queueCurrent();
    }
    writing_ = false;
}

void PcmBufferQueue::markGap(int32_t timeMs) {
    CriticalSectionLock guard(lock_);
    if (!writing_ || current_ == nullptr) return;
    current_->kind = PcmBuffer::kGap;
    current_->timeMs = timeMs;
    current_->length = 0;
    queueCurrent();
}

void PcmBufferQueue::markFormat(int32_t timeMs, const DecoderOutput& format) {
    CriticalSectionLock guard(lock_);
    // A buffer without room for the format cannot carry it; the write stays open.
    if (!writing_ || current_ == nullptr || current_->capacity < static_cast<int32_t>(sizeof format)) return;
    std::memcpy(current_->data, &format, sizeof format);
    current_->kind = PcmBuffer::kFormat;
    current_->timeMs = timeMs;
    current_->length = 0;
    queueCurrent();
}

void PcmBufferQueue::queueCurrent() {
    freeCapacity_ -= current_->capacity;
    filled_.append(current_);
    current_ = nullptr;
    writing_ = false;
}

void PcmBufferQueue::releaseFirst() { release(filled_.removeAt(0)); }

void PcmBufferQueue::release(PcmBuffer* entry) {
    entry->kind = PcmBuffer::kData;
    entry->length = 0;
    free_.append(entry);
    freeCapacity_ += entry->capacity;
}

int32_t PcmBufferQueue::read(uint8_t* dst, int32_t length, int32_t& outTimeMs) {
    CriticalSectionLock guard(lock_);
    if (dst == nullptr || length <= 0) return 0;
    while (filled_.count() > 0) {
        PcmBuffer& first = *filled_.get(0);
        if (first.kind == PcmBuffer::kFormat) {
            // Told when it is played: what follows is in the new format.
            DecoderOutput format;
            std::memcpy(&format, first.data, sizeof format);
            if (listener_ != nullptr) listener_->audioFormatChanged(first.timeMs, format);
            // A format without a byte rate would leave no way to time what follows; the rate stays.
            if (format.bytesPerSecond() > 0) {
                bytesPerSecond_ = format.bytesPerSecond();
                bytesPerFrame_ = format.sampleBytes * format.channels;
            }
            releaseFirst();
            return 0;
        }
        if (first.kind != PcmBuffer::kGap) return readData(dst, length, outTimeMs);
        bool played = false;
        const int32_t written = readGap(first, dst, length, outTimeMs, played);
        if (!played) return written;
    }
    return 0;
}

int32_t PcmBufferQueue::readGap(PcmBuffer& gap, uint8_t* dst, int32_t length, int32_t& outTimeMs, bool& played) {
    // The gap lasts until the next entry's time; without a timed next entry it has no end.
    const bool ends = filled_.count() > 1 && filled_.get(1)->timeMs != kNoTime;
    const int32_t endMs = ends ? filled_.get(1)->timeMs : 0;
    // Whole frames of silence, so that the samples after the gap keep their alignment.
    int64_t gapBytes =
        ends && endMs > gap.timeMs ? int64_t{bytesPerSecond_} * (int64_t{endMs} - gap.timeMs) / 1000 : 0;
    gapBytes -= gapBytes % bytesPerFrame_;
    if (!ends || readOffset_ < gapBytes) {
        const auto count = static_cast<int32_t>(ends ? std::min<int64_t>(gapBytes - readOffset_, length) : length);
        std::memset(dst, 0, static_cast<size_t>(count));
        readOffset_ += static_cast<uint32_t>(count);
        outTimeMs = timeAtOffset(gap.timeMs, readOffset_);
        // The offset stays within a second by moving the gap's start on by whole seconds.
        const auto second = static_cast<uint32_t>(bytesPerSecond_);
        if (readOffset_ > second) {
            const uint32_t seconds = (readOffset_ - 1) / second;
            readOffset_ -= seconds * second;
            // Stream times wrap at 32 bits.
            gap.timeMs = static_cast<int32_t>(static_cast<uint32_t>(gap.timeMs) + seconds * 1000u);
        }
        return count;
    }
    readOffset_ = 0;
    gap.timeMs = endMs;
    outTimeMs = endMs;
    releaseFirst();
    played = true;
    return 0;
}

int32_t PcmBufferQueue::readData(uint8_t* dst, int32_t length, int32_t& outTimeMs) {
    int32_t total = 0;
    bool timed = false;
    // A marker after the data waits for the next read, so that it is played in its turn.
    while (total < length && filled_.count() > 0 && filled_.get(0)->kind == PcmBuffer::kData) {
        PcmBuffer& entry = *filled_.get(0);
        const int32_t left = entry.length - static_cast<int32_t>(readOffset_);
        if (left > 0) {
            const int32_t count = std::min(left, length - total);
            std::memcpy(dst + total, entry.data + readOffset_, static_cast<size_t>(count));
            if (!timed) outTimeMs = timeAtOffset(entry.timeMs, readOffset_);
            timed = true;
            readOffset_ += static_cast<uint32_t>(count);
            total += count;
            if (count < left) break;
        }
        readOffset_ = 0;
        releaseFirst();
    }
    return total;
}

int32_t PcmBufferQueue::timeAtOffset(int32_t startMs, int64_t offset) const {
    return static_cast<int32_t>(startMs + offset * 1000 / bytesPerSecond_);
}

void PcmBufferQueue::flush() {
    CriticalSectionLock guard(lock_);
    writing_ = false;
    readOffset_ = 0;
    // The writer's buffer never counted as taken from the free room.
    if (current_ != nullptr) {
        current_->length = 0;
        free_.append(current_);
        current_ = nullptr;
    }
    // The newest format marker stays, so that playback after a seek starts in the right format.
    PcmBuffer* kept = nullptr;
    while (filled_.count() > 0) {
        PcmBuffer* entry = filled_.removeAt(filled_.count() - 1);
        if (kept == nullptr && entry->kind == PcmBuffer::kFormat) {
            kept = entry;
            continue;
        }
        release(entry);
    }
    if (kept != nullptr) filled_.append(kept);
}

int32_t PcmBufferQueue::bytesPerSecond() {
    CriticalSectionLock guard(lock_);
    return bytesPerSecond_;
}

void PcmBufferQueue::setBytesPerSecond(int32_t bytesPerSecond) {
    CriticalSectionLock guard(lock_);
    if (bytesPerSecond > 0) bytesPerSecond_ = bytesPerSecond;
}

int32_t PcmBufferQueue::freeCount() {
    CriticalSectionLock guard(lock_);
    return static_cast<int32_t>(free_.count());
}

int32_t PcmBufferQueue::filledCount() {
    CriticalSectionLock guard(lock_);
    return static_cast<int32_t>(filled_.count());
}

}  // namespace lumio
