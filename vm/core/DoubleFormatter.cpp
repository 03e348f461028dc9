#include "vm/core/DoubleFormatter.h"

#include <cassert>
#include <cmath>
#include <string_view>

namespace vexcore {

DoubleFormatter::DoubleFormatter(double value)
    : value_(value), negative_(value < 0), generator_(std::fabs(value)), k_(generator_.pointPosition()), n_(k_ - 1) {
    buffer_[signIndex] = '-';
    buffer_[carryIndex] = '0';
}

NumericUtil::DoubleText DoubleFormatter::format() {
    // Exponential from 10^21 up, positional down to 10^-6 and for the very small values, whose
    // positional digits print with the exponent; 0.000ddd in between.
    if (k_ > 21) {
        writeExponential();
    } else if (k_ >= 1 || k_ < -5) {
        writePositional();
    } else {
        writeSmall();
    }
    if (n_ != 0) writeExponent();
    return finish();
}

// d.ddd: C holds the first digit, then every digit of the shortest text.
void DoubleFormatter::writeExponential() {
    buffer_[carryIndex] = static_cast<char>('0' + generator_.nextDigit());
    if (generator_.finished()) return;
    put('.');
    writeRemainingDigits();
}

// 0.000ddd for values below 1 that are not too small.
void DoubleFormatter::writeSmall() {
    put('0');
    put('.');
    for (int32_t i = 0; i < -k_; ++i) put('0');
    writeRemainingDigits();
    n_ = 0;
}

// ddd.ddd: the integer digits (zeros once the digits run out), then the fraction's.
void DoubleFormatter::writePositional() {
    put(static_cast<char>('0' + generator_.nextDigit()));
    if (n_ >= 1) {
        for (int32_t i = 0; i < n_; ++i) {
            const int32_t digit = generator_.nextDigit();
            put(static_cast<char>('0' + (digit < 0 ? 0 : digit)));
        }
        n_ = 0;
    }
    // Very small values keep n = k - 1 and print it as the exponent.
    if (generator_.finished()) return;
    put('.');
    writeRemainingDigits();
}

void DoubleFormatter::writeRemainingDigits() {
    while (!generator_.finished()) put(static_cast<char>('0' + generator_.nextDigit()));
}

void DoubleFormatter::writeExponent() {
    int32_t firstNonZero = carryIndex;
    while (firstNonZero < length_ && buffer_[firstNonZero] == '0') ++firstNonZero;
    // Only non-zero values reach here with an exponent, and their text has a non-zero digit.
    assert(firstNonZero < length_ && value_ != 0);
    // Trailing zeros right after the leading digit move into the exponent.
    int32_t end = firstNonZero + 1;
    while (end < length_ && buffer_[end] == '0') ++end;
    if (end == length_) {
        n_ += length_ - (firstNonZero + 1);
        length_ = firstNonZero + 1;
    }
    put('e');
    if (n_ >= 1) put('+');
    NumericUtil::IntegerText exponent = NumericUtil::int32ToText(n_, false);
    for (char c : exponent.view()) put(c);
}

NumericUtil::DoubleText DoubleFormatter::finish() {
    int32_t start = carryIndex;
    // Drop C unless it holds the exponential layout's first digit or stands before the point.
    bool pointFollows = carryIndex + 1 < length_ && buffer_[carryIndex + 1] == '.';
    if (buffer_[carryIndex] == '0' && !pointFollows) start = carryIndex + 1;
    if (negative_) buffer_[--start] = '-';
    return NumericUtil::DoubleText(std::string_view(buffer_ + start, static_cast<size_t>(length_ - start)));
}

void DoubleFormatter::put(char c) {
    // The layouts never exceed the buffer; see NumericUtil::DoubleText.
    assert(length_ < static_cast<int32_t>(NumericUtil::DoubleText::capacity));
    if (length_ >= static_cast<int32_t>(NumericUtil::DoubleText::capacity)) return;
    buffer_[length_++] = c;
}

}  // namespace vexcore
