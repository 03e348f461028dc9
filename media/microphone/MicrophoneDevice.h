#pragma once

#include <cstdint>

namespace lumio::media {

// A platform capture device: 16-bit mono samples in blocks of the size it was opened with, at the
// rate of the microphone's format.
class MicrophoneDevice {
public:
    virtual ~MicrophoneDevice() = default;
    // Fills buffer with one block when one is ready (gotData); false when the capture is to stop.
    [[nodiscard]] virtual bool read(int16_t* buffer, bool& gotData) = 0;
    // Starts capturing blocks of blockBytes bytes at rate Hz.
    [[nodiscard]] virtual bool open(int32_t blockBytes, int32_t rate) = 0;
    virtual void close() = 0;
    // The amplitude that counts as full level.
    [[nodiscard]] virtual int32_t maxLevel() const = 0;
    // True only for the shared voice-processing device.
    [[nodiscard]] virtual bool isVoiceProcessing() const { return false; }
};

}  // namespace lumio::media
