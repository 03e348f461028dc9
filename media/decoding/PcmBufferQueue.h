#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "media/decoding/DecoderListener.h"
#include "platform/system/PlatformCriticalSection.h"
#include "base/containers/PointerArray.h"

namespace lumio {

// One buffer of a PcmBufferQueue: PCM data, or a marker of a gap (silence until the next entry) or of
// a format change (the new DecoderOutput in the first bytes of data).
struct PcmBuffer {
    enum Kind : int32_t { kData = 0, kGap = 1, kFormat = 2 };

    int32_t kind = kData;
    int32_t timeMs = 0;
    uint8_t* data = nullptr;
    // Bytes written.
    int32_t length = 0;
    // Bytes allocated.
    int32_t capacity = 0;
};

// Decoded PCM between a decoder's audio thread (the writer) and the sound output (the reader), in a
// fixed set of buffers made at construction. The writer fills one buffer at a time (acquireWrite, then
// commitWrite, markGap or markFormat); one free buffer always stays in reserve. The reader gets exact
// byte counts with the stream time of their first byte: silence for a gap, and a format change is told
// to the listener when the reader reaches it.
//
// Every operation holds the queue's lock, the listener's call included.
class PcmBufferQueue {
public:
    // 44100 Hz, 16-bit stereo.
    static constexpr int32_t kInitialBytesPerSecond = 176400;
    static constexpr int32_t kInitialBytesPerFrame = 4;
    // A marker whose follower has this time has no end.
    static constexpr int32_t kNoTime = INT32_MAX;

    // count buffers of bufferSize bytes each (a buffer that cannot be allocated has no room).
    PcmBufferQueue(DecoderListener* listener, int32_t bufferSize, int32_t count);
    ~PcmBufferQueue();
    PcmBufferQueue(const PcmBufferQueue&) = delete;
    PcmBufferQueue& operator=(const PcmBufferQueue&) = delete;

    // Starts a write: out points at the free room of the writer's buffer and the room's size is the
    // answer. 0 while a write is open (out untouched) or when only the reserve or buffers without room
    // are free (out null, no write opened).
    int32_t acquireWrite(uint8_t*& out);
    // Ends the write with length bytes written at timeMs; they are queued unless length is 0, which
    // keeps the buffer for the next write. Ignored, the write left open, when length exceeds the room.
    void commitWrite(int32_t timeMs, int32_t length);
    // End the write by queueing the writer's buffer as a gap marker or a format marker instead.
    void markGap(int32_t timeMs);
    void markFormat(int32_t timeMs, const DecoderOutput& format);

    // Fills up to length bytes of dst and answers how many; outTimeMs gets the stream time of the
    // first byte. 0 when nothing is queued, and when a format marker was passed (read again).
    int32_t read(uint8_t* dst, int32_t length, int32_t& outTimeMs);
    // Drops every queued buffer and marker but the newest format marker, and any open write.
    void flush();

    // Bytes of buffers the writer may still fill beyond the reserve (room for another buffer when
    // positive). Read without the lock.
    [[nodiscard]] int32_t freeCapacity() const { return freeCapacity_.load(std::memory_order_relaxed); }
    [[nodiscard]] int32_t bytesPerSecond();
    // The host's rate of the PCM it writes; a rate that is not positive is ignored.
    void setBytesPerSecond(int32_t bytesPerSecond);
    [[nodiscard]] int32_t freeCount();
    [[nodiscard]] int32_t filledCount();

private:
    // Returns the first filled entry to the free list, emptied.
    void releaseFirst();
    // Empties a buffer and returns it to the free list, its room counted free again (the lock held).
    void release(PcmBuffer* entry);
    // Ends the write by queueing the writer's buffer.
    void queueCurrent();
    // Zeroes dst for the gap marker first in the queue, or plays it out; answers the bytes written.
    int32_t readGap(PcmBuffer& gap, uint8_t* dst, int32_t length, int32_t& outTimeMs, bool& played);
    // Copies data from the first entry and on into the following data entries.
    int32_t readData(uint8_t* dst, int32_t length, int32_t& outTimeMs);
    [[nodiscard]] int32_t timeAtOffset(int32_t startMs, int64_t offset) const;

    DecoderListener* listener_;
    std::unique_ptr<PcmBuffer[]> buffers_;
    int32_t bufferCount_;
    std::atomic<int32_t> freeCapacity_{0};
    PointerArray<PcmBuffer> free_;
    PointerArray<PcmBuffer> filled_;
    uint32_t readOffset_ = 0;
    int32_t bytesPerSecond_ = kInitialBytesPerSecond;
    // Of the last format played: a gap's silence comes in whole frames.
    int32_t bytesPerFrame_ = kInitialBytesPerFrame;
    PcmBuffer* current_ = nullptr;
    bool writing_ = false;
    platform::PlatformCriticalSection lock_;
};

}  // namespace lumio
