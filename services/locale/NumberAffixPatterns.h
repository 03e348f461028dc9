#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lumio::locale {

// The sign and currency layouts a number formatter knows. In a pattern "#" stands for the digits,
// "$" for the currency text, "-" for the negative symbol, "(" and ")" for parentheses and " " for a
// space. Rows whose masks share a bit are layouts the currency parser takes for one another.
enum class AffixKind : int32_t { NegativeCurrency = 1, PositiveCurrency = 2, NegativeNumber = 3, BareNumber = 4 };

struct AffixPattern {
    std::string_view pattern;
    AffixKind kind;
    int32_t formatIndex;
    uint32_t mask;
};

inline constexpr AffixPattern kAffixPatterns[] = {
    {"($#)", AffixKind::NegativeCurrency, 0, 0x1},   {"-$#", AffixKind::NegativeCurrency, 1, 0x20},
    {"$-#", AffixKind::NegativeCurrency, 2, 0x40},   {"$#-", AffixKind::NegativeCurrency, 3, 0x4},
    {"(#$)", AffixKind::NegativeCurrency, 4, 0x2},   {"-#$", AffixKind::NegativeCurrency, 5, 0x80},
    {"#-$", AffixKind::NegativeCurrency, 6, 0x10},   {"#$-", AffixKind::NegativeCurrency, 7, 0x8},
    {"-# $", AffixKind::NegativeCurrency, 8, 0x80},  {"-$ #", AffixKind::NegativeCurrency, 9, 0x20},
    {"# $-", AffixKind::NegativeCurrency, 10, 0x8},  {"$ #-", AffixKind::NegativeCurrency, 11, 0x4},
    {"$ -#", AffixKind::NegativeCurrency, 12, 0x40}, {"#- $", AffixKind::NegativeCurrency, 13, 0x10},
    {"($ #)", AffixKind::NegativeCurrency, 14, 0x1}, {"(# $)", AffixKind::NegativeCurrency, 15, 0x2},
    {"$#", AffixKind::PositiveCurrency, 0, 0x100},   {"#$", AffixKind::PositiveCurrency, 1, 0x200},
    {"$ #", AffixKind::PositiveCurrency, 2, 0x100},  {"# $", AffixKind::PositiveCurrency, 3, 0x200},
    {"#", AffixKind::BareNumber, 0, 0x300},          {"(#)", AffixKind::NegativeNumber, 0, 0x3},
    {"(# )", AffixKind::NegativeNumber, 0, 0x3},     {"( #)", AffixKind::NegativeNumber, 0, 0x3},
    {"-#", AffixKind::NegativeNumber, 1, 0xE0},      {"- #", AffixKind::NegativeNumber, 2, 0xE0},
    {"#-", AffixKind::NegativeNumber, 3, 0x1C},      {"# -", AffixKind::NegativeNumber, 4, 0x1C},
};

// The first row with exactly this pattern, of any kind; null when none has it.
[[nodiscard]] const AffixPattern* affixPatternOf(std::string_view pattern);
// The row of a kind and format index; null when the kind has no such index.
[[nodiscard]] const AffixPattern* affixPatternAt(AffixKind kind, int32_t formatIndex);

// The most shape characters an affix reduces to.
inline constexpr int32_t kAffixShapeLimit = 7;

// Where the last currency run of an affix lies, in units from the affix's start.
struct AffixCurrencyRun {
    int32_t start = -1;
    int32_t end = -1;
};

// Reduces an affix (text beside the digits) to its shape: "(" and ")" at either end, " " for a space
// at either end or after a parenthesis or the negative symbol, "-" for the negative symbol at either
// end and one "$" for any other stretch, at most seven characters; a bidi mark is part of the stretch
// it follows and nothing elsewhere. The last "$" stretch is reported in `run` when given.
[[nodiscard]] std::string affixShape(std::u16string_view affix, std::u16string_view negativeSymbol,
                                     AffixCurrencyRun* run = nullptr);

// Matching folds: a fold of every space-like character, minus, plus and full-width form to ASCII, and
// of the decimal digits of the scripts a number may be written in to "0" to "9". Other code points
// stay.
[[nodiscard]] char32_t foldForNumberMatching(char32_t codePoint);
[[nodiscard]] inline bool isSpaceLikeForNumbers(char32_t codePoint) { return foldForNumberMatching(codePoint) == U' '; }
// The white space trimmed around a currency text.
[[nodiscard]] bool isNumberTrimSpace(char32_t codePoint);
// The direction marks skipped before an affix or a number.
[[nodiscard]] inline bool isLeadingDirectionMark(char32_t codePoint)
{
    return codePoint >= 0x202A && codePoint <= 0x202D;
}
// The invisible marks that right-to-left locales put beside signs and digits (the Arabic letter mark
// and the left-to-right and right-to-left marks): outside a currency text they are no part of a layout.
[[nodiscard]] inline bool isBidiMark(char32_t codePoint)
{
    return codePoint == 0x061C || codePoint == 0x200E || codePoint == 0x200F;
}

} // namespace lumio::locale
