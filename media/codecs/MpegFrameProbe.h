#pragma once

#include <cstdint>

namespace lumio::media {

// What one MPEG audio frame header says, read without decoding the frame.
struct MpegFrameInfo {
    // The whole frame in bits, padding slot included.
    int32_t frameBits = 0;
    // 384, 576 or 1152.
    int32_t samplesPerFrame = 0;
    // 0 MPEG-1, 1 MPEG-2, 2 MPEG-2.5.
    int32_t versionIndex = 0;
    // The header's sampling-frequency index, 0 to 2.
    int32_t rateIndex = 0;
    int32_t sampleRate = 0;
    // 1 for single-channel mode, else 2.
    int32_t channels = 0;
    float durationMs = 0;
};

// Checks the 4 header bytes at header. A rejected header (no sync, reserved version, layer, bitrate or
// rate values, or free format) answers false and leaves every field 0 except sampleRate, which keeps
// what it held.
[[nodiscard]] bool probeMpegFrame(const uint8_t* header, MpegFrameInfo& info);

}  // namespace lumio::media
