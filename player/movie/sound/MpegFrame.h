#pragma once

#include <cstdint>

namespace lumio {

// What one MPEG audio frame header says. Movies read headers of loaded MP3 data through their host:
// sound decoding lies above the movie layer, and the player installs the reader.
struct MpegFrame {
    // The whole frame in bits, padding slot included.
    int32_t frameBits = 0;
    int32_t samplesPerFrame = 0;
    int32_t sampleRate = 0;
    double durationMs = 0;

    [[nodiscard]] int32_t frameBytes() const { return frameBits / 8; }
};

// The largest frame a valid header describes: Layer II of MPEG-2.5 at 160 kbit/s and 8 kHz, padded.
constexpr int32_t kLargestMpegFrameBytes = 2881;

// Reads the 4 header bytes at header into frame; false when they are no valid frame header.
using MpegFrameReader = bool (*)(const uint8_t* header, MpegFrame& frame);

// Where a run of MPEG audio frames starts in data: the first FF byte, with more than 3 bytes from it on,
// whose header is valid and whose frame either fills the rest of data exactly or is followed, at least 4
// bytes before the end, by a second valid header. -1 when there is none. The search starts at from.
[[nodiscard]] int32_t findFirstMpegFrame(const uint8_t* data, int32_t length, MpegFrameReader reader, int32_t from = 0);

}  // namespace lumio
