// Paragraphs composed into lines and their glyph streams: replays give the glyphs, the atoms' bounds
// and hits; opcode choice by glyph id; right-to-left trailing spaces; bad text and failing memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/text/engine/HarfBuzzShaping.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "text/engine/ComposerStatus.h"
#include "text/engine/DeviceFontProvider.h"
#include "text/engine/JustifierRules.h"
#include "text/engine/ParagraphComposer.h"
#include "text/engine/TextRotation.h"

namespace lumio::text {
namespace {

using fonts::FontStatus;
using fonts::testing::TestAllocator;

struct Replayed {
    struct Glyph {
        uint32_t id;
        int32_t x;
        uint32_t colour;
        const fonts::FontFace* face;
        int32_t size;
        uint32_t flags;
        int32_t y;
    };
    struct Atom {
        int32_t left, right, begin, end;
        uint32_t packed;
    };
    struct Object {
        int32_t textIndex, x;
    };
    std::vector<Glyph> glyphs;
    std::vector<Atom> atoms;
    std::vector<Object> objects;
    int marks = 0;
};

Replayed replay(const LineGlyphStream& stream) {
    Replayed out;
    LineGlyphVisitor visitor;
    visitor.context = &out;
    visitor.glyph = [](void* c, const fonts::FontFace* face, uint32_t id, int32_t size, int32_t x, int32_t y,
                       uint32_t colour, uint32_t flags) {
        static_cast<Replayed*>(c)->glyphs.push_back({id, x, colour, face, size, flags, y});
    };
    visitor.atom = [](void* c, int32_t left, int32_t, int32_t right, int32_t begin, int32_t end, uint32_t packed) {
        static_cast<Replayed*>(c)->atoms.push_back({left, right, begin, end, packed});
    };
    visitor.boundary = [](void* c, int) { ++static_cast<Replayed*>(c)->marks; };
    visitor.graphic = [](void* c, int32_t textIndex, int32_t x) {
        static_cast<Replayed*>(c)->objects.push_back({textIndex, x});
    };
    replayLineGlyphStream(stream, visitor);
    return out;
}

// The text index of the atom under x, -1 outside the line.
int32_t hit(const Replayed& line, int32_t x) {
    for (const Replayed::Atom& atom : line.atoms) {
        if (x >= atom.left && x < atom.right) return atom.begin;
    }
    return -1;
}

class ParagraphComposerTest : public ::testing::Test {
protected:
    void SetUp() override {
        provider_ = DeviceFontProvider::create(allocator_, &status_);
        ASSERT_NE(provider_, nullptr);
    }
    void TearDown() override {
        provider_->release();
        EXPECT_EQ(allocator_.live(), 0);
    }
    fonts::FontFace& face(const char16_t* name) {
        fonts::FontFace* found = provider_->fontForName(&status_, name, false, false);
        EXPECT_NE(found, nullptr);
        return *found;
    }

