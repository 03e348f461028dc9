/*
 * Draws four corners as two triangles in one solid colour, and draws nothing when the fill setup
 * fails.
 */
#include "render/gpu/GPUQuadFill.h"

#include <array>

#include "render/gpu/GPURenderParams.h"
#include "render/gpu/IGPURenderInterface.h"

namespace lumio {

void fillGpuQuad(IGPURenderInterface& gpu, const SPOINT (&corners)[4], uint32_t argb) {
    GPURenderParams solid;
    solid.color = argb;
    const GPURenderRecord draw;
    if (!gpu.setupFill(draw, nullptr, 0, solid, nullptr, 0, nullptr)) return;
    std::array<float, 8> positions{};
    for (size_t k = 0; k < 4; ++k) {
        positions[2 * k] = static_cast<float>(corners[k].x);
        positions[2 * k + 1] = static_cast<float>(corners[k].y);
    }
    // The triangles share the diagonal from corner 0 to corner 2, so the corners must come in
    // order around the outline.
    static constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
    (void)gpu.drawTriangles(positions.data(), nullptr, kQuadIndices, 6);
}

}  // namespace lumio
