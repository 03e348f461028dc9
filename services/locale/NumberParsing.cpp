// Reading numbers and amounts written by the conventions of a number formatter core: the signs and
// separators of its attributes, national digits and the folds of space, sign and full-width forms.
#include "services/locale/NumberAffixPatterns.h"
#include "services/locale/NumberFormatterCore.h"

#include <unicode/utf16.h>

#include <cmath>

namespace lumio::locale {

namespace {

// Fraction digits past this many change a double too little to count.
constexpr int32_t kParsedFractionDigitLimit = 20;

// What a scan needs of the core, read once per scan.
struct NumberScanRules {
    // Value 0 expects parentheses but also takes a leading negative symbol, 3 and 4 take only a
    // trailing symbol, and 1 and 2 only a leading one.
    int32_t negativeFormat = 1;
    std::u16string negativeSymbol;
    std::u16string decimalSeparator;
    std::u16string groupingSeparator;
    // The code point of the digit set's zero; the nine code points after it count as 1 to 9.
    char32_t digitsZero = U'0';
};

// Tries to read one number at a given place in a text. An attempt changes no member, so one
// scanner serves every starting place that parseNumber tries.
class NumberScanner {
public:
    NumberScanner(std::u16string_view text, const NumberScanRules& rules) : text_(text), rules_(rules) {}

    // One attempt from `start`; the end of the number on success.
    bool attempt(std::size_t start, NumberParseMode mode, double* value, std::size_t* end) const
    {
        std::size_t position = start;
        int32_t signs = 0;
        bool parenthesis = false;
        // Unsigned leaves signs and parentheses unread, so parseCurrency can find them in the text
        // around the number.
        const bool signed_ = mode != NumberParseMode::Unsigned;
        if (signed_) {
            if (mode == NumberParseMode::Whole) {
                position = skipWhiteSpace(position);
            }
            if (position < text_.size() && isLeadingDirectionMark(text_[position])) {
                ++position;
            }
            const int32_t format = rules_.negativeFormat;
            bool signSkipped = false;
            // Each parenthesis takes 1 from `signs` and a negative symbol takes 2; any total below
            // zero makes the value negative, so "(5)" ends at -2 and reads as -5.
            if (format == 0 && position < text_.size() && text_[position] == u'(') {
                signs -= 1;
                parenthesis = true;
                signSkipped = true;
                ++position;
            } else if (format != 3 && format != 4 && matchesAt(position, rules_.negativeSymbol)) {
                signs -= 2;
                signSkipped = true;
                position += rules_.negativeSymbol.size();
            }
            // One space may stand between the sign and the number, but it is skipped only when
            // something follows it.
            if (signSkipped && position + 1 < text_.size() && isSpaceLikeForNumbers(text_[position])) {
                ++position;
            }
        }
        double integer = 0;
        double fraction = 0;
        double fractionScale = 1;
        bool anyDigit = false;
        bool afterDigit = false;
        // The integer part, with grouping separators between digits (group sizes do not matter).
        while (position < text_.size()) {
            std::size_t next = position;
            const int32_t digit = digitAt(&next);
            if (digit >= 0) {
                integer = integer * 10 + digit;
                anyDigit = true;
                afterDigit = true;
                position = next;
                continue;
            }
            // A separator is taken only when a digit follows, so "1,234" reads as 1234 while in
            // "1," the comma stays outside the number. Grouping is tried before the decimal
            // separator: if both had the same text, "1.5" would read as 15.
            if (afterDigit && matchesAt(position, rules_.groupingSeparator)) {
                std::size_t afterSeparator = position + rules_.groupingSeparator.size();
                if (digitAt(&afterSeparator) >= 0) {
                    position += rules_.groupingSeparator.size();
                    afterDigit = false;
                    continue;
                }
            }
            break;
        }
        // With no digit read yet the separator may open the number, so ".5" is 0.5. It may also
        // close it: "5." reads as 5 and the end lies after the point. A lone "." is turned down by
        // the digit check below.
        if ((afterDigit || !anyDigit) && matchesAt(position, rules_.decimalSeparator)) {
            position += rules_.decimalSeparator.size();
            int32_t kept = 0;
            for (std::size_t next = position; position < text_.size(); position = next) {
                const int32_t digit = digitAt(&next);
                if (digit < 0) {
                    break;
                }
                anyDigit = true;
                // Digits past the limit no longer change the value but are still stepped over, so
                // the end lies after the last of them.
                if (kept++ < kParsedFractionDigitLimit) {
                    // The fraction is gathered as a whole number beside its power of ten and
                    // divided once at the end: "12.25" gives 12 + 25 / 100.
                    fraction = fraction * 10 + digit;
                    fractionScale *= 10;
                }
            }
        }
        if (signed_) {
            const int32_t format = rules_.negativeFormat;
            // A separate index looks past one space for the closing sign. Without such a sign
            // `position` stays put, and the space is not counted as part of the number.
            std::size_t at = position;
            const auto suffixAt = [&](std::size_t index) {
                return format == 0 ? (index < text_.size() && text_[index] == u')')
                                   : format != 1 && format != 2 && matchesAt(index, rules_.negativeSymbol);
            };
            if (!suffixAt(at) && at < text_.size() && isSpaceLikeForNumbers(text_[at])) {
                ++at;
            }
            // A ")" counts only after a "(" before the number.
            if (suffixAt(at) && (format != 0 || parenthesis)) {
                signs -= format == 0 ? 1 : 2;
                position = at + (format == 0 ? 1 : rules_.negativeSymbol.size());
            } else if (parenthesis) {
                // An opening parenthesis without its partner fails this attempt. parseNumber then
                // goes on from the next unit, so "(5" can still be read as a plain 5 that starts
                // at index 1.
                return false;
            }
            // White space after the number is taken in, so the end equals the text's size when
            // nothing else follows. Other trailing text does not fail the attempt; the caller can
            // tell from the end.
            if (mode == NumberParseMode::Whole) {
                position = skipWhiteSpace(position);
            }
        }
        if (!anyDigit) {
            return false;
        }
        const double magnitude = integer + fraction / fractionScale;
        *value = signs < 0 ? -magnitude : magnitude;
        *end = position;
        return true;
    }

private:
    // The code point at `*index`, surrogate pairs read as one; `*index` moves past it.
    char32_t codePointAt(std::size_t* index) const
    {
        // The index must lie inside the text, which digitAt checks before calling. An unpaired
        // surrogate comes back as its own value.
        char32_t codePoint = 0;
        U16_NEXT(text_.data(), *index, text_.size(), codePoint);
        return codePoint;
    }

