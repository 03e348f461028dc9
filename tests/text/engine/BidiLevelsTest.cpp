// Bidi levels and visual order against the Unicode conformance files (unicode-data) on characters of
// Unicode 7.0, and against ICU's ubidi on generated text.

#include <gtest/gtest.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/text/fonts/FontTestSupport.h"
#include "tests/text/fonts/UnicodeTestSupport.h"
#include "text/engine/BidiLevels.h"
#include "text/fonts/unicode/CharacterProperties.h"

namespace lumio::text {
namespace {

using fonts::testing::TestAllocator;

// A name's position here is the class code the resolver receives for it: "AL" gives 0 and "RLI"
// 22. The order therefore has to agree with the kBidi constants.
const char* const kClassNames[] = {"AL", "AN",  "B", "BN",  "CS",  "EN", "ES", "ET",  "L",   "LRE", "LRO", "NSM",
                                   "ON", "PDF", "R", "RLE", "RLO", "S",  "WS", "FSI", "LRI", "PDI", "RLI"};

// Keeps empty fields between separators, so field numbers stay fixed: "a;;b" gives three parts. An
// empty field after the last separator is dropped.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    return parts;
}

// Splits on runs of whitespace, so unlike split it yields no empty parts, and a blank text gives
// an empty list.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

struct Resolved {
    std::vector<uint8_t> levels;
    int paragraphLevel = 0;
};

// A null brackets pointer resolves from classes alone, and a paragraphLevel of -1 leaves the level
// to be found from the text. The level used comes back in the result.
Resolved resolve(const std::vector<uint8_t>& classes, const std::vector<int32_t>* brackets, int paragraphLevel) {
    TestAllocator allocator;
    Resolved out;
    // The resolver writes through a bare pointer, so the room must exist before the call, one
    // level per class.
    out.levels.assign(classes.size(), 0);
    fonts::FontStatus status = 0;
    EXPECT_TRUE(resolveBidiLevels(allocator, &status, classes.data(), brackets ? brackets->data() : nullptr,
                                  static_cast<int32_t>(classes.size()), paragraphLevel, out.levels.data(),
                                  &out.paragraphLevel));
    // Whatever the resolver allocated while working must be given back by the time it returns.
    EXPECT_EQ(allocator.live(), 0);
    return out;
}

// "1 x 2" as the conformance files write levels: x for a removed position.
std::string levelText(const std::vector<uint8_t>& classes, const std::vector<uint8_t>& levels) {
    std::string text;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (!text.empty()) text += ' ';
        // A removed position prints x whatever level the resolver stored there, so those levels
        // are not compared.
        text += isRemovedBidiClass(classes[i]) ? "x" : std::to_string(levels[i]);
    }
    return text;
}

// The visual order of the positions that are not removed, as logical indices.
std::string orderText(const std::vector<uint8_t>& classes, const std::vector<uint8_t>& levels) {
    std::vector<int32_t> kept;
    std::vector<uint8_t> keptLevels;
    // Removed positions are dropped before reordering, and kept maps the result back to indices in
    // the full text. With levels 1 x 1, kept is {0, 2}, the visual order of the two is {1, 0}, and
    // the text becomes "2 0".
    for (size_t i = 0; i < levels.size(); ++i) {
        if (isRemovedBidiClass(classes[i])) continue;
        kept.push_back(static_cast<int32_t>(i));
        keptLevels.push_back(levels[i]);
    }
    std::vector<int32_t> order(kept.size());
    visualOrder(keptLevels.data(), static_cast<int32_t>(kept.size()), order.data());
    std::string text;
    for (int32_t place : order) {
        if (!text.empty()) text += ' ';
        text += std::to_string(kept[static_cast<size_t>(place)]);
    }
    return text;
}

// Brings a field of the file to the single-spaced form that levelText and orderText produce. A
// blank field becomes an empty text, which equals the order when every position is removed.
std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : " ") + part;
    return text;
}

