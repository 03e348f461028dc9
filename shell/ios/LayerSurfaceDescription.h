#pragma once

#include <cstdint>

#include "render/gpu/gl/GLSurfaceConfig.h"

namespace ios {

// The surface the shell's GL layers describe to the GL device: a window surface of the size, eight bits a
// colour channel and alpha, retained backing allowed.
inline void describeLayerSurface(lumio::SurfaceDescription& description, int32_t width, int32_t height) {
    description.width = width;
    description.height = height;
    description.hasWindowSurface = true;
    description.redBits = description.greenBits = description.blueBits = description.alphaBits = 8;
    description.retainedAllowed = true;
}

}  // namespace ios
