#pragma once

// Streams for the decoder's tests, made by ffmpeg's encoder and decoded by ffmpeg as the reference.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/media/MediaFixtures.h"

namespace lumio::media::testing {

// One video message of a stream: its frame kind (high nibble of the tag header byte) and the
// picture's bytes after the header byte.
struct SparkMessage {
    int32_t frameKind = 0;
    std::vector<uint8_t> payload;
};

// The video messages of an FLV file's bytes, in order.
inline std::vector<SparkMessage> sparkMessagesOf(const std::vector<uint8_t>& file) {
    std::vector<SparkMessage> messages;
    for (const std::vector<uint8_t>& body : flvVideoTagBodies(file)) {
        if (body.size() > 1) messages.push_back({body[0] >> 4, std::vector<uint8_t>(body.begin() + 1, body.end())});
    }
    return messages;
}

// A stream made by ffmpeg and its reference decode (yuv420p frames of width x height).
struct SparkStream {
    std::vector<SparkMessage> messages;
    std::vector<uint8_t> reference;
    int32_t width = 0;
    int32_t height = 0;

    [[nodiscard]] size_t frameBytes() const {
        return size_t(width) * height + 2 * size_t((width + 1) / 2) * ((height + 1) / 2);
    }
};

// Encodes frames of ffmpeg's test source at the size with the extra encoder options, and decodes the
// result with ffmpeg's integer inverse DCT.
inline SparkStream makeSparkStream(const ScratchFolder& folder, int32_t width, int32_t height, int32_t frames,
                                   const std::string& encoderOptions) {
    SparkStream stream;
    stream.width = width;
    stream.height = height;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const bool made = folder.run("ffmpeg -v error -y -f lavfi -i testsrc2=size=" + size + ":rate=10 -frames:v " +
                                 std::to_string(frames) + " -c:v flv1 " + encoderOptions +
                                 " s.flv && ffmpeg -v error -y -idct int -i s.flv -f rawvideo -pix_fmt yuv420p s.yuv");
    if (!made) return stream;
    stream.messages = sparkMessagesOf(folder.bytes("s.flv"));
    stream.reference = folder.bytes("s.yuv");
    return stream;
}

}  // namespace lumio::media::testing
