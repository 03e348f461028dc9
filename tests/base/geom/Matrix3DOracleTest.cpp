// The 4x4 math against independent computations: a numpy float32 table of products, transforms and
// inverses in the same order of operations (bit for bit), and Eigen and glm for inversion, determinants and
// decomposition (within a few ulps). The Eigen and glm comparisons skip when those are missing.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <random>

#include "base/geom/Matrix3DMath.h"

#if defined(LUMIO_HAVE_EIGEN)
#include <Eigen/Dense>
#endif
#if defined(LUMIO_HAVE_GLM)
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#endif

namespace lumio {
namespace {

using Bits16 = uint32_t[16];
using Bits4 = uint32_t[4];

struct ProductCase {
    Bits16 a, b, product;
};
struct TransformCase {
    Bits16 m;
    Bits4 v, point, vector;
};
struct InverseCase {
    Bits16 m;
    bool invertible;
    Bits16 inverse;
};

#include "tests/base/geom/oracle/matrix3d_table.inc"

Matrix3DValues matrixOfBits(const Bits16& bits) {
    Matrix3DValues m;
    for (int i = 0; i < 16; ++i) m[i] = std::bit_cast<float>(bits[i]);
    return m;
}

// Bit patterns, so that a zero's sign counts too.
std::array<uint32_t, 16> bitsOf(ConstMatrix3DRef m) {
    std::array<uint32_t, 16> bits;
    for (int i = 0; i < 16; ++i) bits[i] = std::bit_cast<uint32_t>(m[i]);
    return bits;
}

std::array<uint32_t, 4> bitsOf(const Float4& v) {
    return {std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z),
            std::bit_cast<uint32_t>(v.w)};
}

Float4 vectorOfBits(const Bits4& bits) {
    return {std::bit_cast<float>(bits[0]), std::bit_cast<float>(bits[1]), std::bit_cast<float>(bits[2]),
            std::bit_cast<float>(bits[3])};
}

TEST(Matrix3DOracleTest, ProductsMatchTheFloat32TableBitForBit) {
    for (const ProductCase& c : kProductCases) {
        Matrix3DValues product;
        matrix3DMultiply(product, matrixOfBits(c.a), matrixOfBits(c.b));
        EXPECT_EQ(bitsOf(product), bitsOf(matrixOfBits(c.product)));
    }
}

TEST(Matrix3DOracleTest, TransformsMatchTheFloat32TableBitForBit) {
    for (const TransformCase& c : kTransformCases) {
        const Matrix3DValues m = matrixOfBits(c.m);
        const Float4 v = vectorOfBits(c.v);
        EXPECT_EQ(bitsOf(matrix3DTransformVector(m, v.x, v.y, v.z)), bitsOf(vectorOfBits(c.point)));
        Float4 out[1];
        const Float4 in[1] = {v};
        matrix3DTransformVectors4(m, out, in);
        EXPECT_EQ(bitsOf(out[0]), bitsOf(vectorOfBits(c.vector)));
    }
}

TEST(Matrix3DOracleTest, InversionFollowsThePivotRuleBitForBit) {
    // The table's inverses come from the elimination written out scalar step by scalar step; the
    // tie matrices have equal magnitudes in their columns, where the pivot order decides.
    for (const InverseCase& c : kInverseCases) {
        Matrix3DValues m = matrixOfBits(c.m);
        EXPECT_EQ(matrix3DInvert(m), c.invertible);
        EXPECT_EQ(bitsOf(m), bitsOf(matrixOfBits(c.inverse)));
    }
}

// Well-conditioned matrices: rotations about random axes, scales between 0.5 and 4 (one mirrored),
// shears, translations in twips and, for some, a projective column.
std::vector<Matrix3DValues> sampleMatrices() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), size(0.5f, 4.0f), move(-2000.0f, 2000.0f);
    std::vector<Matrix3DValues> samples;
    for (int i = 0; i < 40; ++i) {
        Matrix3DValues m;
        matrix3DSetDiagonal(m, 1.0f);
        matrix3DScale(m, true, size(random), size(random), i % 7 == 0 ? -size(random) : size(random));
        if (i % 3 == 0) {
            Matrix3DValues shear;
            matrix3DSetDiagonal(shear, 1.0f);
            shear[4] = unit(random) * 0.5f;
            shear[9] = unit(random) * 0.5f;
            matrix3DMultiply(m, m, shear);
        }
        Float4 axis{unit(random), unit(random), unit(random), 0.0f};
        vector3DNormalize(axis);
        matrix3DRotationAxisAngle(m, axis, false, unit(random) * 3.0);
        matrix3DTranslation(m, false, move(random), move(random), move(random));
        if (i % 4 == 1) {
            m[3] = unit(random) * 1e-3f;
            m[11] = unit(random) * 1e-3f;
        }
        samples.push_back(m);
    }
    return samples;
}

// The distance in units in the last place of the larger magnitude of the row or column scale.
float ulpsApart(float actual, float expected, float magnitude) {
    return std::fabs(actual - expected) / (std::nextafter(magnitude, INFINITY) - magnitude);
}

