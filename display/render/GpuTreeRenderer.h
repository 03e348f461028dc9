#pragma once

#include "display/geom/SRECT.h"

namespace lumio {

class IGPURenderInterface;
class SObject;
struct ClipContext;

// Draws a display tree through the GPU render interface in place of the rasteriser, for a stage
// window whose frames the interface draws. The renderer of the movie's characters implements it.
class GpuTreeRenderer {
public:
    virtual ~GpuTreeRenderer() = default;
    // Whether every visible node below root shows content the GPU draw can give; when not, the
    // frame is rasterised.
    [[nodiscard]] virtual bool canRender(const SObject& root) = 0;
    // Draws root under the stage context inside the area (target pixels) of the frame begun.
    virtual void render(SObject& root, IGPURenderInterface& renderer, const ClipContext& stage, const SRECT& area) = 0;
};

}  // namespace lumio
