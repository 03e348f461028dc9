/*
 * Turns elapsed time into whole frames and uses them up buffer by buffer under the queue's lock.
 * The sink gets a buffer whole once its last frame has passed, just before the refill callback;
 * one dropped by stop midway does not reach it.
 */
#include "platform/os/ClockedAudioQueue.h"

#include "platform/os/ClockedAudioOutput.h"

#include <algorithm>
#include <mutex>

namespace platform {

ClockedAudioQueue::ClockedAudioQueue(const AudioStreamFormat& format, RefillCallback refill,
                                     std::unique_ptr<AudioSink> sink, ClockedAudioOutput* owner)
    : BufferedAudioQueue(format, std::move(refill)), sink_(std::move(sink)), owner_(owner) {}

ClockedAudioQueue::~ClockedAudioQueue() {
    if (owner_) owner_->forget(*this);
    closeQueue();
}

void ClockedAudioQueue::advanceMillis(uint32_t millis) {
    // At 44100 Hz, 16 ms make 705600 thousandths: 705 frames with 600 kept, and the next 16 ms
    // then give 706.
    const uint64_t thousandths = uint64_t{millis} * format_.sampleRate + frameRemainder_;
    frameRemainder_ = thousandths % 1000;
    advanceFrames(thousandths / 1000);
}

void ClockedAudioQueue::advanceFrames(uint64_t frames) {
    const uint64_t bytesPerFrame = std::max<uint64_t>(format_.bytesPerFrame(), 1);
    std::unique_lock lock(mutex_);
    while (running_ && frames > 0 && !waiting_.empty()) {
        AudioQueueBuffer* buffer = waiting_.front();
        // An empty buffer still takes one frame, so that every advance comes to an end.
        const uint64_t bufferFrames = std::max<uint64_t>(buffer->byteSize / bytesPerFrame, 1);
        const uint64_t left = bufferFrames - headPlayed_ / bytesPerFrame;
        if (frames < left) {
            headPlayed_ += frames * bytesPerFrame;
            return;
        }
        frames -= left;
        if (sink_) sink_->play({buffer->data, buffer->byteSize});
        // The lock is released in here and the callback may stop or enqueue, so the loop reads its
        // state afresh.
        finishHead(lock);
    }
}

}  // namespace platform
