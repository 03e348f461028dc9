#pragma once

#include <cstdint>

namespace lumio {

// The 8 x 8 integer DCT pair of the codec. Blocks are in raster order (index 8 x row + column, the
// row being the vertical frequency). The inverse is the exact inverse of the codec's DCT definition
// (a flat block of value v has DC 8 v) and is what encoder and decoder both reconstruct with.

// 64 samples (pixels, or pixels less their prediction) to 64 coefficients.
void forwardDct8x8(const int16_t* samples, int32_t* coefficients);

// 64 coefficients (dequantised ones take 12 bits) to 64 residuals at the stride.
void inverseDct8x8(const int16_t* coefficients, int16_t* out, int32_t stride);
// 64 coefficients to 64 pixels limited to 0..255, at the stride.
void inverseDct8x8(const int16_t* coefficients, uint8_t* out, int32_t stride);
// The same inverse in 64-bit scalar arithmetic. The two above keep the values between their passes
// in 16 bits where a block's coefficients allow and fall back on this where they do not; all give
// the same residuals.
void inverseDct8x8Wide(const int16_t* coefficients, int16_t* out, int32_t stride);

// The inverse of a block whose only coefficient is the DC: every output is this value.
[[nodiscard]] constexpr int32_t inverseDctOfDc(int32_t dc) { return (4 * dc + 16) >> 5; }

}  // namespace lumio
