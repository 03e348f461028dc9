/*
 * Decodes a glyph from the big-endian loca and glyf bytes into a GlyphElement and its zone. The
 * byte range found in loca becomes the element's cursor and dataEnd, and the outline or component
 * parsing continues from that cursor, so the header has to be read first. Sizes are checked before
 * the bytes are read. A failure returns a code and can leave the element or zone partly filled.
 */
#include "text/fonts/truetype/GlyphReader.h"

#include <algorithm>

#include "text/fonts/truetype/TrueTypeCodes.h"

namespace lumio::fonts::truetype {

int32_t locateGlyph(const GlyphSource& source, uint32_t index, uint32_t& offset, uint32_t& length) {
    const TableBytes& loca = source.loca;
    const uint32_t glyfLength = source.glyf.length;
    if (!source.longLoca) {
        // An entry and its successor are both read, so the table must hold index + 2 entries of 2
        // bytes; the 64-bit product cannot wrap.
        if (loca.length < 2 * uint64_t{index} + 4) return kTTTableMissing;
        offset = 2u * bigEndianU16(loca.data + 2 * index);
        // Short entries hold half the offset: 50 and 80 give offset 100 and length 60. A smaller
        // successor wraps to a huge length, which the range check in readGlyphHeader turns into
        // kTTTableMissing.
        length = 2u * bigEndianU16(loca.data + 2 * index + 2) - offset;
        return kTTOk;
    }
    if (loca.length < 4 * uint64_t{index} + 8) return kTTTableMissing;
    const uint32_t o = bigEndianU32(loca.data + 4 * index);
    uint32_t n = bigEndianU32(loca.data + 4 * index + 4);
    // A next offset below this one: look further for one above it.
    for (uint64_t i = uint64_t{index} + 2; n < o && i <= source.maxp->numGlyphs; ++i) {
        if (loca.length < 4 * i + 4) return kTTTableMissing;
        n = bigEndianU32(loca.data + 4 * i);
    }
    offset = o;
    // If no later entry reaches o, the glyph runs to the end of glyf; the max keeps the
    // subtraction from wrapping when o lies past that end.
    length = n >= o ? n - o : std::max(glyfLength, o) - o;
    // A start at or past the end of glyf counts as an empty glyph, not an error. Otherwise the
    // length is cut to the table: with 1000 bytes, o 900 and n 1100, 200 becomes 100.
    if (o >= glyfLength) {
        length = 0;
    } else if (length > glyfLength - o) {
        length = glyfLength - o;
    }
    return kTTOk;
}

int32_t readGlyphHeader(const GlyphSource& source, GlyphElement& element, int32_t& contourCount) {
    uint32_t offset = 0, length = 0;
    if (const int32_t code = locateGlyph(source, element.glyphIndex, offset, length)) return code;
    if (length == 0) {
        // An empty glyph: one contour, no outline.
        element.xMin = element.yMin = element.xMax = element.yMax = 0;
        element.composite = false;
        element.hasOutline = false;
        element.cursor = element.dataEnd = nullptr;
        // This matches the single point that parseSimpleGlyph writes for an element without an
        // outline.
        contourCount = 1;
        return kTTOk;
    }
    // The header takes 10 bytes: the contour count and four box values of 2 bytes each.
    if (length < 10) return kTTDataEnds;
    if (source.glyf.length == 0 || offset > source.glyf.length || length > source.glyf.length - offset) {
        return kTTTableMissing;
    }
    const uint8_t* data = source.glyf.data + offset;
    const int16_t contours = bigEndianS16(data);
    if (contours <= -2) return kTTBadContourCount;
    element.composite = contours == -1;
    // A bare header with zero contours is treated like an empty glyph but keeps its box. Zero
    // contours with more data behind them still count as an outline, and parseSimpleGlyph then
    // returns kTTBadContours.
    element.hasOutline = !(length == 10 && contours == 0);
    contourCount = element.composite ? 0 : (element.hasOutline ? contours : 1);
    element.xMin = bigEndianS16(data + 2);
    element.yMin = bigEndianS16(data + 4);
    element.xMax = bigEndianS16(data + 6);
    element.yMax = bigEndianS16(data + 8);
    if (element.xMax < element.xMin || element.yMax < element.yMin) return kTTBadBounds;
    element.cursor = data + 10;
    element.dataEnd = data + length;
    return kTTOk;
}

int32_t readGlyphMetrics(const GlyphSource& source, GlyphElement& element) {
    // One status is handed to all the metric calls and tested once at the end.
    FontStatus status = 0;
    const FontFace& face = *source.face;
    element.advanceWidth = static_cast<int16_t>(advance(&status, face, element.glyphIndex));
    element.leftSideBearing = static_cast<int16_t>(leftSideBearing(&status, face, element.glyphIndex));
    if (hasVerticalMetrics(face)) {
        element.advanceHeight = static_cast<int16_t>(verticalAdvance(&status, face, element.glyphIndex));
        element.topSideBearing = static_cast<int16_t>(topSideBearing(&status, face, element.glyphIndex));
    } else {
        // Without vertical metrics the line height stands in. Ascender 800, descender -200 and
        // yMax 700 give height 1000 and bearing 100. This uses yMax, so the header must have been
        // read before.
        element.advanceHeight = static_cast<int16_t>(source.ascender - source.descender);
        element.topSideBearing = static_cast<int16_t>(source.ascender - element.yMax);
    }
    return status == 0 ? kTTOk : kTTTableMissing;
}

namespace {

// Reads one axis of coordinates: short (one byte, sign from the same-or-positive bit), repeated,
// or a 16-bit delta; the running sum wraps in 16 bits. Each point is decoded without a branch on
// its flags, which vary from point to point in a way no predictor follows: while two bytes remain,
// both are loaded and masks pick the delta; the points of the last byte are checked one by one.
// The cursor moves in a local: through the reference, each store to out might change it, and it
// would go through memory at every point.
bool readGlyphCoordinates(const uint8_t*& cursor, const uint8_t* end, const uint8_t* flags, int32_t* out,
                          uint32_t count, uint8_t shortBit, uint8_t sameBit) {
    const uint8_t* p = cursor;
    uint16_t sum = 0;
    // Adds point i's delta from its bytes (first, second) and returns the bytes it takes: short 1,
    // long 2, repeated 0.
    auto step = [&](uint32_t i, int32_t first, int32_t second) {
        const uint8_t f = flags[i];
        const int32_t isShort = (f & shortBit) != 0, isSame = (f & sameBit) != 0;
        const int32_t isLong = (isShort | isSame) ^ 1;
        const int32_t negative = isSame ^ 1;
        // Two's complement negation without a branch: for first = 5 with the same bit clear, (5 ^
        // -1) + 1 is -5; with it set, 5 passes unchanged.
        const int32_t shortDelta = (first ^ -negative) + negative;
        const int32_t longDelta = (first << 8) | second;
        // At most one of isShort and isLong is 1, and its negation is a mask of all ones; for a
        // repeated point both masks are 0 and the sum stays.
        sum = static_cast<uint16_t>(sum + ((shortDelta & -isShort) | (longDelta & -isLong)));
        out[i] = static_cast<int16_t>(sum);
        return static_cast<uint32_t>(isShort | isLong << 1);
    };
    uint32_t i = 0;
    // Two bytes must be readable even for a point that takes fewer, because step receives both
    // before the flags are looked at.
    for (; i < count && end - p >= 2; ++i) p += step(i, p[0], p[1]);
    for (; i < count; ++i) {
        const uint8_t f = flags[i];
        const bool isShort = (f & shortBit) != 0, isSame = (f & sameBit) != 0;
        // Fewer than two bytes remain: a long point does not fit, nor a short one after the end.
        if (!isShort && !isSame) return false;
        if (isShort && p >= end) return false;
        // A long point has already returned above, so the second byte can be 0.
        p += step(i, isShort ? p[0] : 0, 0);
    }
    // The caller's cursor moves only on success.
    cursor = p;
    return true;
}

}  // namespace

int32_t parseSimpleGlyph(const GlyphSource& source, GlyphElement& element, int32_t contourCount,
                         uint32_t runningPoints, uint32_t runningContours) {
    Zone& zone = *element.zone;
    const MaxProfile& maxp = *source.maxp;
    element.instructionLength = 0;
    element.instructions = nullptr;
    if (!element.hasOutline) {
        zone.contourCount = 1;
        zone.contourStarts[0] = zone.contourEnds[0] = 0;
        zone.unitX[0] = zone.unitY[0] = 0;
        zone.onCurve[0] = 1;
        return kTTOk;
    }
    if (contourCount < 1 || contourCount > maxp.maxContours) return kTTBadContours;
    const uint8_t* p = element.cursor;
    const uint8_t* end = element.dataEnd;
    // Two bytes per contour end, plus two for the instruction length.
    if (end - p < 2 * contourCount + 2) return kTTDataEnds;
    const uint8_t* ends = p;
    p += 2 * contourCount;
    const uint16_t instructionLength = bigEndianU16(p);
    p += 2;
    if (end - p < instructionLength) return kTTDataEnds;
    // The zones of one glyph share their arrays, so the contours in front of this zone count
    // against the limit too.
    if (runningContours + contourCount > std::max(maxp.maxContours, maxp.maxCompositeContours)) return kTTBadContours;
    element.instructionLength = instructionLength;
    // The instructions are not copied: the pointer leads into the glyf bytes, which must outlive
    // the element's use.
    element.instructions = p;
    p += instructionLength;
    // Contour ends increase strictly and stay below the point maximum.
    int32_t previous = -1;
    for (int32_t k = 0; k < contourCount; ++k) {
        const int32_t last = bigEndianS16(ends + 2 * k);
        // Increasing, the first not negative.
        if (last <= previous) return kTTBadPoints;
        // The last end is left out here and bounded by the running total below, before a flag or
        // coordinate is written.
        if (k < contourCount - 1 && last >= maxp.maxPoints) return kTTBadPoints;
        // A contour starts right after the previous end: ends 3 and 7 give the ranges 0 to 3 and 4
        // to 7, and a count of 8.
        zone.contourStarts[k] = static_cast<uint16_t>(previous + 1);
        zone.contourEnds[k] = static_cast<uint16_t>(last);
        previous = last;
    }
    const uint32_t count = static_cast<uint32_t>(previous) + 1;
    if (runningPoints + count > std::max(maxp.maxPoints, maxp.maxCompositePoints)) return kTTBadPoints;
    zone.contourCount = static_cast<int16_t>(contourCount);
    // Flags, with repeats.
    uint8_t* flags = zone.onCurve;
    for (uint32_t i = 0; i < count;) {
        if (p >= end) return kTTDataEnds;
        const uint8_t f = *p++;
        // The raw flag bytes stay in onCurve for now, since both coordinate passes need their
        // short and same bits.
        flags[i++] = f;
        if (f & 8) {
            if (p >= end) return kTTDataEnds;
            const uint32_t repeat = *p++;
            // A repeat past the last point fails with a code that depends on whether points were
            // still open. With count 10 and 9 flags stored, a repeat of 2 gives kTTDataEnds; with
            // all 10 stored it gives kTTBadPoints.
            if (repeat > count - i) return i == count ? kTTBadPoints : kTTDataEnds;
            for (uint32_t r = 0; r < repeat; ++r) flags[i++] = f;
        }
    }
    // All x deltas come before the y deltas, so the second call starts where the first left p.
    if (!readGlyphCoordinates(p, end, flags, zone.unitX, count, 0x02, 0x10)) return kTTDataEnds;
    if (!readGlyphCoordinates(p, end, flags, zone.unitY, count, 0x04, 0x20)) return kTTDataEnds;
    // Only the on-curve bit is kept, which has to wait until both axes are read.
    for (uint32_t i = 0; i < count; ++i) flags[i] &= 1;
    element.cursor = p;
    return kTTOk;
}

int32_t parseComponentRecord(GlyphElement& parent, GlyphElement& child, uint16_t& flags) {
    const uint8_t* p = parent.cursor;
    const uint8_t* end = parent.dataEnd;
    if (end - p < 4) return kTTDataEnds;
    flags = bigEndianU16(p);
    const uint16_t glyph = bigEndianU16(p + 2);
    const std::ptrdiff_t argumentBytes = (flags & kArgsAreWords) ? 4 : 2;
    // If several scale flags are set, the widest form wins; the matrix is read below in the same
    // order, so size and content agree.
    const std::ptrdiff_t scaleBytes = (flags & kHasTwoByTwo) ? 8 : (flags & kHasXYScale) ? 4 : (flags & kHasScale) ? 2 : 0;
    if (end - p < 4 + argumentBytes + scaleBytes) return kTTDataEnds;
    p += 4;
    child.glyphIndex = glyph;
    child.argumentKind = (flags & kArgsAreOffsets) ? 1 : 0;
    child.roundOffsets = (flags & kRoundOffsets) != 0;
    child.useMyMetrics = (flags & kUseMyMetrics) != 0;
    // With both offset flags set, the offset counts as unscaled.
    child.scaledOffset = (flags & kScaledOffset) && !(flags & kUnscaledOffset);
    int32_t first, second;
    if (flags & kArgsAreWords) {
        first = bigEndianS16(p);
        second = bigEndianS16(p + 2);
    } else if (flags & kArgsAreOffsets) {
        first = static_cast<int8_t>(p[0]);
        second = static_cast<int8_t>(p[1]);
    } else {
        // Point numbers are unsigned where offsets are signed: the byte 0xFF is point 255 but
        // offset -1.
        first = p[0];
        second = p[1];
    }
    p += argumentBytes;
    if (child.argumentKind == 1) {
        child.arguments[0] = static_cast<int16_t>(first);
        child.arguments[1] = static_cast<int16_t>(second);
    } else {
        // A word point number above 32767 turns negative here, and its readers cast it back to
        // uint16_t: 60000 is stored as -5536 and read as 60000.
        child.arguments[2] = static_cast<int16_t>(first);
        child.arguments[3] = static_cast<int16_t>(second);
    }
    // Turns 2.14 into 16.16: 0x4000 becomes 0x10000 (1.0) and 0x6000 becomes 0x18000 (1.5).
    auto scale = [](const uint8_t* q) { return int32_t{bigEndianS16(q)} * 4; };
    if (flags & kHasTwoByTwo) {
        child.matrix[0] = scale(p);
        child.matrix[1] = scale(p + 2);
        child.matrix[2] = scale(p + 4);
        child.matrix[3] = scale(p + 6);
    } else if (flags & kHasXYScale) {
        child.matrix[0] = scale(p);
        child.matrix[3] = scale(p + 2);
    } else if (flags & kHasScale) {
        child.matrix[0] = child.matrix[3] = scale(p);
    }
    // The cursor now stands at the next record or, after the last one, at the composite's
    // instructions.
    parent.cursor = p + scaleBytes;
    return kTTOk;
}

}  // namespace lumio::fonts::truetype
