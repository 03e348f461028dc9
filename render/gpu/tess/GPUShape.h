#pragma once

#include "render/gpu/GPURenderParams.h"
#include "render/gpu/IGPURenderInterface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lumio {

// One monotone piece of a shape's outline in integer shape units: ends (after normalisation the
// leftmost first) and a control point (the midpoint for straight edges).
struct GPUEdge {
    static constexpr uint16_t kStraight = 0x01;
    static constexpr uint16_t kStroke = 0x02;
    static constexpr uint16_t kReversed = 0x04;
    static constexpr uint16_t kStartCap = 0x08;
    static constexpr uint16_t kEndCap = 0x10;
    static constexpr uint16_t kNegativeWinding = 0x20;

    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, cx = 0, cy = 0;
    uint16_t flags = 0;
    uint16_t pointCount = 0;
    uint16_t firstPoint = 0;
};

// The smallest and largest coordinates of the vertices a mesh indexes (empty without indices).
struct GPUMeshExtent {
    bool empty = true;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

// The triangles of one fill style.
struct GPUFillMesh {
    int32_t style = 0;
    bool evenOdd = true;
    // Edges bounding the style: index and whether the style lies on the edge's left (fill 0).
    std::vector<std::pair<uint32_t, bool>> edges;
    std::vector<uint16_t> triangles;
    std::vector<uint16_t> outline;  // of the triangles (MeshOutline.h)
    GPUMeshExtent extent;  // of the triangles, for scale-9 mappings
    // The stroke mesh whose edges include every edge of the fill (its stroke then runs along the
    // whole outline), or -1.
    int32_t coveringStroke = -1;
};

// A join between two stroke segments: previous point, corner, next point.
struct GPUStrokeJoin {
    int32_t px, py, cx, cy, nx, ny;
};

// The lines (hairlines) or extruded triangles of one line style.
struct GPUStrokeMesh {
    int32_t style = 0;
    std::vector<uint32_t> edges;
    std::vector<GPUStrokeJoin> joins;
    std::vector<uint16_t> lines;
    std::vector<uint16_t> triangles;
    std::vector<uint16_t> outline;  // of the triangles (MeshOutline.h)
    GPUMeshExtent lineExtent;  // of the lines (the stroke's centre), for scale-9 mappings
    bool built = false;
};

// The render object of one shape: edges, per-style meshes, and a shared vertex list of positions
// and offset normals. Flattened in its own space at a tolerance taken from the draw matrix and
// re-flattened only when the scale changes by more than two.
class GPUShape {
public:
    static constexpr size_t kMaxVertices = 0xfffe;

    GPUShape* next = nullptr;

    // Draws every fill (or the override fill) and, without an override, every stroke.
    bool draw(IGPURenderInterface& renderer, const GPURenderRecord& record, const GPUScale9Record* scale9) {
        return drawWithFill(renderer, record, scale9, nullptr);
    }
    bool drawWithFill(IGPURenderInterface& renderer, const GPURenderRecord& record, const GPUScale9Record* scale9,
                      GPURenderParams* overrideFill);
    [[nodiscard]] size_t fillCount() const { return fills_.size(); }
    [[nodiscard]] size_t lineCount() const { return lines_.size(); }
    // Stores at the index; appends when the index equals the count.
    void setFillRecord(size_t index, std::shared_ptr<GPURenderParams> record);
    void setLineRecord(size_t index, std::shared_ptr<GPULineParams> record);
    [[nodiscard]] bool isEmpty() const { return edges_.empty(); }
    // The bytes the shape holds: its edges, meshes and vertices.
    [[nodiscard]] size_t byteSize() const;
    [[nodiscard]] GPURenderParams* fillRecord(size_t index) const {
        return index < fills_.size() ? fills_[index].get() : nullptr;
    }
    [[nodiscard]] GPULineParams* lineRecord(size_t index) const {
        return index < lines_.size() ? lines_[index].get() : nullptr;
    }
    // Flattens and triangulates at a tolerance (squared shape units) when it moved by more than a
    // factor of four; false when the shape cannot be meshed (it is then never drawn).
    bool prepare(int32_t tolerance);
    // Gives up the buffer objects: later draws pass the vertex and index arrays directly.
    void dropBuffers();
    [[nodiscard]] bool usesClientArrays() const { return clientArrays_; }
    // The tolerance a draw matrix asks for at an anti-aliasing factor.
    [[nodiscard]] static int32_t toleranceFor(const MATRIX& matrix, int32_t antialiasFactor);

