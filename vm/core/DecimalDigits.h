#pragma once

// Decimal digits of an unsigned 64-bit magnitude, written straight where the text goes: the number
// of digits first, then the digits backwards from their end, two a step by constant divisors (a
// multiplication each), in 32 bits once the value fits. Integer-to-text conversion and the in-place
// appends of integers share them.

#include <cstdint>

namespace vexcore {

// The most digits of a 64-bit magnitude.
inline constexpr int32_t kMaxDecimalDigits = 20;

// The digit count of magnitude: 1 for 0.
[[nodiscard]] inline int32_t decimalLength(uint64_t magnitude) {
    int32_t length = 1;
    while (magnitude >= 10000) {
        magnitude /= 10000;
        length += 4;
    }
    return length + (magnitude >= 10) + (magnitude >= 100) + (magnitude >= 1000);
}

// Writes the digits of magnitude so that the last ends just before end; returns the first digit.
inline char* writeDecimalBackwards(uint64_t magnitude, char* end) {
    static constexpr char kDigitPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    while (magnitude > 0xFFFFFFFFu) {
        const auto pair = static_cast<uint32_t>(magnitude % 100);
        magnitude /= 100;
        *--end = kDigitPairs[2 * pair + 1];
        *--end = kDigitPairs[2 * pair];
    }
    auto small = static_cast<uint32_t>(magnitude);
    while (small >= 100) {
        const uint32_t pair = small % 100;
        small /= 100;
        *--end = kDigitPairs[2 * pair + 1];
        *--end = kDigitPairs[2 * pair];
    }
    if (small >= 10) {
        *--end = kDigitPairs[2 * small + 1];
        *--end = kDigitPairs[2 * small];
    } else {
        *--end = static_cast<char>('0' + small);
    }
    return end;
}

}  // namespace vexcore
