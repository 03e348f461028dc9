#include "vm/core/NumberTextReader.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "vm/core/BigInteger.h"
#include "vm/core/DecimalToDouble.h"

namespace vexcore {

namespace {

constexpr double twoToThe53 = 9007199254740992.0;
// Exponent digits beyond this only push the value further past the double range.
constexpr int64_t exponentCeiling = 10'000'000'000;

template <typename Unit>
uint32_t unitAt(std::basic_string_view<Unit> text, int32_t index) {
    return static_cast<uint32_t>(static_cast<std::make_unsigned_t<Unit>>(text[static_cast<size_t>(index)]));
}

int32_t length(auto text) {
    assert(text.size() < (size_t{1} << 31));
    return static_cast<int32_t>(text.size());
}

bool isSpace(uint32_t unit) {
    return (unit >= 9 && unit <= 13) || unit == 32 || (unit >= 0x2000 && unit <= 0x200B) || unit == 0x2028 ||
           unit == 0x2029 || unit == 0x205F || unit == 0x3000;
}

bool isDecimalDigit(uint32_t unit) { return unit >= '0' && unit <= '9'; }

// 0..35 for '0'..'9', 'a'..'z' and 'A'..'Z'; -1 otherwise.
int32_t digitValue(uint32_t unit) {
    if (unit >= '0' && unit <= '9') return static_cast<int32_t>(unit - '0');
    if (unit >= 'a' && unit <= 'z') return static_cast<int32_t>(unit - 'a' + 10);
    if (unit >= 'A' && unit <= 'Z') return static_cast<int32_t>(unit - 'A' + 10);
    return -1;
}

bool isPowerOfTwo(int32_t radix) { return (radix & (radix - 1)) == 0; }

// The powers of ten that doubles hold exactly.
constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int32_t largestExactPower = 22;
// Digits whose value every double holds exactly (10^15 < 2^53).
constexpr int32_t exactDigitCount = 15;
// Texts longer than this mostly hold more digits than that: they go to the standard reader at once.
constexpr std::ptrdiff_t shortDecimalLength = exactDigitCount + 1;

// The text from first to end, trailing spaces aside, as a plain decimal of at most 15 digits whose
// power of ten lies within 22 of zero: digits and power are then exact doubles, so the one
// multiplication or division rounds the exact value once, to the nearest double, which is what the
// standard reader answers for it. False for anything else, which the standard reader takes. (A flag
// rather than a NaN value: the caller's test then waits for no division.)
bool readShortDecimal(const char* first, const char* end, double& value) {
    uint64_t digits = 0;
    int32_t count = 0;
    int32_t power = 0;
    const char* at = first;
    for (; at < end && isDecimalDigit(static_cast<uint8_t>(*at)); ++at, ++count) digits = digits * 10 + (*at - '0');
    if (at < end && *at == '.') {
        for (++at; at < end && isDecimalDigit(static_cast<uint8_t>(*at)); ++at, ++count, --power) {
            digits = digits * 10 + (*at - '0');
        }
    }
    if (count == 0 || count > exactDigitCount) return false;
    if (at < end && (*at == 'e' || *at == 'E')) {
        ++at;
        const bool negative = at < end && *at == '-';
        if (at < end && (*at == '-' || *at == '+')) ++at;
        if (at == end || !isDecimalDigit(static_cast<uint8_t>(*at))) return false;
        int32_t exponent = 0;
        for (; at < end && isDecimalDigit(static_cast<uint8_t>(*at)); ++at) {
            if (exponent > 2 * largestExactPower + exactDigitCount) return false;
            exponent = exponent * 10 + (*at - '0');
        }
        power += negative ? -exponent : exponent;
    }
    for (; at < end; ++at) {
        if (!isSpace(static_cast<uint8_t>(*at))) return false;
    }
    if (power < -largestExactPower || power > largestExactPower) return false;
    const auto exact = static_cast<double>(digits);
    value = power >= 0 ? exact * exactPowersOfTen[power] : exact / exactPowersOfTen[-power];
    return true;
}

}  // namespace

// Plain means digits with at most one '.' next to a digit, and an exponent with digits, no more digits
// than are kept: both readings of such a text agree with the standard reader, which rounds the same
// decimal, so it is read in one pass.
bool readPlainDecimal(std::string_view latin1, double& value) {
    const char* first = latin1.data();
    const char* end = latin1.data() + latin1.size();
    const bool startsWithDigit = first < end && (isDecimalDigit(static_cast<uint8_t>(*first)) ||
                                                 (*first == '.' && first + 1 < end && isDecimalDigit(static_cast<uint8_t>(first[1]))));
    if (!startsWithDigit || end - first > DecimalToDouble::maxDigits) return false;
    if (end - first <= shortDecimalLength && readShortDecimal(first, end, value)) return true;
    const auto read = std::from_chars(first, end, value);
    if (read.ec != std::errc()) return false;
    for (const char* rest = read.ptr; rest < end; ++rest) {
        if (!isSpace(static_cast<uint8_t>(*rest))) return false;
    }
    return true;
}

template <typename Unit>
int32_t NumberTextReader<Unit>::skipSpaces(Text text, int32_t start) {
    int32_t index = start < 0 ? 0 : start;
    while (index < length(text) && isSpace(unitAt(text, index))) ++index;
    return index;
}

template <typename Unit>
double NumberTextReader<Unit>::readDecimal(Text text, bool strict, NumberConversionSwitches switches) {
    // Leading spaces; nothing else is 0 in strict mode and no number otherwise.
    int32_t i = skipSpaces(text, 0);
    if (i == length(text)) return strict ? 0.0 : std::numeric_limits<double>::quiet_NaN();

    // Sign.
    bool negative = false;
    if (unitAt(text, i) == '-' || unitAt(text, i) == '+') {
        negative = unitAt(text, i) == '-';
        ++i;
    }
    if constexpr (std::is_same_v<Unit, char>) {
        const std::string_view afterSign = text.substr(static_cast<size_t>(i));
        if (double value = 0; readPlainDecimal(afterSign, value)) return negative ? -value : value;
    }
    return readScannedDecimal(text, i, negative, strict, switches);
}

template <typename Unit>
double NumberTextReader<Unit>::readScannedDecimal(Text text, int32_t i, bool negative, bool strict,
                                                  NumberConversionSwitches switches) {
    constexpr double noNumber = std::numeric_limits<double>::quiet_NaN();
    int32_t end = length(text);
    // A zero unit where a digit could stand ends the text.
    auto stopAtZeroUnit = [&](int32_t index) {
        if (index < end && unitAt(text, index) == 0) end = index;
    };

    // Mantissa: digits, then '.' and more digits. A '.' counts only next to a digit.
    int32_t firstDigit = i;
    int32_t count = 0;
    while (i < end && isDecimalDigit(unitAt(text, i))) ++i, ++count;
    stopAtZeroUnit(i);
    if (i < end && unitAt(text, i) == '.' && (count > 0 || (i + 1 < end && isDecimalDigit(unitAt(text, i + 1))))) {
        ++i;
        while (i < end && isDecimalDigit(unitAt(text, i))) ++i, ++count;
        stopAtZeroUnit(i);
    }
    const int32_t mantissaEnd = i;

    // Exponent: 'e' or 'E', an optional sign, digits. "1e" and "1e+" read as 1; "1e-" is no number.
    int64_t exponent = 0;
    if (count > 0 && i < end && (unitAt(text, i) == 'e' || unitAt(text, i) == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < end && unitAt(text, i) == '-') {
            if (i + 1 >= end) return noNumber;
            negativeExponent = true;
            ++i;
        } else if (i < end && unitAt(text, i) == '+') {
            ++i;
        }
        for (; i < end && isDecimalDigit(unitAt(text, i)); ++i) {
            if (exponent < exponentCeiling) exponent = exponent * 10 + (unitAt(text, i) - '0');
        }
        stopAtZeroUnit(i);
        if (negativeExponent) exponent = -exponent;
    }
    int32_t pos = skipSpaces(text, i);

    // No digits: only "Infinity" remains, which may be followed by spaces and then anything.
    if (count == 0) {
        static constexpr std::string_view infinity = "Infinity";
        int32_t size = static_cast<int32_t>(infinity.size());
        if (end - pos < size) return noNumber;
        for (int32_t j = 0; j < size; ++j) {
            if (unitAt(text, pos + j) != static_cast<uint32_t>(infinity[static_cast<size_t>(j)])) return noNumber;
        }
        int32_t after = pos + size;
        if (after < length(text) && !isSpace(unitAt(text, after))) return noNumber;
        double value = std::numeric_limits<double>::infinity();
        return negative ? -value : value;
    }
    if (strict && pos < end) return noNumber;

    // Read the digits again up to the limit: a '.' restarts the count of fraction digits, any other
    // non-digit stops. Without the bounded switch the limit is the end of the text, so a loose
    // "1.5.3" reads as 15.3.
    int32_t limit = switches.numberParseBounded ? pos : end;
    // 8-bit text whose number that reading would take as it stands (no second '.', an exponent with
    // digits, no more digits than are kept) is the decimal the standard reader rounds: it reads the
    // text in place. Anything it does not take whole goes the long way.
    if constexpr (std::is_same_v<Unit, char>) {
        const bool secondPoint = mantissaEnd < limit && unitAt(text, mantissaEnd) == '.';
        if (!secondPoint && count <= DecimalToDouble::maxDigits) {
            double value = 0;
            const char* numberEnd = text.data() + i;
            const auto read = std::from_chars(text.data() + firstDigit, numberEnd, value);
            if (read.ec == std::errc() && read.ptr == numberEnd) return negative ? -value : value;
        }
    }
    DecimalToDouble digits;
    int64_t fractionDigits = 0;
    bool inFraction = false;
    for (int32_t j = firstDigit; j < limit; ++j) {
        uint32_t unit = unitAt(text, j);
        if (unit == '.') {
            fractionDigits = 0;
            inFraction = true;
        } else if (isDecimalDigit(unit)) {
            digits.addDigit(static_cast<int32_t>(unit - '0'));
            if (inFraction) ++fractionDigits;
        } else {
            break;
        }
    }
    double value = digits.toDouble(exponent - fractionDigits);
    return negative ? -value : value;
}

template <typename Unit>
double NumberTextReader<Unit>::readInteger(Text text, int32_t radix, bool strict) {
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    // Spaces and a sign.
    int32_t i = skipSpaces(text, 0);
    int32_t end = length(text);
    bool negative = false;
    if (i < end && (unitAt(text, i) == '-' || unitAt(text, i) == '+')) {
        negative = unitAt(text, i) == '-';
        ++i;
    }
    // A "0x" prefix selects radix 16 where the radix allows it.
    if ((radix == 0 || radix == 16) && i + 1 < end && unitAt(text, i) == '0' &&
        (unitAt(text, i + 1) == 'x' || unitAt(text, i + 1) == 'X')) {
        radix = 16;
        i += 2;
    }
    if (radix == 0) radix = 10;
    if (radix < 2 || radix > 36) return notANumber;

    // Digits below the radix, accumulated in a double.
    int32_t firstDigit = i;
    double value = 0;
    for (; i < end; ++i) {
        int32_t digit = digitValue(unitAt(text, i));
        if (digit < 0 || digit >= radix) break;
        value = value * radix + digit;
    }
    int32_t digitsEnd = i;
    if (strict && skipSpaces(text, digitsEnd) < end) return notANumber;
    if (digitsEnd == firstDigit) return notANumber;

    // Past 2^53 the double sum has rounded. In a power-of-two radix every digit is whole bits, so
    // the exact value is known: recompute it and round once, to nearest with ties to even.
    if (value >= twoToThe53 && isPowerOfTwo(radix)) {
        BigInteger exact;
        bool fits = true;
        for (int32_t j = firstDigit; j < digitsEnd && fits; ++j) {
            fits = exact.mulAdd(static_cast<uint32_t>(radix), static_cast<uint32_t>(digitValue(unitAt(text, j))));
        }
        // A value that outgrows the big integer is far beyond the largest double.
        value = fits ? exact.toDouble() : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

template <typename Unit>
double NumberTextReader<Unit>::toNumber(Text text) {
    if (text.empty()) return 0;
    if (const double decimal = readDecimal(text, true, {}); !std::isnan(decimal)) return decimal;
    return readInteger(text, 0, true);
}

template class NumberTextReader<char>;
template class NumberTextReader<char16_t>;

}  // namespace vexcore