    TestAllocator allocator_;
    FontStatus status_ = 0;
    DeviceFontProvider* provider_ = nullptr;
};

TEST_F(ParagraphComposerTest, LatinLinesReplayTheirGlyphsAtomsAndHits) {
    std::u16string text = u"Composed lines replay their glyphs.";
    fonts::FontFace& verdana = face(u"Verdana");
    ParagraphComposer* composer = ParagraphComposer::create(allocator_, &status_, text.data(),
                                                            static_cast<int32_t>(text.size()), verdana, 16, -1);
    ASSERT_NE(composer, nullptr);
    int32_t start = 0, lines = 0, covered = 0;
    while (start < composer->atomCount()) {
        FittedLine line = composer->composeLine(start, 120 * kComposerUnitsPerPixel, true);
        LineGlyphStream* stream = composer->buildStream(&status_, start, line);
        ASSERT_NE(stream, nullptr);
        Replayed r = replay(*stream);
        int32_t letters = line.lineEnd - start;
        ASSERT_EQ(static_cast<int32_t>(r.glyphs.size()), letters);
        ASSERT_EQ(static_cast<int32_t>(r.atoms.size()), letters);
        EXPECT_EQ(r.marks, letters);
        // Atoms tile the line from 0, in text order, each over its own glyph.
        EXPECT_EQ(r.atoms.front().left, 0);
        for (int32_t i = 0; i < letters; ++i) {
            EXPECT_EQ(r.atoms[i].begin, composer->atomTextIndex(start + i));
            EXPECT_EQ(r.atoms[i].end, r.atoms[i].begin + 1);
            EXPECT_EQ(r.glyphs[i].x, r.atoms[i].left);
            EXPECT_EQ(r.glyphs[i].id, fonts::glyphForCode(&status_, verdana, text[r.atoms[i].begin]));
            if (i > 0) {
                EXPECT_EQ(r.atoms[i].left, r.atoms[i - 1].right);
            }
            EXPECT_EQ(hit(r, (r.atoms[i].left + r.atoms[i].right) / 2), r.atoms[i].begin);
        }
        EXPECT_EQ(r.atoms[line.contentEnd - start - 1].right, line.naturalWidth);
        EXPECT_EQ(hit(r, -1), -1);
        // Each line ends before a word (the next line's, or the paragraph's end).
        EXPECT_NE(r.atoms.back().packed >> 8 & 0xFF, 0u);
        covered += letters;
        freeLineGlyphStream(stream);
        start = line.lineEnd;
        ++lines;
    }
    EXPECT_GT(lines, 1);
    EXPECT_EQ(covered, static_cast<int32_t>(text.size()));
    // A line cut inside a word has no word boundary at its end.
    FittedLine cut = composer->composeLine(0, 1, true);
    ASSERT_EQ(cut.lineEnd, 1);
    LineGlyphStream* stream = composer->buildStream(&status_, 0, cut);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(replay(*stream).atoms.back().packed >> 8 & 0xFF, 0u);
    freeLineGlyphStream(stream);
    composer->destroy();
}

TEST_F(ParagraphComposerTest, MarksSitOnTheirBaseAndPairsAreKerned) {
    std::u16string text = u"q\u0323AV";
    fonts::FontFace& verdana = face(u"Verdana");
    ParagraphComposer* composer =
        ParagraphComposer::create(allocator_, &status_, text.data(), static_cast<int32_t>(text.size()), verdana, 20, 0);
    ASSERT_NE(composer, nullptr);
    FittedLine line = composer->composeLine(0, kUnlimitedWidth, false);
    LineGlyphStream* stream = composer->buildStream(&status_, 0, line);
    Replayed r = replay(*stream);
    ASSERT_EQ(r.atoms.size(), 3u);
    ASSERT_EQ(r.glyphs.size(), 4u);
    // The dot below takes no room and is drawn back over the q.
    EXPECT_GT(r.glyphs[1].x, r.atoms[0].left);
    EXPECT_LT(r.glyphs[1].x, r.atoms[0].right);
    // A and V come closer than their advances.
    uint16_t a = fonts::glyphForCode(&status_, verdana, 'A');
    int32_t advanceA = static_cast<int32_t>(int64_t{fonts::advance(&status_, verdana, a)} * 20 *
                                            kComposerUnitsPerPixel / fonts::unitsPerEm(&verdana));
    EXPECT_LT(r.atoms[1].right - r.atoms[1].left, advanceA);
    freeLineGlyphStream(stream);
    composer->destroy();
}

TEST_F(ParagraphComposerTest, EachGlyphCarriesTheColourOfItsText) {
    // A surrogate pair takes its first unit's colour; the right-to-left pair is shown reversed with
    // its colours; without colours every glyph is opaque black.
    const std::u16string text = u"ab\U0001D400\u05D0\u05D1c";
    const uint32_t colours[] = {0xFFFF0000, 0x80FF0000, 0xFF00FF00, 0xFF0000FF, 0xFF112233, 0xFF445566, 0x00FFFFFF};
    fonts::FontFace& verdana = face(u"Verdana");
    for (const bool coloured : {true, false}) {
        SCOPED_TRACE(coloured);
        ParagraphComposer* composer =
            ParagraphComposer::create(allocator_, &status_, text.data(), static_cast<int32_t>(text.size()), verdana,
                                      20, 0, coloured ? colours : nullptr);
        ASSERT_NE(composer, nullptr);
        LineGlyphStream* stream = composer->buildStream(&status_, 0, composer->composeLine(0, kUnlimitedWidth, false));
        ASSERT_NE(stream, nullptr);
        const Replayed r = replay(*stream);
        const std::vector<uint32_t> expected =
            coloured ? std::vector<uint32_t>{0xFFFF0000, 0x80FF0000, 0xFF00FF00, 0xFF445566, 0xFF112233, 0x00FFFFFF}
                     : std::vector<uint32_t>(6, kDefaultGlyphColour);
        ASSERT_EQ(r.glyphs.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(r.glyphs[i].colour, expected[i]) << i;
        freeLineGlyphStream(stream);
        composer->destroy();
    }
}

TEST_F(ParagraphComposerTest, RunsOfFacesAndSizesAreSetEachInItsOwn) {
    // "ab" in Verdana at 10 pixels, then "cd" at 20 and "ef" in Georgia at 20: each run is placed as
    // the run composed alone, one after the other, with word boundaries where the words start.
    fonts::FontFace& verdana = face(u"Verdana");
    fonts::FontFace& georgia = face(u"Georgia");
    const std::u16string text = u"ab cd ef";
    constexpr int32_t k10 = 10 * kComposerUnitsPerPixel, k20 = 20 * kComposerUnitsPerPixel;
    const UnitFont fonts[] = {{&verdana, k10}, {&verdana, k10}, {&verdana, k10}, {&verdana, k20},
                              {&verdana, k20}, {&verdana, k20}, {&georgia, k20}, {&georgia, k20}};
    ParagraphComposer* mixed = ParagraphComposer::create(allocator_, &status_, text.data(), 8, verdana, 12, 0,
                                                         nullptr, fonts);
    ASSERT_NE(mixed, nullptr);
    LineGlyphStream* stream = mixed->buildStream(&status_, 0, mixed->composeLine(0, kUnlimitedWidth, false));
    ASSERT_NE(stream, nullptr);
    const Replayed line = replay(*stream);
    freeLineGlyphStream(stream);
    mixed->destroy();
    struct Part {
        std::u16string text;
        fonts::FontFace* face;
        int32_t size;
    } parts[] = {{u"ab ", &verdana, 10}, {u"cd ", &verdana, 20}, {u"ef", &georgia, 20}};
    std::vector<Replayed::Glyph> expected;
    int32_t pen = 0;
    for (const Part& part : parts) {
        ParagraphComposer* alone = ParagraphComposer::create(allocator_, &status_, part.text.data(),
                                                             static_cast<int32_t>(part.text.size()), *part.face,
                                                             part.size, 0);
        ASSERT_NE(alone, nullptr);
        const FittedLine fitted = alone->composeLine(0, kUnlimitedWidth, false);
        LineGlyphStream* own = alone->buildStream(&status_, 0, fitted);
        ASSERT_NE(own, nullptr);
        Replayed r = replay(*own);
        for (Replayed::Glyph g : r.glyphs) {
            g.x += pen;
            expected.push_back(g);
        }
        pen += r.atoms.back().right;
        freeLineGlyphStream(own);
        alone->destroy();
    }
    ASSERT_EQ(line.glyphs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(line.glyphs[i].id, expected[i].id) << i;
        EXPECT_EQ(line.glyphs[i].x, expected[i].x) << i;
        EXPECT_EQ(line.glyphs[i].face, expected[i].face) << i;
        EXPECT_EQ(line.glyphs[i].size, expected[i].size) << i;
    }
    EXPECT_NE(&verdana, &georgia);
    std::string starts;
    for (const Replayed::Atom& atom : line.atoms) starts += (atom.packed >> 16 & 0xFF) != 0 ? '|' : '.';
    EXPECT_EQ(starts, "|.||.||.");
}

// An atom its face lacks takes the first fallback font that shows it (Thai through the Thai
// stand-in, a Devanagari conjunct through the Indic one, each shaped as HarfBuzz shapes it in that
// font's file); an atom no font shows, or any atom without a fallback source, keeps the face's
// missing glyph. Glyphs of a fallback font, and only they, carry the fallback flag.
TEST_F(ParagraphComposerTest, AtomsTheirFaceLacksTakeTheFirstFallbackFontThatShowsThem) {
    fonts::FontFace& verdana = face(u"Verdana");
    struct FallbackCase {
        std::u32string shown;
        const char16_t* fallbackName;  // none: the atom stays in Verdana
    };
    const FallbackCase cases[] = {
        {U"\u0E01\u0E32", u"Thonburi"},
        {U"\u0915\u094D\u0937", u"Devanagari Sangam MN"},
        {U"\uE000", nullptr},
    };
    for (const FallbackCase& c : cases) {
        std::u16string text = u"a ";
        for (char32_t cp : c.shown) text += static_cast<char16_t>(cp);
        for (bool withFallback : {true, false}) {
            ParagraphComposer* composer =
                ParagraphComposer::create(allocator_, &status_, text.data(), static_cast<int32_t>(text.size()),
                                          verdana, 20, 0, nullptr, nullptr, nullptr, false,
                                          withFallback ? provider_ : nullptr);
            ASSERT_NE(composer, nullptr);
            LineGlyphStream* stream =
                composer->buildStream(&status_, 0, composer->composeLine(0, kUnlimitedWidth, false));
            ASSERT_NE(stream, nullptr);
            const Replayed line = replay(*stream);
            freeLineGlyphStream(stream);
            composer->destroy();
            ASSERT_GE(line.glyphs.size(), 3u);
            EXPECT_EQ(line.glyphs[0].face, &verdana);
            EXPECT_EQ(line.glyphs[0].flags & kLineGlyphFallback, 0u);
            fonts::FontFace* expected =
                withFallback && c.fallbackName ? provider_->fontForName(&status_, c.fallbackName, false, false)
                                               : &verdana;
            std::string glyphs;
            for (std::size_t i = 2; i < line.glyphs.size(); ++i) {
                EXPECT_EQ(line.glyphs[i].face, expected) << i;
                EXPECT_EQ((line.glyphs[i].flags & kLineGlyphFallback) != 0, expected != &verdana) << i;
                glyphs += std::to_string(line.glyphs[i].id) + " ";
            }
            if (expected == &verdana) {
                EXPECT_EQ(glyphs.find_first_not_of("0 "), std::string::npos) << glyphs;
                continue;
            }
            const std::optional<host::SystemFontMatch> file = provider_->platformFontOf(expected);
            ASSERT_TRUE(file.has_value());
            std::string harfBuzz;
            const std::string shaped = reference::HarfBuzzFont(file->path, file->faceIndex).shape(c.shown);
            for (std::size_t at = 0; at < shaped.size();) {
                const std::size_t glyphEnd = shaped.find('@', at);
                harfBuzz += shaped.substr(at, glyphEnd - at) + " ";
                at = shaped.find(' ', glyphEnd) + 1;
            }
            EXPECT_EQ(glyphs, harfBuzz) << file->path;
        }
    }
    EXPECT_EQ(status_, 0);
}

// Under the East Asian rules full-width punctuation is set at half width, its blank half cut away:
// "（テ）、" at 20 pixels is 10 + 20 + 10 + 10 pixels wide with the opening bracket drawn half an em
// back; under the space rules every glyph keeps its em.
TEST_F(ParagraphComposerTest, EastAsianRulesSetFullWidthPunctuationAtHalfWidth) {
    fonts::FontFace& japanese = face(u"Hiragino Kaku Gothic ProN");
    const std::u16string text = u"\uFF08\u30C6\uFF09\u3001";
    JustifierRules* eastAsian =
        JustifierRules::createEastAsian(provider_->allocator(), &status_, fonts::parseLocale("ja", 2));
    JustifierRules* space = JustifierRules::createSpace(provider_->allocator(), &status_, fonts::parseLocale("ja", 2));
    ASSERT_NE(eastAsian, nullptr);
    ASSERT_NE(space, nullptr);
    struct RulesCase {
        const JustifierRules* rules;
        int32_t width;
        std::vector<int32_t> glyphX;
    };
    constexpr int32_t kPixel = kComposerUnitsPerPixel;
    const RulesCase cases[] = {
        {eastAsian, 50 * kPixel, {-10 * kPixel, 10 * kPixel, 30 * kPixel, 40 * kPixel}},
        {space, 80 * kPixel, {0, 20 * kPixel, 40 * kPixel, 60 * kPixel}},
    };
    for (const RulesCase& c : cases) {
        ParagraphComposer* composer = ParagraphComposer::create(allocator_, &status_, text.data(),
                                                                static_cast<int32_t>(text.size()), japanese, 20, 0,
                                                                nullptr, nullptr, c.rules);
        ASSERT_NE(composer, nullptr);
        const FittedLine fitted = composer->composeLine(0, kUnlimitedWidth, false);
        EXPECT_EQ(fitted.naturalWidth, c.width);
        LineGlyphStream* stream = composer->buildStream(&status_, 0, fitted);
        ASSERT_NE(stream, nullptr);
        std::vector<int32_t> xs;
        for (const Replayed::Glyph& glyph : replay(*stream).glyphs) xs.push_back(glyph.x);
        EXPECT_EQ(xs, c.glyphX);
        freeLineGlyphStream(stream);
        composer->destroy();
    }
    eastAsian->release();
    space->release();
    EXPECT_EQ(status_, 0);
}

// Where punctuation sits in its cell follows the rotation the format asks for, not the turns
// "auto" then gives: in a vertical line "\u3042\uFF1A\u3044" under "auto" keeps the colon's
// centred class, so the colon stood upright (one em tall in this font) is set at half width.
TEST_F(ParagraphComposerTest, PunctuationUnderAutoRotationKeepsTheFormatsClass) {
    fonts::FontFace& japanese = face(u"Hiragino Kaku Gothic ProN");
    const std::u16string text = u"\u3042\uFF1A\u3044";
    JustifierRules* eastAsian =
        JustifierRules::createEastAsian(provider_->allocator(), &status_, fonts::parseLocale("ja", 2));
    ASSERT_NE(eastAsian, nullptr);
    UnitFont font{&japanese, 20 * kComposerUnitsPerPixel};
    font.features.textRotation = kAutoTextRotation;
    font.features.wideRotation = 1;
    const std::vector<UnitFont> fonts(text.size(), font);
    ParagraphComposer* composer =
        ParagraphComposer::create(allocator_, &status_, text.data(), static_cast<int32_t>(text.size()), japanese, 20,
                                  0, nullptr, fonts.data(), eastAsian, true);
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->composeLine(0, kUnlimitedWidth, false).naturalWidth, 50 * kComposerUnitsPerPixel);
    composer->destroy();
    eastAsian->release();
    EXPECT_EQ(status_, 0);
}

// A mark turned with its base lies where the upright layout puts it against the base, turned with
// the two, and takes no room: the atom is as long as its base alone. "auto" in a vertical line
// stands the kana and its voiced mark upright together.
TEST_F(ParagraphComposerTest, MarksOnTurnedGlyphsTurnWithTheirBase) {
    struct MarkCase {
        const char16_t* face;
        std::u16string text;  // a base and its mark
    };
    const MarkCase cases[] = {
        {u"Verdana", u"e\u0301"},
        {u"Devanagari Sangam MN", u"\u0915\u0902"},
        {u"Hiragino Kaku Gothic ProN", u"\u304B\u3099"},
    };
    struct Composed {
        int32_t atoms = 0, width = 0;
        std::vector<Replayed::Glyph> glyphs;
    };
    const auto compose = [this](fonts::FontFace& face, const std::u16string& text, uint8_t rotation) {
        UnitFont font{&face, 20 * kComposerUnitsPerPixel};
        font.features.textRotation = rotation;
        font.features.wideRotation = 1;
        const std::vector<UnitFont> fonts(text.size(), font);
        ParagraphComposer* composer = ParagraphComposer::create(
            allocator_, &status_, text.data(), static_cast<int32_t>(text.size()), face, 20, 0, nullptr, fonts.data());
        Composed out;
        if (composer == nullptr) return out;
        const FittedLine fitted = composer->composeLine(0, kUnlimitedWidth, false);
        out.width = fitted.naturalWidth;
        out.atoms = composer->atomCount();
        LineGlyphStream* stream = composer->buildStream(&status_, 0, fitted);
        if (stream != nullptr) out.glyphs = replay(*stream).glyphs;
        freeLineGlyphStream(stream);
        composer->destroy();
        return out;
    };
    for (const MarkCase& c : cases) {
        fonts::FontFace& font = face(c.face);
        const Composed upright = compose(font, c.text, 0);
        ASSERT_EQ(upright.glyphs.size(), 2u) << c.text.size();
        SCOPED_TRACE(std::to_string(c.text[0]));
        const int32_t dx = upright.glyphs[1].x - upright.glyphs[0].x;
        const int32_t dy = upright.glyphs[1].y - upright.glyphs[0].y;
        for (uint8_t rotation : {uint8_t{1}, uint8_t{2}, uint8_t{3}, kAutoTextRotation}) {
            const int turns = rotation == kAutoTextRotation ? (c.text[0] >= 0x3000 ? 1 : 0) : rotation;
            const Composed turned = compose(font, c.text, rotation);
            const Composed base = compose(font, c.text.substr(0, 1), rotation);
            ASSERT_EQ(turned.glyphs.size(), 2u);
            EXPECT_EQ(turned.atoms, 1);
            EXPECT_EQ(turned.width, base.width) << int{rotation};
            const RotatedPoint expected = rotateOffset(0, 0, turns, dx, dy);
            EXPECT_NEAR(turned.glyphs[1].x - turned.glyphs[0].x, expected.x, 2) << int{rotation};
            EXPECT_NEAR(turned.glyphs[1].y - turned.glyphs[0].y, expected.y, 2) << int{rotation};
        }
    }
    EXPECT_EQ(status_, 0);
}

TEST_F(ParagraphComposerTest, RightToLeftTrailingSpacesHangToTheLeft) {
    std::u16string text = u"\u05E9\u05DC\u05D5\u05DD   ";
    ParagraphComposer* composer = ParagraphComposer::create(
        allocator_, &status_, text.data(), static_cast<int32_t>(text.size()), face(u"Arial Hebrew"), 16, -1);
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->paragraphLevel(), 1);
    FittedLine line = composer->composeLine(0, kUnlimitedWidth, false);
    EXPECT_EQ(line.contentEnd, 4);
    EXPECT_EQ(line.lineEnd, 7);
    LineGlyphStream* stream = composer->buildStream(&status_, 0, line);
    Replayed r = replay(*stream);
    ASSERT_EQ(r.atoms.size(), 7u);
    // Visual order: the three spaces (negative x), then the letters from the last to the first.
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(r.glyphs[i].x, 0);
    }
    EXPECT_EQ(r.atoms[3].left, 0);
    EXPECT_EQ(r.atoms[3].begin, 3);
    EXPECT_EQ(r.atoms[6].begin, 0);
    EXPECT_EQ(r.atoms[3].packed & 0xFF, 1u);
    freeLineGlyphStream(stream);
    composer->destroy();
    // Brackets of right-to-left text are shown mirrored.
    std::u16string bracketed = u"\u05D0(\u05D1)";
    // DejaVu Sans has Hebrew letters and brackets; the Hebrew stand-in has no brackets.
    fonts::FontFace& hebrew = face(u"Verdana");
    composer = ParagraphComposer::create(allocator_, &status_, bracketed.data(), 4, hebrew, 16, -1);
    line = composer->composeLine(0, kUnlimitedWidth, false);
    stream = composer->buildStream(&status_, 0, line);
    r = replay(*stream);
    ASSERT_EQ(r.glyphs.size(), 4u);
    // Visually: ( bet ) alef, where the logical ")" shows as "(" on the left.
    ASSERT_NE(fonts::glyphForCode(&status_, hebrew, '('), fonts::glyphForCode(&status_, hebrew, ')'));
    EXPECT_EQ(r.atoms[0].begin, 3);
    EXPECT_EQ(r.glyphs[0].id, fonts::glyphForCode(&status_, hebrew, '('));
    EXPECT_EQ(r.glyphs[2].id, fonts::glyphForCode(&status_, hebrew, ')'));
    freeLineGlyphStream(stream);
    composer->destroy();
}

