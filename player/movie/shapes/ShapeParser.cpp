/*
 * Turns a shape's packed style and edge records into fill records, line entries and device-space
 * curves. A caller builds the parser over a span, points colorListHead at its list, loads styles
 * or a glyph fill, then calls readEdge until it answers kEndRecord or the reader fails. Tables are
 * read from whole bytes and edges from single bits of one reader, so realignBits must come before
 * a table. Pen position, style indexes and counts persist between readEdge calls. A style table in
 * mid-shape replaces what the indexes refer to, while earlier fill records stay on the chain.
 */
#include "player/movie/shapes/ShapeParser.h"

#include <algorithm>
#include <new>

#include "base/geom/QuadCurve.h"
#include "base/geom/SaturatingSum.h"
#include "base/geom/Scale9Mapping.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/display/CharacterBitmaps.h"
#include "player/movie/shapes/ShapeRecordFields.h"
#include "render/bitmap/BitmapRef.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/software/BitmapFill.h"
#include "render/software/GradientFill.h"
#include "render/software/RColor.h"

namespace lumio {

namespace {

constexpr uint8_t kShapeFillGradientBit = 0x10;
constexpr uint8_t kShapeFillBitmapBit = 0x40;
constexpr uint8_t kShapeFillRadial = 0x12;
constexpr uint8_t kShapeFillFocal = 0x13;
constexpr int32_t kUnboundedSpanLength = 0x7fffffff;

}  // namespace

// A negative length leaves the span open-ended, and a block length of -1 exempts the start from
// the upper check. Without a block, 0 is the one start accepted. A start outside the data marks
// the reader failed, so a caller testing failed() reads no edges.
ShapeParser::ShapeParser(ScriptPlayer* movie, DataBlock* block, int32_t start, int32_t length, const MATRIX& matrix)
    : movie_(movie), matrix_(matrix) {
    const bool startOutside = start < 0 || (block == nullptr && start > 0) ||
                              (block != nullptr && block->length() != -1 && block->length() < start);
    if (block != nullptr) {
        // The sum is made in 64 bits and clamped: a start of 0x7FFFFFF0 with a length of 0x100
        // would wrap negative in 32 bits.
        const int32_t end = length < 0 ? LmvReader::kOpenEnd
                                       : static_cast<int32_t>(std::min<int64_t>(int64_t{start} + length, kUnboundedSpanLength));
        reader_.attachShared(block, std::max(start, 0), end);
    }
    // A shape whose first record is an edge starts at its own origin, which the matrix may place
    // anywhere. The scale-9 twin of this point waits for readEdge, since the mapping is set after
    // construction.
    current = toDevice(0, 0);
    if (startOutside) {
        reader_.fail();
        if (movie_ != nullptr) movie_->requestShutdown(-1, "shape data outside its movie");
    }
}

// Frees the records on the parser's own list. Those chained through a caller's colorListHead
// belong to that caller, as in the edge builders, which hand them to the drawing data.
ShapeParser::~ShapeParser() {
    for (RColor* record = localColorList_; record != nullptr;) {
        RColor* next = record->chainNext;
        delete record;
        record = next;
    }
}

// Without a movie the version is 0, so version-dependent reading takes the oldest behaviour.
int32_t ShapeParser::lmvVersion() const { return movie_ != nullptr ? movie_->lmvVersion() : 0; }

// Stands in for readStyles when a shape carries no tables: index 1 is the given fill, and there
// are no lines. The fill is not chained, so ownership stays with the caller. The index widths must
// still be read afterwards.
void ShapeParser::useGlyphFill(RColor* fill) {
    fills_[0] = nullptr;
    fills_[1] = fill;
    fillCount_ = 1;
    lines_[0] = {};
    lineCount_ = 0;
}

// The bit reader fetches ahead, so the unused bits are given back before its state is cleared.
// Without that, the following byte reads would start too far on.
void ShapeParser::realignBits() {
    reader_.returnUnusedBits();
    reader_.resetBits();
}

// Records are prepended, so the chain runs from newest to oldest, and order keeps the sequence in
// which they were read. They are owned by the list and not by the style arrays, so replacing an
// array leaves fills used by earlier edges alive.
RColor& ShapeParser::newStyleRecord(uint32_t order) {
    auto* record = new RColor();
    record->order = order;
    record->rasterizer = rasterizer;
    record->chainNext = *colorListHead;
    *colorListHead = record;
    return *record;
}

// An escaped count is raised to atLeast, and the raised value is also how many styles the callers
// read. An escaped fill count of 3 becomes 255.
int32_t ShapeParser::readStyleCount(int32_t atLeast, bool& escaped) {
    const ShapeStyleCount read = readShapeStyleCount(reader_);
    escaped = read.escaped;
    return escaped ? std::max<int32_t>(read.count, atLeast) : read.count;
}

// Escaped counts are at least 255, so a heap array has 256 slots or more, one of them for index 0,
// which means no fill. On a failed allocation the inline array is put back so that fills_ does not
// point at freed memory.
bool ShapeParser::sizeFillArray(int32_t count, bool escaped) {
    if (!escaped) return true;  // the current array (inline or an earlier, larger heap array) holds it
    heapFills_.reset();
    heapFills_.reset(new (std::nothrow) RColor*[static_cast<size_t>(count) + 1]());
    if (!heapFills_) {
        fills_ = inlineFills_.data();
        return false;
    }
    fills_ = heapFills_.get();
    return true;
}

// Slot 0 stands for no line, so a count equal to kInlineLineSlots already needs one slot too many
// and goes to the heap.
void ShapeParser::sizeLineArray(int32_t count) {
    if (count < kInlineLineSlots) return;  // the current array (inline, or an earlier larger heap one)
    heapLines_ = std::make_unique<LineStyleEntry[]>(static_cast<size_t>(count) + 1);
    lines_ = heapLines_.get();
}

// Used for the table at the start of a shape and again from readEdge when a record brings new
// styles. It finishes with the index widths, leaving the reader at the first bit of the edge
// records.
bool ShapeParser::readStyles() {
    realignBits();
    // Fill styles.
    bool escaped = false;
    const int32_t fillCount = readStyleCount(0xFF, escaped);
    if (reader_.failed()) {
        fillCount_ = 0;
        lineCount_ = 0;
        fills_[0] = nullptr;
        lines_[0] = {};
        readIndexWidths();
        return false;
    }
    if (!sizeFillArray(fillCount, escaped)) return false;
    fills_[0] = nullptr;
    fillCount_ = fillCount;
    for (int32_t i = 1; i <= fillCount; ++i) {
        RColor& fill = newStyleRecord(static_cast<uint32_t>(styleBase_ + i));
        fills_[i] = &fill;
        readFillStyle(fill);
        if (reader_.failed()) {
            // The count was set to the full table before the loop, so it is cut back to the fills
            // that were read whole.
            fillCount_ = i - 1;
            lineCount_ = 0;
            return false;
        }
        // With a scale-9 mapping preparation waits until the edges are in, because the stretch of
        // gradient and bitmap fills depends on their bounds.
        prepareFill(fill, prepareFills && scale9 == nullptr, nullptr, false);
    }
    // Line styles.
    const int32_t lineCount = readStyleCount(0x80, escaped);
    sizeLineArray(lineCount);
    lines_[0] = {};
    lineCount_ = 0;
    for (int32_t i = 1; i <= lineCount && !reader_.failed(); ++i) {
        LineStyleEntry& line = lines_[i];
        line = {};
        RColor& fill = newStyleRecord(static_cast<uint32_t>(styleBase_ + fillCount_ + i));
        line.fill = &fill;
        ShapeLineFields fields;
        readShapeLineFields(reader_, false, lineStyle2, fields);
        line.flags = fields.flags;
        // Limits under 0x100 are raised to it, so 0x80 becomes 0x100. A line without the field
        // keeps the entry's default.
        if (fields.hasMiterLimit) line.miterLimit = std::max<uint16_t>(fields.miterLimit, 0x100);
        line.width = static_cast<uint16_t>(lineWidthInDevice(fields.width, line.flags, false));
        if ((line.flags & kLineHasFill) != 0) {
            readFillStyle(fill);
        } else {
            readSolidColor(fill);
        }
        lineCount_ = i;
        prepareFill(fill, prepareFills && scale9 == nullptr, nullptr, false);
    }
    readIndexWidths();
    return !reader_.failed();
}

// Each width is four bits, so an index takes at most 15 bits. The edge records follow directly in
// the same bit stream, so nothing may realign between this call and readEdge.
void ShapeParser::readIndexWidths() {
    realignBits();
    numFillBits_ = reader_.getBits(4);
    numLineBits_ = reader_.getBits(4);
}

// Without no-scale flags, or in a read-back, which ignores them, the width follows the scale-9
// mapping or the matrix. A flagged line bypasses the mapping and comes out at least 1 wide, except
// for a morph line flattened by the matrix.
int32_t ShapeParser::lineWidthInDevice(int32_t width, uint16_t flags, bool morph) const {
    const bool noHorizontal = !readback && (flags & kLineNoHorizontalScale) != 0;
    const bool noVertical = !readback && (flags & kLineNoVerticalScale) != 0;
    if (!noHorizontal && !noVertical) {
        if (scale9 != nullptr) return scale9->mapWidth(width);
        return matrix_.transformStrokeWidth(width);
    }
    if (morph) {
        // A morph line that a no-scale flag keeps is dropped when the matrix flattens an axis.
        const SPOINT probe = matrix_.deltaTransformPoint({100, 100});
        if (probe.x == 0 || probe.y == 0) return 0;
    }
    int32_t device = 0;
    if (noHorizontal && noVertical) {
        // With both flags the matrix plays no part. At a renderScale of 4, a width of 40 gives 8
        // for a shape and 10 for a morph.
        device = morph ? renderScale * width / 16 : renderScale * width / 20;
    } else {
        const SPOINT image = matrix_.deltaTransformPoint({width, width});
        // The axis that may still scale sets the width. If the matrix scales x by 2 and y by 3, a
        // width of 20 gives 60 without horizontal scaling and 40 without vertical; abs covers
        // mirrored matrices.
        device = noHorizontal ? std::abs(image.y) : std::abs(image.x);
    }
    return std::max(device, 1);
}

void ShapeParser::readSolidColor(RColor& fill) {
    ColorChannels colour;
    reader_.readRGBAChannels(colour, hasAlpha);
    fill.setSolid(&colorTransform, static_cast<uint8_t>(colour.red), static_cast<uint8_t>(colour.green),
                  static_cast<uint8_t>(colour.blue), static_cast<uint8_t>(colour.alpha));
}

// Stricter than the morph reader: a type that is neither 0 nor marked as gradient or bitmap fails
// the reader. A reader that has already failed takes the solid path, so the record still gets a
// colour.
void ShapeParser::readFillStyle(RColor& fill) {
    const uint8_t type = reader_.readU8();
    if (reader_.failed() || type == 0x00) {
        readSolidColor(fill);
    } else if ((type & kShapeFillGradientBit) != 0) {
        readGradient(fill, type);
    } else if ((type & kShapeFillBitmapBit) != 0) {
        readBitmapFill(fill, type);
    } else {
        reader_.fail();
        return;
    }
    // The reader itself does not stop at the end of the span, so a style running past it is caught
    // here. Ending exactly on it is fine.
    if (reader_.position() > reader_.end()) reader_.fail();
}

void ShapeParser::readGradient(RColor& fill, uint8_t type) {
    auto gradient = std::make_shared<GradientFill>();
    ShapeGradientFields fields;
    readShapeGradientFields(reader_, hasAlpha, type == kShapeFillFocal, fields);
    gradient->matrix = fields.matrix;
    gradient->gradientType = type;
    gradient->spreadInterp = static_cast<uint8_t>(fields.header >> 4);
    gradient->stops.count = static_cast<decltype(gradient->stops.count)>(fields.stopCount);
    bool transparent = false;
    for (int i = 0; i < gradient->stops.count; ++i) {
        gradient->stops.ratios[static_cast<size_t>(i)] = fields.ratios[static_cast<size_t>(i)];
        uint32_t argb = fields.colours[static_cast<size_t>(i)];
        // Tested on the stored colour, before the transform replaces it; the transform's own
        // effect on alpha is judged once after the loop.
        if ((argb >> 24) != 0xFF) transparent = true;
        argb = colorTransform.applyToColor(argb);
        gradient->stops.colors[static_cast<size_t>(i)] = argb;
    }
    if (colorTransform.flags != 0 &&
        (colorTransform.channels.alpha.multiply < 256 || colorTransform.channels.alpha.add < 0)) {
        transparent = true;
    }
    if (type == kShapeFillFocal) {
        gradient->focal = fields.focal;
    } else if (type == kShapeFillRadial && (gradient->spreadInterp >> 2) != 0) {
        // A header of 0x40 leaves 4 in spreadInterp, and its upper two bits give 1, so the radial
        // becomes focal. With 0x10 they give 0 and it stays radial.
        gradient->gradientType = kGradientFocal;
    }
    fill.setFillKind(FillKind::Gradient);
    fill.kindData = std::move(gradient);
    fill.mode = transparent ? kModeSourceOver : kModeOpaque;
}

void ShapeParser::readBitmapFill(RColor& fill, uint8_t type) {
    const uint16_t id = reader_.readU16();
    MATRIX fillMatrix;
    reader_.readMatrix(fillMatrix);
    installBitmapFill(fill, type, id, fillMatrix);
}

// Shared with the morph reader, which passes a matrix already interpolated. The red is set without
// a colour transform, so a tinted or faded shape still shows it in full.
void ShapeParser::installBitmapFill(RColor& fill, uint8_t type, uint16_t id, const MATRIX& fillMatrix) {
    // A missing id or a character of another kind paints opaque red.
    fill.setSolid(nullptr, 255, 0, 0, 255);
    const CharacterRecord* character = movie_ != nullptr ? movie_->dictionary().find(id) : nullptr;
    if (character == nullptr || character->kind != CharacterKind::Bitmap) return;
    auto bitmap = std::make_shared<BitmapFill>();
    bitmap->fillType = forceSmoothing ? static_cast<uint16_t>(type & ~kBitmapFillNotSmoothed) : type;
    bitmap->matrix = fillMatrix;
    // The transform travels with the fill and is not applied to the pixels here, since those come
    // from the character and other fills may use them.
    bitmap->colorTransform = colorTransform;
    // The character's pixels, decoded when first asked for; without them the fill stays red.
    if (const BitmapRef* pixels = characterBitmap(*character)) {
        NativeBitmapData& native = pixels->bitmap();
        (void)native.refresh();
        bitmap->bitmap = native.fillView();
    }
    const auto& alpha = colorTransform.channels.alpha;
    const bool fades = alpha.multiply < 256 || alpha.add < 0;
    const bool transparent = (bitmap->bitmap != nullptr && bitmap->bitmap->transparent) || fades;
    fill.setFillKind(FillKind::Bitmap);
    fill.kindData = std::move(bitmap);
    fill.mode = transparent ? kModeSourceOver : kModeOpaque;
}

// Index 0 means none and count itself is valid, since styles are numbered from 1. A bad index is
// reset to 0, so later array lookups stay in range. The end half of a morph is lenient because it
// starts without styles, so its indexes have nothing to match.
void ShapeParser::checkIndex(int32_t& index, int32_t count) {
    if (index >= 0 && index <= count) return;
    index = 0;
    if (!lenientIndices) reader_.fail();
}

SPOINT ShapeParser::toScale9(int32_t px, int32_t py) const { return scale9->mapPoint({px, py}); }

// Reads one record and answers kEdge, kEndRecord or the flags of a style change. x and y
// accumulate in shape units and each point is transformed from those sums, so device rounding does
// not build up along a path. With a mapping and a curve9, the same edge is also delivered through
// the mapping.
int ShapeParser::readEdge(SCurve& curve, SCurve* curve9) {
    const bool mapped = scale9 != nullptr && curve9 != nullptr;
    if (scale9 != nullptr && current9.x == kUnsetPoint && current9.y == kUnsetPoint) current9 = toScale9(0, 0);
    if (reader_.getBit() != 0) {
        ShapeEdgeFields edge;
        readShapeEdgeFields(reader_, edge);
        curve.anchor1 = current;
        curve.isLine = edge.straight;
        if (mapped) {
            curve9->anchor1 = current9;
            curve9->isLine = curve.isLine;
        }
        if (curve.isLine) {
            x = saturatingAdd(x, edge.dx);
            y = saturatingAdd(y, edge.dy);
            curve.anchor2 = toDevice(x, y);
            // A straight edge gets a control point as well, because a morph may mix it with a
            // curve, and then all three points are interpolated.
            curve.control = curveFromLine(curve.anchor1, curve.anchor2).control;
            if (mapped) {
                curve9->anchor2 = toScale9(x, y);
                curve9->control = curveFromLine(curve9->anchor1, curve9->anchor2).control;
            }
        } else {
            x = saturatingAdd(x, edge.dx);
            y = saturatingAdd(y, edge.dy);
            curve.control = toDevice(x, y);
            if (mapped) curve9->control = toScale9(x, y);
            // The end point is relative to the control point and not to the start: from x 100, a
            // dx of 10 and an anchorDx of 5 put the control at 110 and the end at 115.
            x = saturatingAdd(x, edge.anchorDx);
            y = saturatingAdd(y, edge.anchorDy);
            curve.anchor2 = toDevice(x, y);
            if (mapped) curve9->anchor2 = toScale9(x, y);
        }
        // The next edge reuses this exact point as its start, so neighbouring edges join without a
        // gap.
        current = curve.anchor2;
        if (mapped) current9 = curve9->anchor2;
        return kEdge;
    }
    const int flags = static_cast<int>(reader_.getBits(5));
    if (flags == 0) return kEndRecord;
    ShapeStyleChangeFields change;
    readShapeStyleChangeFields(reader_, static_cast<uint32_t>(flags), numFillBits_, numLineBits_, change);
    if (change.moved) {
        // A move replaces the position and is not added to it.
        x = change.moveX;
        y = change.moveY;
        current = toDevice(x, y);
        // Updated even when no curve9 was passed, so a later mapped edge still starts in the right
        // place.
        if (scale9 != nullptr) current9 = toScale9(x, y);
    }
    // A negative field means the record did not carry that index, so the previous one stays in
    // force.
    if (change.fill0 >= 0) fill0 = change.fill0;
    if (change.fill1 >= 0) fill1 = change.fill1;
    if (change.line >= 0) lineStyle = change.line;
    if ((flags & kNewStyles) != 0) {
        // The old counts must be added before readStyles overwrites them. After three fills and
        // two lines a base of 0 becomes 5, and the next fill gets order 6, clear of the earlier
        // records.
        styleBase_ += fillCount_ + lineCount_;
        readStyles();
    }
    // The checks follow the new table because indexes in the same record refer to it. They were
    // still read with the old bit widths, as the new ones come at the end of the table.
    checkIndex(fill0, fillCount_);
    checkIndex(fill1, fillCount_);
    checkIndex(lineStyle, lineCount_);
    return flags;
}

}  // namespace lumio
