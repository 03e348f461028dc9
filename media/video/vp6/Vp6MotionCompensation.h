#pragma once

#include <cstddef>
#include <cstdint>

namespace lumio {

// Smooths one boundary of the reference picture's 8-sample grid across `count` lines: samples[0] is
// the first sample after the boundary on the first line, `step` the distance across the boundary and
// `along` the distance from line to line. `limit` is the frame's limit for its quantiser.
void vp6EdgeFilter(uint8_t* samples, ptrdiff_t step, ptrdiff_t along, int32_t count, int32_t limit);

// The correction the edge filter applies for a raw difference v under the limit.
[[nodiscard]] int32_t vp6EdgeCorrection(int32_t v, int32_t limit);

// The variance measure that chooses between the filters: 16 samples at even rows and columns.
[[nodiscard]] uint32_t vp6BlockVariance(const uint8_t* base, ptrdiff_t stride);

// 8x8 predictions from `origin` (the sample at the floor of the vector) into out (row stride 8), with
// eighth fractions fx and fy; at least one of them is not zero.
void vp6BilinearPrediction(const uint8_t* origin, ptrdiff_t stride, int32_t fx, int32_t fy, uint8_t out[64]);
void vp6FourTapPrediction(const uint8_t* origin, ptrdiff_t stride, int32_t fx, int32_t fy, int32_t filterSet,
                          uint8_t out[64]);

}  // namespace lumio
