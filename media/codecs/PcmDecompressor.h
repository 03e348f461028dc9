#pragma once

#include <cstdint>

#include "media/codecs/SoundDecompressor.h"

namespace lumio::media {

// Uncompressed samples (format codes 0 and 3; this host is little-endian, so both read the same):
// the data's frames are handed out as they are, in the definition's own depth and channel count.
class PcmDecompressor final : public SoundDecompressor {
public:
    void reattach(SoundDefinition* sound) override { attach(sound, true, false); }
    int32_t decompress(int16_t* destination, int32_t frames) override;

protected:
    void prepare(SoundDefinition* sound, bool reset, bool count) override;

private:
    int32_t position_ = 0;
};

}  // namespace lumio::media
