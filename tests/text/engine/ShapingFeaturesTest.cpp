// The optional layout features that element formats choose, against HarfBuzz shaping the same text
// with the same features on a fontTools-made font where each feature changes glyphs no other one
// does. A format on part of the text is HarfBuzz's feature over that range of characters; a case
// conversion is HarfBuzz shaping the converted text.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/text/engine/HarfBuzzShaping.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "text/engine/ScriptShapers.h"

namespace lumio::text {
namespace {

// Every shapeScriptRun call in these tests passes this script number, so what changes the features
// from case to case is the format or the language, not the script.
constexpr int kLatinScript = 35;
// Holds material for many features in one run: a kerning pair, letter pairs that can join, digits
// with a zero, and both letter cases. A feature that reaches glyphs it should not touch therefore
// also shows up as a difference.
const std::u32string kSample = U"AV-fi ct st rr 01 aKbBC";

// Starts from default features and lets the callback alter them, so a case spells out just what
// differs from the defaults. The parameter is a plain function pointer, so a lambda given to it
// can't capture anything.
GlyphFeatures with(void (*change)(GlyphFeatures&)) {
    GlyphFeatures features;
    change(features);
    return features;
}

// One row of the comparison: what our shaper receives (text and formats) beside what HarfBuzz
// receives (harfBuzzText and harfBuzzFeatures).
struct FeatureCase {
    const char* name;
    std::u32string text;
    // The format of each character (one entry: the whole run's).
    std::vector<GlyphFeatures> formats;
    // Equals text unless the format converts case. HarfBuzz does no case conversion, so the
    // converted letters are written out here, as with "Av-fi ab" against "AV-FI AB".
    std::u32string harfBuzzText;
    // Comma-separated HarfBuzz settings, "+" for on and "-" for off, relative to HarfBuzz's own
    // defaults. An optional [start:end] range counts characters and leaves out its end, so [1:2]
    // covers character 1 alone.
    const char* harfBuzzFeatures;
};

class ShapingFeaturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time from writing to, or
        // removing, each other's font. Tests within one process reuse the name, which works
        // because each TearDown removes the folder before the next SetUp.
        folder_ = std::filesystem::temp_directory_path() / ("lumio-features-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        const std::string script =
            lumio::testing::sourcePath(__FILE__).parent_path() / "fixtures" / "make_feature_font.py";
        path_ = (folder_ / "features.ttf").string();
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on to read a
        // font that was not made. TearDown still runs and removes the folder.
        ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + path_).c_str()), 0);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    std::string path_;
};