    // The value of the digit at `*index` (folded, or of the formatter's digit set), moving past it;
    // -1 and no move for anything else.
    int32_t digitAt(std::size_t* index) const
    {
        if (*index >= text_.size()) {
            return -1;
        }
        // Works on a copy of the index, so that a code point that is no digit leaves the caller's
        // index where it was.
        std::size_t next = *index;
        const char32_t codePoint = codePointAt(&next);
        const char32_t folded = foldForNumberMatching(codePoint);
        int32_t digit = -1;
        // The folded form is tried first, so ASCII digits are read whatever the digit set is. With
        // a zero at U+0660, U+0663 gives 3.
        if (folded >= U'0' && folded <= U'9') {
            digit = static_cast<int32_t>(folded - U'0');
        } else if (codePoint >= rules_.digitsZero && codePoint < rules_.digitsZero + 10) {
            digit = static_cast<int32_t>(codePoint - rules_.digitsZero);
        }
        if (digit >= 0) {
            *index = next;
        }
        return digit;
    }

    // Whether `token` (folded) starts at `index`; never for an empty token.
    bool matchesAt(std::size_t index, std::u16string_view token) const
    {
        // An empty negative symbol must not match, or every signed number would turn negative. The
        // size test also keeps the loop below inside the text.
        if (token.empty() || index + token.size() > text_.size()) {
            return false;
        }
        for (std::size_t offset = 0; offset < token.size(); ++offset) {
            // Both sides are folded, so a separator matches its variants in the text as well. The
            // comparison goes unit by unit, so the match is as long as the token.
            if (foldForNumberMatching(text_[index + offset]) != foldForNumberMatching(token[offset])) {
                return false;
            }
        }
        return true;
    }

    std::size_t skipWhiteSpace(std::size_t index) const
    {
        while (index < text_.size() && isNumberTrimSpace(text_[index])) {
            ++index;
        }
        return index;
    }

