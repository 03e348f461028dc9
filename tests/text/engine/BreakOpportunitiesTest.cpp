// The composer's own break classes over the Unicode pair rules: a soft hyphen joins like a combining
// mark, CJ breaks like NS, AI, SA, SG and XX like AL; the text's start never breaks and its end
// always does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/engine/TextAnalysis.h"

namespace lumio::text {
namespace {

// The break class at each boundary, 0 to count: '.' no break, '/' allowed, '!' mandatory.
std::string breaksOf(const std::u32string& text) {
    const std::vector<int32_t> codes(text.begin(), text.end());
    std::vector<uint8_t> breaks(codes.size() + 1);
    findBreakOpportunities(codes.data(), static_cast<int32_t>(codes.size()), breaks.data());
    std::string shown;
    for (uint8_t b : breaks) shown += b == kNoBreak ? '.' : b == kBreakAllowed ? '/' : b == kBreakMandatory ? '!' : '?';
    return shown;
}

TEST(BreakOpportunities, TheComposersClassesOverThePairRules) {
    struct Case {
        const char* what;
        std::u32string text;
        const char* breaks;
    };
    const Case cases[] = {
        {"between words", U"ab cd", ".../.!"},
        {"a line feed ends the line", U"a\nb", "..!!"},
        {"a soft hyphen offers no break", U"ab\u00ADcd", ".....!"},
        {"between ideographs", U"\u4E00\u4E00", "./!"},
        {"a small kana (CJ) holds to the ideograph before it, as NS", U"\u4E00\u3041\u4E00", "../!"},
        {"Thai (SA) holds together as letters", U"a\u0E01\u0E02", "...!"},
        {"an ambiguous sign (AI) holds to a letter", U"a\u00A7b", "...!"},
        {"an unassigned code point (XX) holds to a letter", U"a\u0378b", "...!"},
        {"a lone surrogate (SG) holds to a letter", std::u32string{U'a', char32_t{0xD800}, U'b'}, "...!"},
        {"one character", U"a", ".!"},
    };
    for (const Case& c : cases) EXPECT_EQ(breaksOf(c.text), c.breaks) << c.what;
}

}  // namespace
}  // namespace lumio::text
