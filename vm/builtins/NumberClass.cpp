#include "vm/builtins/NumberClass.h"

#include <bit>
#include <cmath>

#include "vm/core/DispatchTable.h"
#include "vm/core/NumericUtil.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

NumberClass::NumberClass(DispatchTable* classTable) : ClassClosure(classTable) {
    static_cast<Toplevel&>(toplevel()).setCachedClass(Toplevel::CachedClass::kNumber, this);
    createPlainPrototype();
}

Atom NumberClass::call(int32_t argc, Atom* argv) { return construct(argc, argv); }

Atom NumberClass::construct(int32_t argc, Atom* argv) {
    return argc == 0 ? integerAtom(0) : core()->numberAtom(argv[1]);
}

std::optional<String*> NumberClass::numberToString(VmCore& core, double value, int32_t radix) {
    // Decimal text for radix 10 and for the values that have no digits.
    if (radix == 10 || std::isinf(value) || std::isnan(value)) return core.doubleToString(value);
    if (radix < 2 || radix > 36) return std::nullopt;
    return NumericUtil::doubleToRadixString(&core, radix, value);
}

bool NumberClass::isValidDigitCount(int32_t count, int32_t mode) {
    if (mode == kPrecisionMode) return count >= 1 && count <= 21;
    // Taken as unsigned, so that negative counts fail too.
    return static_cast<uint32_t>(count) <= 20;
}

String* NumberClass::convert(VmCore& core, double value, int32_t count, int32_t mode) {
    if (mode < kFixedMode || mode > kExponentialMode) return core.doubleToString(value);
    return NumericUtil::doubleToString(&core, static_cast<DoubleToTextMode>(mode), count, value);
}

double NumberClass::minValue() {
    // Read through a volatile so that the comparison happens on the running processor.
    volatile double smallest = std::bit_cast<double>(uint64_t{1});
    if (smallest != 0.0) return smallest;
    return 2.2250738585072014e-308;
}

}  // namespace vexcore
