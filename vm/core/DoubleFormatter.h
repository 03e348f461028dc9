#pragma once

#include <cstdint>

#include "vm/core/DigitGenerator.h"
#include "vm/core/NumericUtil.h"

namespace vexcore {

// The shortest text of a finite double that reads back as the same double (NumericUtil::doubleToText
// handles NaN, the infinities, exact 32-bit integers and zeros first, and gives the other modes to
// DecimalNotation). The digits come whole from the DigitGenerator and are laid out in one pass.
class DoubleFormatter {
public:
    explicit DoubleFormatter(double value);

    [[nodiscard]] NumericUtil::DoubleText format();

    // The shortest text of a finite, nonzero double: the standard library's own text where it is
    // already the one format() lays out, which spares the digits' second pass; format() otherwise.
    [[nodiscard]] static NumericUtil::DoubleText shortest(double value);

private:
    void writeExponential();
    void writeSmall();
    void writePositional();
    void putDigits(int32_t from, int32_t to);
    void putZeros(int32_t count);
    void put(char c);

    bool negative_;
    DigitGenerator generator_;
    int32_t k_;  // decimal point position of the value: value = 0.digits * 10^k
    int32_t count_;
    char digits_[DigitGenerator::maxDigits];
    int32_t length_ = 0;
    char buffer_[NumericUtil::DoubleText::capacity];
};

}  // namespace vexcore
