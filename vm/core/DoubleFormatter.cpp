#include "vm/core/DoubleFormatter.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string_view>

namespace vexcore {

DoubleFormatter::DoubleFormatter(double value)
    : negative_(value < 0), generator_(std::fabs(value)), k_(generator_.pointPosition()),
      count_(generator_.writeDigits(digits_)) {}

NumericUtil::DoubleText DoubleFormatter::format() {
    if (negative_) put('-');
    // Exponential from 10^21 up and below 10^-6, positional down to 1, and 0.000ddd in between.
    if (k_ > 21 || k_ < -5) {
        writeExponential();
    } else if (k_ >= 1) {
        writePositional();
    } else {
        writeSmall();
    }
    return NumericUtil::DoubleText(std::string_view(buffer_, static_cast<size_t>(length_)));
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
    buffer_[length_++] = c;
}

}  // namespace vexcore