TEST_F(ShapingFeaturesTest, FormatsChooseTheFeaturesHarfBuzzAppliesWhenAskedForThem) {
    const GlyphFeatures defaults;
    // Ligature levels build on each other: 0 also drops rlig, 1 keeps rlig but drops liga and
    // clig, 7 adds dlig and 15 adds hlig as well. Kerning 2 must match the defaults. In "caps and
    // small caps" the letters that were lowercase, at 1 and 3 of "Ab aB", become capitals and take
    // c2sc, while the capitals at 0 and 4 stay full size.
    const FeatureCase cases[] = {
        {"defaults", kSample, {defaults}, kSample, ""},
        {"no ligatures", kSample, {with([](GlyphFeatures& f) { f.ligatureLevel = 0; })}, kSample, "-rlig,-liga,-clig"},
        {"minimum", kSample, {with([](GlyphFeatures& f) { f.ligatureLevel = 1; })}, kSample, "-liga,-clig"},
        {"uncommon", kSample, {with([](GlyphFeatures& f) { f.ligatureLevel = 7; })}, kSample, "+dlig"},
        {"exotic", kSample, {with([](GlyphFeatures& f) { f.ligatureLevel = 15; })}, kSample, "+dlig,+hlig"},
        {"kerning off", kSample, {with([](GlyphFeatures& f) { f.kerning = 0; })}, kSample, "-kern"},
        {"kerning auto", kSample, {with([](GlyphFeatures& f) { f.kerning = 2; })}, kSample, ""},
        {"title", kSample, {with([](GlyphFeatures& f) { f.typographicCase = 1; })}, kSample, "+case,+titl,+cpsp"},
        {"caps", kSample, {with([](GlyphFeatures& f) { f.typographicCase = 2; })}, kSample, "+case,+cpsp"},
        {"small caps", kSample, {with([](GlyphFeatures& f) { f.typographicCase = 3; })}, kSample, "+c2sc"},
        {"uppercase", U"Av-fi ab", {with([](GlyphFeatures& f) { f.typographicCase = 4; })}, U"AV-FI AB", "+case,+cpsp"},
        {"lowercase", U"AV-FI AB", {with([](GlyphFeatures& f) { f.typographicCase = 5; })}, U"av-fi ab", ""},
        {"caps and small caps",
         U"Ab aB",
         {with([](GlyphFeatures& f) { f.typographicCase = 6; })},
         U"AB AB",
         "+c2sc[1:2],+c2sc[3:4]"},
        {"lining", kSample, {with([](GlyphFeatures& f) { f.digitCase = 1; })}, kSample, "+lnum"},
        {"old style", kSample, {with([](GlyphFeatures& f) { f.digitCase = 2; })}, kSample, "+onum"},
        {"proportional", kSample, {with([](GlyphFeatures& f) { f.digitWidth = 1; })}, kSample, "+pnum"},
        {"tabular", kSample, {with([](GlyphFeatures& f) { f.digitWidth = 2; })}, kSample, "+tnum"},
        {"slashed zero", kSample, {with([](GlyphFeatures& f) { f.flags = kFeatureSlashedZero; })}, kSample, "+zero"},
        {"jp78", kSample, {with([](GlyphFeatures& f) { f.eastAsianForm = 1; })}, kSample, "+jp78"},
        {"jp90", kSample, {with([](GlyphFeatures& f) { f.eastAsianForm = 3; })}, kSample, "+jp90"},
        {"full widths", kSample, {with([](GlyphFeatures& f) { f.widthForm = 1; })}, kSample, "+fwid"},
        {"half widths", kSample, {with([](GlyphFeatures& f) { f.widthForm = 2; })}, kSample, "+hwid"},
        {"kana alternates",
         kSample,
         {with([](GlyphFeatures& f) { f.flags = kFeatureKanaAlternates; })},
         kSample,
         "+hkna"},
        {"proportional kana",
         kSample,
         {with([](GlyphFeatures& f) { f.flags = kFeatureProportionalKana; })},
         kSample,
         "+pkna"},
        {"italic forms", kSample, {with([](GlyphFeatures& f) { f.flags = kFeatureItalicForms; })}, kSample, "+ital"},
        {"proportional metrics",
         kSample,
         {with([](GlyphFeatures& f) { f.flags = kFeatureProportionalMetrics; })},
         kSample,
         "+palt"},
    };
    // Declared outside the block below so that it outlives the face. The face is released when the
    // block ends, and only then can the count of live allocations be expected to be zero.
    fonts::testing::TestAllocator allocator;
    {
        auto opened = fonts::testing::openFace(allocator, fonts::testing::readFile(path_));
        ASSERT_NE(opened->face, nullptr);
        // Opens the same file as our face, so both sides draw on the same glyphs and lookups.
        reference::HarfBuzzFont font(path_, 0);
        // One buffer serves all the cases, so glyphs left over from an earlier case would also
        // break the comparison. It is a raw pointer that must be given back with destroy() before
        // the live allocations are counted.
        fonts::ShapingBuffer* run = fonts::ShapingBuffer::create(allocator);
        for (const FeatureCase& c : cases) {
            // Reset for each case, so an error is reported under the name of the case that caused
            // it.
            fonts::FontStatus status = 0;
            std::vector<int32_t> codes(c.text.begin(), c.text.end());
            ShapingOptions options;
            // A single format goes in as the run's own. A longer list also sets perCharacter, a
            // bare pointer without a length, so the list needs one entry for each character of
            // text and must stay alive through the shaping call.
            options.run = c.formats[0];
            if (c.formats.size() > 1) options.perCharacter = c.formats.data();
            shapeScriptRun(*opened->face, &status, codes.data(), static_cast<uint32_t>(codes.size()), 0, kLatinScript,
                           options, *run);
            EXPECT_EQ(status, 0) << c.name;
            // Our shaper got the unconverted text and HarfBuzz the converted one, so equal
            // descriptions check the conversion and the choice of features together.
            EXPECT_EQ(reference::describeRun(*run), font.shape(c.harfBuzzText, c.harfBuzzFeatures)) << c.name;
        }
        run->destroy();
    }
    EXPECT_EQ(allocator.live(), 0);
}

