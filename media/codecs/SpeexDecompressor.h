#pragma once

#include <speex/speex_bits.h>

#include <array>
#include <cstdint>

#include "media/codecs/SoundDecompressor.h"

namespace lumio::media {

// Speex sounds (format code 11): each attached packet's frames decoded by libspeex's wideband
// decoder (which also plays narrowband packets), 320 samples a frame; a lost packet is the decoder's
// concealment, and its voice activity is the decoder's.
class SpeexDecompressor final : public SoundDecompressor {
public:
    static constexpr int32_t kFrameSamples = 320;

    SpeexDecompressor();
    ~SpeexDecompressor() override;
    SpeexDecompressor(const SpeexDecompressor&) = delete;
    SpeexDecompressor& operator=(const SpeexDecompressor&) = delete;

    // Samples served; fewer than asked where the packet's frames end or one fails to decode.
    int32_t decompress(int16_t* destination, int32_t frames) override;
    int32_t decompressLost(int16_t* destination, int32_t frames) override;
    [[nodiscard]] int32_t activity() const override;

protected:
    void prepare(SoundDefinition* sound, bool reset, bool count) override;

private:
    void* decoder_ = nullptr;
    SpeexBits bits_{};
    // The attached packet waits to be loaded into the bits at the next pull.
    bool packetPending_ = false;
    std::array<int16_t, kFrameSamples> output_{};
    int32_t outputPos_ = kFrameSamples;
};

}  // namespace lumio::media
