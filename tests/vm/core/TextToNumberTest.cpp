#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "tests/vm/core/NumberTextFixtures.h"
#include "vm/core/NumericUtil.h"

using vexcore::DoubleToTextMode;
using vexcore::NumberConversionSwitches;
using vexcore::NumericUtil;

namespace {

constexpr double positiveInfinity = std::numeric_limits<double>::infinity();
constexpr NumberConversionSwitches bounded{.numberParseBounded = true};
// The exact digits of 2^-1075, half of the smallest subnormal.
constexpr const char* halfSmallestSubnormal =
    "2.4703282292062327208828439643411068618252990130716238221279284125033775363510437593264991818081"
    "799618989828234772285886546332835517796989819938739800539093906315035659515570226392290858392449"
    "105184435931802849936536152500319370457678249219365623669863658480757001585769269903706311928279"
    "558551332927834338409351978015531246597263579574622766465272827220056374006485499977096599470454"
    "020828166226237857393450736339007967761930577506740176324673600968951340535537458516661134223766"
    "678604162159680461914467291840300530057530849048765391711386591646239524912623653881879636239373"
    "280423891018672348497668235089863388587925628302755995657524455507255189313690836254779186948667"
    "994968324049705821028513185451396213837722826145437693412532098591327667236328125";

// The same text as 8-bit and as 16-bit units: both readers must agree.
std::u16string widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

std::optional<double> parse(std::string_view text, bool strict, NumberConversionSwitches switches = {}) {
    std::optional<double> narrow = NumericUtil::stringToDouble(text, strict, switches);
    std::optional<double> wide = NumericUtil::stringToDouble(widen(text), strict, switches);
    EXPECT_EQ(narrow.has_value(), wide.has_value()) << text;
    if (narrow && wide) {
        EXPECT_EQ(std::bit_cast<uint64_t>(*narrow), std::bit_cast<uint64_t>(*wide)) << text;
    }
    return narrow;
}

double toNumber(std::string_view text) {
    double narrow = NumericUtil::stringToNumber(text);
    double wide = NumericUtil::stringToNumber(widen(text));
    EXPECT_EQ(std::bit_cast<uint64_t>(narrow), std::bit_cast<uint64_t>(wide)) << text;
    return narrow;
}

double parseInteger(std::string_view text, int radix, bool strict = false) {
    double narrow = NumericUtil::parseIntegerText(text, radix, strict);
    double wide = NumericUtil::parseIntegerText(widen(text), radix, strict);
    EXPECT_EQ(std::bit_cast<uint64_t>(narrow), std::bit_cast<uint64_t>(wide)) << text;
    return narrow;
}

// Tells +0 from -0 and takes NaN as equal to NaN.
void expectSame(double actual, double expected, std::string_view text) {
    EXPECT_EQ(std::bit_cast<uint64_t>(actual), std::bit_cast<uint64_t>(expected))
        << text << ": got " << actual << ", expected " << expected;
}

struct ParseCase {
    const char* text;
    std::optional<double> strict;
    std::optional<double> loose;
};

TEST(TextToNumberTest, DecimalTexts) {
    const ParseCase cases[] = {
        {"", 0.0, std::nullopt},
        {"  ", 0.0, std::nullopt},
        {"1.", 1.0, 1.0},
        {".5", 0.5, 0.5},
        {".", std::nullopt, std::nullopt},
        {"-.", std::nullopt, std::nullopt},
        {"1e", 1.0, 1.0},
        {"1e+", 1.0, 1.0},
        {"1e-", std::nullopt, std::nullopt},
        {"1e-x", std::nullopt, 1.0},
        {"e5", std::nullopt, std::nullopt},
        {"1E3", 1000.0, 1000.0},
        {"  -12.5e-1  ", -1.25, -1.25},
        {"+7", 7.0, 7.0},
        {"-0", -0.0, -0.0},
        {"Inf", std::nullopt, std::nullopt},
        {"infinity", std::nullopt, std::nullopt},
        {"Infinityx", std::nullopt, std::nullopt},
        {"Infinity x", positiveInfinity, positiveInfinity},
        {"-Infinity", -positiveInfinity, -positiveInfinity},
        {"  +Infinity  ", positiveInfinity, positiveInfinity},
        {"0x1F", std::nullopt, 0.0},
        {"12abc", std::nullopt, 12.0},
        {"12 34", std::nullopt, 12.0},
        {"1.5.3", std::nullopt, 15.3},  // the loose reread runs on past the second point
    };
    for (const ParseCase& c : cases) {
        std::optional<double> strict = parse(c.text, true);
        std::optional<double> loose = parse(c.text, false);
        ASSERT_EQ(strict.has_value(), c.strict.has_value()) << '"' << c.text << "\" strict";
        ASSERT_EQ(loose.has_value(), c.loose.has_value()) << '"' << c.text << "\" loose";
        if (strict) expectSame(*strict, *c.strict, c.text);
        if (loose) expectSame(*loose, *c.loose, c.text);
    }
    // With the bounded switch the loose reread stops at the end of the number.
    expectSame(*parse("1.5.3", false, bounded), 1.5, "1.5.3 bounded");
    expectSame(*parse("12.34.", false, bounded), 12.34, "12.34. bounded");
    expectSame(*parse("12.34.", false), 1234, "12.34.");
}

// 8-bit texts read in place by the standard reader when their number stands whole; seeded texts of
// every shape (leading zeros, long and over-long mantissas, second points, empty, signed and huge
// exponents, trailing text) read the same as their 16-bit twins, which always take the long way.
TEST(TextToNumberTest, EightBitTextsReadAsTheirSixteenBitTwins) {
    uint32_t seed = 1729;
    auto below = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    auto digits = [&](std::string& out, uint32_t most) {
        const uint32_t count = below(8) == 0 ? 790 + below(30) : below(most + 1);
        for (uint32_t i = 0; i < count; ++i) out += static_cast<char>('0' + (below(3) == 0 ? 0 : below(10)));
    };
    const char* tails[] = {"", "", "", " ", "x", ".", ".5", "e", "e+", "e-", " 7", "\t"};
    for (int n = 0; n < 4000; ++n) {
        std::string text = below(4) == 0 ? " " : "";
        if (below(3) == 0) text += below(2) == 0 ? "-" : "+";
        digits(text, 20);
        if (below(2) == 0) {
            text += '.';
            digits(text, 20);
        }
        if (below(2) == 0) {
            text += below(2) == 0 ? 'e' : 'E';
            if (below(2) == 0) text += below(2) == 0 ? "-" : "+";
            digits(text, below(6) == 0 ? 25 : 3);
        }
        text += tails[below(sizeof tails / sizeof tails[0])];
        for (const bool strict : {false, true}) {
            (void)parse(text, strict);
            (void)parse(text, strict, bounded);
        }
    }
}

// Short decimals (at most 15 digits, a power of ten within 22 of zero: one exact multiplication or
// division) and their neighbours just outside (16 digits, powers 23 and -23, longer texts), with
// points at either end, signed exponents and trailing spaces or text: each reads as the C library's
// strtod rounds it and as its 16-bit twin.
TEST(TextToNumberTest, ShortDecimalsReadAsTheLibraryRoundsThem) {
    uint32_t seed = 4242;
    auto below = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const char* tails[] = {"", "", "", "  ", "\t", "x", "e", "e+"};
    for (int n = 0; n < 20000; ++n) {
        std::string number;
        const uint32_t count = 1 + below(16);
        const uint32_t point = below(count + 2);  // count + 1: no point
        for (uint32_t i = 0; i < count; ++i) {
            if (i == point) number += '.';
            number += static_cast<char>('0' + (i == 0 && below(4) == 0 ? 0 : below(10)));
        }
        if (point == count) number += '.';
        const bool exponent = below(2) == 0;
        if (exponent) {
            number += below(2) == 0 ? 'e' : 'E';
            const uint32_t sign = below(3);
            if (sign > 0) number += sign == 1 ? '-' : '+';
            number += std::to_string(below(30));
        }
        const std::string tail = tails[below(sizeof tails / sizeof tails[0])];
        const std::string text = (below(3) == 0 ? "-" : "") + number + tail;
        const std::optional<double> loose = parse(text, false);
        ASSERT_TRUE(loose.has_value()) << text;
        expectSame(*loose, std::strtod(text.c_str(), nullptr), text);
        const std::optional<double> strict = parse(text, true);
        // "1e" and "1e+" read as 1.
        const bool whole = tail.find_first_not_of(" \t") == std::string::npos || (!exponent && tail[0] == 'e');
        ASSERT_EQ(strict.has_value(), whole) << text;
        if (strict) expectSame(*strict, *loose, text);
    }
    const ParseCase edges[] = {
        {"999999999999999", 999999999999999.0, 999999999999999.0},
        {"9007199254740993", 9007199254740992.0, 9007199254740992.0},  // 16 digits: rounds to even
        {"1e22", 1e22, 1e22},
        {"1e23", 1e23, 1e23},
        {"1e-22", 1e-22, 1e-22},
        {"123456789012345e-22", 123456789012345e-22, 123456789012345e-22},
        {"0.000000000000000000000001", 1e-24, 1e-24},
        {"5.e3", 5000.0, 5000.0},
        {".5e-1", 0.05, 0.05},
        {"00000000000001.5", 1.5, 1.5},
        {"-0.0e5", -0.0, -0.0},
        {"1e0000000000000000000002", 100.0, 100.0},
    };
    for (const ParseCase& c : edges) {
        expectSame(*parse(c.text, true), *c.strict, c.text);
        expectSame(*parse(c.text, false), *c.loose, c.text);
    }
}

TEST(TextToNumberTest, ZeroUnitEndsTheText) {
    using namespace std::string_view_literals;
    expectSame(*parse("12\0" "34"sv, true), 12, "12<0>34");
    expectSame(*parse("1.5\0" "x"sv, true), 1.5, "1.5<0>x");
    expectSame(*parse("2e3\0" "9"sv, true), 2000, "2e3<0>9");
}

TEST(TextToNumberTest, SpacesIncludeTheUnicodeSpaces) {
    const char16_t spaces[] = {9, 10, 11, 12, 13, 32, 0x2000, 0x2005, 0x200A, 0x200B, 0x2028, 0x2029, 0x205F, 0x3000};
    for (char16_t space : spaces) {
        std::u16string text = std::u16string(2, space) + u"42" + space;
        EXPECT_EQ(NumericUtil::stringToNumber(text), 42) << static_cast<int>(space);
        EXPECT_EQ(NumericUtil::skipSpaces(text, 0), 2);
    }
    // Not spaces here: no-break space, the ogham mark, the byte order mark, U+200C.
    for (char16_t other : {u'\u00A0', u'\u1680', u'\uFEFF', u'\u200C'}) {
        std::u16string text = other + std::u16string(u"42");
        EXPECT_TRUE(std::isnan(NumericUtil::stringToNumber(text))) << static_cast<int>(other);
    }
    EXPECT_EQ(NumericUtil::skipSpaces(std::string_view("  x"), 1), 2);
    EXPECT_EQ(NumericUtil::skipSpaces(std::string_view("   "), 0), 3);
}

TEST(TextToNumberTest, CorrectRoundingAtTheLimits) {
    // The largest double's own text, and the texts around the overflow threshold.
    expectSame(*parse("1.7976931348623157e308", true), std::numeric_limits<double>::max(), "max");
    expectSame(*parse("1.7976931348623158e308", true), std::numeric_limits<double>::max(), "max up");
    expectSame(*parse("1.7976931348623159e308", true), positiveInfinity, "above max");
    // Halfway between the smallest subnormal and 0 rounds to even (0); a hair above rounds up.
    expectSame(*parse(std::string(halfSmallestSubnormal) + "e-324", true), 0.0, "half of the smallest subnormal");
    expectSame(*parse(std::string(halfSmallestSubnormal) + "000001e-324", true), 4.9406564584124654e-324, "just above half");
    // 2^53 + 1 is halfway: ties to even, and any later non-zero digit decides upwards.
    expectSame(*parse("9007199254740993", true), 9007199254740992.0, "2^53+1");
    expectSame(*parse("9007199254740993.000000000000000000000000000000000001", true), 9007199254740994.0, "2^53+1+");
    // Past the kept digits only whether something non-zero follows counts, and it still decides a tie.
    std::string tie = "9007199254740993." + std::string(880, '0');
    expectSame(*parse(tie, true), 9007199254740992.0, "long tie");
    expectSame(*parse(tie + "1", true), 9007199254740994.0, "long tie and a far digit");
    // Thousands of digits: kept digits bounded, the value still right, and no hang.
    std::string many = "0." + std::string(5000, '3');
    expectSame(*parse(many, true), 1.0 / 3, "many threes");
    std::string longInteger = "1" + std::string(400, '0');
    expectSame(*parse(longInteger, true), positiveInfinity, "1e400 written out");
    expectSame(*parse("0." + std::string(400, '0') + "1", true), 0.0, "1e-401 written out");
}

TEST(TextToNumberTest, HugeExponentsSaturate) {
    expectSame(*parse("1e4294967297", true), positiveInfinity, "exponent past 32 bits");
    expectSame(*parse("1e-4294967297", true), 0.0, "negative exponent past 32 bits");
    expectSame(*parse("-1e99999999999999999999999", true), -positiveInfinity, "very long exponent");
    expectSame(*parse("0e99999", true), 0.0, "zero with a large exponent");
    expectSame(*parse("0.0000001e7", true), 1.0, "fraction and exponent cancel");
}

TEST(TextToNumberTest, ToNumberFallsBackToTheIntegerParse) {
    EXPECT_EQ(toNumber(""), 0);
    EXPECT_EQ(toNumber("0x1F"), 31);
    EXPECT_EQ(toNumber("-0x10"), -16);
    EXPECT_EQ(toNumber(" 0XfF "), 255);
    EXPECT_TRUE(std::isnan(toNumber("0x")));
    EXPECT_TRUE(std::isnan(toNumber("0x1G")));
    EXPECT_TRUE(std::isnan(toNumber("12abc")));
    EXPECT_TRUE(std::isnan(toNumber("abc")));
}

TEST(TextToNumberTest, IntegerParse) {
    EXPECT_EQ(parseInteger("0x20000000000001", 0), 9007199254740992.0);
    EXPECT_EQ(parseInteger("0x20000000000003", 0), 9007199254740996.0);
    EXPECT_EQ(parseInteger("0x20000000000001000000000000000001", 0), std::ldexp(0x20000000000002, 72));
    EXPECT_EQ(parseInteger("Z", 36), 35);
    EXPECT_EQ(parseInteger("z", 36), 35);
    EXPECT_TRUE(std::isnan(parseInteger("1", 37)));
    EXPECT_TRUE(std::isnan(parseInteger("1", 1)));
    EXPECT_EQ(parseInteger("0x10", 10), 0);
    EXPECT_EQ(parseInteger("0x10", 16), 16);
    EXPECT_EQ(parseInteger("  -101", 2), -5);
    EXPECT_EQ(parseInteger("123", 0), 123);
    EXPECT_EQ(parseInteger("12abc", 10), 12);
    EXPECT_TRUE(std::isnan(parseInteger("12abc", 10, true)));
    EXPECT_EQ(parseInteger("12  ", 10, true), 12);
    EXPECT_TRUE(std::isnan(parseInteger("", 10)));
    EXPECT_TRUE(std::isnan(parseInteger("-", 10)));
    expectSame(parseInteger("-0", 10), -0.0, "-0");
    // More bits than any big integer holds: the exact recompute gives up at Infinity.
    EXPECT_EQ(parseInteger("0x" + std::string(2000, 'f'), 0), positiveInfinity);
    EXPECT_EQ(parseInteger("0x" + std::string(2000, '0') + "1", 0), 1);
}

// Every text the reference engine printed, and every text we print in full (the cut exponential
// mantissas aside), reads back as the same double.
TEST(TextToNumberTest, ReferenceTextsRoundTrip) {
    auto rows = numbertextfixtures::readShortestTable();
    ASSERT_GT(rows.size(), 5000u);
    int failures = 0;
    for (const auto& row : rows) {
        std::string ours(NumericUtil::doubleToText(DoubleToTextMode::shortest, 15, row.value).view());
        bool oursIsCut = ours.find("e+") != std::string::npos && ours != row.engineText;
        for (const std::string* text : {&row.engineText, static_cast<const std::string*>(&ours)}) {
            if (text == &ours && oursIsCut) continue;
            std::optional<double> back = NumericUtil::stringToDouble(*text, true);
            double expected = row.value == 0 ? 0.0 : row.value;  // -0 prints as "0"
            if ((!back || std::bit_cast<uint64_t>(*back) != std::bit_cast<uint64_t>(expected)) && ++failures <= 20) {
                ADD_FAILURE() << row.hex << ": " << *text << " reads back as " << (back ? *back : -1);
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
