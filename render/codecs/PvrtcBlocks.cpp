#include "render/codecs/PvrtcBlocks.h"

#include <algorithm>

namespace lumio {

namespace {

uint32_t pvrtcLoad32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

// Colour A, the low half of the colour word: opaque (bit 15) 5-5-4 bits with alpha 15, or translucent
// 3-4-4-3 bits; narrow channels widened to 5 bits (alpha to 4) by repeating their top bits.
PvrtcColour pvrtcColourA(uint32_t word) {
    if ((word & 0x8000) != 0) {
        return {static_cast<int32_t>((word >> 10) & 0x1f), static_cast<int32_t>((word >> 5) & 0x1f),
                static_cast<int32_t>((word & 0x1e) | ((word & 0x1e) >> 4)), 0xf};
    }
    const int32_t r4 = static_cast<int32_t>((word >> 8) & 0xf);
    const int32_t g4 = static_cast<int32_t>((word >> 4) & 0xf);
    const int32_t b3 = static_cast<int32_t>((word >> 1) & 0x7);
    return {r4 << 1 | r4 >> 3, g4 << 1 | g4 >> 3, b3 << 2 | b3 >> 1, static_cast<int32_t>((word >> 11) & 0xe)};
}

// Colour B, the high half: opaque (bit 31) 5-5-5 bits, or translucent 3-4-4-4 bits.
PvrtcColour pvrtcColourB(uint32_t word) {
    if ((word & 0x80000000u) != 0) {
        return {static_cast<int32_t>((word >> 26) & 0x1f), static_cast<int32_t>((word >> 21) & 0x1f),
                static_cast<int32_t>((word >> 16) & 0x1f), 0xf};
    }
    const int32_t r4 = static_cast<int32_t>((word >> 24) & 0xf);
    const int32_t g4 = static_cast<int32_t>((word >> 20) & 0xf);
    const int32_t b4 = static_cast<int32_t>((word >> 16) & 0xf);
    return {r4 << 1 | r4 >> 3, g4 << 1 | g4 >> 3, b4 << 1 | b4 >> 3, static_cast<int32_t>((word >> 27) & 0xe)};
}

// The eighths of colour B of the four modulation values: standard mode, and punch-through mode (whose
// value 2 also makes the pixel transparent).
constexpr int32_t kPvrtcStandardWeights[4] = {0, 3, 5, 8};
constexpr int32_t kPvrtcPunchThroughWeights[4] = {0, 4, 4, 8};

int32_t pvrtcBlend(int32_t a, int32_t b, int32_t weight) { return (a * (8 - weight) + b * weight) / 8; }

}  // namespace

uint32_t pvrtcBlockIndex(uint32_t gridHeight, uint32_t gridWidth, uint32_t blockY, uint32_t blockX) {
    const uint32_t smaller = std::min(gridHeight, gridWidth);
    uint32_t index = 0;
    uint32_t shift = 0;
    for (uint32_t bit = 1; bit < smaller; bit <<= 1, ++shift) {
        if ((blockY & bit) != 0) index |= 1u << (2 * shift);
        if ((blockX & bit) != 0) index |= 1u << (2 * shift + 1);
    }
    const uint32_t longer = gridHeight <= gridWidth ? blockX : blockY;
    return index | (longer >> shift) << (2 * shift);
}

PvrtcColour pvrtcInterpolate(const PvrtcColour corners[4], int32_t x, int32_t y) {
    // Bilinear at 16 times the stored scale: (4 - y)(4P + x(Q - P)) + y(4R + x(S - R)).
    const auto channel = [x, y](int32_t p, int32_t q, int32_t r, int32_t s) {
        return (4 - y) * (4 * p + x * (q - p)) + y * (4 * r + x * (s - r));
    };
    const PvrtcColour& p = corners[0];
    const PvrtcColour& q = corners[1];
    const PvrtcColour& r = corners[2];
    const PvrtcColour& s = corners[3];
    const int32_t red = channel(p.red, q.red, r.red, s.red);
    const int32_t green = channel(p.green, q.green, r.green, s.green);
    const int32_t blue = channel(p.blue, q.blue, r.blue, s.blue);
    const int32_t alpha = channel(p.alpha, q.alpha, r.alpha, s.alpha);
    // 5 bits times 16 to 8 bits, and 4 bits times 16 to 8 bits.
    return {(red >> 6) + (red >> 1), (green >> 6) + (green >> 1), (blue >> 6) + (blue >> 1), (alpha >> 4) + alpha};
}

bool decodePvrtcBlocks(const uint8_t* blocks, uint32_t* pixels, int32_t width, int32_t height, bool alphaFromGreen,
                       size_t blockBytes) {
    // Levels are powers of two; the wrap round the grid's edges relies on it.
    if (width <= 0 || height <= 0 || (width & (width - 1)) != 0 || (height & (height - 1)) != 0) return false;
    if (width > kPvrtcLargestSide || height > kPvrtcLargestSide) return false;
    const int32_t gridWidth = std::max(2, width / 4);
    const int32_t gridHeight = std::max(2, height / 4);
    const size_t blocksGiven = blockBytes / 8;
    // A block's twiddled index is its column's bits ORed with its row's (they take disjoint bits).
    uint32_t columnBits[kPvrtcLargestSide / 4];
    uint32_t rowBits[kPvrtcLargestSide / 4];
    for (int32_t x = 0; x < gridWidth; ++x) {
        columnBits[x] = pvrtcBlockIndex(static_cast<uint32_t>(gridHeight), static_cast<uint32_t>(gridWidth), 0,
                                        static_cast<uint32_t>(x));
    }
    for (int32_t y = 0; y < gridHeight; ++y) {
        rowBits[y] = pvrtcBlockIndex(static_cast<uint32_t>(gridHeight), static_cast<uint32_t>(gridWidth),
                                     static_cast<uint32_t>(y), 0);
    }
    // The neighbour blocks' colours, unpacked once for each run of pixels that shares them.
    int32_t cachedLeft = -1;
    int32_t cachedTop = -1;
    PvrtcColour cornersA[4];
    PvrtcColour cornersB[4];
    const uint8_t* neighbours[4] = {};
    for (int32_t py = 0; py < height; ++py) {
        // The blocks whose centres (2, 2 within each block) surround the pixel, wrapping at the edges.
        const int32_t top = ((py - 2) >> 2) & (gridHeight - 1);
        const int32_t fy = (py - 2) & 3;
        for (int32_t px = 0; px < width; ++px) {
            const int32_t left = ((px - 2) >> 2) & (gridWidth - 1);
            const int32_t fx = (px - 2) & 3;
            if (left != cachedLeft || top != cachedTop) {
                const int32_t right = (left + 1) & (gridWidth - 1);
                const int32_t bottom = (top + 1) & (gridHeight - 1);
                const int32_t columns[4] = {left, right, left, right};
                const int32_t rows[4] = {top, top, bottom, bottom};
                for (int32_t k = 0; k < 4; ++k) {
                    const uint32_t index = rowBits[rows[k]] | columnBits[columns[k]];
                    if (index >= blocksGiven) return false;
                    neighbours[k] = blocks + static_cast<size_t>(index) * 8;
                    const uint32_t colourWord = pvrtcLoad32(neighbours[k] + 4);
                    cornersA[k] = pvrtcColourA(colourWord);
                    cornersB[k] = pvrtcColourB(colourWord);
                }
                cachedLeft = left;
                cachedTop = top;
            }
            // The block the pixel lies in is one of the neighbours: the left or right one, the top or
            // bottom one.
            const uint8_t* block = neighbours[((px >> 2) == left ? 0 : 1) + ((py >> 2) == top ? 0 : 2)];
            const uint32_t value = (pvrtcLoad32(block) >> (2 * (4 * (py & 3) + (px & 3)))) & 3;
            const bool punchThrough = (pvrtcLoad32(block + 4) & 1) != 0;
            const int32_t weight = punchThrough ? kPvrtcPunchThroughWeights[value] : kPvrtcStandardWeights[value];
            const PvrtcColour a = pvrtcInterpolate(cornersA, fx, fy);
            const PvrtcColour b = pvrtcInterpolate(cornersB, fx, fy);
            const uint32_t alpha = punchThrough && value == 2 ? 0u : static_cast<uint32_t>(pvrtcBlend(a.alpha, b.alpha, weight));
            const uint32_t green = static_cast<uint32_t>(pvrtcBlend(a.green, b.green, weight));
            uint32_t& out = pixels[static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)];
            if (alphaFromGreen) {
                out = (out & 0x00ffffffu) | green << 24;
            } else {
                out = alpha << 24 | static_cast<uint32_t>(pvrtcBlend(a.red, b.red, weight)) << 16 | green << 8 |
                      static_cast<uint32_t>(pvrtcBlend(a.blue, b.blue, weight));
            }
        }
    }
    return true;
}

}  // namespace lumio
