#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <speex/speex_bits.h>
#include <speex/speex_preprocess.h>

#include "media/codecs/NellyCodec.h"
#include "media/codecs/StreamMessage.h"
#include "media/microphone/MicrophoneCore.h"

namespace lumio::media {

// Who takes a microphone's messages (the publishing streams and local playback of its instances).
class MicrophoneConsumer {
public:
    virtual void deliver(StreamMessage message) = 0;
    // The microphone turned silent or audible.
    virtual void activityChanged() = 0;

protected:
    ~MicrophoneConsumer() = default;
};

// The packet encoder of a capture run: each audible block becomes one audio message in the core's
// codec (Nellymoser blocks of 256 samples, G.711 a byte a sample, Speex frames of the packet through
// the preprocessor), the start of silence an empty one. The codec states live from the first block
// that needs them until the format changes.
class MicrophonePackets final : public MicrophoneCaptureSink {
public:
    MicrophonePackets(MicrophoneCore& core, MicrophoneConsumer& consumer);
    ~MicrophonePackets();
    MicrophonePackets(const MicrophonePackets&) = delete;
    MicrophonePackets& operator=(const MicrophonePackets&) = delete;

    void audibleBlock(const int16_t* samples, int32_t count, int32_t timestampMs) override;
    void silenceBegan(int32_t timestampMs) override;
    void activityChanged() override { consumer_.activityChanged(); }

private:
    // The message's payload after the header byte; false when the block makes no message.
    [[nodiscard]] bool encodeNellymoser(const int16_t* samples, int32_t count, std::vector<uint8_t>& payload);
    [[nodiscard]] bool encodeSpeex(const int16_t* samples, int32_t count, std::vector<uint8_t>& payload);
    void destroySpeex();

    MicrophoneCore& core_;
    MicrophoneConsumer& consumer_;
    uint32_t nellyFormat_ = 0;
    NellyHandle* nelly_ = nullptr;
    void* speex_ = nullptr;
    SpeexPreprocessState* preprocess_ = nullptr;
    SpeexBits bits_{};
    // Near-silent Speex frames are replaced by this faint noise, so that the encoder's voice detection
    // keeps the stream going.
    std::array<int16_t, 320> noise_{};
};

}  // namespace lumio::media