// Tracking gives each visible letter (an atom of the characters: its marks take none) room before
// and after it: every glyph of the k-th cluster in visual order moves by left + k * (left + right),
// marks staying on their base in either direction; hidden characters take none; a ligature's glyph takes the room of every
// letter it joins; room past the integer range is held at its limit.
TEST_F(ParagraphComposerTest, TrackingWidensEachCharacterOnBothSides) {
    struct Case {
        const char16_t* text;
        int32_t left, right;  // pixels
        int level;
        int32_t visible;              // characters that take room
        std::vector<int32_t> atomOf;  // per glyph in visual order, its atom; empty: widths only
    } cases[] = {
        {u"Type", 0, 5, 0, 4, {0, 1, 2, 3}},
        {u"Type", 3, -1, 0, 4, {0, 1, 2, 3}},
        {u"q\u0323A", 2, 4, 0, 2, {0, 0, 1}},
        {u"a\u200Db", 2, 2, 0, 2, {}},
        {u"\u05D1\u05BC\u05D0", 3, 1, 1, 2, {0, 1, 1}},
        {u"office", 1, 2, 0, 6, {}},
        // The lam-alef ligature and the fatha on its alef are one cluster: the alef's room counts once
        // and the mark stays on its base.
        {u"\u0644\u0627\u064E", 0, 5, 1, 2, {0, 0}},
    };
    fonts::FontFace& verdana = face(u"Verdana");
    struct Composed {
        Replayed line;
        int32_t width;
    };
    auto compose = [&](const std::u16string& text, int32_t left, int32_t right, int level) {
        std::vector<UnitFont> units(text.size(), UnitFont{&verdana, 20 * kComposerUnitsPerPixel, {}, nullptr, left, right});
        ParagraphComposer* composer = ParagraphComposer::create(allocator_, &status_, text.data(),
                                                                static_cast<int32_t>(text.size()), verdana, 20,
                                                                level, nullptr, units.data());
        EXPECT_NE(composer, nullptr);
        if (composer == nullptr) return Composed{};
        const FittedLine fitted = composer->composeLine(0, kUnlimitedWidth, false);
        LineGlyphStream* stream = composer->buildStream(&status_, 0, fitted);
        EXPECT_NE(stream, nullptr);
        Composed out{stream != nullptr ? replay(*stream) : Replayed{}, fitted.naturalWidth};
        freeLineGlyphStream(stream);
        composer->destroy();
        return out;
    };
    for (const Case& c : cases) {
        const std::u16string text = c.text;
        SCOPED_TRACE(std::string(text.begin(), text.end()) + " " + std::to_string(c.left) + "/" +
                     std::to_string(c.right));
        const int32_t left = c.left * kComposerUnitsPerPixel, right = c.right * kComposerUnitsPerPixel;
        const Composed plain = compose(text, 0, 0, c.level), tracked = compose(text, left, right, c.level);
        EXPECT_EQ(tracked.width, plain.width + c.visible * (left + right));
        ASSERT_EQ(tracked.line.glyphs.size(), plain.line.glyphs.size());
        for (std::size_t g = 0; g < plain.line.glyphs.size(); ++g) {
            EXPECT_EQ(tracked.line.glyphs[g].id, plain.line.glyphs[g].id) << g;
            if (c.atomOf.empty()) continue;
            EXPECT_EQ(tracked.line.glyphs[g].x - plain.line.glyphs[g].x, left + c.atomOf[g] * (left + right)) << g;
            EXPECT_EQ(tracked.line.glyphs[g].y, plain.line.glyphs[g].y) << g;
        }
        ASSERT_EQ(tracked.line.atoms.size(), plain.line.atoms.size());
        if (c.atomOf.empty()) continue;
        for (std::size_t a = 0; a < plain.line.atoms.size(); ++a) {
            const auto k = static_cast<int32_t>(a);
            EXPECT_EQ(tracked.line.atoms[a].left, plain.line.atoms[a].left + k * (left + right)) << a;
            EXPECT_EQ(tracked.line.atoms[a].right, plain.line.atoms[a].right + (k + 1) * (left + right)) << a;
        }
    }
    // Room near the integer limit on every letter: widths and positions stop at the limit.
    const std::u16string text = u"abc";
    const Composed huge = compose(text, INT32_MAX, INT32_MAX, 0);
    EXPECT_EQ(huge.width, INT32_MAX);
    ASSERT_EQ(huge.line.glyphs.size(), 3u);
    for (std::size_t g = 1; g < 3; ++g) EXPECT_GE(huge.line.glyphs[g].x, huge.line.glyphs[g - 1].x);
    EXPECT_EQ(huge.line.atoms.back().right, INT32_MAX);
    const Composed negative = compose(text, INT32_MIN, INT32_MIN, 0);
    EXPECT_EQ(negative.width, INT32_MIN);
    // A size whose advances pass the integer range: an advance wider than an em is held too.
    {
        const std::u16string wide = u"\u2030";
        const uint16_t perMille = fonts::glyphForCode(&status_, verdana, wide[0]);
        ASSERT_GT(fonts::advance(&status_, verdana, perMille), static_cast<int32_t>(fonts::unitsPerEm(&verdana)));
        std::vector<UnitFont> units(wide.size(), UnitFont{&verdana, INT32_MAX, {}, nullptr, 0, 0});
        ParagraphComposer* composer =
            ParagraphComposer::create(allocator_, &status_, wide.data(), 1, verdana, 20, 0, nullptr, units.data());
        ASSERT_NE(composer, nullptr);
        EXPECT_EQ(composer->composeLine(0, kUnlimitedWidth, false).naturalWidth, INT32_MAX);
        composer->destroy();
    }
    EXPECT_EQ(status_, 0);
}

