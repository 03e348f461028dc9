#pragma once

#include <cstddef>
#include <cstdint>

namespace lumio {

// Software decoding of 4-bit-per-pixel PVRTC into 32-bit words 0xAARRGGBB, rows of the level's width.
// The 8-byte blocks (modulation word, then colour word, both little-endian) lie in twiddled order over
// a grid of max(2, width / 4) by max(2, height / 4) blocks, so a level smaller than 8 x 8 still has
// 2 x 2 blocks. Each pixel blends colours A and B, upscaled bilinearly from the four blocks whose
// centres surround it (wrapping round the grid's edges), by its 2-bit modulation value.

// A block colour as stored: red, green and blue of 5 bits, alpha of 4.
struct PvrtcColour {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    int32_t alpha = 0;
};

// The index of block (x, y) in the twiddled order of a gridHeight x gridWidth grid: bit k of y at bit
// 2k and bit k of x at bit 2k + 1 below log2 of the smaller side, the longer side's high bits above.
[[nodiscard]] uint32_t pvrtcBlockIndex(uint32_t gridHeight, uint32_t gridWidth, uint32_t blockY, uint32_t blockX);

// The colour at pixel (x, y), 0..3 each, of the square between the centres of four blocks (top left,
// top right, bottom left, bottom right), in 8 bits a channel.
[[nodiscard]] PvrtcColour pvrtcInterpolate(const PvrtcColour corners[4], int32_t x, int32_t y);

// The largest side a level may have (the decoder's tables of block rows and columns are this long).
inline constexpr int32_t kPvrtcLargestSide = 4096;

// Decodes width x height pixels (at most kPvrtcLargestSide a side). Without alphaFromGreen the pixel is written whole; with it only the
// alpha byte, from the decoded green (a texture's alpha from a second image). Decoding stops, the
// pixels before kept, at the first pixel whose neighbour blocks lie beyond blockBytes. False when it
// stopped early.
bool decodePvrtcBlocks(const uint8_t* blocks, uint32_t* pixels, int32_t width, int32_t height, bool alphaFromGreen,
                       size_t blockBytes);

}  // namespace lumio