// Formats that change inside a run: each character's own format decides the matches that start,
// end or pass on it (a ligature by its later components, a kerning pair by its second glyph).
TEST_F(ShapingFeaturesTest, FormatsChangingInsideARunApplyCharacterByCharacter) {
    const GlyphFeatures plain;
    const GlyphFeatures oldStyle = with([](GlyphFeatures& f) { f.digitCase = 2; });
    const GlyphFeatures unjoined = with([](GlyphFeatures& f) { f.ligatureLevel = 0; });
    const GlyphFeatures unkerned = with([](GlyphFeatures& f) { f.kerning = 0; });
    const GlyphFeatures smallCaps = with([](GlyphFeatures& f) { f.typographicCase = 3; });
    // Characters by index: digits at 0 and 2, "fi" at 4-5 and 7-8, "AVAV" at 10-13, "AB" at 15-16.
    // Each changed character has a plain counterpart, such as the second "fi", which must still
    // get the default treatment.
    const std::u32string text = U"1 1 fi fi AVAV AB";
    // By index: "1" old style, the first "fi"'s i unjoined, the first "AV"'s V unkerned, the last A in
    // small caps.
    std::vector<GlyphFeatures> formats(text.size(), plain);
    formats[0] = oldStyle;
    // Only the i is changed and the f at 4 keeps the plain format, so the ligature can be stopped
    // only by looking at its second component.
    formats[5] = unjoined;
    // This V ends the pair that starts at 10, while the pair at 12-13 stays plain and keeps its
    // kerning.
    formats[11] = unkerned;
    formats[15] = smallCaps;
    fonts::testing::TestAllocator allocator;
    {
        auto opened = fonts::testing::openFace(allocator, fonts::testing::readFile(path_));
        ASSERT_NE(opened->face, nullptr);
        reference::HarfBuzzFont font(path_, 0);
        fonts::ShapingBuffer* run = fonts::ShapingBuffer::create(allocator);
        fonts::FontStatus status = 0;
        std::vector<int32_t> codes(text.begin(), text.end());
        ShapingOptions options;
        // options.run keeps its defaults here; the changes come from this array alone, which has
        // one entry for each of the 17 characters.
        options.perCharacter = formats.data();
        shapeScriptRun(*opened->face, &status, codes.data(), static_cast<uint32_t>(codes.size()), 0, kLatinScript,
                       options, *run);
        EXPECT_EQ(status, 0);
        // Each range covers one character and must follow the indexes set above. Turning off liga
        // alone can stand for ligature level 0 only while the font joins "fi" through liga and not
        // through rlig or clig.
        EXPECT_EQ(reference::describeRun(*run), font.shape(text, "+onum[0:1],-liga[5:6],-kern[11:12],+c2sc[15:16]"));
        run->destroy();
    }
    EXPECT_EQ(allocator.live(), 0);
}

// A run's language picks the font's lookups for that language ("i" has a Turkish form; the
// Turkish form of the f's i keeps it from the ligature, as in HarfBuzz); a language the font does
// not list takes the default lookups.
TEST_F(ShapingFeaturesTest, TheRunsLanguagePicksTheFontsLookupsForIt) {
    // Has an i after an f and another on its own, so the text shows both the broken ligature and
    // the Turkish form by itself.
    const std::u32string text = U"fi i";
    fonts::testing::TestAllocator allocator;
    {
        auto opened = fonts::testing::openFace(allocator, fonts::testing::readFile(path_));
        ASSERT_NE(opened->face, nullptr);
        reference::HarfBuzzFont font(path_, 0);
        fonts::ShapingBuffer* run = fonts::ShapingBuffer::create(allocator);
        // "de" follows "tr" in the same buffer and on the same face, so Turkish lookups that
        // stayed selected would show up in the second result.
        for (const char* language : {"tr", "de"}) {
            fonts::FontStatus status = 0;
            std::vector<int32_t> codes(text.begin(), text.end());
            ShapingOptions options;
            // The 2 is the length of the tag, which fits both languages in the list; a longer tag
            // would need its own length.
            options.locale = fonts::parseLocale(language, 2);
            ASSERT_NE(options.locale, nullptr);
            shapeScriptRun(*opened->face, &status, codes.data(), static_cast<uint32_t>(codes.size()), 0, kLatinScript,
                           options, *run);
            EXPECT_EQ(status, 0);
            EXPECT_EQ(reference::describeRun(*run), font.shape(text, "", U"", language)) << language;
        }
        run->destroy();
    }
    EXPECT_EQ(allocator.live(), 0);
}

