#pragma once

#include <cstdint>
#include <memory>

#include "media/decoding/VideoFrame.h"
#include "platform/system/PlatformCriticalSection.h"
#include "base/containers/PointerArray.h"

namespace lumio {

// Decoded video frames waiting for display, in ascending time, between a decoder thread (put) and the
// consumer on the player side (take). All records are made at construction; a full queue refuses
// frames rather than blocking. Frames overtaken by the play time are dropped: handed back to the
// owner and counted.
//
// Thread use: every operation holds the queue's lock, except that a drop hands the frame to the owner
// with the lock given up (the owner's release takes the decoder's lock, which may be held by a thread
// waiting for this queue). flush and the destructor release with the lock held.
class DecodedFrameQueue {
public:
    // A take at this play time gets the first frame whatever its time.
    static constexpr int32_t kTakeFirst = INT32_MAX;

    // capacity records when there is an owner to hand frames back to; none without one.
    DecodedFrameQueue(DecodedFrameOwner* owner, int32_t capacity);
    // Hands every frame still queued back to the owner.
    ~DecodedFrameQueue();
    DecodedFrameQueue(const DecodedFrameQueue&) = delete;
    DecodedFrameQueue& operator=(const DecodedFrameQueue&) = delete;

    // Queues a copy of the frame in time order; false (the caller keeps the frame) when no record is
    // free. A frame that is not earlier than the last queued one drops the frames that the play time
    // has overtaken.
    [[nodiscard]] bool put(const VideoFrame& frame, int32_t playTimeMs);
    // The frame due at the play time into out, which then owns it: frames overtaken are dropped
    // first. False when nothing is queued, or when the first frame is not due yet and force is false:
    // a frame is due from halfway between the last frame taken and its own time.
    [[nodiscard]] bool take(int32_t playTimeMs, VideoFrame& out, bool force);
    // Hands every queued frame back to the owner, newest first; the next frame starts a new timing.
    void flush();

    [[nodiscard]] int32_t freeCount();
    [[nodiscard]] int32_t readyCount();
    [[nodiscard]] int32_t droppedCount();
    [[nodiscard]] int32_t lastShownMs();

private:
    // Drops every frame but the last one whose time the play time has reached.
    void trim(int32_t playTimeMs);
    // Zeroes the record and makes it free.
    void recycle(VideoFrame* record);

    DecodedFrameOwner* owner_;
    int32_t capacity_;
    std::unique_ptr<VideoFrame[]> records_;
    PointerArray<VideoFrame> ready_;
    PointerArray<VideoFrame> free_;
    platform::PlatformCriticalSection lock_;
    int32_t lastShownMs_ = 0;
    int32_t droppedCount_ = 0;
};

}  // namespace lumio
