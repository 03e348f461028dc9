// The script shapers against HarfBuzz's shaping of the same Noto font files: glyph ids, offsets and
// advances in font units, a few words per script. HarfBuzz keeps a zero-width glyph for a ZWJ or
// ZWNJ where the composer folds the control into the letter before it, so those glyphs are left
// out of its output.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/text/engine/HarfBuzzShaping.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "text/engine/DeviceFontProvider.h"
#include "text/engine/ScriptShaperSteps.h"
#include "text/engine/ScriptShapers.h"
#include "text/fonts/unicode/CharacterProperties.h"

namespace lumio::text {
namespace {

const std::string kNotoFolder = "/usr/share/fonts/truetype/noto/";

struct ScriptCase {
    const char* font;
    std::u32string text;
    // The text HarfBuzz gets when the composer's order of marks differs from the canonical one.
    std::u32string reference;
    // The features HarfBuzz shapes the reference with.
    const char* features = "";
    // Why the composer shapes the text otherwise than HarfBuzz, for the cases it knowingly does.
    const char* differs = nullptr;
};

constexpr const char* kMyanmarTakesTheDefaultShaper =
    "Myanmar runs take the default shaper: the pre-base vowel and medial ra stay in text order";

int runScript(const std::u32string& text) {
    constexpr int kSharedScript = 254;
    for (char32_t c : text) {
        int code = fonts::script(static_cast<int32_t>(c));
        if (code != kSharedScript) return code;
    }
    return kSharedScript;
}

std::string ours(fonts::FontFace& face, const std::u32string& text, fonts::PreparedLookupCache* cache = nullptr) {
    fonts::FontStatus status = 0;
    fonts::ShapingBuffer* run = fonts::ShapingBuffer::create(*face.allocator);
    std::vector<int32_t> codes(text.begin(), text.end());
    int script = runScript(text);
    // Right to left when the text has a letter of class AL or R.
    uint8_t level = 0;
    for (char32_t c : text) {
        int bidi = fonts::bidiClass(static_cast<int32_t>(c));
        if (bidi == 0 || bidi == 14) level = 1;
    }
    ShapingOptions options;
    options.lookupCache = cache;
    shapeScriptRun(face, &status, codes.data(), static_cast<uint32_t>(codes.size()), level, script, options, *run);
    std::string glyphs = reference::describeRun(*run);
    EXPECT_EQ(status, 0);
    run->destroy();
    return glyphs;
}

// A font written by the fixture script make_<stem>_font.py into a folder of its own, removed with it.
struct FixtureFont {
    explicit FixtureFont(const std::string& stem)
        : folder(std::filesystem::temp_directory_path() / ("lumio-" + stem + "-" + std::to_string(getpid()))),
          path((folder / (stem + ".ttf")).string()) {
        std::filesystem::create_directories(folder);
        const std::string script =
            lumio::testing::sourcePath(__FILE__).parent_path() / "fixtures" / ("make_" + stem + "_font.py");
        made = std::system(("/usr/bin/python3 " + script + " " + path).c_str()) == 0;
    }
    ~FixtureFont() { std::filesystem::remove_all(folder); }
    FixtureFont(const FixtureFont&) = delete;
    FixtureFont& operator=(const FixtureFont&) = delete;

