/*
 * Fills the endpoint fields of DXT, PVRTC, ETC1, ETC2 and EAC blocks from the pixels of a decoded
 * image. scatterZudEndpoints walks the image top to bottom, finds each pixel's block, splits the
 * pixel into samples and hands them to the helper for the piece. The ETC and PVRTC helpers OR
 * their bits in, so the fields they fill must start at zero, while bits set earlier, such as the
 * ETC differential flag in byte 3, survive and steer the packing. First colours must land before
 * second ones, because a clamped ETC delta is measured against the base already in the block.
 */
#include "render/stage3d/zud/ZudEndpointScatter.h"

#include <algorithm>

#include "render/codecs/PvrtcBlocks.h"

namespace lumio {

namespace {

// ETC2 modes as the mode stream numbers them.
enum class Etc2Mode : uint8_t { T = 0, H = 1, Differential = 2, Planar = 3, Individual = 4 };

// The bits that make a T, H or planar block's differential reading overflow, as ETC2 uses to select
// those modes: 4 (no carry) or 0xE0, by the colour bits that share the byte.
uint32_t overflowT(uint32_t red) {
    // With a = red bits 7-6 and c = bits 5-4, the filler 4 reads as base a plus delta c - 4, below
    // 0 while a + c < 4; 0xe0 reads as base 28 + a plus delta c, above 31 otherwise. Red 0x70 has
    // a = 1, c = 3, so 0xe0 gives 29 + 3 = 32.
    switch (red >> 6) {
        case 0: return 4;
        case 1: return ((red >> 4) & 3) == 3 ? 0xe0 : 4;
        case 2: return (red & 0x20) ? 0xe0 : 4;
        default: return (red & 0x30) ? 0xe0 : 4;
    }
}

// The same test as overflowT on byte 1 of an H block, where the low base bits are green bit 4 and
// blue bit 7 (e) and the low delta bits are blue bits 6-5 (f).
uint32_t overflowH(uint32_t green, uint32_t blue) {
    const uint32_t e = (blue >> 7) | ((green >> 3) & 2);
    const uint32_t f = (blue >> 5) & 3;
    switch (e) {
        case 0: return 4;
        case 1: return f == 3 ? 0xe0 : 4;
        case 2: return (blue & 0x40) ? 0xe0 : 4;
        default: return f != 0 ? 0xe0 : 4;
    }
}

// The same test on byte 2 of a planar block: blue bits 6-5 are the low base bits, bits 4-3 the low
// delta bits.
uint32_t overflowPlanar(uint32_t blue) {
    switch ((blue >> 5) & 3) {
        case 0: return 4;
        case 1: return ((blue >> 3) & 3) == 3 ? 0xe0 : 4;
        case 2: return (blue & 0x10) ? 0xe0 : 4;
        default: return (blue & 0x18) ? 0xe0 : 4;
    }
}

// Gives a three-bit two's complement delta. A colour too far from the base is pulled to the
// nearest reachable one: value 20 on base 10 stores 3 and so decodes as 13; value 10 on base 14
// stores -4 as binary 100.
uint8_t etcClampedDelta(int32_t value, int32_t base) {
    return static_cast<uint8_t>(std::clamp(value - base, -4, 3) & 7);
}

void orEtcBytes(uint8_t* b, uint32_t b0, uint32_t b1, uint32_t b2, uint32_t b3) {
    b[0] |= static_cast<uint8_t>(b0);
    b[1] |= static_cast<uint8_t>(b1);
    b[2] |= static_cast<uint8_t>(b2);
    b[3] |= static_cast<uint8_t>(b3);
}

void scatterEtc1(const ZudSamples& s, bool second, uint8_t* b) {
    const bool differential = (b[3] & 2) != 0;
    // The flag must already be in byte 3 when the first colour arrives, since it decides between
    // two 4-bit colours and a 5-bit base with a delta.
    if (!differential) {
        // Individual colours have four bits, so the lowest bit of each 5-bit sample is dropped.
        const int shift = second ? 0 : 4;
        orEtcBytes(b, (s.c2 >> 1) << shift, (s.c1 >> 1) << shift, (s.c0 >> 1) << shift, 0);
    } else if (!second) {
        orEtcBytes(b, s.c2 << 3, s.c1 << 3, s.c0 << 3, 0);
    } else {
        orEtcBytes(b, etcClampedDelta(static_cast<int32_t>(s.c2), b[0] >> 3),
                   etcClampedDelta(static_cast<int32_t>(s.c1), b[1] >> 3),
                   etcClampedDelta(static_cast<int32_t>(s.c0), b[2] >> 3), 0);
    }
}

void scatterEtc2Planar(const ZudSamples& s, uint8_t* b) {
    // Bit 7 of bytes 0 and 1 copies the sign bit of the delta read from that byte. A negative
    // delta then meets a base of at least 16 and a positive one a base below 16, so red and green
    // stay in range and only blue overflows, which selects planar.
    orEtcBytes(b, ((s.c2 >> 2) << 1) | ((s.c2 << 4) & 0x80) | (s.c1 >> 7),
               (s.c1 & 0x7e) | ((s.c1 << 5) & 0x80) | (s.c0 >> 7),
               (((s.c0 >> 5) & 3) << 3) | ((s.c0 >> 3) & 3) | overflowPlanar(s.c0), ((s.c0 >> 2) & 1) << 7);
}

// One colour of an ETC2 colour block (b: its 8 bytes). The mode comes from the mode stream (left in
// byte 7) for formats with every mode, else from the colour's own samples' low bits.
void scatterEtc2(const ZudSamples& s, bool second, bool allModes, uint8_t* b) {
    Etc2Mode mode = Etc2Mode::Individual;
    if (b[3] & 2) {
        if (allModes) {
            // Two bits reach only modes 0 to 3; Individual comes solely from a clear differential
            // flag. The helpers write bytes 0 to 3, so the mode is still there for the second
            // colour.
            mode = static_cast<Etc2Mode>(b[7] & 3);
        } else if ((s.c2 & 3) == 0) {
            // The marks sit in the two lowest sample bits, which the packing below drops.
            mode = Etc2Mode::T;
        } else if ((s.c2 & 3) == 2) {
            mode = Etc2Mode::Differential;
        } else {
            mode = (s.c0 & 3) == 3 ? Etc2Mode::Planar : Etc2Mode::H;
        }
    }
    switch (mode) {
        case Etc2Mode::Individual:
            if (second) {
                orEtcBytes(b, s.c2 >> 4, s.c1 >> 4, s.c0 >> 4, 0);
            } else {
                orEtcBytes(b, s.c2 & 0xf0, s.c1 & 0xf0, s.c0 & 0xf0, 0);
            }
            break;
        case Etc2Mode::Differential:
            if (!second) {
                orEtcBytes(b, s.c2 & 0xf8, s.c1 & 0xf8, s.c0 & 0xf8, 0);
            } else if (allModes) {
                orEtcBytes(b, etcClampedDelta(static_cast<int32_t>(s.c2 >> 3), b[0] >> 3),
                           etcClampedDelta(static_cast<int32_t>(s.c1 >> 3), b[1] >> 3),
                           etcClampedDelta(static_cast<int32_t>(s.c0 >> 3), b[2] >> 3), 0);
            } else {
                // Here the sample's top three bits already are the delta, so nothing is measured
                // against the base.
                orEtcBytes(b, s.c2 >> 5, s.c1 >> 5, s.c0 >> 5, 0);
            }
            break;
        case Etc2Mode::T:
            if (second) {
                orEtcBytes(b, 0, 0, (s.c2 & 0xf0) | (s.c1 >> 4), s.c0 & 0xf0);
            } else {
                orEtcBytes(b, (((s.c2 >> 6) & 3) << 3) | ((s.c2 >> 4) & 3) | overflowT(s.c2),
                           (s.c1 & 0xf0) | (s.c0 >> 4), 0, 0);
            }
            break;
        case Etc2Mode::H:
            if (second) {
                orEtcBytes(b, 0, 0, ((s.c2 >> 4) << 3) | (s.c1 >> 5), (((s.c1 >> 4) & 1) << 7) | ((s.c0 >> 4) << 3));
            } else {
                // Bit 7 of byte 0 repeats the delta's sign bit to keep red in range, as an
                // overflowing red would select T before green is looked at. With c1 = 0x80 and c2
                // = 0 the byte is 0x84: base 16, delta -4, sum 12.
                orEtcBytes(b, (s.c1 & 0x80) | ((s.c2 >> 4) << 3) | (s.c1 >> 5),
                           (s.c1 & 0x10) | ((s.c0 >> 7) << 3) | ((s.c0 >> 5) & 3) | overflowH(s.c1, s.c0),
                           ((s.c0 >> 4) & 1) << 7, 0);
            }
            break;
        case Etc2Mode::Planar:
            // The second colour of a planar block is carried by the index word when every mode is used.
            if (!second || !allModes) scatterEtc2Planar(s, b);
            break;
    }
}

void scatterPvrtc(const ZudSamples& s, bool second, bool opaque, uint8_t* b) {
    uint32_t word = b[4] | uint32_t{b[5]} << 8 | uint32_t{b[6]} << 16 | uint32_t{b[7]} << 24;
    if (second) {
        word |= ((s.c2 << 10) | (s.c1 << 5) | s.c0) << 16 | (opaque ? 0x80000000u : 0);
    } else {
        // Bit 0 of the word is the block's modulation flag, not colour, so the lowest bit of c0 is
        // masked off to leave the flag as it was.
        word |= (s.c2 << 10) | (s.c1 << 5) | (s.c0 & 0x1e) | (opaque ? 0x8000u : 0);
    }
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(word >> (8 * i));
}

}  // namespace

void scatterZudEndpoints(ZudPiece piece, int32_t code, const ZudDecodedImage& image, int32_t namedHeight,
                         const ZudBlockGrid& grid, uint8_t* blocks) {
    const int32_t pixelBytes = zudJxrPixelBytes(image.format);
    // An alpha-base image has no lower half; this value lies past its last row, so second stays
    // false.
    const int32_t half = piece == ZudPiece::EacBases ? image.height + grid.high : namedHeight / 2;
    const bool opaque = !kZudFormats[code].hasAlpha;
    const bool allModes = kZudFormats[code].etc2AllModes;
    for (int32_t y = 0; y < image.height; ++y) {
        const bool second = y >= half;
        const int32_t row = second ? y - half : y;
        // Skips the padding rows of either half. With namedHeight 8 and a grid 3 blocks high, rows
        // 0-2 give first colours, 4-6 second colours, and 3 and 7 are passed over.
        if (row >= grid.high) continue;
        const uint8_t* pixel = image.bytes + int64_t{y} * image.width * pixelBytes;
        for (int32_t x = 0; x < image.width && x < grid.wide; ++x, pixel += pixelBytes) {
            const uint32_t index =
                grid.twiddled ? pvrtcBlockIndex(static_cast<uint32_t>(grid.high), static_cast<uint32_t>(grid.wide),
                                                static_cast<uint32_t>(row), static_cast<uint32_t>(x))
                              : static_cast<uint32_t>(row * grid.wide + x);
            uint8_t* b = blocks + int64_t{index} * grid.blockBytes;
            uint8_t* colour = b + grid.colourOffset();
            const ZudSamples s = zudPixelSamples(image.format, pixel);
            switch (piece) {
                case ZudPiece::DxtAlphaEndpoints: b[second ? 1 : 0] = static_cast<uint8_t>(s.c0); break;
                case ZudPiece::DxtColourEndpoints: {
                    const uint32_t colour565 = (s.c2 << 11) | (s.c1 << 5) | s.c0;
                    // DXT stores each 565 endpoint low byte first, the first in bytes 0-1 and the
                    // second in bytes 2-3.
                    colour[second ? 2 : 0] = static_cast<uint8_t>(colour565);
                    colour[second ? 3 : 1] = static_cast<uint8_t>(colour565 >> 8);
                    break;
                }
                case ZudPiece::PvrtcColours: scatterPvrtc(s, second, opaque, b); break;
                case ZudPiece::Etc1BaseColours: scatterEtc1(s, second, b); break;
                case ZudPiece::Etc2Colours: scatterEtc2(s, second, allModes, colour); break;
                case ZudPiece::EacBases: b[0] = static_cast<uint8_t>(s.c0); break;
                default: break;
            }
        }
    }
}

}  // namespace lumio
