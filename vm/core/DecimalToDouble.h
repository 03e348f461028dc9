#pragma once

#include <cassert>
#include <cstdint>

namespace vexcore {

// Collects the digits of a decimal number and converts digits * 10^power to the nearest double
// (ties to even), exactly, whatever the number of digits or the size of the exponent.
//
// Only the first maxDigits significant digits are kept; whether any later digit is non-zero is
// remembered. That is enough for correct rounding: a double and the midpoints between doubles
// never need more than 767 significant digits, so the kept prefix plus that one bit decides on
// which side of a midpoint the number lies. It also bounds the text handed to the standard reader.
class DecimalToDouble {
public:
    static constexpr int32_t maxDigits = 800;

    void addDigit(int32_t digit) {
        assert(digit >= 0 && digit <= 9);
        if (digitCount_ == 0 && digit == 0) return;
        if (digitCount_ < maxDigits) {
            digits_[digitCount_++] = static_cast<char>('0' + digit);
            return;
        }
        droppedDigits_ += 1;
        droppedNonZero_ = droppedNonZero_ || digit != 0;
    }
    // The value of the collected digits times 10^power.
    [[nodiscard]] double toDouble(int64_t power) const;

private:
    char digits_[maxDigits];       // '0'..'9'
    int32_t digitCount_ = 0;       // kept significant digits (leading zeros are skipped)
    int64_t droppedDigits_ = 0;    // digits after the kept ones, each one more power of ten
    bool droppedNonZero_ = false;  // whether any dropped digit was not 0
};

}  // namespace vexcore
