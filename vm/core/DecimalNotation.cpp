#include "vm/core/DecimalNotation.h"

#include <algorithm>
#include <cassert>
#include <cmath>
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

}  // namespace

NumericUtil::DoubleText fixedNotation(double value, int32_t count) {
    assert(std::isfinite(value) && count >= 0 && count <= 20);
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