// A word too long for its line breaks at its last soft hyphen whose hyphen still fits, drawn as the
// face's hyphen in the soft hyphen's atom; a line that fits shows no hyphen; a soft hyphen at either
// end of a word is never a break.
TEST_F(ParagraphComposerTest, SoftHyphensBreakWordsThatOverflowTheirLine) {
    fonts::FontFace& verdana = face(u"Verdana");
    auto create = [&](const std::u16string& text) {
        return ParagraphComposer::create(allocator_, &status_, text.data(), static_cast<int32_t>(text.size()),
                                         verdana, 20, 0);
    };
    auto widthOf = [&](const std::u16string& text) {
        ParagraphComposer* plain = create(text);
        EXPECT_NE(plain, nullptr);
        const int32_t width = plain->composeLine(0, kUnlimitedWidth, false).naturalWidth;
        plain->destroy();
        return width;
    };
    const uint16_t hyphen = fonts::glyphForCode(&status_, verdana, '-');
    const int32_t hyphenWidth = static_cast<int32_t>(int64_t{fonts::advance(&status_, verdana, hyphen)} * 20 *
                                                     kComposerUnitsPerPixel / fonts::unitsPerEm(&verdana));
    const std::u16string text = u"un\u00ADextra\u00ADordinary";
    const int32_t extra = widthOf(u"unextra") + hyphenWidth;
    struct Row {
        std::u16string text;
        int32_t limit;
        bool hyphenated;
        int32_t width;
        std::u16string shown;  // the glyphs of the first line, '-' for the hyphen
    } rows[] = {
        {text, extra, true, extra, u"unextra-"},
        {text, extra - 1, true, widthOf(u"un") + hyphenWidth, u"un-"},
        {text, kUnlimitedWidth, false, widthOf(u"unextraordinary"), u"unextraordinary"},
        // A ligature never joins across a soft hyphen (fi, ffi): the hyphen may still end the line.
        {u"abcdf\u00ADiabcd", widthOf(u"abcdf") + hyphenWidth, true, widthOf(u"abcdf") + hyphenWidth, u"abcdf-"},
        {u"abcdef\u00ADfiabcd", widthOf(u"abcdef") + hyphenWidth, true, widthOf(u"abcdef") + hyphenWidth, u"abcdef-"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text.begin(), row.text.end()) + " at " + std::to_string(row.limit));
        ParagraphComposer* composer = create(row.text);
        ASSERT_NE(composer, nullptr);
        const FittedLine line = composer->composeLine(0, row.limit, true);
        EXPECT_EQ(line.hyphenated, row.hyphenated);
        EXPECT_FALSE(line.emergency);
        EXPECT_EQ(line.naturalWidth, row.width);
        LineGlyphStream* stream = composer->buildStream(&status_, 0, line);
        ASSERT_NE(stream, nullptr);
        const Replayed r = replay(*stream);
        freeLineGlyphStream(stream);
        ASSERT_EQ(r.glyphs.size(), row.shown.size());
        for (std::size_t g = 0; g < row.shown.size(); ++g)
            EXPECT_EQ(r.glyphs[g].id, fonts::glyphForCode(&status_, verdana, row.shown[g])) << g;
        EXPECT_EQ(r.atoms.back().right, row.width);
        // The hyphen sits in the soft hyphen's atom.
        if (row.hyphenated) {
            EXPECT_EQ(r.glyphs.back().x, row.width - hyphenWidth);
            EXPECT_EQ(r.atoms.back().end, composer->atomTextIndex(line.lineEnd));
            EXPECT_EQ(row.text[static_cast<std::size_t>(r.atoms.back().end) - 1], u'\u00AD');
        }
        composer->destroy();
    }
    ParagraphComposer* composer = create(text);
    ASSERT_NE(composer, nullptr);
    // Justified, the letters spread to what the hyphen leaves of the width: the hyphen ends the line
    // at the target.
    {
        const int32_t target = extra + 10 * kComposerUnitsPerPixel;
        const FittedLine line = composer->composeLine(0, target, true);
        ASSERT_TRUE(line.hyphenated);
        const SpacingRule spaces{0, 1024, 2048, 3072, 0, 0}, fixed{1, 2048, 2048, 2048, 1, 1};
        const SpacingRule letters{2, 0, 0, 2048, 2, 2};
        std::vector<int32_t> widths(static_cast<std::size_t>(line.contentEnd));
        EXPECT_EQ(composer->justify(0, line, target, {spaces, fixed, fixed, letters, 20 * kComposerUnitsPerPixel},
                                    widths.data()),
                  target);
        LineGlyphStream* stream = composer->buildStream(&status_, 0, line, widths.data());
        ASSERT_NE(stream, nullptr);
        const Replayed r = replay(*stream);
        freeLineGlyphStream(stream);
        EXPECT_EQ(r.atoms.back().right, target);
        EXPECT_EQ(r.glyphs.back().x, target - hyphenWidth);
    }
    composer->destroy();
    // The hyphen takes the soft hyphen's rise, not the rise of the glyph before it.
    {
        const std::u16string risenText = u"ab\u00ADcd";
        for (const int32_t softRise : {0, 3 * kComposerUnitsPerPixel}) {
            std::vector<UnitFont> units(risenText.size(), UnitFont{&verdana, 20 * kComposerUnitsPerPixel});
            units[1].rise = 5 * kComposerUnitsPerPixel;
            units[2].rise = softRise;
            ParagraphComposer* risen = ParagraphComposer::create(allocator_, &status_, risenText.data(),
                                                                 static_cast<int32_t>(risenText.size()), verdana, 20, 0,
                                                                 nullptr, units.data());
            ASSERT_NE(risen, nullptr);
            const FittedLine line = risen->composeLine(0, widthOf(u"ab") + hyphenWidth, true);
            ASSERT_TRUE(line.hyphenated);
            LineGlyphStream* stream = risen->buildStream(&status_, 0, line);
            ASSERT_NE(stream, nullptr);
            const Replayed r = replay(*stream);
            freeLineGlyphStream(stream);
            ASSERT_FALSE(r.glyphs.empty());
            EXPECT_EQ(r.glyphs.back().id, hyphen);
            EXPECT_EQ(r.glyphs.back().y, softRise);
            risen->destroy();
        }
    }
    for (const char16_t* edge : {u"\u00ADword next", u"word\u00AD next"}) {
        ParagraphComposer* ends = create(edge);
        ASSERT_NE(ends, nullptr);
        const FittedLine line = ends->composeLine(0, widthOf(u"wo") + hyphenWidth + kComposerUnitsPerPixel, true);
        EXPECT_FALSE(line.hyphenated);
        ends->destroy();
    }
    EXPECT_EQ(status_, 0);
}

