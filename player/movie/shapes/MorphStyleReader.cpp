/*
 * Turns a morph shape's tag bytes into a recorded shape with its fill and line styles attached.
 * The style arrays come first and hold start and end values side by side; the edges come as two
 * separate lists, so a second reader is set on the end list and both are walked in step, one edge
 * from each at a time. The style readers consume bytes in stream order, so each must leave the
 * reader exactly past its style. Read failures stay in the readers and are checked between steps,
 * which lets most reads go unchecked.
 */
#include "player/movie/shapes/MorphStyleReader.h"

#include "render/gpu/shapes/GPUBitmapTexture.h"

#include "base/geom/MATRIX.h"
#include "player/movie/LmvReader.h"
#include "player/movie/shapes/ShapeRecordFields.h"

#include <array>

namespace lumio {

namespace {

// A missing bitmap character of a morph fill paints this colour in both states.
constexpr uint32_t kMissingMorphBitmapColour = 0xff0000ff;

// The current colour begins at the start state, matching the ratio 0 that the gradient and bitmap
// fills are given.
std::shared_ptr<GPUMorphSolidParams> morphSolidOf(uint32_t start, uint32_t end) {
    auto fill = std::make_shared<GPUMorphSolidParams>();
    fill->startColor = start;
    fill->endColor = end;
    fill->setColor(start);
    return fill;
}

// Whether everything read so far lies inside the tag (whole unused bytes of the bit reader returned).
bool morphWithinTag(LmvReader& reader) {
    reader.returnUnusedBits();
    if (reader.position() > reader.end()) reader.fail();
    return !reader.failed();
}

int32_t readMorphStyleCount(LmvReader& reader) {
    return readShapeStyleCount(reader).count;
}

// One edge in absolute coordinates: control point (cx, cy) and end point (ax, ay).
struct MorphEdge {
    bool straight = true;
    int32_t cx = 0, cy = 0, ax = 0, ay = 0;
};

// One edge record after its type bit, from the pen; a straight edge gets its midpoint as control.
MorphEdge readMorphEdge(LmvReader& reader, int32_t& x, int32_t& y) {
    // Moves the caller's pen to the edge's end, so the next edge continues from there. A straight
    // edge from (10, 20) by (30, 5) ends at (40, 25) with control (25, 22).
    ShapeEdgeFields fields;
    readShapeEdgeFields(reader, fields);
    MorphEdge e;
    e.straight = fields.straight;
    const int32_t x0 = x;
    const int32_t y0 = y;
    // A curve's control is relative to the pen and its anchor relative to that control, not to the
    // pen.
    if (!e.straight) {
        e.cx = x + fields.dx;
        e.cy = y + fields.dy;
        x = e.cx + fields.anchorDx;
        y = e.cy + fields.anchorDy;
    } else {
        x += fields.dx;
        y += fields.dy;
        // The sum is taken in 64 bits because two large coordinates could overflow 32; the
        // division truncates toward zero.
        e.cx = static_cast<int32_t>((int64_t{x0} + x) / 2);
        e.cy = static_cast<int32_t>((int64_t{y0} + y) / 2);
    }
    e.ax = x;
    e.ay = y;
    return e;
}

}  // namespace

// Null is returned for an unknown type alone; truncated data can still yield a fill, so callers
// must also check the reader.
std::shared_ptr<GPURenderParams> MorphStyleReader::readMorphFill() {
    const uint8_t type = reader_.readU8();
    if (type == 0x00) {
        // The start colour is read in its own statement because the evaluation order of call
        // arguments is unspecified, and the two colours could otherwise swap.
        const uint32_t start = reader_.readRGBA(true);
        return morphSolidOf(start, reader_.readRGBA(true));
    }
    if (type == 0x10 || type == 0x12) {
        auto gradient = std::make_shared<GPUMorphGradientParams>();
        gradient->gradientType = type == 0x10 ? 0 : 1;
        MorphGradientFields fields;
        readMorphGradientFields(reader_, false, fields);
        gradient->startMatrix = fields.startMatrix;
        gradient->endMatrix = fields.endMatrix;
        const uint8_t header = fields.header;
        const uint32_t stops = fields.stopCount;
        std::array<uint32_t, GPUGradientParams::kMaxStops> startColours{}, endColours{};
        std::array<uint8_t, GPUGradientParams::kMaxStops> startRatios{}, endRatios{};
        for (uint32_t i = 0; i < stops; ++i) {
            startRatios[i] = fields.startRatios[i];
            startColours[i] = fields.startColours[i];
            endRatios[i] = fields.endRatios[i];
            endColours[i] = fields.endColours[i];
        }
        gradient->setMorphStops(stops, startColours.data(), startRatios.data(), endColours.data(), endRatios.data());
        // Bit 0x40 is tested first, so a header with both top bits set (0xC0) gives spread 2, not
        // 1.
        gradient->setSpread((header & 0x40) != 0 ? 2 : (header & 0x80) != 0 ? 1 : 0);
        gradient->setRatio(0.0f);
        return gradient;
    }
    if (type >= 0x40 && type <= 0x43) {
        const uint16_t id = reader_.readU16();
        MATRIX start;
        MATRIX end;
        // Both matrices are read before the bitmap is looked up, so the reader stands at the next
        // style even when the solid colour replaces a missing bitmap.
        reader_.readMatrix(start);
        reader_.readMatrix(end);
        GPUBitmapTexture* texture = reader_.failed() ? nullptr : source_.bitmapTexture(id);
        if (texture == nullptr) return morphSolidOf(kMissingMorphBitmapColour, kMissingMorphBitmapColour);
        auto bitmap = std::make_shared<GPUMorphBitmapParams>();
        bitmap->textureSource = texture;
        bitmap->translucent = texture->isTranslucent() ? 1 : 0;
        // So 0x40 repeats and smooths, 0x41 smooths, 0x42 repeats, and 0x43 does neither.
        bitmap->repeat = type == 0x40 || type == 0x42 ? 1 : 0;
        bitmap->smooth = type == 0x40 || type == 0x41 ? 1 : 0;
        bitmap->startMatrix = start;
        // Before version 8 the end matrix is read but ignored, and the bitmap keeps its start
        // placement throughout the morph.
        bitmap->endMatrix = source_.movieVersion() < 8 ? start : end;
        bitmap->setRatio(0.0f);
        return bitmap;
    }
    // The length of an unknown style is not known, so nothing after it could be read in place.
    reader_.fail();
    return nullptr;
}

std::shared_ptr<GPULineParams> MorphStyleReader::readMorphLine() {
    auto line = std::make_shared<GPUMorphLineParams>();
    ShapeLineFields fields;
    readShapeLineFields(reader_, true, morph2_, fields);
    line->startWidth = fields.width;
    line->endWidth = fields.endWidth;
    line->setWidth(line->startWidth);
    if (morph2_) {
        // The low byte holds the start cap, join and fill bit, the high byte the end cap. Flags
        // 0x0158 give start cap 1, join 1, a fill style and end cap 1.
        const auto flags = static_cast<uint8_t>(fields.flags & 0xff);
        const auto second = static_cast<uint8_t>(fields.flags >> 8);
        line->startCap = static_cast<GPULineCap>((flags >> 6) & 3);
        line->join = static_cast<GPULineJoin>((flags >> 4) & 3);
        line->endCap = static_cast<GPULineCap>(second & 3);
        if (fields.hasMiterLimit) line->setMiterLimit(fields.miterLimit);
        // With this bit a whole fill style stands in place of the two colours, so the colours
        // below must not be read.
        if ((flags & 8) != 0) {
            std::shared_ptr<GPURenderParams> fill = readMorphFill();
            if (!fill) return nullptr;
            // The line owns its fill: a copy of the record of the same kind.
            if (auto* solid = dynamic_cast<GPUMorphSolidParams*>(fill.get())) {
                line->setFill(std::make_unique<GPUMorphSolidParams>(*solid));
            } else if (auto* gradient = dynamic_cast<GPUMorphGradientParams*>(fill.get())) {
                line->setFill(std::make_unique<GPUMorphGradientParams>(*gradient));
            } else {
                // The cast relies on readMorphFill making three kinds of fill; a fourth kind needs
                // its own branch above.
                line->setFill(std::make_unique<GPUMorphBitmapParams>(static_cast<GPUMorphBitmapParams&>(*fill)));
            }
            return line;
        }
    }
    const uint32_t start = reader_.readRGBA(true);
    const uint32_t end = reader_.readRGBA(true);
    auto colour = std::make_unique<GPUMorphSolidParams>();
    colour->startColor = start;
    colour->endColor = end;
    colour->setColor(start);
    line->setFill(std::move(colour));
    return line;
}

// True when either list reaches its end record with both readers inside the tag. The recorder may
// hold a partial shape when this is false.
bool MorphStyleReader::readRecords(LmvReader& ends, GPUMorphShapeRecorder& recorder, int32_t fillCount,
                                   int32_t lineCount) {
    recorder.begin(fillCount, lineCount);
    reader_.resetBits();
    ends.resetBits();
    const uint32_t indexBits = reader_.getBits(8);
    (void)ends.getBits(8);
    // The start list's widths serve both lists; the end list's own byte is skipped. A byte of 0x21
    // means 2 bits per fill index and 1 per line index.
    const auto fillBits = static_cast<int32_t>(indexBits >> 4);
    const auto lineBits = static_cast<int32_t>(indexBits & 15);
    int32_t sx = 0, sy = 0, ex = 0, ey = 0;
    bool moved = false;
    for (;;) {
        // Style changes of the start list, up to its next edge.
        for (;;) {
            if (!morphWithinTag(reader_)) return false;
            // A set bit announces an edge, whose remaining fields are left for readMorphEdge; a
            // clear one announces a style change or the end.
            if (reader_.getBits(1) != 0) break;
            const uint32_t flags = reader_.getBits(5);
            if (flags == 0 || (flags & 0x10) != 0) return morphWithinTag(reader_) && morphWithinTag(ends);
            ShapeStyleChangeFields change;
            readShapeStyleChangeFields(reader_, flags, static_cast<uint32_t>(fillBits), static_cast<uint32_t>(lineBits),
                                       change);
            if (change.moved) {
                // A move gives the pen's new position outright, not an offset from the old one.
                sx = change.moveX;
                sy = change.moveY;
                moved = true;
            }
            if (change.fill0 >= 0) recorder.setFill0(change.fill0);
            if (change.fill1 >= 0) recorder.setFill1(change.fill1);
            if (change.line >= 0) recorder.setLine(change.line);
        }
        // Style changes of the end list move its pen; their indices are read and ignored.
        for (;;) {
            if (!morphWithinTag(ends)) return false;
            if (ends.getBits(1) != 0) break;
            const uint32_t flags = ends.getBits(5);
            if (flags == 0 || (flags & 0x10) != 0) return morphWithinTag(ends) && morphWithinTag(reader_);
            ShapeStyleChangeFields change;
            readShapeStyleChangeFields(ends, flags, static_cast<uint32_t>(fillBits), static_cast<uint32_t>(lineBits),
                                       change);
            if (change.moved) {
                ex = change.moveX;
                ey = change.moveY;
                moved = true;
            }
        }
        // One flag serves both pens, so a move in either list restarts the contour in both states.
        // It must precede the edge reads, which advance the pens.
        if (moved) {
            recorder.moveTo(sx, sy, ex, ey);
            moved = false;
        }
        const MorphEdge s = readMorphEdge(reader_, sx, sy);
        const MorphEdge e = readMorphEdge(ends, ex, ey);
        if (!morphWithinTag(reader_) || !morphWithinTag(ends)) return false;
        // Without index bits the edges are still read, to reach the end records, but not recorded.
        if (indexBits == 0) continue;
        // If either side curves, both are recorded as curves; the straight side uses its midpoint
        // as control.
        if (!s.straight || !e.straight) {
            recorder.curveTo(s.cx, s.cy, s.ax, s.ay, e.cx, e.cy, e.ax, e.ay);
        } else {
            recorder.lineTo(s.ax, s.ay, e.ax, e.ay);
        }
    }
}

std::optional<MorphStyleReader::MorphList> MorphStyleReader::readMorphShape(GPUMorphShapeRecorder& recorder,
                                                                            bool wideCoords) {
    const uint32_t offset = reader_.readU32();
    // The offset counts from just after its own four bytes: read up to position 100, an offset of
    // 50 puts the end list at 150. The 64-bit sum keeps a huge offset from wrapping past the
    // check.
    const int64_t endEdges = int64_t{reader_.position()} + offset;
    if (reader_.failed() || endEdges > reader_.end()) return std::nullopt;
    LmvReader ends;
    ends.attachShared(reader_.block(), static_cast<int32_t>(endEdges), reader_.end());
    std::vector<std::shared_ptr<GPURenderParams>> fills;
    std::vector<std::shared_ptr<GPULineParams>> lines;
    const int32_t fillCount = readMorphStyleCount(reader_);
    for (int32_t i = 0; i < fillCount && !reader_.failed(); ++i) {
        auto fill = readMorphFill();
        if (!fill) return std::nullopt;
        fills.push_back(std::move(fill));
    }
    const int32_t lineCount = readMorphStyleCount(reader_);
    for (int32_t i = 0; i < lineCount && !reader_.failed(); ++i) {
        auto line = readMorphLine();
        if (!line) return std::nullopt;
        lines.push_back(std::move(line));
    }
    if (!morphWithinTag(reader_)) return std::nullopt;
    recorder.setWideCoords(wideCoords);
    const bool complete =
        readRecords(ends, recorder, static_cast<int32_t>(fills.size()), static_cast<int32_t>(lines.size()));
    // The shape is taken even after a failed walk, so a partial one is dropped here.
    std::unique_ptr<GPUMorphShape> shape = recorder.take();
    if (!complete || !shape) return std::nullopt;
    // Style records are numbered from 1, so the first fill read goes to index 1.
    for (size_t i = 0; i < fills.size(); ++i) shape->setFillRecord(i + 1, fills[i]);
    for (size_t i = 0; i < lines.size(); ++i) shape->setLineRecord(i + 1, lines[i]);
    MorphList list;
    list.push_back(std::move(shape));
    return list;
}

}  // namespace lumio
