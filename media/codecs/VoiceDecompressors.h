#pragma once

#include <array>
#include <cstdint>

#include "media/codecs/G711.h"
#include "media/codecs/NellyCodec.h"
#include "media/codecs/SoundDecompressor.h"

namespace lumio::media {

// Nellymoser sounds (format codes 4, 5 and 6): 64-byte blocks of 256 samples, decoded one block at a
// time. The decoder's state goes on from one attached packet to the next, as stream audio needs.
class NellyDecompressor final : public SoundDecompressor {
public:
    explicit NellyDecompressor(NellyNoiseSign noise);
    ~NellyDecompressor() override;
    NellyDecompressor(const NellyDecompressor&) = delete;
    NellyDecompressor& operator=(const NellyDecompressor&) = delete;

    // Frames served; fewer than asked where the data holds no further whole block.
    int32_t decompress(int16_t* destination, int32_t frames) override;

protected:
    void prepare(SoundDefinition* sound, bool reset, bool count) override;

private:
    NellyHandle* decoder_ = nullptr;
    std::array<int16_t, kNellySamplesPerBlock> output_{};
    int32_t outputPos_ = kNellySamplesPerBlock;
    int32_t codedOffset_ = 0;
};

// G.711 sounds (format codes 7, A-law, and 8, mu-law, by the attached sound's code): each attached
// packet's bytes go into a ring and come out one sample a byte through the loss concealer, which can
// stand in for a lost packet.
class G711Decompressor final : public SoundDecompressor {
public:
    static constexpr int32_t kRingBytes = 1280;

    // The packet's samples, 30 late through the concealer; 0 for a pull of more than 990 samples.
    int32_t decompress(int16_t* destination, int32_t frames) override;
    // Without new data, a concealed frame of the last packet's size (at most frames of it).
    int32_t decompressLost(int16_t* destination, int32_t frames) override;
    // The concealer's last 30 samples, once after what was decoded or concealed.
    int32_t releaseHeld(int16_t* destination, int32_t frames) override;

protected:
    void prepare(SoundDefinition* sound, bool reset, bool count) override;

private:
    // Copies the attached data into the ring after what waits there (as much as fits).
    void takeData();

    std::array<uint8_t, kRingBytes> ring_{};
    int32_t readPos_ = 0;
    int32_t waiting_ = 0;
    bool dataTaken_ = true;
    // Whether the concealer holds samples not yet given out.
    bool holding_ = false;
    LossConcealer concealer_;
    std::array<int16_t, LossConcealer::kMaxFrame> lost_{};
};

}  // namespace lumio::media
