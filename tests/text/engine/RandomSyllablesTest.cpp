// Seeded random syllables of the Indic scripts shaped by the composer and by HarfBuzz with the same
// Noto fonts: 2,000 a script, made of the letters of each kind at their places in the block (the
// ISCII layout the nine north and south Indic blocks share, and Sinhala's own; the letters added to
// the ends of the blocks later are left out), with joiners and nuktas among them. The syllables
// whose glyphs differ are kept with the reason for each in
// fixtures/syllable_known_differences.txt: a change to a shaper shows as a difference from that
// list. LUMIO_UPDATE_KNOWN_DIFFERENCES=1 rewrites the list, keeping the reasons already written and
// giving new entries the reason of the first rule below that explains them ("open" when none does).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/text/engine/HarfBuzzShaping.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "text/engine/ScriptShaperSteps.h"
#include "text/engine/ScriptShapers.h"
#include "text/fonts/unicode/CharacterProperties.h"

namespace lumio::text {
namespace {

struct SyllableScript {
    const char* name;
    const char* font;
    char32_t base;
};

constexpr SyllableScript kScripts[] = {
    {"deva", "NotoSansDevanagari-Regular.ttf", 0x0900}, {"beng", "NotoSansBengali-Regular.ttf", 0x0980},
    {"orya", "NotoSansOriya-Regular.ttf", 0x0B00},      {"taml", "NotoSansTamil-Regular.ttf", 0x0B80},
    {"telu", "NotoSansTelugu-Regular.ttf", 0x0C00},     {"knda", "NotoSansKannada-Regular.ttf", 0x0C80},
    {"mlym", "NotoSansMalayalam-Regular.ttf", 0x0D00},  {"sinh", "NotoSansSinhala-Regular.ttf", 0x0D80},
};
constexpr int kSyllablesPerScript = 2000;

enum LetterKind { kConsonant = 1, kVirama, kVowel, kMatra, kNukta, kModifier, kKinds };

// The letters of each kind the font maps, from their places in the block.
std::vector<char32_t> lettersOf(fonts::FontFace& face, const SyllableScript& script, int kind) {
    struct Range {
        uint32_t first, last;
    };
    const bool sinhala = script.base == 0x0D80;
    const Range ranges[kKinds] = {{1, 0},
                                  sinhala ? Range{0x1A, 0x46} : Range{0x15, 0x39},
                                  sinhala ? Range{0x4A, 0x4A} : Range{0x4D, 0x4D},
                                  sinhala ? Range{0x05, 0x16} : Range{0x05, 0x14},
                                  sinhala ? Range{0x4F, 0x5F} : Range{0x3E, 0x4C},
                                  sinhala ? Range{1, 0} : Range{0x3C, 0x3C},
                                  sinhala ? Range{0x02, 0x03} : Range{0x01, 0x03}};
    std::vector<char32_t> letters;
    fonts::FontStatus status = 0;
    for (uint32_t offset = ranges[kind].first; offset <= ranges[kind].last; ++offset) {
        const char32_t cp = script.base + offset;
        if (static_cast<int>(indicCategory(cp) & 7) == kind && fonts::glyphForCode(&status, face, cp) != 0) {
            letters.push_back(cp);
        }
    }
    return letters;
}

// Syllables of one to three consonants joined by viramas (a joiner after some viramas and some
// consonants, a nukta after some consonants), a matra, a final virama, a modifier; or an
// independent vowel with a modifier.
std::vector<std::u32string> syllablesOf(fonts::FontFace& face, const SyllableScript& script) {
    std::vector<char32_t> letters[kKinds];
    for (int kind = kConsonant; kind < kKinds; ++kind) letters[kind] = lettersOf(face, script, kind);
    std::mt19937 random(1234);
    const auto pick = [&](int kind) { return letters[kind][random() % letters[kind].size()]; };
    const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    const auto joiner = [&] { return chance(50) ? U'\u200D' : U'\u200C'; };
    std::vector<std::u32string> syllables;
    for (int n = 0; n < kSyllablesPerScript; ++n) {
        std::u32string text;
        if (chance(10) && !letters[kVowel].empty()) {
            text += pick(kVowel);
        } else {
            const int consonants = 1 + static_cast<int>(random() % 3);
            for (int c = 0; c < consonants; ++c) {
                if (c > 0) {
                    text += pick(kVirama);
                    if (chance(15)) text += joiner();
                }
                text += pick(kConsonant);
                if (!letters[kNukta].empty() && chance(15)) text += pick(kNukta);
                if (chance(7)) text += joiner();
            }
            if (!letters[kMatra].empty() && chance(60)) text += pick(kMatra);
            if (chance(10)) text += pick(kVirama);
        }
        if (!letters[kModifier].empty() && chance(25)) text += pick(kModifier);
        syllables.push_back(text);
    }
    return syllables;
}

std::string oursOf(fonts::FontFace& face, const std::u32string& text) {
    fonts::FontStatus status = 0;
    fonts::ShapingBuffer* run = fonts::ShapingBuffer::create(*face.allocator);
    std::vector<int32_t> codes(text.begin(), text.end());
    shapeScriptRun(face, &status, codes.data(), static_cast<uint32_t>(codes.size()), 0,
                   fonts::script(static_cast<int32_t>(text[0])), ShapingOptions{}, *run);
    EXPECT_EQ(status, 0);
    std::string glyphs = reference::describeRun(*run);
    run->destroy();
    return glyphs;
}

std::multiset<std::string> glyphsOf(const std::string& described) {
    std::multiset<std::string> glyphs;
    for (size_t start = 0; start < described.size();) {
        const size_t end = described.find(' ', start);
        glyphs.insert(described.substr(start, end - start));
        start = end + 1;
    }
    return glyphs;
}

// The reasons a difference is known for, each a tag in the list, explained in its header.
struct KnownReason {
    const char* tag;
    const char* why;
};
constexpr KnownReason kOrder{"order",
                             "the same glyphs at the same places, listed in the final order's places (above-base "
                             "modifiers after the below-base forms and matras), where HarfBuzz lists them by its own "
                             "positions"};
constexpr KnownReason kAttachedMatra{"attached-matra",
                                     "the final order puts a Telugu or Kannada matra (an attached matra) right after "
                                     "the base cluster, before the below- and post-base forms, where HarfBuzz puts it "
                                     "after them and ligates it with them"};
constexpr KnownReason kConjunctPartner{
    "conjunct-partner",
    "a Telugu or Kannada ssa or nya after a virama keeps its full form: the category table gives them no "
    "below-base form, so that with ka and ja they form the akhand conjuncts (whose test wants plain consonant "
    "classes); HarfBuzz forms those first and gives the letter its subscript after any other consonant"};
constexpr KnownReason kOpen{"open", "not yet traced to the rule that decides it"};

// The reason of the first rule that explains a difference.
const KnownReason& reasonFor(const SyllableScript& script, const std::u32string& text, const std::string& ours,
                             const std::string& theirs) {
    if (glyphsOf(ours) == glyphsOf(theirs)) return kOrder;
    const std::string name = script.name;
    bool attachedMatra = false, conjunct = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint32_t category = indicCategory(text[i]);
        attachedMatra = attachedMatra || ((category & 7) == kMatra && (category & 0x40) != 0);
        conjunct = conjunct ||
                   ((category & 7) == kVirama && i + 1 < text.size() && (indicCategory(text[i + 1]) & 7) == kConsonant);
    }
    if ((name == "telu" || name == "knda") && attachedMatra && conjunct) return kAttachedMatra;
    for (size_t i = 1; i < text.size(); ++i) {
        const bool partner = text[i] == 0x0C37 || text[i] == 0x0C1E || text[i] == 0x0CB7 || text[i] == 0x0C9E;
        if (partner && (indicCategory(text[i - 1]) & 7) == kVirama) return kConjunctPartner;
    }
    return kOpen;
}

std::string hexOf(const std::u32string& text) {
    std::string hex;
    for (char32_t c : text) {
        char code[12];
        std::snprintf(code, sizeof code, "%s%04X", hex.empty() ? "" : ".", static_cast<unsigned>(c));
        hex += code;
    }
    return hex;
}

// Each line of the list is a syllable ("knda 0C95.0CCD.0CB7") and its reason.
std::map<std::string, std::string> readKnown(const std::filesystem::path& path) {
    std::map<std::string, std::string> known;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t gap = line.find("  ");
        known[line.substr(0, gap)] = gap == std::string::npos ? "" : line.substr(line.find_first_not_of(' ', gap));
    }
    return known;
}

