#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/geom/ContentQueries.h"
#include "base/geom/MATRIX.h"
#include "base/geom/SPOINT.h"

namespace lumio {

// 4x4 single-precision matrix math of the 3D features.
//
// A matrix is 16 floats m[0..15] in one block; m[4·r + k] is row r, column k. Points are row
// vectors: (x, y, z, w)·M, so x'_k = x·m[k] + y·m[4 + k] + z·m[8 + k] + w·m[12 + k]; the translation
// is m[12], m[13], m[14], the projective column m[3], m[7], m[11]. A matrix A followed by B is the
// product A·B. Every operation works on caller storage, allocates nothing, and (unless a comment
// says otherwise) reads all its inputs before it writes, so an output may alias an input.

using Matrix3DValues = std::array<float, 16>;
using Matrix3DRef = std::span<float, 16>;
using ConstMatrix3DRef = std::span<const float, 16>;

// A 3D vector (x, y, z, w) or a quaternion (w the scalar part).
struct Float4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    friend constexpr bool operator==(const Float4&, const Float4&) = default;
};
static_assert(sizeof(Float4) == 4 * sizeof(float), "Float4 arrays are arrays of four floats");

// The axes of matrix3DRotationAboutAxis.
inline constexpr int kAxisX = 0;
inline constexpr int kAxisY = 1;
inline constexpr int kAxisZ = 2;

// The two determinant formulas; content compatibility switch 0x02 selects the current one.
enum class DeterminantFormula { Earlier, Current };

[[nodiscard]] inline DeterminantFormula determinantFormulaFor(const ContentCompatibility& content) {
    return content.has(ContentCompatibility::kCurrentDeterminant) ? DeterminantFormula::Current
                                                                  : DeterminantFormula::Earlier;
}

// What matrix3DDecompose splits a matrix into: m = L·R moved by the translation, where R holds the
// rotation rows and L = [sx, 0, 0; shearXY, sy, 0; shearXZ, shearYZ, sz] the scale and shears.
struct Matrix3DDecomposition {
    Float4 translation;        // (m[12], m[13], m[14], 0)
    Matrix3DValues rotation;   // rows r0, r1, r2 and (0, 0, 0, 1)
    Float4 scale;              // (sx, sy, sz, 0)
    float shearXY = 0.0f;      // row 1's part along r0
    float shearXZ = 0.0f;      // row 2's part along r0
    float shearYZ = 0.0f;      // row 2's part along r1
};

// Building and copying.
void matrix3DSetDiagonal(Matrix3DRef m, float v);
void matrix3DCopy(Matrix3DRef out, ConstMatrix3DRef in);
void matrix3DFromDoubles(Matrix3DRef out, std::span<const double, 16> in);
// [a, b, 0, 0; c, d, 0, 0; 0, 0, zScale, 0; tx, ty, 0, 1] with tx, ty in twips as they are.
void matrix3DFromMATRIX(Matrix3DRef out, const MATRIX& m, float zScale = 1.0f);

// Products: out = a·b, each element summed left to right in float. `set` builders store their
// matrix; otherwise they append it (m = m·built).
void matrix3DMultiply(Matrix3DRef out, ConstMatrix3DRef a, ConstMatrix3DRef b);
void matrix3DSetOrAppend(Matrix3DRef m, bool set, ConstMatrix3DRef v);
void matrix3DTranspose(Matrix3DRef m);

// Gauss-Jordan inversion with partial pivoting; false (m unchanged) when a pivot is exactly zero.
[[nodiscard]] bool matrix3DInvert(Matrix3DRef m);
[[nodiscard]] float matrix3DDeterminant(ConstMatrix3DRef m, DeterminantFormula formula = DeterminantFormula::Current);

