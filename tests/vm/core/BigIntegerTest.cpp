/*
 * Checks the unsigned big integer: conversion to and from double, arithmetic across 32-bit words,
 * division and the fixed capacity. Expected values are mostly built from powers of two by another
 * route than the operation under test, then compared exactly. Operations that can outgrow the
 * storage return false, so their results are asserted or, where the size is plainly small enough,
 * discarded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "vm/core/BigInteger.h"

using vexcore::BigInteger;

namespace {

// Gives 2^exponent by shifting 1. The exponent may be at most 4159; a larger one fails the
// expectation here, in the calling test.
BigInteger powerOfTwo(int32_t exponent) {
    BigInteger value(1);
    EXPECT_TRUE(value.shiftLeft(exponent));
    return value;
}

TEST(BigIntegerTest, ExactDoublesRoundTrip) {
    const double values[] = {0, 1, 2, 3, 9007199254740991.0, 9007199254740992.0, 1e22, 1e23, 0x1.fffffffffffffp+1023,
                             std::ldexp(1.0, 1000)};
    for (double value : values) {
        BigInteger big;
        big.setFromDouble(value);
        EXPECT_EQ(big.toDouble(), value);
    }
    BigInteger largest;
    largest.setFromDouble(std::numeric_limits<double>::max());
    // The largest double is 2^1024 - 2^971, so its top bit is bit 1023 and it fills exactly 1024 /
    // 32 = 32 words.
    EXPECT_EQ(largest.bitLength(), 1024);
    EXPECT_EQ(largest.wordCount(), 32);
}

// Between 2^53 and 2^54 doubles are 2 apart, so each odd integer there lies exactly halfway
// between two of them.
TEST(BigIntegerTest, ToDoubleRoundsToNearestEven) {
    // 2^53 + 1 is halfway: to even (2^53). 2^53 + 3: to even (2^53 + 4).
    EXPECT_EQ(BigInteger((uint64_t{1} << 53) + 1).toDouble(), 9007199254740992.0);
    EXPECT_EQ(BigInteger((uint64_t{1} << 53) + 3).toDouble(), 9007199254740996.0);
    // The same halfway point far above 64 bits, then with a low bit set: the sticky bit decides.
    BigInteger halfway((uint64_t{1} << 53) + 1);
    ASSERT_TRUE(halfway.shiftLeft(200));
    EXPECT_EQ(halfway.toDouble(), std::ldexp(1.0, 253));
    BigInteger above(halfway);
    ASSERT_TRUE(above.addOrSubtract(above, BigInteger(1), false));
    // The added 1 lies 200 bits below the rounding point, yet it lifts the value above halfway, so
    // the result is (2^53 + 2) * 2^200 instead of 2^253.
    EXPECT_EQ(above.toDouble(), std::ldexp(9007199254740994.0, 200));
    // 2^1024 - 2^970 rounds up to 2^1024: Infinity.
    BigInteger top = powerOfTwo(1024);
    (void)top.addOrSubtract(top, powerOfTwo(970), true);
    // The value is halfway between the largest double and 2^1024, and the tie goes to the even
    // side, which is out of range.
    EXPECT_EQ(top.toDouble(), std::numeric_limits<double>::infinity());
}

TEST(BigIntegerTest, ArithmeticAcrossWords) {
    BigInteger a(0xFFFFFFFFFFFFFFFFull);
    // A carry has to run through every word: the result has two zero low words and 0xFFFFFFFF on
    // top.
    ASSERT_TRUE(a.mulAdd(0xFFFFFFFF, 0xFFFFFFFF));  // (2^64 - 1)(2^32 - 1) + 2^32 - 1 = 2^96 - 2^64
    BigInteger expected = powerOfTwo(96);
    (void)expected.addOrSubtract(expected, powerOfTwo(64), true);
    EXPECT_EQ(BigInteger::compare(a, expected), 0);

    BigInteger square;
    ASSERT_TRUE(square.multiply(powerOfTwo(100), powerOfTwo(100)));
    EXPECT_EQ(BigInteger::compare(square, powerOfTwo(200)), 0);
    ASSERT_TRUE(square.multiply(square, BigInteger(3)));  // the result may be an operand
    // 3 * 2^200 has bits 200 and 201 set, hence a length of 202.
    EXPECT_EQ(square.bitLength(), 202);

    BigInteger shifted = powerOfTwo(130);
    shifted.shiftRight(129);
    EXPECT_EQ(BigInteger::compare(shifted, BigInteger(2)), 0);
    shifted.shiftRight(5);
    EXPECT_TRUE(shifted.isZero());
    // Zero still occupies one word, so the word count never drops to 0 here.
    EXPECT_EQ(shifted.wordCount(), 1);

    BigInteger difference;
    // There is no sign: 5 and 12 give 7 whichever comes first. The next subtraction also writes
    // over its own second operand.
    ASSERT_TRUE(difference.addOrSubtract(BigInteger(5), BigInteger(12), true));  // larger minus smaller
    EXPECT_EQ(BigInteger::compare(difference, BigInteger(7)), 0);
    ASSERT_TRUE(difference.addOrSubtract(BigInteger(7), difference, true));
    EXPECT_TRUE(difference.isZero());

    EXPECT_LT(BigInteger::compare(BigInteger(5), powerOfTwo(40)), 0);
    EXPECT_GT(BigInteger::compare(powerOfTwo(40), BigInteger(5)), 0);
}

TEST(BigIntegerTest, DivRemGivesOneDecimalDigit) {
    BigInteger divisor = powerOfTwo(300);
    for (uint32_t digit = 0; digit <= 9; ++digit) {
        // digit * divisor + (divisor - 1): the largest value with that quotient.
        BigInteger value(divisor);
        // Multiplying by digit + 1 and then taking 1 away gives the wanted value: for digit 9 it
        // is 10 * 2^300 - 1, whose quotient is 9 and remainder 2^300 - 1.
        ASSERT_TRUE(value.mulAdd(digit + 1, 0));
        (void)value.addOrSubtract(value, BigInteger(1), true);
        EXPECT_EQ(value.divRem(divisor), digit);
        BigInteger remainder(divisor);
        (void)remainder.addOrSubtract(remainder, BigInteger(1), true);
        EXPECT_EQ(BigInteger::compare(value, remainder), 0);
    }
    // A one-word divisor.
    BigInteger small(95);
    // The quotient is returned and the remainder replaces the value: 95 gives 9 and leaves 5.
    EXPECT_EQ(small.divRem(BigInteger(10)), 9u);
    EXPECT_EQ(BigInteger::compare(small, BigInteger(5)), 0);
}

TEST(BigIntegerTest, PowersOfTenAndSmallDivision) {
    BigInteger value(1);
    ASSERT_TRUE(value.multiplyByPowerOfTen(22));
    EXPECT_EQ(value.toDouble(), 1e22);
    std::vector<uint32_t> digits;
    while (!value.isZero()) digits.push_back(value.divideBySmall(10));
    // Each division returns the lowest decimal digit, so they arrive last digit first. 10^22 has
    // 23 digits, and the leading 1 is the final one collected.
    EXPECT_EQ(digits.size(), 23u);
    EXPECT_EQ(digits.back(), 1u);
}

TEST(BigIntegerTest, CapacityIsNeverExceeded) {
    // Bit 4159 is bit 31 of word 129, so the number uses all 130 words and any further carry must
    // be refused.
    BigInteger full = powerOfTwo(4159);  // the top bit of the last word
    EXPECT_EQ(full.wordCount(), BigInteger::capacity);
    BigInteger copy(full);
    EXPECT_FALSE(copy.shiftLeft(1));
    // The operand is restored after each refused operation, so no check depends on what a failure
    // leaves behind.
    copy = full;
    EXPECT_FALSE(copy.mulAdd(2, 0));
    copy = full;
    EXPECT_FALSE(copy.addOrSubtract(full, full, false));
    // Each operand fits alone, but the product is 2^4160, one bit past the last word.
    EXPECT_FALSE(copy.multiply(powerOfTwo(65 * 32 - 1), powerOfTwo(65 * 32 + 1)));  // 65 + 66 words
    copy = BigInteger(1);
    // 10^1300 needs about 4319 bits, more than the 4160 available.
    EXPECT_FALSE(copy.multiplyByPowerOfTen(1300));
    std::vector<uint32_t> words(BigInteger::capacity + 1, 1);
    EXPECT_FALSE(copy.copyFrom(words));
    // Dropping one word leaves exactly the capacity, which must still be accepted.
    words.pop_back();
    EXPECT_TRUE(copy.copyFrom(words));
    EXPECT_EQ(copy.wordCount(), BigInteger::capacity);
}

}  // namespace
