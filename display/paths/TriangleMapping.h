#pragma once

#include <cstdint>

namespace lumio {

// The affine function a·x + b·y + c that takes the values q0, q1, q2 at the three points.
struct AffineCoefficients {
    float a, b, c;
};
struct TrianglePoints {
    float x0, y0, x1, y1, x2, y2;
};
// In float; a degenerate triangle gives infinite or NaN coefficients, which the consumers pass on.
[[nodiscard]] AffineCoefficients solveAffine(const TrianglePoints& p, float q0, float q1, float q2);

// The orientation of a triangle: the z of (p1 - p0) × (p2 - p1). Culling value c keeps a triangle
// only when orientation · c < 0; degenerate triangles are culled whenever culling is on.
[[nodiscard]] float triangleOrientation(const TrianglePoints& p);
[[nodiscard]] bool isCulled(const TrianglePoints& p, int32_t culling);

}  // namespace lumio

namespace lumio {

// The texture mapping of a textured triangle for the software rasteriser's triangle fill: U, V
// and W as affine functions of the device point, U and V scaled to the bitmap's 16.16 texel space,
// and the texel limits stored with them.
struct TriangleTextureMapping {
    AffineCoefficients u, v, w;
    int32_t limitU = 0;
    int32_t limitV = 0;
};

// The bitmap a triangle is mapped onto: its size (read through its guarded copies) and whether
// the fill is clipped (else it repeats).
struct TriangleBitmap {
    int32_t width = 0;
    int32_t height = 0;
    bool clipped = false;
};

// points: the triangle in device pixels; u, v, w: the per-vertex values (u·w, v·w, w).
[[nodiscard]] TriangleTextureMapping triangleTextureMapping(const TrianglePoints& points, const float u[3],
                                                            const float v[3], const float w[3],
                                                            const TriangleBitmap& bitmap);

}  // namespace lumio
