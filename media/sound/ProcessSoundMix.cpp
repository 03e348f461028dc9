#include "media/sound/ProcessSoundMix.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "media/sound/AudioQueueSoundMix.h"

namespace lumio::media {

namespace {

struct ProcessSoundOutput {
    // Set on the player's thread while no player runs; read by speakers a capture thread makes.
    std::atomic<platform::HostAudioOutput*> host{nullptr};
    std::atomic<platform::AudioSession*> session{nullptr};
    // Made, used and shut down on the player's thread, which sets it under the lock; a microphone's
    // capture thread asks under the lock whether it plays.
    std::unique_ptr<AudioQueueSoundMix> mixer;
    std::mutex mixerLock;
};

ProcessSoundOutput& processSoundOutput() {
    static ProcessSoundOutput output;
    return output;
}

}  // namespace

void installSoundOutput(platform::HostAudioOutput* host, platform::AudioSession* session) {
    shutdownProcessSoundMix();
    processSoundOutput().host.store(host, std::memory_order_release);
    processSoundOutput().session.store(session, std::memory_order_release);
}

SoundMix* processSoundMix() {
    ProcessSoundOutput& output = processSoundOutput();
    platform::HostAudioOutput* host = installedSoundHost();
    platform::AudioSession* session = installedSoundSession();
    if (output.mixer == nullptr && host != nullptr && session != nullptr) {
        std::unique_ptr<AudioQueueSoundMix> made = AudioQueueSoundMix::create(*host, *session);
        std::lock_guard hold(output.mixerLock);
        output.mixer = std::move(made);
    }
    return output.mixer.get();
}

SoundMix* existingSoundMix() { return processSoundOutput().mixer.get(); }

platform::HostAudioOutput* installedSoundHost() { return processSoundOutput().host.load(std::memory_order_acquire); }

platform::AudioSession* installedSoundSession() { return processSoundOutput().session.load(std::memory_order_acquire); }

bool processSoundOutputOpen() {
    ProcessSoundOutput& output = processSoundOutput();
    std::lock_guard hold(output.mixerLock);
    return output.mixer != nullptr && output.mixer->isOpen();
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
    ProcessSoundOutput& output = processSoundOutput();
    std::unique_ptr<AudioQueueSoundMix> gone;
    {
        // No capture thread holds the mixer once this is done.
        std::lock_guard hold(output.mixerLock);
        gone = std::move(output.mixer);
    }
    gone.reset();
}

}  // namespace lumio::media
