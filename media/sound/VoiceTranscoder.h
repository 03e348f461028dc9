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
// 16 kHz and Speex at 22050 Hz (header 0x0A). Each codec's decoder is made on its first message and
// goes on from message to message, as a stream's decoder does, and so does its resampling: the
// fraction of a PCM sample a message's samples leave over and its last decoded sample carry into the
// next message, so that one second of 8 kHz speech makes 11025 samples however it is cut. Other
// messages, and empty ones, pass unchanged.
class VoiceTranscoder {
public:
    VoiceTranscoder();
    ~VoiceTranscoder();
    VoiceTranscoder(const VoiceTranscoder&) = delete;
    VoiceTranscoder& operator=(const VoiceTranscoder&) = delete;

    [[nodiscard]] StreamMessage transcode(StreamMessage message);
    // The stream starts over: every codec's decoder and resampling is made anew on its next message.
    void reset();

private:
    struct Resampling;
    struct Codec;
    std::vector<Codec> codecs_;
    std::vector<int16_t> decoded_;
};

}  // namespace lumio::media
