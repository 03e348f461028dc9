/*
 * Checks the number formatter's parsing from tables of texts and expected results, and the affix
 * reduction that describes currency layouts. Helpers build a formatter for a locale and read the
 * same text through ICU as a second opinion. The parsing tables use a new formatter for each row,
 * so an attribute set for one row cannot reach the next. Plain numbers are checked for value,
 * status and the range they cover, amounts for value, status and currency text.
 */
#include "services/locale/NumberAffixPatterns.h"
#include "services/locale/NumberFormatterCore.h"

#include <gtest/gtest.h>
#include <unicode/unum.h>

#include <cmath>
#include <memory>
#include <string>

namespace lumio::locale {
namespace {

// Builds a formatter for one locale and kind. The status stays inside, so a caller learns only
// whether the pointer is null. The local record pointer goes out of scope on return, and the tests
// use the formatter after that.
std::unique_ptr<NumberFormatterCore> numberCore(const char* id, NumberFormatterKind kind)
{
    GlobalizationStatus status = status::NoError;
    const LocaleRecordPtr record(LocaleRecord::create(id, &status));
    return std::unique_ptr<NumberFormatterCore>(
        NumberFormatterCore::create(static_cast<int32_t>(kind), record.get(), &status));
}

// ICU's strict reading of a whole text, NaN where it stops early or fails.
double icuParsedNumber(const char* locale, std::u16string_view text, bool currency)
{
    // ICU calls return at once when the error code already holds a failure, so it must start as
    // U_ZERO_ERROR, and a failed open carries through the parse to the NaN below.
    UErrorCode error = U_ZERO_ERROR;
    UNumberFormat* format = unum_open(currency ? UNUM_CURRENCY : UNUM_DECIMAL, nullptr, 0, locale, nullptr, &error);
    // ICU reads this as the index to start from and writes back the index where it stopped, which
    // is how a partly read text is noticed.
    int32_t position = 0;
    // Room for a three-letter currency code and its terminator, which the currency call fills in;
    // the code is not compared.
    char16_t code[4] = {};
    const auto length = static_cast<int32_t>(text.size());
    const double value = currency ? unum_parseDoubleCurrency(format, text.data(), length, &position, code, &error)
                                  : unum_parseDouble(format, text.data(), length, &position, &error);
    unum_close(format);
    // NaN equals nothing, itself included, so an EXPECT_EQ against this result fails whenever ICU
    // did not read the whole text.
    return U_FAILURE(error) || position != length ? NAN : value;
}

// The shapes the parser reads, by mode; where the whole text is one number ICU reads too, its value
// must be the same.
TEST(NumberParsingTest, ReadsTheShapesOfNumbersAndAgreesWithIcuOnWholeNumbers)
{
    struct Case {
        const char* locale;
        int32_t negativeFormat;  // -1: the locale's own
        std::u16string_view text;
        NumberParseMode mode;
        GlobalizationStatus status;
        double value;
        // With end, a half-open range counted in UTF-16 units: the two digits outside the basic
        // plane in the last row take two units each, so that range ends at 4.
        int32_t start;
        int32_t end;
        // Set only where ICU is expected to read the entire text; other rows skip the comparison.
        bool icuReadsIt;
    };
    // First finds a number inside other text: "abc 12" gives 4 to 6, and "1,,2" stops before the
    // doubled separator. Whole counts the surrounding spaces, so " 12 " gives 0 to 4. An unclosed
    // "(12" under format 0 is a positive 12 starting after the bracket. The row with a leading NUL
    // passes its length, since a view made from the pointer alone would be empty. Its literal is
    // split because "\012" would be one octal escape.
    const Case cases[] = {
        {"en-US", -1, u"1,234.5", NumberParseMode::Whole, 0, 1234.5, 0, 7, true},
        {"en-US", -1, u"-12", NumberParseMode::Whole, 0, -12, 0, 3, true},
        {"en-US", -1, u".5", NumberParseMode::Whole, 0, 0.5, 0, 2, true},
        {"en-US", -1, u" 12 ", NumberParseMode::Whole, 0, 12, 0, 4, false},
        {"en-US", -1, u"abc 12", NumberParseMode::First, 0, 12, 4, 6, false},
        {"en-US", -1, u"1,,2", NumberParseMode::First, 0, 1, 0, 1, false},
        {"en-US", -1, u"+12", NumberParseMode::First, 0, 12, 1, 3, false},
        {"en-US", 0, u"(12)", NumberParseMode::First, 0, -12, 0, 4, false},
        {"en-US", 0, u"(12", NumberParseMode::First, 0, 12, 1, 3, false},
        {"en-US", 3, u"12 -", NumberParseMode::First, 0, -12, 0, 4, false},
        {"en-US", 4, u"-12", NumberParseMode::First, 0, 12, 1, 3, false},
        {"en-US", -1, u"(", NumberParseMode::First, status::ParseError, 0, 0, 0, false},
        {"en-US", -1, u"-", NumberParseMode::First, status::ParseError, 0, 0, 0, false},
        {"en-US", -1, u"--", NumberParseMode::Whole, status::ParseError, 0, 0, 0, false},
        {"en-US", -1, u"", NumberParseMode::First, status::IllegalArgumentError, 0, 0, 0, false},
        {"en-US", -1, std::u16string_view(u"\0" "12", 3), NumberParseMode::First, status::ParseError, 0, 0, 0, false},
        {"en-US", -1, u"\uFF11\uFF12", NumberParseMode::Whole, 0, 12, 0, 2, true},
        {"de-DE", -1, u"-1.234,5", NumberParseMode::Whole, 0, -1234.5, 0, 8, true},
        {"fr-FR", -1, u"1\u202F234,5", NumberParseMode::Whole, 0, 1234.5, 0, 7, true},
        {"fr-FR", -1, u"1 234,5", NumberParseMode::Whole, 0, 1234.5, 0, 7, false},
        {"ar-EG", -1, u"\u0661\u066C\u0662\u0663\u0664\u066B\u0665", NumberParseMode::Whole, 0, 1234.5, 0, 7, true},
        {"ar-EG", -1, u"\u061C-\u0664\u0662", NumberParseMode::Whole, 0, -42, 0, 4, true},
        {"en-US", -1, u"\U000104A1\U000104A2", NumberParseMode::Whole, 0, 12, 0, 4, false},
    };
    for (const auto& c : cases) {
        // The index comes from the element's address, so the loop variable must stay a reference;
        // a copy would not lie inside the array.
        SCOPED_TRACE(std::string(c.locale) + " case " + std::to_string(&c - cases));
        auto core = numberCore(c.locale, NumberFormatterKind::Number);
        ASSERT_NE(core, nullptr);
        GlobalizationStatus status = status::NoError;
        if (c.negativeFormat >= 0) {
            core->setIntAttribute(static_cast<int32_t>(NumberIntAttribute::NegativeNumberFormat), c.negativeFormat,
                                  &status);
        }
        int32_t start = 0;
        int32_t end = 0;
        const double value = core->parseNumber(c.text, &start, &end, c.mode, &status);
        EXPECT_EQ(status, c.status);
        // On a failing row the value and range are only fillers and are not checked.
        if (c.status != status::NoError) {
            continue;
        }
        // Exact equality works because the expected values, such as 1234.5 and 0.5, have exact
        // binary forms.
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
        if (c.icuReadsIt) {
            EXPECT_EQ(icuParsedNumber(c.locale, c.text, false), value);
        }
    }
}

// A number at the very end of the given text is read without looking past it.
TEST(NumberParsingTest, StopsAtTheEndOfTheGivenText)
{
    auto core = numberCore("en-US", NumberFormatterKind::Number);
    // The views below end inside this longer text, so reading too far would change the result:
    // after "12" comes another digit, and after "12345" comes ".5".
    const std::u16string backing = u"12345.5)";
    GlobalizationStatus status = status::NoError;
    int32_t start = 0;
    int32_t end = 0;
    EXPECT_EQ(core->parseNumber(std::u16string_view(backing).substr(0, 2), &start, &end, NumberParseMode::Whole,
                                &status),
              12);
    EXPECT_EQ(end, 2);
    // The start is also an input. Here it equals the view's length, so nothing is left to read and
    // the call reports an illegal argument, as it does for an empty text.
    start = 5;
    EXPECT_EQ(core->parseNumber(std::u16string_view(backing).substr(0, 5), &start, &end, NumberParseMode::First,
                                &status),
              0);
    EXPECT_EQ(status, status::IllegalArgumentError);
    // Two hundred digits after the point still give a number.
    const std::u16string longFraction = u"0." + std::u16string(200, u'3');
    // Null range pointers are accepted. The tolerance is about 18 steps between neighbouring
    // doubles near 1/3, leaving room for rounding over many digits.
    EXPECT_NEAR(core->parseNumber(longFraction, nullptr, nullptr, NumberParseMode::Whole, &status), 1.0 / 3, 1e-15);
    // The status still held the error of the call before, so this also shows that a successful
    // parse overwrites it.
    EXPECT_EQ(status, status::NoError);
}

TEST(NumberParsingTest, ReadsAmountsWhoseLayoutTheFormatterAccepts)
{
    struct Case {
        std::u16string_view text;
        int32_t negativeCurrencyFormat;  // -1: the locale's own
        GlobalizationStatus status;
        double value;
        std::u16string_view currency;
        bool icuReadsIt;
    };
    // The negative format decides which layouts count: "($12.50)" is a parse error under the
    // locale's own format but -12.5 under format 0. An amount with no currency is accepted and
    // gives an empty currency text, while a currency with no digits is an error.
    const Case cases[] = {
        {u"$12.50", -1, 0, 12.5, u"$", true},
        {u"-$12.50", -1, 0, -12.5, u"$", true},
        {u" USD 12.50 ", -1, 0, 12.5, u"USD", false},
        {u"12.50", -1, 0, 12.5, u"", false},
        {u"($12.50)", -1, status::ParseError, 0, u"", false},
        {u"($12.50)", 0, 0, -12.5, u"$", false},
        {u"(US$ 12.50)", 14, 0, -12.5, u"US$", false},
        {u"12.50$-", -1, status::ParseError, 0, u"", false},
        {u"$", -1, status::ParseError, 0, u"", false},
        {u"", -1, status::IllegalArgumentError, 0, u"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - cases));
        auto core = numberCore("en-US", NumberFormatterKind::Currency);
        GlobalizationStatus status = status::NoError;
        if (c.negativeCurrencyFormat >= 0) {
            core->setIntAttribute(static_cast<int32_t>(NumberIntAttribute::NegativeCurrencyFormat),
                                  c.negativeCurrencyFormat, &status);
        }
        // The leading x makes an untouched buffer read as "x", so the empty text expected on
        // failure has to be written by the parser.
        char16_t currency[16] = {u'x'};
        const double value = core->parseCurrency(c.text, currency, 16, &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(std::u16string_view(currency), c.status == status::NoError ? c.currency : u"");
        if (c.status == status::NoError) {
            EXPECT_EQ(value, c.value);
        }
        if (c.icuReadsIt) {
            EXPECT_EQ(icuParsedNumber("en_US", c.text, true), value);
        }
    }
    // Egyptian Arabic writes marks beside its sign and digits ("\u061C-" is its negative symbol): its
    // own amounts parse back, as the platform library reads them, and its layouts are "-# $" and "# $".
    {
        auto egyptian = numberCore("ar-EG", NumberFormatterKind::Currency);
        GlobalizationStatus status = status::NoError;
        EXPECT_EQ(egyptian->intAttribute(static_cast<int32_t>(NumberIntAttribute::NegativeCurrencyFormat), &status), 8);
        EXPECT_EQ(egyptian->intAttribute(static_cast<int32_t>(NumberIntAttribute::PositiveCurrencyFormat), &status), 3);
        // The amounts are -1234.50 and 7.00 in Arabic-Indic digits. The currency text keeps its
        // trailing mark but loses the no-break space before it, and the marks before the digits
        // belong to neither.
        const std::u16string_view amounts[] = {
            u"\u061C-\u200F\u0661\u066C\u0662\u0663\u0664\u066B\u0665\u0660\u00A0\u062C.\u0645.\u200F",
            u"\u200F\u0667\u066B\u0660\u0660\u00A0EGP"};
        const std::u16string_view currencies[] = {u"\u062C.\u0645.\u200F", u"EGP"};
        for (size_t i = 0; i < std::size(amounts); ++i) {
            char16_t currency[16] = {u'x'};
            const double value = egyptian->parseCurrency(amounts[i], currency, 16, &status);
            EXPECT_EQ(status, status::NoError) << i;
            EXPECT_EQ(value, icuParsedNumber("ar_EG", amounts[i], true)) << i;
            EXPECT_EQ(std::u16string_view(currency), currencies[i]) << i;
        }
    }
    // A currency text longer than the caller's buffer gives status 13 and an empty buffer.
    auto core = numberCore("en-US", NumberFormatterKind::Currency);
    GlobalizationStatus status = status::NoError;
    // "USD" needs four units with its terminator, so three are one too few, and the value comes
    // back as 0 although the amount itself is readable.
    char16_t small[3] = {u'x', u'x', u'x'};
    EXPECT_EQ(core->parseCurrency(u"USD 12.50", small, 3, &status), 0);
    EXPECT_EQ(status, status::BufferOverflowError);
    EXPECT_EQ(small[0], u'\0');
}

// The currency text, whatever its length, becomes one "$", while signs, brackets and spaces
// outside it stay. The run gives its half-open place in the original affix, or -1 twice when there
// is none: "(US$ " becomes "($ " with run 1 to 4. It reaches from the first currency character to
// the last and swallows what lies between, so "a(b)c-d e" is a single run from 0 to 9.
TEST(NumberParsingTest, ReducesAffixesToTheirShapes)
{
    struct Case {
        std::u16string_view affix;
        std::string_view shape;
        int32_t runStart;
        int32_t runEnd;
    };
    const Case cases[] = {
        {u"$", "$", 0, 1},       {u"-$", "-$", 1, 2},   {u"(US$ ", "($ ", 1, 4},     {u"- $", "- $", 2, 3},
        {u" $)", " $)", 1, 2},   {u"USD ", "$ ", 0, 3}, {u"\u202B-", "-", -1, -1},   {u"$ -", "$ -", 0, 1},
        {u"", "", -1, -1},       {u"(", "(", -1, -1},   {u"a(b)c-d e", "$", 0, 9},
        // Bidi marks beside a sign or the digits are no part of the layout; after a currency text they
        // belong to it.
        {u"\u200F", "", -1, -1}, {u"-\u200F", "-", -1, -1}, {u"\u200E$ ", "$ ", 1, 2},
        {u"\u00A0EGP\u200F", " $", 1, 5},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that the run of one row cannot pass for the result of the
        // next.
        AffixCurrencyRun run;
        EXPECT_EQ(affixShape(c.affix, u"-", &run), c.shape) << static_cast<int>(&c - cases);
        EXPECT_EQ(run.start, c.runStart) << static_cast<int>(&c - cases);
        EXPECT_EQ(run.end, c.runEnd) << static_cast<int>(&c - cases);
    }
}

} // namespace
} // namespace lumio::locale
