// The default shaper against HarfBuzz's shaping of the same font file: glyph ids, offsets and
// advances in font units for Latin text with kerning, ligatures and marks. HarfBuzz also composes a
// base and its marks into a precomposed character when the font has one (a with breve and acute
// becomes one glyph); the shaper leaves them apart, so the texts have no such pair.

#include <gtest/gtest.h>
#include <hb.h>

#include <string>
#include <vector>

#include "tests/text/fonts/FontTestSupport.h"
#include "text/engine/DefaultShaper.h"
#include "text/engine/DeviceFontProvider.h"
#include "text/fonts/unicode/CharacterProperties.h"

namespace lumio::text {
namespace {

std::string describe(const std::vector<std::vector<int32_t>>& glyphs) {
    std::string text;
    for (const auto& g : glyphs) {
        text += std::to_string(g[0]) + "@" + std::to_string(g[1]) + "," + std::to_string(g[2]) + "+" +
                std::to_string(g[3]) + " ";
    }
    return text;
}

std::vector<std::vector<int32_t>> ours(fonts::FontFace& face, const std::u32string& text, bool kerning) {
    fonts::FontStatus status = 0;
    fonts::ShapingBuffer* run = fonts::ShapingBuffer::create(*face.allocator);
    for (char32_t c : text) run->appendGlyph(fonts::glyphForCode(&status, face, c), 0, 0);
    ShapingOptions options;
    options.kerning = kerning;
    shapeDefaultRun(face, &status, *run, fonts::script(static_cast<int32_t>(text[0])), options);
    std::vector<std::vector<int32_t>> glyphs;
    for (uint32_t i = 0; i < run->glyphCount(); ++i) {
        glyphs.push_back(
            {static_cast<int32_t>(run->glyphAt(i)), run->xOffsetOf(i), run->yOffsetOf(i), run->xAdvanceOf(i)});
    }
    EXPECT_EQ(status, 0);
    run->destroy();
    return glyphs;
}

std::vector<std::vector<int32_t>> harfBuzz(hb_font_t* font, const std::u32string& text, bool kerning) {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()), 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_feature_t noKerning;
    hb_feature_from_string("-kern", -1, &noKerning);
    hb_shape(font, buffer, kerning ? nullptr : &noKerning, kerning ? 0 : 1);
    unsigned count = 0;
    hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<std::vector<int32_t>> glyphs;
    for (unsigned i = 0; i < count; ++i) {
        glyphs.push_back({static_cast<int32_t>(infos[i].codepoint), positions[i].x_offset, positions[i].y_offset,
                          positions[i].x_advance});
    }
    hb_buffer_destroy(buffer);
    return glyphs;
}

TEST(DefaultShaper, LatinShapesAsHarfBuzzDoes) {
    fonts::testing::TestAllocator allocator;
    fonts::FontStatus status = 0;
    DeviceFontProvider* provider = DeviceFontProvider::create(allocator, &status);
    ASSERT_NE(provider, nullptr);
    for (const char16_t* name : {u"Verdana", u"Georgia"}) {
        fonts::FontFace* face = provider->fontForName(&status, name, false, false);
        ASSERT_NE(face, nullptr);
        auto file = provider->platformFontOf(face);
        hb_blob_t* blob = hb_blob_create_from_file(file->path.c_str());
        hb_face_t* hbFace = hb_face_create(blob, file->faceIndex);
        hb_font_t* font = hb_font_create(hbFace);
        for (std::u32string text : {std::u32string(U"AVATAR Wave To Yo"), std::u32string(U"office fluffy flask"),
                                    std::u32string(U"Tr\u00e8s V.A. q\u0323\u0307")}) {
            for (bool kerning : {true, false}) {
                EXPECT_EQ(describe(ours(*face, text, kerning)), describe(harfBuzz(font, text, kerning)))
                    << file->family << " kerning " << kerning;
            }
        }
        hb_font_destroy(font);
        hb_face_destroy(hbFace);
        hb_blob_destroy(blob);
    }
    provider->release();
}

}  // namespace
}  // namespace lumio::text
