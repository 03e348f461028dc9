#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "media/codecs/SoundDecompressor.h"
#include "media/codecs/SoundDefinition.h"
#include "media/codecs/StreamMessage.h"

namespace lumio::media {

// Turns speech messages into PCM messages for an output that plays no speech codec itself: 16-bit
// mono samples in the host's order, Nellymoser 8 kHz and G.711 at 11025 Hz (header 0x06), Nellymoser
// 16 kHz and Speex at 22050 Hz (header 0x0A). The decoded samples are resampled to exactly their count
// at the new rate: 352 a 64-byte Nellymoser block, the others' count times the ratio of the rates
// (truncated). Each codec's decoder is made on its first message and goes on from message to message,
// as a stream's decoder does. Other messages, and empty ones, pass unchanged.
class VoiceTranscoder {
public:
    VoiceTranscoder();
    ~VoiceTranscoder();
    VoiceTranscoder(const VoiceTranscoder&) = delete;
    VoiceTranscoder& operator=(const VoiceTranscoder&) = delete;

    [[nodiscard]] StreamMessage transcode(StreamMessage message);

private:
    struct Codec;
    std::vector<Codec> codecs_;
    std::vector<int16_t> decoded_;
};

}  // namespace lumio::media