// An inline object is an atom of its own, as wide as it asks and without a glyph, whose place the
// stream gives; lines may break before and after it, and in right-to-left text it sits between its
// neighbours in visual order. Fallback fonts are not asked for it.
TEST_F(ParagraphComposerTest, InlineObjectsTakeTheirWidthAndBreakAroundThem) {
    constexpr int32_t kObject = 30 * kComposerUnitsPerPixel, k16 = 16 * kComposerUnitsPerPixel;
    struct Case {
        const char* name;
        std::u16string text;
        const char16_t* font;
        int paragraphLevel;
    } cases[] = {{"latin", u"ab\uFDEFcd", u"Verdana", 0}, {"hebrew", u"\u05D0\u05D1\uFDEF\u05D2\u05D3", u"Arial Hebrew", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fonts::FontFace& font = face(c.font);
        std::vector<UnitFont> units(c.text.size(), UnitFont{&font, k16});
        units[2].inlineWidth = kObject;
        units[2].trackingLeft = units[2].trackingRight = 5000;
        ParagraphComposer* composer =
            ParagraphComposer::create(allocator_, &status_, c.text.data(), static_cast<int32_t>(c.text.size()), font,
                                      16, c.paragraphLevel, nullptr, units.data(), nullptr, false, provider_);
        ASSERT_NE(composer, nullptr);
        ASSERT_EQ(composer->atomCount(), 5);
        FittedLine whole = composer->composeLine(0, kUnlimitedWidth, false);
        LineGlyphStream* stream = composer->buildStream(&status_, 0, whole);
        ASSERT_NE(stream, nullptr);
        const Replayed r = replay(*stream);
        freeLineGlyphStream(stream);
        ASSERT_EQ(r.glyphs.size(), 4u);
        ASSERT_EQ(r.atoms.size(), 5u);
        for (const Replayed::Glyph& g : r.glyphs) EXPECT_EQ(g.flags & kLineGlyphFallback, 0u);
        // The object's atom lies in the middle in either direction, exactly its width wide.
        EXPECT_EQ(r.atoms[2].begin, 2);
        EXPECT_EQ(r.atoms[2].right - r.atoms[2].left, kObject);
        ASSERT_EQ(r.objects.size(), 1u);
        EXPECT_EQ(r.objects[0].textIndex, 2);
        EXPECT_EQ(r.objects[0].x, r.atoms[2].left);
        EXPECT_EQ(whole.naturalWidth, r.atoms[4].right - r.atoms[0].left);
        // A width just short of the text before the object and the object breaks before it; one
        // that holds them breaks after it.
        const int32_t before = c.paragraphLevel == 0 ? r.atoms[2].right - r.atoms[0].left : r.atoms[4].right - r.atoms[2].left;
        EXPECT_EQ(composer->composeLine(0, before - 1, false).lineEnd, 2);
        EXPECT_EQ(composer->composeLine(0, before, false).lineEnd, 3);
        EXPECT_EQ(composer->composeLine(2, kObject, false).lineEnd, 3);
        composer->destroy();
    }
}

// A unit's rise lifts its glyphs off the baseline (or lowers them) without moving them along it.
TEST_F(ParagraphComposerTest, RisenUnitsSitAboveTheBaseline) {
    fonts::FontFace& verdana = face(u"Verdana");
    const std::u16string text = u"x2y";
    constexpr int32_t k16 = 16 * kComposerUnitsPerPixel;
    std::vector<UnitFont> plain(3, UnitFont{&verdana, k16});
    std::vector<UnitFont> risen = plain;
    risen[1].rise = 5 * kComposerUnitsPerPixel;
    risen[2].rise = INT32_MIN;
    std::vector<Replayed> lines;
    for (const std::vector<UnitFont>* units : {&plain, &risen}) {
        ParagraphComposer* composer = ParagraphComposer::create(allocator_, &status_, text.data(), 3, verdana, 16, 0,
                                                                nullptr, units->data());
        ASSERT_NE(composer, nullptr);
        LineGlyphStream* stream = composer->buildStream(&status_, 0, composer->composeLine(0, kUnlimitedWidth, false));
        ASSERT_NE(stream, nullptr);
        lines.push_back(replay(*stream));
        freeLineGlyphStream(stream);
        composer->destroy();
    }
    ASSERT_EQ(lines[0].glyphs.size(), 3u);
    ASSERT_EQ(lines[1].glyphs.size(), 3u);
    const int32_t expected[] = {0, 5 * kComposerUnitsPerPixel, INT32_MIN};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[1].glyphs[i].x, lines[0].glyphs[i].x) << i;
        EXPECT_EQ(lines[1].glyphs[i].y, fonts::saturate(int64_t{lines[0].glyphs[i].y} + expected[i])) << i;
    }
}

