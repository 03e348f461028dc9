#include "tests/text/fonts/truetype/TrueTypeOracleSupport.h"

namespace lumio::fonts {
namespace {

// Hinted outlines at 8 to 24 pixels equal FreeType's classic interpreter (grayscale target) within
// 1/64 pixel per point.
TEST(TrueTypeHintingOracle, HintedOutlinesMatchTheClassicInterpreter) {
    for (const std::string& file : testing::trueTypeFontPaths()) {
        testing::TrueTypeScalerFixture fixture(file, kScalerHinting);
        ASSERT_NE(fixture.scaler, nullptr);
        testing::FreeTypeOracle ft(fixture.opened->bytes);
        int mismatches = 0, compared = 0;
        for (int32_t ppem = 8; ppem <= 24; ++ppem) {
            ASSERT_EQ(FT_Set_Pixel_Sizes(ft.face(), 0, static_cast<FT_UInt>(ppem)), 0);
            GlyphTransform transform;
            transform.a = transform.d = ppem << 16;
            for (uint32_t glyph = static_cast<uint32_t>(ppem) % 5; glyph < fixture.scaler->glyphCount(); glyph += 5) {
                FontStatus status = 0;
                fixture.scaler->glyphOutline(&status, glyph, transform, fixture.path);
                ASSERT_EQ(status, 0);
                ASSERT_EQ(FT_Load_Glyph(ft.face(), glyph, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP), 0);
                const auto theirs = testing::decomposeDoubled(ft.face()->glyph->outline);
                const auto ours = testing::ourOutline(fixture.path, 9);
                ++compared;
                const std::string difference = testing::outlineDifference(ours, theirs, 2);
                if (!difference.empty() && ++mismatches <= 10) {
                    ADD_FAILURE() << file << " " << ppem << " px glyph " << glyph << ": " << difference;
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << file << " of " << compared;
    }
}

}  // namespace
}  // namespace lumio::fonts
