#pragma once

#include "platform/os/BufferedAudioQueue.h"
#include "platform/os/HostAudioQueue.h"

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace host {

class PulledAudioOutput;

// A host audio queue that plays as its output is pulled: each pull copies the next frames of the
// buffers waiting (parts of a buffer included) and hands every finished buffer to the refill
// callback on the pulling thread. Where nothing waits the pull gets silence.
class PulledAudioQueue final : public platform::BufferedAudioQueue {
public:
    PulledAudioQueue(PulledAudioOutput& owner, RefillCallback refill)
        : BufferedAudioQueue({44100, 2, 16}, std::move(refill)), owner_(&owner) {}
    ~PulledAudioQueue() override;

    // Adds the next samples.size() samples of the queue's sound to samples, saturating.
    void playInto(std::span<int16_t> samples);

private:
    friend class PulledAudioOutput;

    PulledAudioOutput* owner_;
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
