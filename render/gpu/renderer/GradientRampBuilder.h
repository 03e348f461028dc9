#pragma once

#include <array>
#include <cstdint>

namespace lumio {

class GPUGradientParams;
struct ColorTransform;

// The 256 texels of a gradient's colour ramp, RGBA bytes premultiplied (channel × alpha >> 8),
// indexed by ratio. Stops interpolate in 16.16 between their ratios; linear-RGB gradients
// interpolate in linear light. The colour transform is baked in.
using GradientRampTexels = std::array<uint8_t, 1024>;
[[nodiscard]] GradientRampTexels buildGradientRamp(const GPUGradientParams& gradient, const ColorTransform& transform);

}  // namespace lumio
