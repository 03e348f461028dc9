#pragma once

#include <cstdint>

#include "base/geom/SRECT.h"

namespace lumio {

class BitmapSurface;

// Whether a bitmap of this size may exist under the content version: up to 2880 a side for version 9
// and lower; below 8192 a side and 16,777,216 pixels for 10 to 12; below 107,374,183 a side and
// 536,870,912 pixels from 13. Negative sizes never.
[[nodiscard]] bool isValidBitmapSize(int32_t contentVersion, int32_t width, int32_t height);

// A rectangle (whole pixels) clipped to a bitmap of the size: empty when it was empty or nothing is
// left; a clip of zero width or height is not empty but covers no pixel either.
[[nodiscard]] SRECT clipToBitmap(const SRECT& rect, int32_t width, int32_t height);
// The pixels a clipped rectangle covers (0 for an empty one).
[[nodiscard]] uint64_t pixelCount(const SRECT& clip);

// The colour rule between script colours (straight 0xAARRGGBB) and stored words: a transparent bitmap
// stores the colour premultiplied by its own alpha, an opaque one with alpha 255; stored words go back
// un-premultiplied (transparent) or as they are (opaque).
[[nodiscard]] uint32_t storedWordOf(uint32_t argb, bool transparent);
[[nodiscard]] uint32_t straightColorOf(uint32_t word, bool transparent);
// The stored word of colour rgb replacing `word`: at word's alpha in a transparent bitmap.
[[nodiscard]] uint32_t storedRgbWordOf(uint32_t rgb, uint32_t word, bool transparent);

// Single pixels of a 32-bit surface by straight ARGB. Outside the surface, or on a surface that cannot
// be read, reads give 0 and writes do nothing.
// The stored word, un-premultiplied for the transparent format.
[[nodiscard]] uint32_t readPixel32(BitmapSurface& surface, int32_t x, int32_t y);
// Stores argb with its alpha (premultiplied) on a transparent surface, opaque otherwise.
void writePixel32(BitmapSurface& surface, int32_t x, int32_t y, uint32_t argb);
// Stores the colour rgb at the alpha the pixel already has.
void writePixelRgb(BitmapSurface& surface, int32_t x, int32_t y, uint32_t rgb);

}  // namespace lumio
