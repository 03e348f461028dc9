/*
 * Turns a picture into the block data of four texture families, one 4 x 4 block at a time. DXT
 * goes to squish as a whole; the other encoders fetch a block with blockPixels, derive base
 * colours from averages, extremes or corner pixels, and pack the fields by hand. The ETC fits try
 * the candidate tables or distances, measure the squared error against the colours a decoder would
 * rebuild, and keep the best. ETC and EAC blocks are laid down in rows, PVRTC blocks at their
 * twiddledIndex. No state survives a call, so the output depends on the arguments alone.
 */
#include "tools/zudpack/pack/ZudPackEncoders.h"

#include <squish.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

namespace zudpack {

namespace {

// Signed, because a base plus a negative modifier drops below 0 before it is clamped, and error
// needs signed differences.
struct Rgb {
    int32_t r = 0, g = 0, b = 0;
};

int32_t red(uint32_t p) { return static_cast<int32_t>(p >> 16 & 255); }
int32_t green(uint32_t p) { return static_cast<int32_t>(p >> 8 & 255); }
int32_t blue(uint32_t p) { return static_cast<int32_t>(p & 255); }
int32_t alpha(uint32_t p) { return static_cast<int32_t>(p >> 24); }
int32_t clamp255(int32_t v) { return std::clamp(v, 0, 255); }
// Squared distance over red, green and blue; alpha does not count. One pixel gives at most 3 * 255
// * 255 = 195075, so a sum over 16 pixels fits in 32 bits.
int32_t error(const Rgb& a, uint32_t p) {
    return (a.r - red(p)) * (a.r - red(p)) + (a.g - green(p)) * (a.g - green(p)) + (a.b - blue(p)) * (a.b - blue(p));
}
// Rounds to the nearest level, 127 being half the divisor: 128 at 5 bits is (128 * 31 + 127) / 255
// = 16. Inputs must lie in 0 to 255 for the result to fit its field.
int32_t quantize(int32_t v, int32_t bits) { return (v * ((1 << bits) - 1) + 127) / 255; }
// Scales back to 0 to 255, rounding down: 5 at 3 bits gives 5 * 255 / 7 = 182.
int32_t expand(int32_t v, int32_t bits) { return v * 255 / ((1 << bits) - 1); }
// Multiplying by 17 repeats the four bits, so 0xA becomes 0xAA.
int32_t expand4(int32_t v) { return v * 17; }
// The top bits are repeated below, so that 31 reaches 255 and 16 becomes 128 | 4 = 132.
int32_t expand5(int32_t v) { return (v << 3) | (v >> 2); }

// The 4 x 4 pixels of block (bx, by), column-major as ETC numbers them (k = 4x + y); pixels beyond a
// level smaller than a block repeat it.
std::array<uint32_t, 16> blockPixels(const Picture& picture, int32_t bx, int32_t by) {
    std::array<uint32_t, 16> out{};
    for (int32_t x = 0; x < 4; ++x) {
        // Picture::at wraps its coordinates, so a level 2 pixels wide fills the block's columns
        // with 0, 1, 0, 1, and a 1 x 1 level fills all 16 entries with its one pixel.
        for (int32_t y = 0; y < 4; ++y) out[static_cast<size_t>(x * 4 + y)] = picture.at(bx * 4 + x, by * 4 + y);
    }
    return out;
}

// The ETC index word goes into bytes 4 to 7, most significant byte first, whatever the host's byte
// order.
void putIndexWord(uint8_t* block, uint32_t word) {
    for (int i = 0; i < 4; ++i) block[4 + i] = static_cast<uint8_t>(word >> (24 - 8 * i));
}

// One row per table: the small and the large step. Bit 0 of a pixel's index picks the step and bit
// 1 makes it negative, so table 0 offers +2, +8, -2, -8.
constexpr int32_t kEtcModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};

// Best table and indices for one half of an ETC1 block of base colour `base`; pixels in `half`.
int32_t fitHalf(const Rgb& base, const std::array<uint32_t, 16>& px, uint32_t half, int32_t& table, uint32_t& word) {
    // The search is exhaustive: 8 tables, and for each pixel of the half the nearest of 4 shades.
    // The table and word outputs are set together whenever a table beats the ones before it.
    int32_t best = INT_MAX;
    for (int32_t t = 0; t < 8; ++t) {
        int32_t total = 0;
        uint32_t bits = 0;
        for (int32_t k = 0; k < 16; ++k) {
            // Pixels outside the half leave their bits at 0, which lets the caller merge the words
            // of both halves with a plain OR.
            if (!(half >> k & 1)) continue;
            int32_t bestIndex = 0, bestError = INT_MAX;
            for (int32_t index = 0; index < 4; ++index) {
                const int32_t m = kEtcModifiers[t][index & 1] * ((index & 2) ? -1 : 1);
                const Rgb c{clamp255(base.r + m), clamp255(base.g + m), clamp255(base.b + m)};
                const int32_t e = error(c, px[static_cast<size_t>(k)]);
                if (e < bestError) bestError = e, bestIndex = index;
            }
            total += bestError;
            // An index is split into two planes: its high bit goes to bit 16 + k and its low bit
            // to bit k. Index 3 at pixel 5 sets bits 21 and 5.
            bits |= static_cast<uint32_t>(bestIndex >> 1) << (16 + k) | static_cast<uint32_t>(bestIndex & 1) << k;
        }
        if (total < best) best = total, table = t, word = bits;
    }
    return best;
}

// Mean of the pixels marked in half, rounded down. The mask must mark at least one pixel, or the
// division is by zero; the ETC1 masks hold 8 each, and brightHalf leaves neither side empty.
Rgb average(const std::array<uint32_t, 16>& px, uint32_t half, bool fromAlpha) {
    int32_t r = 0, g = 0, b = 0, n = 0;
    for (int32_t k = 0; k < 16; ++k) {
        if (!(half >> k & 1)) continue;
        const uint32_t p = px[static_cast<size_t>(k)];
        r += fromAlpha ? alpha(p) : red(p);
        g += fromAlpha ? alpha(p) : green(p);
        b += fromAlpha ? alpha(p) : blue(p);
        ++n;
    }
    return {r / n, g / n, b / n};
}

// One ETC1 block (valid in ETC2 too): individual or differential, whichever fits better, both flips.
int32_t encodeEtc1Block(std::array<uint32_t, 16> px, bool fromAlpha, uint8_t* out) {
    // For the alpha image the pixels become greys: alpha 0x80 turns into 0xff808080. The fit then
    // runs unchanged, and px is taken by value so the caller's block stays as it was.
    if (fromAlpha) {
        for (uint32_t& p : px) p = 0xff000000u | static_cast<uint32_t>(alpha(p)) * 0x010101u;
    }
    int32_t best = INT_MAX;
    for (int32_t flip = 0; flip < 2; ++flip) {
        const uint32_t first = flip ? 0x3333u : 0x00ffu;  // top rows or left columns
        const uint32_t second = ~first & 0xffffu;
        const Rgb a = average(px, first, false), b = average(px, second, false);
        for (int32_t differential = 0; differential < 2; ++differential) {
            Rgb qa, qb, ea, eb;
            if (differential) {
                qa = {quantize(a.r, 5), quantize(a.g, 5), quantize(a.b, 5)};
                qb = {quantize(b.r, 5), quantize(b.g, 5), quantize(b.b, 5)};
                const auto inRange = [](int32_t d) { return d >= -4 && d <= 3; };
                // The second colour is stored as a 3-bit signed difference, so a half pair further
                // apart than -4 to 3 in some channel cannot use this mode. Individual mode is
                // tried first and has no such limit, so the block does get written.
                if (!inRange(qb.r - qa.r) || !inRange(qb.g - qa.g) || !inRange(qb.b - qa.b)) continue;
                ea = {expand5(qa.r), expand5(qa.g), expand5(qa.b)};
                eb = {expand5(qb.r), expand5(qb.g), expand5(qb.b)};
            } else {
                qa = {quantize(a.r, 4), quantize(a.g, 4), quantize(a.b, 4)};
                qb = {quantize(b.r, 4), quantize(b.g, 4), quantize(b.b, 4)};
                ea = {expand4(qa.r), expand4(qa.g), expand4(qa.b)};
                eb = {expand4(qb.r), expand4(qb.g), expand4(qb.b)};
            }
            int32_t t1 = 0, t2 = 0;
            uint32_t w1 = 0, w2 = 0;
            const int32_t e = fitHalf(ea, px, first, t1, w1) + fitHalf(eb, px, second, t2, w2);
            // On a tie the earlier candidate stays: individual before differential, left and right
            // halves before top and bottom.
            if (e >= best) continue;
            best = e;
            if (differential) {
                // Base in the top five bits, difference in the low three: 16 followed by 14 gives
                // 16 << 3 | 6 = 134. The sum is a quantized colour within 0 to 31, so an ETC2
                // decoder does not see an overflow and take the block for a T, H or planar one.
                out[0] = static_cast<uint8_t>(qa.r << 3 | ((qb.r - qa.r) & 7));
                out[1] = static_cast<uint8_t>(qa.g << 3 | ((qb.g - qa.g) & 7));
                out[2] = static_cast<uint8_t>(qa.b << 3 | ((qb.b - qa.b) & 7));
            } else {
                // Two independent 4-bit colours share a byte, first half on top: 10 and 3 give
                // 0xA3.
                out[0] = static_cast<uint8_t>(qa.r << 4 | qb.r);
                out[1] = static_cast<uint8_t>(qa.g << 4 | qb.g);
                out[2] = static_cast<uint8_t>(qa.b << 4 | qb.b);
            }
            // First table in bits 7 to 5, second in 4 to 2, then the differential and flip bits.
            // Tables 5 and 2, differential and unflipped, give 0xAA.
            out[3] = static_cast<uint8_t>(t1 << 5 | t2 << 2 | differential << 1 | flip);
            putIndexWord(out, w1 | w2);
        }
    }
    return best;
}

// The bits that make the differential reading of a T, H or planar block overflow (the ETC2 mode
// selection), chosen so that the other bits of the byte stay as the colour fields put them.
uint8_t tOverflow(int32_t r1) {
    // In byte 0, top lands in bits 4 and 3 and low in bits 1 and 0. Setting bits 7 to 5 makes the
    // sum 28 + top + low, which passes 31 when top + low is 4 or more; otherwise bit 2 makes it
    // top + low - 4, below 0. For r1 = 11, top 2 and low 3 give byte 0xf3, read as 30 + 3 = 33.
    const int32_t top = r1 >> 2, low = r1 & 3;
    const bool high = top == 1 ? low == 3 : top == 2 ? (r1 & 2) != 0 : top == 3 ? (r1 & 3) != 0 : false;
    return high ? 0xe0 : 4;
}
uint8_t hOverflow(int32_t g1, int32_t b1) {
    // The same rule as tOverflow, on byte 1: e is the pair in bits 4 and 3 (green's lowest bit,
    // blue's highest), f the pair in bits 1 and 0. Green 3 and blue 12 give e = 3 and f = 2, so
    // the high pattern is needed.
    const int32_t e = (b1 >> 3) | ((g1 << 1) & 2);
    const int32_t f = (b1 >> 1) & 3;
    const bool high = e == 1 ? f == 3 : e == 2 ? (b1 & 4) != 0 : e == 3 ? f != 0 : false;
    return high ? 0xe0 : 4;
}
uint8_t planarOverflow(int32_t bo) {
    // The same rule on byte 2, where blue's bits 4 and 3 meet its bits 2 and 1. The two pairs must
    // add up to 4 or more for the high pattern.
    const int32_t f = (bo >> 3) & 3;
    const bool high = f == 1 ? ((bo >> 1) & 3) == 3 : f == 2 ? (bo & 4) != 0 : f == 3 ? (bo & 6) != 0 : false;
    return high ? 0xe0 : 4;
}

// The step added to or taken from a base colour in T and H blocks, picked by a 3-bit index.
constexpr int32_t kEtc2Distances[8] = {3, 6, 11, 16, 23, 32, 41, 64};

// Splits a block's pixels by luminance into the brighter half and the rest.
uint32_t brightHalf(const std::array<uint32_t, 16>& px) {
    // Luminance is weighted 2 : 4 : 1. A pixel is bright only if it is above the eighth smallest
    // value, so at most 8 are, and at least 8 are left for the other side.
    std::array<int32_t, 16> lum{};
    for (size_t k = 0; k < 16; ++k) lum[k] = red(px[k]) * 2 + green(px[k]) * 4 + blue(px[k]);
    std::array<int32_t, 16> sorted = lum;
    std::sort(sorted.begin(), sorted.end());
    uint32_t mask = 0;
    for (size_t k = 0; k < 16; ++k) mask |= (lum[k] > sorted[7] ? 1u : 0u) << k;
    // With no pixel above that value, as in a flat block, the right two columns stand in for the
    // bright half, so average has pixels to divide by on both sides.
    return mask == 0 ? 0xff00u : mask;
}

// Nearest of four paint colours for every pixel; the error and the index word.
int32_t fitPaints(const std::array<Rgb, 4>& paints, const std::array<uint32_t, 16>& px, uint32_t& word) {
    // A paint's place in the array is the index value stored for it, so callers must pass the
    // paints in the order the block mode defines. On equal errors the lower index stays.
    int32_t total = 0;
    word = 0;
    for (int32_t k = 0; k < 16; ++k) {
        int32_t bestIndex = 0, bestError = INT_MAX;
        for (int32_t i = 0; i < 4; ++i) {
            const int32_t e = error(paints[static_cast<size_t>(i)], px[static_cast<size_t>(k)]);
            if (e < bestError) bestError = e, bestIndex = i;
        }
        total += bestError;
        word |= static_cast<uint32_t>(bestIndex >> 1) << (16 + k) | static_cast<uint32_t>(bestIndex & 1) << k;
    }
    return total;
}

Rgb offset(const Rgb& c, int32_t d) { return {clamp255(c.r + d), clamp255(c.g + d), clamp255(c.b + d)}; }

// A T block has one lone colour and one that is also used brighter and darker by the distance. The
// brighter half's average becomes the lone colour; the eight distances are then tried in turn.
void encodeTBlock(const std::array<uint32_t, 16>& px, uint8_t* out) {
    const uint32_t bright = brightHalf(px);
    const Rgb a = average(px, bright, false), b = average(px, ~bright & 0xffffu, false);
    const Rgb q1{quantize(a.r, 4), quantize(a.g, 4), quantize(a.b, 4)};
    const Rgb q2{quantize(b.r, 4), quantize(b.g, 4), quantize(b.b, 4)};
    const Rgb c1{expand4(q1.r), expand4(q1.g), expand4(q1.b)}, c2{expand4(q2.r), expand4(q2.g), expand4(q2.b)};
    int32_t best = INT_MAX, bestDistance = 0;
    uint32_t bestWord = 0;
    for (int32_t d = 0; d < 8; ++d) {
        uint32_t word = 0;
        const int32_t e = fitPaints({c1, offset(c2, kEtc2Distances[d]), c2, offset(c2, -kEtc2Distances[d])}, px, word);
        if (e < best) best = e, bestDistance = d, bestWord = word;
    }
    // Red is split two bits and two bits around the bits that force byte 0 to overflow. That
    // overflow alone marks a T block, so bytes 1 and 2 can hold any value.
    out[0] = static_cast<uint8_t>((q1.r >> 2) << 3 | (q1.r & 3) | tOverflow(q1.r));
    out[1] = static_cast<uint8_t>(q1.g << 4 | q1.b);
    out[2] = static_cast<uint8_t>(q2.r << 4 | q2.g);
    // The distance's upper two bits go to bits 3 and 2 and its lowest to bit 0, around the
    // differential bit, which must be set for the overflow to count. Blue 9 with distance 5 gives
    // 0x9b.
    out[3] = static_cast<uint8_t>(q2.b << 4 | (bestDistance >> 1) << 2 | 2 | (bestDistance & 1));
    putIndexWord(out, bestWord);
}

// An H block uses both colours brighter and darker by the distance, with neither colour itself
// among the paints.
void encodeHBlock(const std::array<uint32_t, 16>& px, uint8_t* out) {
    const uint32_t bright = brightHalf(px);
    const Rgb a = average(px, bright, false), b = average(px, ~bright & 0xffffu, false);
    Rgb q1{quantize(a.r, 4), quantize(a.g, 4), quantize(a.b, 4)};
    Rgb q2{quantize(b.r, 4), quantize(b.g, 4), quantize(b.b, 4)};
    int32_t best = INT_MAX, bestDistance = -1;
    uint32_t bestWord = 0;
    Rgb b1 = q1, b2 = q2;
    // The distance index's lowest bit is implied by the colours' order: swap them to get either.
    for (int32_t swap = 0; swap < 2; ++swap) {
        const Rgb& s1 = swap ? q2 : q1;
        const Rgb& s2 = swap ? q1 : q2;
        // The colours compare as 12-bit numbers. 0x800 before 0x7ff gives order 1, so only the odd
        // distances can be stored that way round; swapped, only the even ones. Equal colours give
        // 1 both times, which leaves just the odd distances.
        const int32_t order = (s1.r << 8 | s1.g << 4 | s1.b) >= (s2.r << 8 | s2.g << 4 | s2.b) ? 1 : 0;
        const Rgb c1{expand4(s1.r), expand4(s1.g), expand4(s1.b)}, c2{expand4(s2.r), expand4(s2.g), expand4(s2.b)};
        for (int32_t d = order; d < 8; d += 2) {
            const int32_t dist = kEtc2Distances[d];
            uint32_t word = 0;
            const int32_t e =
                fitPaints({offset(c1, dist), offset(c1, -dist), offset(c2, dist), offset(c2, -dist)}, px, word);
            // The winning order has to be kept with the distance, since storing the colours the
            // other way round would change its lowest bit.
            if (e < best) best = e, bestDistance = d, bestWord = word, b1 = s1, b2 = s2;
        }
    }
    const int32_t g1a = b1.g >> 1, g1b = b1.g & 1, g2a = b2.g >> 1, g2b = b2.g & 1;
    // Bit 7 copies the top bit of the three green bits, the sign of the difference. A negative
    // difference then meets a base of 16 or more and a positive one a base below 16, so byte 0
    // cannot overflow and pass for a T block.
    out[0] = static_cast<uint8_t>((g1a >> 2) << 7 | b1.r << 3 | g1a);
    out[1] = static_cast<uint8_t>(g1b << 4 | (b1.b >> 3) << 3 | ((b1.b >> 1) & 3) | hOverflow(b1.g, b1.b));
    out[2] = static_cast<uint8_t>((b1.b & 1) << 7 | b2.r << 3 | g2a);
    // Only the distance's upper two bits are stored, in bits 2 and 0 around the differential bit:
    // distance 6 sets both.
    out[3] = static_cast<uint8_t>(g2b << 7 | b2.b << 3 | (bestDistance >> 2) << 2 | 2 | ((bestDistance >> 1) & 1));
    putIndexWord(out, bestWord);
}

void encodePlanarBlock(const std::array<uint32_t, 16>& px, uint8_t* out) {
    // O at the top-left pixel; H and V extrapolated to x = 4 and y = 4 from the block's edges.
    const uint32_t o = px[0], h = px[12], v = px[3];
    // The sampled pixels lie 3 apart while the stored corner lies 4 away, hence 4 / 3: from 90 to
    // 120 gives 130. A steep ramp such as 0 to 255 would reach 340 and is clamped.
    const auto extrapolate = [](int32_t from, int32_t to) { return clamp255(from + (to - from) * 4 / 3); };
    const int32_t ro = quantize(red(o), 6), go = quantize(green(o), 7), bo = quantize(blue(o), 6);
    const int32_t rh = quantize(extrapolate(red(o), red(h)), 6), gh = quantize(extrapolate(green(o), green(h)), 7);
    const int32_t bh = quantize(extrapolate(blue(o), blue(h)), 6);
    const int32_t rv = quantize(extrapolate(red(o), red(v)), 6), gv = quantize(extrapolate(green(o), green(v)), 7);
    const int32_t bv = quantize(extrapolate(blue(o), blue(v)), 6);
    // Bits 7 of bytes 0 and 1 copy bit 2, the difference's sign, so neither byte overflows; the
    // decoder would otherwise take the block for T or H. Byte 2 is the one made to overflow.
    out[0] = static_cast<uint8_t>(((ro >> 1) & 1) << 7 | ro << 1 | go >> 6);
    out[1] = static_cast<uint8_t>(((go >> 1) & 1) << 7 | (go & 0x3f) << 1 | bo >> 5);
    out[2] = static_cast<uint8_t>(((bo >> 3) & 3) << 3 | ((bo >> 1) & 3) | planarOverflow(bo));
    out[3] = static_cast<uint8_t>((bo & 1) << 7 | (rh >> 1) << 2 | 2 | (rh & 1));
    // A planar block has no pixel indices. The word carries the rest of H and V instead: 7 + 6 + 6
    // + 7 + 6 = 32 bits from green H down to blue V.
    putIndexWord(out, static_cast<uint32_t>(gh) << 25 | static_cast<uint32_t>(bh) << 19 |
                          static_cast<uint32_t>(rv) << 13 | static_cast<uint32_t>(gv) << 6 | static_cast<uint32_t>(bv));
}

// Column 3 is the lowest step of each table and column 7 the highest, which the encoder uses to
// measure a table's reach.
constexpr int32_t kEacModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

// The base is the middle of the block's alpha range. Each of the 16 tables gets one multiplier,
// and the table with the least sum of absolute errors is kept.
void encodeEacBlock(const std::array<uint32_t, 16>& px, uint8_t* out) {
    int32_t low = 255, high = 0;
    for (uint32_t p : px) low = std::min(low, alpha(p)), high = std::max(high, alpha(p));
    const int32_t base = (low + high + 1) / 2;
    int32_t best = INT_MAX;
    for (int32_t table = 0; table < 16; ++table) {
        const int32_t span = kEacModifiers[table][7] - kEacModifiers[table][3];
        // Rounded up so that the table spans the whole range: 255 over a span of 29 gives 9. A
        // flat block would give 0 and is raised to 1. The smallest span is 17, which gives 15, the
        // most that the 4-bit field holds.
        const int32_t multiplier = std::clamp((high - low + span - 1) / span, 1, 15);
        int32_t total = 0;
        uint64_t indices = 0;
        for (int32_t k = 0; k < 16; ++k) {
            int32_t bestIndex = 0, bestError = INT_MAX;
            for (int32_t i = 0; i < 8; ++i) {
                const int32_t e =
                    std::abs(clamp255(base + kEacModifiers[table][i] * multiplier) - alpha(px[static_cast<size_t>(k)]));
                if (e < bestError) bestError = e, bestIndex = i;
            }
            total += bestError;
            // Sixteen 3-bit indices fill 48 bits from the top: pixel 0 in bits 47 to 45, pixel 15
            // in bits 2 to 0.
            indices |= static_cast<uint64_t>(bestIndex) << (45 - 3 * k);
        }
        if (total >= best) continue;
        best = total;
        out[0] = static_cast<uint8_t>(base);
        out[1] = static_cast<uint8_t>(multiplier << 4 | table);
        for (int i = 0; i < 6; ++i) out[2 + i] = static_cast<uint8_t>(indices >> (40 - 8 * i));
    }
}

// Sides below 4 still take one block. Larger sides are expected to be multiples of 4, as a
// remainder would be dropped.
int32_t blocksOf(int32_t side) { return std::max(1, side / 4); }

}  // namespace