TEST(LineGlyphStream, SmallGlyphIdsAreOpcodesLargerOnesOperands) {
    TestAllocator allocator;
    FontStatus status = 0;
    LineGlyph glyphs[] = {{nullptr, 236, 2048, 0, 0, 100, 0, 1, 0, false, kDefaultGlyphColour},
                          {nullptr, 237, 2048, 0, 0, 100, 1, 2, 0, false, kDefaultGlyphColour}};
    LineGlyphStream* stream = buildLineGlyphStream(allocator, &status, glyphs, 2, 2, 0);
    ASSERT_NE(stream, nullptr);
    std::vector<uint8_t> codes(stream->opcodes.data, stream->opcodes.data + stream->opcodes.count);
    EXPECT_NE(std::find(codes.begin(), codes.end(), 255), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), 18), codes.end());
    Replayed r = replay(*stream);
    ASSERT_EQ(r.glyphs.size(), 2u);
    EXPECT_EQ(r.glyphs[0].id, 236u);
    EXPECT_EQ(r.glyphs[1].id, 237u);
    EXPECT_EQ(r.glyphs[1].x, 100);
    freeLineGlyphStream(stream);
    EXPECT_EQ(allocator.live(), 0);
}

// The state opcodes (1 font, 2 size, 3 y, 4 rotation, 5 style) are written once at a line's start and
// again only when they change; each letter adds a glyph opcode, an atom (15) and its boundary mark
// (16); an inline graphic is opcode 12 and leaves the state alone (the line places it by its element).
TEST(LineGlyphStream, StateIsWrittenWhenItChangesAndGraphicsLeaveIt) {
    const auto letter = [](uint32_t id, int32_t index, uint32_t colour = kDefaultGlyphColour, uint8_t flags = 0) {
        return LineGlyph{nullptr, id, 2048, 0, 0, 100, index, index + 1, 0, false, colour, false, false, flags};
    };
    struct Case {
        const char* what;
        std::vector<LineGlyph> glyphs;
        // How many of opcodes 1 to 5, 12, 15 and 16 the stream holds.
        int font, size, y, rotation, style, graphic, atoms, marks;
    };
    const Case cases[] = {
        {"plain letters", {letter(40, 0), letter(41, 1), letter(42, 2)}, 1, 1, 1, 1, 1, 0, 3, 3},
        {"a letter turned a quarter between upright ones",
         {letter(40, 0), letter(41, 1, kDefaultGlyphColour, 1), letter(42, 2)}, 1, 1, 1, 3, 1, 0, 3, 3},
        {"a fallback letter and a red one",
         {letter(40, 0), letter(41, 1, kDefaultGlyphColour, kLineGlyphFallback), letter(42, 2, 0xFFFF0000)},
         1, 1, 1, 1, 3, 0, 3, 3},
        {"a turned graphic between letters",
         {letter(40, 0), letter(0, 1, kDefaultGlyphColour, kLineGlyphInlineObject | 3), letter(42, 2)}, 1, 1, 1, 1,
         1, 1, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestAllocator allocator;
        FontStatus status = 0;
        const auto count = static_cast<int32_t>(c.glyphs.size());
        LineGlyphStream* stream = buildLineGlyphStream(allocator, &status, c.glyphs.data(), count, count, 0);
        ASSERT_NE(stream, nullptr);
        const std::vector<uint8_t> codes(stream->opcodes.data, stream->opcodes.data + stream->opcodes.count);
        const auto times = [&codes](uint8_t code) { return std::count(codes.begin(), codes.end(), code); };
        EXPECT_EQ(times(1), c.font);
        EXPECT_EQ(times(2), c.size);
        EXPECT_EQ(times(3), c.y);
        EXPECT_EQ(times(4), c.rotation);
        EXPECT_EQ(times(5), c.style);
        EXPECT_EQ(times(12), c.graphic);
        EXPECT_EQ(times(15), c.atoms);
        EXPECT_EQ(times(16), c.marks);
        // The replay gives every glyph back in its own state and every graphic at its place.
        const Replayed r = replay(*stream);
        ASSERT_EQ(r.glyphs.size() + r.objects.size(), c.glyphs.size());
        std::size_t glyph = 0;
        for (const LineGlyph& g : c.glyphs) {
            if (g.flags & kLineGlyphInlineObject) {
                ASSERT_EQ(r.objects.size(), 1u);
                EXPECT_EQ(r.objects[0].textIndex, g.textBegin);
                EXPECT_EQ(r.objects[0].x, 100 * g.textBegin);
                continue;
            }
            EXPECT_EQ(r.glyphs[glyph].id, g.glyph);
            EXPECT_EQ(r.glyphs[glyph].colour, g.colour);
            EXPECT_EQ(r.glyphs[glyph].flags, g.flags);
            ++glyph;
        }
        freeLineGlyphStream(stream);
        EXPECT_EQ(allocator.live(), 0);
    }
}

// What a replay meets in order, written out: "g<id>@<x>,<y>/<turns>" glyphs, "a<begin>-<end>@<left>..<right>"
// atoms, "[<value>@<x>,<y>/<turns> <ascent>:<descent>" group starts and "]" group ends.
void add(void* events, std::string event) {
    static_cast<std::vector<std::string>*>(events)->push_back(std::move(event));
}

std::vector<std::string> replayEvents(const LineGlyphStream& stream) {
    std::vector<std::string> events;
    LineGlyphVisitor visitor;
    visitor.context = &events;
    visitor.glyph = [](void* c, const fonts::FontFace*, uint32_t id, int32_t, int32_t x, int32_t y, uint32_t,
                       uint32_t flags) {
        add(c, "g" + std::to_string(id) + "@" + std::to_string(x) + "," + std::to_string(y) + "/" +
                   std::to_string(flags & kLineGlyphRotationMask));
    };
    visitor.atom = [](void* c, int32_t left, int32_t, int32_t right, int32_t begin, int32_t end, uint32_t) {
        add(c, "a" + std::to_string(begin) + "-" + std::to_string(end) + "@" + std::to_string(left) + ".." +
                   std::to_string(right));
    };
    visitor.groupStart = [](void* c, int32_t value, int32_t x, int32_t y, int32_t turns, int32_t ascent,
                            int32_t descent) {
        add(c, "[" + std::to_string(value) + "@" + std::to_string(x) + "," + std::to_string(y) + "/" +
                   std::to_string(turns) + " " + std::to_string(ascent) + ":" + std::to_string(descent));
    };
    visitor.groupEnd = [](void* c) { add(c, "]"); };
    replayLineGlyphStream(stream, visitor);
    return events;
}

// A nested group is opcode 13 (its origin, extents and value, in its own y and turns), its own
// glyphs and atoms from pen 0 in its own direction, then 14; the line's atom for the whole group
// follows, and the glyphs after it take their own state again.
TEST(LineGlyphStream, NestedGroupsBracketTheirOwnGlyphsAndAtoms) {
    const auto glyph = [](uint32_t id, int32_t index, int32_t y = 0, uint8_t level = 0) {
        return LineGlyph{nullptr, id, 2048, 0, y, 100, index, index + 1, level, false, kDefaultGlyphColour};
    };
    const LineGlyph inner[] = {glyph(7, 0, 10), glyph(8, 1, 10)};
    LineGroup group{inner, 2, 2, 0, 900, -300, 900, 500, 1, 1};
    LineGlyph grouped = glyph(0, 1);
    grouped.advance = 1200;
    grouped.flags = kLineGlyphGroup;
    grouped.group = &group;
    struct Case {
        const char* what;
        int level;
        std::vector<std::string> events;
    } cases[] = {
        {"left to right",
         0,
         {"g1@0,0/0", "a0-1@0..100", "[1@1000,500/1 900:-300", "g7@0,10/0", "a0-1@0..100", "g8@100,10/0",
          "a1-2@100..200", "]", "a1-2@100..1300", "g2@1300,0/0", "a2-3@1300..1400"}},
        // The line runs right to left; the group's own text still runs left to right from its origin.
        {"right to left",
         1,
         {"g2@0,0/0", "a2-3@0..100", "[1@1000,500/1 900:-300", "g7@0,10/0", "a0-1@0..100", "g8@100,10/0",
          "a1-2@100..200", "]", "a1-2@100..1300", "g1@1300,0/0", "a0-1@1300..1400"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto level = static_cast<uint8_t>(c.level);
        LineGlyph line[] = {glyph(1, 0, 0, level), grouped, glyph(2, 2, 0, level)};
        line[1].level = level;
        TestAllocator allocator;
        FontStatus status = 0;
        LineGlyphStream* stream = buildLineGlyphStream(allocator, &status, line, 3, 3, c.level);
        ASSERT_NE(stream, nullptr);
        const std::vector<uint8_t> codes(stream->opcodes.data, stream->opcodes.data + stream->opcodes.count);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 13), 1);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 14), 1);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 12), 0);
        EXPECT_EQ(replayEvents(*stream), c.events);
        freeLineGlyphStream(stream);
        EXPECT_EQ(allocator.live(), 0);
    }
    // Memory running out inside the group fails the whole stream.
    LineGlyph line[] = {glyph(1, 0), grouped, glyph(2, 2)};
    for (int64_t n = 0;; ++n) {
        TestAllocator memory;
        memory.failFrom(n);
        FontStatus status = 0;
        LineGlyphStream* stream = buildLineGlyphStream(memory, &status, line, 3, 3, 0);
        const bool done = stream != nullptr;
        freeLineGlyphStream(stream);
        EXPECT_EQ(memory.live(), 0) << n;
        if (done) break;
        EXPECT_EQ(composerErrorId(static_cast<uint32_t>(status)), kComposerOutOfMemoryError) << n;
        ASSERT_LT(n, 20);
    }
}

