#include "player/movie/fonts/FontTags.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "player/movie/ScriptPlayer.h"
#include "player/movie/fonts/MovieFieldFonts.h"
#include "player/movie/fonts/MovieGlyphFont.h"
#include "tests/player/movie/MovieFixtures.h"

namespace lumio::testing {
namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontTagsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pushInChunks(movie_, readFileBytes(MOVIE_FONTS), 65536);
        defineCharacters(movie_);
        ASSERT_TRUE(host_.failures.empty());
    }
    [[nodiscard]] const FontData& font(uint16_t id) const {
        const CharacterRecord* record = movie_.dictionary().find(id);
        EXPECT_NE(record, nullptr);
        EXPECT_NE(record->font, nullptr);
        return *record->font;
    }
    RecordingMovieHost host_;
    ScriptPlayer movie_{host_, "fonts.lmv"};
};

// Lookups by name and style: the first font under a key wins; version 9 content falls back to the
// other styles in their order, version 8 content does not.
TEST_F(FontTagsTest, LookupsFollowTheStyleFallbackAndTheVersion) {
    struct Case {
        const char* name;
        uint32_t style;
        bool embedded, maySubstitute;
        int32_t version;
        int expectedId;  // 0: none
    };
    const Case cases[] = {
        {"Sans", 0, false, true, 9, 1},         // two regular fonts: the first wins
        {"Sans", 1, false, true, 9, 3},
        {"Sans", 2, false, true, 9, 1},         // italic falls back to regular first
        {"Sans", 2, false, true, 8, 0},         // not before version 9
        {"Sans", 2, false, false, 9, 0},        // nor without substitution
        {"Serif", 0, false, true, 9, 4},        // regular tries bold, italic
        {"Serif", 3, false, true, 9, 4},        // bold italic: regular, bold, italic
        {"Alpha", 1, false, false, 9, 4},       // named again by an information tag
        {"Beta", 0, false, false, 9, 4},        // a second information tag registers its name too
        {"DejaVu Sans Mono", 2, true, false, 9, 5},
        {"DejaVu Sans Mono", 2, false, true, 9, 0},  // the embedded form is not in the classic table
        {"Sans", 0x40, false, true, 9, 0},      // the third flag is part of the key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " style " + std::to_string(c.style) + " version " + std::to_string(c.version));
        const CharacterRecord* found =
            movie_.dictionary().fontNames().find(c.name, c.style, c.embedded, c.maySubstitute, c.version);
        EXPECT_EQ(found != nullptr ? found->id : 0, c.expectedId);
    }
}

