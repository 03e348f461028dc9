#pragma once

#include "render/gpu/GPURenderParams.h"
#include "render/gpu/tess/GPUShapeBuilder.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace lumio {

class GPUBitmapTexture;
class LmvReader;

// What a shape definition's reader needs besides the tag bytes: how colours are stored, the
// textures of bitmap characters, and the smoothing of non-smoothed bitmap fills.
class ShapeDefinitionSource {
public:
    virtual ~ShapeDefinitionSource() = default;
    // The texture of a bitmap character; null when the id names no bitmap.
    [[nodiscard]] virtual GPUBitmapTexture* bitmapTexture(uint16_t characterId) = 0;
    // Smoothing of the non-smoothed bitmap fill types.
    [[nodiscard]] virtual bool smoothNonSmoothedBitmaps() const { return false; }
    // The movie's version (morph bitmap fills before 8 keep their start matrix).
    [[nodiscard]] virtual int32_t movieVersion() const { return 10; }
};

// Reads shape definitions and glyph outlines straight from a movie's tag bytes into GPU shapes: the
// style arrays as GPU fill and line records, the bit-packed records through the shape builder.
// Every read is bounded by the tag; damaged data gives no result (nothing is drawn), never a read
// past the end.
class ShapeStyleReader {
public:
    using ShapeList = std::vector<std::unique_ptr<GPUShape>>;

    // reader: positioned at the shape's styles, its end at the tag's end. withAlpha: colours carry
    // alpha (the third and fourth shape forms). lineStyles2: line styles with caps and joins.
    // evenOdd: the fill rule the character asks for. wideCoords: a bound lies beyond ±32767.
    ShapeStyleReader(LmvReader& reader, ShapeDefinitionSource& source, bool withAlpha, bool lineStyles2,
                     bool evenOdd = true)
        : reader_(reader), source_(source), withAlpha_(withAlpha), lineStyles2_(lineStyles2), evenOdd_(evenOdd) {}

    // One GPU shape per style group; nullopt for damaged data.
    [[nodiscard]] std::optional<ShapeList> readShape(GPUShapeBuilder& builder, bool wideCoords);
    // A font glyph's outline: one fill style, no style arrays; null for damaged data.
    [[nodiscard]] std::unique_ptr<GPUShape> readGlyphOutline(GPUShapeBuilder& builder);

private:
    enum class RecordsEnd { Shape, NewStyles, Damaged };

    [[nodiscard]] int32_t readStyleCount();
    [[nodiscard]] std::shared_ptr<GPURenderParams> readFillStyle();
    [[nodiscard]] std::shared_ptr<GPULineParams> readLineStyle();
    [[nodiscard]] bool readStyles();
    RecordsEnd readRecords(GPUShapeBuilder& builder, int32_t fillCount, int32_t lineCount, bool wideCoords);
    [[nodiscard]] bool withinTag();

    LmvReader& reader_;
    ShapeDefinitionSource& source_;
    bool withAlpha_;
    bool lineStyles2_;
    bool evenOdd_;
    std::vector<std::shared_ptr<GPURenderParams>> fills_;
    std::vector<std::shared_ptr<GPULineParams>> lines_;
};

}  // namespace lumio
