/*
 * Turns doubles and integers into text, hands text-to-number work to NumberTextReader, and
 * computes powers and roundings with its own answers for special values. Number text is first
 * built in a buffer or a value object, and the String-level functions at the end only make a VM
 * string of that result. An unusable radix comes back as an empty optional, and as null from the
 * String functions, while a digit count out of range is clamped. Nothing is kept between calls.
 */
#include "vm/core/NumericUtil.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "vm/core/BigInteger.h"
#include "vm/core/DecimalDigits.h"
#include "vm/core/DoubleFormatter.h"
#include "vm/core/DecimalNotation.h"
#include "vm/core/NumberTextReader.h"
#include "vm/core/String.h"

namespace vexcore {

namespace {

constexpr char digitChars[] = "0123456789abcdefghijklmnopqrstuvwxyz";

bool isRadix(int32_t radix) { return radix >= 2 && radix <= 36; }

template <std::size_t Capacity>
String* latin1String(StringContext* core, const NumberText<Capacity>& text) {
    return String::createLatin1(core, text.data(), static_cast<int32_t>(text.length()));
}

// Zero in the precision and exponential modes: "0", then the point and the zeros the count asks
// for (count - 1 significant zeros for precision, count fraction zeros for exponential). An
// exponent of 0 is never printed in these modes.
NumericUtil::DoubleText zeroText(DoubleToTextMode mode, int32_t count) {
    // Precision counts the leading "0" as one of its digits, exponential does not: a count of 3
    // gives "0.00" in the first mode and "0.000" in the second.
    int32_t zeros = mode == DoubleToTextMode::precision ? count - 1 : count;
    char text[NumericUtil::DoubleText::capacity];
    size_t length = 0;
    text[length++] = '0';
    if (zeros > 0) {
        text[length++] = '.';
        for (int32_t i = 0; i < zeros; ++i) text[length++] = '0';
    }
    return NumericUtil::DoubleText(std::string_view(text, length));
}

}  // namespace

NumericUtil::DoubleText NumericUtil::doubleToText(DoubleToTextMode mode, int32_t count, double value) {
    // The shortest text, the common case, is one call that writes straight into the result; it takes
    // the values without a layout itself.
    if (mode == DoubleToTextMode::shortest) return DoubleFormatter::shortest(value);
    // Callers check the count and raise the range error; a count outside the range is clamped so
    // that no text can outgrow its buffer.
    int32_t lowest = mode == DoubleToTextMode::fixed || mode == DoubleToTextMode::exponential ? 0 : 1;
    int32_t highest = mode == DoubleToTextMode::fixed || mode == DoubleToTextMode::exponential ? 20 : 21;
    // For example, a fixed count of 25 becomes 20 and a precision of 0 becomes 1.
    count = std::clamp(count, lowest, highest);
    if (std::optional<std::string_view> special = nonFiniteText(value)) return DoubleText(*special);
    switch (mode) {
    case DoubleToTextMode::shortest: break;
    case DoubleToTextMode::fixed: return fixedNotation(value, count);
    // Negative zero also compares equal to 0, so it takes this path and prints without a sign.
    case DoubleToTextMode::precision: return value == 0 ? zeroText(mode, count) : precisionNotation(value, count);
    case DoubleToTextMode::exponential: return value == 0 ? zeroText(mode, count) : exponentialNotation(value, count);
    }
    return DoubleText();
}

std::optional<NumericUtil::RadixText> NumericUtil::doubleToRadixText(int32_t radix, double value) {
    if (!isRadix(radix)) return std::nullopt;
    // NaN and the infinities must leave before the digit loop, which needs a finite integer part;
    // NaN would also pass the test for magnitudes below 1.
    if (std::optional<std::string_view> special = nonFiniteText(value)) return RadixText(*special);
    double magnitude = std::fabs(value);
    // Tested on the magnitude, so -0.5 gives "0" and not "-0".
    if (magnitude < 1) return RadixText("0");
    // The integer part, exactly (the fraction is dropped), digit by digit from the right.
    BigInteger remaining;
    remaining.setFromDouble(std::floor(magnitude));
    char text[RadixText::capacity];
    size_t start = sizeof text;
    do {
        // Each division yields the lowest remaining digit and leaves the quotient for the next
        // round: 255 in radix 16 gives 'f', then 'f' again, then stops at zero.
        text[--start] = digitChars[remaining.divideBySmall(static_cast<uint32_t>(radix))];
    } while (!remaining.isZero());
    if (value < 0) text[--start] = '-';
    return RadixText(std::string_view(text + start, sizeof text - start));
}

std::optional<std::string_view> NumericUtil::intToText(int64_t value, std::span<char> buffer, int32_t radix,
                                                       bool isUnsigned) {
    if (!isRadix(radix) || buffer.empty()) return std::nullopt;
    bool negative = value < 0 && !isUnsigned;
    // Negated as unsigned, because the lowest int64_t has no positive counterpart: it becomes 2^63
    // without overflow. With isUnsigned, -1 is read as 2^64 - 1.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // Backwards from the end: the terminating zero, the digits, the sign.
    size_t start = buffer.size() - 1;
    buffer[start] = '\0';
    // The strict comparison leaves room for the terminating zero beside the digits. A smaller
    // buffer may still do for a short value, so it takes the loop that checks the space before
    // each digit.
    if (radix == 10 && buffer.size() > kMaxDecimalDigits) {
        // Decimal, the common case (the buffer holds every 64-bit value).
        start = static_cast<size_t>(writeDecimalBackwards(magnitude, buffer.data() + start) - buffer.data());
    } else {
        do {
            if (start == 0) return std::nullopt;
            buffer[--start] = digitChars[magnitude % static_cast<uint64_t>(radix)];
            magnitude /= static_cast<uint64_t>(radix);
        } while (magnitude != 0);
    }
    if (negative) {
        if (start == 0) return std::nullopt;
        buffer[--start] = '-';
    }
    // The text sits at the end of the buffer, so it need not begin at buffer.data(). The view
    // leaves out the terminating zero and lasts only as long as the caller's buffer.
    return std::string_view(buffer.data() + start, buffer.size() - 1 - start);
}

NumericUtil::IntegerText NumericUtil::int32ToText(int32_t value, bool isUnsigned) {
    char buffer[24];
    // The cast to uint32_t comes before the widening, so -1 read as unsigned becomes 4294967295.
    // The wide value then carries the right sign, which is why intToText is told false. Radix 10
    // and 24 characters suit every 32-bit value, so the optional always holds a text.
    int64_t wide = isUnsigned ? static_cast<int64_t>(static_cast<uint32_t>(value)) : value;
    return IntegerText(*intToText(wide, buffer, 10, false));
}

std::optional<NumericUtil::IntegerText> NumericUtil::int64ToText(int64_t value, int32_t radix, bool isUnsigned) {
    // One more than the text can hold, for the terminating zero that intToText writes.
    char buffer[IntegerText::capacity + 1];
    std::optional<std::string_view> text = intToText(value, buffer, radix, isUnsigned);
    if (!text) return std::nullopt;
    return IntegerText(*text);
}

double NumericUtil::stringToDoubleOrNaN(std::string_view latin1, bool strict, NumberConversionSwitches switches) {
    return NumberTextReader<char>::readDecimal(latin1, strict, switches);
}

double NumericUtil::stringToDoubleOrNaN(std::u16string_view text, bool strict, NumberConversionSwitches switches) {
    return NumberTextReader<char16_t>::readDecimal(text, strict, switches);
}

double NumericUtil::parseIntegerText(std::string_view latin1, int32_t radix, bool strict) {
    return NumberTextReader<char>::readInteger(latin1, radix, strict);
}

double NumericUtil::parseIntegerText(std::u16string_view text, int32_t radix, bool strict) {
    return NumberTextReader<char16_t>::readInteger(text, radix, strict);
}

double NumericUtil::stringToNumber(std::string_view latin1) { return NumberTextReader<char>::toNumber(latin1); }

double NumericUtil::stringToNumber(std::u16string_view text) { return NumberTextReader<char16_t>::toNumber(text); }

bool NumericUtil::readPlainDecimal(std::string_view latin1, double& value) {
    // The qualified name picks the free function; unqualified, the call would find this member and
    // recurse.
    return vexcore::readPlainDecimal(latin1, value);
}

int32_t NumericUtil::skipSpaces(std::string_view latin1, int32_t start) {
    return NumberTextReader<char>::skipSpaces(latin1, start);
}

int32_t NumericUtil::skipSpaces(std::u16string_view text, int32_t start) {
    return NumberTextReader<char16_t>::skipSpaces(text, start);
}

double NumericUtil::pow(double x, double y) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // Tested ahead of the library, which answers 1 for a base of 1 even when the exponent is NaN.
    // The zero test that follows gives 1 for every base, NaN included.
    if (std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
    if (y == 0) return 1;

    // Integral exponents that fit 32 bits: repeated squaring.
    if (std::isfinite(y) && y >= -2147483648.0 && y <= 2147483647.0 && y == std::trunc(y)) {
        if (std::isinf(x)) {
            if (y < 0) return x < 0 ? 1 / x : 0;
            if (x > 0) return infinity;
            return std::fmod(y, 2) != 0 ? -infinity : infinity;
        }
        // Widened so that the magnitude of -2^31 fits.
        int64_t exponent = static_cast<int64_t>(y);
        uint64_t bits = static_cast<uint64_t>(exponent < 0 ? -exponent : exponent);
        double result = 1;
        double power = x;
        // Each set bit of the exponent applies the matching power: 3^5 has bits 101, so the result
        // takes 3, skips 9 and takes 81, giving 243. A negative exponent divides instead: 2^-3 is
        // 1 / 2 / 4 = 0.125.
        for (; bits != 0; bits >>= 1) {
            if ((bits & 1) != 0) {
                if (exponent > 0) {
                    result *= power;
                } else {
                    // The squared power can overflow while the true answer is still a tiny double:
                    // for 2^-1074 it reaches infinity at the bit for 1024, and the quotient drops
                    // to 0.
                    result /= power;
                    // Underflowed by the division: the library result is more precise.
                    if (result == 0 && power != 0) return std::pow(x, y);
                }
            }
            // The squaring after the last set bit may overflow, but the loop then ends without
            // using it.
            power *= power;
        }
        return result;
    }

    // Infinite, fractional or very large exponents.
    double magnitude = std::fabs(x);
    if (std::isinf(y)) {
        // Differs from the library, which answers 1 for a base of 1 or -1 with an infinite
        // exponent.
        if (magnitude == 1) return std::numeric_limits<double>::quiet_NaN();
        if ((magnitude > 1 && y > 0) || (magnitude < 1 && y < 0)) return infinity;
        if ((magnitude > 1 && y < 0) || (magnitude < 1 && y > 0)) return 0;
    } else if (std::isinf(x)) {
        if (y < 0) return 0;
        if (y < 1) return infinity;
        return x;
    } else if (x < 0) {
        if (y != std::trunc(y)) return std::numeric_limits<double>::quiet_NaN();
        // Only integral exponents beyond 32 bits get here. The power is taken of the positive base
        // and the sign follows the parity: -1 to the 4294967297 is -1.
        return std::fmod(y, 2) != 0 ? -std::pow(-x, y) : std::pow(-x, y);
    } else if (x == 0) {
        return y < 0 ? infinity : 0;
    }
    return std::pow(x, y);
}

double NumericUtil::toInteger(double value) {
    if (std::isnan(value)) return 0;
    if (std::isinf(value) || value == 0) return value;
    // Rounds toward zero by flooring the magnitude: -2.7 gives -2, and -0.5 gives -0, keeping the
    // sign.
    return value < 0 ? -std::floor(-value) : std::floor(value);
}

int NumericUtil::isInfinite(double value) {
    if (!std::isinf(value)) return 0;
    return value > 0 ? 1 : -1;
}

bool NumericUtil::isNaN(double value) { return std::isnan(value); }

bool NumericUtil::isNegZero(double value) {
    // Compares bits, since -0.0 == 0.0 is true for doubles.
    return std::bit_cast<uint64_t>(value) == std::bit_cast<uint64_t>(-0.0);
}

uint32_t NumericUtil::roundUpPowerOfTwo(int32_t value) {
    // Zero and negative values also give 2, which keeps them out of the unsigned cast. Above that,
    // 5 gives 8, and the largest int32_t gives 2^31, which still fits the result.
    if (value <= 2) return 2;
    return std::bit_ceil(static_cast<uint32_t>(value));
}

// ---- String-level conversions -------------------------------------------------------------------

String* NumericUtil::doubleToString(StringContext* core, DoubleToTextMode mode, int32_t count, double value) {
    return latin1String(core, doubleToText(mode, count, value));
}

String* NumericUtil::doubleToRadixString(StringContext* core, int32_t radix, double value) {
    const auto text = doubleToRadixText(radix, value);
    // An empty optional means the radix was outside 2 to 36, and the caller sees it as null.
    return text ? latin1String(core, *text) : nullptr;
}

String* NumericUtil::intToString(StringContext* core, int32_t value, bool isUnsigned) {
    return latin1String(core, int32ToText(value, isUnsigned));
}

String* NumericUtil::int64ToString(StringContext* core, int64_t value, int32_t radix, bool isUnsigned) {
    const auto text = int64ToText(value, radix, isUnsigned);
    return text ? latin1String(core, *text) : nullptr;
}

}  // namespace vexcore
