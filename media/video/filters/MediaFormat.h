#pragma once

#include <cstdint>

namespace lumio {

class DecodeContext;
class DecodeEventSink;

// The stream's media as every element of its decoding chain sees it; each element keeps its own copy.
struct MediaFormat {
    // The value of videoCodec and audioFormat when the stream has none of that media.
    static constexpr int32_t kNone = 2048;
    // Video codec ids of the stream file format.
    static constexpr int32_t kSorensonSpark = 2;
    static constexpr int32_t kScreenVideo = 3;
    static constexpr int32_t kVp6 = 4;
    static constexpr int32_t kVp6WithAlpha = 5;
    static constexpr int32_t kScreenVideo2 = 6;
    static constexpr int32_t kH264 = 7;
    // Decode modes the stream picks: the software filters accept kSoftware only.
    static constexpr int32_t kPlatformDecoding = 1;
    static constexpr int32_t kSoftwareDecoding = 2;
    static constexpr int32_t kSoftwareAfterRefusedProbe = 4;

    int32_t videoCodec = kNone;
    int32_t audioFormat = kNone;  // the sound format byte, format number in the high nibble
    int32_t width = 0;            // coded size, 0 when not known
    int32_t height = 0;
    int32_t decoderBufferMs = 0;  // decode-ahead set by the stream; the decoders do not read it
    DecodeEventSink* sink = nullptr;
    DecodeContext* context = nullptr;
    int32_t kind = 0;
    int32_t hostFlags = 0;
    int32_t deblocking = 0;  // the display object's video flags
    bool noPlatformH264 = false;
    // The PCM an audio decoder produces (its output format), or the stream's announced sound format
    // (its input): samples a second, channels, bytes a sample; stretched when the decoder stretches
    // a voice codec's rate up to a sound rate.
    int32_t sampleRate = 0;
    uint8_t channels = 0;
    uint8_t sampleBytes = 0;
    bool stretched = false;
};

// What an element can take: the caller points the lists at its arrays and sets their capacities,
// the element copies at most that many entries and says how many it wrote.
struct FormatLists {
    struct List {
        int32_t* entries = nullptr;
        int32_t capacity = 0;
        int32_t count = 0;
    };
    List videoCodecs;
    List audioFormats;
    // The decode modes of the element's input and output.
    int32_t inputKind = 0;
    int32_t outputKind = 0;
};

// What an audio decoder hands back for one pull: the caller's buffer and capacity, the bytes
// written and the timestamp (ms) of the first of them.
struct PcmPull {
    uint8_t* buffer = nullptr;
    int32_t capacity = 0;
    int32_t written = 0;
    int32_t timestampMs = 0;
};

}  // namespace lumio
