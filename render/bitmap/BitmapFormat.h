#pragma once

#include <cstdint>

namespace lumio {

// How a pixel store lays out its pixels (a 32-bit code).
enum class SBitmapFormat : uint32_t {
    Indexed1 = 0,  // colour-table index, leftmost pixel in the most significant bit
    Indexed2 = 1,  // colour-table index, most significant pair first
    Indexed4 = 2,  // colour-table index, high nibble first
    Indexed8 = 3,  // colour-table index
    Rgb555 = 4,    // little-endian word: red bits 14-10, green 9-5, blue 4-0; opaque
    Argb32 = 5,    // little-endian 0xAARRGGBB, colour premultiplied by alpha
    External = 6,  // no buffer: pixels come from the attached pixel source
};
inline constexpr uint32_t kBitmapFormatCount = 7;

[[nodiscard]] constexpr uint32_t formatCode(SBitmapFormat format) { return static_cast<uint32_t>(format); }
[[nodiscard]] constexpr bool isIndexedFormat(uint32_t code) { return code <= formatCode(SBitmapFormat::Indexed8); }

// 1, 2, 4, 8, 16, 32, 32 for codes 0 to 6; 0 for any other code.
[[nodiscard]] int32_t bitmapBitsPerPixel(uint32_t format);
// Bytes of one row, a multiple of 4 (32-bit arithmetic); 0 for an unknown code.
[[nodiscard]] int32_t bitmapRowBytes(uint32_t format, int32_t width);
// The code the GPU renderer and its textures know a store format by.
[[nodiscard]] int32_t gpuFormatCode(uint32_t format);

// A colour table: the entry count and 256 entries in the Argb32 word layout (entries past the count 0).
struct BitmapColorTable {
    uint32_t count = 0;
    uint32_t entries[256] = {};
};

}  // namespace lumio
