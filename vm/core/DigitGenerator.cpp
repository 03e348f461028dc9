#include "vm/core/DigitGenerator.h"

#include "vm/core/DecimalDigits.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <limits>
#include <cassert>
#include <cmath>

namespace vexcore {

namespace {

constexpr uint64_t hiddenBit = uint64_t{1} << 52;

// The generator's numbers stay far below the big-integer capacity: at most about 1100 bits for the
// largest double, or for the smallest subnormal's scale times 10^324.
// Whether value can lie exactly halfway between two shortest candidates. With value = f * 2^e, f odd:
// for e < 0 the exact expansion has the digits of f * 5^-e, at least 0.699 * -e of them, and a tie
// needs one of at most 18. For e >= 0 there is none: a value halfway between candidates 10^m apart is
// (2D + 1) * 5^m * 2^(m - 1), so m - 1 = e, and candidates 10^(e + 1) apart do not both lie within the
// value's own spacing of at most 2^e.
bool mayBeTie(double value) {
    // Normal values only: the 52 stored bits plus the hidden bit, and the unbiased exponent.
    uint64_t bits = std::bit_cast<uint64_t>(value);
    uint64_t f = (bits & (hiddenBit - 1)) | hiddenBit;
    int32_t e = static_cast<int32_t>(bits >> 52) - 1075 + std::countr_zero(f);
    return e >= -25 && e < 0;
}

// 5^n for 0 <= n <= 25, the most a tie needs (mayBeTie); 5^25 < 2^59.
uint64_t powerOfFive(int32_t n) {
    uint64_t power = 1;
    for (int32_t i = 0; i < n; ++i) power *= 5;
    return power;
}

}  // namespace

bool DigitGenerator::libraryDigitsMayDiffer(double value, int32_t digitCount) {
    if (!mayBeTie(value)) return false;
    // With value = f * 2^e, f odd and e < 0, the exact expansion has the digits of f * 5^-e, the last
    // a 5 and none a trailing zero: a tie between candidates of digitCount digits is exactly an
    // expansion of digitCount + 1 digits. That count comes from one product (at most 18 digits, so
    // the product fits in 64 bits whenever it matters).
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const uint64_t mantissa = (bits & (hiddenBit - 1)) | hiddenBit;
    const int32_t trailingZeros = std::countr_zero(mantissa);
    const int32_t e = static_cast<int32_t>(bits >> 52) - 1075 + trailingZeros;
    const unsigned __int128 digits = static_cast<unsigned __int128>(mantissa >> trailingZeros) * powerOfFive(-e);
    return (digits >> 64) == 0 && decimalLength(static_cast<uint64_t>(digits)) == digitCount + 1;
}

DigitGenerator::DigitGenerator(double value) {
    assert(std::isfinite(value) && value >= 0);
    if (value >= std::numeric_limits<double>::min() && takeLibraryDigits(value)) return;
    startExact(value);
}

bool DigitGenerator::takeLibraryDigits(double value) {
    // The shortest digits d.ddd and the exponent.
    char text[32];
    auto shortest = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    const char* exponent = std::find(text, shortest.ptr, 'e');
    // "d" or "d.ddd".
    libraryDigits_[0] = text[0];
    libraryCount_ = 1;
    if (exponent - text > 2) {
        std::copy(static_cast<const char*>(text + 2), exponent, libraryDigits_ + 1);
        libraryCount_ += static_cast<int32_t>(exponent - text - 2);
    }
    if (libraryDigitsMayDiffer(value, libraryCount_)) return false;
    int32_t exponentValue = 0;
    std::from_chars(exponent + (exponent[1] == '+' ? 2 : 1), shortest.ptr, exponentValue);
    k_ = exponentValue + 1;
    fromLibrary_ = true;
    return true;
}

void DigitGenerator::startExact(double value) {
    // Split the value: v = m * 2^E with 0.5 <= m < 1, f = m * 2^53, e = E - 53. frexp normalises
    // subnormals too, so they also get a full 53-bit f.
    int exponent = 0;
    double fraction = std::frexp(value, &exponent);
    uint64_t f = static_cast<uint64_t>(std::ldexp(fraction, 53));
    int32_t e = exponent - 53;
    lowOk_ = highOk_ = (f & 1) == 0;
    int32_t p = f == 0 ? 1 : static_cast<int32_t>(std::bit_width(f));

    // Start values: v = r / s, and the neighbours lie at r +- margin over s. A power of two has a
    // lower neighbour only half as far away, hence the doubled scale for f = 2^52.
    bool boundary = f == hiddenBit;
    if (e < 0) {
        r_.setFromUInt64(f);
        mustFit(r_.shiftLeft(boundary ? 2 : 1));
        s_.setFromUInt64(1);
        mustFit(s_.shiftLeft(boundary ? 2 - e : 1 - e));
        mPlus_.setFromUInt64(boundary ? 2 : 1);
        mMinus_.setFromUInt64(1);
    } else {
        r_.setFromUInt64(f);
        mustFit(r_.shiftLeft(e + (boundary ? 2 : 1)));
        s_.setFromUInt64(boundary ? 4 : 2);
        mPlus_.setFromUInt64(1);
        mustFit(mPlus_.shiftLeft(boundary ? e + 1 : e));
        mMinus_.setFromUInt64(1);
        mustFit(mMinus_.shiftLeft(e));
    }

    // Estimate the point position from the binary exponent; it is exact or one too low.
    k_ = static_cast<int32_t>(std::ceil((e + p - 1) * 0.3010299956639812 - 1e-10));
    if (k_ >= 0) {
        mustFit(s_.multiplyByPowerOfTen(k_));
    } else {
        multiplyRemainderAndMargins(-k_);
    }

    // Fix up a low estimate; otherwise prepare the remainder for the first digit.
    BigInteger upper;
    mustFit(upper.addOrSubtract(r_, mPlus_, false));
    int order = BigInteger::compare(upper, s_);
    if (highOk_ ? order >= 0 : order > 0) {
        ++k_;
    } else {
        multiplyRemainderAndMargins(1);
    }
}

void DigitGenerator::multiplyRemainderAndMargins(int32_t powerOfTen) {
    mustFit(r_.multiplyByPowerOfTen(powerOfTen));
    mustFit(mPlus_.multiplyByPowerOfTen(powerOfTen));
    mustFit(mMinus_.multiplyByPowerOfTen(powerOfTen));
}

int32_t DigitGenerator::writeDigits(char* out) {
    int32_t count = 0;
    if (fromLibrary_) {
        count = libraryCount_ - libraryNext_;
        std::copy_n(libraryDigits_ + libraryNext_, count, out);
        libraryNext_ = libraryCount_;
        finished_ = true;
        return count;
    }
    while (!finished_ && count < maxDigits) out[count++] = static_cast<char>('0' + nextDigit());
    return count;
}

int32_t DigitGenerator::nextDigit() {
    if (finished_) return -1;
    if (fromLibrary_) {
        int32_t digit = libraryDigits_[libraryNext_++] - '0';
        finished_ = libraryNext_ == libraryCount_;
        return digit;
    }
    uint32_t quotient = r_.divRem(s_);
    int32_t digit = quotient < 10 ? static_cast<int32_t>(quotient) : 0;

    // low: the digit string so far is already within the lower margin; high: the next digit up is
    // within the upper margin.
    int lowOrder = BigInteger::compare(r_, mMinus_);
    bool low = lowOk_ ? lowOrder <= 0 : lowOrder < 0;
    BigInteger upper;
    mustFit(upper.addOrSubtract(r_, mPlus_, false));
    int highOrder = BigInteger::compare(upper, s_);
    bool high = highOk_ ? highOrder >= 0 : highOrder > 0;

    if (!low && !high) {
        multiplyRemainderAndMargins(1);
        return digit;
    }
    finished_ = true;
    if (low && !high) return digit;
    if (high && !low) return digit + 1;
    // Both: round to nearest, ties up.
    BigInteger twiceRemainder(r_);
    mustFit(twiceRemainder.shiftLeft(1));
    return BigInteger::compare(twiceRemainder, s_) < 0 ? digit : digit + 1;
}

}  // namespace vexcore
