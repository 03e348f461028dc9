#pragma once

#include <cstdint>

namespace vexcore {

// The exact decimal expansion of a finite double's magnitude (every double is a finite decimal
// fraction: m * 2^e is m * 5^-e / 10^-e for e < 0), and its digits rounded to a length.
class ExactDecimal {
public:
    // The longest expansion, of the largest subnormal, has 767 significant digits.
    static constexpr int32_t capacity = 780;

    explicit ExactDecimal(double magnitude);

    // The value is 0.d1 d2 ... dn * 10^pointPosition() (d1 non-zero; no digits for 0).
    [[nodiscard]] int32_t digitCount() const { return count_; }
    [[nodiscard]] int32_t pointPosition() const { return point_; }

    // The first `kept` significant digits, rounded at the next one, a digit of 5 or more rounding up
    // (a value exactly halfway goes away from zero); digits past the expansion are zeros. A carry out
    // of the first digit gives "1000..." with the point one place further. kept may be 0 or less: the
    // rounding place lies before the first digit, and the result is 10^(point) for a value that
    // reaches half of it ("1", count 1), else nothing (count 0, the value 0).
    struct Rounded {
        char digits[capacity];
        int32_t count;
        int32_t point;  // the rounded value is 0.digits * 10^point
    };
    [[nodiscard]] Rounded rounded(int32_t kept) const;

private:
    char digits_[capacity];
    int32_t count_ = 0;
    int32_t point_ = 0;
};

}  // namespace vexcore
