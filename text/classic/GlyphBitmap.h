#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace lumio::classic {

// An 8-bit coverage image of one glyph; row 0 is the bottom row. The metric words keep the
// placement the image was made with.
struct GlyphBitmap {
    uint16_t width = 0, height = 0;
    std::array<uint32_t, 12> metrics{};
    std::unique_ptr<uint8_t[]> pixels;

    // A cleared bitmap, or null when its bytes (or the distance grid of its size) cannot be had.
    [[nodiscard]] static std::unique_ptr<GlyphBitmap> create(uint16_t width, uint16_t height);
    [[nodiscard]] size_t byteSize() const { return size_t{width} * height; }
    [[nodiscard]] uint8_t at(int32_t x, int32_t row) const { return pixels[size_t(row) * width + size_t(x)]; }
};

}  // namespace lumio::classic
