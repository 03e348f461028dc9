#pragma once

#include "media/microphone/MicrophoneDevice.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct SpeexResamplerState_;

namespace lumio::media {

// The capture device of the enhanced microphone on a host without a microphone: the sound of a WAV
// file (8- or 16-bit PCM, stereo mixed to mono) converted to the microphone's rate, a block a read,
// then silence once the file is used up. A paced device delivers its blocks in real time, as a
// microphone would; an unpaced one as fast as they are read.
class VoiceProcessingInput final : public MicrophoneDevice {
public:
    // The amplitude that the microphone's activity measure counts as full level.
    static constexpr int32_t kActivityScale = 4096;

    // The environment variable that names the headless host's microphone file.
    static constexpr const char* kMicrophoneFileVariable = "LUMIO_DEVICE_MICROPHONE";

    explicit VoiceProcessingInput(std::filesystem::path file, bool paced = true);
    // A paced device over the file the environment names; null when it names none.
    [[nodiscard]] static std::unique_ptr<VoiceProcessingInput> fromEnvironment();
    ~VoiceProcessingInput() override;
    VoiceProcessingInput(const VoiceProcessingInput&) = delete;
    VoiceProcessingInput& operator=(const VoiceProcessingInput&) = delete;

    [[nodiscard]] bool read(int16_t* buffer, bool& gotData) override;
    // Reads the file and sets up the converter to rate; a failure leaves the device closed.
    [[nodiscard]] bool open(int32_t blockBytes, int32_t rate) override;
    void close() override;
    [[nodiscard]] int32_t maxLevel() const override { return kActivityScale; }
    [[nodiscard]] bool isVoiceProcessing() const override { return true; }

    // The next read answers false: the capture is to stop.
    void requestStop() { stopRequested_ = true; }
    [[nodiscard]] bool isOpen() const { return converter_ != nullptr; }

private:
    const std::filesystem::path file_;
    const bool paced_;
    std::atomic<bool> stopRequested_{false};
    SpeexResamplerState_* converter_ = nullptr;
    // The file's samples (mono) and the next one to convert.
    std::vector<int16_t> samples_;
    size_t position_ = 0;
    int32_t blockSamples_ = 0;
    int32_t rate_ = 0;
    std::chrono::steady_clock::time_point started_;
    int64_t blocksRead_ = 0;
};

}  // namespace lumio::media
