#pragma once

#include <cstdint>
#include <optional>

#include "vm/core/ClassClosure.h"

namespace vexcore {

class String;
class VmCore;

// The class object of Number. Calling and constructing it convert a value to a number (no object
// is made); its natives turn numbers into text for toString, toFixed, toPrecision and
// toExponential. The text conversions are static so that int and uint reach them too.
class NumberClass final : public ClassClosure {
public:
    // The conversion modes the class's DTOSTR_ constants pass to _convert.
    static constexpr int32_t kFixedMode = 1;
    static constexpr int32_t kPrecisionMode = 2;
    static constexpr int32_t kExponentialMode = 3;

    // Registers itself as its toplevel's Number class and gets a plain prototype.
    explicit NumberClass(DispatchTable* classTable);

    // 0 without argument, else ToNumber of the first argument (numbers come back unchanged).
    Atom call(int32_t argc, Atom* argv) override;
    Atom construct(int32_t argc, Atom* argv) override;

    // The text of value in radix: decimal for radix 10, NaN and the infinities (whatever the
    // radix), the radix digits for 2 to 36; nullopt for any other radix (the caller throws
    // RangeError #1003).
    [[nodiscard]] static std::optional<String*> numberToString(VmCore& core, double value, int32_t radix);
    // The digit count a mode accepts: 1 to 21 for precision, 0 to 20 for the others.
    [[nodiscard]] static bool isValidDigitCount(int32_t count, int32_t mode);
    // toFixed (mode 1), toPrecision (2) or toExponential (3) of value with a valid count, under the
    // running content's number-conversion switches. Any other mode gives the ordinary text.
    [[nodiscard]] static String* convert(VmCore& core, double value, int32_t count, int32_t mode);
    // The smallest positive double the processor keeps: the smallest subnormal, or the smallest
    // normal double where subnormals are flushed to zero.
    [[nodiscard]] static double minValue();
};

}  // namespace vexcore
