#include <cmath>

#include "tests/text/fonts/truetype/TrueTypeOracleSupport.h"

namespace lumio::fonts {
namespace {

// Every glyph's outline at one pixel per font unit (half a pixel for ems above the transform limit)
// equals FreeType's unscaled, unhinted outline:
// the same points, on-curve flags and contour ends (compared as segments with the implied
// on-curve midpoints, in half units so the midpoints are exact).
TEST(TrueTypeOutlineOracle, EveryGlyphInFontUnitsMatchesFreeType) {
    for (const std::string& file : testing::trueTypeFontPaths()) {
        testing::TrueTypeScalerFixture fixture(file);
        ASSERT_NE(fixture.scaler, nullptr) << file;
        ASSERT_FALSE(fixture.scaler->isCff());
        testing::FreeTypeOracle ft(fixture.opened->bytes);
        ASSERT_EQ(static_cast<uint32_t>(ft.face()->num_glyphs), fixture.scaler->glyphCount());
        const int32_t upem = static_cast<int32_t>(unitsPerEm(fixture.opened->face));
        const bool halved = upem > 2000;
        GlyphTransform transform;
        transform.a = transform.d = (halved ? upem / 2 : upem) << 16;
        const int halfUnitShift = halved ? 14 : 15;
        int mismatches = 0;
        size_t comparedPoints = 0;
        for (uint32_t glyph = 0; glyph < fixture.scaler->glyphCount() && mismatches < 5; ++glyph) {
            FontStatus status = 0;
            fixture.scaler->glyphOutline(&status, glyph, transform, fixture.path);
            ASSERT_EQ(status, 0) << file << " glyph " << glyph;
            ASSERT_EQ(FT_Load_Glyph(ft.face(), glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
            const auto theirs = testing::decomposeDoubled(ft.face()->glyph->outline);
            const auto ours = testing::ourOutline(fixture.path, halfUnitShift);
            comparedPoints += theirs.x.size();
            const std::string difference = testing::outlineDifference(ours, theirs, 0);
            if (!difference.empty()) {
                ++mismatches;
                ADD_FAILURE() << file << " glyph " << glyph << ": " << difference;
            }
            // The advance is the horizontal metric.
            EXPECT_EQ(fixture.path.advanceX >> (halfUnitShift + 1), ft.face()->glyph->metrics.horiAdvance)
                << file << " glyph " << glyph;
        }
        EXPECT_GT(comparedPoints, 10u * fixture.scaler->glyphCount()) << file;
    }
}

struct OracleScaledCase {
    const char* label;
    int32_t ppem;
    double xx, xy, yx, yy;  // the matrix applied after scaling, as FreeType's FT_Matrix
};

// Scaled outlines from 9 to 48 pixels, upright, rotated, skewed, mirrored and stretched, lie within
// 1/64 pixel of the exact transform of the unscaled outline (compared in 1/128 pixel, so with the
// comparison's own rounding 3/128; 4/128 under a general matrix, which is applied after the points
// were rounded to 1/64).
TEST(TrueTypeOutlineOracle, ScaledRotatedAndSkewedOutlinesWithinOneSixtyFourth) {
    const OracleScaledCase cases[] = {
        {"upright 9", 9, 1, 0, 0, 1},       {"upright 16", 16, 1, 0, 0, 1},
        {"upright 48", 48, 1, 0, 0, 1},     {"rotated 30 degrees", 13, 0.8660254, -0.5, 0.5, 0.8660254},
        {"skewed", 24, 1, 0.25, 0, 1},      {"rotated 90 degrees", 20, 0, -1, 1, 0},
        {"mirrored", 11, -1, 0, 0, 1},      {"stretched", 32, 1.5, 0, 0, 0.75},
    };
    for (const std::string& file : testing::trueTypeFontPaths()) {
        testing::TrueTypeScalerFixture fixture(file);
        ASSERT_NE(fixture.scaler, nullptr);
        testing::FreeTypeOracle ft(fixture.opened->bytes);
        const double upem = unitsPerEm(fixture.opened->face);
        for (const OracleScaledCase& c : cases) {
            auto fixed = [](double v) { return static_cast<int32_t>(v * 65536.0 + (v < 0 ? -0.5 : 0.5)); };
            GlyphTransform transform;
            transform.a = c.ppem * fixed(c.xx);
            transform.c = c.ppem * fixed(c.xy);
            transform.b = c.ppem * fixed(c.yx);
            transform.d = c.ppem * fixed(c.yy);
            const int64_t tolerance = (c.xy != 0 || c.yx != 0) ? 4 : 3;
            int mismatches = 0;
            for (uint32_t glyph = 0; glyph < fixture.scaler->glyphCount() && mismatches < 3; glyph += 3) {
                FontStatus status = 0;
                fixture.scaler->glyphOutline(&status, glyph, transform, fixture.path);
                ASSERT_EQ(status, 0);
                const auto ours = testing::ourOutline(fixture.path, 9);
                ASSERT_EQ(FT_Load_Glyph(ft.face(), glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
                testing::FlatOutline exact = testing::decomposeDoubled(ft.face()->glyph->outline);
                for (size_t i = 0; i < exact.x.size(); ++i) {
                    const double x = static_cast<double>(exact.x[i]) * c.ppem * 64 / upem;
                    const double y = static_cast<double>(exact.y[i]) * c.ppem * 64 / upem;
                    exact.x[i] = std::llround(transform.a / 65536.0 / c.ppem * x + transform.c / 65536.0 / c.ppem * y);
                    exact.y[i] = std::llround(transform.b / 65536.0 / c.ppem * x + transform.d / 65536.0 / c.ppem * y);
                }
                const std::string difference = testing::outlineDifference(ours, exact, tolerance);
                if (!difference.empty()) {
                    ++mismatches;
                    ADD_FAILURE() << file << " " << c.label << " glyph " << glyph << ": " << difference;
                }
            }
        }
    }
}

}  // namespace
}  // namespace lumio::fonts
