#pragma once

#include <array>
#include <cstdint>

#include "media/codecs/AdpcmReader.h"
#include "media/codecs/SoundDecompressor.h"

namespace lumio::media {

// ADPCM sounds (format code 1): a 2-bit field giving 2 to 5 bits a code, then packets of 4096 sample
// frames, each starting per channel with a 16-bit sample and a 6-bit step index, followed by 4095
// codes per channel (left and right interleaved in stereo). Only 16-bit definitions decode.
class AdpcmDecompressor final : public SoundDecompressor {
public:
    static constexpr int32_t kPacketFrames = 4096;

    void reattach(SoundDefinition* sound) override { attach(sound, true, false); }
    // Frames decoded; fewer than asked where the data ends. A skip (no destination) passes whole
    // packets by their size and decodes the rest, so that it lands on the requested frame from any
    // place.
    int32_t decompress(int16_t* destination, int32_t frames) override;

protected:
    void prepare(SoundDefinition* sound, bool reset, bool count) override;

private:
    [[nodiscard]] bool readCodeSize();
    // Decodes up to frames frames into destination (interleaved; a null destination only advances);
    // answers the frames decoded.
    int32_t decodeFrames(int16_t* destination, int32_t frames);
    // Passes over whole packets without decoding them; answers the frames passed.
    int32_t skipPackets(int32_t packets);

    bool stereo_ = false;
    bool sixteenBit_ = false;
    int32_t codeBits_ = 0;
    std::array<int32_t, 2> predicted_{};
    std::array<int32_t, 2> stepIndex_{};
    // The data block may move or grow between pulls, so each pull rebases the reader on it.
    AdpcmReader bits_;
    int32_t sampleCounter_ = 0;
};

}  // namespace lumio::media
