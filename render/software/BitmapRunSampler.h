#pragma once

#include <cstdint>

namespace lumio {

class RColor;

// The run sampler of prepared bitmap fills over 32-bit bitmaps: nearest or bilinear samples of a
// row of device pixels as packed premultiplied ARGB, stepping the bitmap position by the inverse's
// per-pixel step instead of mapping every pixel again. The samples equal the per-pixel mapping's;
// pixels whose neighbourhood leaves a clipped bitmap are handed to that mapping.

// Whether the record's bitmap and sampling are ones the run sampler serves (32-bit pixels, no
// area averaging, sizes within the repeat span).
[[nodiscard]] bool bitmapRunSamplerApplies(const RColor& record);
// Samples pixels x0..x1-1 of pixel row y into out.
void sampleBitmapArgbRun(const RColor& record, int32_t x0, int32_t x1, int32_t y, uint32_t* out);
// The bitmap's own pixels those samples are, where the run maps one texel to a pixel along one
// bitmap row without leaving the bitmap (nearest samples, unit step, no shear); null elsewhere.
[[nodiscard]] const uint32_t* bitmapArgbSpan(const RColor& record, int32_t x0, int32_t x1, int32_t y);

}  // namespace lumio
