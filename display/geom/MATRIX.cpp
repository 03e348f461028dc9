/*
 * Gives a matrix's linear part as floats whichever form it is stored in, so a fixed element of
 * 0x8000 reads as 0.5.
 */
#include "display/geom/MATRIX.h"

#include "display/geom/FixedMath.h"

namespace lumio {

MATRIX::FloatLinear MATRIX::linearAsFloat() const {
    if (isFloat()) return real;
    return {fixedToFloat(fixed.a), fixedToFloat(fixed.b), fixedToFloat(fixed.c), fixedToFloat(fixed.d)};
}

}  // namespace lumio