// The file is read as a small state machine: an @Levels or @Reorder line sets an expectation that
// holds for the data lines after it until another replaces it. A data line holds class names and a
// bit set of paragraph directions.
TEST(BidiLevels, ClassSequencesMatchTheConformanceFile) {
    std::ifstream in("/usr/share/unicode/BidiTest.txt");
    ASSERT_TRUE(in) << "unicode-data is not installed";
    std::map<std::string, uint8_t> codes;
    for (uint8_t c = 0; c < std::size(kClassNames); ++c) codes[kClassNames[c]] = c;
    std::string levels, order;
    int checked = 0, failures = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("@Levels:", 0) == 0) {
            levels = joined(words(line.substr(8)));
            continue;
        }
        if (line.rfind("@Reorder:", 0) == 0) {
            order = joined(words(line.substr(9)));
            continue;
        }
        std::vector<std::string> fields = split(line, ';');
        std::vector<uint8_t> classes;
        // at() throws on a name missing from kClassNames, where operator[] would quietly add it
        // with code 0.
        for (const std::string& name : words(fields[0])) classes.push_back(codes.at(name));
        int sets = std::stoi(fields[1]);
        for (int bit = 0; bit < 3; ++bit) {
            if (!(sets & (1 << bit))) continue;
            // Bit 0 asks for the level to be found from the text, bit 1 for level 0 and bit 2 for
            // level 1. A set of 5 thus runs the line twice, with -1 and with 1.
            Resolved r = resolve(classes, nullptr, bit == 0 ? -1 : bit - 1);
            ++checked;
            bool same = levelText(classes, r.levels) == levels && orderText(classes, r.levels) == order;
            // The increment runs just on a mismatch, so failures counts them all while only the
            // first ten are printed.
            if (!same && ++failures <= 10) {
                ADD_FAILURE() << fields[0] << " at paragraph set " << bit << ": levels " << levelText(classes, r.levels)
                              << " want " << levels << "; order " << orderText(classes, r.levels) << " want " << order;
            }
        }
    }
    EXPECT_EQ(failures, 0) << "of " << checked;
    // A floor on the cases run, so that a truncated or misparsed file cannot pass by checking
    // little.
    EXPECT_GT(checked, 400000);
}

// ICU's class in the font engine's numbering.
uint8_t icuClass(UChar32 c) {
    // Indexed by ICU's UCharDirection value, so the entries must stay in that enum's order: 0 is
    // left-to-right, 13 is Arabic letter, 22 is PDI.
    static const uint8_t kFromIcu[] = {kBidiL,   kBidiR,   kBidiEN, kBidiES,  kBidiET,  kBidiAN,  kBidiCS,  kBidiB,
                                       kBidiS,   kBidiWS,  kBidiON, kBidiLRE, kBidiLRO, kBidiAL,  kBidiRLE, kBidiRLO,
                                       kBidiPDF, kBidiNSM, kBidiBN, kBidiFSI, kBidiLRI, kBidiRLI, kBidiPDI};
    return kFromIcu[u_charDirection(c)];
}

// Whether the 7.0 properties the resolver is given are those the file (and ICU) were made with.
bool sameAsToday(UChar32 c) {
    if (!fonts::testing::assignedBy7(c) || fonts::bidiClass(c) != icuClass(c)) return false;
    int type = u_getIntPropertyValue(c, UCHAR_BIDI_PAIRED_BRACKET_TYPE);
    int code = bidiBracketCode(c);
    // A bracket code of 0 means no bracket, and both sides must agree on that. An opening bracket
    // must also have an even code.
    return (type == U_BPT_NONE) == (code == 0) && (type != U_BPT_OPEN || (code & 1) == 0);
}

// Fields are the code points, the direction, the expected paragraph level, the levels and the
// visual order. Unlike the class test, this one passes bracket codes and checks the paragraph
// level too.
TEST(BidiLevels, CharacterSequencesMatchTheConformanceFile) {
    std::ifstream in("/usr/share/unicode/BidiCharacterTest.txt");
    ASSERT_TRUE(in) << "unicode-data is not installed";
    int checked = 0, failures = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields = split(line, ';');
        std::vector<uint8_t> classes;
        std::vector<int32_t> brackets;
        bool usable = true;
        for (const std::string& hex : words(fields[0])) {
            auto c = static_cast<UChar32>(std::stoul(hex, nullptr, 16));
            usable = usable && sameAsToday(c);
            classes.push_back(static_cast<uint8_t>(fonts::bidiClass(c)));
            brackets.push_back(bidiBracketCode(c));
        }
        // One character whose properties differ can change the levels of its neighbours, so the
        // whole line is left out.
        if (!usable) continue;
        int direction = std::stoi(fields[1]);
        // Directions 0 and 1 are already paragraph levels; 2 asks for the level to be found from
        // the text.
        Resolved r = resolve(classes, &brackets, direction == 2 ? -1 : direction);
        ++checked;
        bool same = r.paragraphLevel == std::stoi(fields[2]) &&
                    levelText(classes, r.levels) == joined(words(fields[3])) &&
                    orderText(classes, r.levels) == joined(words(fields[4]));
        if (!same && ++failures <= 10) {
            ADD_FAILURE() << line << "\n  got " << r.paragraphLevel << "; " << levelText(classes, r.levels) << "; "
                          << orderText(classes, r.levels);
        }
    }
    EXPECT_EQ(failures, 0) << "of " << checked;
    // This also catches sameAsToday rejecting far more lines than it should.
    EXPECT_GT(checked, 80000);
}

