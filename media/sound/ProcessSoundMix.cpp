#include "media/sound/ProcessSoundMix.h"

#include <memory>

#include "media/sound/AudioQueueSoundMix.h"

namespace lumio::media {

namespace {

struct ProcessSoundOutput {
    platform::HostAudioOutput* host = nullptr;
    platform::AudioSession* session = nullptr;
    std::unique_ptr<AudioQueueSoundMix> mixer;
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
    }
    return output.mixer.get();
}

SoundMix* existingSoundMix() { return processSoundOutput().mixer.get(); }

void soundApplicationActive(bool active) {
    AudioQueueSoundMix* mixer = processSoundOutput().mixer.get();
    if (mixer == nullptr) return;
    if (active) {
        mixer->applicationDidBecomeActive();
    } else {
        mixer->applicationWillResignActive();
    }
}

void shutdownProcessSoundMix() { processSoundOutput().mixer.reset(); }

}  // namespace lumio::media