std::vector<uint8_t> encodeDxt(const Picture& picture, bool dxt5) {
    std::vector<uint8_t> rgba(static_cast<size_t>(picture.width) * picture.height * 4);
    // squish reads bytes in R, G, B, A order, so the words are taken apart here. The picture must
    // hold exactly width * height pixels to match the buffer.
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const uint32_t p = picture.pixels[i];
        rgba[i * 4] = static_cast<uint8_t>(red(p));
        rgba[i * 4 + 1] = static_cast<uint8_t>(green(p));
        rgba[i * 4 + 2] = static_cast<uint8_t>(blue(p));
        rgba[i * 4 + 3] = static_cast<uint8_t>(alpha(p));
    }
    const int flags = dxt5 ? squish::kDxt5 : squish::kDxt1;
    std::vector<uint8_t> blocks(
        static_cast<size_t>(squish::GetStorageRequirements(picture.width, picture.height, flags)));
    squish::CompressImage(rgba.data(), picture.width, picture.height, blocks.data(), flags);
    return blocks;
}

std::vector<uint8_t> encodeEtc1(const Picture& picture, bool alphaImage) {
    const int32_t wide = blocksOf(picture.width), high = blocksOf(picture.height);
    std::vector<uint8_t> blocks(static_cast<size_t>(wide) * high * 8 * (alphaImage ? 2 : 1));
    for (int32_t image = 0; image < (alphaImage ? 2 : 1); ++image) {
        for (int32_t by = 0; by < high; ++by) {
            for (int32_t bx = 0; bx < wide; ++bx) {
                // The images stand back to back: an 8 x 8 picture with alpha has 4 blocks in each,
                // and its alpha image starts at byte 32.
                uint8_t* out = blocks.data() + ((static_cast<size_t>(image) * high + by) * wide + bx) * 8;
                encodeEtc1Block(blockPixels(picture, bx, by), image == 1, out);
            }
        }
    }
    return blocks;
}

