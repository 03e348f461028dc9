#include "tests/text/fonts/truetype/TrueTypeOracleSupport.h"

namespace lumio::fonts {
namespace {

// The glyphs of the micro-fonts (fixtures/truetype/make_truetype_fonts.py).
enum MicroGlyph : uint32_t { kSquare = 1, kOffset, kMatched, kScaled, kMetrics, kLooping, kInner, kOuter };

std::string microFont(const char* name) { return testing::fixturePath(std::string("truetype/") + name).string(); }

GlyphTransform pixelsPerEm(int32_t ppem) {
    GlyphTransform t;
    t.a = t.d = ppem << 16;
    return t;
}

// Composites placed by offset, by matched points, scaled and mirrored, and with a component's
// metrics: in font units they equal FreeType's unscaled outlines, advances included (a scaled
// component keeps 1/64 unit where FreeType rounds to whole units: within half a unit); hinted by
// the fonts' programs they equal the classic interpreter's. A scaled component is hinted at its own
// scale before it is transformed, where FreeType transforms the component hinted at the glyph's
// scale, so that one is compared unhinted only.
TEST(TrueTypeMicroFont, CompositesAndProgramsMatchFreeType) {
    testing::TrueTypeScalerFixture unhinted(microFont("hinted.ttf"));
    testing::TrueTypeScalerFixture hinted(microFont("hinted.ttf"), kScalerHinting);
    ASSERT_NE(unhinted.scaler, nullptr);
    ASSERT_NE(hinted.scaler, nullptr);
    testing::FreeTypeOracle ft(unhinted.opened->bytes);
    for (uint32_t glyph = kSquare; glyph <= kOuter; ++glyph) {
        FontStatus status = 0;
        unhinted.scaler->glyphOutline(&status, glyph, pixelsPerEm(1024), unhinted.path);
        ASSERT_EQ(status, 0) << glyph;
        ASSERT_EQ(FT_Load_Glyph(ft.face(), glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
        EXPECT_EQ(testing::outlineDifference(testing::ourOutline(unhinted.path, 15),
                                             testing::decomposeDoubled(ft.face()->glyph->outline),
                                             glyph == kScaled ? 1 : 0),
                  "")
            << "glyph " << glyph;
        EXPECT_EQ(unhinted.path.advanceX >> 16, ft.face()->glyph->metrics.horiAdvance) << "glyph " << glyph;
    }
    for (int32_t ppem : {9, 12, 17, 20}) {
        ASSERT_EQ(FT_Set_Pixel_Sizes(ft.face(), 0, static_cast<FT_UInt>(ppem)), 0);
        for (uint32_t glyph = kSquare; glyph <= kOuter; ++glyph) {
            if (glyph == kLooping || glyph == kScaled) continue;  // FreeType keeps what a failing program left
            FontStatus status = 0;
            hinted.scaler->glyphOutline(&status, glyph, pixelsPerEm(ppem), hinted.path);
            ASSERT_EQ(status, 0);
            ASSERT_EQ(FT_Load_Glyph(ft.face(), glyph, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP), 0);
            EXPECT_EQ(testing::outlineDifference(testing::ourOutline(hinted.path, 9),
                                                 testing::decomposeDoubled(ft.face()->glyph->outline), 2),
                      "")
                << ppem << " px glyph " << glyph;
        }
    }
}

// A failing program never fails the glyph: a glyph program that runs into the jump budget is
// drawn again unhinted, and a failing control value program draws every glyph of the size
// unhinted.
TEST(TrueTypeMicroFont, FailingProgramsLeaveGlyphsUnhinted) {
    struct Case {
        const char* font;
        uint32_t glyph;
    };
    const Case cases[] = {
        {"hinted.ttf", kLooping}, {"prep_error.ttf", kSquare}, {"prep_error.ttf", kScaled}, {"prep_error.ttf", kOuter},
    };
    for (const Case& c : cases) {
        testing::TrueTypeScalerFixture plain(microFont(c.font));
        testing::TrueTypeScalerFixture hinted(microFont(c.font), kScalerHinting);
        ASSERT_NE(hinted.scaler, nullptr);
        GlyphTransform transform = pixelsPerEm(13);
        transform.originX = 0x2800;  // a fraction of a pixel that hinting would snap
        FontStatus status = 0;
        plain.scaler->glyphOutline(&status, c.glyph, transform, plain.path);
        hinted.scaler->glyphOutline(&status, c.glyph, transform, hinted.path);
        ASSERT_EQ(status, 0) << c.font << " glyph " << c.glyph;
        EXPECT_EQ(testing::outlineDifference(testing::ourOutline(hinted.path, 10), testing::ourOutline(plain.path, 10), 0),
                  "")
            << c.font << " glyph " << c.glyph;
    }
    // With working programs the same glyph is hinted: the square moves onto the grid.
    testing::TrueTypeScalerFixture plain(microFont("hinted.ttf"));
    testing::TrueTypeScalerFixture hinted(microFont("hinted.ttf"), kScalerHinting);
    FontStatus status = 0;
    plain.scaler->glyphOutline(&status, kSquare, pixelsPerEm(13), plain.path);
    hinted.scaler->glyphOutline(&status, kSquare, pixelsPerEm(13), hinted.path);
    EXPECT_NE(testing::outlineDifference(testing::ourOutline(hinted.path, 10), testing::ourOutline(plain.path, 10), 0),
              "");
}

// Components nested deeper than the maximum profile allows fail the glyph; shallower ones load.
TEST(TrueTypeMicroFont, NestingBeyondTheComponentDepthFailsTheGlyph) {
    testing::TrueTypeScalerFixture deep(microFont("deep.ttf"), kScalerHinting);
    ASSERT_NE(deep.scaler, nullptr);
    FontStatus status = 0;
    deep.scaler->glyphOutline(&status, kInner, pixelsPerEm(12), deep.path);
    EXPECT_EQ(status, 0);
    deep.scaler->glyphOutline(&status, kOuter, pixelsPerEm(12), deep.path);
    EXPECT_EQ(status, scaler_codes::kRunFailedMinus8);
}

}  // namespace
}  // namespace lumio::fonts
