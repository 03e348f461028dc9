#include "media/sound/ProcessSoundMix.h"

#include <atomic>
#include <memory>

#include "media/sound/AudioQueueSoundMix.h"

namespace lumio::media {

namespace {

struct ProcessSoundOutput {
    platform::HostAudioOutput* host = nullptr;
    platform::AudioSession* session = nullptr;
    std::unique_ptr<AudioQueueSoundMix> mixer;
    // The mixer for readers on other threads (a microphone's capture asks whether it plays).
    std::atomic<SoundMix*> shared{nullptr};
};

ProcessSoundOutput& processSoundOutput() {
    static ProcessSoundOutput output;
    return output;
}

}  // namespace

void installSoundOutput(platform::HostAudioOutput* host, platform::AudioSession* session) {
    shutdownProcessSoundMix();
    processSoundOutput().host = host;
    processSoundOutput().session = session;
}

SoundMix* processSoundMix() {
    ProcessSoundOutput& output = processSoundOutput();
    if (output.mixer == nullptr && output.host != nullptr && output.session != nullptr) {
        output.mixer = AudioQueueSoundMix::create(*output.host, *output.session);
        output.shared.store(output.mixer.get(), std::memory_order_release);
    }
    return output.mixer.get();
}

SoundMix* existingSoundMix() { return processSoundOutput().mixer.get(); }

platform::HostAudioOutput* installedSoundHost() { return processSoundOutput().host; }

platform::AudioSession* installedSoundSession() { return processSoundOutput().session; }

bool processSoundOutputOpen() {
    const SoundMix* mixer = processSoundOutput().shared.load(std::memory_order_acquire);
    return mixer != nullptr && mixer->isOpen();
}

void soundApplicationActive(bool active) {
    AudioQueueSoundMix* mixer = processSoundOutput().mixer.get();
    if (mixer == nullptr) return;
    if (active) {
        mixer->applicationDidBecomeActive();
    } else {
        mixer->applicationWillResignActive();
    }
}

void shutdownProcessSoundMix() {
    processSoundOutput().shared.store(nullptr, std::memory_order_release);
    processSoundOutput().mixer.reset();
}

}  // namespace lumio::media
