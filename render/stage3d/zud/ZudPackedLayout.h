#pragma once

#include <cstdint>
#include <span>

#include "render/stage3d/zud/ZudFormat.h"

namespace lumio {

// The blocks one block set of a level is rebuilt into: blockBytes each (16-byte blocks are an 8-byte
// alpha block, then the 8-byte colour block), wide x high of them; PVRTC blocks lie in twiddled order.
// An ETC1 set with alpha is the colour image's block rows, then the alpha image's (high = 2 bh).
struct ZudBlockGrid {
    int32_t blockBytes = 8;
    int32_t wide = 1;
    int32_t high = 1;
    bool twiddled = false;

    [[nodiscard]] constexpr int64_t count() const { return int64_t{wide} * high; }
    [[nodiscard]] constexpr int64_t bytes() const { return count() * blockBytes; }
    // Where the colour block starts inside a block.
    [[nodiscard]] constexpr int32_t colourOffset() const { return blockBytes == 16 ? 8 : 0; }
};

[[nodiscard]] constexpr ZudBlockGrid zudBlockGrid(ZudBlockSet set, bool hasAlpha, const ZudLevelGeometry& g) {
    switch (set) {
        case ZudBlockSet::Pvrtc: return {8, g.pvrtcWide, g.pvrtcHigh, true};
        case ZudBlockSet::Etc1: return {8, g.blocksWide, g.blocksHigh * (hasAlpha ? 2 : 1), false};
        default: return {hasAlpha ? 16 : 8, g.blocksWide, g.blocksHigh, false};
    }
}

// The pieces of a packed block set: LZMA streams of one element a block, and JPEG XR endpoint images.
enum class ZudPiece : uint8_t {
    DxtAlphaIndices,         // stream, 6 bytes: b2-b7
    DxtAlphaEndpoints,       // image 8bppGray: first value b0, second b1
    DxtColourIndices,        // stream, 4 bytes: colour block bytes 4-7
    DxtColourEndpoints,      // image 565: colour block bytes 0-1, then 2-3
    PvrtcFlags,              // stream, 1 byte: modulation mode and the two colours' opaque bits
    PvrtcModulation,         // stream, 4 bytes: b0-b3
    PvrtcColours,            // image 555: colour word (b4-b7) bits 1-14, then 16-30
    EtcControl,              // stream, 1 byte: ORed into colour block byte 3
    EtcModes,                // stream, 2 bits a block: ETC2 mode into colour block byte 7
    EtcIndices,              // stream, 4 bytes: colour block bytes 4-7
    EtcIndicesAfterColours,  // as EtcIndices, applied once the colours are in
    Etc1BaseColours,         // image 555 (ETC1 rules)
    Etc2Colours,             // image 24bppBGR (ETC2 rules)
    EacControl,              // stream, 1 byte: ORed into b1
    EacIndices,              // stream, 6 bytes: b2-b7
    EacBases,                // image 8bppGray, one pixel a block: b0
};

// The LZMA element bytes of a stream piece (EtcModes: 0, it packs four blocks a byte), and the JPEG XR
// format of an image piece (None for streams).
[[nodiscard]] constexpr int32_t zudPieceElementBytes(ZudPiece piece) {
    switch (piece) {
        case ZudPiece::DxtAlphaIndices:
        case ZudPiece::EacIndices: return 6;
        case ZudPiece::DxtColourIndices:
        case ZudPiece::PvrtcModulation:
        case ZudPiece::EtcIndices:
        case ZudPiece::EtcIndicesAfterColours: return 4;
        case ZudPiece::PvrtcFlags:
        case ZudPiece::EtcControl:
        case ZudPiece::EacControl: return 1;
        default: return 0;
    }
}

[[nodiscard]] constexpr ZudJxrFormat zudPieceImageFormat(ZudPiece piece) {
    switch (piece) {
        case ZudPiece::DxtAlphaEndpoints:
        case ZudPiece::EacBases: return ZudJxrFormat::Gray8;
        case ZudPiece::DxtColourEndpoints: return ZudJxrFormat::Bgr565;
        case ZudPiece::PvrtcColours:
        case ZudPiece::Etc1BaseColours: return ZudJxrFormat::Bgr555;
        case ZudPiece::Etc2Colours: return ZudJxrFormat::Bgr24;
        default: return ZudJxrFormat::None;
    }
}

// The decoded bytes of a stream piece over a grid.
[[nodiscard]] constexpr int64_t zudPieceStreamBytes(ZudPiece piece, const ZudBlockGrid& grid) {
    return piece == ZudPiece::EtcModes ? (grid.count() + 3) / 4 : grid.count() * zudPieceElementBytes(piece);
}

// The largest size of an image piece: a pixel a block for alpha bases, else two rows of pixels a block
// row (first colours above, second colours below).
[[nodiscard]] constexpr int32_t zudPieceImageHeight(ZudPiece piece, const ZudBlockGrid& grid) {
    return piece == ZudPiece::EacBases ? grid.high : 2 * grid.high;
}

namespace zudpieces {
using P = ZudPiece;
inline constexpr P kDxt1[] = {P::DxtColourIndices, P::DxtColourEndpoints};
inline constexpr P kDxt5[] = {P::DxtAlphaIndices, P::DxtAlphaEndpoints, P::DxtColourIndices, P::DxtColourEndpoints};
inline constexpr P kPvrtc[] = {P::PvrtcFlags, P::PvrtcModulation, P::PvrtcColours};
inline constexpr P kEtc1[] = {P::EtcControl, P::EtcIndices, P::Etc1BaseColours};
inline constexpr P kEtc2[] = {P::EtcControl, P::EtcIndices, P::Etc2Colours};
inline constexpr P kEtc2AllModes[] = {P::EtcControl, P::EtcModes, P::EtcIndicesAfterColours, P::Etc2Colours};
inline constexpr P kEtc2Rgba[] = {P::EacControl, P::EacIndices, P::EacBases,
                                  P::EtcControl, P::EtcIndices, P::Etc2Colours};
inline constexpr P kEtc2RgbaAllModes[] = {
    P::EacControl, P::EacIndices, P::EacBases, P::EtcControl, P::EtcModes, P::EtcIndicesAfterColours, P::Etc2Colours};
}  // namespace zudpieces

// The pieces of a packed block set of a format code, in file order.
[[nodiscard]] constexpr std::span<const ZudPiece> zudPackedPieces(ZudBlockSet set, int32_t code) {
    using namespace zudpieces;
    const bool alpha = kZudFormats[code].hasAlpha;
    const bool allModes = kZudFormats[code].etc2AllModes;
    switch (set) {
        case ZudBlockSet::Dxt: return alpha ? std::span<const P>(kDxt5) : std::span<const P>(kDxt1);
        case ZudBlockSet::Pvrtc: return kPvrtc;
        case ZudBlockSet::Etc1: return kEtc1;
        case ZudBlockSet::Etc2:
            if (alpha) return allModes ? std::span<const P>(kEtc2RgbaAllModes) : std::span<const P>(kEtc2Rgba);
            return allModes ? std::span<const P>(kEtc2AllModes) : std::span<const P>(kEtc2);
    }
    return {};
}

}  // namespace lumio
