#include "vm/core/FixedNotation.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string_view>

#include "vm/core/BigInteger.h"

namespace vexcore {

namespace {

// round(magnitude * 10^count), halves up, exactly: the double is mantissa * 2^exponent with an
// integral mantissa of at most 53 bits, so the product is an integer scaled by a power of two.
BigInteger scaledAndRounded(double magnitude, int32_t count) {
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent);
    BigInteger scaled;
    scaled.setFromDouble(std::ldexp(fraction, 53));
    const int32_t exponent = binaryExponent - 53;
    mustFit(scaled.multiplyByPowerOfTen(count));
    if (exponent >= 0) {
        mustFit(scaled.shiftLeft(exponent));
        return scaled;
    }
    // The bits shifted out decide the rounding: up when they are at least half of 2^-exponent.
    const int32_t dropped = -exponent;
    BigInteger quotient = scaled;
    quotient.shiftRight(dropped);
    BigInteger kept = quotient;
    mustFit(kept.shiftLeft(dropped));
    BigInteger remainder;
    (void)remainder.addOrSubtract(scaled, kept, true);
    BigInteger half(1);
    mustFit(half.shiftLeft(dropped - 1));
    if (BigInteger::compare(remainder, half) >= 0) mustFit(quotient.mulAdd(1, 1));
    return quotient;
}

}  // namespace

NumericUtil::DoubleText fixedNotation(double value, int32_t count) {
    assert(std::isfinite(value) && count >= 0 && count <= 20);
    // The digits of the rounded integer, least significant first.
    char digits[NumericUtil::DoubleText::capacity];
    int32_t digitCount = 0;
    if (value != 0) {
        BigInteger rounded = scaledAndRounded(std::fabs(value), count);
        while (!rounded.isZero()) digits[digitCount++] = static_cast<char>('0' + rounded.divideBySmall(10));
    }
    // At least one integer digit before the count fraction digits.
    while (digitCount < count + 1) digits[digitCount++] = '0';

    char text[NumericUtil::DoubleText::capacity];
    int32_t length = 0;
    if (value < 0) text[length++] = '-';
    for (int32_t i = digitCount - 1; i >= 0; --i) {
        if (i == count - 1) text[length++] = '.';
        text[length++] = digits[i];
    }
    return NumericUtil::DoubleText(std::string_view(text, static_cast<std::size_t>(length)));
}

}  // namespace vexcore