TEST(RandomSyllables, ShapeAsHarfBuzzDoesButForKnownDifferences) {
    fonts::testing::TestAllocator allocator;
    std::map<std::string, std::string> differences;  // syllable to the tag of its rule
    for (const SyllableScript& script : kScripts) {
        const std::string path = std::string("/usr/share/fonts/truetype/noto/") + script.font;
        auto opened = fonts::testing::openFace(allocator, fonts::testing::readFile(path));
        ASSERT_NE(opened->face, nullptr) << path;
        const reference::HarfBuzzFont font(path, 0);
        int differing = 0;
        for (const std::u32string& text : syllablesOf(*opened->face, script)) {
            const std::string ours = oursOf(*opened->face, text);
            const std::string theirs = font.shape(text, "", U"\u200C\u200D");
            if (ours == theirs) continue;
            ++differing;
            differences[std::string(script.name) + " " + hexOf(text)] = reasonFor(script, text, ours, theirs).tag;
        }
        std::cout << script.name << ": " << differing << " of " << kSyllablesPerScript << " syllables differ\n";
    }
    const std::filesystem::path knownPath =
        lumio::testing::sourcePath(__FILE__).parent_path() / "fixtures" / "syllable_known_differences.txt";
    const std::map<std::string, std::string> known = readKnown(knownPath);
    if (std::getenv("LUMIO_UPDATE_KNOWN_DIFFERENCES")) {
        std::ofstream out(knownPath);
        out << "# Seeded random syllables (RandomSyllablesTest) whose glyphs differ from HarfBuzz's, each with the\n"
               "# tag of its reason. Rewritten by LUMIO_UPDATE_KNOWN_DIFFERENCES=1, which keeps the tags already\n"
               "# written.\n";
        for (const KnownReason& reason : {kOrder, kAttachedMatra, kConjunctPartner, kOpen}) {
            out << "# " << reason.tag << ": " << reason.why << "\n";
        }
        for (const auto& [syllable, tag] : differences) {
            const auto kept = known.find(syllable);
            out << syllable << "  " << (kept != known.end() ? kept->second : tag) << "\n";
        }
    }
    std::vector<std::string> added, gone;
    for (const auto& [syllable, tag] : differences) {
        if (!known.count(syllable)) added.push_back(syllable);
    }
    for (const auto& [syllable, reason] : known) {
        if (!differences.count(syllable)) gone.push_back(syllable);
    }
    EXPECT_TRUE(added.empty()) << added.size() << " new differences, the first " << added.front();
    EXPECT_TRUE(gone.empty()) << gone.size() << " known differences are gone, the first " << gone.front();
}

}  // namespace
}  // namespace lumio::text
