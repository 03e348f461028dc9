#include "player/movie/shapes/ShapeStyleReader.h"

#include "render/gpu/shapes/GPUBitmapTexture.h"

#include "display/geom/MATRIX.h"
#include "player/movie/LmvReader.h"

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
// Style-change flags.
constexpr uint32_t kRecordMoveTo = 0x01;
constexpr uint32_t kRecordFill0 = 0x02;
constexpr uint32_t kRecordFill1 = 0x04;
constexpr uint32_t kRecordLine = 0x08;
constexpr uint32_t kRecordNewStyles = 0x10;
// A missing bitmap character fills opaque red.
constexpr uint32_t kMissingBitmapColour = 0xffff0000;

std::shared_ptr<GPURenderParams> solidFillOf(uint32_t argb) {
    auto fill = std::make_shared<GPURenderParams>();
    fill->setColor(argb);
    return fill;
}

}  // namespace

bool ShapeStyleReader::withinTag() {
    // Whole bytes the bit reader loaded but did not use go back first, so the position is the end
    // of what was really read.
    reader_.returnUnusedBits();
    if (reader_.position() > reader_.end()) reader_.fail();
    return !reader_.failed();
}

int32_t ShapeStyleReader::readStyleCount() {
    const int32_t count = reader_.readU8();
    return count == 255 ? reader_.readU16() : count;
}

std::shared_ptr<GPURenderParams> ShapeStyleReader::readFillStyle() {
    const uint8_t type = reader_.readU8();
    if (type == kSolidFillType) return solidFillOf(reader_.readRGBA(withAlpha_));
    if (type == kLinearGradientType || type == kRadialGradientType || type == kFocalGradientType) {
        MATRIX matrix;
        reader_.readMatrix(matrix);
        const uint8_t header = reader_.readU8();
        const uint32_t stops = header & 15;
        std::array<uint32_t, GPUGradientParams::kMaxStops> colours{};
        std::array<uint8_t, GPUGradientParams::kMaxStops> ratios{};
        for (uint32_t i = 0; i < stops; ++i) {
            ratios[i] = reader_.readU8();
            colours[i] = reader_.readRGBA(withAlpha_);
        }
        auto gradient = std::make_shared<GPUGradientParams>();
        gradient->gradientType = type == kLinearGradientType ? 0 : type == kRadialGradientType ? 1 : 2;
        gradient->setGradientMatrix(matrix);
        gradient->setStops(stops, colours.data(), ratios.data());
        // Spread: 1 reflect (code 2), 2 repeat (code 1), else pad.
        const uint32_t spread = (header >> 6) & 3;
        gradient->setSpread(spread == 1 ? 2 : spread == 2 ? 1 : 0);
        gradient->setInterpolation(((header >> 4) & 3) == 1 ? 1 : 0);
        if (type == kFocalGradientType) {
            const int16_t focal = reader_.readS16();
            gradient->setFocalRatio(reader_.failed() ? 0.0f : static_cast<float>(focal) * 256.0f / 65535.0f);
        }
        return gradient;
    }
    if (type >= kFirstBitmapType && type <= kLastBitmapType) {
        const uint16_t id = reader_.readU16();
        MATRIX matrix;
        reader_.readMatrix(matrix);
        GPUBitmapTexture* texture = reader_.failed() ? nullptr : source_.bitmapTexture(id);
        if (texture == nullptr) return solidFillOf(kMissingBitmapColour);
        auto bitmap = std::make_shared<GPUBitmapParams>();
        bitmap->textureSource = texture;
        bitmap->translucent = texture->isTranslucent() ? 1 : 0;
        bitmap->repeat = type == 0x40 || type == 0x42 ? 1 : 0;
        bitmap->smooth = type == 0x40 || type == 0x41 ? 1 : source_.smoothNonSmoothedBitmaps() ? 1 : 0;
        bitmap->setMatrix(matrix);
        return bitmap;
    }
    reader_.fail();
    return nullptr;
}

