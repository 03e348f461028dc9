// The glyph-run fill's plain blend in vector lanes: two pixels' eight channels at a time.
#include "text/classic/PlainGlyphBlend.h"

#include <cstring>

namespace lumio::classic {

namespace {

// Two pixels' eight channels, as bytes and widened to 16-bit lanes (one register of 16 bytes).
using PairBytes = uint8_t __attribute__((vector_size(8)));
using Lanes = uint16_t __attribute__((vector_size(16)));

// Each lane times a factor over 255, rounded as scaleArgbWord rounds: t = v f + 128, (t + (t >> 8)) >> 8.
// The sums stay below 65536 (255 x 255 + 128 + 254), so 16-bit lanes hold them.
inline Lanes scaleLanes(Lanes value, Lanes factor) {
    const Lanes t = value * factor + 128;
    return (t + (t >> 8)) >> 8;
}

inline Lanes lanesOf(uint64_t pair) {
    PairBytes bytes;
    std::memcpy(&bytes, &pair, sizeof(bytes));
    return __builtin_convertvector(bytes, Lanes);
}

// The blend of two words (the first in the low half) under coverage c0 and c1, read with
// alphaBelow's bits set (in both halves). A channel's sum stays within 255 (the source's channels are
// at most its alpha, the scaled word's at most 255 less it), so the lanes narrow back to bytes
// without loss. With KeepClear a word of coverage 0 stays as it is.
template <bool KeepClear>
inline uint64_t blendTwo(uint64_t words, uint32_t c0, uint32_t c1, Lanes colour, uint64_t alphaBelow) {
    const Lanes cover = {static_cast<uint16_t>(c0), static_cast<uint16_t>(c0), static_cast<uint16_t>(c0),
                         static_cast<uint16_t>(c0), static_cast<uint16_t>(c1), static_cast<uint16_t>(c1),
                         static_cast<uint16_t>(c1), static_cast<uint16_t>(c1)};
    const Lanes source = scaleLanes(colour, cover);
    const Lanes sourceAlpha = __builtin_shufflevector(source, source, 3, 3, 3, 3, 7, 7, 7, 7);
    Lanes blended = source + scaleLanes(lanesOf(words | alphaBelow), 255 - sourceAlpha);
    if constexpr (KeepClear) blended = cover == 0 ? lanesOf(words) : blended;
    const PairBytes out = __builtin_convertvector(blended, PairBytes);
    uint64_t result;
    std::memcpy(&result, &out, sizeof(result));
    return result;
}

template <bool KeepClear>
inline void blendTwoAt(uint32_t* words, uint32_t c0, uint32_t c1, Lanes colour, uint64_t alphaBelow) {
    uint64_t pair;
    std::memcpy(&pair, words, sizeof(pair));
    pair = blendTwo<KeepClear>(pair, c0, c1, colour, alphaBelow);
    std::memcpy(words, &pair, sizeof(pair));
}

}  // namespace

void blendPlainGlyphRow(const uint8_t* coverage, uint32_t* words, int32_t count, uint32_t colour, uint32_t alphaBelow) {
    if (count <= 0) return;
    const Lanes colourLanes = lanesOf(uint64_t{colour} << 32 | colour);
    const uint64_t below = uint64_t{alphaBelow} << 32 | alphaBelow;
    int32_t x = 0;
    for (; x + 8 <= count; x += 8) {
        uint64_t block = 0;
        std::memcpy(&block, coverage + x, sizeof(block));
        if (block == 0) continue;
        for (int pair = 0; pair < 4; ++pair, block >>= 16) {
            blendTwoAt<false>(words + x + 2 * pair, block & 0xFF, (block >> 8) & 0xFF, colourLanes, below);
        }
    }
    // The last columns two at a time, then one, each changed only where it has coverage.
    for (; x + 2 <= count; x += 2) {
        const uint32_t c0 = coverage[x], c1 = coverage[x + 1];
        if ((c0 | c1) != 0) blendTwoAt<true>(words + x, c0, c1, colourLanes, below);
    }
    if (x < count && coverage[x] != 0) {
        words[x] = static_cast<uint32_t>(blendTwo<true>(words[x], coverage[x], 0, colourLanes, below));
    }
}

}  // namespace lumio::classic
