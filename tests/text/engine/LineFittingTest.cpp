// Line fitting: the Part-independent rules on hand-made atoms (trailing spaces, emergency breaks,
// unlimited width, tabs), and whole paragraphs of Latin and Japanese text against a reference
// fitter over FreeType's advances and ICU's line break iterator.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/text/fonts/FontTestSupport.h"
#include "text/engine/DeviceFontProvider.h"
#include "text/engine/LineFitting.h"
#include "text/engine/LineJustification.h"
#include "text/engine/TextAnalysis.h"

namespace lumio::text {
namespace {

constexpr int32_t kPixel = kComposerUnitsPerPixel;

// Atoms from a pattern: a letter is a 10-pixel atom that joins the next, ' ' a hanging space after
// which a line may break, '|' an allowed break after the previous atom, '!' a mandatory one, 't' a
// tab; the pattern's end is a mandatory break.
std::vector<FitAtom> atomsOf(const std::string& pattern) {
    std::vector<FitAtom> atoms;
    for (char c : pattern) {
        if (c == '|' || c == '!') {
            atoms.back().breakAfter = c == '|' ? kBreakAllowed : kBreakMandatory;
            continue;
        }
        bool space = c == ' ';
        atoms.push_back({c == 't' ? 0 : 10 * kPixel, space ? kBreakAllowed : kNoBreak, space, c == 't', false,
                         space ? kJustifyOrdinarySpace : c == 't' ? kJustifyTab : kJustifyLetter});
    }
    // The text's end is a mandatory break.
    atoms.back().breakAfter = kBreakMandatory;
    return atoms;
}

TEST(LineFitting, CandidatesFollowTheBreakRules) {
    struct Case {
        const char* pattern;
        int32_t limitPixels;
        bool fitFirstAtom;
        int32_t contentEnd, lineEnd, widthPixels;
        bool emergency;
    } cases[] = {
        // Trailing spaces go to the line without counting.
        {"abc  def", 55, false, 3, 5, 30, false},
        {"abc  def", 100, false, 8, 8, 80, false},
        // A word wider than the limit breaks at the last atom that fits (an emergency break).
        {"abcdefgh", 35, false, 3, 3, 30, true},
        // A width of 0: nothing fits, unless the first atom is to fit anyway.
        {"abc def", 0, false, 0, 0, 0, false},
        {"abc def", 0, true, 1, 1, 10, true},
        // The first overflowing break is taken over an emergency break when it is no wider.
        {"ab|cdef", 15, false, 1, 1, 10, true},
        {"ab|cdef", 25, false, 2, 2, 20, false},
        // A mandatory break ends the line; an unlimited width runs to it.
        {"ab!cd ef", kUnlimitedWidth, false, 2, 2, 20, false},
        {"abcd efgh", kUnlimitedWidth, false, 9, 9, 90, false},
    };
    for (const Case& c : cases) {
        std::vector<FitAtom> atoms = atomsOf(c.pattern);
        int32_t limit = c.limitPixels == kUnlimitedWidth ? kUnlimitedWidth : c.limitPixels * kPixel;
        FittedLine line = fitLine(atoms.data(), 0, static_cast<int32_t>(atoms.size()), limit, c.fitFirstAtom, nullptr);
        EXPECT_EQ(line.contentEnd, c.contentEnd) << c.pattern << " at " << c.limitPixels;
        EXPECT_EQ(line.lineEnd, c.lineEnd) << c.pattern << " at " << c.limitPixels;
        EXPECT_EQ(line.naturalWidth, c.widthPixels * kPixel) << c.pattern << " at " << c.limitPixels;
        EXPECT_EQ(line.emergency, c.emergency) << c.pattern << " at " << c.limitPixels;
    }
}

TEST(LineFitting, JustifiedLinesSpreadAndShrinkTheirSpaces) {
    // Spaces may shrink to half their width and stretch to one and a half before the rest is shared
    // out among them; letters take one em (10 pixels) a gap at most when letter spacing is on.
    const SpacingRule spaces{0, 1024, 2048, 3072, 0, 0};
    const SpacingRule fixed{1, 2048, 2048, 2048, 1, 1};
    const SpacingRule noLetters{2, 0, 0, 0, 2, 2};
    const SpacingRule letters{2, 0, 0, 2048, 2, 2};
    struct Case {
        const char* pattern;
        bool letterSpacing;
        int32_t targetPixels;
        int32_t widthPixels;
        // Each atom's width in 1/7 pixel (a gap's share of 10 pixels over 7 gaps).
        std::vector<double> sevenths;
    } cases[] = {
        // Within the spaces' stretch, then beyond it: the spaces take the rest.
        {"ab cd ef", false, 90, 90, {70, 70, 105, 70, 70, 105, 70, 70}},
        {"ab cd ef", false, 100, 100, {70, 70, 140, 70, 70, 140, 70, 70}},
        // Past the spaces' stretch the seven letter gaps share the rest before the spaces do.
        {"ab cd ef", true, 100, 100, {80, 80, 115, 80, 80, 115, 80, 70}},
        // Shrinking to the spaces' minimum and no further.
        {"ab cd ef", false, 75, 75, {70, 70, 52.5, 70, 70, 52.5, 70, 70}},
        {"ab cd ef", false, 60, 70, {70, 70, 35, 70, 70, 35, 70, 70}},
        // Only what follows the last tab takes part.
        {"a tc d", false, 55, 55, {70, 70, 0, 70, 105, 70}},
    };
    // Spaces that may grow without bound take a line of a million pixels whole.
    {
        std::vector<FitAtom> atoms = atomsOf("ab cd ef");
        const SpacingRule unbounded{0, 1024, 2048, INT32_MAX, 0, 0};
        const LineSpacing spacing{unbounded, fixed, fixed, noLetters, 10 * kPixel};
        std::vector<int32_t> widths(atoms.size());
        EXPECT_EQ(justifyLine(atoms.data(), 0, 8, 1000000 * kPixel, spacing, widths.data()), 1000000 * kPixel);
        EXPECT_EQ(widths[2], (1000000 - 60) / 2 * kPixel);
    }
    for (const Case& c : cases) {
        std::vector<FitAtom> atoms = atomsOf(c.pattern);
        const auto count = static_cast<int32_t>(atoms.size());
        const LineSpacing spacing{spaces, fixed, fixed, c.letterSpacing ? letters : noLetters, 10 * kPixel};
        std::vector<int32_t> widths(atoms.size());
        EXPECT_EQ(justifyLine(atoms.data(), 0, count, c.targetPixels * kPixel, spacing, widths.data()),
                  c.widthPixels * kPixel)
            << c.pattern << " to " << c.targetPixels;
        for (int32_t i = 0; i < count; ++i) {
            EXPECT_NEAR(widths[i] * 7.0 / kPixel, c.sevenths[i], 0.01) << c.pattern << " atom " << i;
        }
    }
    // A justified line fits more text where its spaces can shrink to the limit.
    std::vector<FitAtom> atoms = atomsOf("ab cd ef");
    EXPECT_EQ(fitLine(atoms.data(), 0, 8, 75 * kPixel, false, nullptr).contentEnd, 5);
    FittedLine shrunk = fitLine(atoms.data(), 0, 8, 75 * kPixel, false, nullptr, &spaces);
    EXPECT_EQ(shrunk.contentEnd, 8);
    EXPECT_EQ(shrunk.naturalWidth, 80 * kPixel);
    // Letters narrowed past the integer range (negative tracking) hold the width at its limit, and
    // what the spaces give up takes it lower still: the line fits.
    std::vector<FitAtom> narrowed = atomsOf("a b");
    narrowed[0].width = narrowed[2].width = INT32_MIN;
    EXPECT_EQ(fitLine(narrowed.data(), 0, 3, 100 * kPixel, false, nullptr, &spaces).contentEnd, 3);
}

class EndTabAt final : public TabStopQuery {
public:
    explicit EndTabAt(int32_t pixels) : position_(pixels * kPixel) {}
    TabStop stopAfter(int32_t) const override { return {position_, TabAlignment::end}; }

private:
    int32_t position_;
};

// East Asian lines spread the gaps between their characters, each share in its own character's em:
// between ideographs (class 30) up to one em at the first priority, after a comma (class 11) the
// half em it lost back at its optimum, shrinking to nothing at a later priority.
TEST(LineFitting, EastAsianLinesSpreadByTheGapsOfTheirClasses) {
    constexpr uint8_t kIdeograph = 30, kComma = 11;
    struct Atom {
        int32_t widthPixels, emPixels;
        uint8_t justifyClass;
        bool tab;
    };
    struct Case {
        const char* label;
        std::vector<Atom> atoms;
        int32_t targetPixels, widthPixels;
        std::vector<int32_t> pixels;
    } cases[] = {
        {"ideographs stretched", {{20, 20, kIdeograph, false}, {20, 20, kIdeograph, false}, {20, 20, kIdeograph, false}}, 70, 70, {25, 25, 20}},
        // The gaps' capacities follow their ems: the larger character's gap takes twice the stretch.
        {"mixed sizes", {{20, 20, kIdeograph, false}, {40, 40, kIdeograph, false}, {20, 20, kIdeograph, false}}, 110, 110, {30, 60, 20}},
        // Only what follows the last tab takes part.
        {"after a tab",
         {{20, 20, kIdeograph, false}, {10, 20, kJustifyTab, true}, {20, 20, kIdeograph, false}, {20, 20, kIdeograph, false}},
         80, 80, {20, 10, 30, 20}},
        // The comma's gap shrinks from its half em to nothing; the ideographs' cannot shrink.
        {"a comma squeezed", {{20, 20, kIdeograph, false}, {10, 20, kComma, false}, {20, 20, kIdeograph, false}}, 55, 55, {20, 15, 20}},
        {"no further", {{20, 20, kIdeograph, false}, {10, 20, kComma, false}, {20, 20, kIdeograph, false}}, 45, 50, {20, 10, 20}},
    };
    for (const Case& c : cases) {
        std::vector<FitAtom> atoms;
        std::vector<int32_t> ems;
        for (const Atom& a : c.atoms) {
            atoms.push_back({a.widthPixels * kPixel, kBreakAllowed, false, a.tab, true, static_cast<JustifyClass>(a.justifyClass)});
            ems.push_back(a.emPixels * kPixel);
        }
        const auto count = static_cast<int32_t>(atoms.size());
        std::vector<int32_t> widths(atoms.size());
        EXPECT_EQ(justifyEastAsianLine(atoms.data(), 0, count, c.targetPixels * kPixel, ems.data(), widths.data()),
                  c.widthPixels * kPixel)
            << c.label;
        for (int32_t i = 0; i < count; ++i) EXPECT_EQ(widths[i], c.pixels[i] * kPixel) << c.label << " atom " << i;
    }
}

// The gaps of a line to be spread by East Asian rules count at their narrowest or natural width as
// the fitting asks, between atoms on the line only: four 10-pixel atoms, each gap 2 pixels at its
// narrowest and 6 at its natural width.
TEST(LineFitting, EastAsianGapsCountAsTheFittingAsks) {
    std::vector<FitAtom> atoms = atomsOf("a|b|c|d");
    for (FitAtom& atom : atoms) {
        atom.gapMinimum = 2 * kPixel;
        atom.gapOptimum = 6 * kPixel;
    }
    const auto count = static_cast<int32_t>(atoms.size());
    struct Case {
        FitGaps gaps;
        int32_t limitPixels, contentEnd, naturalPixels;
    } cases[] = {
        {FitGaps::None, 40, 4, 40},
        {FitGaps::Narrowest, 46, 4, 46},
        {FitGaps::Narrowest, 45, 3, 34},
        {FitGaps::Natural, 58, 4, 58},
        {FitGaps::Natural, 57, 3, 42},
    };
    for (const Case& c : cases) {
        const FittedLine line = fitLine(atoms.data(), 0, count, c.limitPixels * kPixel, false, nullptr, nullptr, c.gaps);
        EXPECT_EQ(line.contentEnd, c.contentEnd) << c.limitPixels;
        EXPECT_EQ(line.naturalWidth, c.naturalPixels * kPixel) << c.limitPixels;
    }
}

TEST(LineFitting, TabsMoveThePenToTheirStops) {
    // 50 pixels of text, then a tab with the default stops: the pen goes to 96 pixels.
    std::vector<FitAtom> atoms = atomsOf("abcd|tef");
    atoms[0].width = 20 * kPixel;
    DefaultTabStops defaults;
    FittedLine line = fitLine(atoms.data(), 0, static_cast<int32_t>(atoms.size()), 400 * kPixel, false, &defaults);
    EXPECT_TRUE(line.hasTabs);
    EXPECT_EQ(atoms[4].width, 46 * kPixel);
    EXPECT_EQ(line.naturalWidth, 116 * kPixel);
    // The container starting 10 pixels before the line moves the stops.
    EXPECT_EQ(DefaultTabStops(10).stopAfter(50 * kPixel).position, 86 * kPixel);
    // An end tab at 200 pixels followed by 30 pixels of text ends the text at 200 pixels.
    std::vector<FitAtom> aligned = atomsOf("ab|tcde");
    EndTabAt endTab(200);
    line = fitLine(aligned.data(), 0, static_cast<int32_t>(aligned.size()), 400 * kPixel, false, &endTab);
    EXPECT_EQ(line.naturalWidth, 200 * kPixel);
    EXPECT_EQ(aligned[2].width, 150 * kPixel);
    // A word after an end tab at the limit overflows it; the hyphen at its soft hyphen after "bcd"
    // takes its 5 pixels from the tab, as a letter would, and ends the line at the stop.
    std::vector<FitAtom> hyphenated = atomsOf("a|tbcdefghijkl");
    hyphenated[4].softHyphen = true;
    hyphenated[4].hyphenWidth = 5 * kPixel;
    EndTabAt atLimit(100);
    line = fitLine(hyphenated.data(), 0, static_cast<int32_t>(hyphenated.size()), 100 * kPixel, false, &atLimit);
    EXPECT_TRUE(line.hyphenated);
    EXPECT_EQ(line.lineEnd, 5);
    EXPECT_EQ(line.naturalWidth, 100 * kPixel);
    EXPECT_EQ(hyphenated[1].width, 55 * kPixel);
}

// A paragraph's code points, atoms and widths at a size, from our font engine.
struct Paragraph {
    std::vector<int32_t> text;
    std::vector<int32_t> atomStarts;
    std::vector<FitAtom> atoms;
};

int32_t scaled(int32_t fontUnits, int32_t pixelSize, uint32_t unitsPerEm) {
    return static_cast<int32_t>(static_cast<int64_t>(fontUnits) * pixelSize * kPixel / unitsPerEm);
}

Paragraph analyse(const std::u32string& source, const fonts::FontFace& face, int32_t pixelSize) {
    Paragraph p;
    p.text.assign(source.begin(), source.end());
    auto n = static_cast<int32_t>(p.text.size());
    std::vector<uint8_t> atomStart(static_cast<size_t>(n) + 1), breaks(static_cast<size_t>(n) + 1);
    markAtoms(p.text.data(), n, atomStart.data());
    findBreakOpportunities(p.text.data(), n, breaks.data());
    fonts::FontStatus status = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (atomStart[static_cast<size_t>(i)]) {
            p.atomStarts.push_back(i);
            p.atoms.push_back({0, kNoBreak, u_isWhitespace(p.text[static_cast<size_t>(i)]) != 0, false, false, kJustifyLetter});
        }
        FitAtom& atom = p.atoms.back();
        uint16_t glyph = fonts::glyphForCode(&status, face, static_cast<uint32_t>(p.text[static_cast<size_t>(i)]));
        atom.width += scaled(fonts::advance(&status, face, glyph), pixelSize, fonts::unitsPerEm(&face));
        atom.breakAfter = breaks[static_cast<size_t>(i) + 1];
    }
    p.atomStarts.push_back(n);
    EXPECT_EQ(status, 0);
    return p;
}

// Line ends (code point indices) of our fitter.
std::vector<int32_t> ourLineEnds(Paragraph& p, int32_t limit) {
    std::vector<int32_t> ends;
    auto count = static_cast<int32_t>(p.atoms.size());
    for (int32_t start = 0; start < count;) {
        FittedLine line = fitLine(p.atoms.data(), start, count, limit, true, nullptr);
        start = line.lineEnd;
        ends.push_back(p.atomStarts[static_cast<size_t>(start)]);
    }
    return ends;
}

// The reference: ICU's line breaks, FreeType's advances, greedy lines whose width leaves out the
// white space at their end.
std::vector<int32_t> referenceLineEnds(const std::u32string& text, FT_Face face, int32_t pixelSize, int32_t limit) {
    icu::UnicodeString string;
    for (char32_t c : text) string.append(static_cast<UChar32>(c));
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> lines(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), error));
    lines->setText(string);
    std::vector<int32_t> breaks;
    for (int32_t b = lines->next(); b != icu::BreakIterator::DONE; b = lines->next()) {
        breaks.push_back(string.countChar32(0, b));
    }
    std::vector<int64_t> widths(text.size() + 1, 0);
    for (size_t i = 0; i < text.size(); ++i) {
        FT_Load_Char(face, text[i], FT_LOAD_NO_SCALE);
        widths[i + 1] =
            widths[i] + scaled(static_cast<int32_t>(face->glyph->metrics.horiAdvance), pixelSize, face->units_per_EM);
    }
    auto contentWidth = [&](int32_t from, int32_t to) {
        while (to > from && u_isWhitespace(static_cast<UChar32>(text[static_cast<size_t>(to) - 1]))) --to;
        return widths[static_cast<size_t>(to)] - widths[static_cast<size_t>(from)];
    };
    std::vector<int32_t> ends;
    int32_t start = 0;
    size_t next = 0;
    while (start < static_cast<int32_t>(text.size())) {
        int32_t end = -1;
        for (size_t b = next; b < breaks.size() && contentWidth(start, breaks[b]) <= limit; ++b) {
            end = breaks[b];
            next = b + 1;
        }
        EXPECT_NE(end, -1) << "the reference breaks no word";
        if (end == -1) break;
        ends.push_back(end);
        start = end;
    }
    return ends;
}

