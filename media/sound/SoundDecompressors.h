#pragma once

#include <cstdint>
#include <memory>

#include "media/codecs/SoundDecompressor.h"

namespace lumio::media {

// A new decompressor for the format code (bits 4-15 of a definition's format), or null for a format
// this player does not decode.
[[nodiscard]] std::unique_ptr<SoundDecompressor> createSoundDecompressor(uint32_t formatCode);

}  // namespace lumio::media
