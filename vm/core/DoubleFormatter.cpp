#include "vm/core/DoubleFormatter.h"

#include <cassert>
#include <cmath>
#include <string_view>

namespace vexcore {

DoubleFormatter::DoubleFormatter(DoubleToTextMode mode, int32_t count, double value)
    : mode_(mode),
      count_(count),
      value_(value),
      negative_(value < 0),
      generator_(std::fabs(value), mode != DoubleToTextMode::shortest, count),
      k_(generator_.pointPosition()),
      n_(k_ - 1),
      limit_(count) {
    assert(mode != DoubleToTextMode::fixed && "fixedNotation writes toFixed's texts");
    buffer_[signIndex] = '-';
    buffer_[carryIndex] = '0';
}

NumericUtil::DoubleText DoubleFormatter::format() {
    chooseLayout();
    switch (layout_) {
    case Layout::exponential: writeExponential(); break;
    case Layout::small: writeSmall(); break;
    case Layout::positional: writePositional(); break;
    }
    // Mode precision rounds at the last written digit; the others cut the digits off.
    if (mode_ == DoubleToTextMode::precision && generator_.nextDigit() >= 5) roundLastDigit();
    if (n_ != 0) writeExponent();
    return finish();
}

void DoubleFormatter::chooseLayout() {
    switch (mode_) {
    case DoubleToTextMode::exponential:
        limit_ = count_ + 1;
        layout_ = Layout::exponential;
        break;
    case DoubleToTextMode::precision:
    case DoubleToTextMode::fixed:
        limit_ = count_;
        layout_ = k_ < 1 ? Layout::small : k_ > count_ ? Layout::exponential : Layout::positional;
        break;
    case DoubleToTextMode::shortest:
        limit_ = count_;
        layout_ = k_ > 21 ? Layout::exponential : (k_ >= 1 || k_ < -5) ? Layout::positional : Layout::small;
        break;
    }
}

// d.ddd: C holds the first digit; shortest mode shows every digit of the shortest text that reads
// back as the same double.
void DoubleFormatter::writeExponential() {
    int32_t first = generator_.nextDigit();
    buffer_[carryIndex] = static_cast<char>('0' + (first < 0 ? 0 : first));
    if (mode_ == DoubleToTextMode::shortest) {
        if (generator_.finished()) return;
        put('.');
        while (!generator_.finished()) put(static_cast<char>('0' + generator_.nextDigit()));
        return;
    }
    if (limit_ >= 2) {
        put('.');
        for (int32_t i = 0; i < limit_ - 1; ++i) put(digitOrZero());
    }
}

// 0.000ddd for values below 1 that are not too small.
void DoubleFormatter::writeSmall() {
    put('0');
    put('.');
    if (value_ != 0 && k_ <= -1) {
        for (int32_t i = 0; i < -k_; ++i) put('0');
    }
    if (mode_ == DoubleToTextMode::shortest) {
        while (!generator_.finished()) put(static_cast<char>('0' + generator_.nextDigit()));
    } else {
        for (int32_t i = 0; i < limit_; ++i) put(digitOrZero());
    }
    n_ = 0;
}

// ddd.ddd: the integer digits, then the fraction the mode asks for.
void DoubleFormatter::writePositional() {
    int32_t first = generator_.nextDigit();
    if (first >= 1) put(static_cast<char>('0' + first));
    int32_t integerDigitsAfterFirst = 0;
    if (n_ >= 1) {
        for (int32_t i = 0; i < n_; ++i) put(digitOrZero());
        integerDigitsAfterFirst = n_;
        n_ = 0;
    }
    if (mode_ == DoubleToTextMode::shortest) {
        // Very small values keep n = k - 1 and print it as the exponent.
        if (generator_.finished()) return;
        put('.');
        while (!generator_.finished()) put(static_cast<char>('0' + generator_.nextDigit()));
        return;
    }
    int32_t written = integerDigitsAfterFirst;
    limit_ -= 1;
    if (written < limit_) {
        put('.');
        for (int32_t i = 0; i < limit_ - written; ++i) put(digitOrZero());
    }
}

// Adds one at the last written digit, carrying through nines towards C.
void DoubleFormatter::roundLastDigit() {
    for (int32_t i = length_ - 1; i >= carryIndex; --i) {
        if (buffer_[i] == '.') continue;
        if (buffer_[i] != '9') {
            ++buffer_[i];
            return;
        }
        buffer_[i] = '0';
    }
    // The carry left C. Only the exponential layout keeps a digit in C: its mantissa is now all
    // zeros, so it becomes 1.000 with the exponent one higher.
    assert(layout_ == Layout::exponential);
    buffer_[carryIndex] = '1';
    n_ += 1;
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
    int32_t end = length_;
    // Drop C unless a carry reached it or it stands before the point.
    bool pointFollows = carryIndex + 1 < length_ && buffer_[carryIndex + 1] == '.';
    if (buffer_[carryIndex] == '0' && !pointFollows) start = carryIndex + 1;
    if (negative_) buffer_[--start] = '-';
    return NumericUtil::DoubleText(std::string_view(buffer_ + start, static_cast<size_t>(end - start)));
}

void DoubleFormatter::put(char c) {
    // The layouts never exceed the buffer for the counts callers allow; see NumericUtil::DoubleText.
    assert(length_ < static_cast<int32_t>(NumericUtil::DoubleText::capacity));
    if (length_ >= static_cast<int32_t>(NumericUtil::DoubleText::capacity)) return;
    buffer_[length_++] = c;
}

char DoubleFormatter::digitOrZero() {
    int32_t digit = generator_.nextDigit();
    return static_cast<char>('0' + (digit < 0 ? 0 : digit));
}

}  // namespace vexcore
