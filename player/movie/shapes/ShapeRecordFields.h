#pragma once

#include <array>
#include <cstdint>

#include "base/geom/MATRIX.h"

namespace lumio {

class LmvReader;

// The fields of a shape definition's records as the tag stores them, read once for every reader of
// shapes: the software one (ShapeParser, which turns them into rasteriser fill records and device
// edges) and the GPU one (ShapeStyleReader and MorphStyleReader, which turn them into GPU fill
// records and tessellator input). Each reader keeps its own rules for what it accepts (which fill
// types, which indices, what a damaged tail means); the decoding of the bytes and bits is here.
// Every read goes through the LmvReader and is bounded by it.

// The largest stop count a gradient header holds (its low four bits).
inline constexpr uint32_t kShapeGradientStopSlots = 15;

// A style array's count: one byte, or 0xFF then a 16-bit count.
struct ShapeStyleCount {
    int32_t count = 0;
    bool escaped = false;
};
[[nodiscard]] ShapeStyleCount readShapeStyleCount(LmvReader& reader);

// A gradient fill after its type byte: the matrix, the header (spread in bits 6-7, interpolation
// in bits 4-5, stop count in bits 0-3), the stops, and the focal ratio of a focal gradient.
struct ShapeGradientFields {
    MATRIX matrix;
    uint8_t header = 0;
    uint32_t stopCount = 0;
    std::array<uint8_t, kShapeGradientStopSlots> ratios{};
    std::array<uint32_t, kShapeGradientStopSlots> colours{};  // 0xAARRGGBB
    int16_t focal = 0;
};
void readShapeGradientFields(LmvReader& reader, bool withAlpha, bool focal, ShapeGradientFields& out);

// A morph gradient fill after its type byte: both matrices, the header, the stops as start and end
// pairs (colours always with alpha), and both focal ratios of a focal gradient.
struct MorphGradientFields {
    MATRIX startMatrix;
    MATRIX endMatrix;
    uint8_t header = 0;
    uint32_t stopCount = 0;
    std::array<uint8_t, kShapeGradientStopSlots> startRatios{};
    std::array<uint32_t, kShapeGradientStopSlots> startColours{};
    std::array<uint8_t, kShapeGradientStopSlots> endRatios{};
    std::array<uint32_t, kShapeGradientStopSlots> endColours{};
    int16_t startFocal = 0;
    int16_t endFocal = 0;
};
void readMorphGradientFields(LmvReader& reader, bool focal, MorphGradientFields& out);

// A line style's head: its width (a morph line's start and end widths), and in the second line
// style form the flags word (first byte: start cap, join, fill flag, no-scale flags; second byte:
// end cap) with the miter limit of a miter join. The fill or colour that follows is read apart.
struct ShapeLineFields {
    uint16_t width = 0;
    uint16_t endWidth = 0;
    uint16_t flags = 0;
    uint16_t miterLimit = 0;
    bool hasMiterLimit = false;
};
// The join bits of the flags word, and their miter value.
inline constexpr uint16_t kShapeLineJoinMask = 0x0030;
inline constexpr uint16_t kShapeLineJoinMiter = 0x0020;
void readShapeLineFields(LmvReader& reader, bool morph, bool lineStyle2, ShapeLineFields& out);

// An edge record after its edge bit: straight (one delta, each axis present or zero) or curved (the
// control point's delta from the pen, then the anchor's from the control point), in twips.
struct ShapeEdgeFields {
    bool straight = true;
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t anchorDx = 0;
    int32_t anchorDy = 0;
};
void readShapeEdgeFields(LmvReader& reader, ShapeEdgeFields& out);

// A style-change record after its five flag bits (flags 0 is the end record; the caller decides
// what the new-styles flag means): the move (absolute twips) and the indices the flags announce
// (-1 where absent), each of the given widths.
struct ShapeStyleChangeFields {
    bool moved = false;
    int32_t moveX = 0;
    int32_t moveY = 0;
    int32_t fill0 = -1;
    int32_t fill1 = -1;
    int32_t line = -1;
};
inline constexpr uint32_t kShapeRecordMoveTo = 0x01;
inline constexpr uint32_t kShapeRecordFill0 = 0x02;
inline constexpr uint32_t kShapeRecordFill1 = 0x04;
inline constexpr uint32_t kShapeRecordLine = 0x08;
inline constexpr uint32_t kShapeRecordNewStyles = 0x10;
void readShapeStyleChangeFields(LmvReader& reader, uint32_t flags, uint32_t fillBits, uint32_t lineBits,
                                ShapeStyleChangeFields& out);

}  // namespace lumio
