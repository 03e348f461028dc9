#pragma once

#include "platform/gl/GLDispatch.h"

#include <array>
#include <cstdint>

namespace lumio {

struct GLCapabilities;

// How one engine pixel format is stored in a GL texture: the GL formats, the table row whose form
// the texels take (rows may be stored in another row's form), bits per source pixel, and whether the
// stored bytes are blue first, so that a program must swizzle.
struct GLPixelFormatRow {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    uint32_t storage;
    uint8_t bitsPerPixel;
    uint8_t swap;
};

// Engine pixel formats: 0-3 palettes of 1, 2, 4, 8 bits; 4 RGBA 4-4-4-4; 5, 6 ARGB 1-5-5-5; 7 RGB
// 5-5-5; 8 RGB 5-6-5; 9 RGB 24-bit; 10-12 32-bit blue first (10 without alpha); 13 32-bit red first
// without alpha; 14 8-bit alpha; 15 32-bit RGBA; 16 none.
inline constexpr int32_t kGLPixelFormatCount = 17;
inline constexpr int32_t kGLNoPixelFormat = 16;
inline constexpr int32_t kGLPixelFormatRGBA = 15;
using GLPixelFormatTable = std::array<GLPixelFormatRow, kGLPixelFormatCount>;

// The table as shipped, before a device adapts it.
[[nodiscard]] const GLPixelFormatTable& defaultPixelFormatTable();
// The renderer's copy adapted to a device: 4-4-4-4 storage for palettes and 32-bit alpha formats
// when the device prefers it; BGRA storage (and no swizzle) where the device takes it; palette and
// borrowed rows take the swap flag of their storage row.
[[nodiscard]] GLPixelFormatTable adaptPixelFormatTable(bool texturesRGBA4444, bool bgraTexture);

// Rows of pixels in one engine format.
struct PixelRowAccess {
    uint8_t* pixels = nullptr;
    int32_t rowBytes = 0;
    const uint32_t* palette = nullptr;  // ARGB entries of palette formats
};

// Reads count pixels from (x, y) as RGBA bytes (four per pixel).
void readPixelRow(int32_t format, const PixelRowAccess& rows, int32_t x, int32_t y, uint8_t* rgba, int32_t count);
// Writes count RGBA pixels at (x, y); false for formats that cannot be written (palettes, none).
bool writePixelRow(int32_t format, const PixelRowAccess& rows, int32_t x, int32_t y, const uint8_t* rgba,
                   int32_t count);
// Copies a width x height source in one format into a destWidth x destHeight destination in
// another, nearest neighbour in 8.8 fixed point when the sizes differ.
void convertPixelRows(int32_t sourceFormat, const PixelRowAccess& source, int32_t width, int32_t height,
                      int32_t destFormat, const PixelRowAccess& dest, int32_t destWidth, int32_t destHeight);

}  // namespace lumio
