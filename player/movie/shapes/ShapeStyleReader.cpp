/*
 * Turns shape and glyph records into GPU shapes through a GPUShapeBuilder. For each style group,
 * readShape loads the fill and line lists, replays the bit-packed records into the builder, then
 * attaches the lists to the finished shape; a new-styles flag starts the next round. Glyph
 * outlines use only the record step. All steps share one reader, so their order is the stream
 * order, and its error flag is how a bad read deep in a style reaches the top, where the whole
 * result is dropped.
 */
#include "player/movie/shapes/ShapeStyleReader.h"

#include "render/gpu/shapes/GPUBitmapTexture.h"

#include "base/geom/MATRIX.h"
#include "player/movie/LmvReader.h"
#include "player/movie/shapes/ShapeRecordFields.h"

#include <array>

namespace lumio {

namespace {

// Fill style types.
constexpr uint8_t kSolidFillType = 0x00;
constexpr uint8_t kLinearGradientType = 0x10;
constexpr uint8_t kRadialGradientType = 0x12;
constexpr uint8_t kFocalGradientType = 0x13;
constexpr uint8_t kFirstBitmapType = 0x40;
constexpr uint8_t kLastBitmapType = 0x43;
// A missing bitmap character fills opaque red.
constexpr uint32_t kMissingBitmapColour = 0xffff0000;

std::shared_ptr<GPURenderParams> solidFillOf(uint32_t argb) {
    auto fill = std::make_shared<GPURenderParams>();
    fill->setColor(argb);
    return fill;
}

}  // namespace

// Running past the end is turned into a reader failure, so later checks see it too. It may be
// called between two bit-packed records, because the remaining bits of a partly read byte stay
// available.
bool ShapeStyleReader::withinTag() {
    // Whole bytes the bit reader loaded but did not use go back first, so the position is the end
    // of what was really read.
    reader_.returnUnusedBits();
    if (reader_.position() > reader_.end()) reader_.fail();
    return !reader_.failed();
}

int32_t ShapeStyleReader::readStyleCount() {
    return readShapeStyleCount(reader_).count;
}

// Null comes back only for an unknown type, and the reader is then marked as failed. A solid or
// gradient cut short still yields a record; the caller's check of the reader rejects it.
std::shared_ptr<GPURenderParams> ShapeStyleReader::readFillStyle() {
    const uint8_t type = reader_.readU8();
    if (type == kSolidFillType) return solidFillOf(reader_.readRGBA(withAlpha_));
    if (type == kLinearGradientType || type == kRadialGradientType || type == kFocalGradientType) {
        ShapeGradientFields fields;
        readShapeGradientFields(reader_, withAlpha_, type == kFocalGradientType, fields);
        const uint8_t header = fields.header;
        const uint32_t stops = fields.stopCount;
        // The stop count, up to 15, is not clamped again here, so kMaxStops must be no smaller
        // than that.
        std::array<uint32_t, GPUGradientParams::kMaxStops> colours{};
        std::array<uint8_t, GPUGradientParams::kMaxStops> ratios{};
        for (uint32_t i = 0; i < stops; ++i) {
            ratios[i] = fields.ratios[i];
            colours[i] = fields.colours[i];
        }
        auto gradient = std::make_shared<GPUGradientParams>();
        gradient->gradientType = type == kLinearGradientType ? 0 : type == kRadialGradientType ? 1 : 2;
        gradient->setGradientMatrix(fields.matrix);
        gradient->setStops(stops, colours.data(), ratios.data());
        // Spread: 1 reflect (code 2), 2 repeat (code 1), else pad.
        const uint32_t spread = (header >> 6) & 3;
        // Header 0x53 has spread bits 1, interpolation bits 1 and 3 stops, so it sets spread code
        // 2 and interpolation 1. Interpolation values 2 and 3 fall back to 0.
        gradient->setSpread(spread == 1 ? 2 : spread == 2 ? 1 : 0);
        gradient->setInterpolation(((header >> 4) & 3) == 1 ? 1 : 0);
        if (type == kFocalGradientType) {
            const int16_t focal = fields.focal;
            // The stored ratio is signed 8.8 fixed point: 128 becomes about 0.5 and -256 about -1.
            // A failed read gives a centred focus.
            gradient->setFocalRatio(reader_.failed() ? 0.0f : static_cast<float>(focal) * 256.0f / 65535.0f);
        }
        return gradient;
    }
    if (type >= kFirstBitmapType && type <= kLastBitmapType) {
        const uint16_t id = reader_.readU16();
        MATRIX matrix;
        reader_.readMatrix(matrix);
        // The lookup waits for a successful read, so an id from truncated data never reaches the
        // source. An id that names no bitmap still gives a usable fill, and the shape goes on.
        GPUBitmapTexture* texture = reader_.failed() ? nullptr : source_.bitmapTexture(id);
        if (texture == nullptr) return solidFillOf(kMissingBitmapColour);
        auto bitmap = std::make_shared<GPUBitmapParams>();
        bitmap->textureSource = texture;
        bitmap->translucent = texture->isTranslucent() ? 1 : 0;
        bitmap->repeat = type == 0x40 || type == 0x42 ? 1 : 0;
        // Types 0x40 and 0x41 are smoothed regardless; 0x42 and 0x43 follow the source's setting.
        bitmap->smooth = type == 0x40 || type == 0x41 ? 1 : source_.smoothNonSmoothedBitmaps() ? 1 : 0;
        bitmap->setMatrix(matrix);
        return bitmap;
    }
    reader_.fail();
    return nullptr;
}

// Returns null only when a nested fill has an unknown type. The head, the miter limit and then the
// fill or colour must be read in that order.
std::shared_ptr<GPULineParams> ShapeStyleReader::readLineStyle() {
    auto line = std::make_shared<GPULineParams>();
    ShapeLineFields fields;
    readShapeLineFields(reader_, false, lineStyles2_, fields);
    line->setWidth(fields.width);
    if (lineStyles2_) {
        const auto flags = static_cast<uint8_t>(fields.flags & 0xff);
        const auto second = static_cast<uint8_t>(fields.flags >> 8);
        // Stored bytes 6A 01 give start cap 1, join 2 (miter), end cap 1, scale mode 2 and the
        // fill flag, so a miter limit and then a whole fill style follow.
        line->startCap = static_cast<GPULineCap>((flags >> 6) & 3);
        line->join = static_cast<GPULineJoin>((flags >> 4) & 3);
        line->endCap = static_cast<GPULineCap>(second & 3);
        // The two no-scale bits stay in place, so the mode is 0, 2, 4 or 6.
        line->scaleMode = flags & 6;
        if (fields.hasMiterLimit) line->setMiterLimit(fields.miterLimit);
        // With this bit set a full fill style replaces the plain colour, so the function must
        // return before the colour read below.
        if ((flags & 8) != 0) {
            std::shared_ptr<GPURenderParams> fill = readFillStyle();
            if (!fill) return nullptr;
            // The line owns its fill record; a copy keeps the shared record's kind.
            if (fill->kind == GPUFillKind::Solid) {
                line->setFill(std::make_unique<GPURenderParams>(*fill));
            } else if (fill->kind == GPUFillKind::Gradient) {
                // Copying through the base type would slice off the gradient's own fields. The
                // cast relies on the kind matching the class that readFillStyle created.
                line->setFill(std::make_unique<GPUGradientParams>(static_cast<const GPUGradientParams&>(*fill)));
            } else {
                line->setFill(std::make_unique<GPUBitmapParams>(static_cast<const GPUBitmapParams&>(*fill)));
            }
            return line;
        }
    }
    auto colour = std::make_unique<GPURenderParams>();
    colour->setColor(reader_.readRGBA(withAlpha_));
    line->setFill(std::move(colour));
    return line;
}

bool ShapeStyleReader::readStyles() {
    fills_.clear();
    lines_.clear();
    const int32_t fillCount = readStyleCount();
    // The lists grow one style at a time and stop at the first failure, so a huge count in damaged
    // data reserves nothing up front.
    for (int32_t i = 0; i < fillCount && !reader_.failed(); ++i) {
        std::shared_ptr<GPURenderParams> fill = readFillStyle();
        if (!fill) return false;
        fills_.push_back(std::move(fill));
    }
    const int32_t lineCount = readStyleCount();
    for (int32_t i = 0; i < lineCount && !reader_.failed(); ++i) {
        std::shared_ptr<GPULineParams> line = readLineStyle();
        if (!line) return false;
        lines_.push_back(std::move(line));
    }
    // A loop stopped by a failure leaves a partial list; this check is what reports it.
    return withinTag();
}

ShapeStyleReader::RecordsEnd ShapeStyleReader::readRecords(GPUShapeBuilder& builder, int32_t fillCount,
                                                           int32_t lineCount, bool wideCoords) {
    builder.setWideCoords(wideCoords);
    // The index widths start on a byte boundary. A byte of 0x21 means 2-bit fill indices and 1-bit
    // line indices.
    reader_.resetBits();
    const uint32_t indexBits = reader_.getBits(8);
    const auto fillBits = static_cast<int32_t>(indexBits >> 4);
    const auto lineBits = static_cast<int32_t>(indexBits & 15);
    builder.begin(fillCount, lineCount);
    builder.moveTo(0, 0);
    // Edges are stored as deltas while the builder takes absolute points, so the pen is tracked
    // here. It restarts at the origin for each style group.
    int32_t x = 0;
    int32_t y = 0;
    while (withinTag()) {
        if (reader_.getBit() == 0) {
            // A style change; no flags ends the shape.
            const uint32_t flags = reader_.getBits(5);
            if (flags == 0) return withinTag() ? RecordsEnd::Shape : RecordsEnd::Damaged;
            ShapeStyleChangeFields change;
            readShapeStyleChangeFields(reader_, flags, static_cast<uint32_t>(fillBits), static_cast<uint32_t>(lineBits),
                                       change);
            if (change.moved) {
                x = change.moveX;
                y = change.moveY;
            }
            // New styles follow: this group ends, and what was just read is not applied.
            if ((flags & kShapeRecordNewStyles) != 0) return withinTag() ? RecordsEnd::NewStyles : RecordsEnd::Damaged;
            if (change.fill0 >= 0) builder.setFill0(change.fill0, evenOdd_);
            if (change.fill1 >= 0) builder.setFill1(change.fill1, evenOdd_);
            if (change.line >= 0) builder.setLine(change.line);
            if (change.moved) builder.moveTo(x, y);
            continue;
        }
        ShapeEdgeFields edge;
        readShapeEdgeFields(reader_, edge);
        // With both index widths zero no edge can select a style. The edges are still decoded to
        // keep the stream position and pen right, but are not handed to the builder.
        const bool drawn = indexBits != 0;
        if (!edge.straight) {
            // From pen (100, 100), deltas (10, 0) and (5, 5) give control point (110, 100) and
            // anchor (115, 105).
            const int32_t cx = x + edge.dx;
            const int32_t cy = y + edge.dy;
            x = cx + edge.anchorDx;
            y = cy + edge.anchorDy;
            if (drawn) builder.curveTo(cx, cy, x, y);
        } else {
            x += edge.dx;
            y += edge.dy;
            if (drawn) builder.lineTo(x, y);
        }
    }
    return RecordsEnd::Damaged;
}

std::optional<ShapeStyleReader::ShapeList> ShapeStyleReader::readShape(GPUShapeBuilder& builder, bool wideCoords) {
    ShapeList shapes;
    for (;;) {
        if (!readStyles()) return std::nullopt;
        const RecordsEnd end =
            readRecords(builder, static_cast<int32_t>(fills_.size()), static_cast<int32_t>(lines_.size()), wideCoords);
        // The builder is finished before the outcome is tested, so a damaged group is closed as
        // well. One bad group discards the shapes already collected.
        std::unique_ptr<GPUShape> shape = builder.finish();
        if (end == RecordsEnd::Damaged || !shape) return std::nullopt;
        // Style numbers in the records start at 1, so fills_[0] goes to slot 1.
        for (size_t i = 0; i < fills_.size(); ++i) shape->setFillRecord(i + 1, fills_[i]);
        for (size_t i = 0; i < lines_.size(); ++i) shape->setLineRecord(i + 1, lines_[i]);
        shapes.push_back(std::move(shape));
        if (end == RecordsEnd::Shape) return shapes;
    }
}

// Forces the even-odd rule for this one read and then restores the member. Ending on a new-styles
// flag counts as damage too, because a glyph has no style arrays to follow.
std::unique_ptr<GPUShape> ShapeStyleReader::readGlyphOutline(GPUShapeBuilder& builder) {
    const bool evenOdd = evenOdd_;
    evenOdd_ = true;
    const RecordsEnd end = readRecords(builder, 1, 0, false);
    evenOdd_ = evenOdd;
    std::unique_ptr<GPUShape> shape = builder.finish();
    if (end != RecordsEnd::Shape) return nullptr;
    return shape;
}

}  // namespace lumio
