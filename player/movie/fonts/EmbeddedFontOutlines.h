#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/geom/MATRIX.h"

namespace lumio {

namespace fonts {
class FontAllocator;
class GlyphScaler;
class MemoryFontSource;
struct FontFace;
struct GlyphBitmapResult;
struct GlyphPath;
struct GlyphTransform;
}  // namespace fonts

class EdgeBuilder;
struct FontData;

namespace classic {
struct GlyphOutline;
}

// The glyph outlines of a font embedded whole in a movie (DefineFont4), through the font engine:
// glyph lookup by character code, and each glyph's outline walked as segments in twips (1024 units
// to the em, 20 twips each: 20480 twips to the em, y down) into the edge builder under a matrix.
class EmbeddedFontOutlines {
public:
    static constexpr uint16_t kMissingGlyph = 65535;
    // The outline's em in twips.
    static constexpr int32_t kEmTwips = 20480;

    // The font file of a DefineFont4 character (after its flags byte and name), or null when it
    // has no data or the engine refuses it.
    [[nodiscard]] static std::unique_ptr<EmbeddedFontOutlines> openCharacterFont(fonts::FontAllocator& allocator,
                                                                                  const FontData& font);
    // A face of a font file in memory (kept by the caller while the outlines live): the collection's
    // face of that index, the file's only face at 0.
    [[nodiscard]] static std::unique_ptr<EmbeddedFontOutlines> open(fonts::FontAllocator& allocator,
                                                                     const uint8_t* bytes, size_t length,
                                                                     uint32_t faceIndex = 0);
    ~EmbeddedFontOutlines();
    EmbeddedFontOutlines(const EmbeddedFontOutlines&) = delete;
    EmbeddedFontOutlines& operator=(const EmbeddedFontOutlines&) = delete;

    // The opened face (its metrics and character map).
    [[nodiscard]] const fonts::FontFace& face() const { return *face_; }
    [[nodiscard]] fonts::FontFace& face() { return *face_; }
    // The glyph of a character code; kMissingGlyph for a character the font lacks or an error.
    [[nodiscard]] uint16_t glyphIndex(uint32_t code);
    // Adds the glyph's outline, closed contour by contour, to the builder (with its fills and rule)
    // under the matrix from outline twips to device units. False on an engine error.
    bool drawGlyph(uint32_t glyph, const MATRIX& matrix, EdgeBuilder& builder);
    // The glyph's outline in a 1024-unit em, y up, as the anti-aliased renderer reads it. False on an
    // engine error or for a glyph without contours.
    bool glyphOutline(uint32_t glyph, classic::GlyphOutline& out);
    // The glyph's coverage (unhinted grey, rows top to bottom) under a transform from its em (y up)
    // to device pixels (y down) with its origin, as the engine's glyph scaler makes it; valid until
    // the next call. Null on an engine error.
    [[nodiscard]] const fonts::GlyphBitmapResult* glyphCoverage(uint32_t glyph, const fonts::GlyphTransform& transform);
    // The hash of the font file and face index, which keys the glyph images the anti-aliased
    // renderer makes of the face.
    [[nodiscard]] uint32_t dataHash() const { return dataHash_; }

private:
    explicit EmbeddedFontOutlines(fonts::FontAllocator& allocator);
    // Loads the glyph's outline under the y scale (16.16) and walks its segments into the visitor:
    // move, line and quad with 16.16 points, a stray cubic as a line to its end, and close before
    // each move and at the end. False on an engine error.
    template <typename Visitor>
    bool walkOutline(uint32_t glyph, int32_t yScale, Visitor& visitor);

    fonts::FontAllocator& allocator_;
    fonts::MemoryFontSource* source_ = nullptr;
    fonts::FontFace* face_ = nullptr;
    fonts::GlyphScaler* scaler_ = nullptr;
    std::unique_ptr<fonts::GlyphPath> path_;
    std::unique_ptr<fonts::GlyphBitmapResult> coverage_;
    uint32_t dataHash_ = 0;
};

}  // namespace lumio