std::vector<uint8_t> encodeEtc2(const Picture& picture, bool rgba) {
    const int32_t wide = blocksOf(picture.width), high = blocksOf(picture.height);
    const size_t blockBytes = rgba ? 16 : 8;
    std::vector<uint8_t> blocks(static_cast<size_t>(wide) * high * blockBytes);
    for (int32_t by = 0; by < high; ++by) {
        for (int32_t bx = 0; bx < wide; ++bx) {
            uint8_t* out = blocks.data() + (static_cast<size_t>(by) * wide + bx) * blockBytes;
            const std::array<uint32_t, 16> px = blockPixels(picture, bx, by);
            if (rgba) {
                // The alpha block takes the first 8 of the 16 bytes, and the colour block below
                // goes into the second half.
                encodeEacBlock(px, out);
                out += 8;
            }
            // Every mode in turn, so that each appears in any level of a few blocks.
            switch ((by * wide + bx) % 4) {
                case 0: encodeEtc1Block(px, false, out); break;
                case 1: encodeTBlock(px, out); break;
                case 2: encodeHBlock(px, out); break;
                default: encodePlanarBlock(px, out); break;
            }
        }
    }
    return blocks;
}

uint32_t twiddledIndex(uint32_t wide, uint32_t high, uint32_t x, uint32_t y) {
    uint32_t index = 0;
    int32_t bit = 0;
    uint32_t smaller = std::min(wide, high);
    int32_t shared = 0;
    while ((1u << shared) < smaller) ++shared;
    for (int32_t k = 0; k < shared; ++k) {
        // Interleaves the coordinate bits both sides have, y below x. In a 4 x 2 grid, block (3,
        // 1) gets 3 from this step and 1 << 2 from the longer side's rest, so its place is 7.
        index |= (y >> k & 1) << (2 * k) | (x >> k & 1) << (2 * k + 1);
        bit = 2 * k + 2;
    }
    // Equal sides leave nothing here. With a side of 1 no bits are shared, and the index is simply
    // the longer coordinate.
    const uint32_t rest = (wide > high ? x : y) >> shared;
    return index | rest << bit;
}