    std::filesystem::path folder;
    std::string path;
    bool made = false;
};

TEST(ScriptShapers, ShapeAsHarfBuzzDoes) {
    const ScriptCase cases[] = {
        // Arabic: joining forms, lam-alef between letters, marks, mirrored brackets, digits, a ZWNJ
        // that stops joining and ZWJs that keep it; cursive attachment in the Naskh design.
        {"NotoSansArabic-Regular.ttf", U"\u0643\u0644\u0627\u0645 \u0627\u0644\u0639\u0631\u0628\u064A\u0629", U""},
        {"NotoSansArabic-Regular.ttf", U"\u0628\u0650\u0633\u0652\u0645\u0650", U""},
        {"NotoSansArabic-Regular.ttf", U"(\u0633\u0644\u0627\u0645) \u0644\u0627 \u0661\u0662", U""},
        {"NotoSansArabic-Regular.ttf",
         U"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645 \u0628\u200D \u0644\u200D\u0627", U""},
        {"NotoNaskhArabic-Regular.ttf",
         U"\u0628\u0633\u0645 \u0627\u0644\u0644\u0647 \u0627\u0644\u0631\u062D\u0645\u0646", U""},
        // Nastaliq: cursive chains that climb, their vertical steps folded into placements.
        {"NotoNastaliqUrdu-Regular.ttf", U"\u0628\u06C1\u062A \u06A9\u062A\u0627\u0628", U""},
        // Hebrew: points and marks over and under letters.
        {"NotoSansHebrew-Regular.ttf", U"\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD \u05E2\u05D1\u05E8\u05D9\u05EA",
         U""},
        {"NotoSansHebrew-Regular.ttf", U"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA", U""},
        // Devanagari: pre-base matras, conjuncts, half forms, ra below, reph (also over a post-base
        // matra and an anusvara), nukta, modifiers, and joiners that ask for half forms or a visible virama.
        {"NotoSansDevanagari-Regular.ttf",
         U"\u0928\u092E\u0938\u094D\u0924\u0947 \u0915\u093F \u0939\u093F\u0928\u094D\u0926\u0940", U""},
        {"NotoSansDevanagari-Regular.ttf",
         U"\u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F \u0936\u094D\u0930\u0940 \u0926\u094D\u0927 "
         U"\u091F\u094D\u0930",
         U""},
        {"NotoSansDevanagari-Regular.ttf",
         U"\u0927\u0930\u094D\u092E \u0930\u094D\u0915\u0940 \u0930\u094D\u0915\u093F \u0915\u0930\u094D\u0937\u0902",
         U""},
        {"NotoSansDevanagari-Regular.ttf",
         U"\u0924\u094D\u0930\u094D\u092F \u0930\u094D\u0924\u094D\u0938\u094D\u0928\u094D\u092F", U""},
        {"NotoSansDevanagari-Regular.ttf", U"\u0915\u093C \u0915\u0902 \u0915\u0901 \u0930\u0941 \u0930\u0942", U""},
        {"NotoSansDevanagari-Regular.ttf",
         U"\u0915\u094D\u200D\u0937 \u0915\u094D\u200C\u0937 \u0915\u094D\u200D\u0930", U""},
        // A joiner between a consonant and its nukta keeps the nukta a mark of its own: after a ZWJ
        // as HarfBuzz shapes it; after a ZWNJ (where HarfBuzz sees a broken cluster and adds a dotted
        // circle) as it shapes the text without the ZWNJ and its nukta forms.
        {"NotoSansDevanagari-Regular.ttf",
         U"\u0915\u200D\u093C \u091C\u200D\u093C\u093F \u0930\u094D\u0915\u200D\u093C \u0921\u200D\u093C\u094D\u0930",
         U""},
        {"NotoSansDevanagari-Regular.ttf",
         U"\u0915\u200C\u093C \u091C\u200C\u093C\u093F \u0921\u200C\u093C\u094D\u0930 \u0930\u094D\u0915\u200C\u093C "
         U"\u0915\u094D\u0937\u200C\u093C\u0947",
         U"\u0915\u093C \u091C\u093C\u093F \u0921\u093C\u094D\u0930 \u0930\u094D\u0915\u093C \u0915\u094D\u0937\u093C\u0947",
         "-nukt"},
        {"NotoSansBengali-Regular.ttf", U"\u09A1\u200D\u09BC \u0995\u200D\u09BC", U""},
        {"NotoSansBengali-Regular.ttf", U"\u09A1\u200C\u09BC \u0995\u200C\u09BC", U"\u09A1\u09BC \u0995\u09BC", "-nukt"},
        // Bengali: split matras, conjuncts, reph, ra and ya below or after, khanda ta, ra ZWJ ya-phala.
        {"NotoSansBengali-Regular.ttf", U"\u09AC\u09BE\u0982\u09B2\u09BE \u0995\u09CB\u09A8 \u0995\u09CC", U""},
        {"NotoSansBengali-Regular.ttf",
         U"\u0995\u09CD\u09B7 \u09B0\u09CD\u0995 \u09AA\u09CD\u09B0 \u09B0\u09CD\u0995\u09BF", U""},
        {"NotoSansBengali-Regular.ttf",
         U"\u0995\u09BF \u0995\u09CD\u09A4 \u09CE \u09B8\u09CD\u09A4\u09CD\u09B0 \u0995\u09CD\u09AF "
         U"\u09B0\u200D\u09CD\u09AF",
         U""},
        // Khmer: subscript consonants, the pre-base coeng ro, split vowels.
        {"NotoSansKhmer-Regular.ttf", U"\u1781\u17D2\u1798\u17C2\u179A \u1780\u17BE \u1780\u17C5", U""},
        {"NotoSansKhmer-Regular.ttf", U"\u179F\u17D2\u179A\u17B8 \u179F\u17D2\u178F\u17D2\u179A\u17B8", U""},
        // Thai and Lao: sara am (after a tone mark too), above and below vowels, descenders.
        {"NotoSansThai-Regular.ttf",
         U"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35 \u0E19\u0E49\u0E33 \u0E20\u0E39\u0E39\u0E34", U""},
        {"NotoSansThai-Regular.ttf", U"\u0E01\u0E33 \u0E17\u0E35\u0E48 \u0E0D\u0E39", U""},
        {"NotoSansLao-Regular.ttf", U"\u0EAA\u0EB0\u0E9A\u0EB2\u0E8D\u0E94\u0EB5 \u0E99\u0EC9\u0EB3", U""},
        // Tibetan: stacks, split vowels, and a vowel typed before the subjoined letter it belongs
        // under (put after it, where the canonical order keeps it first).
        {"NotoSerifTibetan-Regular.ttf", U"\u0F56\u0F7C\u0F51\u0F0B\u0F66\u0F90\u0F51 \u0F40\u0F77", U""},
        {"NotoSerifTibetan-Regular.ttf", U"\u0F67\u0F71\u0F74\u0F83 \u0F66\u0F92\u0FB2\u0F74\u0F56", U""},
        {"NotoSerifTibetan-Regular.ttf", U"\u0F40\u0F74\u0FB2", U"\u0F40\u0FB2\u0F74"},
        // The other Indic scripts: conjuncts, reph, split matras, subjoined consonants.
        {"NotoSansGujarati-Regular.ttf",
         U"\u0A97\u0AC1\u0A9C\u0AB0\u0ABE\u0AA4\u0AC0 \u0AB0\u0ACD\u0A95\u0ABF \u0A95\u0ACD\u0AB7", U""},
        {"NotoSansGurmukhi-Regular.ttf", U"\u0A2A\u0A70\u0A1C\u0A3E\u0A2C\u0A40 \u0A2A\u0A4D\u0A30\u0A3F", U""},
        {"NotoSansTamil-Regular.ttf", U"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD \u0B95\u0BCA \u0B95\u0BCC", U""},
        {"NotoSansTelugu-Regular.ttf", U"\u0C24\u0C46\u0C32\u0C41\u0C17\u0C41 \u0C15\u0C4D\u0C37 \u0C15\u0C48", U""},
        {"NotoSansKannada-Regular.ttf", U"\u0C95\u0CA8\u0CCD\u0CA8\u0CA1 \u0CB0\u0CCD\u0C95 \u0C95\u0CCB", U""},
        {"NotoSansMalayalam-Regular.ttf", U"\u0D2E\u0D32\u0D2F\u0D3E\u0D33\u0D02 \u0D15\u0D4A \u0D15\u0D4D\u0D30", U""},
        {"NotoSansOriya-Regular.ttf", U"\u0B13\u0B21\u0B3C\u0B3F\u0B06 \u0B15\u0B4D\u0B2F \u0B15\u0B4B", U""},
        // Oriya consonants after a virama take their subjoined forms.
        {"NotoSansOriya-Regular.ttf",
         U"\u0B39\u0B4D\u0B1C \u0B21\u0B4D\u0B22\u0B4D\u0B15 \u0B2A\u0B4D\u0B38\u0B4D \u0B2C\u0B4D\u0B26\u0B4D\u0B02",
         U""},
        {"NotoSansSinhala-Regular.ttf", U"\u0DC3\u0DD2\u0D82\u0DC4\u0DBD \u0D9A\u0DDC \u0D9A\u0DDD", U""},
        // Joiners that ask for a letter's other form: a Kannada ra kept from forming a reph; the
        // eyelash ra, Sinhala's rakaransaya, yansaya and repaya, a Malayalam chillu and a Telugu ra.
        {"NotoSansKannada-Regular.ttf", U"\u0CB0\u0CCD\u200D\u0C95", U""},
        {"NotoSansDevanagari-Regular.ttf", U"\u0930\u094D\u200D\u092F \u0930\u094D\u200D\u0915", U""},
        {"NotoSansSinhala-Regular.ttf",
         U"\u0D9A\u0DCA\u200D\u0DBB \u0D9A\u0DCA\u200D\u0DBA \u0DC1\u0DCA\u200D\u0DBB\u0DD3 \u0DBB\u0DCA\u200D\u0D9A", U""},
        {"NotoSansMalayalam-Regular.ttf", U"\u0D28\u0D4D\u200D \u0D23\u0D4D\u200D", U""},
        {"NotoSansTelugu-Regular.ttf", U"\u0C30\u0C4D\u200D\u0C15", U""},
        // Joiners kept in their syllables until the substitutions ran: a ra and virama alone join
        // the consonant after them where only a ZWJ writes the reph; a ZWNJ keeps the virama visible
        // and the conjunct apart; a chillu inside a word; a half form asked for by a ZWJ.
        {"NotoSansTelugu-Regular.ttf", U"\u0C30\u0C4D\u0C15 \u0C15\u0C4D\u200C\u0C37", U""},
        {"NotoSansSinhala-Regular.ttf", U"\u0DBB\u0DCA\u0D9A \u0D9A\u0DCA\u200C\u0DC2", U""},
        {"NotoSansDevanagari-Regular.ttf", U"\u0915\u094D\u200C\u0937 \u0915\u094D\u200D\u0937", U""},
        {"NotoSansMalayalam-Regular.ttf", U"\u0D35\u0D28\u0D4D\u200D\u0D2E\u0D3E\u0D32", U""},
        {"NotoSansKannada-Regular.ttf", U"\u0C95\u0CCD\u200C\u0CB7 \u0CB0\u0CCD\u200C\u0C95", U""},
        {"NotoSansBengali-Regular.ttf", U"\u09B0\u200D\u09CD\u09AF \u0995\u09CD\u200D\u09B7", U""},
        // Joiners in a row go with the letter before them as one does.
        {"NotoSansDevanagari-Regular.ttf", U"\u0915\u094D\u200D\u200D\u0937 \u0930\u094D\u200C\u200C\u0915", U""},
        {"NotoSansKannada-Regular.ttf", U"\u0CA7\u200C\u200C \u0C95\u0CCD\u200C\u200C\u0CB7", U""},
        // Marks without a letter before them: a dotted circle carries them.
        {"NotoSansDevanagari-Regular.ttf", U"\u093F\u0915\u0940", U""},
        {"NotoSansDevanagari-Regular.ttf", U"\u094D\u0915", U""},
        {"NotoSansDevanagari-Regular.ttf", U"\u0902", U""},
        {"NotoSansBengali-Regular.ttf", U"\u09CB", U""},
        {"NotoSansTamil-Regular.ttf", U"\u0BCA\u0B95", U""},
        {"NotoSansKhmer-Regular.ttf", U"\u17C1", U""},
        // Myanmar: medials, asat, visarga, a pre-base vowel, a kinzi.
        {"NotoSansMyanmar-Regular.ttf", U"\u1019\u103C\u1014\u103A\u1019\u102C", U"", "",
         kMyanmarTakesTheDefaultShaper},
        {"NotoSansMyanmar-Regular.ttf", U"\u1000\u103B\u1031\u102C\u1004\u103A\u1038", U"", "",
         kMyanmarTakesTheDefaultShaper},
        {"NotoSansMyanmar-Regular.ttf", U"\u1019\u1004\u103A\u1039\u1002\u101C\u102C", U"", "",
         kMyanmarTakesTheDefaultShaper},
    };
    fonts::testing::TestAllocator allocator;
    for (const ScriptCase& c : cases) {
        const std::string path = kNotoFolder + c.font;
        auto opened = fonts::testing::openFace(allocator, fonts::testing::readFile(path));
        ASSERT_NE(opened->face, nullptr) << path;
        reference::HarfBuzzFont font(path, 0);
        const std::u32string& reference = c.reference.empty() ? c.text : c.reference;
        const std::string expected = font.shape(reference, c.features, U"\u200C\u200D");
        if (c.differs != nullptr) {
            // A known difference that goes away shows here, for the case to join the others.
            EXPECT_NE(ours(*opened->face, c.text), expected) << c.font << " no longer differs: " << c.differs;
            continue;
        }
        EXPECT_EQ(ours(*opened->face, c.text), expected) << c.font;
        // The face keeps the feature sets and lookups of a run shaped without a cache.
        EXPECT_EQ(ours(*opened->face, c.text), expected) << c.font << " from the face's kept layout";
        // Lookups prepared and kept by a first run, then taken from the cache by a second.
        fonts::PreparedLookupCache cache(allocator);
        EXPECT_EQ(ours(*opened->face, c.text, &cache), expected) << c.font << " filling the cache";
        EXPECT_EQ(ours(*opened->face, c.text, &cache), expected) << c.font << " from the cache";
    }
}

// The category bytes made from the Unicode Indic categories, for letters of each kind.
TEST(ScriptShapers, IndicCategories) {
    const std::pair<uint32_t, uint32_t> expected[] = {
        {0x0915, 0x01}, {0x0930, 0x71}, {0x094D, 0x02}, {0x093C, 0x35}, {0x093F, 0x04}, {0x0940, 0x14},
        {0x0941, 0x34}, {0x0947, 0x24}, {0x0902, 0x26}, {0x0903, 0x16}, {0x0905, 0x03}, {0x09CB, 0x0C},
        {0x0D30, 0xC1}, {0x0B2F, 0x41}, {0x17D2, 0x02}, {0x179A, 0xC1}, {0x25CC, 0x01}, {0x0964, 0x00},
    };
    for (const auto& [cp, category] : expected) EXPECT_EQ(indicCategory(cp), category) << std::hex << cp;
}

// Separators, controls and mirrored characters in Latin text: what each character shows (U+0020
// for a separator or a control that stands alone, nothing for a control folded into the letter
// before it) and which glyphs take no room; a ZWNJ stops a ligature that a ZWJ lets form.
TEST(ScriptShapers, ControlsSeparatorsAndMirroring) {
    struct ControlCase {
        std::u32string text;
        uint8_t level;
        std::u32string shown;
        std::vector<bool> zeroAdvance;
    };
    const ControlCase cases[] = {
        {U"a\tb", 0, U"a b", {false, false, false}}, {U"a\r\nb", 0, U"a  b", {false, false, true, false}},
        {U"a\u00ADb", 0, U"ab", {false, false}},     {U"\u200Ba", 0, U" a", {true, false}},
        {U"(a]", 1, U")a[", {false, false, false}},  {U"(a]", 0, U"(a]", {false, false, false}},
        {U"f\u200Ci", 0, U"fi", {false, false}},
    };
    fonts::testing::TestAllocator allocator;
    fonts::FontStatus status = 0;
    DeviceFontProvider* provider = DeviceFontProvider::create(allocator, &status);
    ASSERT_NE(provider, nullptr);
    fonts::FontFace* face = provider->fontForName(&status, u"Verdana", false, false);
    ASSERT_NE(face, nullptr);
    fonts::ShapingBuffer* run = fonts::ShapingBuffer::create(allocator);
    auto shape = [&](const std::u32string& text, uint8_t level) {
        std::vector<int32_t> codes(text.begin(), text.end());
        return shapeScriptRun(*face, &status, codes.data(), static_cast<uint32_t>(codes.size()), level, 35,
                              ShapingOptions{}, *run);
    };
    for (const ControlCase& c : cases) {
        ASSERT_EQ(shape(c.text, c.level), c.shown.size()) << static_cast<uint32_t>(c.text[1]);
        for (uint32_t i = 0; i < run->glyphCount(); ++i) {
            EXPECT_EQ(run->glyphAt(i), fonts::glyphForCode(&status, *face, c.shown[i])) << i;
            EXPECT_EQ(run->xAdvanceOf(i) == 0, c.zeroAdvance[i]) << i;
        }
    }
    // A Tibetan run does its own separators and controls, and mirrors at an odd level too.
    auto tibetan =
        fonts::testing::openFace(allocator, fonts::testing::readFile(kNotoFolder + "NotoSerifTibetan-Regular.ttf"));
    ASSERT_NE(tibetan->face, nullptr);
    for (const ControlCase& c : {ControlCase{U"\u0F3A\u0F40\t\u200B\u0F3B", 1, U"\u0F3B\u0F40 \u0F3A", {}},
                                 ControlCase{U"\u0F3A\u0F40\u0F3B", 0, U"\u0F3A\u0F40\u0F3B", {}},
                                 // Nothing left once the control goes: the mirroring reads no level.
                                 ControlCase{U"\u200B", 1, U"", {}}}) {
        std::vector<int32_t> codes(c.text.begin(), c.text.end());
        ASSERT_EQ(shapeScriptRun(*tibetan->face, &status, codes.data(), static_cast<uint32_t>(codes.size()), c.level,
                                 61, ShapingOptions{}, *run),
                  c.shown.size());
        for (uint32_t i = 0; i < run->glyphCount(); ++i) {
            EXPECT_EQ(run->glyphAt(i), fonts::glyphForCode(&status, *tibetan->face, c.shown[i])) << i;
        }
    }
    // The joiner folds into the f; with it the ligature still forms.
    ASSERT_EQ(shape(U"fi", 0), 1u);
    uint32_t ligature = run->glyphAt(0);
    ASSERT_EQ(shape(U"f\u200Di", 0), 1u);
    EXPECT_EQ(run->glyphAt(0), ligature);
    EXPECT_EQ(status, 0);
    run->destroy();
    provider->release();
}

// Every allocation of the shapers failing in turn: the status tells, nothing leaks.
TEST(ScriptShapers, AllocationFailuresAreReported) {
    const std::string path = kNotoFolder + "NotoSansDevanagari-Regular.ttf";
    const std::u32string text = U"\u0927\u0930\u094D\u092E \u0915\u093F";
    std::vector<int32_t> codes(text.begin(), text.end());
    const std::vector<uint8_t> bytes = fonts::testing::readFile(path);
    for (int64_t failing = 0;; ++failing) {
        fonts::testing::TestAllocator allocator;
        {
            auto opened = fonts::testing::openFace(allocator, bytes);
            ASSERT_NE(opened->face, nullptr);
            fonts::ShapingBuffer* run = fonts::ShapingBuffer::create(allocator);
            ASSERT_NE(run, nullptr);
            fonts::FontStatus status = 0;
            allocator.failFrom(failing);
            shapeScriptRun(*opened->face, &status, codes.data(), static_cast<uint32_t>(codes.size()), 0, 14,
                           ShapingOptions{}, *run);
            allocator.failFrom(int64_t{1} << 40);
            run->destroy();
            if (status == 0) break;
            EXPECT_EQ(fonts::failureKind(status), fonts::FailureKind::Allocation) << failing;
        }
        EXPECT_EQ(allocator.live(), 0) << failing;
    }
}

// An empty run shapes to no glyph without a failure in every shaper: with no text, a pass may be
// left with no feature to ask the font for.
TEST(ScriptShapers, EmptyRunsShapeToNothing) {
    struct EmptyCase {
        const char* font;
        int script;
    };
    const EmptyCase cases[] = {{"NotoSansArabic-Regular.ttf", 1},      {"NotoSansHebrew-Regular.ttf", 26},
                               {"NotoSansDevanagari-Regular.ttf", 14}, {"NotoSansBengali-Regular.ttf", 4},
                               {"NotoSansKhmer-Regular.ttf", 32},      {"NotoSansThai-Regular.ttf", 60},
                               {"NotoSerifTibetan-Regular.ttf", 61},   {"NotoSans-Regular.ttf", 35}};
    for (const EmptyCase& c : cases) {
        fonts::testing::TestAllocator allocator;
        {
            auto opened = fonts::testing::openFace(allocator, fonts::testing::readFile(kNotoFolder + c.font));
            ASSERT_NE(opened->face, nullptr) << c.font;
            fonts::ShapingBuffer* run = fonts::ShapingBuffer::create(allocator);
            ASSERT_NE(run, nullptr);
            for (uint8_t level = 0; level < 2; ++level) {
                fonts::FontStatus status = 0;
                EXPECT_EQ(shapeScriptRun(*opened->face, &status, nullptr, 0, level, c.script, ShapingOptions{}, *run), 0u)
                    << c.font;
                EXPECT_EQ(status, 0) << c.font << " level " << int{level};
                EXPECT_EQ(run->glyphCount(), 0u) << c.font;
            }
            run->destroy();
        }
        EXPECT_EQ(allocator.live(), 0) << c.font;
    }
}

// A font without substitution tables gets the private-use presentation forms that keep Thai marks
// clear of tall consonants and descenders; the fixture's glyph i + 1 shows its i-th code.
TEST(ScriptShapers, ThaiFormsWithoutSubstitutionTables) {
    const std::vector<uint32_t> fontCodes = {0x0E01, 0x0E0D, 0x0E1B, 0x0E34, 0x0E38, 0x0E48,
                                             0xF701, 0xF705, 0xF70A, 0xF70F, 0xF713};
    struct FormsCase {
        std::u32string text;
        std::vector<uint32_t> shown;
    };
    const FormsCase cases[] = {
        {U"\u0E1B\u0E48", {0x0E1B, 0xF705}},                // tone mark lowered and shifted left of the ascender
        {U"\u0E1B\u0E34\u0E48", {0x0E1B, 0xF701, 0xF713}},  // above vowel and tone mark shifted left
        {U"\u0E01\u0E48", {0x0E01, 0xF70A}},                // tone mark lowered where no vowel is above
        {U"\u0E01\u0E34\u0E48", {0x0E01, 0x0E34, 0x0E48}},  // tone mark over the vowel stays
        {U"\u0E0D\u0E38", {0xF70F, 0x0E38}},                // the descender gives way to the below vowel
    };
    const FixtureFont fixture("thai_forms");
    ASSERT_TRUE(fixture.made);
    const std::string& path = fixture.path;
    fonts::testing::TestAllocator allocator;
    auto opened = fonts::testing::openFace(allocator, fonts::testing::readFile(path));
    ASSERT_NE(opened->face, nullptr);
    for (const FormsCase& c : cases) {
        fonts::FontStatus status = 0;
        fonts::ShapingBuffer* run = fonts::ShapingBuffer::create(allocator);
        std::vector<int32_t> codes(c.text.begin(), c.text.end());
        shapeScriptRun(*opened->face, &status, codes.data(), static_cast<uint32_t>(codes.size()), 0, 60,
                       ShapingOptions{}, *run);
        std::vector<uint32_t> shown;
        for (uint32_t i = 0; i < run->glyphCount(); ++i) {
            shown.push_back(run->glyphAt(i) == 0 ? 0 : fontCodes[run->glyphAt(i) - 1]);
        }
        EXPECT_EQ(shown, c.shown) << std::hex << static_cast<uint32_t>(c.text[0]);
        EXPECT_EQ(status, 0);
        run->destroy();
    }
}

// Fonts laid out under the old-style script tags only: each script's consonant forms (and Tamil's
// conjunct) come from its old tag's lookups, which expect the consonant before its virama.
TEST(ScriptShapers, OldStyleFontsShapeByTheirOldTags) {
    const FixtureFont fixture("old_style");
    ASSERT_TRUE(fixture.made);
    fonts::testing::TestAllocator allocator;
    auto opened = fonts::testing::openFace(allocator, fonts::testing::readFile(fixture.path));
    ASSERT_NE(opened->face, nullptr);
    reference::HarfBuzzFont font(fixture.path, 0);
    const std::u32string words[] = {
        U"\u0915\u094D\u0930", U"\u0995\u09CD\u09B0", U"\u0A15\u0A4D\u0A30", U"\u0A95\u0ACD\u0AB0",
        U"\u0B15\u0B4D\u0B2F", U"\u0B95\u0BCD\u0BB7", U"\u0C15\u0C4D\u0C16", U"\u0C95\u0CCD\u0C96",
        U"\u0D15\u0D4D\u0D30",
    };
    for (const std::u32string& word : words) {
        EXPECT_EQ(ours(*opened->face, word), font.shape(word)) << std::hex << static_cast<uint32_t>(word[0]);
    }
}

// Chains of four glyphs whose links each step 150 units: the glyph that stays put is the chain's
// last under a lookup flagged right to left and its first otherwise.
TEST(ScriptShapers, CursiveChainsRiseFromTheirRoot) {
    const FixtureFont fixture("cursive");
    ASSERT_TRUE(fixture.made);
    const std::string& path = fixture.path;
    fonts::testing::TestAllocator allocator;
    {
        auto opened = fonts::testing::openFace(allocator, fonts::testing::readFile(path));
        ASSERT_NE(opened->face, nullptr);
        reference::HarfBuzzFont font(path, 0);
        for (const std::u32string text : {U"\u0628\u0628\u0628\u0628", U"\u062A\u062A\u062A\u062A"}) {
            EXPECT_EQ(ours(*opened->face, text), font.shape(text)) << static_cast<uint32_t>(text[0]);
        }
    }
    EXPECT_EQ(allocator.live(), 0);
}

// Mapping on a font made for it: a variation sequence picks the font's variant or folds into its
// base; a base and a mark the font lacks show as their composed character (a mark that composes
// with nothing stays the missing glyph); space characters the font lacks take its space glyph at the widths of the
// substitute table (ems of 1000 units, or the advance of "0", "." or the space); a font whose only kerning is a legacy
// table kerns from it into the first glyph's advance, unless kerning is off.
TEST(ScriptShapers, MappingFallbacksAndLegacyKerning) {
    struct MappingCase {
        std::u32string text;
        bool kerning;
        std::vector<uint32_t> glyphs;
        std::vector<int32_t> advances;
    };
    // Glyphs: 1 space, 2 zero, 3 period, 4 A, 5 alternate A, 6 B, 7 V, 8 A with ring.
    const MappingCase cases[] = {
        {U"AV", true, {4, 7}, {350, 480}},
        {U"AV", false, {4, 7}, {500, 480}},
        {U"A\uFE00B\uFE00", true, {5, 6}, {550, 520}},
        {U"A\u030AB\u030A", true, {8, 6, 0}, {510, 520, 500}},
        {U"\u2003\u2002\u2004\u2006\u2007\u2008\u00A0\u2009\u200A\u202F\u205F\u3000",
         true,
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         {1000, 500, 333, 166, 600, 300, 250, 125, 41, 125, 200, 1000}},
    };
    const FixtureFont fixture("mapping");
    ASSERT_TRUE(fixture.made);
    const std::string& path = fixture.path;
    fonts::testing::TestAllocator allocator;
    {
        auto opened = fonts::testing::openFace(allocator, fonts::testing::readFile(path));
        ASSERT_NE(opened->face, nullptr);
        fonts::ShapingBuffer* run = fonts::ShapingBuffer::create(allocator);
        for (const MappingCase& c : cases) {
            fonts::FontStatus status = 0;
            std::vector<int32_t> codes(c.text.begin(), c.text.end());
            ShapingOptions options;
            options.run.kerning = c.kerning ? 1 : 0;
            shapeScriptRun(*opened->face, &status, codes.data(), static_cast<uint32_t>(codes.size()), 0, 35, options,
                           *run);
            std::vector<uint32_t> glyphs;
            std::vector<int32_t> advances;
            for (uint32_t i = 0; i < run->glyphCount(); ++i) {
                glyphs.push_back(run->glyphAt(i));
                advances.push_back(run->xAdvanceOf(i));
            }
            EXPECT_EQ(glyphs, c.glyphs) << static_cast<uint32_t>(c.text[0]);
            EXPECT_EQ(advances, c.advances) << static_cast<uint32_t>(c.text[0]);
            EXPECT_EQ(status, 0);
        }
        run->destroy();
    }
    EXPECT_EQ(allocator.live(), 0);
}

// A long run costs its edits work in proportion to its length: shaping twice as many copies of a
// word that every pass edits (a merged variation sequence, a ligature, a folded soft hyphen, a
// conjunct) moves about twice as many buffer entries, not four times as many.
TEST(ScriptShapers, LongRunsEditInLinearWork) {
    struct LongRunCase {
        const char* font;
        std::u32string word;
        uint8_t level;
    };
    const LongRunCase cases[] = {
        {"dejavu/DejaVuSans.ttf", U"\u2764\uFE0F", 0},
        {"dejavu/DejaVuSans.ttf", U"fi ", 0},
        {"dejavu/DejaVuSans.ttf", U"Ab\u00ADcd ", 0},
        {"noto/NotoSansArabic-Regular.ttf", U"\u0644\u0627 ", 1},
        {"noto/NotoSansDevanagari-Regular.ttf", U"\u0915\u094D\u0937 ", 0},
    };
    constexpr int kCopies = 3000;
    for (const LongRunCase& c : cases) {
        SCOPED_TRACE(c.font);
        fonts::testing::TestAllocator allocator;
        {
            auto opened = fonts::testing::openFace(
                allocator, fonts::testing::readFile(std::string("/usr/share/fonts/truetype/") + c.font));
            ASSERT_NE(opened->face, nullptr);
            uint64_t moved[2] = {};
            for (int size = 0; size < 2; ++size) {
                std::vector<int32_t> codes;
                for (int k = 0; k < kCopies << size; ++k) codes.insert(codes.end(), c.word.begin(), c.word.end());
                fonts::ShapingBuffer* run = fonts::ShapingBuffer::create(allocator);
                fonts::FontStatus status = 0;
                shapeScriptRun(*opened->face, &status, codes.data(), static_cast<uint32_t>(codes.size()), c.level,
                               runScript(c.word), ShapingOptions{}, *run);
                EXPECT_EQ(status, 0);
                EXPECT_LT(run->glyphCount(), codes.size());
                moved[size] = run->entriesMoved();
                run->destroy();
            }
            EXPECT_LE(moved[1], 3 * moved[0]) << moved[0];
        }
        EXPECT_EQ(allocator.live(), 0);
    }
}

}  // namespace
}  // namespace lumio::text
