// The vector inversion against the Gauss-Jordan elimination written out scalar step by scalar step,
// on many random matrices of every shape the vector code treats apart: affine ones (zeros of either
// sign in the projective column), projective ones, ties among the pivot candidates, zero pivots,
// infinities, NaNs, subnormals and magnitudes near overflow.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <random>
#include <utility>

#include "base/geom/Matrix3DMath.h"

namespace lumio {
namespace {

// The elimination one float operation at a time: work row i is column i of m followed by row i of
// the identity; the larger entry is brought up from the bottom (equal ones never swap), a right term
// whose pivot-row entry is zero is skipped, and the back substitution multiplies by each pivot's
// reciprocal. False, m unchanged, when a pivot is exactly zero.
bool invertStepByStep(Matrix3DValues& m) {
    float w[4][8];
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            w[i][k] = m[4 * k + i];
            w[i][4 + k] = k == i ? 1.0f : 0.0f;
        }
    }
    for (int j = 0; j < 4; ++j) {
        for (int i = 3; i > j; --i) {
            if (std::fabs(w[i][j]) > std::fabs(w[i - 1][j])) std::swap(w[i], w[i - 1]);
        }
        const float pivot = w[j][j];
        if (pivot == 0.0f) return false;
        for (int i = j + 1; i < 4; ++i) {
            const float factor = w[i][j] / pivot;
            for (int k = j + 1; k < 4; ++k) w[i][k] -= factor * w[j][k];
            for (int k = 4; k < 8; ++k) {
                if (w[j][k] != 0.0f) w[i][k] -= factor * w[j][k];
            }
        }
    }
    for (int j = 3; j >= 0; --j) {
        const float reciprocal = 1.0f / w[j][j];
        for (int k = 4; k < 8; ++k) w[j][k] *= reciprocal;
        for (int i = 0; i < j; ++i) {
            for (int k = 4; k < 8; ++k) w[i][k] -= w[j][k] * w[i][j];
        }
    }
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) m[4 * k + i] = w[i][4 + k];
    }
    return true;
}

// An entry of one of six kinds: near 1, any exponent, small integers (ties), special values, any
// bit pattern, and -1, 0 or 1.
float randomEntry(std::mt19937& random, int kind) {
    static constexpr float kSpecial[] = {0.0f,      -0.0f,     1.0f,   -1.0f,  INFINITY, -INFINITY, NAN,
                                         1e-40f,    -1e-40f,   3e38f,  -3e38f, 1e-38f,   2.0f,      0.5f};
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    switch (kind) {
    case 0: return unit(random);
    case 1: return std::ldexp(unit(random), static_cast<int>(random() % 80) - 40);
    case 2: return static_cast<float>(static_cast<int>(random() % 7) - 3);
    case 3: return kSpecial[random() % std::size(kSpecial)];
    case 4: return std::bit_cast<float>(static_cast<uint32_t>(random()));
    default: return static_cast<float>(static_cast<int>(random() % 3) - 1);
    }
}

Matrix3DValues randomMatrix(std::mt19937& random, int variant) {
    Matrix3DValues m;
    for (float& entry : m) entry = randomEntry(random, random() % 16 == 0 ? random() % 6 : variant % 6);
    switch ((variant / 6) % 4) {
    case 0: m[3] = m[7] = m[11] = random() % 8 == 0 ? -0.0f : 0.0f; break;  // affine, m[15] as drawn
    case 1: m[3] = m[7] = m[11] = 0.0f; m[15] = 1.0f; break;                 // affine
    case 2: break;                                                           // projective
    default:                                                                 // entries of equal size
        for (int r = 0; r < 4; ++r) {
            const int k = static_cast<int>(random() % 4);
            m[4 * r + k] = -m[4 * r + (k + 1) % 4];
        }
    }
    return m;
}

TEST(Matrix3DInvertStepsTest, VectorInversionGivesTheScalarStepsResultBitForBit) {
    std::mt19937 random(139);
    int invertible = 0;
    for (int i = 0; i < 40000; ++i) {
        const Matrix3DValues m = randomMatrix(random, i % 24);
        Matrix3DValues ours = m, steps = m;
        const bool inverted = matrix3DInvert(ours);
        ASSERT_EQ(inverted, invertStepByStep(steps)) << "matrix " << i;
        invertible += inverted;
        for (int k = 0; k < 16; ++k) {
            // A NaN's sign follows the operand order the compiler picks for a product of two NaNs.
            if (std::isnan(ours[k]) && std::isnan(steps[k])) continue;
            ASSERT_EQ(std::bit_cast<uint32_t>(ours[k]), std::bit_cast<uint32_t>(steps[k])) << "matrix " << i << " element " << k;
        }
    }
    // Both outcomes are well represented.
    EXPECT_GT(invertible, 20000);
    EXPECT_LT(invertible, 39000);
}

}  // namespace
}  // namespace lumio
