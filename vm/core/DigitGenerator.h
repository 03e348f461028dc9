#pragma once

#include <cstdint>

#include "vm/core/BigInteger.h"

namespace vexcore {

// Produces the decimal digits of a finite double v >= 0 one at a time, exactly, from big integers:
// v = 0.d1 d2 d3 ... * 10^pointPosition(). It stops at the shortest digit string that still
// identifies v among its neighbours, rounding the last digit to nearest.
//
// The state lives in the object itself (about 2 KB of big integers), so a conversion keeps it on
// the stack and allocates nothing.
//
// For normal doubles it first asks the standard library for the shortest round-trip digits,
// which are the same digits except where two candidates lie exactly as near: there this generator
// rounds up and the library to even, so those values (and subnormals, which this generator treats
// as if they had a full 53-bit mantissa) take the big-integer path.
class DigitGenerator {
public:
    explicit DigitGenerator(double value);

    // More than any double's shortest digits, the subnormals' exact ones included.
    static constexpr int32_t maxDigits = 32;

    // Whether the standard library's shortest digits of a normal double v > 0, digitCount of them,
    // can differ from this generator's: only where two candidates lie exactly as near.
    [[nodiscard]] static bool libraryDigitsMayDiffer(double value, int32_t digitCount);

    // The decimal point position k.
    [[nodiscard]] int32_t pointPosition() const { return k_; }
    // Writes the digits still to come as '0'..'9' into out (room for maxDigits); returns their count.
    [[nodiscard]] int32_t writeDigits(char* out);

private:
    // The next digit 0..9, or -1 once the generator has finished.
    [[nodiscard]] int32_t nextDigit();
    // Fills the library's digits; false when the value must take the big-integer path.
    [[nodiscard]] bool takeLibraryDigits(double value);
    void startExact(double value);
    void multiplyRemainderAndMargins(int32_t powerOfTen);

    int32_t k_;  // decimal point position
    bool finished_ = false;
    // The library's digits, when it produced them.
    bool fromLibrary_ = false;
    int32_t libraryCount_ = 0;
    int32_t libraryNext_ = 0;
    char libraryDigits_[24];
    bool lowOk_;
    bool highOk_;
    BigInteger r_;       // remainder
    BigInteger s_;       // scale
    BigInteger mPlus_;   // upper margin
    BigInteger mMinus_;  // lower margin
};

}  // namespace vexcore
