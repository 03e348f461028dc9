#pragma once

#include "render/gpu/GPURenderParams.h"
#include "render/gpu/IGPURenderInterface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lumio {

// What a drawTriangles call hands the GPU renderer: vertex positions, optional (u, v) or (u, v, t)
// per vertex, optional indices, the culling mode and the bitmap fill. Building consumes it.
struct TriangleMeshInput {
    const float* vertices = nullptr;
    int32_t vertexCount = 0;
    const float* uvt = nullptr;  // null without texture coordinates
    bool hasT = false;           // three values per vertex
    const int32_t* indices = nullptr;
    int32_t indexCount = 0;
    int32_t culling = 0;  // 0 none, positive back faces, negative front faces
    const GPUBitmapParams* fill = nullptr;
};

// The render object of a drawTriangles mesh: 20-byte vertices (x, y, u, v, t) and 16-bit indices,
// drawn with its own bitmap fill record.
class GPUTriangleMesh {
public:
    GPUTriangleMesh* next = nullptr;

    // Null without vertices or a fill. Indices outside the vertices truncate the mesh to the last
    // whole triangle before them; meshes of 65535 vertices or more are expanded without indices.
    [[nodiscard]] static std::unique_ptr<GPUTriangleMesh> build(TriangleMeshInput& input);

    bool draw(IGPURenderInterface& renderer, const GPURenderRecord& record, const GPUScale9Record* scale9);
    [[nodiscard]] bool isEmpty() const { return vertices_.empty(); }
    [[nodiscard]] size_t byteSize() const { return vertices_.size() * 4 + indices_.size() * 2; }
    [[nodiscard]] const std::vector<float>& vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<uint16_t>& indices() const { return indices_; }
    [[nodiscard]] const GPUBitmapParams& fill() const { return fill_; }

private:
    GPUBitmapParams fill_;
    int32_t culling_ = 0;
    bool indexed_ = false;  // drawn through indices (none left: nothing is drawn)
    std::vector<float> vertices_;
    std::vector<uint16_t> indices_;
};

}  // namespace lumio