// Rotation about axis kAxisX, kAxisY or kAxisZ (another number does nothing); sine and cosine in
// double, stored as float.
void matrix3DRotationAboutAxis(Matrix3DRef m, int axis, bool set, double radians);
// m = R·m.
void matrix3DPrependRotation(Matrix3DRef m, int axis, double radians);
// Rotation about (axis.x, axis.y, axis.z) as given (callers normalise it when they must).
void matrix3DRotationAxisAngle(Matrix3DRef m, const Float4& axis, bool set, double radians);
void matrix3DFromQuaternion(Matrix3DRef m, const Float4& q, bool set);
void matrix3DScale(Matrix3DRef m, bool set, float sx, float sy, float sz);
void matrix3DTranslation(Matrix3DRef m, bool set, float tx, float ty, float tz);
// The perspective [f, 0, 0, 0; 0, (w/h)·f, 0, 0; 0, 0, 1, 1; 0, 0, 0, 0], f = cot(fov/2); returns f·w.
float matrix3DProjection(Matrix3DRef m, bool set, float w, float h, double fov);
// Rows 0, 1, 2 times sx, sy, sz; with check, false and no change unless matrix3DScaleIsSafe.
[[nodiscard]] bool matrix3DScaleRows(Matrix3DRef m, bool check, float sx, float sy, float sz);
[[nodiscard]] bool matrix3DScaleIsSafe(ConstMatrix3DRef m, float sx, float sy, float sz);

// Vectors and points.
// Scales all four components by 1/|xyz|; a zero xyz leaves v unchanged.
void vector3DNormalize(Float4& v);
// (x, y, z, 1)·m, all four components.
[[nodiscard]] Float4 matrix3DTransformVector(ConstMatrix3DRef m, float x, float y, float z);
// out[i] = in[i]·m for the whole span; in and out may be the same array (out.size() == in.size()).
void matrix3DTransformVectors4(ConstMatrix3DRef m, std::span<Float4> out, std::span<const Float4> in);
// count points of three doubles (x, y, z, 1)·m keeping x', y', z', in double from the float
// elements; in and out may be the same array.
void matrix3DTransformPoints3(ConstMatrix3DRef m, const double* in, double* out, std::size_t count);
// (x, y, z, 1)·m with x and y (not z) divided by w unless w is 0.
[[nodiscard]] Float4 matrix3DProjectPoint(ConstMatrix3DRef m, float x, float y, float z);
// (x, y, 0, 1)·m·projection (projection null: none), x and y divided by w unless w is 0, rounded.
[[nodiscard]] SPOINT matrix3DProjectSPOINT(ConstMatrix3DRef m, const SPOINT& in, const float* projection);
// The same for a 3D point, x, y and z divided by w.
[[nodiscard]] std::array<int32_t, 3> matrix3DProjectPoint3D(ConstMatrix3DRef m, float x, float y, float z,
                                                           const float* projection);
// matrix3DTransformVector of count points of three floats read every stride bytes from data.
void matrix3DTransformStrided(ConstMatrix3DRef m, const std::byte* data, uint32_t stride, std::size_t count,
                              Float4* out);

// Rotations, interpolation and decomposition.
[[nodiscard]] Float4 matrix3DToQuaternion(ConstMatrix3DRef m, bool normalise);
// Not normalised afterwards; takes the shortest path.
[[nodiscard]] Float4 quaternionSlerp(const Float4& q1, const Float4& q2, float t);
// Rotation by slerp of the two rotations, translation linear, m[15] = 1; other parts of m are
// dropped. Callers clamp t to 0..1.
void matrix3DInterpolate(Matrix3DRef m, ConstMatrix3DRef target, float t);
// False when the upper 3x3 determinant is exactly 0 (out then holds nothing defined).
[[nodiscard]] bool matrix3DDecompose(ConstMatrix3DRef m, Matrix3DDecomposition& out);
// Euler angles x, y, z in radians (w 0) of normalised rotation rows.
[[nodiscard]] Float4 eulerFromRotation(ConstMatrix3DRef rows);
// (axis x, y, z, angle in radians).
[[nodiscard]] Float4 axisAngleFromQuaternion(const Float4& q);
// Turns m so that its forward axis points from its translation at target, keeping translation,
// scale and shear; keepAxes 1..6 keep only some of the rotation's Euler axes. False (m unchanged)
// when target is the translation or up is parallel to the direction.
[[nodiscard]] bool matrix3DPointAt(Matrix3DRef m, const Float4& target, const Float4& up, int keepAxes = 0);

}  // namespace lumio
