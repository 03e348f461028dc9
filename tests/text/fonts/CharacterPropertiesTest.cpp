// Character properties of every code point assigned by Unicode 7.0 against ICU 72 (which carries a
// later Unicode version): the values that changed after 7.0 are the only differences, and each
// comparison names the ones it skips.
#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>

#include <map>
#include <set>
#include <string>

#include "tests/text/fonts/UnicodeTestSupport.h"
#include "text/fonts/unicode/CharacterProperties.h"

namespace lumio::fonts {
namespace {

using testing::assignedBy7;

// ICU returns null for a value that has no name in the chosen form. Building a std::string from
// null is undefined, so "?" stands in, and since no expected table has that key, such a value
// shows up as a mismatch.
std::string shortName(UProperty property, int32_t value, UPropertyNameChoice choice = U_SHORT_PROPERTY_NAME) {
    const char* name = u_getPropertyValueName(property, value, choice);
    return name ? name : "?";
}

std::string propertyName(UProperty property, UChar32 c, UPropertyNameChoice choice = U_SHORT_PROPERTY_NAME) {
    return shortName(property, u_getIntPropertyValue(c, property), choice);
}

// Our numbering of each enumerated property, by ICU's value names.
std::map<std::string, int> numbering(const char* names) {
    // Each name gets its position in the space-separated list, counted from 0. "A F H Na N W"
    // gives A 0, F 1, H 2, Na 3, N 4 and W 5, so inserting or moving a name shifts the expected
    // number of those after it.
    std::map<std::string, int> values;
    int i = 0;
    std::string name;
    // The terminator is handled like a space so that the last name is stored too, and the empty
    // check lets repeated spaces pass without using up a number. A list split over two string
    // literals needs a space at the join, or the two names around it merge into one.
    for (const char* p = names;; ++p) {
        if (*p == ' ' || *p == '\0') {
            if (!name.empty()) values[name] = i++;
            name.clear();
            if (*p == '\0') break;
        } else {
            name += *p;
        }
    }
    return values;
}

// One row of the sweep: ICU's value for a code point is named, turned back into its 7.0 name by
// valueIn7, looked up in values, and the number found must equal what ours returns.
struct PropertyCase {
    const char* what;
    UProperty property;
    // Has to match the spelling of the keys in values and of the names tested in valueIn7:
    // "Extend" and "Single_Quote" are long names, "AL" and "NSM" short ones.
    UPropertyNameChoice choice;
    std::map<std::string, int> values;
    int (*ours)(int32_t);
    // The value this property had in 7.0 when ICU's later one differs (empty: no change).
    std::string (*valueIn7)(UChar32 c, const std::string& later);
};

// For properties whose later values are expected to hold for 7.0 as well.
std::string unchanged(UChar32, const std::string& later) { return later; }

// Emoji presentation characters became wide in 9.0.
std::string widthIn7(UChar32 c, const std::string& later) {
    // Wide ideographs in these ranges keep W even if they have emoji presentation. Outside them an
    // emoji such as U+1F600, which ICU calls W, is expected as N.
    bool cjk = (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
               (c >= 0x20000 && c <= 0x3FFFD);
    return later == "W" && u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION) && !cjk ? "N" : later;
}

// ZWJ left CM and the emoji bases left ID (AL below U+2700) in 9.0.
std::string lineBreakIn7(UChar32 c, const std::string& later) {
    // Our line break numbering has no ZWJ entry, so without this U+200D would be looked up in vain
    // and expected as -1.
    if (later == "ZWJ") return "CM";
    // The code point decides which class an emoji base had: U+1F385 goes back to ID, U+261D to AL.
    if (later == "EB") return c >= 0x1F000 ? "ID" : "AL";
    return later;
}

// 9.0 added ZWJ (Extend before); 11.0 added WSegSpace (Other before).
std::string wordBreakIn7(UChar32, const std::string& later) {
    if (later == "ZWJ") return "Extend";
    // Neither ZWJ nor WSegSpace is in the word break list of the sweep, so both have to be renamed
    // before the lookup.
    if (later == "WSegSpace") return "Other";
    return later;
}

// 9.0 added ZWJ (Extend before) and filled Prepend (empty in 7.0).
std::string graphemeIn7(UChar32 c, const std::string& later) {
    if (later == "ZWJ") return "Extend";
    // Format characters were Control, the rest Other: U+0600 is a format character and gives
    // Control, U+0D4E is a letter and gives Other.
    if (later == "Prepend") return u_charType(c) == U_FORMAT_CHAR ? "Control" : "Other";
    return later;
}

// Runs every row over the whole code space, leaving out code points that 7.0 had not assigned,
// since ICU's later data may give those real values.
TEST(CharacterProperties, EnumeratedPropertiesEqualIcuOnUnicode7) {
    // Written out instead of built by numbering because these values have gaps: Cs is 13 and the
    // next one, Ll, is 17.
    std::map<std::string, int> categories{
        {"Cc", 9},  {"Cf", 10}, {"Cn", 11}, {"Co", 12}, {"Cs", 13}, {"Ll", 17}, {"Lm", 18}, {"Lo", 19},
        {"Lt", 20}, {"Lu", 21}, {"Mc", 25}, {"Me", 26}, {"Mn", 27}, {"Nd", 33}, {"Nl", 34}, {"No", 35},
        {"Pc", 41}, {"Pd", 42}, {"Pe", 43}, {"Pf", 44}, {"Pi", 45}, {"Po", 46}, {"Ps", 47}, {"Sc", 49},
        {"Sk", 50}, {"Sm", 51}, {"So", 52}, {"Zl", 57}, {"Zp", 58}, {"Zs", 59}};
    // The position of each name in these lists is the value under test. In the line break row OP
    // is 0, AL 11, H2 21 and CP 32, which agrees with the single values checked in
    // RuleResolvedRangesAndDecoding.
    PropertyCase cases[] = {
        {"general category", UCHAR_GENERAL_CATEGORY, U_SHORT_PROPERTY_NAME, categories, generalCategory, unchanged},
        {"line break", UCHAR_LINE_BREAK, U_SHORT_PROPERTY_NAME,
         numbering("OP CL QU GL NS EX SY IS PR PO NU AL ID IN HY BA BB B2 ZW CM WJ H2 H3 JL JV JT CB BK CR LF NL SP "
                   "CP HL RI AI SA SG XX CJ"),
         lineBreakClass, lineBreakIn7},
        {"word break", UCHAR_WORD_BREAK, U_LONG_PROPERTY_NAME,
         numbering("ExtendNumLet Format Katakana ALetter MidLetter MidNum Numeric Other CR LF Extend MidNumLet "
                   "Newline Single_Quote Double_Quote Hebrew_Letter Regional_Indicator"),
         wordBreakClass, wordBreakIn7},
        {"grapheme", UCHAR_GRAPHEME_CLUSTER_BREAK, U_LONG_PROPERTY_NAME,
         {{"Other", 0}, {"CR", 1}, {"LF", 2}, {"Control", 3}, {"Extend", 4}, {"L", 5}, {"V", 6}, {"T", 7},
          {"LV", 8}, {"LVT", 9}, {"SpacingMark", 11}, {"Regional_Indicator", 12}},
         graphemeClass, graphemeIn7},
        {"bidi", UCHAR_BIDI_CLASS, U_SHORT_PROPERTY_NAME,
         numbering("AL AN B BN CS EN ES ET L LRE LRO NSM ON PDF R RLE RLO S WS FSI LRI PDI RLI"), bidiClass, unchanged},
        {"east asian width", UCHAR_EAST_ASIAN_WIDTH, U_SHORT_PROPERTY_NAME, numbering("A F H Na N W"), eastAsianWidth,
         widthIn7},
        {"joining type", UCHAR_JOINING_TYPE, U_SHORT_PROPERTY_NAME, numbering("U C T D L R"), joiningType, unchanged},
    };
    for (const PropertyCase& c : cases) {
        int mismatches = 0;
        for (UChar32 cp = 0; cp < 0x110000; ++cp) {
            if (!assignedBy7(cp)) continue;
            int ours = c.ours(cp);
            // The Indic cluster classes refine Other, Extend and SpacingMark.
            if (c.ours == graphemeClass && ours >= 13) continue;
            std::string expected = c.valueIn7(cp, propertyName(c.property, cp, c.choice));
            auto found = c.values.find(expected);
            // A name missing from the map becomes -1, so a value ICU has and our numbering lacks
            // is reported instead of being passed over.
            int expectedValue = found == c.values.end() ? -1 : found->second;
            // The increment sits behind && and runs just for real differences. Every one is
            // counted, but no more than five are printed, so a wrong table does not flood the log
            // and the final check still fails.
            if (ours != expectedValue && ++mismatches <= 5) {
                ADD_FAILURE() << c.what << " U+" << std::hex << cp << ": ours " << std::dec << ours << ", ICU " << expected;
            }
        }
        EXPECT_EQ(mismatches, 0) << c.what;
    }
}

TEST(CharacterProperties, ScriptsEqualIcuOnUnicode7) {
    int mismatches = 0;
    for (UChar32 cp = 0; cp < 0x110000; ++cp) {
        // Surrogates and private use code points are left out of the script comparison, though the
        // property sweep above does include them.
        if (!assignedBy7(cp) || u_charType(cp) == U_SURROGATE || u_charType(cp) == U_PRIVATE_USE_CHAR) continue;
        UErrorCode error = U_ZERO_ERROR;
        std::string expected = uscript_getShortName(uscript_getScript(cp, &error));
        int ours = script(cp);
        // Number 254 is read as Zyyy without asking scriptCodeName. For other numbers a null name
        // becomes "?", which matches no ICU script and so counts as a mismatch.
        std::string name = ours == 254 ? "Zyyy" : (scriptCodeName(ours) ? scriptCodeName(ours) : "?");
        // Inherited is folded into Common before comparing, so a combining mark such as U+0301,
        // Zinh in ICU, is expected as Zyyy.
        if (expected == "Zinh") expected = "Zyyy";
        if (name != expected && ++mismatches <= 5) ADD_FAILURE() << "U+" << std::hex << cp << ": " << name << " ICU " << expected;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(CharacterProperties, MirrorsBracketsAndBinaryPropertiesEqualIcu) {
    int mismatches = 0;
    for (UChar32 cp = 0; cp < 0x110000; ++cp) {
        if (!assignedBy7(cp)) continue;
        UChar32 mirrored = u_charMirror(cp);
        // u_charMirror returns the code point itself when there is no mirror. A mirror that 7.0
        // had not assigned is treated the same way, so the expected answer is then cp.
        UChar32 expectedMirror = assignedBy7(mirrored) ? mirrored : cp;
        if (mirror(cp) != expectedMirror && ++mismatches <= 5) ADD_FAILURE() << "mirror U+" << std::hex << cp;
        bool white = u_hasBinaryProperty(cp, UCHAR_WHITE_SPACE);
        if (isWhiteSpace(cp) != white && ++mismatches <= 5) ADD_FAILURE() << "white space U+" << std::hex << cp;
        // ICU counts variation selectors as default ignorable, but here the two sets are kept
        // apart: for U+FE0F isIgnorable must be false and isVariationSelector true.
        bool ignorable = u_hasBinaryProperty(cp, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) &&
                         !u_hasBinaryProperty(cp, UCHAR_VARIATION_SELECTOR);
        if (isIgnorable(cp) != ignorable && ++mismatches <= 5) ADD_FAILURE() << "ignorable U+" << std::hex << cp;
        if (isVariationSelector(cp) != static_cast<bool>(u_hasBinaryProperty(cp, UCHAR_VARIATION_SELECTOR)) &&
            ++mismatches <= 5) {
            ADD_FAILURE() << "variation selector U+" << std::hex << cp;
        }
        int type = u_getIntPropertyValue(cp, UCHAR_BIDI_PAIRED_BRACKET_TYPE);
        int number = pairedBracket(cp);
        // Anything that is not a paired bracket must answer 0. The continue keeps it away from the
        // pair arithmetic below, which has no meaning for it.
        if (type == U_BPT_NONE) {
            if (number != 0 && ++mismatches <= 5) ADD_FAILURE() << "bracket U+" << std::hex << cp;
            continue;
        }
        // Looks up the number of the other half of the pair, so both halves are checked from both
        // sides as the loop reaches each. For U+2329, number 24 is even and its partner U+232A has
        // to answer 25.
        int partner = pairedBracket(u_getBidiPairedBracket(cp));
        bool opening = type == U_BPT_OPEN;
        // An opening bracket is 2k and its partner 2k + 1.
        bool consistent = number > 0 && (opening ? number % 2 == 0 && partner == number + 1
                                                 : number % 2 == 1 && partner == number - 1);
        if (!consistent && ++mismatches <= 5) ADD_FAILURE() << "bracket pair U+" << std::hex << cp;
    }
    EXPECT_EQ(mismatches, 0);
    // U+2329 canonically decomposes to U+3008, and the bidi algorithm matches canonically
    // equivalent brackets with each other, so the two must share a number.
    EXPECT_EQ(pairedBracket(0x3008), pairedBracket(0x2329));
    EXPECT_EQ(pairedBracket(0x2329), 24);
}

TEST(CharacterProperties, CompositionEqualsIcuExceptExclusions) {
    UErrorCode error = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(error);
    ASSERT_TRUE(U_SUCCESS(error));
    int mismatches = 0;
    int compared = 0;
    for (UChar32 cp = 0; cp < 0x10000; ++cp) {
        icu::UnicodeString decomposition;
        // The raw decomposition goes one step only: U+1E08 gives U+00C7 U+0301, not three code
        // points. Requiring exactly two drops the single-character decompositions, which
        // composePair could not take.
        if (!assignedBy7(cp) || !nfc->getRawDecomposition(cp, decomposition) || decomposition.countChar32() != 2) continue;
        UChar32 first = decomposition.char32At(0);
        // Steps over the first code point as a whole, whether it takes one UTF-16 unit or two.
        UChar32 second = decomposition.char32At(decomposition.moveIndex32(0, 1));
        if (!assignedBy7(first) || !assignedBy7(second)) continue;
        const int32_t sequence[2] = {first, second};
        // Negative when the pair does not compose. U+0958 decomposes to U+0915 U+093C but is
        // excluded from composition, so the expected answer falls back to U+0958 itself.
        UChar32 composed = nfc->composePair(first, second);
        // The composition exclusions decompose but never compose under NFC; ours answers them.
        UChar32 expected = composed < 0 ? cp : composed;
        ++compared;
        if (compose(sequence, 2) != expected && ++mismatches <= 5) ADD_FAILURE() << "compose U+" << std::hex << cp;
    }
    // Guards against filters that reject nearly everything, in which case zero mismatches would
    // prove nothing.
    EXPECT_GT(compared, 900);
    EXPECT_EQ(mismatches, 0);
    // Covers what the pair loop cannot: sequences of one and three code points, and those with no
    // composite. U+AC01 already ends in a trailing consonant, so adding U+11A8 to it must give -1.
    struct Case {
        std::vector<int32_t> sequence;
        int32_t composed;
    } cases[] = {
        {{0x1100, 0x1161}, 0xAC00},         {{0x0041, 0x030A}, 0x00C5},         {{0x1100, 0x1161, 0x11A8}, 0xAC01},
        {{0xAC00, 0x11A8}, 0xAC01},         {{0xAC01, 0x11A8}, -1},             {{0x0043, 0x0327, 0x0301}, 0x1E08},
        {{0x0041, 0x0042}, -1},             {{0x3008}, 0x2329},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compose(c.sequence.data(), static_cast<int>(c.sequence.size())), c.composed) << std::hex << c.sequence[0];
    }
}

// Full case mapping of one code point by ICU, with a locale.
std::u32string icuCase(UChar32 cp, bool upper, const char* locale) {
    UChar source[2];
    int32_t length = 0;
    // Writes one or two units and advances length by as many. The macro does no bounds check, and
    // two units are the most a code point needs.
    U16_APPEND_UNSAFE(source, length, cp);
    UChar result[8];
    UErrorCode error = U_ZERO_ERROR;
    int32_t resultLength = upper ? u_strToUpper(result, 8, source, length, locale, &error)
                                 : u_strToLower(result, 8, source, length, locale, &error);
    std::u32string out;
    // U16_NEXT moves i past one or two units, which is why the loop header has no increment.
    for (int32_t i = 0; i < resultLength;) {
        UChar32 c;
        U16_NEXT(result, i, resultLength, c);
        out += static_cast<char32_t>(c);
    }
    return out;
}

TEST(CharacterProperties, CaseMappingEqualsIcuWithTurkicLocales) {
    // Pairs the locale given to ICU with the flags that should make our mapping agree with it; the
    // empty locale is ICU's root.
    struct Variant {
        bool upper;
        const char* locale;
        int conditions;
    } variants[] = {{true, "", 0}, {false, "", 0}, {true, "tr", kTurkicCasing}, {false, "az", kTurkicCasing}};
    for (const Variant& v : variants) {
        int mismatches = 0;
        for (UChar32 cp = 0; cp < 0x110000; ++cp) {
            if (!assignedBy7(cp) || u_charType(cp) == U_SURROGATE) continue;
            std::u32string expected = icuCase(cp, v.upper, v.locale);
            // Skips results that would not fit the three slots of out, and those containing a
            // character newer than 7.0. Uppercasing U+10D0 gives U+1C90 in ICU, which came later,
            // so there is nothing to compare.
            if (expected.size() > 3 || !std::all_of(expected.begin(), expected.end(),
                                                    [](char32_t c) { return assignedBy7(static_cast<UChar32>(c)); })) {
                continue;
            }
            int32_t out[3];
            int count = v.upper ? toUpper(cp, v.conditions, out) : toLower(cp, v.conditions, out);
            std::u32string ours;
            for (int i = 0; i < count; ++i) ours += static_cast<char32_t>(out[i]);
            if (ours != expected && ++mismatches <= 5) {
                ADD_FAILURE() << (v.upper ? "upper" : "lower") << " '" << v.locale << "' U+" << std::hex << cp;
            }
        }
        EXPECT_EQ(mismatches, 0) << v.locale;
    }
    // Adds flags that the locale sweep never passes. Sharp s becomes SS or U+1E9E depending on the
    // flag, and U+1F80 becomes two code points without the iota flag and the single U+1F88 with
    // it.
    struct Case {
        int32_t cp;
        int conditions;
        bool upper;
        std::vector<int32_t> expected;
    } cases[] = {
        {0x00DF, kGreekIotaAsTitlecase, true, {0x0053, 0x0053}},
        {0x00DF, kCapitalSharpS, true, {0x1E9E}},
        {0x0069, kTurkicCasing | kGreekIotaAsTitlecase, true, {0x0130}},
        {0x1F80, 0, true, {0x1F08, 0x0399}},
        {0x1F80, kGreekIotaAsTitlecase, true, {0x1F88}},
        {0x0130, 0, false, {0x0069, 0x0307}},
    };
    for (const Case& c : cases) {
        int32_t out[3];
        int count = c.upper ? toUpper(c.cp, c.conditions, out) : toLower(c.cp, c.conditions, out);
        EXPECT_EQ(std::vector<int32_t>(out, out + count), c.expected) << std::hex << c.cp;
    }
}

// Spot checks with literal numbers, so that they hold independently of ICU and of the numbering
// lists.
TEST(CharacterProperties, RuleResolvedRangesAndDecoding) {
    // Neighbours in a run where capitals and small letters alternate: 21 is Lu and 17 is Ll.
    EXPECT_EQ(generalCategory(0x0100), 21);
    EXPECT_EQ(generalCategory(0x0101), 17);
    EXPECT_EQ(graphemeClass(0xAC00), 8);
    EXPECT_EQ(graphemeClass(0xAC01), 9);
    EXPECT_EQ(graphemeClass(0x1B44), 13);
    EXPECT_EQ(graphemeClass(0x094D), 14);
    EXPECT_EQ(graphemeClass(0x0915), 15);
    EXPECT_EQ(lineBreakClass(0x0029), 32);
    EXPECT_EQ(lineBreakClass(0x05D0), 33);
    // Hangul syllables come in blocks of 28 from U+AC00, the first of each having no trailing
    // consonant. U+AC1C is U+AC00 + 28 and so H2, and the next code point is H3.
    EXPECT_EQ(lineBreakClass(0xAC1C), 21);
    EXPECT_EQ(lineBreakClass(0xAC1D), 22);
    EXPECT_TRUE(isNonspacingMark(0x0301));
    // A surrogate pair yields one code point and advances by 2, while a broken sequence yields -2.
    // The two low surrogates DC00 DC01 are consumed together as one error, but a lone D800 leaves
    // the following 0x41 unread.
    struct Case {
        std::vector<uint16_t> units;
        int32_t codePoint;
        int32_t next;
    } cases[] = {
        {{0xD800, 0xDC00}, 0x10000, 2}, {{0xDC00, 0xDC01, 0x0041}, -2, 2}, {{0x0041}, 0x41, 1},
        {{0xD800, 0x0041}, -2, 1},      {{0xD800}, -2, 1},
    };
    for (const Case& c : cases) {
        int32_t position = 0;
        EXPECT_EQ(nextCodePoint(c.units.data(), position, static_cast<int32_t>(c.units.size())), c.codePoint);
        EXPECT_EQ(position, c.next);
    }
    // End of text answers -1, distinct from the -2 for broken input. The array has one element
    // just to give a valid pointer; the length passed is 0.
    int32_t position = 0;
    const uint16_t empty[1] = {0};
    EXPECT_EQ(nextCodePoint(empty, position, 0), -1);
}

}  // namespace
}  // namespace lumio::fonts
