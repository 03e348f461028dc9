#pragma once

#include <cstdint>
#include <span>

#include "display/paths/PathRanges.h"

namespace lumio {

// The calls the GPU renderer's shape tessellator takes to build a shape from drawing commands, in
// integer twips. Path and triangle ranges are replayed into it.
class ShapeBuilder {
public:
    virtual ~ShapeBuilder() = default;
    // Switches the fill of the following edges: a fill style index (0 = none), 1 for even-odd.
    virtual void setFill0(int32_t fillStyle, int32_t evenOdd) = 0;
    // Switches the line of the following edges: a line style index (0 = none).
    virtual void setLine(int32_t lineStyle) = 0;
    virtual void moveTo(int32_t x, int32_t y) = 0;
    virtual void lineTo(int32_t x, int32_t y) = 0;
    virtual void curveTo(int32_t controlX, int32_t controlY, int32_t anchorX, int32_t anchorY) = 0;
};

// A bitmap fill style of the shape conversion; the replay only copies it through the list below.
class BitmapFillStyle;

// The texture mapping of one triangle: per component (U, V, W) the coefficients of x and y and a
// constant, so that component = x·a + y·b + c over the triangle.
struct TriangleTextureMatrix {
    float rows[3][3];
};

// The shape conversion's fill style list, to which textured triangles add their fills.
class FillStyleList {
public:
    virtual ~FillStyleList() = default;
    // Appends a copy of style with the triangle's texture matrix; answers the list's new length,
    // which is the copy's fill style index.
    virtual int32_t appendTriangleFill(const BitmapFillStyle& style, const TriangleTextureMatrix& matrix) = 0;
};

// The GPU renderer's textured triangle mesh, and the construction that makes one (with the bitmap
// fill the factory was given).
class GPUTriangleMesh;
class TriangleMeshFactory {
public:
    virtual ~TriangleMeshFactory() = default;
    // vertices: x, y pairs in twips; uvt: per-vertex texture values of the given stride (2 or 3,
    // or 0 with no values).
    virtual GPUTriangleMesh* createMesh(std::span<const float> vertices, std::span<const int32_t> indices,
                                        std::span<const float> uvt, int32_t uvtStride, TriangleCulling culling) = 0;
};

}  // namespace lumio
