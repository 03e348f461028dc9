#pragma once

#include "platform/os/AudioQueueBufferStore.h"
#include "platform/os/HostAudioQueue.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

// What the host's software queues share: their format and buffers, the buffers waiting to play in
// order, how many bytes of the head buffer have played, the volume and each enqueued buffer's start
// time, and the hand-over of each played buffer to the refill callback outside the queue's lock. A
// subclass plays the head buffer and calls finishHead.
class BufferedAudioQueue : public HostAudioQueue {
public:
    // leadBytes: sound that plays ahead of every buffer waiting, such as a device period already
    // taken from the queue; it counts into each enqueued buffer's start time.
    BufferedAudioQueue(const AudioStreamFormat& format, RefillCallback refill, uint64_t leadBytes = 0)
        : format_(format), refill_(std::move(refill)), leadBytes_(leadBytes) {}

    [[nodiscard]] AudioQueueBuffer* allocateBuffer(uint32_t capacity) override;
    [[nodiscard]] bool enqueueBuffer(AudioQueueBuffer& buffer) override;
    [[nodiscard]] bool start() override;
    void stop() override;
    [[nodiscard]] bool isRunning() const override;
    [[nodiscard]] float volume() const override;
    void setVolume(float volume) override;

    [[nodiscard]] const AudioStreamFormat& format() const { return format_; }
    [[nodiscard]] size_t waitingBuffers() const;

protected:
    // Stops the queue and waits for a refill callback running on another thread; the subclass's
    // destructor calls it before its own members go.
    void closeQueue();
    // Takes the played head buffer off the queue and hands it to the refill callback, with lock
    // (held on mutex_) released during the call: the callback enqueues and takes its owner's locks.
    void finishHead(std::unique_lock<std::mutex>& lock);
    // The buffers allocated so far; with mutex_ held.
    [[nodiscard]] size_t allocatedBuffers() const { return buffers_.size(); }

    const AudioStreamFormat format_;
    const RefillCallback refill_;
    mutable std::mutex mutex_;
    std::deque<AudioQueueBuffer*> waiting_;
    // Bytes of the head buffer that have played.
    uint64_t headPlayed_ = 0;
    bool running_ = false;
    float volume_ = 1.0f;

private:
    const uint64_t leadBytes_;
    std::condition_variable callbackDone_;
    AudioQueueBufferStore buffers_;
    // The thread of a refill callback in flight, so that closing waits for it (unless it is that thread).
    std::thread::id callbackThread_{};
    bool inCallback_ = false;
};

}  // namespace platform
