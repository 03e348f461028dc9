/*
 * Checks the 4x4 matrix functions on small cases worked out by hand: inversion, products,
 * determinants, building, projection, quaternions, decomposition and aiming at a target. The tests
 * share no changing state; each starts from the identity or from one constant sample and passes it
 * through the calls under test. Points are row vectors, so the translation sits in elements 12 to
 * 14 and the left factor of a product acts first. Comparisons are exact where small integers leave
 * nothing to round or a matrix must stay untouched, and use a tolerance where trigonometry or
 * division comes in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "base/geom/Matrix3DMath.h"

namespace lumio {
namespace {

// The local matrix is given no values first, so this relies on matrix3DSetDiagonal writing the
// zeros off the diagonal as well as the ones on it.
Matrix3DValues identity3D() {
    Matrix3DValues m;
    matrix3DSetDiagonal(m, 1.0f);
    return m;
}

void expectMatrixNear(ConstMatrix3DRef actual, ConstMatrix3DRef expected, float tolerance) {
    for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

void expectFloat4Near(const Float4& actual, const Float4& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// Four rows of four: the last one translates by (1, 2, 3), and the zeros at 3, 7 and 11 keep the w
// of a point at 1. The linear part is not symmetric, so a swapped operand or a transposed index
// changes the results. Several tests expect numbers derived from these entries, so changing one
// means working those out again.
const Matrix3DValues kSample{1, 2, 0, 0, 0, 1, 3, 0, 4, 0, 1, 0, 1, 2, 3, 1};

TEST(Matrix3DInvertTest, SingularMatricesAreLeftAsTheyWere) {
    Matrix3DValues zeroRow = kSample;
    zeroRow[4] = zeroRow[5] = zeroRow[6] = zeroRow[7] = 0;
    Matrix3DValues zeroColumn = kSample;
    zeroColumn[3] = zeroColumn[7] = zeroColumn[11] = zeroColumn[15] = 0;
    Matrix3DValues repeated = kSample;
    // Row 2 becomes a copy of row 0. No row or column is zero here, so the zero pivot shows up
    // only after some elimination.
    for (int k = 0; k < 4; ++k) repeated[8 + k] = repeated[k];
    for (const Matrix3DValues& singular : {zeroRow, zeroColumn, repeated}) {
        Matrix3DValues m = singular;
        EXPECT_FALSE(matrix3DInvert(m));
        // A caller may go on using the matrix after a failed inversion, so the comparison is
        // exact: no half-eliminated values may be written back.
        EXPECT_EQ(m, singular);
    }
    Matrix3DValues m = identity3D();
    EXPECT_TRUE(matrix3DInvert(m));
    EXPECT_EQ(m, identity3D());
}

TEST(Matrix3DInvertTest, InverseTimesMatrixIsTheIdentity) {
    Matrix3DValues inverse = kSample;
    ASSERT_TRUE(matrix3DInvert(inverse));
    Matrix3DValues product;
    matrix3DMultiply(product, kSample, inverse);
    expectMatrixNear(product, identity3D(), 1e-6f);
    // A pivot needs swapping: the first column is zero above its last row.
    const Matrix3DValues permuted{0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0};
    Matrix3DValues swapped = permuted;
    ASSERT_TRUE(matrix3DInvert(swapped));
    // The inverse of a permutation matrix is its transpose. With only zeros and ones nothing
    // rounds, which is why the comparison below can be exact.
    Matrix3DValues transposed = permuted;
    matrix3DTranspose(transposed);
    EXPECT_EQ(swapped, transposed);
}

TEST(Matrix3DMultiplyTest, OutputMayAliasEitherOperand) {
    Matrix3DValues b = identity3D();
    matrix3DRotationAboutAxis(b, kAxisZ, true, 0.3);
    // The translation makes the order of the factors matter, so multiplying in the wrong order
    // would not go unnoticed.
    b[12] = 5;
    Matrix3DValues separate;
    matrix3DMultiply(separate, kSample, b);
    Matrix3DValues left = kSample;
    // The output is also an input here. Writing an element before the last read of the old one
    // would spoil the rest, so the result is held against the product written to separate storage.
    matrix3DMultiply(left, left, b);
    Matrix3DValues right = b;
    matrix3DMultiply(right, kSample, right);
    EXPECT_EQ(left, separate);
    EXPECT_EQ(right, separate);
    Matrix3DValues appended = kSample;
    // With false the argument is multiplied on the right of what is already there, giving kSample
    // × b; with true it would replace the contents.
    matrix3DSetOrAppend(appended, false, b);
    EXPECT_EQ(appended, separate);
}

TEST(Matrix3DDeterminantTest, BothFormulasAgree) {
    Matrix3DValues projective = kSample;
    // Nonzero entries in the fourth column make both formulas handle more than the affine case.
    projective[3] = 0.5f;
    projective[11] = -2.0f;
    for (const Matrix3DValues& m : {kSample, projective, identity3D()}) {
        EXPECT_NEAR(matrix3DDeterminant(m, DeterminantFormula::Current),
                    matrix3DDeterminant(m, DeterminantFormula::Earlier), 1e-4f);
    }
    // Expanding along the fourth column leaves the upper 3x3 part: 1 × (1 × 1 − 3 × 0) − 2 × (0 ×
    // 1 − 3 × 4) = 1 + 24 = 25.
    EXPECT_EQ(matrix3DDeterminant(kSample), 25.0f);
    Matrix3DValues flat = identity3D();
    flat[15] = 0;
    EXPECT_EQ(matrix3DDeterminant(flat, DeterminantFormula::Earlier), 0.0f);
}

TEST(Matrix3DBuildTest, RotationsAboutAxes) {
    const double quarter = std::numbers::pi / 2;
    struct Case {
        int axis;
        Float4 in, out;
    };
    // A positive quarter turn carries y to z about x, z to x about y, and x to y about z. The
    // inputs have w = 0, so they are directions that a translation would not move.
    const Case cases[] = {
        {kAxisX, {0, 1, 0, 0}, {0, 0, 1, 0}},
        {kAxisY, {0, 0, 1, 0}, {1, 0, 0, 0}},
        {kAxisZ, {1, 0, 0, 0}, {0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        Matrix3DValues m = identity3D();
        matrix3DRotationAboutAxis(m, c.axis, true, quarter);
        Float4 out[1];
        const Float4 in[1] = {c.in};
        matrix3DTransformVectors4(m, out, in);
        expectFloat4Near(out[0], c.out, 1e-6f);
        // The axis-angle form about the same unit axis is the same rotation.
        Float4 axis;
        (c.axis == kAxisX ? axis.x : c.axis == kAxisY ? axis.y : axis.z) = 1.0f;
        Matrix3DValues general;
        // The output has been given no values, so true must make the call overwrite it; appending
        // would multiply by undefined contents.
        matrix3DRotationAxisAngle(general, axis, true, quarter);
        expectMatrixNear(general, m, 1e-6f);
    }
    // Axis 3 is none of the three constants, and such a call has to leave the matrix exactly as it
    // was.
    Matrix3DValues unchanged = kSample;
    matrix3DRotationAboutAxis(unchanged, 3, false, 1.0);
    EXPECT_EQ(unchanged, kSample);
}

TEST(Matrix3DBuildTest, PrependScaleTranslationProjection) {
    Matrix3DValues m = identity3D();
    matrix3DTranslation(m, false, 1, 2, 3);
    matrix3DScale(m, false, 2, 2, 2);
    // The scale is appended, so it also acts on the translation: (1, 1, 1) moves to (2, 3, 4) and
    // then doubles to (4, 6, 8).
    EXPECT_EQ(matrix3DTransformVector(m, 1, 1, 1), (Float4{4, 6, 8, 1}));
    matrix3DPrependRotation(m, kAxisZ, std::numbers::pi);
    // The prepended half turn acts before the rest: (1, 0, 0) turns to (-1, 0, 0), moves to (0, 2,
    // 3) and doubles to (0, 4, 6).
    expectFloat4Near(matrix3DTransformVector(m, 1, 0, 0), {0, 4, 6, 1}, 1e-5f);
    Matrix3DValues p;
    const float focal = matrix3DProjection(p, true, 200, 100, std::numbers::pi / 2);
    EXPECT_NEAR(focal, 200, 1e-4f);
    EXPECT_NEAR(p[5], 2, 1e-6f);
    // A 1 here and a 0 at element 15 make the resulting w follow the depth z instead of staying
    // constant, which gives the perspective divide.
    EXPECT_EQ(p[11], 1.0f);
    EXPECT_EQ(p[15], 0.0f);
    Matrix3DValues rows = identity3D();
    // A factor as small as 1e-6 is refused as a whole: the call returns false and the rows stay
    // unscaled, including those whose factor is 1.
    EXPECT_FALSE(matrix3DScaleRows(rows, true, 1e-6f, 1, 1));
    EXPECT_EQ(rows, identity3D());
    EXPECT_TRUE(matrix3DScaleRows(rows, true, 2, 3, 0.5f));
    EXPECT_EQ(rows[0], 2.0f);
    EXPECT_EQ(rows[5], 3.0f);
    EXPECT_EQ(rows[10], 0.5f);
}

TEST(Matrix3DVectorTest, NormalizeAndProject) {
    // The length comes from x, y and z alone, so a w of 5 does not save this vector from counting
    // as zero length, and it is left as it is.
    Float4 zero{0, 0, 0, 5};
    vector3DNormalize(zero);
    EXPECT_EQ(zero, (Float4{0, 0, 0, 5}));
    Float4 v{3, 4, 0, 2};
    vector3DNormalize(v);
    // The length is 5, and w is divided by it along with the rest: 2 / 5 = 0.4.
    expectFloat4Near(v, {0.6f, 0.8f, 0.0f, 0.4f}, 1e-7f);
    Matrix3DValues m = identity3D();
    m[11] = 0.5f;  // w = z/2 + 1
    const Float4 p = matrix3DProjectPoint(m, 4, 6, 2);
    // Here w = 2 × 0.5 + 1 = 2, so x and y halve to 2 and 3, while z comes back undivided and w
    // holds the divisor. The integer variant below does divide z, giving 1.
    EXPECT_EQ(p, (Float4{2, 3, 2, 2}));
    EXPECT_EQ(matrix3DProjectSPOINT(m, {40, 60}, nullptr), (SPOINT{40, 60}));
    EXPECT_EQ(matrix3DProjectPoint3D(m, 4, 6, 2, nullptr), (std::array<int32_t, 3>{2, 3, 1}));
    Matrix3DValues scale = identity3D();
    matrix3DScale(scale, true, 2, 2, 2);
    // The extra matrix acts after m: (2, 3, 1) doubles to (4, 6, 2). Applied before m it would
    // raise w to 3 and give other numbers.
    EXPECT_EQ(matrix3DProjectPoint3D(m, 4, 6, 2, scale.data()), (std::array<int32_t, 3>{4, 6, 2}));
    // A w of 0 is not divided by.
    Matrix3DValues flat = identity3D();
    flat[15] = 0;
    EXPECT_EQ(matrix3DProjectSPOINT(flat, {7, 8}, nullptr), (SPOINT{7, 8}));
}

TEST(Matrix3DVectorTest, ArrayTransformsWorkInPlace) {
    Matrix3DValues m = kSample;
    Float4 vectors[3] = {{1, 2, 3, 1}, {-1, 0, 2, 0}, {5, 5, 5, 2}};
    Float4 separate[3];
    // The separate output has to be computed first, because the next call overwrites its own
    // input.
    matrix3DTransformVectors4(m, separate, vectors);
    matrix3DTransformVectors4(m, vectors, vectors);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(vectors[i], separate[i]);
    // The first vector has w = 1, so transforming it as a four-component vector must equal
    // transforming it as a point, translation included.
    EXPECT_EQ(separate[0], matrix3DTransformVector(m, 1, 2, 3));
    double points[6] = {1, 2, 3, -1, 0.5, 2};
    double moved[6];
    matrix3DTransformPoints3(m, points, moved, 2);
    matrix3DTransformPoints3(m, points, points, 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(points[i], moved[i]);
    EXPECT_EQ(moved[0], 1 + 4 * 3 + 1.0);
    // Strided: three floats every 20 bytes.
    std::byte data[40] = {};
    const float first[3] = {1, 2, 3}, second[3] = {-1, 0.5f, 2};
    // Copying bytes puts the floats into the buffer without treating it as a float array; the last
    // 8 bytes of each 20-byte step stay unused.
    std::memcpy(data, first, sizeof first);
    std::memcpy(data + 20, second, sizeof second);
    Float4 strided[2];
    matrix3DTransformStrided(m, data, 20, 2, strided);
    EXPECT_EQ(strided[0], matrix3DTransformVector(m, 1, 2, 3));
    EXPECT_EQ(strided[1], matrix3DTransformVector(m, -1, 0.5f, 2));
}

TEST(Matrix3DRotationTest, QuaternionsOfIdentityAndHalfTurn) {
    EXPECT_EQ(matrix3DToQuaternion(identity3D(), true), (Float4{0, 0, 0, 1}));
    Matrix3DValues halfTurn = identity3D();
    matrix3DRotationAboutAxis(halfTurn, kAxisX, true, std::numbers::pi);
    const Float4 q = matrix3DToQuaternion(halfTurn, true);
    // q and -q are the same rotation, and at a half turn w is about 0 and does not settle the
    // sign, so either sign of x is accepted.
    expectFloat4Near({std::fabs(q.x), q.y, q.z, q.w}, {1, 0, 0, 0}, 1e-6f);
    // From a quaternion and back.
    Matrix3DValues turned;
    // A quaternion holds the sine and cosine of half the angle, so 0.25 here means a turn of 0.5
    // radians, the angle expected in w of the axis-angle form below.
    const Float4 quarterAboutY{0, std::sin(0.25f), 0, std::cos(0.25f)};
    matrix3DFromQuaternion(turned, quarterAboutY, true);
    expectFloat4Near(matrix3DToQuaternion(turned, false), quarterAboutY, 1e-6f);
    const Float4 axisAngle = axisAngleFromQuaternion(quarterAboutY);
    expectFloat4Near(axisAngle, {0, 1, 0, 0.5f}, 1e-6f);
    // Without a turn there is no axis to recover, and the result is all zeros instead of a
    // division by a zero sine.
    EXPECT_EQ(axisAngleFromQuaternion({0, 0, 0, 1}), (Float4{0, 0, 0, 0}));
}

TEST(Matrix3DRotationTest, SlerpTakesTheShortWay) {
    const Float4 q{0.5f, 0.5f, 0.5f, 0.5f};
    expectFloat4Near(quaternionSlerp(q, q, 0.3f), q, 1e-7f);
    // The negated quaternion is the same rotation, so the blend must stay at q for a weight of 0.7
    // and not swing through other rotations.
    expectFloat4Near(quaternionSlerp(q, {-0.5f, -0.5f, -0.5f, -0.5f}, 0.7f), q, 1e-6f);
    const Float4 a{0, 0, 0, 1}, b{0, 0, 1, 0};  // no turn and a half turn about z
    const Float4 half = quaternionSlerp(a, b, 0.5f);
    expectFloat4Near(half, {0, 0, std::sqrt(0.5f), std::sqrt(0.5f)}, 1e-6f);
}

TEST(Matrix3DRotationTest, InterpolateBlendsRotationAndTranslation) {
    Matrix3DValues from = identity3D();
    Matrix3DValues to = identity3D();
    matrix3DRotationAboutAxis(to, kAxisZ, true, std::numbers::pi / 2);
    to[12] = 10;
    to[14] = -4;
    // The result replaces the first argument. The rotation is blended as an angle: averaging
    // elements would give 0.5 on the diagonal, where an eighth turn has about 0.707.
    matrix3DInterpolate(from, to, 0.5f);
    Matrix3DValues expected = identity3D();
    matrix3DRotationAboutAxis(expected, kAxisZ, true, std::numbers::pi / 4);
    expected[12] = 5;
    expected[14] = -2;
    expectMatrixNear(from, expected, 1e-6f);
    // Toward itself: the rotation and translation stay.
    Matrix3DValues self = to;
    matrix3DInterpolate(self, self, 0.5f);
    expectMatrixNear(self, to, 1e-6f);
}

TEST(Matrix3DDecomposeTest, ScalesMirrorsAndSnapping) {
    struct Case {
        Matrix3DValues m;
        Float4 scale;
    };
    // The expected scales are compared exactly, so the third case fails unless 1.0005 is replaced
    // by 1 itself; the rotation check allows 1e-3.
    const Case cases[] = {
        {{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1}, {2, 3, 4, 0}},
        {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}, {1, 1, -1, 0}},       // mirror: negative z scale
        {{1.0005f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {1, 1, 1, 0}},   // snapped to exactly 1
    };
    for (const Case& c : cases) {
        Matrix3DDecomposition parts;
        ASSERT_TRUE(matrix3DDecompose(c.m, parts));
        EXPECT_EQ(parts.scale, c.scale);
        EXPECT_EQ(parts.translation, (Float4{c.m[12], c.m[13], c.m[14], 0}));
        expectMatrixNear(parts.rotation, identity3D(), 1e-3f);
        EXPECT_EQ(eulerFromRotation(parts.rotation), (Float4{0, 0, 0, 0}));
    }
    Matrix3DValues flat = identity3D();
    // A zero z row has no direction to normalize, so the decomposition must report failure.
    flat[10] = 0;
    Matrix3DDecomposition parts;
    EXPECT_FALSE(matrix3DDecompose(flat, parts));
}

TEST(Matrix3DDecomposeTest, EulerAnglesOfARotation) {
    Matrix3DValues m = identity3D();
    // Each prepended turn acts before the earlier ones, so the point is turned about x, then y,
    // then z. The extracted angles are expected in that same convention.
    matrix3DPrependRotation(m, kAxisZ, 0.3);
    matrix3DPrependRotation(m, kAxisY, -0.2);
    matrix3DPrependRotation(m, kAxisX, 0.1);
    Matrix3DDecomposition parts;
    ASSERT_TRUE(matrix3DDecompose(m, parts));
    expectFloat4Near(eulerFromRotation(parts.rotation), {0.1f, -0.2f, 0.3f, 0}, 1e-6f);
}

TEST(Matrix3DPointAtTest, TurnsTowardTheTargetKeepingPositionAndScale) {
    Matrix3DValues m = identity3D();
    matrix3DScale(m, true, 2, 3, 4);
    m[12] = 1;
    m[13] = 2;
    m[14] = 3;
    const Matrix3DValues before = m;
    // The target at the position changes nothing.
    EXPECT_FALSE(matrix3DPointAt(m, {1, 2, 3, 1}, {0, -1, 0, 0}));
    EXPECT_EQ(m, before);
    // An up direction along the view direction changes nothing either.
    EXPECT_FALSE(matrix3DPointAt(m, {1, 2, 10, 1}, {0, 0, 1, 0}));
    EXPECT_EQ(m, before);
    ASSERT_TRUE(matrix3DPointAt(m, {1, 2, 10, 1}, {0, -1, 0, 0}));
    // The forward row (z) points at the target with its scale; the position stays.
    expectFloat4Near({m[8], m[9], m[10], m[11]}, {0, 0, 4, 0}, 1e-6f);
    expectFloat4Near({m[12], m[13], m[14], m[15]}, {1, 2, 3, 1}, 0);
    Matrix3DDecomposition parts;
    ASSERT_TRUE(matrix3DDecompose(m, parts));
    // Three positive scales also show that the turn did not mirror the matrix, since a mirror
    // would appear as a negative z scale.
    expectFloat4Near(parts.scale, {2, 3, 4, 0}, 1e-5f);
    // Looking along x instead.
    ASSERT_TRUE(matrix3DPointAt(m, {11, 2, 3, 1}, {0, -1, 0, 0}));
    expectFloat4Near({m[8], m[9], m[10], m[11]}, {4, 0, 0, 0}, 1e-5f);
}

TEST(Matrix3DPointAtTest, KeptAxesRebuildPartOfTheRotation) {
    // Looking along x from the origin with up (0, -1, 0): the full turn has the rows (0, 0, 1),
    // (0, -1, 0), (1, 0, 0), whose Euler angles are x = pi, y = -pi/2 (cos y below 1e-5), z = 0.
    struct Case {
        int keepAxes;
        Matrix3DValues linear;
    };
    // Each nonzero value keeps one Euler angle of the full turn and drops the others. Keeping y =
    // -pi/2 sends x to z and z to -x, the rows (0, 0, 1) and (-1, 0, 0); keeping x = pi negates y
    // and z.
    const Case cases[] = {
        {0, {0, 0, 1, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
        {4, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},    // z alone: no turn
        {5, {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}},   // y alone
        {6, {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}},  // x alone
    };
    for (const Case& c : cases) {
        Matrix3DValues m = identity3D();
        ASSERT_TRUE(matrix3DPointAt(m, {10, 0, 0, 1}, {0, -1, 0, 0}, c.keepAxes));
        expectMatrixNear(m, c.linear, 1e-6f);
    }
}

TEST(Matrix3DBuildTest, FromTwoDimensionalMatricesAndDoubles) {
    MATRIX fixed;
    // The fixed form counts in units of 1/65536: 0x20000 is 2, 0x8000 is 0.5 and -0x10000 is -1.
    // The translation is carried over unscaled, and the third argument fills the z scale, which is
    // 1 when left out.
    fixed.fixed = {0x20000, 0x8000, -0x10000, 0x10000};
    fixed.tx = 40;
    fixed.ty = -20;
    Matrix3DValues m;
    matrix3DFromMATRIX(m, fixed, 3.0f);
    EXPECT_EQ(m, (Matrix3DValues{2, 0.5f, 0, 0, -1, 1, 0, 0, 0, 0, 3, 0, 40, -20, 0, 1}));
    MATRIX real;
    real.setScaleFloat(0.25f, 4.0f);
    matrix3DFromMATRIX(m, real);
    EXPECT_EQ(m, (Matrix3DValues{0.25f, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    // A form that is neither leaves the output alone.
    MATRIX unknown;
    unknown.form = 7;
    Matrix3DValues untouched = kSample;
    matrix3DFromMATRIX(untouched, unknown);
    EXPECT_EQ(untouched, kSample);
    const double doubles[16] = {0.1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 1e300};
    matrix3DFromDoubles(m, doubles);
    EXPECT_EQ(m[0], 0.1f);
    // 1e300 is beyond the range of a float, and the conversion is expected to give infinity, not a
    // clamped value.
    EXPECT_EQ(m[15], std::numeric_limits<float>::infinity());
}

}  // namespace
}  // namespace lumio
