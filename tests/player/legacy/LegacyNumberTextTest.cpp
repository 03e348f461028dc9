/*
 * Numbers are turned into text and back by the legacy rules: integers in a radix, decimal texts,
 * and doubles written with fifteen digits. In most tests a fixed table first pins the rules
 * peculiar to these functions, and seeded random values are then compared with an independent
 * oracle: Python, strtod or to_chars. Where a function has an 8-bit and a UTF-16 form, both get
 * the same input and must agree. The tests share no state, and texts returned as allocated buffers
 * are given back with systemFree.
 */
#include "player/legacy/LegacyNumberText.h"

#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyNumberFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <cstdio>
#include <sstream>
#include <random>
#include <string>

namespace lumio {
namespace {

// The lenient reader takes digits up to the first other character, while the strict one needs
// digits to the end: "12abc" gives 12 to the first and is refused by the second. Neither skips a
// "0x", so "0x1f" in radix 16 reads as the 0 before the x.
TEST(LegacyNumberTextTest, FormsAndRadixReads) {
    // A lenient failure has two outcomes. A character that is no digit where the first digit
    // belongs stores 0, as "8" in radix 8 does. A text that ends before a digit, or a radix
    // outside 2 to 36, stores nothing.
    struct Case {
        std::string text;
        int radix;
        bool lenientRead;  // the lenient reader's answer
        int32_t value;     // what it stores (out stays 99 when nothing is stored)
        bool strictRead;   // the strict reader's answer; it stores value only when true
    } cases[] = {
        {"  -ff", 16, true, -255, true},      {"12abc", 10, true, 12, false},  {"z", 36, true, 35, true},
        {"Z", 36, true, 35, true},            {"8", 8, false, 0, false},       {"", 10, false, 99, false},
        {"10", 1, false, 99, false},          {"10", 37, false, 99, false},    {"\t\n\r +7", 10, true, 7, true},
        {"\v7", 10, false, 0, false},         {"-", 10, false, 99, false},     {"  ", 10, false, 99, false},
        {"+-1", 10, false, 0, false},         {"0x1f", 16, true, 0, false},    {"101012", 2, true, 21, false},
        {"777", 8, true, 511, true},          {" 1 2", 10, true, 1, false},
        // 32-bit arithmetic that wraps, digit by digit.
        {"4294967297", 10, true, 1, true},    {"2147483648", 10, true, INT32_MIN, true},
        {"-2147483649", 10, true, INT32_MAX, true}, {"18446744073709551617", 10, true, 1, true},
    };
    for (const Case& c : cases) {
        int32_t lenient = 99;
        EXPECT_EQ(parseIntRadix(c.text, &lenient, c.radix, false), c.lenientRead) << '"' << c.text << "\" " << c.radix;
        EXPECT_EQ(lenient, c.value) << '"' << c.text << "\" " << c.radix;
        int32_t strict = 99;
        EXPECT_EQ(parseIntRadix(c.text, &strict, c.radix, true), c.strictRead) << c.text;
        // A strict failure stores nothing, even where the lenient reader stores 0 or a leading
        // part.
        EXPECT_EQ(strict, c.strictRead ? c.value : 99) << c.text;
        // The UTF-16 reader answers the same for the same units.
        const std::u16string units(c.text.begin(), c.text.end());
        // Widening the text unit by unit is right because the cases are all ASCII.
        int32_t wide = 99;
        EXPECT_EQ(parseIntRadix16(units, &wide, c.radix, false), c.lenientRead) << c.text;
        EXPECT_EQ(wide, c.value) << c.text;
    }
    // Digit values of every code unit around the digit and letter ranges.
    for (uint32_t c = 0; c < 0x180; ++c) {
        const bool decimal = c >= '0' && c <= '9';
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        // '7' gives 7, 'a' and 'A' both give 10, 'z' gives 35. The value does not depend on a
        // radix, so the readers must compare it with theirs.
        const int expected = decimal ? int(c - '0') : lower ? int(c - 'a' + 10) : upper ? int(c - 'A' + 10) : -1;
        EXPECT_EQ(digitValue(c), expected) << c;
    }
    bool negative = false;
    EXPECT_EQ(parseSign(skipSpaces(" \t-12"), &negative), "12");
    EXPECT_TRUE(negative);
    // The flag is still true from the check before, so parseSign must also write it when it finds
    // no sign. A vertical tab is not skipped as space, which leaves the plus sign out of its
    // reach.
    EXPECT_EQ(parseSign(skipSpaces("\v+1"), &negative), "\v+1");
    EXPECT_FALSE(negative);
    // Units past ASCII are no digits, even where their low byte would be.
    int32_t wide = 99;
    // The low byte of 0x0131 is 0x31, the digit 1, so a reader that cut units to bytes would
    // answer 71.
    EXPECT_TRUE(parseIntRadix16(u"7\u0131", &wide, 10, false));
    EXPECT_EQ(wide, 7);
    EXPECT_FALSE(parseIntRadix16(u"\u0131", &wide, 36, false));

    // The hex form is only a prefix: "-0X" and "+0xg" have it with no valid digit behind, so a
    // caller must still check the read. The octal form covers the whole text, a 0 followed by
    // octal digits alone, so "08" and "017 " lack it. Neither form allows leading space.
    struct Form {
        const char* text;
        bool hex;
        bool octal;
    } forms[] = {
        {"0x1", true, false}, {"-0X", true, false}, {"+0xg", true, false}, {" 0x1", false, false},
        {"x1", false, false}, {"0", false, true},   {"-0", false, true},   {"+017", false, true},
        {"08", false, false}, {"017 ", false, false}, {"", false, false}, {"-", false, false},
    };
    for (const Form& f : forms) {
        EXPECT_EQ(isHexNumberText(f.text), f.hex) << '"' << f.text << '"';
        EXPECT_EQ(isOctalNumberText(f.text), f.octal) << '"' << f.text << '"';
    }
}

// Python's int(text, radix) wrapped to 32 bits as the oracle, on the texts where its rules and ours
// agree: optional leading white space of the four kinds both skip, an optional sign, digits only. Octal-form texts are read in radix 8 and hex-form texts past their "0x" in radix 16,
// as the text-to-number conversion reads them.
TEST(LegacyNumberTextTest, RadixReadsAgreeWithPython) {
    // The shell gets the script in single quotes, so it must not contain one. The value line wraps
    // to signed 32 bits: 2147483648 plus 2^31 is 2^32, which leaves 0, and taking 2^31 off gives
    // -2147483648. Spaces are printed as '_' and repr escapes the other white space, so the four
    // fields of a line can be split at spaces.
    const char* script =
        "import random\n"
        "r = random.Random(26)\n"
        "digits = \"0123456789abcdefghijklmnopqrstuvwxyz\"\n"
        "for n in range(3000):\n"
        "    radix = r.randint(2, 36)\n"
        "    body = \"\".join(r.choice(digits[:radix]) for _ in range(r.randint(1, 12)))\n"
        "    if r.random() < 0.5: body = body.upper()\n"
        "    text = \"\".join(r.choice(\" \\t\\n\\r\") for _ in range(r.randint(0, 2))) + r.choice([\"\", \"-\", \"+\"]) + body\n"
        "    kind = \"r\"\n"
        "    if n % 3 == 1: radix, text, kind = 8, r.choice([\"\", \"-\", \"+\"]) + \"0\" + \"\".join(r.choice(\"01234567\") for _ in range(r.randint(0, 16))), \"o\"\n"
        "    if n % 3 == 2: radix, text, kind = 16, r.choice([\"\", \"-\"]) + \"0\" + r.choice(\"xX\") + \"\".join(r.choice(\"0123456789abcdefABCDEF\") for _ in range(r.randint(1, 13))), \"h\"\n"
        "    value = (int(text, radix) + 2**31) % 2**32 - 2**31\n"
        "    print(kind, radix, repr(text).replace(\" \", \"_\"), value)\n";
    std::FILE* pipe = popen(("python3 -c '" + std::string(script) + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> chunk{};
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr) output += chunk.data();
    // The exit status is known only after the output is read to its end. A shell that cannot find
    // python3 reports a non-zero status.
    if (pclose(pipe) != 0) GTEST_SKIP() << "python3 is not available";

    std::istringstream lines(output);
    std::string kind, quoted;
    int radix = 0;
    long long expected = 0;
    int checked = 0;
    while (lines >> kind >> radix >> quoted >> expected) {
        // repr's quotes and escapes undone: '_' for space, \t \n \r.
        std::string text;
        // Starts after the opening quote and stops before the closing one.
        for (size_t i = 1; i + 1 < quoted.size(); ++i) {
            if (quoted[i] == '_') {
                text += ' ';
            } else if (quoted[i] == '\\') {
                // Steps over the escaped letter as well. Only t, n and r can occur, because the
                // script draws no other character that repr escapes.
                const char e = quoted[++i];
                text += e == 't' ? '\t' : e == 'n' ? '\n' : '\r';
            } else {
                text += quoted[i];
            }
        }
        if (kind == "h") {
            ASSERT_TRUE(isHexNumberText(text)) << text;
            const bool negative = text[0] == '-';
            int32_t magnitude = 0;
            // Drops "-0x" or "0x"; the script gives hex texts no plus sign. The digits are read
            // without their sign, which is applied afterwards.
            ASSERT_TRUE(parseIntRadix(text.substr(negative ? 3 : 2), &magnitude, 16, true)) << text;
            // Negated as unsigned, because the magnitude can be INT32_MIN: 0 - 0x80000000 is again
            // 0x80000000, where a signed negation would overflow.
            EXPECT_EQ(static_cast<int32_t>(negative ? 0u - static_cast<uint32_t>(magnitude) : static_cast<uint32_t>(magnitude)), expected)
                << text;
        } else {
            if (kind == "o") {
                EXPECT_TRUE(isOctalNumberText(text)) << text;
            }
            int32_t value = 0;
            ASSERT_TRUE(parseIntRadix(text, &value, radix, true)) << '"' << text << "\" " << radix;
            EXPECT_EQ(value, expected) << '"' << text << "\" " << radix;
        }
        ++checked;
    }
    // The loop ends at the first line it cannot split, so without this bound a changed output
    // format would pass with few comparisons or none.
    EXPECT_GT(checked, 2500);
}

// The legacy text of a number in both widths, which must agree.
std::string legacyNumberText(double value) {
    // The caller owns the returned buffer, so the text is copied before it is freed.
    char* text = doubleToString(value);
    std::string result(text);
    pelgc::systemFree(text);
    // The writer is given no length, so the buffer must have room for the longest text.
    char16_t units[kLegacyNumberTextUnits];
    doubleToString16(units, 0, 15, value);
    EXPECT_EQ(std::u16string(units), std::u16string(result.begin(), result.end())) << result;
    return result;
}

// The sum 0.1 + 0.2 is 0.30000000000000004; fifteen digits make it 0.300000000000000, and dropping
// the zeros leaves "0.3". The exponent form depends on the value before rounding: 1e15 is written
// "1e+15", but 999999999999999.9 is below the limit and becomes "1000000000000000". Negative zero
// loses its sign.
TEST(LegacyNumberTextTest, NumbersFormatWithFifteenDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123.456, "123.456"},
        {1e15, "1e+15"},
        {1e21, "1e+21"},
        {123456789012, "123456789012"},
        {2147483648.0, "2147483648"},
        {-2147483648.0, "-2147483648"},
        {2147483647, "2147483647"},
        {0.00001, "0.00001"},
        {0.000015, "0.000015"},
        {0.000001, "1e-6"},
        {1.5e-7, "1.5e-7"},
        {0.1 + 0.2, "0.3"},
        {100000000000000.5, "100000000000001"},
        {999999999999999.9, "1000000000000000"},
        {1.7976931348623157e308, "1.79769313486231e+308"},
        {4.9406564584124654e-324, "4.94065645841247e-324"},
        {-0.0, "0"},
        {-1.5, "-1.5"},
        {-1e-7, "-1e-7"},
        {-1.5e300, "-1.5e+300"},
        {4.5, "4.5"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(legacyNumberText(c.value), c.text) << c.value;
}

// The C library's strtod reads each text back: it names the number to 15 significant digits, in the
// exponent form exactly outside 10^-5 .. 10^15, with no trailing zeros.
TEST(LegacyNumberTextTest, FormattedNumbersReadBackWithinFifteenDigits) {
    std::mt19937_64 random(110);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    // The low end reaches below the smallest normal double, near 2.2e-308.
    std::uniform_int_distribution<int> exponent(-320, 300);
    for (int i = 0; i < 20000; ++i) {
        const double value = (i % 2 == 0 ? 1 : -1) * mantissa(random) * std::pow(10.0, exponent(random));
        if (!std::isfinite(value) || value == 0) continue;
        const std::string text = legacyNumberText(value);
        char* end = nullptr;
        const double back = std::strtod(text.c_str(), &end);
        ASSERT_EQ(*end, 0) << text;
        // Rounding to fifteen digits is off by at most half a unit in the last one, a relative
        // 5e-15 for a mantissa near 1. The bound allows three times that.
        EXPECT_LE(std::fabs(back - value), std::fabs(value) * 1.5e-14) << text << " for " << value;
        const double magnitude = std::fabs(back);
        const bool exponentForm = text.find('e') != std::string::npos;
        // Close to a limit either form passes, because the value read back can lie on the other
        // side of it from the value that was written.
        if (magnitude >= 1.0000000000001e15 || magnitude < 0.99999999999999e-5) {
            EXPECT_TRUE(exponentForm) << text;
        }
        if (magnitude < 0.99999999999999e15 && magnitude >= 1.0000000000001e-5) {
            EXPECT_FALSE(exponentForm) << text;
        }
        // Cut before the exponent, so the zeros of "e+300" are not taken for trailing ones.
        const std::string digits = text.substr(0, text.find('e'));
        // Without a point, final zeros give the number its size and must stay.
        if (digits.find('.') != std::string::npos) {
            EXPECT_NE(digits.back(), '0') << text;
        }
        size_t significant = 0;
        // Counting starts at the first digit that is not zero: "-0.00012" has two significant
        // digits.
        for (const char c : digits.substr(digits.find_first_not_of("-0.") == std::string::npos ? 0 : digits.find_first_not_of("-0."))) {
            if (c >= '0' && c <= '9') ++significant;
        }
        EXPECT_LE(significant, 15u) << text;
    }
}

TEST(LegacyNumberTextTest, DecimalTextsReadByVersionRules) {
    // A second point is passed over by the lenient reader, so "1.2.3" gives 1.23. An exponent mark
    // without digits counts as no exponent even in strict reading, but at least one digit must
    // come before it. Space may lead but not trail in strict reading. "0e400" must stay 0,
    // although a zero multiplied by an infinite power of ten would be NaN.
    const struct {
        const char* text;
        bool lenientRead;
        bool strictRead;
        double value;
    } cases[] = {
        {"1.2.3", true, false, 1.23},   {"12abc", true, false, 12},   {"1e", true, true, 1},
        {".5", true, true, 0.5},        {".", false, false, 0},       {"", false, false, 0},
        {" \t\r\n-2.5e3", true, true, -2500}, {"+12E-1", true, true, 1.2}, {"-", false, false, 0},
        {"1e+", true, true, 1},         {"5.", true, true, 5},        {"\v1", false, false, 0},
        {"0e400", true, true, 0},       {"1e400", true, true, std::numeric_limits<double>::infinity()},
        {"1e-400", true, true, 0},      {"12 ", true, false, 12},     {"e5", false, false, 0},
        // Exponents past 32 bits stay out of range instead of wrapping.
        {"1e4294967297", true, true, std::numeric_limits<double>::infinity()}, {"1e-4294967295", true, true, 0},
    };
    for (const auto& c : cases) {
        double lenient = 99;
        // 99 must survive a failed read: nothing is stored then, not even the 12 of "12abc" in
        // strict reading.
        EXPECT_EQ(parseNumber(c.text, &lenient, false), c.lenientRead) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(lenient, c.lenientRead ? c.value : 99) << '"' << c.text << '"';
        double strict = 99;
        EXPECT_EQ(parseNumber(c.text, &strict, true), c.strictRead) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(strict, c.strictRead ? c.value : 99) << '"' << c.text << '"';
    }
    // strtod as the oracle for plain decimal texts: each digit's own power of ten keeps the sum within
    // a few units of the last place.
    std::mt19937_64 random(55);
    for (int i = 0; i < 5000; ++i) {
        // At most eleven digits, few enough for a double to hold their integer value exactly.
        std::string text = std::to_string(random() % 100000000000ULL);
        // The point may land at either end, so texts that begin or end with it are covered too.
        text.insert(random() % (text.size() + 1), ".");
        // Exponents from -60 to 59 keep the value well inside the range of a double.
        text += "e" + std::to_string(static_cast<int>(random() % 120) - 60);
        double value = 0;
        ASSERT_TRUE(parseNumber(text, &value, true)) << text;
        const double expected = std::strtod(text.c_str(), nullptr);
        EXPECT_LE(std::fabs(value - expected), std::fabs(expected) * 1e-15) << text;
    }
}

TEST(LegacyNumberTextTest, IntegersWriteInEveryRadix) {
    const struct {
        int64_t value;
        int radix;
        const char* text;  // null: refused
    } cases[] = {
        {-255, 16, "-ff"}, {0, 2, "0"}, {35, 36, "z"}, {INT64_MIN, 10, "-9223372036854775808"}, {5, 1, nullptr}, {5, 37, nullptr},
    };
    for (const auto& c : cases) {
        char* text = intToStringRadix(c.value, c.radix);
        if (c.text == nullptr) {
            // A radix outside 2 to 36 answers null rather than an empty text.
            EXPECT_EQ(text, nullptr) << c.radix;
            char16_t units[40];
            // The rows that get here have radix 1 or 37, so the UTF-16 writer must answer false.
            EXPECT_EQ(intToString16Radix(static_cast<int32_t>(c.value), units, c.radix), c.radix >= 2 && c.radix <= 36);
        } else {
            EXPECT_STREQ(text, c.text);
        }
        pelgc::systemFree(text);
    }
    // std::to_chars as the oracle, both widths, the extremes included.
    std::mt19937_64 random(36);
    for (int i = 0; i < 4000; ++i) {
        const int radix = 2 + static_cast<int>(random() % 35);
        // The first two rounds take the extremes. Later ones shift by 0 to 63 bits, so short and
        // long numbers both occur; unshifted values can be negative.
        const auto value = static_cast<int64_t>(i < 2 ? (i == 0 ? INT64_MIN : INT64_MAX) : random() >> (random() % 64));
        // The longest text is INT64_MIN in radix 2: a sign, 64 digits and the closing zero, 66
        // characters.
        char expected[72];
        *std::to_chars(expected, expected + sizeof expected - 1, value, radix).ptr = 0;
        char* text = intToStringRadix(value, radix);
        EXPECT_STREQ(text, expected) << value << " in " << radix;
        pelgc::systemFree(text);
        // Keeps the low 32 bits, so negative values are common here even when the wide value is
        // positive.
        const auto narrow = static_cast<int32_t>(i < 2 ? (i == 0 ? INT32_MIN : INT32_MAX) : value);
        *std::to_chars(expected, expected + sizeof expected - 1, narrow, radix).ptr = 0;
        // Room for a sign, 32 binary digits and the closing zero, 34 units.
        char16_t units[40];
        ASSERT_TRUE(intToString16Radix(narrow, units, radix));
        EXPECT_EQ(std::u16string(units), std::u16string(expected, expected + std::strlen(expected))) << narrow;
    }
}

}  // namespace
}  // namespace lumio