// Largest magnitude of each row, to measure ulps against.
std::array<float, 4> rowMagnitudes(ConstMatrix3DRef m) {
    std::array<float, 4> magnitude{};
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 4; ++k) magnitude[r] = std::max(magnitude[r], std::fabs(m[4 * r + k]));
    }
    return magnitude;
}

constexpr float kInverseUlps = 16.0f;

#if defined(LUMIO_HAVE_EIGEN)
// Our row-major storage read as Eigen's column-major matrix is the transpose; both sides use the
// same reading, so the inverse and determinant compare directly.
using EigenMatrix = Eigen::Matrix<float, 4, 4>;

EigenMatrix toEigen(ConstMatrix3DRef m) {
    EigenMatrix e;
    std::memcpy(e.data(), m.data(), sizeof(float) * 16);
    return e;
}
#endif

TEST(Matrix3DOracleTest, InversionMatchesEigenAndGlm) {
#if !defined(LUMIO_HAVE_EIGEN) || !defined(LUMIO_HAVE_GLM)
    GTEST_SKIP() << "Eigen or glm is not installed";
#else
    for (const Matrix3DValues& m : sampleMatrices()) {
        Matrix3DValues ours = m;
        ASSERT_TRUE(matrix3DInvert(ours));
        const EigenMatrix eigenInverse = toEigen(m).inverse();
        glm::mat4 glmMatrix;
        std::memcpy(&glmMatrix[0][0], m.data(), sizeof(float) * 16);
        const glm::mat4 glmInverse = glm::inverse(glmMatrix);
        const std::array<float, 4> magnitude = rowMagnitudes(ours);
        for (int i = 0; i < 16; ++i) {
            const float scale = magnitude[i / 4];
            EXPECT_LE(ulpsApart(ours[i], eigenInverse.data()[i], scale), kInverseUlps) << "element " << i;
            EXPECT_LE(ulpsApart(ours[i], (&glmInverse[0][0])[i], scale), kInverseUlps) << "element " << i;
        }
    }
#endif
}

TEST(Matrix3DOracleTest, DeterminantsMatchEigen) {
#if !defined(LUMIO_HAVE_EIGEN)
    GTEST_SKIP() << "Eigen is not installed";
#else
    for (const Matrix3DValues& m : sampleMatrices()) {
        const double expected = toEigen(m).cast<double>().determinant();
        const double tolerance = std::fabs(expected) * 1e-5;
        EXPECT_NEAR(matrix3DDeterminant(m, DeterminantFormula::Current), expected, tolerance);
        EXPECT_NEAR(matrix3DDeterminant(m, DeterminantFormula::Earlier), expected, tolerance);
    }
#endif
}

TEST(Matrix3DOracleTest, DecompositionMatchesGlmAndEigen) {
#if !defined(LUMIO_HAVE_EIGEN) || !defined(LUMIO_HAVE_GLM)
    GTEST_SKIP() << "Eigen or glm is not installed";
#else
    for (const Matrix3DValues& m : sampleMatrices()) {
        if (m[3] != 0.0f) continue;  // projective matrices have no plain decomposition
        Matrix3DDecomposition parts;
        ASSERT_TRUE(matrix3DDecompose(m, parts));
        // glm: translation and the scale of each row (glm reads our rows as its columns).
        glm::mat4 glmMatrix;
        std::memcpy(&glmMatrix[0][0], m.data(), sizeof(float) * 16);
        glm::vec3 scale, translation, skew;
        glm::vec4 perspective;
        glm::quat orientation;
        ASSERT_TRUE(glm::decompose(glmMatrix, scale, orientation, translation, skew, perspective));
        EXPECT_FLOAT_EQ(parts.translation.x, translation.x);
        EXPECT_FLOAT_EQ(parts.translation.y, translation.y);
        EXPECT_FLOAT_EQ(parts.translation.z, translation.z);
        // glm puts a mirror image on all three scales, we on z alone.
        EXPECT_NEAR(parts.scale.x, std::fabs(scale.x), 4e-6f * std::fabs(scale.x));
        EXPECT_NEAR(std::fabs(parts.scale.y), std::fabs(scale.y), 4e-6f * std::fabs(scale.y));
        EXPECT_NEAR(std::fabs(parts.scale.z), std::fabs(scale.z), 4e-6f * std::fabs(scale.z));
        // Eigen: L·R rebuilds the linear part (lower-triangular scale and shear times the rotation),
        // and the rotation is orthonormal with determinant 1.
        Eigen::Matrix3f lower;
        lower << parts.scale.x, 0, 0, parts.shearXY, parts.scale.y, 0, parts.shearXZ, parts.shearYZ, parts.scale.z;
        Eigen::Matrix3f rotation, linear;
        for (int r = 0; r < 3; ++r) {
            for (int k = 0; k < 3; ++k) {
                rotation(r, k) = parts.rotation[4 * r + k];
                linear(r, k) = m[4 * r + k];
            }
        }
        EXPECT_TRUE((lower * rotation).isApprox(linear, 1e-5f));
        EXPECT_TRUE((rotation * rotation.transpose()).isApprox(Eigen::Matrix3f::Identity(), 1e-5f));
        EXPECT_NEAR(rotation.determinant(), 1.0f, 1e-5f);
    }
#endif
}

}  // namespace
}  // namespace lumio
