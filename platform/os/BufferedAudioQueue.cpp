/*
 * Moves buffers from allocation through a waiting list to the refill callback, with the shared
 * state guarded by mutex_. Enqueueing sets each buffer's start time and gain from the state at
 * that moment, so a later setVolume leaves the buffers already waiting as they are. finishHead
 * takes off the head and runs the callback unlocked, and closeQueue waits on the flag it sets.
 */
#include "platform/os/BufferedAudioQueue.h"

#include <algorithm>

#include "platform/os/AudioQueueTiming.h"

namespace platform {

AudioQueueBuffer* BufferedAudioQueue::allocateBuffer(uint32_t capacity) {
    std::lock_guard lock(mutex_);
    return buffers_.allocate(capacity);
}

bool BufferedAudioQueue::enqueueBuffer(AudioQueueBuffer& buffer) {
    if (buffer.byteSize > buffer.capacity) return false;
    std::lock_guard lock(mutex_);
    uint64_t ahead = 0;
    for (const AudioQueueBuffer* queued : waiting_) ahead += queued->byteSize;
    // Two waiting buffers of 4000 bytes with 1000 of the head played leave 7000 bytes ahead, plus
    // leadBytes_; the min keeps the unsigned difference from wrapping.
    buffer.startMicros = queuedStartMicros(format_, leadBytes_ + ahead - std::min(ahead, headPlayed_));
    applyQueueGain(buffer, format_, volume_);
    waiting_.push_back(&buffer);
    return true;
}

bool BufferedAudioQueue::start() {
    std::lock_guard lock(mutex_);
    running_ = true;
    return true;
}

void BufferedAudioQueue::stop() {
    std::lock_guard lock(mutex_);
    running_ = false;
    waiting_.clear();
    headPlayed_ = 0;
}

bool BufferedAudioQueue::isRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

float BufferedAudioQueue::volume() const {
    std::lock_guard lock(mutex_);
    return volume_;
}

void BufferedAudioQueue::setVolume(float volume) {
    std::lock_guard lock(mutex_);
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

size_t BufferedAudioQueue::waitingBuffers() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

void BufferedAudioQueue::closeQueue() {
    std::unique_lock lock(mutex_);
    running_ = false;
    waiting_.clear();
    callbackDone_.wait(lock, [&] { return !inCallback_ || callbackThread_ == std::this_thread::get_id(); });
}

void BufferedAudioQueue::finishHead(std::unique_lock<std::mutex>& lock) {
    AudioQueueBuffer* buffer = waiting_.front();
    waiting_.pop_front();
    headPlayed_ = 0;
    // Set before the lock is released, so that closeQueue cannot miss a callback about to start.
    inCallback_ = true;
    callbackThread_ = std::this_thread::get_id();
    lock.unlock();
    refill_(*buffer);
    lock.lock();
    inCallback_ = false;
    callbackDone_.notify_all();
}

}  // namespace platform