// A unit standing for a nested group takes its width in the line and gives the group's glyphs, which
// the nested paragraph lays out as one unlimited line.
TEST_F(ParagraphComposerTest, NestedGroupsStandInTheirLineAsOneAtom) {
    constexpr int32_t k16 = 16 * kComposerUnitsPerPixel, kAcross = 20 * kComposerUnitsPerPixel;
    fonts::FontFace& font = face(u"Verdana");
    const std::u16string nestedText = u"xy z";
    ParagraphComposer* nested = ParagraphComposer::create(allocator_, &status_, nestedText.data(), 4, font, 16, 0);
    ASSERT_NE(nested, nullptr);
    LineGroup group;
    const int32_t width = nested->composeGroup(&status_, group);
    ASSERT_EQ(status_, 0u);
    ASSERT_EQ(group.count, 4);
    group.rotation = 3;
    group.originX = 4 * kComposerUnitsPerPixel;
    group.value = 2;
    const std::u16string text = u"ab\uFDEFcd";
    std::vector<UnitFont> units(text.size(), UnitFont{&font, k16});
    units[2].inlineWidth = kAcross;
    units[2].group = &group;
    ParagraphComposer* composer = ParagraphComposer::create(allocator_, &status_, text.data(), 5, font, 16, 0, nullptr,
                                                            units.data(), nullptr, false, provider_);
    ASSERT_NE(composer, nullptr);
    const FittedLine whole = composer->composeLine(0, kUnlimitedWidth, false);
    LineGlyphStream* stream = composer->buildStream(&status_, 0, whole);
    ASSERT_NE(stream, nullptr);
    const std::vector<std::string> events = replayEvents(*stream);
    freeLineGlyphStream(stream);
    const auto open = std::find_if(events.begin(), events.end(), [](const std::string& e) { return e[0] == '['; });
    const auto close = std::find(events.begin(), events.end(), "]");
    ASSERT_NE(open, events.end());
    ASSERT_NE(close, events.end());
    // Four glyphs and four atoms inside (the space shows its glyph); the line's atom of the group after.
    EXPECT_EQ(std::count_if(open, close, [](const std::string& e) { return e[0] == 'g'; }), 4);
    EXPECT_EQ(std::count_if(open, close, [](const std::string& e) { return e[0] == 'a'; }), 4);
    ASSERT_NE(close + 1, events.end());
    EXPECT_EQ(close[1].substr(0, 5), "a2-3@");
    // The group's atom is as wide as its unit, its origin past the atom's start by originX.
    const Replayed r = [&] {
        LineGlyphStream* again = composer->buildStream(&status_, 0, whole);
        Replayed out = replay(*again);
        freeLineGlyphStream(again);
        return out;
    }();
    ASSERT_EQ(r.atoms.size(), 5u + 4u);
    const Replayed::Atom& groupAtom = r.atoms[2 + 4];
    EXPECT_EQ(groupAtom.right - groupAtom.left, kAcross);
    EXPECT_EQ(*open, "[2@" + std::to_string(groupAtom.left + group.originX) + ",0/3 0:0");
    // The group's width is its nested line's, from pen 0.
    EXPECT_EQ(width, r.atoms[2 + 3].right - r.atoms[2].left);
    composer->destroy();
    nested->releaseGroup(group);
    nested->destroy();
}

