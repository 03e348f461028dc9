// The default shaper against HarfBuzz's shaping of the same font file: glyph ids, offsets and
// advances in font units for Latin text with kerning, ligatures and marks. HarfBuzz also composes a
// base and its marks into a precomposed character when the font has one (a with breve and acute
// becomes one glyph); the shaper leaves them apart, so the texts have no such pair.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/engine/HarfBuzzShaping.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "text/engine/DeviceFontProvider.h"
#include "text/engine/ScriptShapers.h"
#include "text/fonts/unicode/CharacterProperties.h"

namespace lumio::text {
namespace {

std::string ours(fonts::FontFace& face, const std::u32string& text, bool kerning) {
    fonts::FontStatus status = 0;
    fonts::ShapingBuffer* run = fonts::ShapingBuffer::create(*face.allocator);
    std::vector<int32_t> codes(text.begin(), text.end());
    ShapingOptions options;
    options.run.kerning = kerning ? 1 : 0;
    shapeScriptRun(face, &status, codes.data(), static_cast<uint32_t>(codes.size()), 0,
                   fonts::script(static_cast<int32_t>(text[0])), options, *run);
    std::string glyphs = reference::describeRun(*run);
    EXPECT_EQ(status, 0);
    run->destroy();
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
        reference::HarfBuzzFont font(file->path, file->faceIndex);
        for (std::u32string text : {std::u32string(U"AVATAR Wave To Yo"), std::u32string(U"office fluffy flask"),
                                    std::u32string(U"Tr\u00e8s V.A. q\u0323\u0307")}) {
            for (bool kerning : {true, false}) {
                EXPECT_EQ(ours(*face, text, kerning), font.shape(text, kerning ? "" : "-kern"))
                    << file->family << " kerning " << kerning;
            }
        }
    }
    provider->release();
}

}  // namespace
}  // namespace lumio::text
