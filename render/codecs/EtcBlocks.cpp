/*
 * Decodes ETC1 and ETC2 colour blocks, and ETC2 blocks with EAC alpha, into 32-bit words. The
 * public decoders choose a block size and a per-block function, and decodeBlockLevel runs it over
 * the level. ETC1 goes straight to the subblock decoder, while ETC2 first examines the mode bit
 * and the differential sums to pick one of its modes. Colours stay unclamped until they are packed
 * into words. For blocks with alpha, the colour pass writes opaque pixels and the alpha pass then
 * replaces their top byte, using a product table built on first use.
 */
#include "render/codecs/EtcBlocks.h"

#include <algorithm>

#include "render/codecs/BlockLevel.h"

namespace lumio {

namespace {

// The modifier tables of individual and differential modes: index 0, 1, 2, 3 give +a, +b, -a, -b.
constexpr int32_t kEtcModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};
// The signed 3-bit differences of differential mode.
constexpr int32_t kEtcDeltas[8] = {0, 1, 2, 3, -4, -3, -2, -1};
// The distances of T and H modes.
constexpr int32_t kEtcDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
// The sixteen EAC modifier tables.
constexpr int32_t kEacModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11}, {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10}, {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},  {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},  {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8},
};

// Signed channels that may leave 0..255 after an offset or interpolation; etcOpaqueWord clamps
// them when it packs the word.
struct EtcRgb {
    int32_t red, green, blue;
};

int32_t etcClampByte(int32_t v) { return std::clamp(v, 0, 255); }

uint32_t etcOpaqueWord(const EtcRgb& c) {
    return 0xff000000u | static_cast<uint32_t>(etcClampByte(c.red)) << 16 |
           static_cast<uint32_t>(etcClampByte(c.green)) << 8 | static_cast<uint32_t>(etcClampByte(c.blue));
}

EtcRgb etcOffset(const EtcRgb& c, int32_t d) { return {c.red + d, c.green + d, c.blue + d}; }

// The etcExtend helpers widen 4, 5, 6 or 7 bits to 8 by repeating the top bits, so the largest
// input becomes 255: here 15 * 17, and in etcExtend5 31 gives 248 | 7.
int32_t etcExtend4(int32_t v) { return v * 17; }
int32_t etcExtend5(int32_t v) { return (v << 3) | (v >> 2); }
int32_t etcExtend6(int32_t v) { return (v << 2) | (v >> 4); }
int32_t etcExtend7(int32_t v) { return (v << 1) | (v >> 6); }

// The pixel indices, a big-endian word: pixel (x, y) has its low bit at 4x + y and its high bit 16 above.
uint32_t etcIndexWord(const uint8_t* block) {
    return static_cast<uint32_t>(block[4]) << 24 | static_cast<uint32_t>(block[5]) << 16 |
           static_cast<uint32_t>(block[6]) << 8 | block[7];
}

// Combines the two separated bits into 0..3. Pixel (1, 2) uses bit 6 as its low bit and bit 22 as
// its high bit.
uint32_t etcPixelIndex(uint32_t indices, int32_t x, int32_t y) {
    const int32_t bit = 4 * x + y;
    return ((indices >> (bit + 16)) & 1) << 1 | ((indices >> bit) & 1);
}

// Individual and differential modes: two subblocks, each a base colour and a modifier table, split
// left and right (flip bit clear) or top and bottom (flip bit set). ETC1 wraps a differential sum
// modulo 32; in ETC2 a sum that leaves 0..31 selects another mode, so the wrap never applies there.
void etcDecodeSubblocks(const uint8_t* block, uint32_t out[16]) {
    EtcRgb base[2];
    if ((block[3] & 2) == 0) {
        for (int32_t s = 0; s < 2; ++s) {
            // Individual mode: each byte holds one channel for both subblocks, the high nibble for
            // the first and the low nibble for the second.
            const int32_t shift = s == 0 ? 4 : 0;
            base[s] = {etcExtend4((block[0] >> shift) & 0xf), etcExtend4((block[1] >> shift) & 0xf),
                       etcExtend4((block[2] >> shift) & 0xf)};
        }
    } else {
        int32_t first[3];
        int32_t second[3];
        for (int32_t c = 0; c < 3; ++c) {
            first[c] = block[c] >> 3;
            // Byte 0x83 holds base 16 and difference 3, so the second value is 19. The mask does
            // the wrapping: base 31 with difference 2 becomes 1, and a sum of -1 becomes 31.
            second[c] = (first[c] + kEtcDeltas[block[c] & 7]) & 31;
        }
        base[0] = {etcExtend5(first[0]), etcExtend5(first[1]), etcExtend5(first[2])};
        base[1] = {etcExtend5(second[0]), etcExtend5(second[1]), etcExtend5(second[2])};
    }
    // Byte 3 holds the first subblock's table in bits 7-5, the second's in bits 4-2, the mode in
    // bit 1 and the flip in bit 0.
    const int32_t tables[2] = {block[3] >> 5, (block[3] >> 2) & 7};
    const bool flipped = (block[3] & 1) != 0;
    const uint32_t indices = etcIndexWord(block);
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            const int32_t s = flipped ? (y >= 2 ? 1 : 0) : (x >= 2 ? 1 : 0);
            const uint32_t index = etcPixelIndex(indices, x, y);
            // The low index bit picks the column and the high bit the sign, so index 3 with table
            // 0 subtracts 8 from every channel.
            const int32_t magnitude = kEtcModifiers[tables[s]][index & 1];
            out[y * 4 + x] = etcOpaqueWord(etcOffset(base[s], (index & 2) != 0 ? -magnitude : magnitude));
        }
    }
}

