/*
 * Turns the arrays of one drawTriangles call into a mesh with its own storage and draws it.
 * Building checks the input, cuts the index list to whole triangles within the vertices, packs the
 * vertices and sets up the mesh's fill. Drawing hands that fill to the renderer first and sends
 * the packed arrays once the setup has succeeded.
 */
#include "render/gpu/tess/GPUTriangleMesh.h"

namespace lumio {

namespace {

constexpr int32_t kIndexedVertexLimit = 0xffff;

}  // namespace

std::unique_ptr<GPUTriangleMesh> GPUTriangleMesh::build(TriangleMeshInput& input) {
    if (input.vertices == nullptr || input.vertexCount <= 0 || input.fill == nullptr) return nullptr;
    auto mesh = std::make_unique<GPUTriangleMesh>();
    const int32_t count = input.vertexCount;
    // The indices up to the last whole triangle before the first one outside the vertices.
    int32_t usable = input.indices != nullptr ? input.indexCount : 0;
    for (int32_t i = 0; i < usable; ++i) {
        if (input.indices[i] < 0 || input.indices[i] >= count) {
            // A bad index at position 7 leaves 6 usable, so the two triangles before it survive.
            usable = i - i % 3;
            break;
        }
    }
    usable -= usable % 3;
    auto appendVertex = [&](int32_t v) {
        const size_t stride = input.hasT ? 3 : 2;
        const float u = input.uvt != nullptr ? input.uvt[v * stride] : 0.0f;
        const float w = input.uvt != nullptr ? input.uvt[v * stride + 1] : 0.0f;
        const float t = input.uvt != nullptr && input.hasT ? input.uvt[v * stride + 2] : 1.0f;
        mesh->vertices_.insert(mesh->vertices_.end(), {input.vertices[2 * v], input.vertices[2 * v + 1], u, w, t});
    };
    // Indices kept here fit 16 bits, since the vertex count is below 65535. A larger indexed mesh
    // stores one vertex per index instead, in drawing order.
    if (count < kIndexedVertexLimit || input.indices == nullptr) {
        for (int32_t v = 0; v < count; ++v) appendVertex(v);
        for (int32_t i = 0; i < usable; ++i) mesh->indices_.push_back(static_cast<uint16_t>(input.indices[i]));
        // Stays true when truncation left no index, so draw can tell that mesh from a plain vertex
        // list and draws nothing.
        mesh->indexed_ = input.indices != nullptr;
    } else {
        for (int32_t i = 0; i < usable; ++i) appendVertex(input.indices[i]);
    }
    // The mesh's own fill: the input's bitmap, with the identity projective matrix for uvt data.
    const GPUBitmapParams& source = *input.fill;
    mesh->fill_.bitmap = source.bitmap;
    mesh->fill_.textureSource = source.textureSource;
    mesh->fill_.repeat = source.repeat;
    mesh->fill_.smooth = source.smooth;
    mesh->fill_.translucent = source.translucent;
    if (input.uvt != nullptr) {
        mesh->fill_.set3DMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        mesh->fill_.matrixIs3D = 1;
        mesh->fill_.uvtCoords = 1;
    } else {
        mesh->fill_.setFloatMatrix(source.matrix);
    }
    mesh->culling_ = input.culling;
    // Clears the caller's pointers once their data is in the mesh. The early null return leaves
    // the input as it was.
    input = TriangleMeshInput{};
    return mesh;
}

bool GPUTriangleMesh::draw(IGPURenderInterface& renderer, const GPURenderRecord& record,
                           const GPUScale9Record* scale9) {
    if (vertices_.empty()) return false;
    if (indexed_ && indices_.empty()) return true;
    if (!renderer.setupFill(record, scale9, 0, fill_, nullptr, 0, nullptr)) return false;
    // Five floats make a vertex, so a vector of 15 floats is passed as 3 vertices.
    return renderer.drawUvtTriangles(vertices_.data(), static_cast<int32_t>(vertices_.size() / 5),
                                     indices_.empty() ? nullptr : indices_.data(),
                                     static_cast<int32_t>(indices_.size()), culling_);
}

}  // namespace lumio
