#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "media/codecs/SoundDecompressor.h"

namespace lumio::media {

// One stream's decompressors, one per kind (PCM, ADPCM, MP3, Nellymoser, Speex, G.711), kept from
// packet to packet so that the speech kinds carry their decoder state and concealment across packets.
class DecompressorCache {
public:
    // The decompressor of the format's kind (formatShifted: the format code shifted left by 4), made
    // on first use when create is set; null for a format without one.
    [[nodiscard]] SoundDecompressor* get(uint32_t formatShifted, bool create);

private:
    std::array<std::unique_ptr<SoundDecompressor>, 6> slots_;
};

}  // namespace lumio::media