// A face shows an atom by the characters its case conversion gives: the fixture has "s" but no
// "S", and "A" but no "k".
TEST_F(ShapingFeaturesTest, AFaceShowsAnAtomAfterItsCaseConversion) {
    const GlyphFeatures upper = with([](GlyphFeatures& f) { f.typographicCase = 4; });
    const GlyphFeatures lower = with([](GlyphFeatures& f) { f.typographicCase = 5; });
    struct ShownCase {
        std::u32string text;
        GlyphFeatures format;
        bool shown;
    };
    // The conversion must work in both directions: it hides "s" and "K", whose other case the font
    // lacks, and keeps "A" shown because "a" exists.
    const ShownCase cases[] = {
        {U"s", GlyphFeatures{}, true}, {U"s", upper, false}, {U"A", lower, true},
        {U"K", GlyphFeatures{}, true}, {U"K", lower, false},
    };
    fonts::testing::TestAllocator allocator;
    {
        auto opened = fonts::testing::openFace(allocator, fonts::testing::readFile(path_));
        ASSERT_NE(opened->face, nullptr);
        for (const ShownCase& c : cases) {
            fonts::FontStatus status = 0;
            std::vector<int32_t> codes(c.text.begin(), c.text.end());
            // The formats run parallel to the codes, one for each character, and the bounds passed
            // below take the whole text as the atom.
            const std::vector<GlyphFeatures> formats(codes.size(), c.format);
            EXPECT_EQ(faceShowsAtom(*opened->face, &status, codes.data(), static_cast<uint32_t>(codes.size()), 0,
                                    static_cast<uint32_t>(codes.size()), formats.data()),
                      c.shown)
                << static_cast<char>(c.text[0]) << " " << int{c.format.typographicCase};
            // A character the font lacks is a normal answer, so status must stay 0 in the false
            // cases too.
            EXPECT_EQ(status, 0);
        }
    }
    EXPECT_EQ(allocator.live(), 0);
}

// Lowercasing turns a capital sigma that ends a word (past apostrophes and marks) into final sigma.
TEST(CaseConversion, CapitalSigmaEndingAWordLowercasesToFinalSigma) {
    GlyphFeatures lower;
    lower.typographicCase = 5;
    struct SigmaCase {
        std::u32string text;
        std::u32string lowered;
    };
    // In the fourth case the apostrophe is passed over and a letter follows, so the sigma is not
    // at the end of its word. The last sigma has no letter before it and ends no word, so it takes
    // the ordinary form.
    const SigmaCase cases[] = {
        {U"\u039F\u0394\u039F\u03A3", U"\u03BF\u03B4\u03BF\u03C2"},
        {U"\u039F\u03A3 \u03A3\u039F", U"\u03BF\u03C2 \u03C3\u03BF"},
        {U"\u0391\u03A3\u0301.", U"\u03B1\u03C2\u0301."},
        {U"\u0391\u03A3'\u0391", U"\u03B1\u03C3'\u03B1"},
        {U"\u03A3", U"\u03C3"},
    };
    for (const SigmaCase& c : cases) {
        std::vector<int32_t> codes(c.text.begin(), c.text.end());
        std::u32string lowered;
        for (uint32_t i = 0; i < codes.size(); ++i) {
            // Room for three codes, the most that Unicode's full case mappings give for one
            // character. The returned length says how many were written.
            int32_t out[3];
            // Gets the whole text and a position, not a single character, because the form of a
            // sigma depends on what stands on both sides of it.
            const int length = convertCase(codes.data(), static_cast<uint32_t>(codes.size()), i, lower, out);
            lowered.append(out, out + length);
        }
        EXPECT_EQ(lowered, c.lowered) << codes.size();
    }
}

}  // namespace
}  // namespace lumio::text
