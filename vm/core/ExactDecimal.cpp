#include "vm/core/ExactDecimal.h"

#include <bit>
#include <cassert>
#include <cmath>

#include "vm/core/BigInteger.h"

namespace vexcore {

namespace {

// 5^13, the largest power of five below 2^32.
constexpr uint32_t kFivePower13 = 1220703125;

}  // namespace

ExactDecimal::ExactDecimal(double magnitude) {
    assert(std::isfinite(magnitude) && magnitude >= 0);
    if (magnitude == 0) return;
    // magnitude = mantissa * 2^exponent with an odd integral mantissa of at most 53 bits (so that the
    // integer below ends in no zero digit when the exponent is negative).
    int binaryExponent = 0;
    auto mantissa = static_cast<uint64_t>(std::ldexp(std::frexp(magnitude, &binaryExponent), 53));
    const int zeroBits = std::countr_zero(mantissa);
    mantissa >>= zeroBits;
    const int32_t exponent = binaryExponent - 53 + zeroBits;
    BigInteger scaled(mantissa);
    // An integer whose decimal digits are the expansion's: mantissa * 2^exponent, or for a negative
    // exponent mantissa * 5^-exponent, which is the value times 10^-exponent.
    if (exponent >= 0) {
        mustFit(scaled.shiftLeft(exponent));
    } else {
        int32_t fives = -exponent;
        for (; fives >= 13; fives -= 13) mustFit(scaled.mulAdd(kFivePower13, 0));
        for (; fives > 0; --fives) mustFit(scaled.mulAdd(5, 0));
    }
    // Its digits, nine at a time from the least significant end, then reversed.
    char reversed[capacity + 9];
    int32_t length = 0;
    while (!scaled.isZero()) {
        uint32_t chunk = scaled.divideBySmall(1000000000);
        for (int32_t i = 0; i < 9; ++i, chunk /= 10) reversed[length++] = static_cast<char>('0' + chunk % 10);
    }
    while (length > 0 && reversed[length - 1] == '0') --length;  // the last chunk's leading zeros
    int32_t trailingZeros = 0;
    while (reversed[trailingZeros] == '0') ++trailingZeros;
    assert(length - trailingZeros <= capacity);
    count_ = length - trailingZeros;
    for (int32_t i = 0; i < count_; ++i) digits_[i] = reversed[length - 1 - i];
    point_ = exponent >= 0 ? length : length + exponent;
}

ExactDecimal::Rounded ExactDecimal::rounded(int32_t kept) const {
    Rounded result;
    result.point = point_;
    result.count = 0;
    if (count_ == 0) return result;
    if (kept <= 0) {
        // The rounding place lies before the first digit: 10^point when the value reaches half of it.
        if (kept == 0 && digits_[0] >= '5') {
            result.digits[0] = '1';
            result.count = 1;
            result.point = point_ + 1;
        }
        return result;
    }
    assert(kept <= capacity);
    result.count = kept;
    for (int32_t i = 0; i < kept; ++i) result.digits[i] = i < count_ ? digits_[i] : '0';
    if (kept >= count_ || digits_[kept] < '5') return result;
    // Round up, carrying through nines.
    for (int32_t i = kept - 1; i >= 0; --i) {
        if (result.digits[i] != '9') {
            ++result.digits[i];
            return result;
        }
        result.digits[i] = '0';
    }
    // Every digit was a nine: the value is now 10^point, kept digits "100...".
    result.digits[0] = '1';
    result.point += 1;
    return result;
}

}  // namespace vexcore
