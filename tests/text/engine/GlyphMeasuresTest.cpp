// How the shapers measure glyphs: glyphs turned upright in vertical text take the face's vertical
// advance and origin (against HarfBuzz shaping top to bottom, which also applies "vert"); full-width
// punctuation is set at half width by where it sits in its cell; advances fitted to the pixel grid
// come from the device advances a fontTools-made font lists.

#include <gtest/gtest.h>
#include <hb.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/text/fonts/FontTestSupport.h"
#include "text/engine/JustifierClasses.h"
#include "text/engine/ScriptShapers.h"

namespace lumio::text {
namespace {

const std::string kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr unsigned kJapaneseFace = 0;
constexpr int kKatakanaScript = 28;
const std::u32string kPunctuated = U"\uFF08\u30C6\uFF09\u3001\u30FB";

struct Measured {
    uint32_t glyph;
    int32_t placement, advance;
    bool operator==(const Measured&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Measured& m) {
    return out << m.glyph << "@" << m.placement << "+" << m.advance;
}

std::vector<Measured> measured(const fonts::ShapingBuffer& run) {
    std::vector<Measured> out;
    for (uint32_t i = 0; i < run.glyphCount(); ++i)
        out.push_back({run.glyphAt(i), run.xOffsetOf(i), run.xAdvanceOf(i)});
    return out;
}

std::vector<Measured> shape(fonts::FontFace& face, const std::u32string& text, int script,
                            const ShapingOptions& options) {
    fonts::FontStatus status = 0;
    fonts::ShapingBuffer* run = fonts::ShapingBuffer::create(*face.allocator);
    std::vector<int32_t> codes(text.begin(), text.end());
    shapeScriptRun(face, &status, codes.data(), static_cast<uint32_t>(codes.size()), 0, script, options, *run);
    EXPECT_EQ(status, 0);
    std::vector<Measured> out = measured(*run);
    run->destroy();
    return out;
}

// HarfBuzz's glyphs top to bottom: the distance from the vertical origin to the glyph's top as the
// placement, the vertical advance as the advance.
std::vector<Measured> harfBuzzVertical(const std::u32string& text) {
    hb_blob_t* blob = hb_blob_create_from_file(kCjkFont.c_str());
    hb_face_t* face = hb_face_create(blob, kJapaneseFace);
    hb_font_t* font = hb_font_create(face);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()), 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<Measured> out;
    for (unsigned i = 0; i < count; ++i)
        out.push_back({infos[i].codepoint, -positions[i].y_offset, -positions[i].y_advance});
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return out;
}

TEST(GlyphMeasures, UprightGlyphsInVerticalTextTakeTheVerticalMetrics) {
    fonts::testing::TestAllocator allocator;
    {
        auto opened = fonts::testing::openFace(allocator, fonts::testing::readFile(kCjkFont), kJapaneseFace);
        ASSERT_NE(opened->face, nullptr);
        ShapingOptions upright;
        upright.run.textRotation = 1;
        EXPECT_EQ(shape(*opened->face, kPunctuated, kKatakanaScript, upright), harfBuzzVertical(kPunctuated));
        // Turned the other way the box lies after the origin: the placement is the advance less the
        // origin's distance from the top.
        ShapingOptions turned;
        turned.run.textRotation = 3;
        std::vector<Measured> expected = harfBuzzVertical(kPunctuated);
        for (Measured& m : expected) m.placement = m.advance - m.placement;
        std::vector<Measured> reversed = shape(*opened->face, kPunctuated, kKatakanaScript, turned);
        ASSERT_EQ(reversed.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(reversed[i].placement, expected[i].placement) << i;
            EXPECT_EQ(reversed[i].advance, expected[i].advance) << i;
        }
    }
    EXPECT_EQ(allocator.live(), 0);
}

// Of the em-wide glyphs of "（テ）、・", the opening bracket loses its left half (placed back by half
// an em), the closing bracket and the comma their right half, the middle dot a quarter on each side;
// the katakana, not punctuation, keeps its width. Glyphs turned upright use the vertical column of
// the table (U+FF1A is centred horizontally, not punctuation vertically).
TEST(GlyphMeasures, FullWidthPunctuationIsSetAtHalfWidth) {
    struct HalfWidthCase {
        std::u32string text;
        uint8_t rotation;
        std::vector<std::pair<int32_t, int32_t>> placementsAndAdvances;
    };
    const HalfWidthCase cases[] = {
        {kPunctuated, 0, {{-500, 500}, {0, 1000}, {0, 500}, {0, 500}, {-250, 500}}},
        {U"\uFF1A\uFF08", 0, {{-250, 500}, {-500, 500}}},
        {U"\uFF1A\uFF08", 1, {{880, 1000}, {380, 500}}},
    };
    fonts::testing::TestAllocator allocator;
    {
        auto opened = fonts::testing::openFace(allocator, fonts::testing::readFile(kCjkFont), kJapaneseFace);
        ASSERT_NE(opened->face, nullptr);
        for (const HalfWidthCase& c : cases) {
            std::vector<uint8_t> classes;
            for (char32_t cp : c.text) {
                classes.push_back(
                    static_cast<uint8_t>(punctuationWidthClass(static_cast<int32_t>(cp), c.rotation & 1)));
            }
            ShapingOptions options;
            options.run.textRotation = c.rotation;
            options.punctuationClasses = classes.data();
            std::vector<std::pair<int32_t, int32_t>> got;
            for (const Measured& m : shape(*opened->face, c.text, kKatakanaScript, options)) {
                got.emplace_back(m.placement, m.advance);
            }
            EXPECT_EQ(got, c.placementsAndAdvances) << static_cast<uint32_t>(c.text[0]) << " " << int{c.rotation};
        }
    }
    EXPECT_EQ(allocator.live(), 0);
}

// At 12 pixels the fixture lists A at 7 pixels (583 of its 1000 units), V at 6 and the fi ligature
// at 8 (its 700 units would be 8.4 pixels): those advances, in font units, replace the outline
// advances; at a size it does not list each advance is rounded to whole pixels (fi: 9.8 to 10).
TEST(GlyphMeasures, PixelFittedAdvancesComeFromTheDeviceAdvances) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lumio-measures-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string script = lumio::testing::sourcePath(__FILE__).parent_path() / "fixtures" / "make_feature_font.py";
    const std::string path = (folder / "features.ttf").string();
    ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + path).c_str()), 0);
    struct FitCase {
        int32_t pixels;
        std::vector<int32_t> advances;
    };
    const FitCase cases[] = {
        {0, {500, 500, 700}},
        {12, {583, 500, 667}},
        {14, {500, 500, 714}},
    };
    fonts::testing::TestAllocator allocator;
    {
        auto opened = fonts::testing::openFace(allocator, fonts::testing::readFile(path));
        ASSERT_NE(opened->face, nullptr);
        for (const FitCase& c : cases) {
            ShapingOptions options;
            options.run.kerning = 0;
            options.pixelFit = c.pixels;
            std::vector<int32_t> advances;
            for (const Measured& m : shape(*opened->face, U"AVfi", 35, options)) advances.push_back(m.advance);
            EXPECT_EQ(advances, c.advances) << c.pixels;
        }
    }
    EXPECT_EQ(allocator.live(), 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace lumio::text
