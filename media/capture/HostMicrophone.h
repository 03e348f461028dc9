#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "media/microphone/MicrophoneDevice.h"

namespace host {
class SdlMicrophone;
class SyntheticMicrophone;
}

namespace lumio::media {

class VoiceProcessingInput;

// The capture device of the host's microphone: SDL's capture when the device profile's microphone
// setting is "sdl" or "sdl:NAME" (or, without a setting, when a window someone sees runs and SDL opens
// a capture device), else the synthetic microphone's blocks on the engine's clock, filled with what the
// setting names (a WAV file's sound converted to the capture's rate, a sine tone, or silence). The
// enhanced mode's shared device is one too: this host has no echo canceller, so it captures the same
// sound, only reporting itself as the voice-processing one.
class HostMicrophone final : public MicrophoneDevice {
public:
    // The amplitude that counts as full level, as on the device's own microphone.
    static constexpr int32_t kFullLevel = 16384;

    HostMicrophone(host::SyntheticMicrophone& synthetic, std::string setting, bool voiceProcessing = false);
    ~HostMicrophone() override;
    HostMicrophone(const HostMicrophone&) = delete;
    HostMicrophone& operator=(const HostMicrophone&) = delete;

    [[nodiscard]] bool read(int16_t* buffer, bool& gotData) override;
    // False when the setting names a file that is not a PCM WAV file.
    [[nodiscard]] bool open(int32_t blockBytes, int32_t rate) override;
    void close() override;
    [[nodiscard]] int32_t maxLevel() const override { return kFullLevel; }
    [[nodiscard]] bool isVoiceProcessing() const override { return voiceProcessing_; }

private:
    host::SyntheticMicrophone& synthetic_;
    const std::string setting_;
    const bool voiceProcessing_;
    std::unique_ptr<VoiceProcessingInput> file_;
    std::unique_ptr<host::SdlMicrophone> sdl_;
    // Whether this device opened the synthetic microphone (and so may close it).
    bool opened_ = false;
};

}  // namespace lumio::media