// Generated text over letters, digits, separators, brackets, marks and every control, with ICU's
// ubidi (same depth limit) as the reference; deep nestings included.
TEST(BidiLevels, GeneratedTextMatchesIcu) {
    const UChar32 pool[] = {'a',    'b',    0x05D0, 0x05D1, 0x0627, 0x0661, '1',    '2',    '+',
                            '-',    ',',    '.',    ':',    '$',    '%',    ' ',    '\t',   '(',
                            ')',    '[',    ']',    '!',    0x0300, 0x0651, 0x00AD, 0x202A, 0x202B,
                            0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069, 0x200E, 0x200F};
    // The fixed seed gives the same texts on each run, so a reported failure can be repeated.
    std::mt19937 random(58);
    UBiDi* icu = ubidi_open();
    int failures = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<UChar32> text;
        size_t length = 1 + random() % 40;
        // Every hundredth round starts with 64 to 71 right-to-left openers, isolates when the
        // round divides by 200 and embeddings otherwise. From level 0 only 63 fit below the limit
        // of 125, so these rounds go past it.
        if (round % 100 == 0) text.assign(64 + random() % 8, round % 200 ? 0x202B : 0x2067);
        for (size_t i = 0; i < length; ++i) text.push_back(pool[random() % std::size(pool)]);
        std::vector<uint8_t> classes;
        std::vector<int32_t> brackets;
        std::u16string units;
        for (UChar32 c : text) {
            classes.push_back(static_cast<uint8_t>(fonts::bidiClass(c)));
            brackets.push_back(bidiBracketCode(c));
            // Every character in the pool fits one UTF-16 unit, so ICU's level at index i belongs
            // to text[i]. A character beyond the basic plane would break both the cast and that
            // match.
            units.push_back(static_cast<char16_t>(c));
        }
        int paragraphLevel = static_cast<int>(round % 3) - 1;
        Resolved r = resolve(classes, &brackets, paragraphLevel);
        UErrorCode error = U_ZERO_ERROR;
        ubidi_setPara(icu, reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()),
                      paragraphLevel < 0 ? UBIDI_DEFAULT_LTR : static_cast<UBiDiLevel>(paragraphLevel), nullptr,
                      &error);
        // The array belongs to the ubidi object and is good until its next setPara or close, so it
        // is read within the round.
        const UBiDiLevel* icuLevels = ubidi_getLevels(icu, &error);
        ASSERT_TRUE(U_SUCCESS(error));
        // ICU gives text of one direction the paragraph level throughout, skipping embeddings that
        // cannot change the order: there the orders are compared.
        std::string want, got;
        if (ubidi_getDirection(icu) == UBIDI_MIXED) {
            for (size_t i = 0; i < text.size(); ++i) {
                if (isRemovedBidiClass(classes[i])) continue;
                want += std::to_string(icuLevels[i]) + " ";
                got += std::to_string(r.levels[i]) + " ";
            }
        } else {
            want = orderText(classes, std::vector<uint8_t>(icuLevels, icuLevels + text.size()));
            got = orderText(classes, r.levels);
        }
        if (want != got && ++failures <= 10) {
            std::string hex;
            for (UChar32 c : text) hex += std::to_string(c) + " ";
            ADD_FAILURE() << "level " << paragraphLevel << " text " << hex << "\n  got  " << got << "\n  want " << want;
        }
    }
    ubidi_close(icu);
    EXPECT_EQ(failures, 0);
}

// From level 0, embedding n takes level 2n - 1, and a left-to-right letter inside an odd level
// rises by one. Index 64 is the first letter, 65 the PDF and 66 the second letter.
TEST(BidiLevels, SixtyFourEmbeddingsOverflowAtTheDeepestLevel) {
    std::vector<uint8_t> classes(64, kBidiRLE);
    classes.insert(classes.end(), {kBidiL, kBidiPDF, kBidiL});
    Resolved r = resolve(classes, nullptr, 0);
    // The 63rd embedding reaches 125; the 64th overflows, and so the PDF closes nothing.
    EXPECT_EQ(r.levels[64], 126);
    // Had the PDF closed the 63rd embedding, this letter would sit in level 123 and resolve to
    // 124.
    EXPECT_EQ(r.levels[66], 126);
    TestAllocator failing;
    failing.failFrom(0);
    fonts::FontStatus status = 0;
    // Filled with 9 so that the zero checked below must have been written by the failing call, not
    // left from the start.
    std::vector<uint8_t> levels(classes.size(), 9);
    EXPECT_FALSE(resolveBidiLevels(failing, &status, classes.data(), nullptr, static_cast<int32_t>(classes.size()), 0,
                                   levels.data(), nullptr));
    EXPECT_EQ(status, 0x11F01);
    EXPECT_EQ(levels[64], 0);
}

}  // namespace
}  // namespace lumio::text
