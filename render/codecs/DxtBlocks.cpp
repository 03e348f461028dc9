/*
 * Expands DXT1 and DXT5 blocks into 32-bit words and converts luma-chroma pixels to colour. The
 * two level decoders hand a per-block function to decodeBlockLevel, which walks the blocks and
 * places their pixels. Each per-block function builds a small palette from the block's endpoints
 * and then looks up every pixel by its packed index. The colour conversion is a separate pass over
 * pixels that are already decoded.
 */
#include "render/codecs/DxtBlocks.h"

#include <algorithm>

#include "render/codecs/BlockLevel.h"

namespace lumio {

namespace {

uint16_t dxtLoad16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

// Each byte is widened to unsigned before shifting, so a top byte of 128 or more does not reach a
// sign bit.
uint32_t dxtLoad32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

struct DxtRgb {
    uint32_t red, green, blue;
};

// A 5-6-5 endpoint widened to 8 bits a channel by repeating its top bits.
DxtRgb dxtExpand565(uint16_t colour) {
    const uint32_t r5 = colour >> 11;
    const uint32_t g6 = (colour >> 5) & 0x3f;
    const uint32_t b5 = colour & 0x1f;
    return {(r5 << 3) | (r5 >> 2), (g6 << 2) | (g6 >> 4), (b5 << 3) | (b5 >> 2)};
}

uint32_t dxtWord(const DxtRgb& c) { return c.red << 16 | c.green << 8 | c.blue; }

// The four colours of an 8-byte colour block, without alpha: four colours when c0 > c1, else three and
// black.
void dxtColourPalette(const uint8_t* block, uint32_t palette[4]) {
    const uint16_t c0 = dxtLoad16(block);
    const uint16_t c1 = dxtLoad16(block + 2);
    const DxtRgb e0 = dxtExpand565(c0);
    const DxtRgb e1 = dxtExpand565(c1);
    palette[0] = dxtWord(e0);
    palette[1] = dxtWord(e1);
    if (c0 > c1) {
        // Adding 1 before dividing by 3 rounds to nearest: endpoints 255 and 0 give 170 here and
        // 85 in the next entry.
        palette[2] = dxtWord({(2 * e0.red + e1.red + 1) / 3, (2 * e0.green + e1.green + 1) / 3, (2 * e0.blue + e1.blue + 1) / 3});
        palette[3] = dxtWord({(e0.red + 2 * e1.red + 1) / 3, (e0.green + 2 * e1.green + 1) / 3, (e0.blue + 2 * e1.blue + 1) / 3});
    } else {
        palette[2] = dxtWord({(e0.red + e1.red) / 2, (e0.green + e1.green) / 2, (e0.blue + e1.blue) / 2});
        palette[3] = 0;
    }
}

// The eight alphas of a DXT5 alpha block.
void dxtAlphaPalette(const uint8_t* block, uint32_t alphas[8]) {
    const uint32_t a0 = block[0];
    const uint32_t a1 = block[1];
    alphas[0] = a0;
    alphas[1] = a1;
    if (a0 > a1) {
        // For a0 = 255 and a1 = 0, k = 1 gives (6 * 255 + 3) / 7 = 219 as alpha 2.
        for (uint32_t k = 1; k <= 6; ++k) alphas[k + 1] = ((7 - k) * a0 + k * a1 + 3) / 7;
    } else {
        for (uint32_t k = 1; k <= 4; ++k) alphas[k + 1] = ((5 - k) * a0 + k * a1 + 2) / 5;
        alphas[6] = 0;
        alphas[7] = 255;
    }
}

void dxt1DecodeBlock(const uint8_t* block, uint32_t out[16]) {
    uint32_t palette[4];
    dxtColourPalette(block, palette);
    const uint32_t indices = dxtLoad32(block + 4);
    // Palette entries have a zero top byte, so the OR is enough to set alpha.
    for (int32_t p = 0; p < 16; ++p) out[p] = 0xff000000u | palette[(indices >> (2 * p)) & 3];
}

void dxt5DecodeBlock(const uint8_t* block, uint32_t out[16]) {
    uint32_t alphas[8];
    dxtAlphaPalette(block, alphas);
    // The 48 index bits need a 64-bit word because some indices cross the 32-bit boundary: pixel
    // 10 uses bits 30 to 32.
    const uint64_t alphaBits = static_cast<uint64_t>(dxtLoad32(block + 2)) | static_cast<uint64_t>(dxtLoad16(block + 6)) << 32;
    uint32_t palette[4];
    dxtColourPalette(block + 8, palette);
    const uint32_t indices = dxtLoad32(block + 12);
    for (int32_t p = 0; p < 16; ++p) {
        out[p] = alphas[(alphaBits >> (3 * p)) & 7] << 24 | palette[(indices >> (2 * p)) & 3];
    }
}

uint32_t dxtClampByte(int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); }

}  // namespace

const uint8_t* decodeDxt1Blocks(const uint8_t* blocks, uint32_t* pixels, int32_t width, int32_t height) {
    return decodeBlockLevel<8>(blocks, pixels, width, height, BlockPixelStore::Whole, dxt1DecodeBlock);
}

const uint8_t* decodeDxt5Blocks(const uint8_t* blocks, uint32_t* pixels, int32_t width, int32_t height) {
    return decodeBlockLevel<16>(blocks, pixels, width, height, BlockPixelStore::Whole, dxt5DecodeBlock);
}

void ycocgToBgra(const uint32_t* source, uint32_t* destination, int32_t width, int32_t height) {
    const int64_t count = int64_t{width} * height;
    for (int64_t i = 0; i < count; ++i) {
        // The whole word is read before its slot is written, which is what allows converting in
        // place.
        const uint32_t s = source[i];
        const int32_t s0 = static_cast<int32_t>(s & 0xff);
        const int32_t s1 = static_cast<int32_t>((s >> 8) & 0xff);
        const int32_t s2 = static_cast<int32_t>((s >> 16) & 0xff);
        const int32_t s3 = static_cast<int32_t>(s >> 24);
        // Both chroma offsets of 128 are subtracted here, hence + 256; in red they cancel, and in
        // green only the one in s1 counts. With s1 = s2 = 128, all three channels equal s3.
        const uint32_t blue = dxtClampByte(s3 - s2 - s1 + 256);
        const uint32_t green = dxtClampByte(s3 + s1 - 128);
        const uint32_t red = dxtClampByte(s3 + s2 - s1);
        destination[i] = static_cast<uint32_t>(s0) << 24 | red << 16 | green << 8 | blue;
    }
}

}  // namespace lumio
