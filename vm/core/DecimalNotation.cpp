#include "vm/core/DecimalNotation.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "vm/core/ExactDecimal.h"

namespace vexcore {

namespace {

// A text put together character by character.
class NotationText {
public:
    void put(char c) {
        assert(length_ < static_cast<int32_t>(NumericUtil::DoubleText::capacity));
        text_[length_++] = c;
    }
    void putDigits(const ExactDecimal::Rounded& rounded, int32_t from, int32_t to) {
        for (int32_t i = from; i < to; ++i) put(rounded.digits[i]);
    }
    // "e+N" or "e-N"; nothing for an exponent of 0.
    void putExponent(int32_t exponent) {
        if (exponent == 0) return;
        put('e');
        if (exponent > 0) put('+');
        const NumericUtil::IntegerText digits = NumericUtil::int32ToText(exponent, false);
        for (char c : digits.view()) put(c);
    }
    [[nodiscard]] NumericUtil::DoubleText done() const {
        return NumericUtil::DoubleText(std::string_view(text_, static_cast<std::size_t>(length_)));
    }

private:
    char text_[NumericUtil::DoubleText::capacity];
    int32_t length_ = 0;
};

// Writes the sign of value and answers the exact expansion of its magnitude.
ExactDecimal signedExpansion(double value, NotationText& text) {
    if (value < 0) text.put('-');
    return ExactDecimal(std::fabs(value));
}

// A finite non-zero magnitude as f * 2^e with f odd.
struct OddMantissa {
    uint64_t f;
    int32_t e;
};
OddMantissa oddMantissa(double magnitude) {
    const uint64_t bits = std::bit_cast<uint64_t>(magnitude);
    const auto biased = static_cast<int32_t>(bits >> 52);
    const uint64_t stored = bits & ((uint64_t{1} << 52) - 1);
    // Subnormals have no hidden bit and the exponent of the smallest normals.
    const uint64_t mantissa = biased == 0 ? stored : stored | (uint64_t{1} << 52);
    const int32_t trailingZeros = std::countr_zero(mantissa);
    return {mantissa >> trailingZeros, (biased == 0 ? 1 : biased) - 1075 + trailingZeros};
}

// Whether the exact magnitude of a finite value lies halfway between two texts of count places:
// with |value| = f * 2^e, f odd, that is value * 2 * 10^count an odd integer, f * 5^count * 2^(e + 1
// + count), so e = -(count + 1) exactly.
bool fixedIsHalfway(double value, int32_t count) {
    return value != 0 && oddMantissa(std::fabs(value)).e == -(count + 1);
}

// The same text as the exact expansion gives, from the standard library's fixed conversion, which
// rounds the same exact value to the nearest text of count places and differs only halfway, where
// it goes to the even digit and toFixed away from zero. The sign is the value's own (the library's
// "-0.00" of -0 is "0.00" here).
NumericUtil::DoubleText libraryFixedNotation(double value, int32_t count) {
    char text[NumericUtil::DoubleText::capacity];
    char* start = text;
    if (value < 0) *start++ = '-';
    const char* end = std::to_chars(start, text + sizeof text, std::fabs(value), std::chars_format::fixed, count).ptr;
    return NumericUtil::DoubleText(std::string_view(text, static_cast<std::size_t>(end - text)));
}

// Whether a finite non-zero magnitude lies exactly halfway between two texts of kept significant
// digits: its exact expansion has kept + 1 significant digits, the last a 5. With magnitude = f * 2^e,
// f odd: for e < 0 the expansion has the digits of f * 5^-e, none a trailing zero and the last a 5
// (more than 22 of them once -e passes 31); for e >= 0 it ends in 5 only when f holds 5^(e+1), and
// then has the digits of f / 5^e.
bool significantIsHalfway(double magnitude, int32_t kept) {
    const auto [f, e] = oddMantissa(magnitude);
    unsigned __int128 low = 1;  // 10^kept
    for (int32_t i = 0; i < kept; ++i) low *= 10;
    if (e < 0) {
        if (-e > 31) return false;
        unsigned __int128 digits = f;
        for (int32_t i = 0; i < -e; ++i) digits *= 5;
        return digits >= low && digits < low * 10;
    }
    if (e + 1 > 22) return false;
    uint64_t power = 1;  // 5^e
    for (int32_t i = 0; i < e; ++i) power *= 5;
    return f % (power * 5) == 0 && f / power >= low && f / power < low * 10;
}

// The sign of value, then the first kept significant digits of its magnitude rounded to the nearest,
// a value exactly halfway away from zero. The standard library's scientific text rounds the same
// exact value to the nearest and differs only halfway (it goes to the even digit), where the exact
// expansion rounds instead.
ExactDecimal::Rounded signedRounded(double value, int32_t kept, NotationText& text) {
    if (value < 0) text.put('-');
    const double magnitude = std::fabs(value);
    if (significantIsHalfway(magnitude, kept)) return ExactDecimal(magnitude).rounded(kept);
    // d.ddde+nn: the digits, then the exponent.
    char library[48];
    const char* end = std::to_chars(library, library + sizeof library, magnitude, std::chars_format::scientific, kept - 1).ptr;
    ExactDecimal::Rounded rounded;
    rounded.count = kept;
    rounded.digits[0] = library[0];
    std::copy_n(library + 2, kept - 1, rounded.digits + 1);
    const char* exponent = library + (kept > 1 ? kept + 1 : 1);
    int32_t power = 0;
    for (const char* digit = exponent + 2; digit < end; ++digit) power = power * 10 + (*digit - '0');
    rounded.point = (exponent[1] == '-' ? -power : power) + 1;
    return rounded;
}

}  // namespace

NumericUtil::DoubleText fixedNotation(double value, int32_t count) {
    assert(std::isfinite(value) && count >= 0 && count <= 20);
    if (!fixedIsHalfway(value, count)) return libraryFixedNotation(value, count);
    NotationText text;
    const ExactDecimal exact = signedExpansion(value, text);
    // The digits up to count places after the point.
    const ExactDecimal::Rounded rounded = exact.rounded(exact.pointPosition() + count);
    // Places are powers of ten: place q holds digit point - 1 - q of the rounded digits, 0 outside them.
    for (int32_t place = std::max(rounded.point - 1, 0); place >= -count; --place) {
        if (place == -1) text.put('.');
        const int32_t index = rounded.point - 1 - place;
        text.put(index >= 0 && index < rounded.count ? rounded.digits[index] : '0');
    }
    return text.done();
}

NumericUtil::DoubleText precisionNotation(double value, int32_t count) {
    assert(std::isfinite(value) && value != 0 && count >= 1 && count <= 21);
    NotationText text;
    const ExactDecimal::Rounded rounded = signedRounded(value, count, text);
    const int32_t point = rounded.point;
    if (point < 1) {
        // 0.000ddd
        text.put('0');
        text.put('.');
        for (int32_t i = 0; i < -point; ++i) text.put('0');
        text.putDigits(rounded, 0, count);
    } else if (point > count) {
        // d.ddde+N
        text.putDigits(rounded, 0, 1);
        if (count > 1) text.put('.');
        text.putDigits(rounded, 1, count);
        text.putExponent(point - 1);
    } else {
        // ddd.ddd
        text.putDigits(rounded, 0, point);
        if (point < count) text.put('.');
        text.putDigits(rounded, point, count);
    }
    return text.done();
}

NumericUtil::DoubleText exponentialNotation(double value, int32_t count) {
    assert(std::isfinite(value) && value != 0 && count >= 0 && count <= 20);
    NotationText text;
    const ExactDecimal::Rounded rounded = signedRounded(value, count + 1, text);
    text.putDigits(rounded, 0, 1);
    if (count > 0) text.put('.');
    text.putDigits(rounded, 1, count + 1);
    text.putExponent(rounded.point - 1);
    return text.done();
}

}  // namespace vexcore
