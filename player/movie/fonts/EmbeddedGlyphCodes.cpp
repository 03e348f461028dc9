// The codes of an embedded font's glyphs, for reading static texts drawn in it back as characters.
#include <vector>

#include "player/movie/CharacterRecord.h"
#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "text/fonts/FontAllocator.h"

namespace lumio {

namespace {

constexpr uint16_t kNoGlyphCode = 0xFFFF;

// Every code from the highest down, so that the lowest code of a glyph is the one kept. The table
// reaches the highest glyph a code gives: glyphs past it have no code either.
std::vector<uint16_t> embeddedGlyphCodes(const FontData& data) {
    fonts::FixedMallocFontAllocator allocator;
    std::unique_ptr<EmbeddedFontOutlines> outlines = EmbeddedFontOutlines::openCharacterFont(allocator, data);
    if (outlines == nullptr) return {};
    std::vector<uint16_t> codes;
    for (uint32_t code = 0x10000; code-- > 0;) {
        const uint16_t glyph = outlines->glyphIndex(code);
        if (glyph == EmbeddedFontOutlines::kMissingGlyph) continue;
        if (glyph >= codes.size()) codes.resize(size_t{glyph} + 1, kNoGlyphCode);
        codes[glyph] = static_cast<uint16_t>(code);
    }
    return codes;
}

}  // namespace

uint16_t CharacterRecord::codeForGlyph(uint32_t glyphIndex) const {
    if (!font) return kNoGlyphCode;
    if (!font->glyphCodes) font->glyphCodes = embeddedGlyphCodes(*font);
    return glyphIndex < font->glyphCodes->size() ? (*font->glyphCodes)[glyphIndex] : kNoGlyphCode;
}

}  // namespace lumio
