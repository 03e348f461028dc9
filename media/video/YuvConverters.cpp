/*
 * Converts 4:2:0 planes into rows of 32-bit pixels with integer arithmetic. yuvCoefficients turns
 * a float matrix into integer terms per output channel, and convertYUVStripe applies them row by
 * row. Nothing is kept between calls, so a frame can be converted in separate row ranges.
 */
#include "media/video/YuvConverters.h"

#include <algorithm>
#include <cmath>

namespace lumio {

namespace {

constexpr int32_t kYuvFixedOne = 1 << 16;

int32_t toYuvFixed(float value) { return static_cast<int32_t>(std::lround(static_cast<double>(value) * kYuvFixedOne)); }

// The shift floors, so a sum just below zero becomes -1 and clamps to 0, while 256 << 16 gives 256
// and clamps to 255.
inline uint32_t yuvChannel(int32_t value) {
    return static_cast<uint32_t>(std::clamp(value >> 16, 0, 255));
}

// One row: each chroma sample's contribution is worked out once for its two luma samples.
void convertYuvRow(const YuvCoefficients& k, const uint8_t* y, const uint8_t* u, const uint8_t* v,
                   const uint8_t* alpha, uint32_t* out, int32_t width) {
    for (int32_t x = 0; x < width; ++x) {
        // Pixels 0 and 1 share chroma sample 0. With an odd width of 5 the last pixel reads sample
        // 2, so a chroma row needs (width + 1) / 2 samples.
        const int32_t cu = u[x >> 1];
        const int32_t cv = v[x >> 1];
        const int32_t luma = y[x];
        const uint32_t b = yuvChannel(k.luma[0] * luma + k.cb[0] * cu + k.cr[0] * cv + k.bias[0]);
        const uint32_t g = yuvChannel(k.luma[1] * luma + k.cb[1] * cu + k.cr[1] * cv + k.bias[1]);
        const uint32_t r = yuvChannel(k.luma[2] * luma + k.cb[2] * cu + k.cr[2] * cv + k.bias[2]);
        // Alpha is copied as it is; the colours are not multiplied by it.
        const uint32_t a = alpha != nullptr ? alpha[x] : 0xFFu;
        out[x] = a << 24 | r << 16 | g << 8 | b;
    }
}

}  // namespace

YuvCoefficients yuvCoefficients(const VideoColorMatrix& matrix) {
    YuvCoefficients k;
    for (int32_t channel = 0; channel < 3; ++channel) {
        k.luma[channel] = toYuvFixed(matrix.at(channel, 0));
        k.cb[channel] = toYuvFixed(matrix.at(channel, 1));
        k.cr[channel] = toYuvFixed(matrix.at(channel, 2));
        // Rounds to nearest on the final shift.
        k.bias[channel] = -matrix.lumaOffset * k.luma[channel] - 128 * (k.cb[channel] + k.cr[channel]) + kYuvFixedOne / 2;
    }
    return k;
}

void convertYUVStripe(const YuvCoefficients& coefficients, const YuvFrame& frame, const ArgbRows& target,
                      int32_t firstRow, int32_t endRow) {
    // Row numbers count from the frame's first row, for the target too, so a stripe may begin on
    // an odd row: rows 4 and 5 both read chroma row 2.
    for (int32_t row = firstRow; row < endRow; ++row) {
        const ptrdiff_t chromaRow = row >> 1;
        const uint8_t* alpha = frame.alpha != nullptr ? frame.alpha + static_cast<ptrdiff_t>(row) * frame.alphaStride : nullptr;
        auto* out = reinterpret_cast<uint32_t*>(target.firstRow + row * target.stride);
        convertYuvRow(coefficients, frame.y + static_cast<ptrdiff_t>(row) * frame.yStride, frame.u + chromaRow * frame.uStride,
                      frame.v + chromaRow * frame.vStride, alpha, out, frame.width);
    }
}

}  // namespace lumio
