/*
 * Reduces the text beside a number's digits to a short layout string and looks layouts up in a
 * shared table. affixShape handles one side at a time; a caller joins the prefix shape, "#" and
 * the suffix shape and hands the result to affixPatternOf, while affixPatternAt goes the other
 * way, from a chosen index to a layout. The folding functions make spaces, signs and digits of
 * many scripts comparable, and affixShape relies on them to recognise a space. No state is kept
 * between calls.
 */
#include "services/locale/NumberAffixPatterns.h"

namespace lumio::locale {

namespace {

// The zero digits of the scripts whose ten digits fold to "0" to "9".
constexpr char32_t kTenDigitZeros[] = {
    0x0660, 0x06F0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0C66, 0x0CE6, 0x0D66, 0x0E50, 0x0ED0, 0x17E0,
    0x07C0, 0x0BE6, 0x1946, 0x19D0, 0x1B50, 0x1BB0, 0x1C40, 0x1C50, 0xA620, 0xA8D0, 0xA900, 0xAA50, 0x104A0,
};
// The scripts whose digit blocks run to sixteen code points, folding to "0" to "?".
constexpr char32_t kSixteenDigitZeros[] = {0x0F20, 0x1040, 0x1090, 0x1810};

constexpr char32_t kNumberTrimSpaces[] = {0x0020, 0x00A0, 0x1680, 0x180E, 0x202F, 0x205F, 0x3000};

bool isAffixParenthesis(char16_t unit) { return unit == u'(' || unit == u')'; }

} // namespace

const AffixPattern* affixPatternOf(std::string_view pattern)
{
    for (const auto& row : kAffixPatterns) {
        if (row.pattern == pattern) {
            return &row;
        }
    }
    return nullptr;
}

const AffixPattern* affixPatternAt(AffixKind kind, int32_t formatIndex)
{
    // The order of the table matters: NegativeNumber index 0 has three rows, and the first, "(#)",
    // is the one returned here, while affixPatternOf still recognises "(# )" and "( #)".
    for (const auto& row : kAffixPatterns) {
        if (row.kind == kind && row.formatIndex == formatIndex) {
            return &row;
        }
    }
    return nullptr;
}

char32_t foldForNumberMatching(char32_t codePoint)
{
    switch (codePoint) {
    case 0x00A0:
    case 0x202F:
    case 0x3000: return U' ';
    case 0x2212:
    case 0xFE63:
    case 0xFF0D: return U'-';
    case 0xFB29:
    case 0xFE62:
    case 0xFF0B: return U'+';
    default: break;
    }
    // Full-width forms keep the order of ASCII from "!" to "~", so one shift is enough: U+FF11
    // becomes 0xFF11 - 0xFF01 + 0x21 = 0x31, which is "1".
    if (codePoint >= 0xFF01 && codePoint <= 0xFF5E) {
        return codePoint - 0xFF01 + 0x21;
    }
    for (const char32_t zero : kTenDigitZeros) {
        if (codePoint >= zero && codePoint < zero + 10) {
            return U'0' + (codePoint - zero);
        }
    }
    // Offsets 10 to 15 give ":" to "?", so U+104A folds to ":"; a caller has to test the result
    // before using it as a digit.
    for (const char32_t zero : kSixteenDigitZeros) {
        if (codePoint >= zero && codePoint < zero + 16) {
            return U'0' + (codePoint - zero);
        }
    }
    return codePoint;
}

bool isNumberTrimSpace(char32_t codePoint)
{
    if (codePoint >= 0x2000 && codePoint <= 0x200A) {
        return true;
    }
    for (const char32_t space : kNumberTrimSpaces) {
        if (codePoint == space) {
            return true;
        }
    }
    return false;
}

// With "-" as the negative symbol, "USD -" gives "$ -" and a run from 0 to 3: the space counts
// because the sign behind it ends the affix. In "US $" the space stays inside the one stretch, so
// the shape is just "$".
std::string affixShape(std::u16string_view affix, std::u16string_view negativeSymbol, AffixCurrencyRun* run)
{
    std::size_t first = 0;
    if (!affix.empty() && isLeadingDirectionMark(affix[0])) {
        first = 1;
    }
    const std::size_t size = affix.size();
    const auto negativeAt = [&](std::size_t index) {
        return !negativeSymbol.empty() && affix.substr(index).starts_with(negativeSymbol);
    };
    // Marks before the first visible character (a negative symbol may begin with one) leave it at the
    // affix's edge.
    while (first < size && isBidiMark(affix[first]) && !negativeAt(first)) {
        ++first;
    }
    // Whether the negative symbol or a parenthesis is the last thing in the affix from `index` on.
    const auto finalSignAt = [&](std::size_t index) {
        return (index + 1 == size && isAffixParenthesis(affix[index])) ||
               (negativeAt(index) && index + negativeSymbol.size() == size);
    };
    std::string shape;
    bool inStretch = false;
    bool afterSign = false;
    const auto emit = [&](char element) {
        // Past the limit elements are dropped but the scan goes on, so `run` still ends up at the
        // last stretch.
        if (static_cast<int32_t>(shape.size()) < kAffixShapeLimit) {
            shape.push_back(element);
        }
    };
    for (std::size_t index = first; index < size;) {
        const char16_t unit = affix[index];
        const bool atEdge = index == first || index + 1 == size;
        char element = 0;
        std::size_t length = 1;
        if (isAffixParenthesis(unit) && atEdge) {
            element = static_cast<char>(unit);
        } else if (isSpaceLikeForNumbers(unit) &&
                   (atEdge || afterSign || (index + 1 < size && finalSignAt(index + 1)))) {
            element = ' ';
        } else if (negativeAt(index) && (index == first || index + negativeSymbol.size() == size)) {
            element = '-';
            length = negativeSymbol.size();
        }
        // `afterSign` stays set across a skipped mark, so a space behind the mark still counts as
        // following the sign.
        if (element == 0 && !inStretch && isBidiMark(unit)) {
            // A mark beside a sign or the digits: the layout is the same without it.
            ++index;
            continue;
        }
        if (element == 0) {
            if (!inStretch) {
                emit('$');
                inStretch = true;
                if (run != nullptr) {
                    run->start = static_cast<int32_t>(index);
                }
            }
            afterSign = false;
            ++index;
            if (run != nullptr) {
                run->end = static_cast<int32_t>(index);
            }
            continue;
        }
        inStretch = false;
        afterSign = element != ' ';
        emit(element);
        index += length;
    }
    return shape;
}

} // namespace lumio::locale