    // Neither the text nor the rules are copied; both must outlive the scanner.
    std::u16string_view text_;
    const NumberScanRules& rules_;
};

} // namespace

// Finds the first number at or after `*start` by trying each position in turn. Both pointers may
// be null; `start` is read as well as written, and a negative value counts as 0. On failure the
// result is 0 and neither is changed.
double NumberFormatterCore::parseNumber(std::u16string_view text, int32_t* start, int32_t* end, NumberParseMode mode,
                                        GlobalizationStatus* status) const
{
    *status = status::NoError;
    const std::size_t first = start != nullptr ? static_cast<std::size_t>(std::max(0, *start)) : 0;
    if (text.empty() || first >= text.size()) {
        *status = status::IllegalArgumentError;
        return 0;
    }
    if (text[0] == u'\0') {
        *status = status::ParseError;
        return 0;
    }
    // Only the separators differ for a currency formatter; the negative format and symbol come
    // from the same attributes for each kind.
    const bool currency = kind_ == NumberFormatterKind::Currency;
    NumberScanRules rules;
    rules.negativeFormat = intAttribute(static_cast<int32_t>(NumberIntAttribute::NegativeNumberFormat), status);
    rules.negativeSymbol = textAttribute(NumberTextAttribute::NegativeSymbol, status);
    rules.decimalSeparator = textAttribute(
        currency ? NumberTextAttribute::CurrencyDecimalSeparator : NumberTextAttribute::DecimalSeparator, status);
    rules.groupingSeparator = textAttribute(
        currency ? NumberTextAttribute::CurrencyGroupingSeparator : NumberTextAttribute::GroupingSeparator, status);
    rules.digitsZero = static_cast<char32_t>(intAttribute(static_cast<int32_t>(NumberIntAttribute::DigitsType), status));
    const NumberScanner scanner(text, rules);
    // Text before the number is passed over: "ab12" fails at 0 and 1, then gives 12 with start 2
    // and end 4.
    for (std::size_t from = first; from < text.size(); ++from) {
        *status = status::NoError;
        double value = 0;
        std::size_t numberEnd = 0;
        if (scanner.attempt(from, mode, &value, &numberEnd)) {
            if (start != nullptr) {
                *start = static_cast<int32_t>(from);
            }
            if (end != nullptr) {
                *end = static_cast<int32_t>(numberEnd);
            }
            return value;
        }
        *status = status::ParseError;
    }
    // No position gave a number; the status still holds the parse error of the last attempt.
    return 0;
}

// Reads the bare number first, then judges what stands before and after it: their combined shape
// gives the sign and the layout, and the currency text found there goes to `buffer`.
double NumberFormatterCore::parseCurrency(std::u16string_view text, char16_t* buffer, int32_t capacity,
                                          GlobalizationStatus* status) const
{
    *status = status::NoError;
    if (buffer == nullptr || capacity <= 0) {
        *status = status::IllegalArgumentError;
        return 0;
    }
    // From here on every failure leaves an empty string in the buffer, since the currency is
    // copied only as the last step.
    buffer[0] = u'\0';
    if (text.empty()) {
        *status = status::IllegalArgumentError;
        return 0;
    }
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isNumberTrimSpace(text[first])) {
        ++first;
    }
    // Text made of white space alone shrinks to an empty view, which parseNumber rejects as an
    // illegal argument.
    while (last > first && isNumberTrimSpace(text[last - 1])) {
        --last;
    }
    const std::u16string_view trimmed = text.substr(first, last - first);
    int32_t start = 0;
    int32_t end = 0;
    const double value = parseNumber(trimmed, &start, &end, NumberParseMode::Unsigned, status);
    if (globalizationFailed(*status)) {
        return 0;
    }
    const std::u16string minus = textAttribute(NumberTextAttribute::NegativeSymbol, status);
    // `start` and `end` count from the beginning of the trimmed view, so both affixes must be cut
    // from it and not from `text`.
    const std::u16string_view prefix = trimmed.substr(0, static_cast<std::size_t>(start));
    const std::u16string_view suffix = trimmed.substr(static_cast<std::size_t>(end));
    AffixCurrencyRun prefixRun;
    AffixCurrencyRun suffixRun;
    // The "#" stands in the number's place, which keeps a sign or currency before the number apart
    // from one after it.
    const std::string shape = affixShape(prefix, minus, &prefixRun) + "#" + affixShape(suffix, minus, &suffixRun);
    const AffixPattern* parsed = affixPatternOf(shape);
    if (parsed == nullptr) {
        *status = status::ParseError;
        return 0;
    }
    // The layout must be one the formatter's own currency format for that sign accepts.
    const bool negative = parsed->kind == AffixKind::NegativeCurrency || parsed->kind == AffixKind::NegativeNumber;
    const int32_t format = intAttribute(
        static_cast<int32_t>(negative ? NumberIntAttribute::NegativeCurrencyFormat
                                      : NumberIntAttribute::PositiveCurrencyFormat),
        status);
    const AffixPattern* own =
        affixPatternAt(negative ? AffixKind::NegativeCurrency : AffixKind::PositiveCurrency, format);
    // The two layouts need not be the same pattern; one shared mask bit is enough.
    if (own == nullptr || (own->mask & parsed->mask) == 0) {
        *status = status::ParseError;
        return 0;
    }
    std::u16string_view currencyText;
    // A currency before the number wins over one after it. With neither, the text stays empty and
    // the call still succeeds.
    if (prefixRun.start >= 0) {
        currencyText = prefix.substr(static_cast<std::size_t>(prefixRun.start),
                                     static_cast<std::size_t>(prefixRun.end - prefixRun.start));
    } else if (suffixRun.start >= 0) {
        currencyText = suffix.substr(static_cast<std::size_t>(suffixRun.start),
                                     static_cast<std::size_t>(suffixRun.end - suffixRun.start));
    }
    // One unit is kept for the terminator, so a three-letter currency needs a capacity of 4. When
    // it does not fit, the parsed value is not returned either.
    if (static_cast<int32_t>(currencyText.size()) + 1 > capacity) {
        *status = status::BufferOverflowError;
        return 0;
    }
    currencyText.copy(buffer, currencyText.size());
    buffer[currencyText.size()] = u'\0';
    return negative ? -value : value;
}

} // namespace lumio::locale
