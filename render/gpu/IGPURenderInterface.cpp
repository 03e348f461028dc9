/*
 * Draws a bitmap fill as one quad through the interface's own two steps, fill set-up and quad
 * draw.
 */
#include "render/gpu/IGPURenderInterface.h"

#include "render/gpu/GPURenderParams.h"

namespace lumio {

bool IGPURenderInterface::drawTexturedQuad(const GPURenderRecord& record, GPUBitmapParams& fill, float x0, float y0,
                                           float x1, float y1) {
    // No grid, line or mapping applies; a failed set-up skips the draw, which depends on the state
    // setupFill leaves.
    if (!setupFill(record, nullptr, 0, fill, nullptr, 0, nullptr)) return false;
    return drawQuad(x0, y0, x1, y1);
}

}  // namespace lumio