TEST(LineFitting, ParagraphsBreakWhereTheReferenceFitterDoes) {
    struct Sample {
        const char16_t* font;
        std::u32string text;
    } samples[] = {
        {u"Verdana",
         U"The keeper of the lighthouse counted the ships that passed each evening, writing their names in a "
         U"ledger whose pages had long since turned yellow. Nobody asked him why; the harbour-master said it "
         U"was a habit of thirty years, and habits (like tides) do not need reasons."},
        {u"Hiragino Kaku Gothic ProN",
         U"灯台守は毎晩、通り過ぎる船の数を数え、その名前を黄ばんだ帳面に書き留めていた。なぜそうするのか、"
         U"誰も尋ねなかった。港長は「三十年の習慣だ」と言い、習慣には理由がいらないのだと笑った。"},
    };
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    fonts::testing::TestAllocator allocator;
    fonts::FontStatus status = 0;
    DeviceFontProvider* provider = DeviceFontProvider::create(allocator, &status);
    ASSERT_NE(provider, nullptr);
    for (const Sample& sample : samples) {
        fonts::FontFace* face = provider->fontForName(&status, sample.font, false, false);
        ASSERT_NE(face, nullptr);
        auto file = provider->platformFontOf(face);
        FT_Face reference = nullptr;
        ASSERT_EQ(FT_New_Face(library, file->path.c_str(), file->faceIndex, &reference), 0);
        for (int32_t pixels : {120, 200, 333, 400}) {
            Paragraph p = analyse(sample.text, *face, 16);
            std::vector<int32_t> ours = ourLineEnds(p, pixels * kPixel);
            EXPECT_GT(ours.size(), 2u);
            EXPECT_EQ(ours, referenceLineEnds(sample.text, reference, 16, pixels * kPixel))
                << file->family << " at " << pixels;
        }
        FT_Done_Face(reference);
    }
    provider->release();
    FT_Done_FreeType(library);
}