// Bounds and kerning of the composed font equal FreeType's for the same glyphs at the tag's em square.
TEST_F(FontTagsTest, LayoutTablesMatchTheFontFile) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, kDejaVuSans, 0, &face), 0);
    const double scale = 20480.0 / face->units_per_EM;
    const auto scaled = [scale](double v) { return static_cast<int32_t>(std::lround(v * scale)); };
    const FontData& sans = font(1);
    const std::vector<uint32_t> codes = {'A', 'T', 'V', 'o'};
    ASSERT_EQ(sans.glyphCount, codes.size());
    ASSERT_EQ(sans.bounds.size(), codes.size());
    ASSERT_NE(sans.kerning, nullptr);
    for (size_t i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE(static_cast<char>(codes[i]));
        const FT_UInt index = FT_Get_Char_Index(face, codes[i]);
        ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
        FT_BBox box;
        FT_Outline_Get_CBox(&face->glyph->outline, &box);
        const SRECT expected{scaled(static_cast<double>(box.xMin)), scaled(static_cast<double>(box.xMax)),
                             scaled(-static_cast<double>(box.yMax)), scaled(-static_cast<double>(box.yMin))};
        EXPECT_EQ(sans.bounds[i], expected);
        for (const uint32_t second : codes) {
            FT_Vector kern{};
            ASSERT_EQ(FT_Get_Kerning(face, index, FT_Get_Char_Index(face, second), FT_KERNING_UNSCALED, &kern), 0);
            const auto found = sans.kerning->find(codes[i] << 16 | second);
            EXPECT_EQ(found != sans.kerning->end() ? found->second : 0, scaled(static_cast<double>(kern.x)));
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    EXPECT_EQ(font(4).kerning, nullptr);  // layout without kerning records has no table
}

// The anti-aliased renderer's outlines read from the glyph shape records span FreeType's control
// boxes of the same glyphs in a 1024-unit em (y up), and carry the glyphs' zones.
TEST_F(FontTagsTest, GlyphOutlinesFromShapeRecordsMatchTheFontFile) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, kDejaVuSans, 0, &face), 0);
    const CharacterRecord* record = movie_.dictionary().find(1);
    ASSERT_NE(record, nullptr);
    const std::unique_ptr<MovieFieldFont> opened = MovieFieldFont::open(*record);
    ASSERT_NE(opened, nullptr);
    MovieGlyphFont font(*opened);
    const double scale = 1024.0 / face->units_per_EM;
    for (const uint16_t code : {'A', 'T', 'V', 'o'}) {
        SCOPED_TRACE(static_cast<char>(code));
        classic::GlyphOutline outline;
        ASSERT_TRUE(font.glyphOutline(code, outline));
        ASSERT_EQ(FT_Load_Char(face, code, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
        FT_BBox box;
        FT_Outline_Get_CBox(&face->glyph->outline, &box);
        EXPECT_NEAR(outline.xmin, box.xMin * scale, 0.05);
        EXPECT_NEAR(outline.xmax, box.xMax * scale, 0.05);
        EXPECT_NEAR(outline.ymin, box.yMin * scale, 0.05);
        EXPECT_NEAR(outline.ymax, box.yMax * scale, 0.05);
        EXPECT_EQ(outline.contourCount, face->glyph->outline.n_contours);
        EXPECT_EQ(outline.emSize, 1024.0f);
    }
    classic::GlyphOutline a;
    ASSERT_TRUE(font.glyphOutline('A', a));
    EXPECT_EQ(a.zones.z1, 0x0201);
    EXPECT_EQ(a.zones.z2, 0x0403);
    EXPECT_EQ(a.zones.z3, 0x0605);
    EXPECT_EQ(a.zones.z4, 0x0807);
    EXPECT_EQ(a.zones.mask, 3u);
    classic::GlyphOutline missing;
    EXPECT_FALSE(font.glyphOutline('x', missing));
    // The hash covers the glyph shapes, is kept on the font character and is the same for every
    // reader of the font.
    const uint32_t hash = font.fontHash();
    EXPECT_NE(hash, 0u);
    EXPECT_EQ(record->font->glyphShapeHash, hash);
    EXPECT_EQ(MovieGlyphFont(*opened).fontHash(), hash);
    EXPECT_TRUE(host_.failures.empty());
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

// A font cut short of its glyph shapes: the glyphs whose offsets now point past it, and the code
// table offset, ask the movie to stop; the renderer draws nothing for them.
TEST_F(FontTagsTest, GlyphShapesPastTheFontStopTheMovie) {
    CharacterRecord* record = movie_.dictionary().find(1);
    ASSERT_NE(record, nullptr);
    const std::unique_ptr<MovieFieldFont> opened = MovieFieldFont::open(*record);
    ASSERT_NE(opened, nullptr);
    FontData& data = *record->font;
    const uint8_t* table = data.nameToTable + data.nameToTableLength;
    // Keep the offset table (5 two-byte entries) and the first glyph's first bytes only.
    data.glyphLength = static_cast<uint32_t>(table - data.glyphData) + 12;
    MovieGlyphFont font(*opened);
    classic::GlyphOutline outline;
    EXPECT_FALSE(font.glyphOutline('o', outline));
    EXPECT_FALSE(host_.failures.empty());
    EXPECT_EQ(font.fontHash(), 0u);
}

// Alignment zones: each record consumes exactly its count of entries; the first two are kept.
TEST_F(FontTagsTest, AlignmentZonesKeepTheirFirstTwoEntries) {
    const FontData& sans = font(1);
    EXPECT_EQ(sans.csmHint, 1);
    ASSERT_NE(sans.zones, nullptr);
    struct Case {
        uint32_t code;
        uint32_t first, second;
        uint8_t mask;
    };
    const Case cases[] = {
        {'A', 0x04030201, 0x08070605, 3},
        {'T', 0x0d0c0b0a, 0, 1},  // one entry
        {'V', 0, 0, 2},           // none
        {'o', 0x11111111, 0x22222222, 3},  // three: the third is skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.code));
        const auto found = sans.zones->find(c.code);
        ASSERT_NE(found, sans.zones->end());
        EXPECT_EQ(found->second.first, c.first);
        EXPECT_EQ(found->second.second, c.second);
        EXPECT_EQ(found->second.mask, c.mask);
    }
    // The first information tag's bytes stay attached.
    const FontData& serif = font(4);
    ASSERT_NE(serif.info, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(serif.info) + 1, 5), "Alpha");
}

// Damaged font tables set the reader's flag, so the tag stops the movie.
TEST(FontTagsDamageTest, DamagedTablesFailTheTag) {
    struct Case {
        const char* name;
        uint16_t code;
        std::vector<uint8_t> body;  // after the font id
    };
    const Case cases[] = {
        {"one byte", 48, {0x00}},
        {"name past the end", 48, {0x00, 0x01, 0x09, 'a'}},
        {"offset table past the end", 48, {0x00, 0x01, 0x01, 'a', 0x02, 0x00, 0x04, 0x00}},
        {"offset past the end", 48, {0x00, 0x01, 0x01, 'a', 0x01, 0x00, 0x40, 0x00}},
        {"embedded name without its end", 91, {0x00, 'a', 'b'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LmvReader reader;
        reader.attach(c.body.data(), 0, static_cast<int32_t>(c.body.size()));
        CharacterRecord record;
        record.kind = CharacterKind::Font;
        FontNameTables names;
        static_cast<void>(readFontDefinition(record, c.code, reader, names, 9));
        EXPECT_TRUE(reader.failed());
    }
}

}  // namespace
}  // namespace lumio::testing
