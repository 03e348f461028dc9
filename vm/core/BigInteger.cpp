/*
 * Exact unsigned arithmetic on a fixed word array, with carries and borrows held in 64-bit
 * intermediates. Operations that may leave zero words on top finish with trim, because compare,
 * isZero and bitLength trust count_ and the top word. Words at or above count_ hold leftovers, so
 * loops that run past an operand's end read through word(), which answers 0 there. Most in-place
 * loops depend on their direction and on count_ staying unchanged until they finish.
 */
#include "vm/core/BigInteger.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>

namespace vexcore {

namespace {

// Stops at 10^9, the largest power of ten that fits a 32-bit multiplier.
constexpr uint32_t powersOfTen[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

}  // namespace

// Full words below the top one count 32 bits each: 2^32 is stored as {0, 1} and gives 32 + 1 = 33.
int32_t BigInteger::bitLength() const {
    if (isZero()) return 0;
    return (count_ - 1) * 32 + (32 - std::countl_zero(words_[count_ - 1]));
}

// Restores the invariant after a result with zero words on top; the last word stays even when it
// is 0, since zero is one word.
void BigInteger::trim() {
    while (count_ > 1 && words_[count_ - 1] == 0) --count_;
}

void BigInteger::setFromUInt64(uint64_t value) {
    words_[0] = static_cast<uint32_t>(value);
    words_[1] = static_cast<uint32_t>(value >> 32);
    count_ = 2;
    trim();
}

// For 5.0, frexp gives 0.625 and exponent 3, so the mantissa is 0.625 * 2^53 and the shift is 3 -
// 53 = -50, which brings it back to 5. The right shift drops only zero bits because the value is
// integral.
void BigInteger::setFromDouble(double integralValue) {
    assert(integralValue >= 0 && std::isfinite(integralValue) && integralValue == std::floor(integralValue));
    // Split into a 53-bit mantissa and a power of two, then place the mantissa exactly.
    int exponent = 0;
    double fraction = std::frexp(integralValue, &exponent);
    setFromUInt64(static_cast<uint64_t>(std::ldexp(fraction, 53)));
    int32_t shift = exponent - 53;
    if (shift >= 0) {
        [[maybe_unused]] bool fits = shiftLeft(shift);
        assert(fits);  // a double has at most 1024 bits
    } else {
        shiftRight(-shift);
    }
}

// The input may have zero words on top, which trim removes; an empty run means 0. On false the old
// value is untouched.
bool BigInteger::copyFrom(std::span<const uint32_t> words) {
    if (words.size() > static_cast<size_t>(capacity)) return false;
    if (words.empty()) {
        setFromUInt64(0);
        return true;
    }
    std::memcpy(words_, words.data(), words.size() * sizeof(uint32_t));
    count_ = static_cast<int32_t>(words.size());
    trim();
    return true;
}

void BigInteger::copyFrom(const BigInteger& other) {
    // memcpy must not be given overlapping ranges, so self-copy leaves early. No trim is needed,
    // as the source already keeps the invariant.
    if (this == &other) return;
    count_ = other.count_;
    std::memcpy(words_, other.words_, static_cast<size_t>(count_) * sizeof(uint32_t));
}

double BigInteger::toDouble() const {
    int32_t bits = bitLength();
    if (bits <= 64) return static_cast<double>((static_cast<uint64_t>(word(1)) << 32) | word(0));
    // Take the top 64 bits and fold every lower bit into the lowest one: the conversion of the
    // 64-bit value then rounds to 53 bits exactly as the whole value would (nearest, ties to even),
    // because the folded bit lies below the rounding position.
    int32_t lowBits = bits - 64;
    int32_t wordShift = lowBits / 32;
    int32_t bitShift = lowBits % 32;
    // Three words always cover the 64 wanted bits, which may start anywhere inside the lowest of
    // them.
    unsigned __int128 window = (static_cast<unsigned __int128>(word(wordShift + 2)) << 64) |
                               (static_cast<unsigned __int128>(word(wordShift + 1)) << 32) | word(wordShift);
    uint64_t top = static_cast<uint64_t>(window >> bitShift);
    // Example: 2^64 + 2^11 + 1 has 65 bits, so top is 2^63 + 2^10, an exact tie that would round
    // down to even. The dropped 1 sets the lowest bit, and the result rounds up to 2^64 + 2^12 as
    // it should.
    bool sticky = (words_[wordShift] & ((1u << bitShift) - 1)) != 0;
    for (int32_t i = 0; i < wordShift && !sticky; ++i) sticky = words_[i] != 0;
    // The cast does the only rounding; ldexp merely changes the exponent, or gives Infinity when
    // that grows too large.
    return std::ldexp(static_cast<double>(top | (sticky ? 1 : 0)), lowBits);
}

int BigInteger::compare(const BigInteger& a, const BigInteger& b) {
    // More words means a larger value only because both operands are trimmed.
    if (a.count_ != b.count_) return a.count_ < b.count_ ? -1 : 1;
    for (int32_t i = a.count_ - 1; i >= 0; --i) {
        if (a.words_[i] != b.words_[i]) return a.words_[i] < b.words_[i] ? -1 : 1;
    }
    return 0;
}

bool BigInteger::mulAdd(uint32_t m, uint32_t a) {
    uint64_t carry = a;
    for (int32_t i = 0; i < count_; ++i) {
        // Cannot overflow: (2^32 - 1)^2 plus a 32-bit carry stays below 2^64.
        uint64_t product = static_cast<uint64_t>(words_[i]) * m + carry;
        words_[i] = static_cast<uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) {
        // The carry has no word to go to, so the low words stay behind as a valid but wrong value.
        if (count_ == capacity) {
            trim();
            return false;
        }
        words_[count_++] = static_cast<uint32_t>(carry);
    }
    trim();
    return true;
}

bool BigInteger::multiplyByPowerOfTen(int32_t exponent) {
    assert(exponent >= 0);
    // Exponent 20 runs as 10^9, 10^9, then 10^2. A failure midway leaves the value partly
    // multiplied.
    for (; exponent >= 9; exponent -= 9) {
        if (!mulAdd(powersOfTen[9], 0)) return false;
    }
    return exponent == 0 || mulAdd(powersOfTen[exponent], 0);
}

bool BigInteger::multiply(const BigInteger& a, const BigInteger& b) {
    int32_t total = a.count_ + b.count_;
    // Judged by word counts alone, so a product that would just fit can still be refused; 65 + 65
    // words is accepted.
    if (total > capacity) return false;
    // Work in a separate array: this may be a or b.
    uint32_t product[capacity] = {};
    for (int32_t i = 0; i < a.count_; ++i) {
        uint64_t carry = 0;
        for (int32_t j = 0; j < b.count_; ++j) {
            uint64_t t = static_cast<uint64_t>(a.words_[i]) * b.words_[j] + product[i + j] + carry;
            product[i + j] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        // Earlier rows reached only index i + b.count_ - 1, so this word is still 0 and can be
        // assigned rather than added to.
        product[i + b.count_] = static_cast<uint32_t>(carry);
    }
    std::memcpy(words_, product, static_cast<size_t>(total) * sizeof(uint32_t));
    count_ = total;
    trim();
    return true;
}

bool BigInteger::shiftLeft(int32_t bits) {
    assert(bits >= 0);
    if (isZero() || bits == 0) return true;
    // Summed in 64 bits so that a huge shift cannot wrap; on false the value is unchanged.
    if (bitLength() + static_cast<int64_t>(bits) > static_cast<int64_t>(capacity) * 32) return false;
    int32_t wordShift = bits / 32;
    int32_t bitShift = bits % 32;
    int32_t newCount = count_ + wordShift + 1;
    if (newCount > capacity) newCount = capacity;  // the top word is known to be zero then
    // Runs from the top down so that each source word is read before it is overwritten. Shifting 3
    // by 33 gives wordShift 1 and bitShift 1: word 1 becomes 6, word 2 becomes 0 and is trimmed,
    // word 0 is filled with 0.
    for (int32_t i = newCount - 1; i >= wordShift; --i) {
        uint64_t pair = (static_cast<uint64_t>(word(i - wordShift)) << 32) |
                        (i - wordShift - 1 >= 0 ? words_[i - wordShift - 1] : 0);
        words_[i] = static_cast<uint32_t>(pair >> (32 - bitShift));
    }
    std::fill(words_, words_ + wordShift, 0u);
    count_ = newCount;
    trim();
    return true;
}

void BigInteger::shiftRight(int32_t bits) {
    assert(bits >= 0);
    int32_t wordShift = bits / 32;
    int32_t bitShift = bits % 32;
    if (wordShift >= count_) {
        setFromUInt64(0);
        return;
    }
    int32_t newCount = count_ - wordShift;
    // Runs upward, since sources lie at or above their target. Pairing two words in 64 bits also
    // keeps a bitShift of 0 well defined.
    for (int32_t i = 0; i < newCount; ++i) {
        uint64_t pair = (static_cast<uint64_t>(word(i + wordShift + 1)) << 32) | words_[i + wordShift];
        words_[i] = static_cast<uint32_t>(pair >> bitShift);
    }
    count_ = newCount;
    trim();
}

bool BigInteger::addOrSubtract(const BigInteger& a, const BigInteger& b, bool subtract) {
    if (!subtract) {
        int32_t longest = std::max(a.count_, b.count_);
        uint64_t carry = 0;
        for (int32_t i = 0; i < longest; ++i) {
            uint64_t sum = static_cast<uint64_t>(a.word(i)) + b.word(i) + carry;
            words_[i] = static_cast<uint32_t>(sum);
            carry = sum >> 32;
        }
        // Set only after the loop: when this is also an operand, word() must keep seeing the old
        // length. Without a carry the top word is non-zero unless the sum is 0, so no trim is
        // needed.
        count_ = longest;
        if (carry != 0) {
            if (count_ == capacity) {
                trim();
                return false;
            }
            words_[count_++] = 1;
        }
        return true;
    }
    int order = compare(a, b);
    if (order == 0) {
        setFromUInt64(0);
        return true;
    }
    // Ordering the operands first guarantees that no borrow is left after the top word.
    const BigInteger& larger = order > 0 ? a : b;
    const BigInteger& smaller = order > 0 ? b : a;
    int32_t length = larger.count_;
    int64_t borrow = 0;
    for (int32_t i = 0; i < length; ++i) {
        int64_t difference = static_cast<int64_t>(larger.words_[i]) - smaller.word(i) - borrow;
        borrow = difference < 0 ? 1 : 0;
        words_[i] = static_cast<uint32_t>(difference + (borrow << 32));
    }
    count_ = length;
    trim();
    return true;
}

uint32_t BigInteger::divRem(const BigInteger& divisor) {
    assert(!divisor.isZero());
    if (compare(*this, divisor) < 0) return 0;
    // Estimate from the top two words of the divisor and the matching three of this value: the
    // divisor's top word is non-zero, so the estimate exceeds the quotient by at most one.
    int32_t n = divisor.count_;
    unsigned __int128 numerator = (static_cast<unsigned __int128>(word(n)) << 64) |
                                  (static_cast<unsigned __int128>(word(n - 1)) << 32) | word(n - 2);
    uint64_t denominator = (static_cast<uint64_t>(divisor.words_[n - 1]) << 32) | divisor.word(n - 2);
    // With a one-word divisor word(n - 2) is 0 on both sides, so the empty low word is shifted
    // out.
    if (n == 1) {
        numerator >>= 32;
        denominator >>= 32;
    }
    uint32_t quotient = static_cast<uint32_t>(std::min<unsigned __int128>(numerator / denominator, 9));
    // Subtract divisor * quotient in one pass; a borrow out of the top means the estimate was one
    // too high: add the divisor back (the carry out of that addition cancels the borrow).
    uint64_t carry = 0;
    int64_t borrow = 0;
    for (int32_t i = 0; i < count_; ++i) {
        uint64_t product = static_cast<uint64_t>(divisor.word(i)) * quotient + carry;
        carry = product >> 32;
        int64_t difference = static_cast<int64_t>(words_[i]) - static_cast<uint32_t>(product) - borrow;
        borrow = difference < 0 ? 1 : 0;
        words_[i] = static_cast<uint32_t>(difference + (borrow << 32));
    }
    // Example: 2^65 divided by 2^64 + 1 estimates 2^33 / 2^32 = 2, and subtracting 2^65 + 2
    // borrows out of the top. Adding the divisor back leaves quotient 1 and remainder 2^64 - 1.
    if (carry != 0 || borrow != 0) {
        --quotient;
        uint64_t sum = 0;
        for (int32_t i = 0; i < count_; ++i) {
            sum += static_cast<uint64_t>(words_[i]) + divisor.word(i);
            words_[i] = static_cast<uint32_t>(sum);
            sum >>= 32;
        }
    }
    trim();
    // Raise once more when the remainder still reaches the divisor.
    if (compare(*this, divisor) >= 0) {
        ++quotient;
        (void)addOrSubtract(*this, divisor, true);
    }
    return quotient;
}

uint32_t BigInteger::divideBySmall(uint32_t divisor) {
    assert(divisor != 0);
    uint64_t remainder = 0;
    // Long division from the top word; the remainder stays below the divisor, so each partial
    // quotient fits 32 bits.
    for (int32_t i = count_ - 1; i >= 0; --i) {
        uint64_t current = (remainder << 32) | words_[i];
        words_[i] = static_cast<uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    trim();
    return static_cast<uint32_t>(remainder);
}

}  // namespace vexcore