// T and H modes: each pixel takes one of four paint colours by its 2-bit index.
void etcPaintPixels(const uint8_t* block, const EtcRgb paint[4], uint32_t out[16]) {
    const uint32_t indices = etcIndexWord(block);
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) out[y * 4 + x] = etcOpaqueWord(paint[etcPixelIndex(indices, x, y)]);
    }
}

void etc2DecodeBlockT(const uint8_t* block, uint32_t out[16]) {
    // The first red value is split: bits 4-3 of byte 0 are its upper half and bits 1-0 its lower
    // half. The bits skipped here still count in the sum that selected this mode.
    const EtcRgb first{etcExtend4(((block[0] >> 1) & 0xc) | (block[0] & 3)), etcExtend4(block[1] >> 4),
                       etcExtend4(block[1] & 0xf)};
    const EtcRgb second{etcExtend4(block[2] >> 4), etcExtend4(block[2] & 0xf), etcExtend4(block[3] >> 4)};
    // Bits 3-2 and bit 0 form the distance index. Bit 1 is left out because it is the mode bit,
    // which is set whenever this function is reached.
    const int32_t d = kEtcDistances[((block[3] >> 1) & 6) | (block[3] & 1)];
    // The order is fixed by the pixel index: only the second colour is spread by the distance, and
    // the first is used as it is.
    const EtcRgb paint[4] = {first, etcOffset(second, d), second, etcOffset(second, -d)};
    etcPaintPixels(block, paint, out);
}

void etc2DecodeBlockH(const uint8_t* block, uint32_t out[16]) {
    // The two 4-bit-per-channel colours run across byte boundaries, stepping over bits that only
    // matter to the overflow test. For example, g1 takes three bits from byte 0 and its lowest
    // from bit 4 of byte 1.
    const int32_t r1 = (block[0] >> 3) & 0xf;
    const int32_t g1 = ((block[0] & 7) << 1) | ((block[1] >> 4) & 1);
    const int32_t b1 = (block[1] & 8) | ((block[1] & 3) << 1) | (block[2] >> 7);
    const int32_t r2 = (block[2] >> 3) & 0xf;
    const int32_t g2 = ((block[2] & 7) << 1) | (block[3] >> 7);
    const int32_t b2 = (block[3] >> 3) & 0xf;
    // The distance index's low bit is whether colour 1 is at least colour 2 as 12-bit numbers.
    const int32_t low = (r1 << 8 | g1 << 4 | b1) >= (r2 << 8 | g2 << 4 | b2) ? 1 : 0;
    // Two index bits come from byte 3, around the mode bit, and the third from the colour order.
    // With both bits set and equal colours the index is 4 | 2 | 1 = 7, a distance of 64.
    const int32_t d = kEtcDistances[(block[3] & 4) | ((block[3] & 1) << 1) | low];
    const EtcRgb first{etcExtend4(r1), etcExtend4(g1), etcExtend4(b1)};
    const EtcRgb second{etcExtend4(r2), etcExtend4(g2), etcExtend4(b2)};
    const EtcRgb paint[4] = {etcOffset(first, d), etcOffset(first, -d), etcOffset(second, d), etcOffset(second, -d)};
    etcPaintPixels(block, paint, out);
}

// Planar mode has no pixel indices: all eight bytes hold three colours of 6, 7 and 6 bits, for the
// positions (0, 0), (4, 0) and (0, 4), and each pixel is interpolated from them.
void etc2DecodeBlockPlanar(const uint8_t* block, uint32_t out[16]) {
    const uint8_t* b = block;
    const EtcRgb origin{etcExtend6((b[0] >> 1) & 0x3f), etcExtend7(((b[0] & 1) << 6) | ((b[1] >> 1) & 0x3f)),
                        etcExtend6(((b[1] & 1) << 5) | (b[2] & 0x18) | ((b[2] & 3) << 1) | (b[3] >> 7))};
    const EtcRgb horizontal{etcExtend6(((b[3] >> 1) & 0x3e) | (b[3] & 1)), etcExtend7(b[4] >> 1),
                            etcExtend6(((b[4] & 1) << 5) | (b[5] >> 3))};
    const EtcRgb vertical{etcExtend6(((b[5] & 7) << 3) | (b[6] >> 5)), etcExtend7(((b[6] & 0x1f) << 2) | (b[7] >> 6)),
                          etcExtend6(b[7] & 0x3f)};
    const auto channel = [](int32_t o, int32_t h, int32_t v, int32_t x, int32_t y) {
        // Works in quarters, with 2 added to round. With o = 0 and h = 255, x = 3 on the top row
        // gives 767 >> 2 = 191. Far corners can overshoot: o = 255 with h = v = 0 gives -127 at
        // (3, 3), which etcOpaqueWord clamps to 0.
        return (x * (h - o) + y * (v - o) + 4 * o + 2) >> 2;
    };
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            out[y * 4 + x] = etcOpaqueWord({channel(origin.red, horizontal.red, vertical.red, x, y),
                                            channel(origin.green, horizontal.green, vertical.green, x, y),
                                            channel(origin.blue, horizontal.blue, vertical.blue, x, y)});
        }
    }
}

