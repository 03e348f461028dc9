#pragma once

#include "platform/os/BufferedAudioQueue.h"
#include "platform/os/HostAudioQueue.h"

#include <cstdint>
#include <mutex>
#include <deque>
#include <span>
#include <vector>

struct SpeexResamplerState_;

namespace host {

class PulledAudioOutput;

// A host audio queue that plays as its output is pulled: each pull copies the next frames of the
// buffers waiting (parts of a buffer included) and hands every finished buffer to the refill
// callback on the pulling thread. Where nothing waits the pull gets silence. A queue of 16-bit sound
// at another rate or in mono is converted to the output's 44.1 kHz stereo (libspeexdsp's resampler,
// its start-up delay skipped; mono played in both channels): each waiting buffer is converted whole
// as the pull reaches it, and handed back then.
class PulledAudioQueue final : public platform::BufferedAudioQueue {
public:
    static constexpr platform::AudioStreamFormat kOutputFormat{44100, 2, 16};

    PulledAudioQueue(PulledAudioOutput& owner, const platform::AudioStreamFormat& format, RefillCallback refill);
    ~PulledAudioQueue() override;

    // Adds the next samples.size() samples of the queue's sound to samples, saturating.
    void playInto(std::span<int16_t> samples);
    // Stops; converted sound not yet played is dropped and the converter starts afresh.
    void stop() override;
    // The formats a queue plays: 16-bit, one or two channels, 4 to 192 kHz.
    [[nodiscard]] static bool playable(const platform::AudioStreamFormat& format);

private:
    friend class PulledAudioOutput;

    // Converts the waiting buffers into converted_ until it holds count samples or nothing waits.
    void convertUntil(size_t count, std::unique_lock<std::mutex>& lock);

    PulledAudioOutput* owner_;
    // With the output's format, null.
    SpeexResamplerState_* converter_ = nullptr;
    // Converted sound not yet played (interleaved stereo), and the converter's scratch buffers.
    std::deque<int16_t> converted_;
    std::vector<int16_t> resampled_;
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
