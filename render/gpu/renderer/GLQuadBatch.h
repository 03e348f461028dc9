#pragma once

#include "base/geom/ColorTransform.h"
#include "render/gpu/renderer/ProgramSnippets.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lumio {

class GPUTextureSource;

// What every quad of one batch shares: the program's flags and blend, the colour transform (its
// uniforms) and the depth the quads are drawn at.
struct GLQuadBatchStyle {
    uint16_t programFlags = 0;
    uint8_t blend = 0;
    ColorTransform transform;
    float screenDepth = 0.0f;

    [[nodiscard]] bool sameAs(const GLQuadBatchStyle& other) const;
};

// Textured quads gathered to be drawn by one call, in the order they came: each quad's corners in
// world units with their texture coordinates and the unit of its texture. A batch holds up to
// kBatchTextureUnits textures, each with the filter its quads sample it by.
class GLQuadBatch {
public:
    // Floats a vertex takes: world x and y, texture u and v, the texture's unit.
    static constexpr int32_t kVertexFloats = 5;
    static constexpr int32_t kNoUnit = -1;

    [[nodiscard]] bool empty() const { return quads_ == 0 && textures_.empty(); }
    [[nodiscard]] int32_t quadCount() const { return quads_; }
    [[nodiscard]] const GLQuadBatchStyle& style() const { return style_; }
    // Starts an empty batch of a style.
    void begin(const GLQuadBatchStyle& style);
    // The unit of a texture in the batch; kNoUnit when it is not in it.
    [[nodiscard]] int32_t unitOf(const GPUTextureSource& texture) const;
    // The filter a held texture's quads sample it by.
    [[nodiscard]] int32_t filterOf(int32_t unit) const { return textures_[static_cast<size_t>(unit)].filter; }
    [[nodiscard]] GPUTextureSource& textureAt(int32_t unit) const { return *textures_[static_cast<size_t>(unit)].source; }
    [[nodiscard]] int32_t textureCount() const { return static_cast<int32_t>(textures_.size()); }
    // Whether a quad of another texture would find no unit, or no quad fits the 16-bit indices.
    [[nodiscard]] bool texturesFull() const { return textureCount() == ProgramLocations::kBatchTextureUnits; }
    [[nodiscard]] bool quadsFull() const { return quads_ == kMostQuads; }
    // Takes a texture onto the next unit and returns it.
    int32_t addTexture(GPUTextureSource& texture, int32_t filter);
    // A quad: its corners (x, y) in world units and (u, v) texture coordinates, in the order
    // top left, top right, bottom left, bottom right of the quad as drawn.
    void addQuad(const std::array<float, 8>& corners, const std::array<float, 8>& texels, int32_t unit);
    [[nodiscard]] const float* vertices() const { return vertices_.data(); }
    // The two triangles of each quad, split along the same diagonal as a strip of its corners.
    [[nodiscard]] const uint16_t* indices() const { return indices_.data(); }
    [[nodiscard]] int32_t indexCount() const { return quads_ * 6; }
    void clear();

private:
    static constexpr int32_t kMostQuads = 65536 / 4;
    struct HeldTexture {
        GPUTextureSource* source;
        int32_t filter;
    };
    GLQuadBatchStyle style_;
    std::vector<HeldTexture> textures_;
    std::vector<float> vertices_;
    // Grows as batches grow and is kept: the indices of quad q do not depend on the batch.
    std::vector<uint16_t> indices_;
    int32_t quads_ = 0;
};

}  // namespace lumio
