#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/software/RPixel.h"

namespace lumio {

// Source pixel formats of bitmaps.
inline constexpr uint32_t kBitmapIndexed8 = 3;  // indices into a palette of premultiplied ARGB
inline constexpr uint32_t kBitmap565 = 4;       // red bits 10..14, green 5..9, blue 0..4
inline constexpr uint32_t kBitmapArgb32 = 5;    // premultiplied ARGB words

// The pixels a bitmap fill samples: a locked, read-only view of a bitmap and, when the bitmap has
// one, its half-size level. Pixel access by `pixel` is unchecked; callers clamp or wrap first.
struct BitmapStore {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t format = kBitmapArgb32;
    int32_t rowBytes = 0;
    bool transparent = false;
    std::vector<uint8_t> pixels;
    std::array<uint32_t, 256> palette{};
    std::shared_ptr<const BitmapStore> halfSize;

    // A 32-bit bitmap from premultiplied ARGB words, row after row.
    [[nodiscard]] static std::shared_ptr<BitmapStore> fromArgb(int32_t width, int32_t height, const uint32_t* argb,
                                                               bool transparent);
    // Builds the half-size level (2 x 2 averages) when width and height are even and at least 2.
    void buildHalfSize();

    [[nodiscard]] bool hasPixels() const { return width > 0 && height > 0 && !pixels.empty(); }
    [[nodiscard]] RPixel pixel(int32_t x, int32_t y) const;
    [[nodiscard]] RPixel clampedPixel(int32_t x, int32_t y) const;
};

}  // namespace lumio
