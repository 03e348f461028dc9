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
