#pragma once

#include <cstdint>

#include "base/geom/ContentQueries.h"
#include "base/geom/MATRIX.h"

namespace lumio {

// Blends of the start and end states of a morph shape by a ratio in 16.16 fixed point (0 the start,
// 0x10000 the end). Integer blends are start + ((ratio · (end − start) + 0x8000) >> 16) with 64-bit
// products and an arithmetic shift.

// Four int32 values: rectangle bounds or point pairs.
void lerpRect(const int32_t a[4], const int32_t b[4], int32_t ratio, int32_t out[4]);
// Both matrices are brought to the content's form in place (float for content of version 8 and
// later, else 16.16) and blended element by element in that arithmetic; the translation blends as
// integers.
void lerpMatrix(MATRIX& start, MATRIX& end, int32_t ratio, MATRIX& out, const ContentVersionQuery* player);
// Four 16-bit values, computed modulo 2^32 and stored modulo 2^16.
void lerpShorts(const uint16_t a[4], const uint16_t b[4], uint32_t ratio, uint16_t out[4]);
// Four colour bytes; a ratio at or below 0 gives a, at or above 0x10000 gives b.
void lerpColor(const uint8_t a[4], const uint8_t b[4], int32_t ratio, uint8_t out[4]);

}  // namespace lumio
