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

// Whether the exact magnitude of a finite value lies halfway between two texts of count places:
// with |value| = f * 2^e, f odd, that is value * 2 * 10^count an odd integer, f * 5^count * 2^(e + 1
// + count), so e = -(count + 1) exactly.
bool fixedIsHalfway(double value, int32_t count) {
    const uint64_t bits = std::bit_cast<uint64_t>(value) & ~(uint64_t{1} << 63);
    if (bits == 0) return false;
    const auto biased = static_cast<int32_t>(bits >> 52);
    const uint64_t stored = bits & ((uint64_t{1} << 52) - 1);
    // Subnormals have no hidden bit and the exponent of the smallest normals.
    const uint64_t mantissa = biased == 0 ? stored : stored | (uint64_t{1} << 52);
    const int32_t e = (biased == 0 ? 1 : biased) - 1075 + std::countr_zero(mantissa);
    return e == -(count + 1);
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
    const ExactDecimal::Rounded rounded = signedExpansion(value, text).rounded(count);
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
    const ExactDecimal::Rounded rounded = signedExpansion(value, text).rounded(count + 1);
    text.putDigits(rounded, 0, 1);
    if (count > 0) text.put('.');
    text.putDigits(rounded, 1, count + 1);
    text.putExponent(rounded.point - 1);
    return text.done();
}

}  // namespace vexcore
