#pragma once

#include <cstdint>

namespace lumio {

// The audio format a decoder produces, as it is kept in a format marker's first 8 bytes.
struct DecoderOutput {
    int32_t sampleRate = 0;
    uint8_t sampleBytes = 0;
    uint8_t channels = 0;
    uint8_t reserved[2] = {0, 0};

    // Bytes a second of PCM in this format; 0 for a format that names no rate, width or channels.
    [[nodiscard]] int32_t bytesPerSecond() const {
        const int64_t product = int64_t{sampleRate} * sampleBytes * channels;
        return product > 0 && product <= INT32_MAX ? static_cast<int32_t>(product) : 0;
    }
};
static_assert(sizeof(DecoderOutput) == 8);

// Told about what the decoding pipeline does. Only the call the output queues make is here.
class DecoderListener {
public:
    virtual ~DecoderListener() = default;
    // The PCM that follows is in a new format, from timeMs of the stream on.
    virtual void audioFormatChanged(int32_t timeMs, const DecoderOutput& format) = 0;
};

}  // namespace lumio
