#include "platform/gc/SystemAlloc.h"
#include "base/text/CText.h"
#include "base/text/CTextNumbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace lumio {
namespace {

// What a matcher answered: the rest of the text, or "(null)".
std::string rest(const char* matched) { return matched != nullptr ? matched : "(null)"; }

TEST(CTextTest, PrefixMatchers) {
    struct Case {
        const char* text;
        const char* prefix;
        const char* exact;    // matchPrefix
        const char* noCase;   // matchPrefixNoCase
    };
    const Case cases[] = {
        {"FTP://x", "ftp:", "(null)", "//x"},
        {"ftp://x", "ftp:", "//x", "//x"},
        {"abc", "", "abc", "abc"},
        {"ab", "abc", "(null)", "(null)"},
        {"[x", "{", "(null)", "(null)"},  // only letters fold: '[' and '{' stay apart
        {"\xE9t\xE9", "\xC9", "(null)", "(null)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rest(matchPrefix(c.text, c.prefix)), c.exact) << c.text;
        EXPECT_EQ(rest(matchPrefixNoCase(c.text, c.prefix)), c.noCase) << c.text;
        const std::u16string wide(c.text, c.text + std::char_traits<char>::length(c.text));
        const char16_t* wideRest = matchPrefixNoCase16(wide.c_str(), c.prefix);
        EXPECT_EQ(wideRest == nullptr, std::string(c.noCase) == "(null)") << c.text;
    }
    EXPECT_EQ(matchPrefixNoCase(nullptr, "a"), nullptr);
    EXPECT_EQ(matchPrefixNoCase("a", nullptr), nullptr);
    EXPECT_EQ(rest(matchPrefixNoCaseSkipSpace(" \t\nHttp://h", "http:")), "//h");
    EXPECT_EQ(skipSpace(nullptr), nullptr);
    EXPECT_EQ(rest(skipLeadingSlashes("///a")), "a");
    EXPECT_EQ(rest(skipLeadingSlashes("a/")), "a/");
    // A UTF-16 unit above a byte never matches a byte of the prefix.
    EXPECT_EQ(matchPrefix16(u"\u0161x", "ax"), nullptr);
    EXPECT_EQ(std::u16string(matchPrefix16(u"abc", "ab")), u"c");
}

TEST(CTextTest, CaseInsensitiveComparisons) {
    struct Case {
        const char* a;
        const char* b;
        int sign;  // of compareNoCase
    };
    const Case cases[] = {{"UTF-8", "utf-8", 0}, {"abc", "ABD", -1}, {"b", "A", 1}, {"ab", "abc", -1},
                          {"", "", 0},           {"[", "{", -1}, {"\xC9", "\xE9", -1}};
    for (const Case& c : cases) {
        const int result = compareNoCase(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(equalsNoCase(c.a, c.b), c.sign == 0);
    }
    EXPECT_EQ(compareNoCaseN("abcX", "ABCy", 3), 0);
    EXPECT_EQ(compareNoCaseN("x", "y", 0), 0);
    EXPECT_FALSE(equalsNoCase(nullptr, nullptr));
    EXPECT_TRUE(equalsWithCase("Ab", "aB", 0));
    EXPECT_FALSE(equalsWithCase("Ab", "aB", 1));
    EXPECT_TRUE(equalsWithCase("Ab", "Ab", 1));
    EXPECT_FALSE(equalsWithCase("Ab", nullptr, 1));
}

TEST(CTextTest, Searches) {
    const char* text = "a/b/c";
    EXPECT_EQ(findChar(text, '/'), text + 1);
    EXPECT_EQ(findLastChar(text, '/'), text + 3);
    EXPECT_EQ(indexOfChar(text, 'c'), 4);
    EXPECT_EQ(indexOfChar(text, 'z'), -1);
    EXPECT_EQ(findChar(text, '\0'), nullptr);
    EXPECT_EQ(findLastChar("", 'a'), nullptr);
    EXPECT_EQ(findSubstring(text, "b/c"), text + 2);
    EXPECT_EQ(findSubstring(text, ""), text);
    EXPECT_EQ(findSubstring(text, nullptr), text);
    EXPECT_EQ(findSubstring(text, "c/"), nullptr);
    const char* mixed = "Content-TYPE: x";
    EXPECT_EQ(findSubstringNoCase(mixed, "type:"), mixed + 8);
    EXPECT_EQ(findSubstringNoCase(mixed, "types"), nullptr);
}

TEST(CTextTest, CopiesComeFromTheEngineAllocator) {
    char* copy = stringDuplicate("abc");
    char* part = stringDuplicateN("abcdef", 2);
    char* joined = concatStrings("ab", "cd");
    EXPECT_STREQ(copy, "abc");
    EXPECT_STREQ(part, "ab");
    EXPECT_STREQ(joined, "abcd");
    EXPECT_EQ(stringDuplicate(nullptr), nullptr);
    EXPECT_EQ(stringDuplicateN(nullptr, 3), nullptr);
    EXPECT_EQ(concatStrings("a", nullptr), nullptr);
    for (char* text : {copy, part, joined}) pelgc::systemFree(text);
}

TEST(CTextNumbersTest, DecimalReadersWrapAt32Bits) {
    struct Case {
        const char* text;
        uint32_t maxChars;
        uint32_t value;
    };
    const Case cases[] = {
        {"123abc", UINT32_MAX, 123},
        {"-17", UINT32_MAX, static_cast<uint32_t>(-17)},
        {"4294967296", UINT32_MAX, 0},  // 2^32 wraps to 0
        {"4294967301", UINT32_MAX, 5},
        {"x1", UINT32_MAX, 0},
        {"-", UINT32_MAX, 0},
        {"12345", 3, 123},
        {"-12345", 3, static_cast<uint32_t>(-12)},  // the '-' counts
        {"99", 0, 0},
        {"", UINT32_MAX, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseDecimalIntN(c.text, c.maxChars), c.value) << c.text;
        if (c.maxChars == UINT32_MAX) {
            EXPECT_EQ(parseDecimalUInt(c.text), c.value) << c.text;
            const std::u16string wide(c.text, c.text + std::char_traits<char>::length(c.text));
            EXPECT_EQ(parseDecimalInt16(wide.c_str()), c.value) << c.text;
        }
    }
    EXPECT_EQ(parseDecimalUInt(nullptr), 0u);
    EXPECT_EQ(parseDecimalIntN(nullptr, 4), 0u);
    EXPECT_EQ(parseDecimalInt16(nullptr), 0u);
    EXPECT_EQ(parseDecimalInt16(u"\u0661"), 0u);  // only ASCII digits count
}

TEST(CTextNumbersTest, HexadecimalDigits) {
    for (int c = 0; c < 256; ++c) {
        const int value = hexDigitValue(c);
        EXPECT_EQ(isHexDigit(c), value >= 0) << c;
        if (value >= 0) {
            EXPECT_EQ(hexDigitUpper(static_cast<uint32_t>(value)), std::toupper(c)) << c;
        }
    }
    EXPECT_EQ(hexDigitUpper(0x1F), 'F');  // the low four bits only
    uint8_t out = 0x55;
    EXPECT_EQ(decodeHexPair('G', '0', &out), 0);
    EXPECT_EQ(decodeHexPair('a', 'x', &out), 1);
    EXPECT_EQ(out, 0x55);
    EXPECT_EQ(decodeHexPair('c', '3', &out), 2);
    EXPECT_EQ(out, 0xC3);
}

}  // namespace
}  // namespace lumio
