#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "display/geom/MATRIX.h"
#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "text/classic/VectorGlyphs.h"
#include "text/fonts/FontAllocator.h"

namespace lumio {

class EdgeBuilder;
struct FontData;

// A font embedded whole in a movie (DefineFont4) as classic text draws its glyphs: filled paths of
// the font engine's outlines, as edges for the rasteriser and as shapes for the GPU. Opened once
// and kept on the font character; the outlines are drawn one glyph at a time (the engine keeps one
// path buffer).
class MovieOutlineFont final : public classic::VectorGlyphFont {
public:
    // The font's outlines, opened on first use and kept on the font's data; null when the font
    // has no data or the engine refuses it.
    [[nodiscard]] static MovieOutlineFont* of(const FontData& font);

    // Adds the glyph's outline to the builder (with its fills and rule) under the matrix from
    // shape twips (kShapeEmTwips to the em) to device units. False on an engine error.
    bool drawGlyph(uint16_t glyph, const MATRIX& matrix, EdgeBuilder& builder);
    bool vectorGlyphOutline(uint16_t glyph, classic::GlyphOutline& out) override;

private:
    MovieOutlineFont() = default;

    fonts::FixedMallocFontAllocator allocator_;
    std::mutex engineLock_;
    // Declared last: the outlines go before the allocator they came from.
    std::unique_ptr<EmbeddedFontOutlines> outlines_;
};

}  // namespace lumio
