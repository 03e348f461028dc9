#include "platform/os/ClockedAudioQueue.h"

#include "platform/os/ClockedAudioOutput.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace platform {

ClockedAudioQueue::ClockedAudioQueue(const AudioStreamFormat& format, RefillCallback refill,
                                     std::unique_ptr<AudioSink> sink, ClockedAudioOutput* owner)
    : format_(format), refill_(std::move(refill)), sink_(std::move(sink)), owner_(owner) {}

ClockedAudioQueue::~ClockedAudioQueue() {
    if (owner_) owner_->forget(*this);
    std::unique_lock lock(mutex_);
    running_ = false;
    waiting_.clear();
    callbackDone_.wait(lock, [&] { return !inCallback_ || callbackThread_ == std::this_thread::get_id(); });
}

AudioQueueBuffer* ClockedAudioQueue::allocateBuffer(uint32_t capacity) {
    std::lock_guard lock(mutex_);
    return buffers_.allocate(capacity);
}

bool ClockedAudioQueue::enqueueBuffer(AudioQueueBuffer& buffer) {
    if (buffer.byteSize > buffer.capacity) return false;
    std::lock_guard lock(mutex_);
    waiting_.push_back(&buffer);
    return true;
}

bool ClockedAudioQueue::start() {
    std::lock_guard lock(mutex_);
    running_ = true;
    return true;
}

void ClockedAudioQueue::stop() {
    std::lock_guard lock(mutex_);
    running_ = false;
    waiting_.clear();
    headFramesPlayed_ = 0;
}

bool ClockedAudioQueue::isRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

size_t ClockedAudioQueue::waitingBuffers() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

void ClockedAudioQueue::advanceMillis(uint32_t millis) {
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
        const uint64_t left = bufferFrames - headFramesPlayed_;
        if (frames < left) {
            headFramesPlayed_ += frames;
            return;
        }
        frames -= left;
        headFramesPlayed_ = 0;
        waiting_.pop_front();
        if (sink_) sink_->play({buffer->data, buffer->byteSize});
        // The callback runs without the queue's lock: it enqueues, and it takes its owner's locks.
        inCallback_ = true;
        callbackThread_ = std::this_thread::get_id();
        lock.unlock();
        refill_(*buffer);
        lock.lock();
        inCallback_ = false;
        callbackDone_.notify_all();
    }
}

}  // namespace platform
