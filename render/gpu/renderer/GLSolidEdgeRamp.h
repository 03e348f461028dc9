#pragma once

#include "render/gpu/IGPURenderInterface.h"
#include "render/gpu/renderer/GLSolidBatch.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumio {

// Anti-aliasing of solid triangles at one sample a pixel: over each edge of a mesh's outline the
// coverage ramps from full, inside the edge, to none outside it, over the offsets at which a
// pixel's square meets the edge (reachAlong), as a box filter a pixel wide covers a straight edge.
// The ramp is a strip of two triangles per edge from the mesh's own vertices to outer vertices of
// its own, whose colour has no alpha; the batch's normal blend mixes it over what lies below. A
// fill's outline vertices move inwards to where their two edges' offsets by the reach meet, a
// stroke's come in along their own offset. Vertices are numbered as the batch numbers the mesh's:
// by slot.
class GLSolidEdgeRamp {
public:
    // How far the ramp reaches either side of an edge whose unit normal is (nx, ny): half the
    // width of a pixel's square seen along the normal (half a pixel upright, more when turned), so
    // that the ramp spans the offsets over which the pixel crosses the edge.
    [[nodiscard]] static float reachAlong(float nx, float ny, float halfPixel) {
        return halfPixel * (std::fabs(nx) + std::fabs(ny));
    }

    // Whether an opaque stroke of that half width centred on a fill's outline hides the fill's
    // edge: the stroke's own ramp lets through what lies below by up to (d - (h - r)) / 2r at an
    // offset d from its centre line (r the reach, h the half width), where the fill's hard edge and
    // its ramp differ by up to 1/2 - d / 2r; their product peaks at (2 - h / r)^2 / 16. From 1.3
    // reaches of a turned edge (the widest) that is at most 3 % of the fill's contrast over what
    // lies below at any turn, none for upright edges of strokes at least two pixels wide.
    [[nodiscard]] static bool hiddenUnderStroke(float coverHalfWidth, float halfPixel) {
        constexpr float kDiagonal = 0.70710678f;
        return coverHalfWidth >= 1.3f * reachAlong(kDiagonal, kDiagonal, halfPixel);
    }

    // Readies the ramp of the outline for a mesh of that many slots (remap gives each vertex's
    // slot, from the lowest index named); the count of outer vertices it adds.
    size_t prepare(const GPUSolidTriangles& triangles, const std::vector<uint32_t>& remap, uint16_t lowest,
                   size_t slots);
    // A stroke vertex's place on the centre line and the unit direction it was pushed out along.
    void setStrokeVertex(size_t slot, float cx, float cy, float ux, float uy);
    // Writes the outer vertices after the mesh's (for a fill, moving the outline's own inwards) and
    // adds the ramp's triangles to the batch. halfPixel is half a device pixel in world units; a
    // stroke reaches out to halfWidth plus the ramp's reach from its centre line.
    void finish(GLSolidBatch::Vertex* body, GLSolidBatch::Vertex* outer, uint16_t firstBody, uint16_t firstOuter,
                float halfPixel, float halfWidth, GLSolidBatch& batch);

private:
    static constexpr uint32_t kNone = 0xffffffff;
    // A fill's vertex where more than two outline edges meet (parts touching at a point): no one
    // offset suits them all, so it stays, and each edge's ramp starts there on its own.
    [[nodiscard]] bool pinched(uint32_t slot) const { return !stroke_ && edgesAt_[slot] > 2; }

    bool stroke_ = false;
    std::vector<uint32_t> edges_;       // slot triples: the ends and the inner corner
    std::vector<uint32_t> outerOf_;     // per slot: its shared outer vertex, or kNone
    std::vector<uint32_t> edgeOuter_;   // per edge: the outer vertices of its two ends
    std::vector<float> edgeNormals_;    // per edge of a fill: its outward unit normal
    std::vector<float> cornerNormals_;  // per slot of a fill: the normals of its two edges
    std::vector<float> along_;          // per slot: x, y of a stroke's centre
    std::vector<float> direction_;      // per slot: a stroke's unit offset
    std::vector<uint32_t> edgesAt_;     // per slot: the outline edges that end there
};

}  // namespace lumio
