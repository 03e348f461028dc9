#pragma once

#include <cstdint>

namespace lumio {

class BitmapSurface;

// Whether a bitmap of this size may exist under the content version: up to 2880 a side for version 9
// and lower; below 8192 a side and 16,777,216 pixels for 10 to 12; below 107,374,183 a side and
// 536,870,912 pixels from 13. Negative sizes never.
[[nodiscard]] bool isValidBitmapSize(int32_t contentVersion, int32_t width, int32_t height);

// Single pixels of a 32-bit surface by straight ARGB. Outside the surface, or on a surface that cannot
// be read, reads give 0 and writes do nothing.
// The stored word, un-premultiplied for the transparent format.
[[nodiscard]] uint32_t readPixel32(BitmapSurface& surface, int32_t x, int32_t y);
// Stores argb with its alpha (premultiplied) on a transparent surface, opaque otherwise.
void writePixel32(BitmapSurface& surface, int32_t x, int32_t y, uint32_t argb);
// Stores the colour rgb at the alpha the pixel already has.
void writePixelRgb(BitmapSurface& surface, int32_t x, int32_t y, uint32_t rgb);

}  // namespace lumio
