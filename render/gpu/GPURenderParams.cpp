/*
 * Turns fill and stroke settings into the values the renderer draws with. The morph variants hold
 * a start and an end state; setRatio converts the ratio to a 16.16 weight and interpolates in
 * integers. For fills the result goes through the ordinary setters, so translucency, the texture
 * matrix flag and the ramp key follow along. A gradient's type enters both its matrix and its key,
 * so it has to be set before the stops and the matrix.
 */
#include "render/gpu/GPURenderParams.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "base/geom/SaturatingConversion.h"
#include "render/gpu/GPUMatrix.h"

namespace lumio {

namespace {

int32_t ratioToFixed(float ratio) { return saturatingTruncate(ratio * 65536.0f); }

// Reads the fixed elements only, so both matrices must be in fixed form.
MATRIX morphMatrix(const MATRIX& start, const MATRIX& end, int32_t t) {
    MATRIX m;
    m.fixed = {morphValue(start.fixed.a, end.fixed.a, t), morphValue(start.fixed.b, end.fixed.b, t),
               morphValue(start.fixed.c, end.fixed.c, t), morphValue(start.fixed.d, end.fixed.d, t)};
    m.tx = morphValue(start.tx, end.tx, t);
    m.ty = morphValue(start.ty, end.ty, t);
    return m;
}

}  // namespace

int32_t morphValue(int32_t start, int32_t end, int32_t t) {
    // The difference of two 32-bit values can need 33 bits, hence the 64-bit type. Adding 0x8000
    // rounds to nearest: 0 to 255 at t = 32768 is 127.5 and gives 128, and t = 65536 gives end
    // exactly.
    const int64_t delta = static_cast<int64_t>(end) - start;
    return static_cast<int32_t>(start + ((t * delta + 0x8000) >> 16));
}

uint32_t morphColor(uint32_t start, uint32_t end, int32_t t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int32_t a = static_cast<int32_t>((start >> shift) & 0xff), b = static_cast<int32_t>((end >> shift) & 0xff);
        // Channels are mixed one by one so that none carries into its neighbour; the mask cuts a
        // result that a ratio outside 0..1 pushes past 8 bits.
        out |= (static_cast<uint32_t>(morphValue(a, b, t)) & 0xff) << shift;
    }
    return out;
}

void GPURenderParams::setColor(uint32_t argb) {
    color = argb;
    translucent = (argb >> 24) < 255 ? 1 : 0;
}

void GPUMorphSolidParams::setRatio(float ratio) {
    // Rounds the ratio, where the other morph records truncate it.
    const int32_t t = saturatingRound(ratio * 65536.0f);
    setColor(morphColor(startColor, endColor, t));
}

void GPUBitmapParams::setMatrix(const MATRIX& m) {
    const MATRIX::FloatLinear l = m.linearAsFloat();
    matrix = {l.a, l.b, l.c, l.d, static_cast<float>(m.tx), static_cast<float>(m.ty)};
    matrixIs3D = 0;
    // matrix3D may hold a texture matrix derived from the old values, which no longer counts once
    // the flag is cleared.
    textureMatrixCached = 0;
}

void GPUBitmapParams::setFloatMatrix(const std::array<float, 6>& m) {
    matrix = m;
    matrixIs3D = 0;
    textureMatrixCached = 0;
}

void GPUBitmapParams::set3DMatrix(const std::array<float, 16>& m) {
    matrix3D = m;
    matrixIs3D = 1;
}

void GPUMorphBitmapParams::setRatio(float ratio) { setMatrix(morphMatrix(startMatrix, endMatrix, ratioToFixed(ratio))); }

void GPUGradientParams::setStops(uint32_t count, const uint32_t* newColors, const uint8_t* newRatios) {
    // Stops beyond the sixteenth are dropped. A single stop with alpha below 255 makes the whole
    // gradient translucent.
    const uint32_t n = std::min(count, kMaxStops);
    translucent = 0;
    for (uint32_t i = 0; i < n; ++i) {
        colors[i] = newColors[i];
        ratios[i] = newRatios[i];
        if ((colors[i] >> 24) < 255) translucent = 1;
    }
    stopCount = n;
    updateRampKey();
}

