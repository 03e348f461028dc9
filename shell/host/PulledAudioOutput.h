#pragma once

#include "platform/os/AudioQueueBufferStore.h"
#include "platform/os/HostAudioQueue.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace host {

class PulledAudioOutput;

// A host audio queue that plays as its output is pulled: each pull copies the next frames of the
// buffers waiting (parts of a buffer included) and hands every finished buffer to the refill
// callback on the pulling thread. Where nothing waits the pull gets silence.
class PulledAudioQueue final : public platform::HostAudioQueue {
public:
    PulledAudioQueue(PulledAudioOutput& owner, RefillCallback refill) : owner_(&owner), refill_(std::move(refill)) {}
    ~PulledAudioQueue() override;

    [[nodiscard]] platform::AudioQueueBuffer* allocateBuffer(uint32_t capacity) override;
    [[nodiscard]] bool enqueueBuffer(platform::AudioQueueBuffer& buffer) override;
    [[nodiscard]] bool start() override;
    void stop() override;
    [[nodiscard]] bool isRunning() const override;

    // Adds the next samples.size() samples of the queue's sound to samples, saturating.
    void playInto(std::span<int16_t> samples);

private:
    friend class PulledAudioOutput;

    PulledAudioOutput* owner_;
    const RefillCallback refill_;
    mutable std::mutex mutex_;
    std::condition_variable callbackDone_;
    platform::AudioQueueBufferStore buffers_;
    std::deque<platform::AudioQueueBuffer*> waiting_;
    // Bytes of the head buffer already played.
    uint32_t headBytesPlayed_ = 0;
    bool running_ = false;
    std::thread::id callbackThread_{};
    bool inCallback_ = false;
};

// The headless host's audio output: 44.1 kHz 16-bit stereo queues whose sound the frame audio writer
// pulls on the virtual clock, summed with saturation.
class PulledAudioOutput final : public platform::HostAudioOutput {
public:
    ~PulledAudioOutput() override;

    [[nodiscard]] std::unique_ptr<platform::HostAudioQueue> createQueue(const platform::AudioStreamFormat& format,
                                                                        platform::HostAudioQueue::RefillCallback refill) override;
    // Fills bytes (interleaved 16-bit stereo) with the next sample frames of every queue.
    void pull(std::span<uint8_t> bytes);

private:
    friend class PulledAudioQueue;
    void forget(PulledAudioQueue& queue);

    std::recursive_mutex mutex_;
    std::vector<PulledAudioQueue*> queues_;
};

}  // namespace host
