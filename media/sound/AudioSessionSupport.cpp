/*
 * Derives a category and a loudspeaker override from the playback mode, the speakerphone wish, the
 * headphones and the microphone count. A setter stores its input and then has the route worked out
 * again from the stored state.
 */
#include "media/sound/AudioSessionSupport.h"

namespace lumio::media {

AudioSessionSupport& audioSession() {
    static AudioSessionSupport session;
    return session;
}

void AudioSessionSupport::applyPlaybackMode(int32_t mode, bool speakerphone) {
    AudioCategory category;
    switch (mode) {
    case kMedia: category = AudioCategory::playback; break;
    case kVoice:
        category = AudioCategory::playAndRecord;
        voiceSpeakerphone_ = speakerphone;
        break;
    case kAmbient: category = AudioCategory::ambient; break;
    // An unknown mode changes nothing, not even the route.
    default: return;
    }
    // The mode is recorded even while the microphone holds the category, because the route depends
    // on it.
    mode_ = mode;
    // While the microphone captures, the category stays.
    if (microphoneHolds_ == 0) category_ = category;
    updateRoute();
}

void AudioSessionSupport::setSpeakerphone(bool on) {
    voiceSpeakerphone_ = on;
    updateRoute();
}

void AudioSessionSupport::routeChanged(bool headphones) {
    headphones_ = headphones;
    updateRoute();
}

void AudioSessionSupport::setMicrophoneHolds(int32_t holds) {
    microphoneHolds_ = holds;
    updateRoute();
}

void AudioSessionSupport::updateRoute() {
    if (mode_ == kVoice) {
        override_ = voiceSpeakerphone_ ? AudioRouteOverride::speaker : AudioRouteOverride::none;
        return;
    }
    // Media and ambient: only a capturing microphone moves the output, to the loudspeaker when no
    // headphones are in.
    if (microphoneHolds_ == 0) return;
    // With one capture in media mode, no headphones gives the speaker; plugging them in gives
    // none, unless the speakerphone is wished for, which leaves the override as it was.
    if (!headphones_) {
        override_ = AudioRouteOverride::speaker;
    } else if (!voiceSpeakerphone_) {
        override_ = AudioRouteOverride::none;
    }
}

}  // namespace lumio::media