void GPUGradientParams::setSpread(int32_t value) {
    spread = value;
    updateRampKey();
}

void GPUGradientParams::setInterpolation(int32_t value) {
    interpolation = value;
    updateRampKey();
}

void GPUGradientParams::setFocalRatio(float value) {
    constexpr float kLimit = 125.0f / 128.0f;
    focalRatio = std::clamp(value, -kLimit, kLimit);
}

void GPUGradientParams::setGradientMatrix(const MATRIX& source) {
    const MATRIX m = toFixedCopy(source);
    const int64_t a = m.fixed.a, b = m.fixed.b, c = m.fixed.c, d = m.fixed.d;
    // Linear elements end up halved and the others quartered: a = 65536 becomes 32768 or 16384.
    // For linear with c = 0, tx also drops by 16384, a quarter of a.
    const int64_t shift = gradientType != 0 ? 64 : 128;
    const auto scaled = [shift](int64_t v) { return static_cast<float>(v * shift) * (1.0f / 256.0f); };
    int64_t tx = m.tx, ty = m.ty;
    if (gradientType == 0) {
        // The linear square is centred on its translation.
        tx -= (a + c) >> 2;
        ty -= (b + d) >> 2;
    }
    matrix = {scaled(a), scaled(b), scaled(c), scaled(d), static_cast<float>(tx), static_cast<float>(ty)};
}

void GPUGradientParams::updateRampKey() {
    uint32_t k = stopCount ^ (static_cast<uint32_t>(gradientType) << 4) ^ (static_cast<uint32_t>(interpolation) << 6);
    // Rotating each colour by its index makes stop order count in the key; the shifts below fold
    // the upper bytes into the lowest one.
    for (uint32_t i = 0; i < stopCount; ++i) k ^= std::rotr(colors[i], static_cast<int>(i));
    k ^= k >> 16;
    k ^= (k >> 8) & 0xff;
    rampKey = k;
}

// Stores the two states and the stop count; the mixed colours, ratios and ramp key are worked out
// by setRatio.
void GPUMorphGradientParams::setMorphStops(uint32_t count, const uint32_t* newStartColors, const uint8_t* newStartRatios,
                                           const uint32_t* newEndColors, const uint8_t* newEndRatios) {
    const uint32_t n = std::min(count, kMaxStops);
    std::copy_n(newStartColors, n, startColors.begin());
    std::copy_n(newStartRatios, n, startRatios.begin());
    std::copy_n(newEndColors, n, endColors.begin());
    std::copy_n(newEndRatios, n, endRatios.begin());
    stopCount = n;
}

void GPUMorphGradientParams::setRatio(float ratio) {
    // lastRatio starts at -1, so the first call with a ratio in 0..1 gets past this test.
    if (ratio == lastRatio) return;
    const int32_t t = ratioToFixed(ratio);
    std::array<uint32_t, kMaxStops> mixedColors{};
    std::array<uint8_t, kMaxStops> mixedRatios{};
    for (uint32_t i = 0; i < stopCount; ++i) {
        mixedColors[i] = morphColor(startColors[i], endColors[i], t);
        mixedRatios[i] = static_cast<uint8_t>(morphValue(startRatios[i], endRatios[i], t));
    }
    setStops(stopCount, mixedColors.data(), mixedRatios.data());
    setGradientMatrix(morphMatrix(startMatrix, endMatrix, t));
    lastRatio = ratio;
}

void GPULineParams::setRatio(float) {}

// Limits below 256, which stands for 1.0, are raised to it: 768 gives 3.0 and 100 gives 1.0.
void GPULineParams::setMiterLimit(uint32_t limit) { miterLimit = static_cast<float>(std::max(limit, 256u)) / 256.0f; }

void GPUMorphLineParams::setRatio(float ratio) {
    // Widths 20 and 40 at ratio 0.5 give 30; a stroke without a fill still gets its width.
    width = static_cast<float>(morphValue(startWidth, endWidth, ratioToFixed(ratio)));
    if (fill) fill->setRatio(ratio);
}

}  // namespace lumio
