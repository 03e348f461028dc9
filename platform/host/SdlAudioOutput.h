#pragma once

#include "platform/os/AudioSink.h"
#include "platform/os/HostAudioQueue.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace host {

// The windowed host's audio output: each queue plays through an SDL audio device of its own, opened when
// the queue starts. The driver is SDL's choice (the environment's SDL_AUDIODRIVER names one; "dummy"
// plays nothing in real time, "disk" writes the sound to a file). The tap factory, when given, makes a
// sink per queue that hears every buffer the device plays.
class SdlAudioOutput final : public platform::HostAudioOutput {
public:
    explicit SdlAudioOutput(platform::AudioSinkFactory tapFactory = {});

    // Why SDL has no sound device to play through (its audio driver does not start, or its default
    // device does not open), or nothing when it has one. The device opened to find out is closed again.
    [[nodiscard]] static std::optional<std::string> deviceUnavailable();

    // Null for a format the queues cannot play: no rate, other than one or two channels, or samples of
    // other than 8 or 16 bits.
    [[nodiscard]] std::unique_ptr<platform::HostAudioQueue> createQueue(
        const platform::AudioStreamFormat& format, platform::HostAudioQueue::RefillCallback refill) override;

private:
    const platform::AudioSinkFactory tapFactory_;
    std::mutex mutex_;
    int queuesMade_ = 0;
};

}  // namespace host
