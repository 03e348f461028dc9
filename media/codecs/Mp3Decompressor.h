#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "media/codecs/Mp3Decoder.h"
#include "media/codecs/SoundDecompressor.h"

namespace lumio::media {

// The MP3 kind: drives an Mp3Decoder over the sound's data in place and brings its output to the rate
// and channel count the sound definition declares. Frames before a start position are skipped by
// their headers, except the last nine before it, which are decoded so that the bit reservoir and the
// synthesis are filled when output begins.
class Mp3Decompressor final : public SoundDecompressor {
public:
    static constexpr int32_t kPcmBufferBytes = 10240;

    Mp3Decompressor();

    void attach(SoundDefinition* sound, bool reset, bool count) override;
    void reattach(SoundDefinition* sound) override { attach(sound, true, false); }
    int32_t decompress(int16_t* destination, int32_t frames) override;
    [[nodiscard]] int32_t status() const override { return status_; }
    [[nodiscard]] bool usesBuffer(const uint8_t* data, int32_t length) const override {
        return decoder_ != nullptr && decoder_->usesBuffer(data, length);
    }

private:
    // Decodes (or, with a null destination, skips) up to frames declared frames; answers the frames.
    int32_t decodeInto(int16_t* destination, int32_t frames);
    // Skips whole frames by their headers from frameOffset_ while the limit allows; answers the bytes
    // of declared output they stand for, or -1 when no frame header is left to be found.
    int32_t skipFramesByHeader(int32_t limitFrames, bool searchOn, bool convertRate, int32_t bytesPerFrame);
    // Moves decoded PCM into destination (or drops it) at the declared rate and channels, up to
    // budget bytes; answers the bytes delivered.
    int32_t convertOut(int16_t* destination, int32_t budget);

    std::unique_ptr<Mp3Decoder> decoder_;
    int32_t frameOffset_ = 0;
    int32_t pcmBytes_ = 0;
    int32_t pendingSkip_ = 0;
    double decodedRate_ = 44100.0;
    int32_t decodedChannels_ = 2;
    int32_t lastDataLength_ = 0;
    const uint8_t* lastData_ = nullptr;
    int32_t status_ = 0;
    std::array<int16_t, kPcmBufferBytes / 2> pcmBuffer_{};
};

}  // namespace lumio::media
