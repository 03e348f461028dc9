#pragma once

#include <cstdint>

namespace vexcore {

// Collects the digits of a decimal number and converts digits * 10^power to the nearest double
// (ties to even), exactly, whatever the number of digits or the size of the exponent.
//
// Only the first maxDigits significant digits are kept; whether any later digit is non-zero is
// remembered. That is enough for correct rounding: a double and the midpoints between doubles
// never need more than 767 significant digits, so the kept prefix plus that one bit decides on
// which side of a midpoint the number lies. It also bounds the big integers used, so no text can
// outgrow them.
class DecimalToDouble {
public:
    static constexpr int32_t maxDigits = 800;

    void addDigit(int32_t digit);
    // The value of the collected digits times 10^power.
    [[nodiscard]] double toDouble(int64_t power) const;

private:
    uint8_t digits_[maxDigits];
    int32_t digitCount_ = 0;       // kept significant digits (leading zeros are skipped)
    int64_t droppedDigits_ = 0;    // digits after the kept ones, each one more power of ten
    bool droppedNonZero_ = false;  // whether any dropped digit was not 0
};

}  // namespace vexcore
