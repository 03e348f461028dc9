#pragma once

#include <cmath>
#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "vm/core/Atom.h"
#include "vm/core/BuiltinType.h"
#include "vm/core/Traits.h"
#include "vm/core/TypeCheck.h"

namespace vexcore {

// Whether a double is a whole value in int32 range other than -0: the numbers kept as int atoms
// (whole answers the value). doubleToAtom, the inline slot reads and compiled code decide by it. The
// machine's truncating conversion answers the int minimum for NaN and every value out of range, which
// then compares unequal unless the value is that minimum itself, so it needs no range test first.
[[nodiscard]] inline bool isInt32WholeNumber(double value, int32_t& whole) {
#ifdef __SSE2__
    whole = _mm_cvttsd_si32(_mm_set_sd(value));
#else
    if (!(value > -2147483649.0 && value < 2147483648.0)) return false;
    whole = static_cast<int32_t>(value);
#endif
    return static_cast<double>(whole) == value && (whole != 0 || !std::signbit(value));
}

// Whether a number already is of the numeric type type (int, uint or Number), so that coercing it
// to type would answer it unchanged. The interpreter's returns, the argument coercion of the
// invokers and of coerceArgument, and the compiled methods' argument words test it inline before
// the general coercion.
[[nodiscard]] inline bool isNumberOfType(Atom value, const Traits* type) {
    // (Anything else fails before the type is read.)
    return isNumericAtom(value) && passesTypeCheck(value, typeCheckOf(type->builtinType()));
}

}  // namespace vexcore
