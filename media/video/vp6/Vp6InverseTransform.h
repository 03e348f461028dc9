#pragma once

#include <cstdint>

namespace lumio {

// Dequantises the zigzag-ordered coefficients with the factors and transforms them into 64 values in
// raster order. The selector picks the variant: 0-1 DC only, 2-3 the first 3 coefficients, 4-10 the
// first 10, above that all 64. A variant reads only the coefficients it covers and clears exactly
// those, so coefficients beyond them stay in the buffer.
void vp6InverseTransform(int16_t coefficients[64], const int16_t factors[64], int16_t output[64], int32_t selector);

}  // namespace lumio
