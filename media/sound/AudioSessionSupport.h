#pragma once

#include <cstdint>

namespace lumio::media {

// The session category the playback mode asks for.
enum class AudioCategory : uint8_t { none, playback, playAndRecord, ambient };
// Where the output goes when the session overrides its route.
enum class AudioRouteOverride : uint8_t { none, speaker };

// The process's audio session as the sound output sees it: the category chosen from the playback
// mode, the loudspeaker override chosen from the mode, the speakerphone wish, headphones and a
// capturing microphone. The host reports route changes; the state is plain process memory, used on
// the main thread.
class AudioSessionSupport {
public:
    // Playback modes (the mixer's).
    static constexpr int32_t kMedia = 0;
    static constexpr int32_t kVoice = 1;
    static constexpr int32_t kAmbient = 2;

    // The mixer's mode changed (or the device opened): the category follows it unless the
    // microphone holds the session.
    void applyPlaybackMode(int32_t mode, bool speakerphone);
    void setSpeakerphone(bool on);
    // The host's route change: headphones plugged in (true) or out.
    void routeChanged(bool headphones);
    // Active microphone captures, counted by the capture.
    void setMicrophoneHolds(int32_t holds);

    [[nodiscard]] AudioCategory category() const { return category_; }
    [[nodiscard]] AudioRouteOverride routeOverride() const { return override_; }
    [[nodiscard]] bool headphonesPresent() const { return headphones_; }
    [[nodiscard]] int32_t currentMode() const { return mode_; }

private:
    // Re-evaluates the loudspeaker override for the mode, the speakerphone, headphones and microphone.
    void updateRoute();

    AudioCategory category_ = AudioCategory::playback;
    AudioRouteOverride override_ = AudioRouteOverride::none;
    bool headphones_ = false;
    int32_t mode_ = kMedia;
    bool voiceSpeakerphone_ = false;
    int32_t microphoneHolds_ = 0;
};

// The process's session.
[[nodiscard]] AudioSessionSupport& audioSession();

}  // namespace lumio::media