std::vector<uint8_t> encodePvrtc(const Picture& picture, bool translucent) {
    // The grid is at least 2 x 2 blocks, so pictures smaller than 8 x 8 are read past their edge,
    // where Picture::at repeats them.
    const int32_t wide = std::max(2, picture.width / 4), high = std::max(2, picture.height / 4);
    std::vector<uint8_t> blocks(static_cast<size_t>(wide) * high * 8);
    for (int32_t by = 0; by < high; ++by) {
        for (int32_t bx = 0; bx < wide; ++bx) {
            const std::array<uint32_t, 16> px = blockPixels(picture, bx, by);
            // Colour A takes the channel minimums and colour B the maximums, so the blends run
            // along the diagonal of the block's colour box.
            int32_t lo[4] = {255, 255, 255, 255}, hi[4] = {0, 0, 0, 0};
            for (uint32_t p : px) {
                const int32_t c[4] = {red(p), green(p), blue(p), alpha(p)};
                for (int i = 0; i < 4; ++i) lo[i] = std::min(lo[i], c[i]), hi[i] = std::max(hi[i], c[i]);
            }
            const bool clear = translucent && lo[3] < 255;
            uint32_t colourA = 0, colourB = 0;
            int32_t a8[4], b8[4];
            if (clear) {
                // Translucent: alpha 3 bits, red and green 4, blue 3 (A) or 4 (B).
                const int32_t aa = quantize(lo[3], 3), ar = quantize(lo[0], 4), ag = quantize(lo[1], 4),
                              ab = quantize(lo[2], 3);
                const int32_t ba = quantize(hi[3], 3), br = quantize(hi[0], 4), bg = quantize(hi[1], 4),
                              bb = quantize(hi[2], 4);
                // The bit above each colour's fields, 14 in A and 15 in B, stays 0 and marks the
                // colour as translucent. The opaque branch sets both.
                colourA = static_cast<uint32_t>(aa << 11 | ar << 7 | ag << 3 | ab);
                colourB = static_cast<uint32_t>(ba << 12 | br << 8 | bg << 4 | bb);
                // The colours are expanded again after rounding, so the modulation is picked
                // against what the stored bits give.
                a8[0] = expand4(ar), a8[1] = expand4(ag), a8[2] = expand(ab, 3), a8[3] = expand(aa, 3);
                b8[0] = expand4(br), b8[1] = expand4(bg), b8[2] = expand4(bb), b8[3] = expand(ba, 3);
            } else {
                // Opaque: red and green 5 bits, blue 4 (A) or 5 (B).
                const int32_t ar = quantize(lo[0], 5), ag = quantize(lo[1], 5), ab = quantize(lo[2], 4);
                const int32_t br = quantize(hi[0], 5), bg = quantize(hi[1], 5), bb = quantize(hi[2], 5);
                colourA = 0x4000u | static_cast<uint32_t>(ar << 9 | ag << 4 | ab);
                colourB = 0x8000u | static_cast<uint32_t>(br << 10 | bg << 5 | bb);
                a8[0] = expand5(ar), a8[1] = expand5(ag), a8[2] = expand4(ab), a8[3] = 255;
                b8[0] = expand5(br), b8[1] = expand5(bg), b8[2] = expand5(bb), b8[3] = 255;
            }
            // Modulation: the nearest of the four blends of the block's own two colours.
            uint32_t modulation = 0;
            for (int32_t j = 0; j < 4; ++j) {
                for (int32_t i = 0; i < 4; ++i) {
                    // px is column-major while the modulation runs along rows: pixel (2, 1) is
                    // read from px[9] and stored in bits 13 and 12.
                    const uint32_t p = px[static_cast<size_t>(i * 4 + j)];
                    const int32_t c[4] = {red(p), green(p), blue(p), alpha(p)};
                    constexpr int32_t kWeights[4] = {0, 3, 5, 8};
                    int32_t bestIndex = 0, bestError = INT_MAX;
                    for (int32_t m = 0; m < 4; ++m) {
                        int32_t e = 0;
                        for (int ch = 0; ch < 4; ++ch) {
                            // Weights are in eighths: with A = 40 and B = 200, weight 3 gives (40
                            // * 5 + 200 * 3) / 8 = 100. Alpha counts in this error too, unlike in
                            // the ETC fits.
                            const int32_t v = (a8[ch] * (8 - kWeights[m]) + b8[ch] * kWeights[m]) / 8 - c[ch];
                            e += v * v;
                        }
                        if (e < bestError) bestError = e, bestIndex = m;
                    }
                    modulation |= static_cast<uint32_t>(bestIndex) << (2 * (4 * j + i));
                }
            }
            // Colour word: mode bit 0 (standard modulation), colour A in bits 1-15, B in 16-31.
            const uint32_t colourWord = colourA << 1 | colourB << 16;
            uint8_t* out = blocks.data() +
                           static_cast<size_t>(twiddledIndex(static_cast<uint32_t>(wide), static_cast<uint32_t>(high),
                                                             static_cast<uint32_t>(bx), static_cast<uint32_t>(by))) *
                               8;
            // Both words are stored low byte first, modulation in bytes 0 to 3 and colours in 4 to
            // 7.
            for (int i = 0; i < 4; ++i) {
                out[i] = static_cast<uint8_t>(modulation >> (8 * i));
                out[4 + i] = static_cast<uint8_t>(colourWord >> (8 * i));
            }
        }
    }
    return blocks;
}

}  // namespace zudpack
