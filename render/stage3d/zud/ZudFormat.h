#pragma once

#include <algorithm>
#include <cstdint>

namespace lumio {

// What a ZUD reader produces for each level (the target of ZudReader::parse).
enum class ZudTarget : int32_t {
    dxt = 0,          // the DXT block set (DXT1, or DXT5 for alpha formats)
    pvrtc = 1,        // the PVRTC block set
    etc1 = 2,         // the ETC1 block set (alpha formats: colour blocks, then the alpha image's)
    etc2 = 3,         // the ETC2 block set (version 3 and above)
    decodeAny = 4,    // pixels from the first block set present: DXT, PVRTC, ETC1, ETC2
    decodeDxt = 5,    // pixels from the DXT block set
    decodePvrtc = 6,  // pixels from the PVRTC block set
    decodeEtc1 = 7,   // pixels from the ETC1 block set
};
inline constexpr int32_t kZudTargetCount = 8;

// The GPU encodings a compressed level carries, in file order.
enum class ZudBlockSet : int32_t { Dxt = 0, Pvrtc = 1, Etc1 = 2, Etc2 = 3 };

// How the levels of a format are held.
enum class ZudStorage : uint8_t { JxrImage, RawPixels16, PackedBlocks, RawBlocks };

// The JPEG XR pixel formats a ZUD file uses, by the last byte of their identifier.
enum class ZudJxrFormat : uint8_t { None = 0, Gray8 = 0x08, Bgr555 = 0x09, Bgr565 = 0x0a, Bgr24 = 0x0c, Bgra32 = 0x0f };

struct ZudFormatInfo {
    ZudStorage storage;
    bool hasAlpha;
    bool lumaChroma;
    bool etc2AllModes;
    ZudJxrFormat levelImageFormat;
};

inline constexpr int32_t kZudFormatCount = 14;
inline constexpr ZudFormatInfo kZudFormats[kZudFormatCount] = {
#define ZUD_FORMAT(code, storage, hasAlpha, lumaChroma, etc2AllModes, image) \
    {ZudStorage::storage, hasAlpha, lumaChroma, etc2AllModes, ZudJxrFormat::image},
#include "render/stage3d/zud/ZudFormats.def"
#undef ZUD_FORMAT
};

[[nodiscard]] constexpr bool zudIsCompressed(int32_t code) {
    const ZudStorage storage = kZudFormats[code].storage;
    return storage == ZudStorage::PackedBlocks || storage == ZudStorage::RawBlocks;
}

// The sides of one level and its block grids: 4 x 4 blocks for DXT and ETC (at least 1 x 1) and for
// PVRTC (at least 2 x 2).
struct ZudLevelGeometry {
    int32_t width = 1;
    int32_t height = 1;
    int32_t blocksWide = 1;
    int32_t blocksHigh = 1;
    int32_t pvrtcWide = 2;
    int32_t pvrtcHigh = 2;

    [[nodiscard]] constexpr int64_t blockCount() const { return int64_t{blocksWide} * blocksHigh; }
    [[nodiscard]] constexpr int64_t pvrtcCount() const { return int64_t{pvrtcWide} * pvrtcHigh; }
    [[nodiscard]] constexpr int64_t pixelCount() const { return int64_t{width} * height; }
};

// Level `level` of a texture of log2 sides (log2Width, log2Height): the sides halve, never below 1.
[[nodiscard]] constexpr ZudLevelGeometry zudLevelGeometry(int32_t log2Width, int32_t log2Height, int32_t level) {
    ZudLevelGeometry g;
    g.width = 1 << std::max(log2Width - level, 0);
    g.height = 1 << std::max(log2Height - level, 0);
    g.blocksWide = std::max(1, g.width / 4);
    g.blocksHigh = std::max(1, g.height / 4);
    g.pvrtcWide = std::max(2, g.width / 4);
    g.pvrtcHigh = std::max(2, g.height / 4);
    return g;
}

// The bytes one raw block set of a compressed format holds for a level (codes 3, 5 and 11).
[[nodiscard]] constexpr int64_t zudRawBlockSetBytes(ZudBlockSet set, bool hasAlpha, const ZudLevelGeometry& g) {
    if (set == ZudBlockSet::Pvrtc) return 8 * g.pvrtcCount();
    return (hasAlpha ? 16 : 8) * g.blockCount();
}

// The bytes one level of one face takes in the reader's output for a format code and target.
[[nodiscard]] constexpr int64_t zudOutputLevelBytes(int32_t code, ZudTarget target, const ZudLevelGeometry& g) {
    const ZudFormatInfo& format = kZudFormats[code];
    if (!zudIsCompressed(code)) {
        const bool sixteenBit = format.storage == ZudStorage::RawPixels16 || code == 6 || code == 8;
        return g.pixelCount() * (sixteenBit ? 2 : 4);
    }
    switch (target) {
        case ZudTarget::dxt:
        case ZudTarget::etc1: return (format.hasAlpha ? 16 : 8) * g.blockCount();
        case ZudTarget::etc2:
            // Formats with every ETC2 mode get room for their mode bits too (left zero).
            return (format.hasAlpha ? 16 : 8) * g.blockCount() + (format.etc2AllModes ? g.blockCount() / 4 : 0);
        case ZudTarget::pvrtc: return 8 * g.pvrtcCount();  // refused for luma-chroma formats
        default: return g.pixelCount() * 4;
    }
}

}  // namespace lumio
