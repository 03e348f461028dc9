#pragma once

#include "render/gpu/gl/GLCapabilities.h"
#include "render/gpu/gl/GLSurfaceConfig.h"

#include <span>

namespace lumio {

// The bits a display context asks of a surface configuration.
struct ConfigWish {
    int32_t redBits = 0;
    int32_t greenBits = 0;
    int32_t blueBits = 0;
    int32_t alphaBits = 0;
    int32_t depthBits = 0;
    int32_t stencilBits = 0;
};

// The position of the best configuration for an anti-aliasing level, or -1 when none qualifies.
// Retained backing is preferred when allowed; then the multisample shape the level favours; then
// the smallest colour, alpha, stencil and depth shortfalls and excesses, in that order; the earlier
// record wins a tie.
[[nodiscard]] int32_t chooseConfig(std::span<const SurfaceConfig> configs, int32_t level, const ConfigWish& wish,
                                   const GLCapabilities& caps);

}  // namespace lumio
