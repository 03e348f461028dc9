// The morph style arrays: every value is read as a start and an end and interpolated at the parser's
// ratio before it becomes a fill record, so a morph fill is built exactly like a shape fill.

#include <algorithm>
#include <memory>

#include "player/movie/ScriptPlayer.h"
#include "player/movie/shapes/ShapeParser.h"
#include "player/movie/shapes/ShapeRecordFields.h"
#include "render/software/GradientFill.h"
#include "render/software/MorphInterpolation.h"
#include "render/software/RColor.h"

namespace lumio {

namespace {

constexpr uint8_t kMorphFillGradientBit = 0x10;
constexpr uint8_t kMorphFillBitmapBit = 0x40;
constexpr uint8_t kMorphFillRadial = 0x12;
constexpr uint8_t kMorphFillFocal = 0x13;
constexpr int32_t kMorphBitmapMatrixVersion = 8;

// Bytes come out alpha first, the order in which lerpColor is given both ends here: 0x80FF4000
// becomes 0x80, 0xFF, 0x40, 0x00.
void unpackMorphColour(uint32_t argb, uint8_t out[4]) {
    out[0] = static_cast<uint8_t>(argb >> 24);
    out[1] = static_cast<uint8_t>(argb >> 16);
    out[2] = static_cast<uint8_t>(argb >> 8);
    out[3] = static_cast<uint8_t>(argb);
}

}  // namespace

// The ratio is a fraction of 65536, and adding 0x8000 before the shift rounds to nearest. From 10
// to 20 at ratio 0x4000 the product is 163840, which with 0x8000 added shifts down to 3, giving
// 13. The difference and the product are taken in 64 bits because two distant 32-bit values would
// overflow.
int32_t ShapeParser::interpolate(int32_t start, int32_t end) const {
    return start + static_cast<int32_t>((int64_t{ratio} * (int64_t{end} - start) + 0x8000) >> 16);
}

void ShapeParser::readMorphSolidColor(RColor& fill) {
    uint8_t start[4];
    uint8_t end[4];
    unpackMorphColour(reader_.readRGBA(true), start);
    unpackMorphColour(reader_.readRGBA(true), end);
    uint8_t mixed[4];
    lerpColor(start, end, ratio, mixed);
    // The mix is alpha first while setSolid takes alpha last, hence index 0 at the end.
    fill.setSolid(&colorTransform, mixed[1], mixed[2], mixed[3], mixed[0]);
}

// The gradient bit is tested before the bitmap bit, so a type byte carrying both is read as a
// gradient. Line styles with their own fill come through here as well.
void ShapeParser::readMorphFillStyle(RColor& fill) {
    const uint8_t type = reader_.readU8();
    if ((type & kMorphFillGradientBit) != 0) {
        auto gradient = std::make_shared<GradientFill>();
        MorphGradientFields fields;
        readMorphGradientFields(reader_, type == kMorphFillFocal, fields);
        lerpMatrix(fields.startMatrix, fields.endMatrix, ratio, gradient->matrix, content);
        gradient->gradientType = type;
        gradient->spreadInterp = static_cast<uint8_t>(fields.header >> 4);
        gradient->stops.count = static_cast<decltype(gradient->stops.count)>(fields.stopCount);
        bool transparent = false;
        for (size_t i = 0; i < gradient->stops.count; ++i) {
            const int32_t startRatio = fields.startRatios[i];
            const uint32_t startColour = fields.startColours[i];
            const int32_t endRatio = fields.endRatios[i];
            const uint32_t endColour = fields.endColours[i];
            // Opacity is judged from both ends and not from the mixed colour. A stop that is
            // opaque at the start and fades at the end makes the fill blend at every ratio, even
            // 0.
            if ((startColour >> 24) != 0xFF || (endColour >> 24) != 0xFF) transparent = true;
            gradient->stops.ratios[i] = static_cast<uint8_t>(interpolate(startRatio, endRatio));
            uint8_t a[4];
            uint8_t b[4];
            uint8_t mixed[4];
            unpackMorphColour(startColour, a);
            unpackMorphColour(endColour, b);
            lerpColor(a, b, ratio, mixed);
            const uint32_t argb = uint32_t{mixed[0]} << 24 | uint32_t{mixed[1]} << 16 | uint32_t{mixed[2]} << 8 | mixed[3];
            gradient->stops.colors[i] = colorTransform.applyToColor(argb);
        }
        // The stops were tested before the colour transform, so a transform that can lower alpha
        // has to be accounted for separately.
        if (colorTransform.flags != 0 &&
            (colorTransform.channels.alpha.multiply < 256 || colorTransform.channels.alpha.add < 0)) {
            transparent = true;
        }
        if (type == kMorphFillFocal) {
            // A radial type whose header has either of its top two bits set is handled as a focal
            // gradient too, but its focal value is not assigned from the record.
            gradient->focal = static_cast<int16_t>(interpolate(fields.startFocal, fields.endFocal));
        } else if (type == kMorphFillRadial && (gradient->spreadInterp >> 2) != 0) {
            gradient->gradientType = kGradientFocal;
        }
        fill.setFillKind(FillKind::Gradient);
        fill.kindData = std::move(gradient);
        fill.mode = transparent ? kModeSourceOver : kModeOpaque;
    } else if ((type & kMorphFillBitmapBit) != 0) {
        const uint16_t id = reader_.readU16();
        MATRIX start;
        MATRIX end;
        reader_.readMatrix(start);
        // The end matrix is consumed at every version, even when it goes unused, so that the next
        // style starts at the right byte.
        reader_.readMatrix(end);
        MATRIX fillMatrix = start;
        // Content before version 8 keeps the start matrix of a morphing bitmap fill.
        if (lmvVersion() >= kMorphBitmapMatrixVersion) lerpMatrix(start, end, ratio, fillMatrix, content);
        installBitmapFill(fill, type, id, fillMatrix);
    } else {
        // Every other type byte is a solid fill here, without an error.
        readMorphSolidColor(fill);
    }
}

// Reads the fill table and then the line table, both of which must start before endOffset, where
// the end shape's records begin. Unlike readStyles it leaves the index widths unread, so the
// caller must call readIndexWidths next.
bool ShapeParser::readMorphStyles(int32_t endOffset) {
    realignBits();
    bool escaped = false;
    const int32_t fillCount = readStyleCount(0xFF, escaped);
    if (reader_.failed() || !sizeFillArray(fillCount, escaped)) {
        fillCount_ = 0;
        lineCount_ = 0;
        return false;
    }
    fills_[0] = nullptr;
    fillCount_ = 0;
    lineCount_ = 0;
    for (int32_t i = 1; i <= fillCount; ++i) {
        // A count promising more styles than fit before the end records is damage; without this
        // test the end shape's bytes would be taken for styles.
        if (reader_.position() >= endOffset) {
            reader_.fail();
            return false;
        }
        RColor& fill = newStyleRecord(static_cast<uint32_t>(styleBase_ + i));
        fills_[i] = &fill;
        readMorphFillStyle(fill);
        if (reader_.failed()) return false;
        // The count rises after a fill has been read whole, so a failure on the third fill leaves
        // two that can be indexed.
        fillCount_ = i;
        prepareFill(fill, prepareFills && scale9 == nullptr, nullptr, false);
    }
    const int32_t lineCount = readStyleCount(0x80, escaped);
    sizeLineArray(lineCount);
    lines_[0] = {};
    for (int32_t i = 1; i <= lineCount && !reader_.failed(); ++i) {
        if (reader_.position() >= endOffset) {
            reader_.fail();
            return false;
        }
        LineStyleEntry& line = lines_[i];
        line = {};
        // Line fills continue the numbering after the table's fills: with a base of 0 and three
        // fills, the first line gets order 4.
        RColor& fill = newStyleRecord(static_cast<uint32_t>(styleBase_ + fillCount_ + i));
        line.fill = &fill;
        ShapeLineFields fields;
        readShapeLineFields(reader_, true, lineStyle2, fields);
        line.flags = fields.flags;
        if (fields.hasMiterLimit) line.miterLimit = std::max<uint16_t>(fields.miterLimit, 0x100);
        // The width is interpolated in shape units first and converted once. A result of 0 is
        // meaningful for a morph: the edge walk then starts no stroke for that line.
        line.width = static_cast<uint16_t>(lineWidthInDevice(interpolate(fields.width, fields.endWidth), line.flags, true));
        if ((line.flags & kLineHasFill) != 0) {
            readMorphFillStyle(fill);
        } else {
            readMorphSolidColor(fill);
        }
        lineCount_ = i;
        prepareFill(fill, prepareFills && scale9 == nullptr, nullptr, false);
    }
    return !reader_.failed();
}

}  // namespace lumio
