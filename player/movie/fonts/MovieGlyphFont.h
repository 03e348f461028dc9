#pragma once

#include <cstdint>
#include <optional>

#include "player/movie/fonts/ClassicCodeTable.h"
#include "text/classic/FieldGlyphs.h"

namespace lumio {

class MovieFieldFont;
struct CharacterRecord;
class ScriptPlayer;
struct FontData;

// Where a glyph's shape records lie in the movie's bytes.
struct GlyphShapeSpan {
    int32_t start = 0;
    int32_t length = 0;
};
// The shape records of glyph `index` of a font. None for an index past the offset table; an offset
// outside the font asks the movie to stop (`damaged` is then set).
[[nodiscard]] std::optional<GlyphShapeSpan> glyphShapeSpan(ScriptPlayer& movie, const FontData& data, uint32_t index,
                                                           bool& damaged);

// A movie font's glyphs as the anti-aliased renderer reads them: outlines from the glyph shape
// records (in a 1024-unit em, y up) with the font's alignment zones, the hash of its glyph shapes
// (kept on the font character) and the name and style its CSM table is chosen by.
class MovieGlyphFont final : public classic::GlyphFontSource {
public:
    // A field's font: codes to glyphs through its layout's code table.
    explicit MovieGlyphFont(const MovieFieldFont& font);
    // A font character of the second or third form, its codes to glyphs through its code table
    // (static text, which names glyphs by index, draws the code of each).
    explicit MovieGlyphFont(const CharacterRecord& font);

    // The code table of a font character read when this source was made; null for a field's font
    // or a character without font data.
    [[nodiscard]] const ClassicCodeTable* codeTable() const { return codes_ ? &*codes_ : nullptr; }

    [[nodiscard]] uint32_t fontHash() override;
    [[nodiscard]] classic::CsmFontKey csmKey() override;
    [[nodiscard]] bool glyphOutline(uint16_t code, classic::GlyphOutline& out) override;

private:
    // The glyph of a code, EmbeddedFieldFont::kNoGlyph for none.
    [[nodiscard]] uint16_t glyphIndex(uint16_t code) const;

    const CharacterRecord& record_;
    const MovieFieldFont* field_ = nullptr;
    std::optional<ClassicCodeTable> codes_;
};

}  // namespace lumio
