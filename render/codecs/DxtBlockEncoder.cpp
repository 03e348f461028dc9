/*
 * Compresses one 4 x 4 block of 32-bit pixels at a time into DXT1 or DXT5 bytes. Both entry points
 * first gather the pixels into a DxtEncodeBlock, which the colour and alpha encoders then only
 * read. The colour encoder picks two endpoints, packs them to 5-6-5, projects each pixel onto the
 * line between them for a 2-bit index and stores the larger packed endpoint first. The alpha
 * encoder takes the extremes as endpoints and spreads 3-bit indices between them. No state is kept
 * between calls.
 */
#include "render/codecs/DxtBlockEncoder.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lumio {
namespace {

// The fields follow the pixel's byte order B, G, R, so readDxtEncodeBlock fills them in sequence.
// They are signed and wide enough for endpoint differences and for sums over a group of pixels.
struct DxtEncodeChannels {
    int32_t blue;
    int32_t green;
    int32_t red;
};

// The 16 pixels of a block in raster order, alpha kept apart.
struct DxtEncodeBlock {
    std::array<DxtEncodeChannels, 16> colour;
    std::array<int32_t, 16> alpha;
};

DxtEncodeBlock readDxtEncodeBlock(const uint8_t* pixels, ptrdiff_t rowStride) {
    DxtEncodeBlock block{};
    for (int32_t row = 0; row < 4; ++row) {
        const uint8_t* p = pixels + row * rowStride;
        for (int32_t column = 0; column < 4; ++column, p += 4) {
            block.colour[4 * row + column] = {p[0], p[1], p[2]};
            block.alpha[4 * row + column] = p[3];
        }
    }
    return block;
}

// Low bits are dropped, not rounded: blue 15 packs to 1, just as blue 8 does. Different endpoints
// can therefore pack to the same value.
uint32_t packDxtEncode565(const DxtEncodeChannels& c) {
    return static_cast<uint32_t>((c.red >> 3) << 11 | (c.green >> 2) << 5 | (c.blue >> 3));
}

void storeDxtEncodeLe(uint8_t* out, uint64_t value, int32_t bytes) {
    for (int32_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

int32_t dxtEncodeChannel(const DxtEncodeChannels& c, int32_t which) {
    return which == 0 ? c.blue : which == 1 ? c.green : c.red;
}

// The endpoints E0 and E1 of a colour block.
void chooseDxtEncodeEndpoints(const DxtEncodeBlock& block, DxtEncodeChannels& e0, DxtEncodeChannels& e1) {
    DxtEncodeChannels low{255, 255, 255};
    DxtEncodeChannels high{0, 0, 0};
    for (const DxtEncodeChannels& c : block.colour) {
        low = {std::min(low.blue, c.blue), std::min(low.green, c.green), std::min(low.red, c.red)};
        high = {std::max(high.blue, c.blue), std::max(high.green, c.green), std::max(high.red, c.red)};
    }
    const DxtEncodeChannels range{high.blue - low.blue, high.green - low.green, high.red - low.red};
    int32_t split = 0;
    int32_t widest = range.blue;
    // Only a strictly wider range takes over, so ties go to blue first, then to green.
    if (range.green > widest) split = 1, widest = range.green;
    if (range.red > widest) split = 2, widest = range.red;
    // A nearly flat block uses its extremes directly; a range of 0 would leave the upper group
    // below empty.
    if (widest < 3) {
        e0 = high;
        e1 = low;
        return;
    }
    const int32_t threshold = (dxtEncodeChannel(high, split) + dxtEncodeChannel(low, split)) / 2;
    DxtEncodeChannels lowerMin{255, 255, 255};
    DxtEncodeChannels upperMax{0, 0, 0};
    DxtEncodeChannels lowerSum{0, 0, 0};
    DxtEncodeChannels upperSum{0, 0, 0};
    int32_t lowerCount = 0;
    int32_t upperCount = 0;
    for (const DxtEncodeChannels& c : block.colour) {
        if (dxtEncodeChannel(c, split) > threshold) {
            upperMax = {std::max(upperMax.blue, c.blue), std::max(upperMax.green, c.green),
                        std::max(upperMax.red, c.red)};
            upperSum = {upperSum.blue + c.blue, upperSum.green + c.green, upperSum.red + c.red};
            ++upperCount;
        } else {
            lowerMin = {std::min(lowerMin.blue, c.blue), std::min(lowerMin.green, c.green),
                        std::min(lowerMin.red, c.red)};
            lowerSum = {lowerSum.blue + c.blue, lowerSum.green + c.green, lowerSum.red + c.red};
            ++lowerCount;
        }
    }
    // A range of 3 or more puts the maximum above the threshold and the minimum at or below it, so
    // neither group is empty.
    if (widest <= 64) {
        e0 = lowerMin;
        e1 = upperMax;
    } else {
        e0 = {lowerSum.blue / lowerCount, lowerSum.green / lowerCount, lowerSum.red / lowerCount};
        e1 = {upperSum.blue / upperCount, upperSum.green / upperCount, upperSum.red / upperCount};
    }
}

void encodeDxtColourBlock(const DxtEncodeBlock& block, uint8_t* out) {
    DxtEncodeChannels e0{};
    DxtEncodeChannels e1{};
    chooseDxtEncodeEndpoints(block, e0, e1);
    const uint32_t c0 = packDxtEncode565(e0);
    const uint32_t c1 = packDxtEncode565(e1);
    // Equal endpoints also pack equal, so past this return lengthSquared is at least 1 and the
    // division is defined.
    if (c0 == c1) {
        storeDxtEncodeLe(out, c0, 2);
        storeDxtEncodeLe(out + 2, 0, 6);
        return;
    }
    // The projection onto E0 -> E1 scaled so that E1 lands at 3 << 27; the products wrap like the
    // 32-bit arithmetic they come from, so they are formed unsigned and only the sign is read back.
    const DxtEncodeChannels d{e1.blue - e0.blue, e1.green - e0.green, e1.red - e0.red};
    const int32_t lengthSquared = d.blue * d.blue + d.green * d.green + d.red * d.red;
    // The constant is -(3 << 27), negative because dot below is measured from the pixel back to
    // E0. For E0 black and E1 red 30, k is -447392; a pixel of red 10 has dot -300, and the
    // product plus half a step (1 << 26) shifts down to position 1, which is index 2.
    const auto k = static_cast<uint32_t>(-402653184 / lengthSquared);
    static constexpr std::array<uint32_t, 4> kIndexOfPosition = {0, 2, 3, 1};
    uint32_t indices = 0;
    for (int32_t i = 0; i < 16; ++i) {
        const DxtEncodeChannels& p = block.colour[i];
        const auto dot = static_cast<uint32_t>(d.blue * (e0.blue - p.blue) + d.green * (e0.green - p.green) +
                                               d.red * (e0.red - p.red));
        const auto s = static_cast<int32_t>(dot * k + 67108864u);
        const int32_t position = s < 0 ? 0 : std::min(s >> 27, 3);
        indices |= kIndexOfPosition[position] << (2 * i);
    }
    if (c0 > c1) {
        storeDxtEncodeLe(out, c0 | c1 << 16, 4);
    } else {
        storeDxtEncodeLe(out, c1 | c0 << 16, 4);
        // Storing the endpoints swapped reverses the line, so flipping each index's low bit
        // exchanges 0 with 1 and 2 with 3.
        indices ^= 0x55555555u;
    }
    storeDxtEncodeLe(out + 4, indices, 4);
}

void encodeDxtAlphaBlock(const DxtEncodeBlock& block, uint8_t* out) {
    const auto [minIt, maxIt] = std::minmax_element(block.alpha.begin(), block.alpha.end());
    const int32_t minA = *minIt;
    const int32_t maxA = *maxIt;
    // Equal extremes would divide by zero below; index 0 everywhere selects alpha0.
    if (minA == maxA) {
        out[0] = static_cast<uint8_t>(maxA);
        out[1] = static_cast<uint8_t>(minA);
        std::memset(out + 2, 0, 6);
        return;
    }
    static constexpr std::array<uint64_t, 8> kIndexOfPosition = {1, 7, 6, 5, 4, 3, 2, 0};
    // Seven steps in 20-bit fixed point, rounded by the 0x80000 below. For alphas 0 to 255 the
    // step is 28784, and alpha 128 gives 4208640 >> 20 = 4. Truncating the step keeps the largest
    // alpha at position 7, the table's last entry.
    const int32_t step = 0x700000 / (maxA - minA);
    uint64_t indices = 0;
    for (int32_t i = 0; i < 16; ++i) {
        const int32_t position = ((block.alpha[i] - minA) * step + 0x80000) >> 20;
        indices |= kIndexOfPosition[position] << (3 * i);
    }
    out[0] = static_cast<uint8_t>(maxA);
    out[1] = static_cast<uint8_t>(minA);
    storeDxtEncodeLe(out + 2, indices, 6);
}

}  // namespace

void encodeDxt1Block(const uint8_t* pixels, ptrdiff_t rowStride, uint8_t* out) {
    encodeDxtColourBlock(readDxtEncodeBlock(pixels, rowStride), out);
}

void encodeDxt5Block(const uint8_t* pixels, ptrdiff_t rowStride, uint8_t* out) {
    const DxtEncodeBlock block = readDxtEncodeBlock(pixels, rowStride);
    encodeDxtAlphaBlock(block, out);
    encodeDxtColourBlock(block, out + 8);
}

}  // namespace lumio