    [[nodiscard]] const std::vector<GPUEdge>& edges() const { return edges_; }
    [[nodiscard]] const std::vector<GPUFillMesh>& fillMeshes() const { return fillMeshes_; }
    [[nodiscard]] const std::vector<GPUStrokeMesh>& strokeMeshes() const { return strokeMeshes_; }
    [[nodiscard]] const std::vector<float>& positions() const { return positions_; }
    [[nodiscard]] const std::vector<float>& normals() const { return normals_; }
    [[nodiscard]] int32_t lastTolerance() const { return lastTolerance_; }
    [[nodiscard]] int32_t minTolerance() const { return minTolerance_; }
    [[nodiscard]] int32_t flattenCount() const { return flattenCount_; }

private:
    friend class GPUShapeBuilder;

    // Finds each fill's covering stroke, once the edges are built.
    void findCoveringStrokes();
    // The half width (world units) of the stroke drawn right after the fills that hides the
    // mesh's edge where it is opaque and solid, 0 where it does not: the fill's cover.
    [[nodiscard]] float coverHalfWidth(const GPUFillMesh& mesh, const GPURenderRecord& record, bool strokesDrawn,
                                       int32_t antialias) const;
    void flattenEdges(int32_t tolerance);
    bool triangulateFills();
    void buildStrokes(int32_t tolerance);
    void addRoundFan(float x, float y, float nx, float ny, float tx, float ty, int32_t depth, GPUStrokeMesh& mesh);
    // The end point of a stroke edge at its path start or end, and the tangent pointing out of it.
    void capEnd(const GPUEdge& e, bool pathStart, float& px, float& py, float& tx, float& ty) const;
    // The triangles of a stroke that depend on its device half width: square caps and miter tips
    // (none without either), made through the draw matrix or, under a grid, through the slice each
    // cap end or corner falls in.
    struct DeviceStrokeParts {
        std::vector<float> positions;
        std::vector<float> normals;
        std::vector<uint16_t> triangles;
    };
    void buildDeviceStrokeParts(const GPUStrokeMesh& mesh, const GPULineParams& line, const MATRIX& matrix,
                                const GPUScale9Record* scale9, float half, DeviceStrokeParts& out) const;
    // Hands the stroke's triangles and device parts, pushed out to half a width, to the renderer's
    // gathered solid draws; false when the renderer does not take them.
    bool drawGatheredStroke(IGPURenderInterface& renderer, const GPURenderRecord& record, const GPUStrokeMesh& mesh,
                            const GPULineParams& line, float half);
    uint16_t addVertex(float x, float y, float nx, float ny);
    // Makes the buffer objects of the vertex list and of the fills' triangles when the shape was
    // flattened since, or they lost their storage; false when GL ran out of memory (the draw is
    // abandoned and the next one tries again).
    bool refreshBuffers(IGPURenderInterface& renderer);

    std::vector<std::shared_ptr<GPURenderParams>> fills_;  // index 0: no style
    std::vector<std::shared_ptr<GPULineParams>> lines_;
    std::vector<GPUEdge> edges_;
    std::vector<GPUFillMesh> fillMeshes_;
    std::vector<GPUStrokeMesh> strokeMeshes_;
    std::vector<float> positions_;
    std::vector<float> normals_;
    int32_t lastTolerance_ = -1;
    int32_t minTolerance_ = 1;
    int32_t flattenCount_ = 0;
    float strokeRadius_ = 0.0f;
    // The position buffer and one index buffer per fill mesh (none for an empty mesh), made on the
    // first draw and uploaded again after each flattening and context loss.
    std::unique_ptr<GPUBuffer> positionBuffer_;
    std::vector<std::unique_ptr<GPUBuffer>> fillIndexBuffers_;
    int32_t bufferedFlatten_ = -1;
    bool clientArrays_ = false;
    // The device stroke parts of the stroke being drawn, kept to reuse their storage.
    DeviceStrokeParts deviceParts_;
};

}  // namespace lumio