// Whether base (bits 3-7) plus its signed difference (bits 0-2) leaves 0..31.
bool etcSumOverflows(uint8_t byte) {
    // Byte 0xF9 is 31 + 1 = 32 and byte 0x04 is 0 - 4; both leave the range.
    const int32_t sum = (byte >> 3) + kEtcDeltas[byte & 7];
    return sum < 0 || sum > 31;
}

void etc2DecodeColourBlock(const uint8_t* block, uint32_t out[16]) {
    // The order of the tests matters: a red overflow selects T mode whatever green and blue do,
    // and green is tested before blue. With the mode bit clear the bytes hold nibbles, so no sum
    // is tested.
    if ((block[3] & 2) == 0) {
        etcDecodeSubblocks(block, out);
    } else if (etcSumOverflows(block[0])) {
        etc2DecodeBlockT(block, out);
    } else if (etcSumOverflows(block[1])) {
        etc2DecodeBlockH(block, out);
    } else if (etcSumOverflows(block[2])) {
        etc2DecodeBlockPlanar(block, out);
    } else {
        etcDecodeSubblocks(block, out);
    }
}

// An EAC alpha block over the alpha bytes of 16 decoded pixels: sixteen 3-bit indices, most
// significant bit first, in column-major pixel order.
void eacDecodeAlphaBlock(const uint8_t* block, uint32_t out[16]) {
    const EacProductTable& products = initEacTables();
    const int32_t base = block[0];
    // The whole second byte is the row number: multiplier in the high nibble, modifier table in
    // the low one.
    const std::array<int16_t, 8>& row = products[block[1]];
    uint64_t bits = 0;
    for (int32_t i = 2; i < 8; ++i) bits = bits << 8 | block[i];
    for (int32_t k = 0; k < 16; ++k) {
        const int32_t x = k / 4;
        const int32_t y = k % 4;
        // Pixel 0 has the top three of the 48 bits, hence the shift from 45 downwards. With base
        // 100 and second byte 0x2D, index 7 adds 2 * 9 and gives alpha 118; a multiplier of 0
        // leaves the base everywhere.
        const uint32_t alpha = static_cast<uint32_t>(etcClampByte(base + row[(bits >> (45 - 3 * k)) & 7]));
        uint32_t& pixel = out[y * 4 + x];
        pixel = (pixel & 0x00ffffffu) | alpha << 24;
    }
}

void etc2DecodeRgbaBlock(const uint8_t* block, uint32_t out[16]) {
    // Colour must come first, because it writes whole words with alpha 255 that the alpha pass
    // then overwrites. In the block itself the alpha half comes first.
    etc2DecodeColourBlock(block + 8, out);
    eacDecodeAlphaBlock(block, out);
}

}  // namespace

const EacProductTable& initEacTables() {
    // A local static is built once, on the first call, even when several threads arrive together;
    // later calls return the same table. The products lie between -225 and 210, so int16_t holds
    // them.
    static const EacProductTable table = [] {
        EacProductTable built{};
        for (int32_t m = 0; m < 16; ++m) {
            for (int32_t t = 0; t < 16; ++t) {
                for (int32_t i = 0; i < 8; ++i) built[m << 4 | t][i] = static_cast<int16_t>(m * kEacModifiers[t][i]);
            }
        }
        return built;
    }();
    return table;
}

const uint8_t* decodeEtc1Blocks(const uint8_t* blocks, uint32_t* pixels, int32_t width, int32_t height,
                                bool alphaFromGreen) {
    // With alphaFromGreen only the top byte of each pixel changes, so the colour must already be
    // in the pixels when this runs.
    return decodeBlockLevel<8>(blocks, pixels, width, height,
                               alphaFromGreen ? BlockPixelStore::AlphaFromGreen : BlockPixelStore::Whole,
                               etcDecodeSubblocks);
}

const uint8_t* decodeEtc2Blocks(const uint8_t* blocks, uint32_t* pixels, int32_t width, int32_t height, bool rgba) {
    if (rgba) return decodeBlockLevel<16>(blocks, pixels, width, height, BlockPixelStore::Whole, etc2DecodeRgbaBlock);
    return decodeBlockLevel<8>(blocks, pixels, width, height, BlockPixelStore::Whole, etc2DecodeColourBlock);
}

}  // namespace lumio
