/*
 * Probes whether SDL can open a default playback device, and makes queues that each own their
 * device. The probe holds the audio subsystem only while it runs, and a queue takes its own hold
 * when it starts.
 */
#include "platform/host/SdlAudioOutput.h"

#include <mutex>

#include "platform/host/SdlAudioQueue.h"
#include "platform/host/SdlAudioSubsystem.h"

#include <SDL.h>

namespace host {

SdlAudioOutput::SdlAudioOutput(platform::AudioSinkFactory tapFactory) : tapFactory_(std::move(tapFactory)) {}

std::optional<std::string> SdlAudioOutput::deviceUnavailable() {
    if (!holdAudioSubsystem()) return std::string("SDL's audio driver does not start: ") + SDL_GetError();
    // The format the player's sound mixes to: 44.1 kHz, 16-bit stereo.
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    // At 44100 Hz, 25 ms is 1102 frames, so the doubling from 256 stops at 1024.
    wanted.samples = SdlAudioQueue::deviceFramesFor(44100);
    SDL_AudioSpec obtained{};
    std::optional<std::string> reason;
    // Opened without a callback (SDL's queued mode), the device stays paused and is closed at once.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        // The error text is copied before the subsystem is released.
        reason = std::string("SDL's default audio device does not open: ") + SDL_GetError();
    } else {
        SDL_CloseAudioDevice(device);
    }
    releaseAudioSubsystem();
    return reason;
}

std::unique_ptr<platform::HostAudioQueue> SdlAudioOutput::createQueue(
    const platform::AudioStreamFormat& format, platform::HostAudioQueue::RefillCallback refill) {
    const bool playable = format.sampleRate > 0 && (format.channels == 1 || format.channels == 2) &&
                          (format.bitsPerChannel == 8 || format.bitsPerChannel == 16);
    if (!playable || !refill) return nullptr;
    std::unique_ptr<platform::AudioSink> tap;
    {
        // The lock covers the count and the factory call, so taps are made one at a time, numbered
        // from 1. Refused formats return earlier and use up no number.
        std::lock_guard lock(mutex_);
        ++queuesMade_;
        if (tapFactory_) tap = tapFactory_(format, queuesMade_);
    }
    return std::make_unique<SdlAudioQueue>(format, std::move(refill), std::move(tap));
}

}  // namespace host
