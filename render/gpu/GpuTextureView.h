#pragma once

#include <cstdint>

#include "base/geom/SRECT.h"

namespace lumio {

// The GPU texture behind a surface that the CPU paints only inside locked rectangles (the stage
// texture of the "direct" render mode). The rasteriser refuses shapes for such a surface, clears
// what it paints instead of starting from white, and reports each painted rectangle here so that
// the texture takes those pixels.
class GpuTextureView {
public:
    virtual ~GpuTextureView() = default;
    // The rectangle (target pixels) the CPU painted, with the value the painter was given for it.
    virtual void markPainted(const SRECT& pixels, uint64_t dirtyArgument) = 0;
};

}  // namespace lumio
