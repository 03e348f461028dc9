/*
 * Builds the PVR header that the reader puts in front of its texture data. pvrPixelKind picks the
 * pixel description from the format code or, for block formats, from the target; writeZudPvrHeader
 * adds the flags for levels, cube map and luma-chroma and stores each word through
 * putPvrHeaderWord. The caller must have settled the target, alpha, level count and output size
 * first.
 */
#include "render/stage3d/zud/ZudPvrHeader.h"

#include <cstring>

namespace lumio {

namespace {

// The pixel description of one kind of output: bits a pixel, the channels' maximum values (not masks
// shifted to their places) and the flags it adds (pixel type in the low byte).
struct ZudPvrPixelKind {
    uint32_t bitCount;
    uint32_t red, green, blue, alpha;
    uint32_t flags;
};

constexpr uint32_t kPvrAllOnes = 0xffffffffu;
constexpr ZudPvrPixelKind kPvrBgra32Opaque{32, 0xff, 0xff, 0xff, 0, 0x15};
constexpr ZudPvrPixelKind kPvrBgra32{32, 0xff, 0xff, 0xff, 0xff, 0x12};
constexpr ZudPvrPixelKind kPvrRgba4444{16, 0x0f, 0x0f, 0x0f, 0x0f, 0x10010};
constexpr ZudPvrPixelKind kPvrRgb565{16, 0x1f, 0x3f, 0x1f, 0, 0x10013};

ZudPvrPixelKind pvrPixelKind(int32_t code, ZudTarget target, bool hasAlpha) {
    // These codes hold plain pixels, so their description ignores the target; the other codes
    // depend on it.
    switch (code) {
        case 0: return kPvrBgra32Opaque;
        case 1: return kPvrBgra32;
        case 6:
        case 7: return kPvrRgba4444;
        case 8:
        case 9: return kPvrRgb565;
        default: break;
    }
    const uint32_t alphaMask = hasAlpha ? kPvrAllOnes : 0;
    // Bits a pixel follow from the 4 x 4 block: 16 bytes with alpha are 128 / 16 = 8 bits, 8 bytes
    // without are 4. PVRTC stays at 4 below, since its blocks are 8 bytes either way.
    const uint32_t blockBits = hasAlpha ? 8 : 4;
    switch (target) {
        case ZudTarget::dxt:
            return {blockBits, kPvrAllOnes, kPvrAllOnes, kPvrAllOnes, alphaMask, hasAlpha ? 0x24u : 0x20u};
        case ZudTarget::pvrtc: return {4, kPvrAllOnes, kPvrAllOnes, kPvrAllOnes, alphaMask, 0x10219};
        case ZudTarget::etc1: return {blockBits, kPvrAllOnes, kPvrAllOnes, kPvrAllOnes, alphaMask, 0x10036};
        case ZudTarget::etc2:
            return {blockBits, kPvrAllOnes, kPvrAllOnes, kPvrAllOnes, alphaMask, hasAlpha ? 0x10038u : 0x10037u};
        // The decoding targets end here, as their output is 32-bit pixels rather than blocks.
        default: return kPvrBgra32Opaque;
    }
}

void putPvrHeaderWord(uint8_t* out, size_t offset, uint32_t value) {
    // Bytes are stored one by one, lowest first, so the result doesn't depend on the host's byte
    // order or on out being aligned.
    for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

void writeZudPvrHeader(const ZudPvrHeaderFields& fields, uint8_t* out) {
    // Bit 7 is the cube map mark and must be masked off first: 0x8A is code 10 with a cube map,
    // and gets both flags below.
    const int32_t code = static_cast<int32_t>(fields.formatByte & 0x7f);
    const ZudPvrPixelKind kind = pvrPixelKind(code, fields.target, fields.hasAlpha);
    uint32_t flags = kind.flags;
    if (fields.levelCount != 1) flags |= kZudPvrMipmapped;
    if (code == 10 || code == 11) flags |= kZudPvrLumaChroma;
    if (fields.formatByte & 0x80) flags |= kZudPvrCubeMap;
    std::memset(out, 0, kZudPvrHeaderBytes);
    putPvrHeaderWord(out, 0, kZudPvrHeaderBytes);
    putPvrHeaderWord(out, 4, 1u << fields.log2Height);
    putPvrHeaderWord(out, 8, 1u << fields.log2Width);
    // Counts the levels below the first: 1 level gives 0 and no mipmap flag, 11 levels give 10.
    putPvrHeaderWord(out, 12, static_cast<uint32_t>(fields.levelCount - 1));
    putPvrHeaderWord(out, 16, flags);
    // The size of the data alone, over all faces and levels: an output of 2100 bytes is stored as
    // 2048.
    putPvrHeaderWord(out, 20, static_cast<uint32_t>(fields.outputSize) - static_cast<uint32_t>(kZudPvrHeaderBytes));
    putPvrHeaderWord(out, 24, kind.bitCount);
    putPvrHeaderWord(out, 28, kind.red);
    putPvrHeaderWord(out, 32, kind.green);
    putPvrHeaderWord(out, 36, kind.blue);
    putPvrHeaderWord(out, 40, kind.alpha);
    putPvrHeaderWord(out, 44, kZudPvrMagic);
    putPvrHeaderWord(out, 48, 1);
}

}  // namespace lumio
