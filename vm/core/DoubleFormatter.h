#pragma once

#include <cstdint>

#include "vm/core/DigitGenerator.h"
#include "vm/core/NumericUtil.h"

namespace vexcore {

// One conversion of a finite double to text in the shortest, precision or exponential mode
// (NumericUtil::doubleToText handles NaN, the infinities, exact 32-bit integers and zeros first, and
// gives toFixed's mode to fixedNotation).
//
// The text is built in a work buffer laid out as [sign slot][carry position C][text...]. C starts
// as '0' so that rounding can carry out of the first digit into it; the finish drops it again when
// nothing carried into it.
class DoubleFormatter {
public:
    DoubleFormatter(DoubleToTextMode mode, int32_t count, double value);

    [[nodiscard]] NumericUtil::DoubleText format();

private:
    enum class Layout { exponential, small, positional };

    void chooseLayout();
    void writeExponential();
    void writeSmall();
    void writePositional();
    void roundLastDigit();
    void writeExponent();
    [[nodiscard]] NumericUtil::DoubleText finish();

    void put(char c);
    // The generator's next digit, or '0' once it has finished.
    [[nodiscard]] char digitOrZero();

    static constexpr int32_t signIndex = 0;
    static constexpr int32_t carryIndex = 1;

    DoubleToTextMode mode_;
    int32_t count_;
    double value_;
    bool negative_;
    DigitGenerator generator_;
    Layout layout_ = Layout::positional;
    int32_t k_;      // decimal point position of the value
    int32_t n_;      // exponent still to print
    int32_t limit_;  // L: how many digits the layout writes
    int32_t length_ = carryIndex + 1;
    char buffer_[NumericUtil::DoubleText::capacity];
};

}  // namespace vexcore
