#pragma once

#include "base/geom/ColorTransform.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lumio {

class GPUTextureSource;

// What every quad of one batch shares: its texture and the filter it is sampled by, the program's
// flags and blend, the colour transform (its uniforms) and the depth the quads are drawn at.
struct GLQuadBatchStyle {
    GPUTextureSource* texture = nullptr;
    int32_t filter = 0;
    uint16_t programFlags = 0;
    uint8_t blend = 0;
    ColorTransform transform;
    float screenDepth = 0.0f;

    [[nodiscard]] bool sameAs(const GLQuadBatchStyle& other) const;
};

// Textured quads of one style gathered to be drawn by one call, in the order they came: each quad's
// corners in world units with their texture coordinates.
class GLQuadBatch {
public:
    // Floats a vertex takes: world x and y, texture u and v.
    static constexpr int32_t kVertexFloats = 4;

    [[nodiscard]] bool empty() const { return quads_ == 0; }
    [[nodiscard]] const GLQuadBatchStyle& style() const { return style_; }
    // Whether a quad of the style can join the quads gathered (none gathered: any can).
    [[nodiscard]] bool takes(const GLQuadBatchStyle& style) const;
    // A quad: its corners (x, y) in world units and (u, v) texture coordinates, in the order
    // top left, top right, bottom left, bottom right of the quad as drawn. The first quad of a
    // batch gives it its style.
    void addQuad(const GLQuadBatchStyle& style, const std::array<float, 8>& corners, const std::array<float, 8>& texels);
    [[nodiscard]] const float* vertices() const { return vertices_.data(); }
    // The two triangles of each quad, split along the same diagonal as a strip of its corners.
    [[nodiscard]] const uint16_t* indices() const { return indices_.data(); }
    [[nodiscard]] int32_t indexCount() const { return quads_ * 6; }
    void clear();

private:
    // Quads whose vertices the 16-bit indices reach.
    static constexpr int32_t kMostQuads = 65536 / 4;
    GLQuadBatchStyle style_;
    std::vector<float> vertices_;
    // Grows as batches grow and is kept: the indices of quad q do not depend on the batch.
    std::vector<uint16_t> indices_;
    int32_t quads_ = 0;
};

}  // namespace lumio
