#pragma once

#include <cstdint>

#include "base/geom/SPOINT.h"

namespace lumio {

class IGPURenderInterface;

// Fills a convex four-cornered polygon (the target's world units) with a colour (alpha, red, green,
// blue); while a mask is being drawn it goes into the stencil.
void fillGpuQuad(IGPURenderInterface& gpu, const SPOINT (&corners)[4], uint32_t argb);

}  // namespace lumio