TEST(TextAnalysis, WordStartsAreTheReferenceWordBoundaries) {
    // Letters, digits and joiners through apostrophes, stops and underscores, marks on their letter,
    // signs alone (texts without runs of spaces, which the reference keeps together).
    const std::u32string texts[] = {U"The keeper's log: 3.14 ships, 1,024 names (and_more)!",
                                    U"Cafe\u0301 na\u00efve \"quoted\" e-mail x.y.z",
                                    U"\u0627\u0644\u0633\u0644\u0627\u0645 \u05E9\u05DC\u05D5\u05DD."};
    for (const std::u32string& text : texts) {
        icu::UnicodeString string;
        for (char32_t c : text) string.append(static_cast<UChar32>(c));
        UErrorCode error = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), error));
        ASSERT_TRUE(U_SUCCESS(error));
        words->setText(string);
        std::vector<uint8_t> expected(text.size() + 1, 0);
        for (int32_t b = words->first(); b != icu::BreakIterator::DONE; b = words->next()) {
            expected[static_cast<size_t>(string.countChar32(0, b))] = 1;
        }
        std::vector<int32_t> codePoints(text.begin(), text.end());
        std::vector<uint8_t> ours(text.size() + 1, 0);
        markWordStarts(codePoints.data(), static_cast<int32_t>(codePoints.size()), ours.data());
        EXPECT_EQ(ours, expected) << std::string(text.begin(), text.end());
    }
}

}  // namespace
}  // namespace lumio::text
