#include "vm/core/DecimalToDouble.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "vm/core/BigInteger.h"

namespace vexcore {

namespace {

// 10^0 .. 10^22 are exact doubles.
constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The nearest double to numerator / denominator (both non-zero), ties to even.
double quotientToDouble(BigInteger numerator, BigInteger denominator) {
    // Align the two so that 1 <= numerator / denominator < 2; the value is that ratio times 2^exponent.
    int32_t exponent = numerator.bitLength() - denominator.bitLength();
    if (exponent > 0) {
        mustFit(denominator.shiftLeft(exponent));
    } else {
        mustFit(numerator.shiftLeft(-exponent));
    }
    if (BigInteger::compare(numerator, denominator) < 0) {
        mustFit(numerator.shiftLeft(1));
        exponent -= 1;
    }
    // Subnormal results have fewer significant bits.
    int32_t precision = 53;
    if (exponent < -1022) precision -= -1022 - exponent;
    if (precision < 0) return 0;
    if (precision == 0) {
        // The value lies in [2^-1075, 2^-1074): exactly the midpoint rounds to the even 0.
        return BigInteger::compare(numerator, denominator) == 0 ? 0 : std::ldexp(1.0, -1074);
    }
    // Long division, one bit at a time; the remainder stays below twice the denominator.
    uint64_t mantissa = 0;
    for (int32_t bit = 0; bit < precision; ++bit) {
        mantissa <<= 1;
        if (BigInteger::compare(numerator, denominator) >= 0) {
            mantissa |= 1;
            (void)numerator.addOrSubtract(numerator, denominator, true);
        }
        mustFit(numerator.shiftLeft(1));
    }
    // numerator now holds twice the remainder: compare it with the denominator to round.
    int order = BigInteger::compare(numerator, denominator);
    if (order > 0 || (order == 0 && (mantissa & 1) != 0)) mantissa += 1;
    return std::ldexp(static_cast<double>(mantissa), exponent - precision + 1);
}

}  // namespace

void DecimalToDouble::addDigit(int32_t digit) {
    assert(digit >= 0 && digit <= 9);
    if (digitCount_ == 0 && digit == 0) return;
    if (digitCount_ < maxDigits) {
        digits_[digitCount_++] = static_cast<uint8_t>(digit);
        return;
    }
    droppedDigits_ += 1;
    droppedNonZero_ = droppedNonZero_ || digit != 0;
}

double DecimalToDouble::toDouble(int64_t power) const {
    if (digitCount_ == 0) return 0;
    power += droppedDigits_;
    // The value lies in [10^(decimalExponent - 1), 10^decimalExponent).
    int64_t decimalExponent = digitCount_ + power;
    if (decimalExponent > 310) return std::numeric_limits<double>::infinity();
    if (decimalExponent < -323) return 0;  // below 10^-324, less than half the smallest subnormal

    // Up to 15 digits are exact in a double, and so are the powers up to 10^22: one rounding only.
    if (digitCount_ <= 15 && power >= -22 && power <= 22) {
        double value = 0;
        for (int32_t i = 0; i < digitCount_; ++i) value = value * 10 + digits_[i];
        return power >= 0 ? value * exactPowersOfTen[power] : value / exactPowersOfTen[-power];
    }

    // Exact: the digits as a big integer (plus a final 1 standing for the non-zero dropped digits),
    // then scaled by the power of ten.
    BigInteger digits;
    for (int32_t i = 0; i < digitCount_; ++i) mustFit(digits.mulAdd(10, digits_[i]));
    if (droppedNonZero_) {
        mustFit(digits.mulAdd(10, 1));
        power -= 1;
    }
    if (power >= 0) {
        mustFit(digits.multiplyByPowerOfTen(static_cast<int32_t>(power)));
        return digits.toDouble();
    }
    BigInteger scale(1);
    mustFit(scale.multiplyByPowerOfTen(static_cast<int32_t>(-power)));
    return quotientToDouble(digits, scale);
}

}  // namespace vexcore
