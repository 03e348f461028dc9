#pragma once

// A + of a native Number and an untyped value whose sum the next instruction converts to a Number
// (sum += f(x) of a Number variable, where the verifier knows nothing of f's result): a numeric
// value adds as doubles with nothing boxed; any other value takes the generic add (a String joins,
// an object converts first, in the operands' order), whose result is then converted.

#include "vm/aot/AotOps.h"
#include "vm/aot/AotTyped.h"
#include "vm/core/Atom.h"

namespace vexcore::aot::typed {

[[nodiscard]] inline double numberPlusAtom(MethodState& st, double x, Atom y) {
    if (vexcore::isNumericAtom(y)) [[likely]] return x + vexcore::numericAtomValue(y);
    return unboxNumber(st, vexcore::aot::add(st, boxNumber(st, x), y));
}

[[nodiscard]] inline double atomPlusNumber(MethodState& st, Atom x, double y) {
    if (vexcore::isNumericAtom(x)) [[likely]] return vexcore::numericAtomValue(x) + y;
    return unboxNumber(st, vexcore::aot::add(st, x, boxNumber(st, y)));
}

}  // namespace vexcore::aot::typed
