#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zudpack {

// A picture to encode: rows of width words 0xAARRGGBB.
struct Picture {
    int32_t width = 1;
    int32_t height = 1;
    std::vector<uint32_t> pixels;

    [[nodiscard]] uint32_t at(int32_t x, int32_t y) const {
        return pixels[static_cast<size_t>(y % height) * width + x % width];
    }
};

// The block sets of one level, each in the layout a GPU takes (rows of 4 x 4 blocks; PVRTC twiddled).
// DXT through libsquish; ETC1, ETC2, EAC and PVRTC by the small encoders here, written from the
// formats' definitions (colours from block averages and extremes, indices by nearest).
[[nodiscard]] std::vector<uint8_t> encodeDxt(const Picture& picture, bool dxt5);
// ETC1 blocks of the colour; with alpha a second ETC1 image follows whose green carries the alpha.
[[nodiscard]] std::vector<uint8_t> encodeEtc1(const Picture& picture, bool alphaImage);
// ETC2 RGB blocks cycling through every mode (individual or differential, T, H, planar); with rgba
// each is preceded by an EAC alpha block.
[[nodiscard]] std::vector<uint8_t> encodeEtc2(const Picture& picture, bool rgba);
// PVRTC 4 bits a pixel over max(2, w/4) x max(2, h/4) blocks in twiddled order; opaque colours unless
// translucent is allowed and the block holds alpha below 255.
[[nodiscard]] std::vector<uint8_t> encodePvrtc(const Picture& picture, bool translucent);

// The twiddled place of block (x, y) in a wide x high grid: bit k of y at bit 2k and of x at 2k + 1
// below log2 of the smaller side, the longer side's remaining bits above.
[[nodiscard]] uint32_t twiddledIndex(uint32_t wide, uint32_t high, uint32_t x, uint32_t y);

}  // namespace zudpack