std::shared_ptr<GPULineParams> ShapeStyleReader::readLineStyle() {
    auto line = std::make_shared<GPULineParams>();
    line->setWidth(reader_.readU16());
    if (lineStyles2_) {
        const uint8_t flags = reader_.readU8();
        const uint8_t second = reader_.readU8();
        line->startCap = static_cast<GPULineCap>((flags >> 6) & 3);
        line->join = static_cast<GPULineJoin>((flags >> 4) & 3);
        line->endCap = static_cast<GPULineCap>(second & 3);
        line->scaleMode = flags & 6;
        if (line->join == GPULineJoin::Miter) line->setMiterLimit(reader_.readU16());
        if ((flags & 8) != 0) {
            std::shared_ptr<GPURenderParams> fill = readFillStyle();
            if (!fill) return nullptr;
            // The line owns its fill record; a copy keeps the shared record's kind.
            if (fill->kind == GPUFillKind::Solid) {
                line->setFill(std::make_unique<GPURenderParams>(*fill));
            } else if (fill->kind == GPUFillKind::Gradient) {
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
    return withinTag();
}

ShapeStyleReader::RecordsEnd ShapeStyleReader::readRecords(GPUShapeBuilder& builder, int32_t fillCount,
                                                           int32_t lineCount, bool wideCoords) {
    builder.setWideCoords(wideCoords);
    reader_.resetBits();
    const uint32_t indexBits = reader_.getBits(8);
    const auto fillBits = static_cast<int32_t>(indexBits >> 4);
    const auto lineBits = static_cast<int32_t>(indexBits & 15);
    builder.begin(fillCount, lineCount);
    builder.moveTo(0, 0);
    int32_t x = 0;
    int32_t y = 0;
    while (withinTag()) {
        const uint32_t head = reader_.getBits(6);
        if (head < 32) {
            // A style change; no flags ends the shape.
            const uint32_t flags = head & 31;
            if (flags == 0) return withinTag() ? RecordsEnd::Shape : RecordsEnd::Damaged;
            bool moved = false;
            if ((flags & kRecordMoveTo) != 0) {
                const auto n = static_cast<int32_t>(reader_.getBits(5));
                x = reader_.getSignedBits(n);
                y = reader_.getSignedBits(n);
                moved = true;
            }
            const int32_t fill0 = (flags & kRecordFill0) != 0 ? static_cast<int32_t>(reader_.getBits(fillBits)) : -1;
            const int32_t fill1 = (flags & kRecordFill1) != 0 ? static_cast<int32_t>(reader_.getBits(fillBits)) : -1;
            const int32_t line = (flags & kRecordLine) != 0 ? static_cast<int32_t>(reader_.getBits(lineBits)) : -1;
            // New styles follow: this group ends, and what was just read is not applied.
            if ((flags & kRecordNewStyles) != 0) return withinTag() ? RecordsEnd::NewStyles : RecordsEnd::Damaged;
            if (fill0 >= 0) builder.setFill0(fill0, evenOdd_);
            if (fill1 >= 0) builder.setFill1(fill1, evenOdd_);
            if (line >= 0) builder.setLine(line);
            if (moved) builder.moveTo(x, y);
            continue;
        }
        // An edge of n bits per field.
        const auto n = static_cast<int32_t>((head & 15) + 2);
        const bool drawn = indexBits != 0;
        if ((head & 16) == 0) {
            const int32_t cx = x + reader_.getSignedBits(n);
            const int32_t cy = y + reader_.getSignedBits(n);
            x = cx + reader_.getSignedBits(n);
            y = cy + reader_.getSignedBits(n);
            if (drawn) builder.curveTo(cx, cy, x, y);
        } else {
            if (reader_.getBits(1) != 0) {
                x += reader_.getSignedBits(n);
                y += reader_.getSignedBits(n);
            } else if (reader_.getBits(1) != 0) {
                y += reader_.getSignedBits(n);
            } else {
                x += reader_.getSignedBits(n);
            }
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
        std::unique_ptr<GPUShape> shape = builder.finish();
        if (end == RecordsEnd::Damaged || !shape) return std::nullopt;
        for (size_t i = 0; i < fills_.size(); ++i) shape->setFillRecord(i + 1, fills_[i]);
        for (size_t i = 0; i < lines_.size(); ++i) shape->setLineRecord(i + 1, lines_[i]);
        shapes.push_back(std::move(shape));
        if (end == RecordsEnd::Shape) return shapes;
    }
}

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
