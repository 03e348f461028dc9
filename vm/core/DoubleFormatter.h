#pragma once

#include <cstdint>

#include "vm/core/DigitGenerator.h"
#include "vm/core/NumericUtil.h"

namespace vexcore {

// The shortest text of a finite double that reads back as the same double (NumericUtil::doubleToText
// handles NaN, the infinities, exact 32-bit integers and zeros first, and gives the other modes to
// DecimalNotation).
//
// The text is built in a work buffer laid out as [sign slot][first digit C][text...]; the exponential
// layout keeps its first digit in C, the others leave C out.
class DoubleFormatter {
public:
    explicit DoubleFormatter(double value);

    [[nodiscard]] NumericUtil::DoubleText format();

private:
    enum class Layout { exponential, small, positional };

    void writeExponential();
    void writeSmall();
    void writePositional();
    void writeRemainingDigits();
    void writeExponent();
    [[nodiscard]] NumericUtil::DoubleText finish();

    void put(char c);

    static constexpr int32_t signIndex = 0;
    static constexpr int32_t carryIndex = 1;

    double value_;
    bool negative_;
    DigitGenerator generator_;
    int32_t k_;  // decimal point position of the value
    int32_t n_;  // exponent still to print
    int32_t length_ = carryIndex + 1;
    char buffer_[NumericUtil::DoubleText::capacity];
};

}  // namespace vexcore
