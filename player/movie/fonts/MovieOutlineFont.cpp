// The outlines of a movie's whole embedded fonts, kept on their font characters.
#include "player/movie/fonts/MovieOutlineFont.h"

#include "player/movie/fonts/FontData.h"

namespace lumio {

static_assert(EmbeddedFontOutlines::kEmTwips == classic::VectorGlyphFont::kShapeEmTwips,
              "edges and GPU shapes of a glyph share its twips");

MovieOutlineFont* MovieOutlineFont::of(const FontData& font) {
    if (!font.outlineFont) {
        std::shared_ptr<MovieOutlineFont> opened(new MovieOutlineFont());
        opened->outlines_ = EmbeddedFontOutlines::openCharacterFont(opened->allocator_, font);
        // A font the engine refuses keeps an empty entry: it is not opened again.
        font.outlineFont = std::move(opened);
    }
    auto* outline = static_cast<MovieOutlineFont*>(font.outlineFont.get());
    return outline->outlines_ ? outline : nullptr;
}

bool MovieOutlineFont::drawGlyph(uint16_t glyph, const MATRIX& matrix, EdgeBuilder& builder) {
    const std::lock_guard<std::mutex> guard(engineLock_);
    return outlines_->drawGlyph(glyph, matrix, builder);
}

bool MovieOutlineFont::vectorGlyphOutline(uint16_t glyph, classic::GlyphOutline& out) {
    const std::lock_guard<std::mutex> guard(engineLock_);
    return outlines_->glyphOutline(glyph, out);
}

}  // namespace lumio
