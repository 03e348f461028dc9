#include <filesystem>
#include <fstream>
#include <set>

#include "tests/text/fonts/truetype/TrueTypeOracleSupport.h"

namespace lumio::fonts {
namespace {

// Hinted outlines at 8 to 24 pixels (every fifth glyph, a different fifth per size) against
// FreeType's classic interpreter, point by point within 1/64 pixel. FreeType hints for its
// monochrome target: like our engine it then reports no grayscale rendering to the fonts' GETINFO
// queries, which fonts use to choose their hinting. The glyphs that differ are listed in
// fixtures/truetype_hinting_known_differences.txt with the reason; a new difference, or a listed
// one that went away, fails. LUMIO_UPDATE_KNOWN_DIFFERENCES=1 rewrites the list.
TEST(TrueTypeHintingOracle, HintedOutlinesMatchTheClassicInterpreter) {
    std::set<std::string> differences;
    int compared = 0;
    for (const std::string& file : testing::trueTypeFontPaths()) {
        testing::TrueTypeScalerFixture fixture(file, kScalerHinting);
        ASSERT_NE(fixture.scaler, nullptr);
        testing::FreeTypeOracle ft(fixture.opened->bytes);
        const std::string name = std::filesystem::path(file).filename().string();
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
                if (!testing::outlineDifference(ours, theirs, 2).empty()) {
                    differences.insert(name + " " + std::to_string(ppem) + " " + std::to_string(glyph));
                }
            }
        }
    }
    const std::filesystem::path knownPath = testing::fixturePath("truetype_hinting_known_differences.txt");
    if (std::getenv("LUMIO_UPDATE_KNOWN_DIFFERENCES")) {
        std::ofstream out(knownPath);
        out << "# Hinted glyphs (font, pixels per em, glyph) whose points differ from FreeType's classic interpreter\n"
               "# by more than 1/64 pixel; written by TrueTypeHintingOracleTest with\n"
               "# LUMIO_UPDATE_KNOWN_DIFFERENCES=1. About two thirds differ because converting font units to\n"
               "# 26.6 by a power-of-two scale rounds a negative half up (toward zero), where FreeType rounds it\n"
               "# away from zero: at sizes where font units map to exact half 1/64s (16 pixels at 2048 units per\n"
               "# em) a distance measured from font units then rounds to the other pixel. The rest are not traced.\n";
        for (const std::string& d : differences) out << d << "\n";
    }
    std::set<std::string> known;
    std::ifstream in(knownPath);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') known.insert(line);
    }
    std::vector<std::string> added, gone;
    for (const std::string& d : differences) {
        if (!known.count(d)) added.push_back(d);
    }
    for (const std::string& d : known) {
        if (!differences.count(d)) gone.push_back(d);
    }
    EXPECT_TRUE(added.empty()) << added.size() << " new differences, the first " << added.front();
    EXPECT_TRUE(gone.empty()) << gone.size() << " known differences are gone, the first " << gone.front();
    // Nearly every glyph agrees.
    EXPECT_LT(differences.size() * 100, static_cast<size_t>(compared)) << differences.size() << " of " << compared;
}

}  // namespace
}  // namespace lumio::fonts
