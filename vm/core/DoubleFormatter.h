#pragma once

#include <cstdint>

#include "vm/core/DigitGenerator.h"
#include "vm/core/NumericUtil.h"

namespace vexcore {

// The shortest text of a double that reads back as the same double (shortest() takes NaN, the
// infinities and exact 32-bit integers, zeros among them, first; NumericUtil::doubleToText gives the
// other modes to DecimalNotation). The digits come whole from the DigitGenerator and are laid out in
// one pass.
class DoubleFormatter {
public:
    explicit DoubleFormatter(double value);

    [[nodiscard]] NumericUtil::DoubleText format() {
        NumericUtil::DoubleText text;
        format(text);
        return text;
    }
    // The same text laid out straight into out, so that shortest() returns its one result object
    // without copying a whole DoubleText into it.
    void format(NumericUtil::DoubleText& out);

    // The shortest text of any double: NaN, the infinities and exact 32-bit integers as they are; else
    // the standard library's own text where it is already the one format() lays out, which spares the
    // digits' second pass; format() otherwise.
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
    // The characters of the text being laid out (format's out).
    char* text_ = nullptr;
};

}  // namespace vexcore
