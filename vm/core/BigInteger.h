#pragma once

#include <cassert>
#include <cstdint>
#include <span>

namespace vexcore {

// Checks an operation whose operands were sized so that it cannot outgrow the capacity.
inline void mustFit(bool fits) {
    assert(fits);
    (void)fits;
}

// An unsigned integer of at most 130 words of 32 bits (4160 bits), least significant word first.
// It never allocates: every value lives in the fixed array, so conversions can keep several of
// them on the stack. Operations that could outgrow the array report it and leave some valid but
// unspecified value instead of writing past the end.
//
// Invariant: 1 <= count_ <= capacity, and the top word is non-zero unless the value is 0, which
// is the single word 0.
class BigInteger {
public:
    static constexpr int32_t capacity = 130;

    BigInteger() : count_(1) { words_[0] = 0; }
    explicit BigInteger(uint64_t value) { setFromUInt64(value); }

    BigInteger(const BigInteger& other) { copyFrom(other); }
    BigInteger& operator=(const BigInteger& other) {
        copyFrom(other);
        return *this;
    }

    [[nodiscard]] int32_t wordCount() const { return count_; }
    [[nodiscard]] uint32_t word(int32_t index) const { return index >= 0 && index < count_ ? words_[index] : 0; }
    [[nodiscard]] bool isZero() const { return count_ == 1 && words_[0] == 0; }
    [[nodiscard]] bool isEven() const { return (words_[0] & 1) == 0; }
    // Number of significant bits; 0 for the value 0.
    [[nodiscard]] int32_t bitLength() const;

    void setFromUInt64(uint64_t value);
    // The exact value of a non-negative integral double (which always fits: at most 1024 bits).
    void setFromDouble(double integralValue);
    // Copies a run of words (least significant first); false when it exceeds the capacity.
    [[nodiscard]] bool copyFrom(std::span<const uint32_t> words);
    void copyFrom(const BigInteger& other);

    // The nearest double, ties to even; Infinity when the value rounds to 2^1024 or more.
    [[nodiscard]] double toDouble() const;

    // -1, 0 or 1: word counts first, then words from the top.
    [[nodiscard]] static int compare(const BigInteger& a, const BigInteger& b);

    // this = this * m + a.
    [[nodiscard]] bool mulAdd(uint32_t m, uint32_t a);
    // this = this * 10^exponent, exactly.
    [[nodiscard]] bool multiplyByPowerOfTen(int32_t exponent);
    // this = a * b (schoolbook). Fails when the two word counts add up to more than the capacity.
    [[nodiscard]] bool multiply(const BigInteger& a, const BigInteger& b);
    [[nodiscard]] bool shiftLeft(int32_t bits);
    // Truncating shift; a zero result is the single word 0.
    void shiftRight(int32_t bits);
    // this = a + b, or |a - b| when subtract is set (larger minus smaller, 0 when equal).
    // Only the sum can fail. `this` may be a or b.
    [[nodiscard]] bool addOrSubtract(const BigInteger& a, const BigInteger& b, bool subtract);
    // In place: this = this mod divisor, returning this / divisor, for a quotient known to be below 10.
    uint32_t divRem(const BigInteger& divisor);
    // In place: this = this / divisor, returning the remainder. divisor must be non-zero.
    uint32_t divideBySmall(uint32_t divisor);

private:
    void trim();

    int32_t count_;
    uint32_t words_[capacity];
};

}  // namespace vexcore
