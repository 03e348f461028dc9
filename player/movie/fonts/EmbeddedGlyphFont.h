#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "text/classic/FieldGlyphs.h"

namespace lumio {

// A font embedded whole in a movie as the anti-aliased renderer reads it: glyphs named by their
// index in the font (the code the renderer keys them by), outlines through the font engine, the
// font file's hash and the name its CSM table is chosen by.
class EmbeddedGlyphFont final : public classic::GlyphFontSource {
public:
    EmbeddedGlyphFont(EmbeddedFontOutlines& outlines, std::string name) : outlines_(outlines), name_(std::move(name)) {}

    [[nodiscard]] uint32_t fontHash() override { return outlines_.dataHash(); }
    [[nodiscard]] classic::CsmFontKey csmKey() override {
        classic::CsmFontKey key;
        key.name = name_;
        key.outlineFontTag = true;
        return key;
    }
    [[nodiscard]] bool glyphOutline(uint16_t glyph, classic::GlyphOutline& out) override {
        return outlines_.glyphOutline(glyph, out);
    }

private:
    EmbeddedFontOutlines& outlines_;
    std::string name_;
};

}  // namespace lumio
