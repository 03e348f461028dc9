#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/geom/MATRIX.h"
#include "render/software/GradientRampCache.h"
#include "render/software/RColor.h"

namespace lumio {

class RasterHost;

// Gradient type codes.
inline constexpr int32_t kGradientLinear = 16;
inline constexpr int32_t kGradientRadial = 18;
inline constexpr int32_t kGradientFocal = 19;

// Spread and interpolation bits of a gradient.
inline constexpr uint8_t kSpreadPad = 0;
inline constexpr uint8_t kSpreadReflect = 4;
inline constexpr uint8_t kSpreadRepeat = 8;
inline constexpr uint8_t kInterpolationLinearRgb = 1;

// Up to 16 colour stops: ratios 0..255 ascending, colours ARGB (alpha on top), not premultiplied.
struct GradientStops {
    uint8_t count = 0;
    std::array<uint8_t, 16> ratios{};
    std::array<uint32_t, 16> colors{};
};

// Stops from script values: alpha given in percent.
[[nodiscard]] GradientStops makeGradientStops(int32_t count, const uint8_t* ratios, const uint32_t* rgb,
                                              const float* alphaPercent);

// The gradient data of a kind 2 record.
struct GradientFill final : FillKindData {
    int32_t gradientType = kGradientLinear;
    MATRIX matrix;
    // Device position (x · 256, y · 256) to gradient space, where the gradient square spans
    // -2^22..2^22 on both axes. Set by the producer before preparation.
    MATRIX inverse;
    GradientStops stops;
    uint8_t spreadInterp = 0;
    int16_t focal = 0;  // 1/256 units, -256..255

    // Prepared state.
    RasterHost* rampOwner = nullptr;
    GradientRampKey rampKey;
    std::shared_ptr<const GradientRamp> ramp;
    std::vector<std::array<float, 4>> floatRamp;  // red, green, blue, alpha

    [[nodiscard]] GradientRampKey key() const;
};

// The inverse a producer stores for a gradient whose square (±16384) maps to device pixels by m.
[[nodiscard]] MATRIX gradientDeviceInverse(const MATRIX& squareToDevice);

// The 257-entry premultiplied ramp (bytes blue, green, red, alpha) and its float form.
void buildRamp(const GradientFill& gradient, GradientRamp& ramp);
void buildFloatRamp(const GradientFill& gradient, std::vector<std::array<float, 4>>& ramp);

}  // namespace lumio
