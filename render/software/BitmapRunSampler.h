#pragma once

#include <cstdint>

namespace lumio {

class RColor;

// The run sampler of prepared bitmap fills over 32-bit bitmaps: nearest or bilinear samples of a
// row of device pixels as packed premultiplied ARGB, stepping the bitmap position by the inverse's
// per-pixel step instead of mapping every pixel again. The samples equal the per-pixel mapping's;
// pixels whose neighbourhood leaves a clipped bitmap are handed to that mapping.

// The weights of the four texels of a bilinear sample at the fractions fx, fy (0..255) across and
// down from the upper left texel: they sum to 256.
struct TexelWeights {
    uint32_t w00, w10, w01, w11;
};

[[nodiscard]] inline TexelWeights texelWeights(uint32_t fx, uint32_t fy) {
    const uint32_t w00 = ((256 - fx) * (256 - fy)) >> 8, w10 = (fx * (256 - fy)) >> 8, w01 = ((256 - fx) * fy) >> 8;
    return {w00, w10, w01, 256 - w00 - w10 - w01};
}

// Four packed premultiplied ARGB texels (upper left, upper right, lower left, lower right) blended
// by those weights: each channel is its weighted sum shifted down by 8. `blendTexels` is the form
// the runs use (16-bit vector lanes where the processor has them), `blendTexelsPortable` the form
// of two channels per 32-bit word they fall back on elsewhere; the two agree on every input.
[[nodiscard]] uint32_t blendTexels(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx, uint32_t fy);
[[nodiscard]] uint32_t blendTexelsPortable(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx, uint32_t fy);

// Whether the record's bitmap and sampling are ones the run sampler serves (32-bit pixels, no
// area averaging, sizes within the repeat span).
[[nodiscard]] bool bitmapRunSamplerApplies(const RColor& record);
// Samples pixels x0..x1-1 of pixel row y into out.
void sampleBitmapArgbRun(const RColor& record, int32_t x0, int32_t x1, int32_t y, uint32_t* out);
// The bitmap's own pixels those samples are, where the run maps one texel to a pixel along one
// bitmap row without leaving the bitmap (nearest samples, unit step, no shear); null elsewhere.
[[nodiscard]] const uint32_t* bitmapArgbSpan(const RColor& record, int32_t x0, int32_t x1, int32_t y);

}  // namespace lumio
