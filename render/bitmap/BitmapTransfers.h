#pragma once

#include <cstdint>
#include <span>

#include "base/geom/SRECT.h"

namespace lumio {

class NativeBitmapData;

// Pixel transfers between a bitmap's own pixels and script bytes or words, over a rectangle already
// clipped to the bitmap (clipToBitmap). Bytes are straight ARGB, 4 per pixel, rows top to bottom and
// each left to right, in the byte order given (big-endian A, R, G, B; little-endian B, G, R, A); they
// are stored by the colour rule. A bitmap without pixels transfers nothing.

// Writes every pixel of clip to out, which holds pixelCount(clip) * 4 bytes.
void readPixelBytes(const NativeBitmapData& bitmap, const SRECT& clip, bool littleEndian, uint8_t* out);
// Stores the pixels of clip from bytes, as many whole pixels as they hold; answers how many.
[[nodiscard]] uint64_t writePixelBytes(NativeBitmapData& bitmap, const SRECT& clip, std::span<const uint8_t> bytes,
                                       bool littleEndian);
// Stores the pixels of clip from straight ARGB words, as many as there are; answers how many.
[[nodiscard]] uint64_t writePixelWords(NativeBitmapData& bitmap, const SRECT& clip, std::span<const uint32_t> words);

}  // namespace lumio
