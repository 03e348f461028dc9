#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "tests/vm/core/NumberTextFixtures.h"
#include "vm/core/DigitGenerator.h"
#include "vm/core/DoubleFormatter.h"
#include "vm/core/NumericUtil.h"

using vexcore::DigitGenerator;
using vexcore::DoubleToTextMode;
using vexcore::NumericUtil;

namespace {

constexpr double smallestSubnormal = 4.9406564584124654e-324;
constexpr double largest = std::numeric_limits<double>::max();
std::string text(DoubleToTextMode mode, int count, double value) {
    return std::string(NumericUtil::doubleToText(mode, count, value).view());
}

std::string shortest(double value) { return text(DoubleToTextMode::shortest, 15, value); }
std::string fixed(double value, int count) { return text(DoubleToTextMode::fixed, count, value); }
std::string precision(double value, int count) { return text(DoubleToTextMode::precision, count, value); }
std::string exponential(double value, int count) { return text(DoubleToTextMode::exponential, count, value); }

struct Case {
    double value;
    int count;
    const char* expected;
};

TEST(NumberTextTest, ShortestLayouts) {
    EXPECT_EQ(shortest(0.1), "0.1");
    EXPECT_EQ(shortest(123.456), "123.456");
    EXPECT_EQ(shortest(1e21), "1e+21");
    EXPECT_EQ(shortest(1e20), "100000000000000000000");
    EXPECT_EQ(shortest(1e-6), "0.000001");
    EXPECT_EQ(shortest(1e-7), "1e-7");
    EXPECT_EQ(shortest(1.5e-7), "1.5e-7");
    EXPECT_EQ(shortest(-1.5e-7), "-1.5e-7");
    EXPECT_EQ(shortest(-0.0), "0");
    EXPECT_EQ(shortest(9007199254740992.0), "9007199254740992");
    EXPECT_EQ(shortest(-2147483648.0), "-2147483648");
    EXPECT_EQ(shortest(2147483647.0), "2147483647");
    // Subnormals get the digits of a full 53-bit mantissa.
    EXPECT_EQ(shortest(smallestSubnormal), "4.9406564584124654e-324");
    // The exponential layout shows every digit the value needs to read back.
    EXPECT_EQ(shortest(largest), "1.7976931348623157e+308");
    EXPECT_EQ(shortest(-largest), "-1.7976931348623157e+308");
    EXPECT_EQ(shortest(1.0000000000000002e25), "1.0000000000000003e+25");  // the nearest double
    EXPECT_EQ(shortest(1.2345678901234567e25), "1.2345678901234566e+25");
    // Two shortest candidates exactly as near: the last digit rounds up, not to even.
    EXPECT_EQ(shortest(9444887728218.3125), "9444887728218.313");
    EXPECT_EQ(shortest(641866813122999.25), "641866813122999.3");
    EXPECT_EQ(shortest(1261894797867966.25), "1261894797867966.3");
    // Near the subnormal boundary: the first normal keeps the shortest digits.
    EXPECT_EQ(shortest(2.2250738585072014e-308), "2.2250738585072014e-308");
}

TEST(NumberTextTest, SpecialValuesInEveryMode) {
    for (int mode = 0; mode <= 3; ++mode) {
        auto m = static_cast<DoubleToTextMode>(mode);
        EXPECT_EQ(text(m, 2, std::numeric_limits<double>::quiet_NaN()), "NaN");
        EXPECT_EQ(text(m, 2, std::numeric_limits<double>::infinity()), "Infinity");
        EXPECT_EQ(text(m, 2, -std::numeric_limits<double>::infinity()), "-Infinity");
    }
}

TEST(NumberTextTest, FixedRoundsAtTheLastDigit) {
    const Case cases[] = {
        {2.5, 0, "3"},
        {1.5, 0, "2"},
        {9.995, 2, "9.99"},  // 9.99499999999999921...
        {99.996, 2, "100.00"},
        {-99.996, 2, "-100.00"},
        {1e21, 2, "1000000000000000000000.00"},
        {0.1, 20, "0.10000000000000000555"},
        {123.456, 2, "123.46"},
        {0.006, 2, "0.01"},
        {0.996, 2, "1.00"},
        {-0.001, 2, "-0.00"},
        {0, 2, "0.00"},
        {-0.0, 2, "0.00"},
        {-largest, 20, nullptr},  // checked below: the longest text of all
    };
    for (const Case& c : cases) {
        if (c.expected) {
            EXPECT_EQ(fixed(c.value, c.count), c.expected) << c.value << " " << c.count;
        }
    }
    std::string longest = fixed(-largest, 20);
    EXPECT_EQ(longest.size(), 1 + 309 + 1 + 20u);
    EXPECT_EQ(longest.substr(0, 18), "-17976931348623157");
    EXPECT_EQ(longest.substr(longest.size() - 21), ".00000000000000000000");
}

// The exact binary value of the double decides, a value exactly halfway rounding away from zero
// (the texts are Node's toFixed of the same doubles).
TEST(NumberTextTest, FixedRoundsTheExactValue) {
    const Case cases[] = {
        {0.9, 0, "1"},
        {0.05, 1, "0.1"},  // 0.05000000000000000277...
        {1.005, 2, "1.00"},  // 1.00499999999999989...
        {0.5, 0, "1"},
        {-0.5, 0, "-1"},
        {-2.5, 0, "-3"},
        {0.05, 0, "0"},
        {0.6, 0, "1"},
        {1e-7, 2, "0.00"},
        {0.0123, 3, "0.012"},
        {0, 0, "0"},
        {0, 3, "0.000"},
        {0.45, 1, "0.5"},  // 0.450000000000000011...
        {0.35, 1, "0.3"},  // 0.349999999999999977...
        {0.15, 1, "0.1"},
        {0.25, 1, "0.3"},
        {1.45, 1, "1.4"},
        {8.345, 2, "8.35"},
        {-0.0049, 2, "-0.00"},
        {5e-324, 20, "0.00000000000000000000"},
        {5e-20, 20, "0.00000000000000000005"},
        {5e-21, 20, "0.00000000000000000000"},
        {1.0000000000000002, 15, "1.000000000000000"},
        {100000000000000065536.0, 0, "100000000000000065536"},
        {999.9999, 3, "1000.000"},
    };
    for (const Case& c : cases) EXPECT_EQ(fixed(c.value, c.count), c.expected) << c.value << " " << c.count;
}

// toPrecision and toExponential round the exact value too (the texts are Node's, apart from the
// layouts that are ours by design: no exponent of 0, and 0.000ddd below 1 however small).
TEST(NumberTextTest, Precision) {
    const Case cases[] = {
        {123.456, 1, "1e+2"},
        {123.456, 4, "123.5"},
        {99.99, 3, "100"},  // a carry into a new leading digit keeps count digits
        {999.5, 3, "1.00e+3"},
        {99999, 1, "1e+5"},
        {99999, 3, "1.00e+5"},
        {-99999, 2, "-1.0e+5"},
        {1e-7, 3, "0.000000100"},
        {1e21, 3, "1.00e+21"},
        {0.000123, 2, "0.00012"},
        {0.0999999, 2, "0.10"},
        {0.5, 1, "0.5"},
        {2.5, 1, "3"},
        {1.005, 3, "1.00"},  // 1.00499999999999989...
        {0, 1, "0"},
        {0, 3, "0.00"},
        {-0.0, 3, "0.00"},
        {1, 21, "1.00000000000000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(precision(c.value, c.count), c.expected) << c.value << " " << c.count;
    // The smallest subnormal with 21 digits is the longest small layout.
    std::string longest = precision(-smallestSubnormal, 21);
    EXPECT_EQ(longest.size(), 3 + 323 + 21u);
    EXPECT_EQ(longest.substr(longest.size() - 21), "494065645841246544177");
}

TEST(NumberTextTest, Exponential) {
    const Case cases[] = {
        {1.5, 2, "1.50"},  // no exponent for an exponent of 0
        {9.995, 5, "9.99500"},
        {99.99, 0, "1e+2"},
        {1e-7, 2, "1.00e-7"},  // 9.99999999999999954...e-8
        {123456, 2, "1.23e+5"},
        {-123456, 0, "-1e+5"},
        {2.5, 0, "3"},
        {1.005, 2, "1.00"},
        {0.000125, 1, "1.3e-4"},
        {0, 0, "0"},
        {0, 2, "0.00"},
        {largest, 20, "1.79769313486231570815e+308"},
        {smallestSubnormal, 3, "4.941e-324"},
    };
    for (const Case& c : cases) EXPECT_EQ(exponential(c.value, c.count), c.expected) << c.value << " " << c.count;
}

// Our shortest text agrees with the reference engine's, apart from ties and subnormal digits, which
// the table's third column already applies; and every text reads back as the same double.
TEST(NumberTextTest, ShortestMatchesReferenceTable) {
    auto rows = numbertextfixtures::readShortestTable();
    ASSERT_GT(rows.size(), 5000u);
    int mismatches = 0;
    for (const auto& row : rows) {
        std::string ours = shortest(row.value);
        const auto readBack = NumericUtil::stringToDouble(ours, true);
        const bool same = readBack && *readBack == row.value;  // -0 reads back as 0, as its text is "0"
        if ((ours != row.expectedText || !same) && ++mismatches <= 20) {
            ADD_FAILURE() << row.hex << ": ours " << ours << ", expected " << row.expectedText
                          << (same ? "" : ", does not read back");
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The shortest text takes the standard library's own text where it already has the layout the digits
// get: it must equal the text laid out from the generator's digits for every kind of double, around
// the layout switches (1e21, 1e-6 and 1e-7), at one-digit exponents, for whole numbers above 2^31 and
// for values with few fraction bits, where two shortest candidates can tie.
TEST(NumberTextTest, ShortestLibraryTextEqualsTheGeneratorsLayout) {
    std::vector<double> values = {1e21, 9.999999999999999e20, 1e-6, 9.999999999999999e-7, 1e-7, 1.5e-7,
                                  123e-9, 1e22, 5e21, 3e9, 4294967296.0, 1e20, 1.2345678901234567e21,
                                  9007199254740993.0, 0.5, 2.5, 1.25e-5, 5e-324, 2.2250738585072014e-308,
                                  largest};
    uint64_t state = 0x2545f4914f6cdd1du;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 4000; ++i) {
        const double bits = std::bit_cast<double>(next());
        if (std::isfinite(bits)) values.push_back(bits);
        // Short decimals, sixteenths (few fraction bits) and wide whole numbers, at scales across
        // the positional range and its edges.
        const double scale = std::pow(10.0, static_cast<int>(next() % 34) - 12);
        values.push_back(static_cast<double>(next() % 1000000) / 1000.0 * scale);
        values.push_back(static_cast<double>(next() % 100000) / 16.0);
        values.push_back(static_cast<double>(next() >> 11) * 1024.0);
    }
    for (const double value : values) {
        for (const double signedValue : {value, -value}) {
            if (signedValue == 0 || (signedValue == std::trunc(signedValue) && std::fabs(signedValue) < 2147483648.0)) {
                continue;
            }
            ASSERT_EQ(shortest(signedValue), std::string(vexcore::DoubleFormatter(signedValue).format().view()))
                << std::hexfloat << signedValue;
        }
    }
}

// A xorshift sequence of 64-bit words.
class Xorshift {
public:
    explicit Xorshift(uint64_t seed) : state_(seed) {}
    uint64_t operator()() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }

private:
    uint64_t state_;
};

// The significant digits of a number's text: without the sign, the point, the exponent and the
// zeros at either end.
std::string significantDigits(std::string_view text) {
    std::string digits;
    for (const char c : text.substr(0, text.find('e'))) {
        if (c >= '0' && c <= '9') digits += c;
    }
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return "0";
    digits.erase(0, first);
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

// The decimal text one unit of its last digit higher ("0.125" -> "0.126", "9.99" -> "10.00").
std::string nextUp(std::string text) {
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] == '.') continue;
        if (text[i] != '9') {
            ++text[i];
            return text;
        }
        text[i] = '0';
    }
    return "1" + text;
}

// The shortest digits of a positive value with at most 25 fraction bits, worked out from its exact
// expansion (the library's fixed text with 25 places is exact for such values): the library's own
// shortest digits, except where the expansion has one digit more than they do, ending in 5, which
// puts the value halfway between two candidates; there the upper one is taken when it reads back as
// the value, the lower one otherwise.
std::string shortestDigitsOfFewFractionBits(double value) {
    char exact[400];
    const std::string_view exactText(exact, std::to_chars(exact, exact + sizeof exact, value, std::chars_format::fixed, 25).ptr);
    char library[64];
    const std::string_view libraryText(library, std::to_chars(library, library + sizeof library, value).ptr);
    const std::string exactDigits = significantDigits(exactText);
    const std::string libraryDigits = significantDigits(libraryText);
    if (exactDigits.size() != libraryDigits.size() + 1) return libraryDigits;
    // The exact text cut after as many significant digits as the library's, and one unit above it.
    const std::size_t firstDigit = exactText.find_first_not_of("0.");
    std::size_t cut = firstDigit;
    for (std::size_t taken = 0; taken < libraryDigits.size(); ++cut) {
        if (exactText[cut] != '.') ++taken;
    }
    const std::string lower(exactText.substr(0, cut));
    const std::string upper = nextUp(lower);
    double upperValue = 0;
    std::from_chars(upper.data(), upper.data() + upper.size(), upperValue);
    return significantDigits(upperValue == value ? upper : lower);
}

// Values with at most 25 fraction bits, whose exact expansions are short enough for two shortest
// candidates to tie: odd numerators at each such scale around the steps where the expansion gains a
// digit and at random, and the halves, quarters and eighths scripts print. The digits must be those
// worked out from the exact expansion, whichever path made the text, and the text reads back.
TEST(NumberTextTest, ShortestOfFewFractionBitsRoundsTiesUpFromTheExactExpansion) {
    std::vector<double> values = {0.5, 2.5, 0.125, 0.375, 1.75, 100.5, 1234.25, 0.1015625, 3.0517578125e-5,
                                  9007199254740991.0 / 2, 4503599627370497.0 / 4};
    Xorshift next(0x9e3779b97f4a7c15u);
    for (int32_t bits = 1; bits <= 25; ++bits) {
        const double scale = std::ldexp(1.0, -bits);
        for (uint64_t step = 1; step <= 1000000000000000ull; step *= 10) {
            for (const uint64_t near : {step - 1, step + 1, 5 * step - 1, 5 * step + 1, 3 * step + 1}) {
                if ((near & 1) != 0 && near < (uint64_t{1} << 53)) values.push_back(static_cast<double>(near) * scale);
            }
        }
        for (int i = 0; i < 400; ++i) values.push_back(static_cast<double>((next() >> (11 + next() % 40)) | 1) * scale);
    }
    int ties = 0;
    for (const double value : values) {
        const std::string expected = shortestDigitsOfFewFractionBits(value);
        char library[64];
        ties += expected != significantDigits({library, std::to_chars(library, library + sizeof library, value).ptr});
        for (const double signedValue : {value, -value}) {
            const std::string ours = shortest(signedValue);
            ASSERT_EQ(significantDigits(ours), expected) << std::hexfloat << signedValue << " " << ours;
            const auto readBack = NumericUtil::stringToDouble(ours, true);
            ASSERT_TRUE(readBack && *readBack == signedValue) << ours;
        }
    }
    // The rows hold ties where the library's digits differ from ours.
    EXPECT_GT(ties, 10);
}

// Whole numbers of every scale from 1 up (random odd f times 2^e, half of them with f a multiple of
// 5^(e + 1), which a value halfway between two candidates would need) never lie halfway: after the
// shortest digits the exact ones (the library's fixed text of a whole number) never go on with a 5
// and zeros only. So from 10^21 up, where the text is exponential, it carries the library's digits.
TEST(NumberTextTest, WholeNumbersNeverLieHalfwayBetweenCandidates) {
    Xorshift next(0x2545f4914f6cdd1du);
    for (int32_t e = 0; e <= 971; e += e < 64 ? 1 : 13) {
        uint64_t fivePower = 1;
        for (int32_t i = 0; i <= e && fivePower < (uint64_t{1} << 52); ++i) fivePower *= 5;
        for (int i = 0; i < 200; ++i) {
            uint64_t f = (next() >> (11 + next() % 40)) | 1;
            if (i % 2 == 0 && fivePower < (uint64_t{1} << 52)) f = (f / fivePower | 1) * fivePower;
            const double value = std::ldexp(static_cast<double>(f), e);
            if (!std::isfinite(value)) continue;
            char library[48];
            const std::string digits = significantDigits(
                {library, std::to_chars(library, library + sizeof library, value, std::chars_format::scientific).ptr});
            char exact[400];
            const std::string_view exactText(exact, std::to_chars(exact, exact + sizeof exact, value, std::chars_format::fixed).ptr);
            const std::string_view rest = exactText.substr(digits.size());
            ASSERT_FALSE(!rest.empty() && rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string_view::npos)
                << std::hexfloat << value;
            if (value >= 1e21) {
                ASSERT_EQ(significantDigits(shortest(value)), digits) << std::hexfloat << value;
            }
        }
    }
}

// toFixed worked out from the exact expansion (the library's fixed text with 1100 places is exact for
// every double): cut after count places and rounded up when the next digit is 5 or more, so that a
// value exactly halfway goes away from zero; the sign is the value's (none for -0).
std::string fixedFromTheExactExpansion(double value, int count) {
    std::vector<char> exact(1500);
    char* end = std::to_chars(exact.data(), exact.data() + exact.size(), std::fabs(value), std::chars_format::fixed, 1100).ptr;
    const std::string text(exact.data(), end);
    const std::size_t point = text.find('.');
    std::string kept = text.substr(0, count == 0 ? point : point + 1 + static_cast<std::size_t>(count));
    if (text[point + 1 + static_cast<std::size_t>(count)] >= '5') kept = nextUp(kept);
    return (value < 0 ? "-" : "") + kept;
}

// toFixed takes the standard library's fixed text except exactly halfway: every count for values
// across the whole range, values halfway at some count (odd multiples of 2^-1 to 2^-21) and their
// neighbours, and the decimals scripts print.
TEST(NumberTextTest, FixedEqualsTheRoundedExactExpansion) {
    std::vector<double> values = {1.005, 8.345, 0.125, 2.5, 1e21, 123.456, 0.1, 9.995, 5e-324, largest, 1e-7};
    Xorshift next(0xd1b54a32d192ed03u);
    for (int32_t bits = 1; bits <= 21; ++bits) {
        for (int i = 0; i < 12; ++i) {
            const double halfway = static_cast<double>((next() >> (11 + next() % 45)) | 1) * std::ldexp(1.0, -bits);
            values.insert(values.end(), {halfway, std::nextafter(halfway, 0.0), std::nextafter(halfway, 1e300)});
        }
    }
    for (int i = 0; i < 300; ++i) {
        const double bits = std::bit_cast<double>(next());
        if (std::isfinite(bits)) values.push_back(bits);
        values.push_back(static_cast<double>(next() % 10000000) / 1000.0);
    }
    for (const double value : values) {
        for (const double signedValue : {value, -value}) {
            for (int count = 0; count <= 20; ++count) {
                ASSERT_EQ(fixed(signedValue, count), fixedFromTheExactExpansion(signedValue, count))
                    << std::hexfloat << signedValue << " " << count;
            }
        }
    }
}

// The first kept significant digits of a non-zero value's exact expansion (the library's fixed text
// with 1100 places is exact for every double), rounded up when the next digit is 5 or more, as the
// text "0.DIGITSeP" of the rounded value.
std::string roundedExactSignificand(double value, int kept) {
    std::vector<char> exact(1500);
    char* end = std::to_chars(exact.data(), exact.data() + exact.size(), std::fabs(value), std::chars_format::fixed, 1100).ptr;
    std::string digits;
    int point = 0;
    bool seenPoint = false;
    for (const char* c = exact.data(); c < end; ++c) {
        if (*c == '.') {
            seenPoint = true;
        } else if (!digits.empty() || *c != '0') {
            digits += *c;
            if (!seenPoint) ++point;
        } else if (seenPoint) {
            --point;
        }
    }
    digits.resize(std::max<std::size_t>(digits.size(), static_cast<std::size_t>(kept) + 1), '0');
    std::string kept_digits = digits.substr(0, static_cast<std::size_t>(kept));
    if (digits[static_cast<std::size_t>(kept)] >= '5') {
        const std::string up = nextUp(kept_digits);
        if (up.size() > kept_digits.size()) ++point;
        kept_digits = up.substr(0, static_cast<std::size_t>(kept));
    }
    return "0." + kept_digits + "e" + std::to_string(point);
}

// toPrecision and toExponential take the standard library's scientific digits except exactly halfway:
// every count for values across the whole range, values with few fraction bits whose expansions are
// a digit longer than some count (odd multiples of 2^-1 to 2^-25), whole numbers halfway at some
// count (15, 150, 1250, 3.5e15 ...), and their neighbours. The digits must be the exact expansion's,
// rounded with halfway going away from zero, and the text must read as that rounded value.
TEST(NumberTextTest, PrecisionAndExponentialEqualTheRoundedExactExpansion) {
    std::vector<double> values = {15, 150, 1250, 125, 35, 3.5e15, 2.5, 0.125, 1.005, 8.345, 1e21, 123.456,
                                  0.1, 5e-324, largest, 1e-7, 9.5, 99.5, 0.95};
    Xorshift next(0x94d049bb133111ebu);
    for (int32_t bits = 1; bits <= 25; ++bits) {
        for (int i = 0; i < 6; ++i) {
            const double value = static_cast<double>((next() >> (11 + next() % 45)) | 1) * std::ldexp(1.0, -bits);
            values.insert(values.end(), {value, std::nextafter(value, 0.0), std::nextafter(value, 1e300)});
        }
    }
    for (uint64_t power = 5; power < (uint64_t{1} << 53) / 3; power *= 5) {
        for (int32_t e = 0; e < 8; ++e) values.push_back(std::ldexp(static_cast<double>(3 * power), e));
    }
    for (int i = 0; i < 150; ++i) {
        const double bits = std::bit_cast<double>(next());
        if (std::isfinite(bits) && bits != 0) values.push_back(bits);
    }
    for (const double value : values) {
        for (const double signedValue : {value, -value}) {
            for (int kept = 1; kept <= 21; ++kept) {
                const std::string expected = roundedExactSignificand(signedValue, kept);
                const std::string expectedDigits = significantDigits(expected.substr(0, expected.find('e')));
                // Past the largest double (the largest rounded to one digit) the value reads as infinity.
                const double expectedValue = std::strtod(expected.c_str(), nullptr);
                for (const std::string& ours : {precision(signedValue, kept), exponential(signedValue, kept - 1)}) {
                    ASSERT_EQ(significantDigits(ours), expectedDigits) << std::hexfloat << signedValue << " " << kept << " " << ours;
                    const auto readBack = NumericUtil::stringToDouble(ours, true);
                    ASSERT_TRUE(readBack && std::fabs(*readBack) == expectedValue) << ours << " " << expected;
                }
            }
        }
    }
}

// The table holds only pairs where our layouts and the reference engine's must agree; the script
// leaves out, by design differences: toFixed at 1e21 and above (the engine switches to its
// exponential form) and toPrecision of values whose rounded form lies below 1e-6 (ours stays
// positional). An exponent of 0 is already removed from the engine's toExponential texts.
TEST(NumberTextTest, FixedPrecisionExponentialMatchReferenceTable) {
    auto rows = numbertextfixtures::readFormatTable();
    ASSERT_GT(rows.size(), 1000u);
    int mismatches = 0;
    for (const auto& row : rows) {
        std::string ours = text(static_cast<DoubleToTextMode>(row.mode), row.count, row.value);
        if (ours != row.text && ++mismatches <= 20) {
            ADD_FAILURE() << row.hex << " mode " << row.mode << " count " << row.count << ": ours " << ours
                          << ", expected " << row.text;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(NumberTextTest, CountsOutsideTheRangeAreClamped) {
    EXPECT_EQ(fixed(-std::numeric_limits<double>::max(), 1000), fixed(-std::numeric_limits<double>::max(), 20));
    EXPECT_EQ(precision(smallestSubnormal, 99), precision(smallestSubnormal, 21));
    EXPECT_EQ(precision(1.5, 0), "2");
    EXPECT_EQ(exponential(1.5, -3), "2");
}

TEST(NumberTextTest, RadixText) {
    auto radix = [](int r, double value) {
        auto t = NumericUtil::doubleToRadixText(r, value);
        return t ? std::string(t->view()) : std::string("<none>");
    };
    EXPECT_EQ(radix(16, 255.5), "ff");
    EXPECT_EQ(radix(2, -0.5), "0");
    EXPECT_EQ(radix(16, -255), "-ff");
    EXPECT_EQ(radix(36, 35), "z");
    EXPECT_EQ(radix(36, 36), "10");
    EXPECT_EQ(radix(2, 5), "101");
    EXPECT_EQ(radix(1, 5), "<none>");
    EXPECT_EQ(radix(37, 5), "<none>");
    // Exact digits even where double division would lose them.
    EXPECT_EQ(radix(3, 9007199254740993.0 * 2), "10020111100200200022122200101210001");
    EXPECT_EQ(radix(10, 1e23), "99999999999999991611392");
    // The largest double has 1024 binary digits; its negative needs one more character.
    std::string binary = radix(2, -largest);
    EXPECT_EQ(binary.size(), 1025u);
    EXPECT_EQ(binary.substr(0, 55), "-" + std::string(53, '1') + "0");
}

TEST(NumberTextTest, IntegerTexts) {
    char buffer[12];
    auto t = NumericUtil::intToText(-2147483648, buffer, 10, false);
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, "-2147483648");
    EXPECT_EQ(buffer[11], '\0');
    EXPECT_FALSE(NumericUtil::intToText(5, buffer, 1, false));
    EXPECT_FALSE(NumericUtil::intToText(5, buffer, 37, false));
    // No room for the digits or the sign: nothing, never a write before the buffer.
    char tiny[3];
    EXPECT_FALSE(NumericUtil::intToText(123, tiny, 10, false));
    EXPECT_FALSE(NumericUtil::intToText(-12, tiny, 10, false));
    EXPECT_EQ(*NumericUtil::intToText(12, tiny, 10, false), "12");

    EXPECT_EQ(NumericUtil::int32ToText(0, false).view(), "0");
    EXPECT_EQ(NumericUtil::int32ToText(-1, false).view(), "-1");
    EXPECT_EQ(NumericUtil::int32ToText(-1, true).view(), "4294967295");
    EXPECT_EQ(NumericUtil::int64ToText(-1, 16, true)->view(), "ffffffffffffffff");
    EXPECT_EQ(NumericUtil::int64ToText(INT64_MIN, 10, false)->view(), "-9223372036854775808");
    EXPECT_EQ(NumericUtil::int64ToText(INT64_MIN, 2, false)->view(), "-1" + std::string(63, '0'));
    EXPECT_EQ(NumericUtil::int64ToText(35, 36, false)->view(), "z");
    EXPECT_FALSE(NumericUtil::int64ToText(35, 0, false));
    // Decimal text by digit pairs, across the 32-bit boundary, against the standard library's.
    for (const int64_t value : {int64_t{0}, int64_t{7}, int64_t{10}, int64_t{99}, int64_t{100}, int64_t{101},
                                int64_t{4294967295}, int64_t{4294967296}, int64_t{99999999999}, INT64_MAX,
                                int64_t{-5}, int64_t{-100}, INT64_MIN + 1}) {
        EXPECT_EQ(NumericUtil::int64ToText(value, 10, false)->view(), std::to_string(value));
    }
    EXPECT_EQ(NumericUtil::int64ToText(-1, 10, true)->view(), std::to_string(UINT64_MAX));
}

}  // namespace