TEST_F(ParagraphComposerTest, AnUnpairedSurrogateIsTheComposersError) {
    // Empty text is no error: it has no atoms.
    ParagraphComposer* empty = ParagraphComposer::create(allocator_, &status_, u"", 0, face(u"Verdana"), 12, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->atomCount(), 0);
    empty->destroy();
    for (std::u16string text :
         {std::u16string(u"ab\xD800"), std::u16string(u"\xDC00x"), std::u16string(u"a\xD800\x62")}) {
        FontStatus status = 0;
        EXPECT_EQ(ParagraphComposer::create(allocator_, &status, text.data(), static_cast<int32_t>(text.size()),
                                            face(u"Verdana"), 12, 0),
                  nullptr);
        EXPECT_EQ(composerErrorId(static_cast<uint32_t>(status)), kUnpairedSurrogateError);
    }
}

TEST_F(ParagraphComposerTest, EachAllocationFailingIsOutOfMemoryWithoutLeaks) {
    std::u16string text = u"Memory runs out \u05D0\u05D1 here.";
    fonts::FontFace& verdana = face(u"Verdana");
    for (int64_t n = 0;; ++n) {
        TestAllocator memory;
        memory.failFrom(n);
        FontStatus status = 0;
        ParagraphComposer* composer =
            ParagraphComposer::create(memory, &status, text.data(), static_cast<int32_t>(text.size()), verdana, 12, -1);
        LineGlyphStream* stream = nullptr;
        if (composer) {
            FittedLine line = composer->composeLine(0, 100 * kComposerUnitsPerPixel, true);
            stream = composer->buildStream(&status, 0, line);
        }
        bool done = stream != nullptr;
        freeLineGlyphStream(stream);
        if (composer) composer->destroy();
        EXPECT_EQ(memory.live(), 0) << n;
        if (done) break;
        EXPECT_EQ(composerErrorId(static_cast<uint32_t>(status)), kComposerOutOfMemoryError) << n;
        ASSERT_LT(n, 100);
    }
}

}  // namespace
}  // namespace lumio::text
