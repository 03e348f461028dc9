#include "vm/core/DoubleFormatter.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace vexcore {

DoubleFormatter::DoubleFormatter(double value)
    : negative_(value < 0), generator_(std::fabs(value)), k_(generator_.pointPosition()),
      count_(generator_.writeDigits(digits_)) {}

NumericUtil::DoubleText DoubleFormatter::shortest(double value) {
    // The library writes straight into the result, and every exit returns that one object.
    NumericUtil::DoubleText result;
    // Exact 32-bit integers (-0 included, so it prints as "0") skip the digits.
    if (value >= -2147483647.0 && value <= 2147483647.0 && value == static_cast<double>(static_cast<int32_t>(value))) {
        result.assign(NumericUtil::int32ToText(static_cast<int32_t>(value), false).view());
        return result;
    }
    if (std::optional<std::string_view> special = NumericUtil::nonFiniteText(value)) {
        result.assign(*special);
        return result;
    }
    // Subnormals take the exact digits, which the library's shortest ones are not.
    if (std::fabs(value) < std::numeric_limits<double>::min()) {
        DoubleFormatter(value).format(result);
        return result;
    }
    char* text = result.chars();
    char* end = std::to_chars(text, text + NumericUtil::DoubleText::capacity, value).ptr;
    const char* digits = text + (value < 0 ? 1 : 0);
    // The library ends exponential text with e+nn, e-nn, e+nnn or e-nnn: the 'e' is 4 or 5 from the end.
    char* exponent = end;
    if (end - digits > 4 && end[-4] == 'e') {
        exponent = end - 4;
    } else if (end - digits > 5 && end[-5] == 'e') {
        exponent = end - 5;
    }
    // The point of exponential text follows its first digit, if there is one.
    const char* point = exponent != end ? (exponent - digits > 1 ? digits + 1 : exponent)
                                        : std::find(digits, static_cast<const char*>(end), '.');
    // The point position k (value = 0.ddd * 10^k) and the count of significant digits.
    int32_t k = 0;
    int32_t count = 0;
    if (exponent != end) {
        // d.ddde+nn or d.ddde-nn, the exponent of two digits at least.
        int32_t power = 0;
        for (const char* digit = exponent + 2; digit < end; ++digit) power = power * 10 + (*digit - '0');
        if (exponent[1] == '-') power = -power;
        k = power + 1;
        count = static_cast<int32_t>(exponent - digits) - (point != exponent ? 1 : 0);
    } else if (*digits != '0') {
        // ddd or ddd.ddd: trailing zeros of a whole number are not significant.
        k = static_cast<int32_t>(point - digits);
        if (point == end) {
            const char* last = end;
            while (last[-1] == '0') --last;
            count = static_cast<int32_t>(last - digits);
        } else {
            count = k + static_cast<int32_t>(end - point - 1);
        }
    } else {
        // 0.000ddd
        const char* first = point + 1;
        while (*first == '0') ++first;
        k = -static_cast<int32_t>(first - point - 1);
        count = static_cast<int32_t>(end - first);
    }
    // The library lays out positional text where format() does, and exponential text in the same
    // form but for a leading zero of a one-digit exponent.
    // A whole number from 2^53 up comes with all its exact digits rather than the shortest ones.
    const bool positional = k >= -5 && k <= 21;
    const bool exactWhole = point == end && std::fabs(value) >= 9007199254740992.0;
    if (positional != (exponent == end) || exactWhole ||
        DigitGenerator::libraryDigitsMayDiffer(std::fabs(value), count)) {
        DoubleFormatter(value).format(result);
        return result;
    }
    // Only a two-digit exponent starts with a zero: e+0n or e-0n loses the zero in place.
    if (!positional && exponent[2] == '0') {
        exponent[2] = exponent[3];
        --end;
    }
    result.setLength(static_cast<size_t>(end - text));
    return result;
}

void DoubleFormatter::format(NumericUtil::DoubleText& out) {
    text_ = out.chars();
    length_ = 0;
    if (negative_) put('-');
    // Exponential from 10^21 up and below 10^-6, positional down to 1, and 0.000ddd in between.
    if (k_ > 21 || k_ < -5) {
        writeExponential();
    } else if (k_ >= 1) {
        writePositional();
    } else {
        writeSmall();
    }
    out.setLength(static_cast<size_t>(length_));
}

// d.ddde+n or d.ddde-n; a single digit has no point.
void DoubleFormatter::writeExponential() {
    putDigits(0, 1);
    if (count_ > 1) {
        put('.');
        putDigits(1, count_);
    }
    put('e');
    const int32_t exponent = k_ - 1;
    if (exponent >= 1) put('+');
    NumericUtil::IntegerText text = NumericUtil::int32ToText(exponent, false);
    for (char c : text.view()) put(c);
}

// 0.000ddd for values below 1 that are not too small.
void DoubleFormatter::writeSmall() {
    put('0');
    put('.');
    putZeros(-k_);
    putDigits(0, count_);
}

// ddd.ddd, or the digits and zeros up to the point when they all lie before it.
void DoubleFormatter::writePositional() {
    if (count_ <= k_) {
        putDigits(0, count_);
        putZeros(k_ - count_);
        return;
    }
    putDigits(0, k_);
    put('.');
    putDigits(k_, count_);
}

void DoubleFormatter::putDigits(int32_t from, int32_t to) {
    for (int32_t i = from; i < to; ++i) put(digits_[i]);
}

void DoubleFormatter::putZeros(int32_t count) {
    for (int32_t i = 0; i < count; ++i) put('0');
}

void DoubleFormatter::put(char c) {
    // The layouts never exceed the buffer; see NumericUtil::DoubleText.
    assert(length_ < static_cast<int32_t>(NumericUtil::DoubleText::capacity));
    if (length_ >= static_cast<int32_t>(NumericUtil::DoubleText::capacity)) return;
    text_[length_++] = c;
}

}  // namespace vexcore
