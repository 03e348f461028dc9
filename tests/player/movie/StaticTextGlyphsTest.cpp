#include "player/movie/shapes/StaticTextGlyphs.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "player/movie/CharacterRecord.h"
#include "tests/player/movie/MovieBuilder.h"
#include "tests/player/movie/MovieFixtures.h"

namespace lumio::testing {
namespace {

struct GlyphWalkMovie {
    RecordingMovieHost host;
    ScriptPlayer movie{host, "drawing.lmv"};
    GlyphWalkMovie() {
        pushInChunks(movie, readFileBytes(MOVIE_DRAWING), 4096);
        defineCharacters(movie);
    }
    [[nodiscard]] const CharacterRecord& text(uint16_t id) {
        const CharacterRecord* record = movie.dictionary().find(id);
        EXPECT_NE(record, nullptr);
        return *record;
    }
};

// The fixture's text 21: "Ao" at (2, 28) and "TVo" at (6, 58), 30 pixels high, from a font of the
// glyphs "AToV" in code order.
TEST(StaticTextGlyphs, WalksRecordsWithPenPositionsFromTheAdvances) {
    GlyphWalkMovie fixture;
    struct Expected {
        uint32_t glyph;
        int32_t indexInRun;
        int32_t x;
        int32_t y;
        uint32_t color;
    };
    const std::vector<Expected> expected = {
        {0, 0, 2, 28, 0xFF204080}, {3, 1, 21, 28, 0xFF204080},
        {1, 0, 6, 58, 0x80C02020}, {2, 1, 24, 58, 0x80C02020}, {3, 2, 41, 58, 0x80C02020},
    };
    MATRIX shifted;
    shifted.tx = 100;
    std::vector<StaticTextGlyphInfo> glyphs;
    EXPECT_TRUE(forEachStaticTextGlyph(fixture.movie, fixture.text(21), shifted, [&](const StaticTextGlyphInfo& glyph) {
        glyphs.push_back(glyph);
        return true;
    }));
    ASSERT_EQ(glyphs.size(), expected.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_EQ(glyphs[i].glyphIndex, expected[i].glyph) << i;
        EXPECT_EQ(glyphs[i].runningIndex, static_cast<int32_t>(i));
        EXPECT_EQ(glyphs[i].indexInRun, expected[i].indexInRun) << i;
        EXPECT_EQ(glyphs[i].matrix.tx, expected[i].x * 20 + 100) << i;
        EXPECT_EQ(glyphs[i].matrix.ty, expected[i].y * 20) << i;
        EXPECT_EQ(glyphs[i].color, expected[i].color) << i;
        EXPECT_EQ(glyphs[i].height, 600);
        // Boxes run from the pen by the font's advance, from its ascent above the baseline to its descent.
        const std::optional<SRECT> box = staticGlyphBox(glyphs[i]);
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->xmin, 0);
        EXPECT_GT(box->xmax, 0);
        EXPECT_LT(box->ymin, 0);
        EXPECT_GT(box->ymax, 0);
    }
    // A visitor that stops the walk makes it answer false.
    int visited = 0;
    EXPECT_FALSE(forEachStaticTextGlyph(fixture.movie, fixture.text(21), MATRIX{}, [&](const StaticTextGlyphInfo&) {
        return ++visited < 2;
    }));
    EXPECT_EQ(visited, 2);
}

TEST(StaticTextGlyphs, CharactersFromTheCodeTables) {
    GlyphWalkMovie fixture;
    // The second record lies exactly one height lower: not a new line.
    EXPECT_EQ(staticTextCharacters(fixture.movie, fixture.text(21), nullptr), u"AoTVo");
    EXPECT_EQ(staticTextCharacters(fixture.movie, fixture.text(21), u"\r\n"), u"AoTVo");
    // Text 22 declares advances 33 bits wide: damaged, no walk and no characters.
    EXPECT_FALSE(forEachStaticTextGlyph(fixture.movie, fixture.text(22), MATRIX{},
                                        [](const StaticTextGlyphInfo&) { return true; }));
    EXPECT_FALSE(staticTextCharacters(fixture.movie, fixture.text(22), nullptr).has_value());
}

// A DefineFont of two empty glyphs keeps its codes in its information tag: the characters of a text
// in it come from there, in both forms of the tag, with one-byte and with 16-bit codes.
TEST(StaticTextGlyphs, FirstFormFontCodesFromTheInformationTag) {
    constexpr uint16_t kDefineFont = 10;
    constexpr uint16_t kDefineText = 11;
    constexpr uint16_t kDefineFontInfo = 13;
    constexpr uint16_t kDefineFontInfo2 = 62;
    struct Case {
        uint16_t infoTag;
        std::vector<uint8_t> flagsAndCodes;  // after the name
        std::u16string text;
    };
    const Case cases[] = {
        {kDefineFontInfo, {0x00, 'A', 'z'}, u"Az"},
        {kDefineFontInfo, {0x01, 'A', 0x00, 0x3A, 0x26}, u"A\u263A"},
        {kDefineFontInfo2, {0x01, /* language */ 1, 'q', 0x00, 0xE9, 0x00}, u"q\u00E9"},
        {kDefineFontInfo2, {0x00, /* language */ 1, 'q'}, u""},  // one code for two glyphs: no text
    };
    for (const Case& c : cases) {
        MovieBuilder builder(8, false);
        // Offsets 4 and 6, then two shapes of one fill bit that end at once.
        builder.tag(kDefineFont, {1, 0, 4, 0, 6, 0, 0x10, 0x00, 0x10, 0x00});
        std::vector<uint8_t> info = {1, 0, 1, 'F'};
        info.insert(info.end(), c.flagsAndCodes.begin(), c.flagsAndCodes.end());
        builder.tag(c.infoTag, info);
        // No bounds or matrix bits, 1-bit glyphs and 2-bit advances; one record in font 1, 20 px high,
        // of glyphs 0 and 1.
        builder.tag(kDefineText, {2, 0, 0x00, 0x00, 1, 2, 0x88, 1, 0, 0x90, 0x01, 2, 0x10, 0x00});
        builder.showFrame();
        RecordingMovieHost host;
        ScriptPlayer movie{host, "first_form.lmv"};
        pushInChunks(movie, builder.bytes(), 4096);
        defineCharacters(movie);
        const CharacterRecord* text = movie.dictionary().find(2);
        ASSERT_NE(text, nullptr);
        const std::optional<std::u16string> characters = staticTextCharacters(movie, *text, nullptr);
        if (c.text.empty()) {
            EXPECT_FALSE(characters.has_value());
        } else {
            EXPECT_EQ(characters, std::optional<std::u16string>(c.text)) << c.infoTag;
        }
    }
}

// A text in an embedded font reads back, per glyph, the lowest code the font maps to it, and 0xFFFF
// for a glyph no code reaches; FreeType's walk of the font's character map is the oracle.
TEST(StaticTextGlyphs, EmbeddedFontGlyphsReadBackTheirLowestCodes) {
    constexpr uint16_t kDefineText = 11;
    constexpr uint16_t kDefineFont4 = 91;
    const char* file = "/usr/share/fonts/opentype/freefont/FreeSans.otf";
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, file, 0, &face), 0);
    std::map<uint32_t, uint32_t> lowestCode;
    FT_UInt glyph = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0; code = FT_Get_Next_Char(face, code, &glyph)) {
        if (code <= 0xFFFF) lowestCode.emplace(glyph, static_cast<uint32_t>(code));
    }
    // "A", an accented letter, and the first glyph no code below 0x10000 reaches.
    std::vector<uint32_t> glyphs = {FT_Get_Char_Index(face, 'A'), FT_Get_Char_Index(face, 0xE9)};
    for (uint32_t g = 1; g < static_cast<uint32_t>(face->num_glyphs); ++g) {
        if (lowestCode.count(g) == 0) {
            glyphs.push_back(g);
            break;
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    ASSERT_EQ(glyphs.size(), 3U);
    std::u16string expected;
    for (const uint32_t g : glyphs) expected.push_back(static_cast<char16_t>(lowestCode.count(g) ? lowestCode[g] : 0xFFFF));

    // The font engine allocates from the heap, as in the player: one lives while the movie does.
    struct TestHeap {
        bool started = pelgc::GCHeap::instance() == nullptr && pelgc::GCHeap::init(pelgc::GCHeapSettings{}) != nullptr;
        ~TestHeap() {
            if (started) (void)pelgc::GCHeap::destroy();
        }
    } heap;
    ASSERT_NE(pelgc::GCHeap::instance(), nullptr);
    MovieBuilder builder(10, true);
    std::vector<uint8_t> font = {1, 0, 0x04, 'E', 0};
    const std::vector<uint8_t> bytes = readFileBytes(file);
    font.insert(font.end(), bytes.begin(), bytes.end());
    builder.tag(kDefineFont4, font);
    // 16-bit glyphs and 8-bit advances, one record in font 1, 20 px high.
    std::vector<uint8_t> text = {2, 0, 0x00, 0x00, 16, 8, 0x88, 1, 0, 0x90, 0x01, static_cast<uint8_t>(glyphs.size())};
    for (const uint32_t g : glyphs) {
        text.push_back(static_cast<uint8_t>(g >> 8));
        text.push_back(static_cast<uint8_t>(g));
        text.push_back(10);
    }
    text.push_back(0x00);
    builder.tag(kDefineText, text);
    builder.showFrame();
    RecordingMovieHost host;
    ScriptPlayer movie{host, "embedded_font.lmv"};
    pushInChunks(movie, builder.bytes(), 65536);
    defineCharacters(movie);
    const CharacterRecord* record = movie.dictionary().find(2);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(staticTextCharacters(movie, *record, nullptr), std::optional<std::u16string>(expected));
    // The glyph walk of run information and hit tests still refuses the font.
    EXPECT_FALSE(forEachStaticTextGlyph(movie, *record, MATRIX{}, [](const StaticTextGlyphInfo&) { return true; }));
}

}  // namespace
}  // namespace lumio::testing
