// Vectors and points through 4x4 matrices: the hot loops of the 3D script classes.
#include <cmath>
#include <cstring>

#include "base/geom/Matrix3DMath.h"
#include "base/geom/SaturatingConversion.h"

namespace lumio {

// The length comes from x, y and z alone, but w is scaled by the same factor: (3, 4, 0, 10) has
// length 5 and becomes (0.6, 0.8, 0, 2). A vector whose squared length is zero stays as it is,
// which matrix3DPointAt relies on: with up parallel to the direction the cross product stays zero
// and is rejected there.
void vector3DNormalize(Float4& v) {
    const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
    if (squared == 0.0f) return;
    const float k = static_cast<float>(1.0 / std::sqrt(static_cast<double>(squared)));
    v.x *= k;
    v.y *= k;
    v.z *= k;
    v.w *= k;
}

// A row vector times the matrix with an input w of 1, so the translation in m[12] to m[14] is
// added in full. The resulting w is returned undivided; the projecting functions below divide by
// it.
Float4 matrix3DTransformVector(ConstMatrix3DRef m, float x, float y, float z) {
    return {m[12] + (x * m[0] + y * m[4] + z * m[8]), m[13] + (x * m[1] + y * m[5] + z * m[9]),
            m[14] + (x * m[2] + y * m[6] + z * m[10]), m[15] + (x * m[3] + y * m[7] + z * m[11])};
}

// Unlike matrix3DTransformVector this uses the input's own w, so a w of 0 leaves the translation
// out.
void matrix3DTransformVectors4(ConstMatrix3DRef m, std::span<Float4> out, std::span<const Float4> in) {
    // The matrix stays in locals across the loop; each input is read whole before its output is
    // written, so the transform works in place.
    const float m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3], m4 = m[4], m5 = m[5], m6 = m[6], m7 = m[7];
    const float m8 = m[8], m9 = m[9], m10 = m[10], m11 = m[11], m12 = m[12], m13 = m[13], m14 = m[14],
                m15 = m[15];
    // The shorter span sets the count; further outputs keep their old values.
    const std::size_t count = in.size() < out.size() ? in.size() : out.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Float4 v = in[i];
        out[i] = {v.x * m0 + v.y * m4 + v.z * m8 + v.w * m12, v.x * m1 + v.y * m5 + v.z * m9 + v.w * m13,
                  v.x * m2 + v.y * m6 + v.z * m10 + v.w * m14, v.x * m3 + v.y * m7 + v.z * m11 + v.w * m15};
    }
}

// Points are packed triples of doubles. The fourth column of the matrix is ignored, so there is no
// perspective divide. Each triple is read before it is written, so out may be the same array as
// in.
void matrix3DTransformPoints3(ConstMatrix3DRef m, const double* in, double* out, std::size_t count) {
    double e[16];
    for (int i = 0; i < 16; ++i) e[i] = m[i];
    for (std::size_t i = 0; i < count; ++i) {
        const double x = in[3 * i], y = in[3 * i + 1], z = in[3 * i + 2];
        out[3 * i] = x * e[0] + y * e[4] + z * e[8] + e[12];
        out[3 * i + 1] = x * e[1] + y * e[5] + z * e[9] + e[13];
        out[3 * i + 2] = x * e[2] + y * e[6] + z * e[10] + e[14];
    }
}

// Only x and y are divided; z and w stay as transformed, so (10, 20, 5, 2) is returned as (5, 10,
// 5, 2). With w at 0 nothing is divided.
Float4 matrix3DProjectPoint(ConstMatrix3DRef m, float x, float y, float z) {
    Float4 p = matrix3DTransformVector(m, x, y, z);
    if (p.w != 0.0f) {
        p.x /= p.w;
        p.y /= p.w;
    }
    return p;
}

namespace {

// m·projection, or m itself without a projection.
Matrix3DValues withProjection(ConstMatrix3DRef m, const float* projection) {
    // The product is built in a copy so that the caller's matrix stays unchanged. A non-null
    // projection must point to 16 floats.
    Matrix3DValues combined;
    matrix3DCopy(combined, m);
    if (projection != nullptr) matrix3DMultiply(combined, combined, std::span<const float, 16>(projection, 16));
    return combined;
}

}  // namespace

// The point is taken to lie in the plane z = 0. Coordinates beyond 2^24 in magnitude can lose low
// bits in the conversion to float.
SPOINT matrix3DProjectSPOINT(ConstMatrix3DRef m, const SPOINT& in, const float* projection) {
    const Matrix3DValues combined = withProjection(m, projection);
    Float4 p = matrix3DTransformVector(combined, static_cast<float>(in.x), static_cast<float>(in.y), 0.0f);
    if (p.w != 0.0f) {
        p.x /= p.w;
        p.y /= p.w;
    }
    return {saturatingRound(p.x), saturatingRound(p.y)};
}

std::array<int32_t, 3> matrix3DProjectPoint3D(ConstMatrix3DRef m, float x, float y, float z,
                                              const float* projection) {
    const Matrix3DValues combined = withProjection(m, projection);
    Float4 p = matrix3DTransformVector(combined, x, y, z);
    // Here z is divided as well, unlike in matrix3DProjectPoint, because all three coordinates are
    // returned and w is not.
    if (p.w != 0.0f) {
        p.x /= p.w;
        p.y /= p.w;
        p.z /= p.w;
    }
    return {saturatingRound(p.x), saturatingRound(p.y), saturatingRound(p.z)};
}

void matrix3DTransformStrided(ConstMatrix3DRef m, const std::byte* data, uint32_t stride, std::size_t count,
                              Float4* out) {
    for (std::size_t i = 0; i < count; ++i) {
        float point[3];
        // The stride is in bytes and need not be a multiple of the float size, so the three floats
        // are copied out rather than read through a cast pointer. With a stride of 20, point 3
        // starts at byte 60.
        std::memcpy(point, data + i * stride, sizeof point);
        out[i] = matrix3DTransformVector(m, point[0], point[1], point[2]);
    }
}

}  // namespace lumio
