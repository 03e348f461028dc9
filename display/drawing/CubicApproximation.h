#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace lumio {

// A float affine matrix: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct FloatMatrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // A scale-only matrix inverts per axis, a general one by its determinant; a singular one
    // gives the identity.
    [[nodiscard]] FloatMatrix inverted() const;
    // This matrix, then `then`.
    [[nodiscard]] FloatMatrix concat(const FloatMatrix& then) const;
    [[nodiscard]] std::array<float, 2> apply(float x, float y) const {
        return {a * x + c * y + tx, b * x + d * y + ty};
    }
};

struct CubicPoint {
    float x = 0, y = 0;
};

// Quadratic curves standing for a cubic: (control, end) pairs, and the subdivision depth of the
// first accepted piece, which every later piece of the same cubic is cut to (-1 before it).
struct CubicApproximation {
    static constexpr int32_t kMaxDepth = 5;
    static constexpr int32_t kMaxPoints = 65;

    FloatMatrix matrix;  // where the error is measured
    int32_t depth = -1;
    int32_t count = 0;
    std::array<CubicPoint, kMaxPoints> points{};
};

// The two halves of a cubic at t = 0.5.
[[nodiscard]] std::pair<std::array<CubicPoint, 4>, std::array<CubicPoint, 4>> splitCubic(
    const std::array<CubicPoint, 4>& p);

// Appends to `out` the quadratic curves that approximate the cubic p: one quadratic through the
// ends and the cubic's midpoint is accepted when its first cubic-equivalent control lies within
// tolerance of the cubic's (measured through out.matrix); otherwise the halves are approximated
// one level deeper. The first accepted depth fixes the depth of every later piece, at most 5
// levels (32 curves).
void approximateCubic(const std::array<CubicPoint, 4>& p, int32_t depth, float tolerance, CubicApproximation& out);

}  // namespace lumio
