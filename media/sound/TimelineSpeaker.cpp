/*
 * Feeding and mode switches take one lock, so a message either reaches the player before a stop or
 * is dropped until the restart.
 */
#include "media/sound/TimelineSpeaker.h"

#include "media/sound/ProcessSoundMix.h"

namespace lumio::media {

std::unique_ptr<TimelineSpeaker> TimelineSpeaker::create(SpeakerManager& registry) {
    platform::HostAudioOutput* host = installedSoundHost();
    platform::AudioSession* session = installedSoundSession();
    if (host == nullptr || session == nullptr) return nullptr;
    return std::make_unique<TimelineSpeaker>(*host, *session, registry);
}

TimelineSpeaker::TimelineSpeaker(platform::HostAudioOutput& host, platform::AudioSession& session,
                                 SpeakerManager& registry)
    : registry_(registry), player_(host, session) {
    // Registered in the registry's mode.
    registry_.addSpeaker(*this);
}

// Runs before the members are destroyed, so the registry lets go of the speaker while its lock and
// player still exist.
TimelineSpeaker::~TimelineSpeaker() { registry_.removeSpeaker(*this); }

void TimelineSpeaker::feed(StreamMessage message, const SoundXform& transform) {
    std::lock_guard hold(lock_);
    if (!running_) return;
    // Read before the move below, which may leave the payload empty.
    idle_ = message.payload.empty();
    (void)player_.playMessage(std::move(message), &transform);
}

bool TimelineSpeaker::idle() const {
    std::lock_guard hold(lock_);
    return idle_;
}

void TimelineSpeaker::stopOutput() {
    std::lock_guard hold(lock_);
    running_ = false;
    // Idle even if the last message had a payload, and it stays so after a restart until the next
    // non-empty message.
    idle_ = true;
    player_.stop(true);
}

void TimelineSpeaker::restartOutput(bool voiceProcessing) {
    std::lock_guard hold(lock_);
    player_.setVoiceProcessingOutput(voiceProcessing);
    running_ = true;
}

}  // namespace lumio::media
