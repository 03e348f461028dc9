#pragma once

#include <memory>
#include <mutex>

#include "media/codecs/StreamMessage.h"
#include "media/microphone/SpeakerManager.h"
#include "media/sound/SoundXform.h"
#include "media/sound/StreamAudioPlayer.h"

namespace lumio::media {

// The speaker of a movie timeline: plays the audio messages fed to it (a microphone played back
// locally) through the process's sound output, each shaped by the transform it comes with. Registered
// with the speaker registry while it lives; a mode switch stops it (dropping what is queued, and what
// it is fed meanwhile) and restarts it on the output of the new mode (the voice-processing output while
// the enhanced microphone is in use); it starts in the registry's mode.
class TimelineSpeaker final : public RegisteredSpeaker {
public:
    // A speaker over the installed sound output; null when none is installed.
    [[nodiscard]] static std::unique_ptr<TimelineSpeaker> create(SpeakerManager& registry);
    TimelineSpeaker(platform::HostAudioOutput& host, platform::AudioSession& session, SpeakerManager& registry);
    ~TimelineSpeaker();
    TimelineSpeaker(const TimelineSpeaker&) = delete;
    TimelineSpeaker& operator=(const TimelineSpeaker&) = delete;

    // Plays the message (an empty one lets what is queued play out and makes the speaker idle).
    void feed(StreamMessage message, const SoundXform& transform);

    // ---- RegisteredSpeaker ------------------------------------------------------------------------
    [[nodiscard]] bool idle() const override;
    void stopOutput() override;
    void restartOutput(bool voiceProcessing) override;
    // The stream player behind it, for its output's state.
    [[nodiscard]] const StreamAudioPlayer& player() const { return player_; }

private:
    SpeakerManager& registry_;
    // Guards the flags and the player's feeding side.
    mutable std::mutex lock_;
    bool idle_ = true;
    bool running_ = true;
    StreamAudioPlayer player_;
};

}  // namespace lumio::media
