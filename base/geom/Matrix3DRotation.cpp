// Rotations of 4x4 matrices: quaternions, interpolation, decomposition and the look-at turn.
#include <cmath>

#include "base/geom/Matrix3DMath.h"

namespace lumio {

namespace {

float& component(Float4& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w; }

float dot4(const Float4& a, const Float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
float dot3(const Float4& a, const Float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Float4 cross(const Float4& a, const Float4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
Float4 scaled(const Float4& v, float k) { return {v.x * k, v.y * k, v.z * k, v.w * k}; }
Float4 divided(const Float4& v, float k) { return {v.x / k, v.y / k, v.z / k, v.w / k}; }
Float4 minus(const Float4& a, const Float4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
Float4 plus(const Float4& a, const Float4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Float4 row(ConstMatrix3DRef m, int r) { return {m[4 * r], m[4 * r + 1], m[4 * r + 2], m[4 * r + 3]}; }
void setRow(Matrix3DRef m, int r, const Float4& v) {
    m[4 * r] = v.x;
    m[4 * r + 1] = v.y;
    m[4 * r + 2] = v.z;
    m[4 * r + 3] = v.w;
}

// The length of a row's x, y, z (0 unless the squared length is positive); the row divided by it,
// unless the length is within 0.001 of 1, which snaps it to exactly 1 and keeps the row undivided.
float normaliseRow(Float4& r) {
    const float squared = dot3(r, r);
    float length = squared > 0.0f ? std::sqrt(squared) : 0.0f;
    const Float4 undivided = r;
    r = divided(r, length);
    if (length - 1.0f < 0.001f && 1.0f - length < 0.001f) {
        length = 1.0f;
        r = undivided;
    }
    return length;
}

}  // namespace

Float4 matrix3DToQuaternion(ConstMatrix3DRef m, bool normalise) {
    Float4 q;
    const float trace = m[0] + m[5] + m[10];
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f);
        q.w = s / 2;
        const float f = 0.5f / s;
        q.x = f * (m[6] - m[9]);
        q.y = f * (m[8] - m[2]);
        q.z = f * (m[1] - m[4]);
    } else {
        // Start from the largest diagonal element.
        static constexpr int kNext[3] = {1, 2, 0};
        int i = m[0] < m[5] ? 1 : 0;
        if (m[10] > m[5 * i]) i = 2;
        const int j = kNext[i], k = kNext[j];
        const float s = std::sqrt(m[5 * i] - (m[5 * j] + m[5 * k]) + 1.0f);
        component(q, i) = s / 2;
        const float t = s == 0.0f ? s : 0.5f / s;
        q.w = (m[4 * j + k] - m[4 * k + j]) * t;
        component(q, j) = (m[4 * i + j] + m[4 * j + i]) * t;
        component(q, k) = (m[4 * i + k] + m[4 * k + i]) * t;
    }
    if (normalise) {
        const float squared = dot4(q, q);
        if (squared != 0.0f && squared != 1.0f) q = divided(q, std::sqrt(squared));
    }
    return q;
}

Float4 quaternionSlerp(const Float4& q1, const Float4& q2, float t) {
    const float d = dot4(q1, q2);
    const float c = std::fabs(d);
    double k1 = 1.0 - t, k2 = t;
    if (1.0 - static_cast<double>(c) > 0.01) {
        // Far apart: spherical weights.
        const double theta = std::acos(static_cast<double>(c));
        const double sinTheta = std::sin(theta);
        k1 = std::sin((1.0 - t) * theta) / sinTheta;
        k2 = std::sin(t * theta) / sinTheta;
    }
    // The shortest way round: blend toward -q2 when the two point apart.
    const Float4 target = d < 0.0f ? scaled(q2, -1.0f) : q2;
    return plus(scaled(q1, static_cast<float>(k1)), scaled(target, static_cast<float>(k2)));
}

void matrix3DInterpolate(Matrix3DRef m, ConstMatrix3DRef target, float t) {
    const Float4 from = matrix3DToQuaternion(m, true);
    const Float4 to = matrix3DToQuaternion(target, true);
    // Both translations are saved first: target may be m itself.
    const float fromTranslation[3] = {m[12], m[13], m[14]};
    const float toTranslation[3] = {target[12], target[13], target[14]};
    matrix3DFromQuaternion(m, quaternionSlerp(from, to, t), true);
    for (int k = 0; k < 3; ++k) m[12 + k] = (1.0f - t) * fromTranslation[k] + t * toTranslation[k];
    m[15] = 1.0f;
}

bool matrix3DDecompose(ConstMatrix3DRef m, Matrix3DDecomposition& out) {
    // A flat upper 3x3 block has no rotation.
    const float det3 = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
                       m[2] * (m[4] * m[9] - m[5] * m[8]);
    if (det3 == 0.0f) return false;
    out.translation = {m[12], m[13], m[14], 0.0f};
    // Row 0 gives the x scale.
    Float4 r0 = row(m, 0);
    const float sx = normaliseRow(r0);
    // Row 1 without its part along r0 gives the xy shear and the y scale.
    Float4 r1 = row(m, 1);
    const float k01 = dot4(r1, r0);
    r1 = minus(r1, scaled(r0, k01));
    const float sy = normaliseRow(r1);
    // Row 2 without its parts along r0 and r1 gives the other shears and the z scale.
    Float4 r2 = row(m, 2);
    const float k02 = dot4(r2, r0);
    const float k12 = dot4(r2, r1);
    r2 = minus(minus(r2, scaled(r0, k02)), scaled(r1, k12));
    float sz = normaliseRow(r2);
    // A mirror image turns into a negative z scale.
    if (std::fabs(dot3(r0, cross(r1, r2)) + 1.0f) < 1e-5f) {
        sz = -sz;
        r2 = {-r2.x, -r2.y, -r2.z, r2.w};
    }
    matrix3DSetDiagonal(out.rotation, 1.0f);
    setRow(out.rotation, 0, r0);
    setRow(out.rotation, 1, r1);
    setRow(out.rotation, 2, r2);
    out.scale = {sx, sy, sz, 0.0f};
    out.shearXY = k01;
    out.shearXZ = k02;
    out.shearYZ = k12;
    return true;
}

Float4 eulerFromRotation(ConstMatrix3DRef rows) {
    const double y = -std::asin(static_cast<double>(rows[2]));
    Float4 angles{0.0f, static_cast<float>(y), 0.0f, 0.0f};
    if (!std::isnan(std::cos(y))) {
        angles.x = static_cast<float>(std::atan2(static_cast<double>(rows[6]), static_cast<double>(rows[10])));
        angles.z = static_cast<float>(std::atan2(static_cast<double>(rows[1]), static_cast<double>(rows[0])));
    } else {
        angles.x = static_cast<float>(std::atan2(static_cast<double>(rows[4]), static_cast<double>(rows[5])));
    }
    return angles;
}

Float4 axisAngleFromQuaternion(const Float4& q) {
    const double angle = 2.0 * std::acos(static_cast<double>(q.w));
    const double s = std::sin(angle / 2);
    Float4 out{0.0f, 0.0f, 0.0f, static_cast<float>(angle)};
    if (s != 0.0) {
        out.x = static_cast<float>(q.x / s);
        out.y = static_cast<float>(q.y / s);
        out.z = static_cast<float>(q.z / s);
    }
    return out;
}

namespace {

// The rotation rebuilt from the identity with only some Euler axes of the rows right, up, dir:
// 1 y then z; 2 x then z; 3 x then y; 4 z; 5 y; 6 x.
void keepRotationAxes(Matrix3DRef rotation, const Float4& right, const Float4& up, const Float4& dir,
                      int keepAxes) {
    const double y = -std::asin(static_cast<double>(right.z));
    double x = 0.0, z = 0.0;
    if (std::fabs(std::cos(y)) >= 1e-5) {
        x = std::atan2(static_cast<double>(up.z), static_cast<double>(dir.z));
        z = std::atan2(static_cast<double>(right.y), static_cast<double>(right.x));
    } else {
        x = std::atan2(static_cast<double>(up.x), static_cast<double>(up.y));
    }
    struct Turn {
        int axis;
        double angle;
    };
    const Turn turns[6][2] = {{{kAxisY, y}, {kAxisZ, z}}, {{kAxisX, x}, {kAxisZ, z}}, {{kAxisX, x}, {kAxisY, y}},
                              {{kAxisZ, z}, {-1, 0}},     {{kAxisY, y}, {-1, 0}},     {{kAxisX, x}, {-1, 0}}};
    matrix3DSetDiagonal(rotation, 1.0f);
    for (const Turn& turn : turns[keepAxes - 1]) matrix3DRotationAboutAxis(rotation, turn.axis, false, turn.angle);
}

}  // namespace

bool matrix3DPointAt(Matrix3DRef m, const Float4& target, const Float4& up, int keepAxes) {
    // Set the scale and shears aside.
    Matrix3DDecomposition parts;
    if (!matrix3DDecompose(m, parts)) return false;
    const Float4 position = parts.translation;
    if (target.x == position.x && target.y == position.y && target.z == position.z) return false;
    // The new frame: forward toward the target, right across up and forward, up across both.
    Float4 dir{target.x - position.x, target.y - position.y, target.z - position.z, 0.0f};
    vector3DNormalize(dir);
    Float4 right = cross(up, dir);
    vector3DNormalize(right);
    if (dot3(right, right) < 1e-5f) return false;
    const Float4 newUp = cross(dir, right);
    Matrix3DValues rotation;
    matrix3DSetDiagonal(rotation, 1.0f);
    setRow(rotation, 0, right);
    setRow(rotation, 1, newUp);
    setRow(rotation, 2, dir);
    if (keepAxes >= 1 && keepAxes <= 6) keepRotationAxes(rotation, right, newUp, dir, keepAxes);
    // The scale and shears over the new rotation: row 0 = sx·R0, row 1 = kxy·R0 + sy·R1,
    // row 2 = kxz·R0 + kyz·R1 + sz·R2; a matrix without shear keeps its scale and translation.
    const Float4 q0 = row(rotation, 0), q1 = row(rotation, 1), q2 = row(rotation, 2);
    setRow(m, 0, scaled(q0, parts.scale.x));
    setRow(m, 1, plus(scaled(q0, parts.shearXY), scaled(q1, parts.scale.y)));
    setRow(m, 2, plus(plus(scaled(q0, parts.shearXZ), scaled(q1, parts.shearYZ)), scaled(q2, parts.scale.z)));
    setRow(m, 3, {position.x, position.y, position.z, 1.0f});
    return true;
}

}  // namespace lumio
