/*
 * Decodes the fields of style counts, gradients, line styles, edges and style changes from an
 * LmvReader into plain structs, without judging the values. The functions keep no state: the
 * reader's position is all that carries over, so calls must follow stream order, with the type
 * byte, edge bit or flag bits already consumed. The reader's error flag is not tested here; that
 * is left to the caller.
 */
#include "player/movie/shapes/ShapeRecordFields.h"

#include "player/movie/LmvReader.h"

namespace lumio {

// The escape is noted before the count is replaced, so it stays set whatever the 16-bit value is.
// The bytes FF 2C 01 give 0x012C, a count of 300.
ShapeStyleCount readShapeStyleCount(LmvReader& reader) {
    ShapeStyleCount out;
    out.count = reader.readU8();
    out.escaped = out.count == 0xFF;
    if (out.escaped) out.count = reader.readU16();
    return out;
}

void readShapeGradientFields(LmvReader& reader, bool withAlpha, bool focal, ShapeGradientFields& out) {
    reader.readMatrix(out.matrix);
    out.header = reader.readU8();
    // The mask caps the count at 15, the size of the stop arrays, so the loop cannot overrun them.
    out.stopCount = out.header & 0x0F;
    for (uint32_t i = 0; i < out.stopCount; ++i) {
        out.ratios[i] = reader.readU8();
        out.colours[i] = reader.readRGBA(withAlpha);
    }
    // The focal ratio is stored after the stops. For other gradients out.focal keeps the value it
    // came in with.
    if (focal) out.focal = reader.readS16();
}

void readMorphGradientFields(LmvReader& reader, bool focal, MorphGradientFields& out) {
    reader.readMatrix(out.startMatrix);
    reader.readMatrix(out.endMatrix);
    out.header = reader.readU8();
    out.stopCount = out.header & 0x0F;
    for (uint32_t i = 0; i < out.stopCount; ++i) {
        out.startRatios[i] = reader.readU8();
        out.startColours[i] = reader.readRGBA(true);
        out.endRatios[i] = reader.readU8();
        out.endColours[i] = reader.readRGBA(true);
    }
    if (focal) {
        out.startFocal = reader.readS16();
        out.endFocal = reader.readS16();
    }
}

void readShapeLineFields(LmvReader& reader, bool morph, bool lineStyle2, ShapeLineFields& out) {
    out.width = reader.readU16();
    if (morph) out.endWidth = reader.readU16();
    // The plain form leaves the flags and miter fields untouched, so the caller should pass a
    // fresh struct.
    if (!lineStyle2) return;
    // The flags word's first byte is its low byte.
    out.flags = reader.readU16();
    // Flags 0x0028 masked with 0x0030 give 0x0020, a miter join, so two more bytes are consumed.
    // Missing them would shift the fill or colour that follows.
    out.hasMiterLimit = (out.flags & kShapeLineJoinMask) == kShapeLineJoinMiter;
    if (out.hasMiterLimit) out.miterLimit = reader.readU16();
}

void readShapeEdgeFields(LmvReader& reader, ShapeEdgeFields& out) {
    // The struct may be reused between edges, and a horizontal or vertical line sets only one
    // delta.
    out = ShapeEdgeFields{};
    out.straight = reader.getBit() != 0;
    // The stored width is biased by 2: 0 means 2 bits and 15 means 17 bits.
    const auto bits = static_cast<int32_t>(reader.getBits(4)) + 2;
    if (out.straight) {
        // A general line carries both deltas; otherwise one bit says vertical or horizontal.
        if (reader.getBit() != 0) {
            out.dx = reader.getSignedBits(bits);
            out.dy = reader.getSignedBits(bits);
        } else if (reader.getBit() != 0) {
            out.dy = reader.getSignedBits(bits);
        } else {
            out.dx = reader.getSignedBits(bits);
        }
        return;
    }
    out.dx = reader.getSignedBits(bits);
    out.dy = reader.getSignedBits(bits);
    out.anchorDx = reader.getSignedBits(bits);
    out.anchorDy = reader.getSignedBits(bits);
}

void readShapeStyleChangeFields(LmvReader& reader, uint32_t flags, uint32_t fillBits, uint32_t lineBits,
                                ShapeStyleChangeFields& out) {
    out = ShapeStyleChangeFields{};
    if ((flags & kShapeRecordMoveTo) != 0) {
        const auto bits = static_cast<int32_t>(reader.getBits(5));
        out.moveX = reader.getSignedBits(bits);
        out.moveY = reader.getSignedBits(bits);
        out.moved = true;
    }
    const auto fill = static_cast<int32_t>(fillBits);
    const auto line = static_cast<int32_t>(lineBits);
    // Index 0 is a real value, so an absent field must stay at -1 to mean "unchanged".
    if ((flags & kShapeRecordFill0) != 0) out.fill0 = static_cast<int32_t>(reader.getBits(fill));
    if ((flags & kShapeRecordFill1) != 0) out.fill1 = static_cast<int32_t>(reader.getBits(fill));
    if ((flags & kShapeRecordLine) != 0) out.line = static_cast<int32_t>(reader.getBits(line));
}

}  // namespace lumio
