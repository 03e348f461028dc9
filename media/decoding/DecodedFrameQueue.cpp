#include "media/decoding/DecodedFrameQueue.h"

#include <algorithm>

#include "platform/system/CriticalSectionLock.h"

namespace lumio {

using platform::CriticalSectionLock;

DecodedFrameQueue::DecodedFrameQueue(DecodedFrameOwner* owner, int32_t capacity)
    : owner_(owner), capacity_(owner != nullptr ? std::max(capacity, 0) : 0) {
    records_ = std::make_unique<VideoFrame[]>(static_cast<size_t>(capacity_));
    for (int32_t i = 0; i < capacity_; ++i) free_.append(&records_[static_cast<size_t>(i)]);
}

DecodedFrameQueue::~DecodedFrameQueue() {
    CriticalSectionLock guard(lock_);
    // Free records hold no frame; only the queued ones go back.
    for (VideoFrame* record : ready_) owner_->releaseFrame(*record);
    ready_.clear();
    free_.clear();
}

bool DecodedFrameQueue::put(const VideoFrame& frame, int32_t playTimeMs) {
    CriticalSectionLock guard(lock_);
    if (free_.count() == 0) return false;
    VideoFrame* record = free_.removeAt(free_.count() - 1);
    *record = frame;
    const uint32_t count = ready_.count();
    if (count == 0 || ready_.get(count - 1)->timeMs <= frame.timeMs) {
        ready_.append(record);
        trim(playTimeMs);
        return true;
    }
    // Out of order: after the last frame not later than this one, without dropping anything.
    int64_t index = static_cast<int64_t>(count) - 1;
    while (index >= 0 && ready_.get(index)->timeMs > frame.timeMs) --index;
    ready_.insert(index + 1, record);
    return true;
}

void DecodedFrameQueue::trim(int32_t playTimeMs) {
    while (ready_.count() >= 2 && ready_.get(1)->timeMs <= playTimeMs) {
        VideoFrame* record = ready_.removeAt(0);
        // The record is out of the list, so the other side cannot reach it while the lock is given up.
        lock_.leave();
        owner_->releaseFrame(*record);
        lock_.enter();
        recycle(record);
        ++droppedCount_;
    }
}

bool DecodedFrameQueue::take(int32_t playTimeMs, VideoFrame& out, bool force) {
    CriticalSectionLock guard(lock_);
    if (ready_.count() == 0) return false;
    if (playTimeMs != kTakeFirst) {
        trim(playTimeMs);
        // A flush or take from another thread may have emptied the queue while a drop gave the lock up.
        if (ready_.count() == 0) return false;
        const int64_t due = (int64_t{ready_.get(0)->timeMs} + lastShownMs_) >> 1;
        if (playTimeMs < due && !force) return false;
    }
    VideoFrame* record = ready_.removeAt(0);
    out = *record;
    lastShownMs_ = out.timeMs;
    recycle(record);
    return true;
}

void DecodedFrameQueue::flush() {
    CriticalSectionLock guard(lock_);
    while (ready_.count() > 0) {
        VideoFrame* record = ready_.removeAt(ready_.count() - 1);
        owner_->releaseFrame(*record);
        recycle(record);
    }
    lastShownMs_ = 0;
}

void DecodedFrameQueue::recycle(VideoFrame* record) {
    *record = VideoFrame{};
    free_.append(record);
}

int32_t DecodedFrameQueue::freeCount() {
    CriticalSectionLock guard(lock_);
    return static_cast<int32_t>(free_.count());
}

int32_t DecodedFrameQueue::readyCount() {
    CriticalSectionLock guard(lock_);
    return static_cast<int32_t>(ready_.count());
}

int32_t DecodedFrameQueue::droppedCount() {
    CriticalSectionLock guard(lock_);
    return droppedCount_;
}

int32_t DecodedFrameQueue::lastShownMs() {
    CriticalSectionLock guard(lock_);
    return lastShownMs_;
}

}  // namespace lumio
