// Building, copying, multiplying, inverting and measuring 4x4 matrices.
#include <algorithm>
#include <cmath>
#include <utility>

#include "display/geom/Matrix3DMath.h"

namespace lumio {

void matrix3DSetDiagonal(Matrix3DRef m, float v) {
    std::fill(m.begin(), m.end(), 0.0f);
    m[0] = m[5] = m[10] = m[15] = v;
}

void matrix3DCopy(Matrix3DRef out, ConstMatrix3DRef in) { std::copy(in.begin(), in.end(), out.begin()); }

void matrix3DFromDoubles(Matrix3DRef out, std::span<const double, 16> in) {
    for (std::size_t i = 0; i < 16; ++i) out[i] = static_cast<float>(in[i]);
}

void matrix3DFromMATRIX(Matrix3DRef out, const MATRIX& m, float zScale) {
    if (m.form != MATRIX::kFixedForm && m.form != MATRIX::kFloatForm) return;
    const MATRIX::FloatLinear linear = m.linearAsFloat();
    const Matrix3DValues values{linear.a, linear.b, 0.0f, 0.0f,  //
                                linear.c, linear.d, 0.0f, 0.0f,  //
                                0.0f,     0.0f,     zScale, 0.0f,
                                static_cast<float>(m.tx), static_cast<float>(m.ty), 0.0f, 1.0f};
    matrix3DCopy(out, values);
}

void matrix3DMultiply(Matrix3DRef out, ConstMatrix3DRef a, ConstMatrix3DRef b) {
    // Each output row is a row of a spread over the rows of b; the columns of a row are independent,
    // so the inner loop runs four wide. The result goes through a local so out may be a or b.
    Matrix3DValues product;
    for (int r = 0; r < 4; ++r) {
        const float a0 = a[4 * r], a1 = a[4 * r + 1], a2 = a[4 * r + 2], a3 = a[4 * r + 3];
        for (int k = 0; k < 4; ++k) {
            product[4 * r + k] = a0 * b[k] + a1 * b[4 + k] + a2 * b[8 + k] + a3 * b[12 + k];
        }
    }
    matrix3DCopy(out, product);
}

void matrix3DSetOrAppend(Matrix3DRef m, bool set, ConstMatrix3DRef v) {
    if (set) {
        matrix3DCopy(m, v);
    } else {
        matrix3DMultiply(m, m, v);
    }
}

void matrix3DTranspose(Matrix3DRef m) {
    for (int r = 0; r < 4; ++r) {
        for (int k = r + 1; k < 4; ++k) std::swap(m[4 * r + k], m[4 * k + r]);
    }
}

bool matrix3DInvert(Matrix3DRef m) {
    // Work row i: column i of m, then row i of the identity. Solving for the rows inverts the
    // transpose; writing the right half back by columns makes m the inverse of itself.
    float work[4][8];
    float* rows[4];
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            work[i][k] = m[4 * k + i];
            work[i][4 + k] = i == k ? 1.0f : 0.0f;
        }
        rows[i] = work[i];
    }
    // Forward elimination, column by column.
    for (int j = 0; j < 4; ++j) {
        // Bring the largest entry of the column up from the bottom; equal values never swap.
        for (int i = 3; i > j; --i) {
            if (std::fabs(rows[i][j]) > std::fabs(rows[i - 1][j])) std::swap(rows[i], rows[i - 1]);
        }
        const float pivot = rows[j][j];
        if (pivot == 0.0f) return false;
        // Reduce every row below by the pivot row; zero terms of the right half are skipped.
        for (int i = j + 1; i < 4; ++i) {
            const float factor = rows[i][j] / pivot;
            for (int k = j + 1; k < 4; ++k) rows[i][k] -= factor * rows[j][k];
            for (int k = 4; k < 8; ++k) {
                const float term = rows[j][k];
                if (term != 0.0f) rows[i][k] -= factor * term;
            }
        }
    }
    // Back substitution from the last pivot row upward.
    for (int j = 3; j >= 0; --j) {
        const float scale = 1.0f / rows[j][j];
        for (int k = 4; k < 8; ++k) rows[j][k] *= scale;
        for (int i = 0; i < j; ++i) {
            const float factor = rows[i][j];
            for (int k = 4; k < 8; ++k) rows[i][k] -= rows[j][k] * factor;
        }
    }
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) m[4 * k + i] = rows[i][4 + k];
    }
    return true;
}

namespace {

// The 3x3 determinant of the rows r0, r1, r2 and columns c0, c1, c2 of m, expanded along its third
// column.
float minor3(ConstMatrix3DRef m, const int rows[3], const int cols[3]) {
    auto at = [&](int r, int c) { return m[4 * rows[r] + cols[c]]; };
    const float d0 = at(1, 0) * at(2, 1) - at(2, 0) * at(1, 1);
    const float d1 = at(0, 0) * at(2, 1) - at(2, 0) * at(0, 1);
    const float d2 = at(0, 0) * at(1, 1) - at(1, 0) * at(0, 1);
    return at(0, 2) * d0 - at(1, 2) * d1 + at(2, 2) * d2;
}

// The rows or columns other than the given one, in order.
void others(int skip, int out[3]) {
    for (int i = 0, n = 0; i < 4; ++i) {
        if (i != skip) out[n++] = i;
    }
}

}  // namespace

