/*
 * Keeps the list of registered speakers and the current output mode under one lock, and calls the
 * speakers while holding it, so a speaker must not call back into the manager from those calls.
 */
#include "media/microphone/SpeakerManager.h"

#include <algorithm>

namespace lumio::media {

void SpeakerManager::addSpeaker(RegisteredSpeaker& speaker) {
    std::lock_guard hold(lock_);
    speakers_.insert(speakers_.begin(), &speaker);
    speaker.restartOutput(voiceProcessing_);
}

void SpeakerManager::removeSpeaker(RegisteredSpeaker& speaker) {
    std::lock_guard hold(lock_);
    // Once this returns, no loop here still uses the speaker, as they hold the same lock; an
    // unregistered speaker changes nothing.
    std::erase(speakers_, &speaker);
}

bool SpeakerManager::allIdle() const {
    std::lock_guard hold(lock_);
    return std::all_of(speakers_.begin(), speakers_.end(),
                       [](const RegisteredSpeaker* speaker) { return speaker->idle(); });
}

void SpeakerManager::stopAll() {
    std::lock_guard hold(lock_);
    for (RegisteredSpeaker* speaker : speakers_) speaker->stopOutput();
}

void SpeakerManager::restartAll(bool voiceProcessing) {
    std::lock_guard hold(lock_);
    voiceProcessing_ = voiceProcessing;
    for (RegisteredSpeaker* speaker : speakers_) speaker->restartOutput(voiceProcessing);
}

SpeakerManager& speakerManager() {
    static SpeakerManager manager;
    return manager;
}

}  // namespace lumio::media
