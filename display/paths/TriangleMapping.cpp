/*
 * Computes how texture values vary over a triangle and which triangles culling drops. The mapping
 * solves one affine function each for u, v and w, then scales u and v by a factor that depends on
 * the bitmap's size and on whether the fill is clipped. The limits stored beside them follow the
 * same distinction.
 */
#include "display/paths/TriangleMapping.h"

namespace lumio {

AffineCoefficients solveAffine(const TrianglePoints& p, float q0, float q1, float q2) {
    // d is one over twice the signed area. For (0,0), (10,0), (0,10) with values 0, 1, 0 it is
    // 1/100, giving a = 0.1, b = 0 and c = 0.
    const float d = 1.0f / ((p.x1 - p.x0) * (p.y2 - p.y0) - (p.y1 - p.y0) * (p.x2 - p.x0));
    const float dq1 = q1 - q0, dq2 = q2 - q0;
    return {
        d * ((p.y2 - p.y0) * dq1 - (p.y1 - p.y0) * dq2),
        d * ((p.x1 - p.x0) * dq2 - (p.x2 - p.x0) * dq1),
        q0 + dq1 * (d * ((p.x2 - p.x0) * p.y0 - (p.y2 - p.y0) * p.x0)) +
            dq2 * (d * ((p.y1 - p.y0) * p.x0 - (p.x1 - p.x0) * p.y0)),
    };
}

float triangleOrientation(const TrianglePoints& p) {
    return (p.x1 - p.x0) * (p.y2 - p.y1) - (p.y1 - p.y0) * (p.x2 - p.x1);
}

bool isCulled(const TrianglePoints& p, int32_t culling) {
    if (culling == 0) return false;
    // Points (0,0), (10,0), (0,10) have orientation 100, so culling 1 drops them and -1 keeps
    // them. Negating the comparison makes a NaN orientation count as culled.
    return !(triangleOrientation(p) * static_cast<float>(culling) < 0);
}

}  // namespace lumio

namespace lumio {

namespace {

constexpr float kTexelScale = 65536.0f;

AffineCoefficients scaled(const AffineCoefficients& f, float k) { return {f.a * k, f.b * k, f.c * k}; }

bool within(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// A clipped fill spans the bitmap's last texel; sizes outside the usable range map unscaled.
float texelScale(int32_t size, bool clipped) {
    if (!clipped) return kTexelScale;
    return within(size, 2, 32767) ? static_cast<float>(size - 1) * kTexelScale : 1.0f;
}

int32_t texelLimit(int32_t size, bool clipped) {
    if (!clipped) return within(size, 2, 8191) ? size - 1 : 0;
    // A clipped size of 256 gives 255 * 65536 - 1 = 16711679, a repeating one 255. The largest
    // product, 32766 * 65536, still fits int32_t.
    return within(size, 2, 32767) ? (size - 1) * 65536 - 1 : 0;
}

}  // namespace

TriangleTextureMapping triangleTextureMapping(const TrianglePoints& points, const float u[3], const float v[3],
                                              const float w[3], const TriangleBitmap& bitmap) {
    TriangleTextureMapping mapping;
    mapping.u = scaled(solveAffine(points, u[0], u[1], u[2]), texelScale(bitmap.width, bitmap.clipped));
    mapping.v = scaled(solveAffine(points, v[0], v[1], v[2]), texelScale(bitmap.height, bitmap.clipped));
    // w stays unscaled because it is the divisor shared by u and v.
    mapping.w = solveAffine(points, w[0], w[1], w[2]);
    mapping.limitU = texelLimit(bitmap.width, bitmap.clipped);
    mapping.limitV = texelLimit(bitmap.height, bitmap.clipped);
    return mapping;
}

}  // namespace lumio