float matrix3DDeterminant(ConstMatrix3DRef m, DeterminantFormula formula) {
    static constexpr int kUpper[3] = {0, 1, 2};
    if (formula == DeterminantFormula::Earlier) {
        // Along the fourth column: every non-zero entry times its signed minor.
        float det = 0.0f;
        for (int i = 0; i < 4; ++i) {
            const float entry = m[4 * i + 3];
            if (entry == 0.0f) continue;
            int rows[3];
            others(i, rows);
            const float term = entry * minor3(m, rows, kUpper);
            det += (i % 2 == 0) ? -term : term;
        }
        return det;
    }
    // An affine matrix has only m[15] in the projective column.
    if (m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f) return minor3(m, kUpper, kUpper) * m[15];
    // Full cofactor expansion along the first row.
    static constexpr int kLower[3] = {1, 2, 3};
    float det = 0.0f;
    for (int k = 0; k < 4; ++k) {
        int cols[3];
        others(k, cols);
        const float term = m[k] * minor3(m, kLower, cols);
        det += (k % 2 == 0) ? term : -term;
    }
    return det;
}

void matrix3DRotationAboutAxis(Matrix3DRef m, int axis, bool set, double radians) {
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    Matrix3DValues r;
    switch (axis) {
    case kAxisX: r = {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1}; break;
    case kAxisY: r = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1}; break;
    case kAxisZ: r = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; break;
    default: return;
    }
    matrix3DSetOrAppend(m, set, r);
}

void matrix3DPrependRotation(Matrix3DRef m, int axis, double radians) {
    Matrix3DValues r;
    matrix3DSetDiagonal(r, 1.0f);
    matrix3DRotationAboutAxis(r, axis, true, radians);
    matrix3DMultiply(m, r, m);
}

void matrix3DRotationAxisAngle(Matrix3DRef m, const Float4& axis, bool set, double radians) {
    const double c = std::cos(radians), s = std::sin(radians), t = 1.0 - c;
    const double x = axis.x, y = axis.y, z = axis.z;
    auto f = [](double v) { return static_cast<float>(v); };
    const Matrix3DValues r{f(c * (1 - x * x) + x * x), f(t * x * y + s * z), f(t * x * z - s * y), 0,
                           f(t * x * y - s * z), f(c * (1 - y * y) + y * y), f(t * y * z + s * x), 0,
                           f(t * x * z + s * y), f(t * y * z - s * x), f(c * (1 - z * z) + z * z), 0,
                           0, 0, 0, 1};
    matrix3DSetOrAppend(m, set, r);
}

void matrix3DFromQuaternion(Matrix3DRef m, const Float4& q, bool set) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const Matrix3DValues r{1 - 2 * (y * y + z * z), 2 * x * y + 2 * z * w, 2 * x * z - 2 * y * w, 0,
                           2 * x * y - 2 * z * w, 1 - 2 * (x * x + z * z), 2 * y * z + 2 * x * w, 0,
                           2 * x * z + 2 * y * w, 2 * y * z - 2 * x * w, 1 - 2 * (x * x + y * y), 0,
                           0, 0, 0, 1};
    matrix3DSetOrAppend(m, set, r);
}

void matrix3DScale(Matrix3DRef m, bool set, float sx, float sy, float sz) {
    const Matrix3DValues r{sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1};
    matrix3DSetOrAppend(m, set, r);
}

void matrix3DTranslation(Matrix3DRef m, bool set, float tx, float ty, float tz) {
    const Matrix3DValues r{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, tx, ty, tz, 1};
    matrix3DSetOrAppend(m, set, r);
}

float matrix3DProjection(Matrix3DRef m, bool set, float w, float h, double fov) {
    const float f = static_cast<float>(std::cos(fov / 2) / std::sin(fov / 2));
    const Matrix3DValues r{f, 0, 0, 0, 0, (w / h) * f, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0};
    matrix3DSetOrAppend(m, set, r);
    return f * w;
}

bool matrix3DScaleIsSafe(ConstMatrix3DRef m, float sx, float sy, float sz) {
    constexpr float kSmallest = 1e-5f;
    if (std::fabs(sx) < kSmallest || std::fabs(sy) < kSmallest || std::fabs(sz) < kSmallest) return false;
    if (std::fabs(sx) > 1 && std::fabs(sy) > 1 && std::fabs(sz) > 1) return true;
    Matrix3DDecomposition parts;
    if (!matrix3DDecompose(m, parts)) return false;
    return std::fabs(parts.scale.x) >= kSmallest && std::fabs(parts.scale.y) >= kSmallest &&
           std::fabs(parts.scale.z) >= kSmallest;
}

bool matrix3DScaleRows(Matrix3DRef m, bool check, float sx, float sy, float sz) {
    if (check && !matrix3DScaleIsSafe(m, sx, sy, sz)) return false;
    const float factors[3] = {sx, sy, sz};
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 4; ++k) m[4 * r + k] *= factors[r];
    }
    return true;
}

}  // namespace lumio
