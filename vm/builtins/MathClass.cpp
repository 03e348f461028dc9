/*
 * Backs the script's Math class object: it seeds the generator, refuses calls and construction,
 * and computes minima and maxima. The variadic min and max share fold, which combines the
 * arguments through a MathFunctions step. The pair forms instead ask the current compatibility
 * flags how to settle a tie between zeros.
 */
#include "vm/builtins/MathClass.h"

#include <cmath>
#include <limits>

#include "vm/builtins/MathFunctions.h"
#include "vm/core/CompatibilityFlags.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

MathClass::MathClass(DispatchTable* classTable) : ClassClosure(classTable) { random_.seed(); }

Atom MathClass::call(int32_t /*argc*/, Atom* /*argv*/) {
    static_cast<Toplevel&>(toplevel()).throwTypeError(ErrorId::MathNotFunction);
}

Atom MathClass::construct(int32_t /*argc*/, Atom* /*argv*/) {
    static_cast<Toplevel&>(toplevel()).throwTypeError(ErrorId::MathNotConstructor);
}

double MathClass::min(VmCore& core, double x, double y, const Atom* rest, int32_t restCount) {
    return fold(core, &MathFunctions::min, std::numeric_limits<double>::infinity(), x, y, rest, restCount);
}

double MathClass::max(VmCore& core, double x, double y, const Atom* rest, int32_t restCount) {
    return fold(core, &MathFunctions::max, -std::numeric_limits<double>::infinity(), x, y, rest, restCount);
}

// start is the step's identity, so it never shows in the result: max of 1 and 5 with rest 3, 7
// goes from -infinity through 1, 5, 5 to 7. A NaN in x or y is seen before the first conversion of
// rest.
double MathClass::fold(VmCore& core, Step step, double start, double x, double y, const Atom* rest,
                       int32_t restCount) {
    double current = step(step(start, x), y);
    for (int32_t i = 0; i < restCount; ++i) {
        // A NaN is the result: the values after it are never converted (their valueOf never runs).
        if (std::isnan(current)) break;
        current = step(current, core.atomToNumber(rest[i]));
    }
    return current;
}

// With no current flags the answer is false, and minPair(-0, +0) then gives +0.
bool MathClass::zeroTieKeepsFirst(VmCore& core) {
    const CompatibilityFlags* flags = core.currentCompatibilityFlags();
    return flags != nullptr && (flags->flags & MathFunctions::kZeroTieCompatibilityBit) != 0;
}

double MathClass::minPair(VmCore& core, double x, double y) {
    return MathFunctions::minPair(x, y, zeroTieKeepsFirst(core));
}

double MathClass::maxPair(VmCore& core, double x, double y) {
    return MathFunctions::maxPair(x, y, zeroTieKeepsFirst(core));
}

}  // namespace vexcore
