#pragma once

#include <cstdint>
#include <vector>

namespace lumio {

// Solid-colour triangles gathered to be drawn by one call, in the order they came: each vertex's
// world position and colour, every triangle at one depth and through one blend (none or normal).
class GLSolidBatch {
public:
    // A vertex: world x and y, and the colour's bytes red, green, blue and alpha (not premultiplied).
    struct Vertex {
        float x, y;
        uint8_t colour[4];
    };
    static_assert(sizeof(Vertex) == 12);

    [[nodiscard]] bool empty() const { return indices_.empty(); }
    [[nodiscard]] float screenDepth() const { return screenDepth_; }
    [[nodiscard]] uint8_t blend() const { return blend_; }
    // Whether triangles over that many more vertices, at the depth and by the blend, can join the
    // ones gathered (none gathered: any can that the 16-bit indices reach).
    [[nodiscard]] bool takes(size_t vertexCount, float screenDepth, uint8_t blend) const;
    // Room for that many more vertices, the first of them numbered first; the batch takes the depth
    // and blend of its first triangles.
    Vertex* addVertices(size_t count, float screenDepth, uint8_t blend, uint16_t& first);
    void addIndex(uint16_t index) { indices_.push_back(index); }
    [[nodiscard]] Vertex* vertexAt(uint16_t index) { return vertices_.data() + index; }
    [[nodiscard]] const Vertex* vertices() const { return vertices_.data(); }
    [[nodiscard]] const uint16_t* indices() const { return indices_.data(); }
    [[nodiscard]] int32_t indexCount() const { return static_cast<int32_t>(indices_.size()); }
    void clear();

private:
    static constexpr size_t kMostVertices = 65536;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    float screenDepth_ = 0.0f;
    uint8_t blend_ = 0;
};

}  // namespace lumio
