/*
 * Checks a 2D affine matrix whose four linear elements are either 16.16 fixed point or float,
 * while the translation is an integer in both forms. Two builders make matrices from raw elements,
 * and the tests pass them through inversion, transforms, concatenation, conversion and
 * decomposition. A content version pointer decides the form in some calls, and other calls convert
 * their operands, so the form left behind is checked as well as the numbers. The tests share no
 * mutable state, but inside a test one matrix is often reused, so the order of its statements
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/geom/MATRIX.h"

namespace lumio {
namespace {

// Content of version 8 or later.
class Lmv8Content : public ContentVersionQuery {
public:
    [[nodiscard]] bool isLmv8OrLater() const override { return true; }
};
// Its address asks for the float form in calls that choose by content; nullptr in the same place
// gives the fixed form.
const Lmv8Content kLmv8;

// Elements are raw 16.16 units, so 0x10000 is 1.0 and 0x8000 is 0.5. The form is not set here:
// this relies on a default MATRIX being fixed.
MATRIX fixedMatrix(int32_t a, int32_t b, int32_t c, int32_t d, int32_t tx = 0, int32_t ty = 0) {
    MATRIX m;
    m.fixed = {a, b, c, d};
    m.tx = tx;
    m.ty = ty;
    return m;
}

// setScaleFloat puts the matrix into float form, so it has to run before b and c are written
// through the float members. The translation stays in whole units, as in the fixed builder.
MATRIX floatMatrix(float a, float b, float c, float d, int32_t tx = 0, int32_t ty = 0) {
    MATRIX m;
    m.setScaleFloat(a, d);
    m.real.b = b;
    m.real.c = c;
    m.tx = tx;
    m.ty = ty;
    return m;
}

// The form is compared along with the elements, because fixed values mean nothing if the matrix
// was left in float form.
void expectFixed(const MATRIX& m, int32_t a, int32_t b, int32_t c, int32_t d, int32_t tx, int32_t ty) {
    EXPECT_EQ(m.form, MATRIX::kFixedForm);
    EXPECT_EQ(m.fixed.a, a);
    EXPECT_EQ(m.fixed.b, b);
    EXPECT_EQ(m.fixed.c, c);
    EXPECT_EQ(m.fixed.d, d);
    EXPECT_EQ(m.tx, tx);
    EXPECT_EQ(m.ty, ty);
}

TEST(MatrixIdentityTest, ContentVersionChoosesTheForm) {
    // Starting from a float matrix with a translation shows that setIdentity resets the form and
    // the offsets, not just the scale.
    MATRIX m = floatMatrix(2, 0, 0, 2, 5, 5);
    m.setIdentity(nullptr);
    expectFixed(m, 0x10000, 0, 0, 0x10000, 0, 0);
    m.setTranslation(3, 4, &kLmv8);
    EXPECT_EQ(m.form, MATRIX::kFloatForm);
    EXPECT_TRUE(m.real.a == 1.0f && m.real.d == 1.0f && m.real.b == 0.0f && m.real.c == 0.0f);
    EXPECT_EQ(m.tx, 3);
    EXPECT_FALSE(m.isIdentity());
    m.tx = m.ty = 0;
    EXPECT_TRUE(m.isIdentity());
}

TEST(MatrixInvertTest, FixedDeterminantScaling) {
    // The determinant is taken at a scale chosen from the elements' magnitudes: plain 32-bit
    // arithmetic for tiny elements, rounded 64-bit products shifted back for larger ones.
    struct Case {
        MATRIX::FixedLinear in, out;
    };
    // In the tiny row a and d are 1/256, so the determinant is 1/65536 and the inverse a is 65536
    // / 256 = 256, or 0x1000000. In the last row the determinant is 2 raw units squared, which
    // makes the inverse a 32768.0, just past the largest 16.16 value. The negative elements there
    // stop at -0x7fffffff, not at the lowest int32_t.
    const Case cases[] = {
        {{0x20000, 0, 0, 0x8000}, {0x8000, 0, 0, 0x20000}},                        // scale only
        {{0x10000, 0x10000, 0, 0x10000}, {0x10000, -0x10000, 0, 0x10000}},         // shear, shift 13
        {{0x100, 0x40, 0, 0x100}, {0x1000000, -0x400000, 0, 0x1000000}},           // tiny: 32-bit determinant
        {{0x2000000, 0x1000000, 0, 0x2000000}, {128, -64, 0, 128}},                // large: no shift
        {{0, 0x10000, -0x10000, 0}, {0, -0x10000, 0x10000, 0}},                    // 90-degree rotation
        {{3, 1, 1, 1}, {0x7fffffff, -0x7fffffff, -0x7fffffff, 0x7fffffff}},        // inverse beyond 16.16 saturates
    };
    for (const Case& c : cases) {
        MATRIX out;
        ASSERT_TRUE(MATRIX::invert(fixedMatrix(c.in.a, c.in.b, c.in.c, c.in.d), out, nullptr));
        expectFixed(out, c.out.a, c.out.b, c.out.c, c.out.d, 0, 0);
    }
}

TEST(MatrixInvertTest, TranslationMovesBackThroughTheInverse) {
    MATRIX out;
    // The inverse offset is the negated translation passed through the inverse elements: -100 *
    // 0.5 = -50 and -100 * 2 = -200.
    ASSERT_TRUE(MATRIX::invert(fixedMatrix(0x20000, 0, 0, 0x8000, 100, 100), out, nullptr));
    expectFixed(out, 0x8000, 0, 0, 0x20000, -50, -200);
    // With a shear, both offsets feed y: -(-1 * 10 + 1 * 20) = -10.
    ASSERT_TRUE(MATRIX::invert(fixedMatrix(0x10000, 0x10000, 0, 0x10000, 10, 20), out, nullptr));
    expectFixed(out, 0x10000, -0x10000, 0, 0x10000, -10, -10);
    ASSERT_TRUE(MATRIX::invert(floatMatrix(2.0f, 0.0f, 0.0f, 0.5f, 10, 10), out, nullptr));
    EXPECT_EQ(out.form, MATRIX::kFloatForm);
    EXPECT_TRUE(out.real.a == 0.5f && out.real.d == 2.0f);
    EXPECT_EQ(out.tx, -5);
    EXPECT_EQ(out.ty, -20);
    // In place, in both forms.
    MATRIX fixedInPlace = fixedMatrix(0x10000, 0x10000, 0, 0x10000, 10, 20);
    // With source and output the same object, the inverse must not overwrite elements it still has
    // to read for the translation.
    ASSERT_TRUE(MATRIX::invert(fixedInPlace, fixedInPlace, nullptr));
    expectFixed(fixedInPlace, 0x10000, -0x10000, 0, 0x10000, -10, -10);
    // The determinant is 0 * 0 - 2 * -2 = 4, so b becomes -2 / 4 = -0.5 and c becomes 0.5; the
    // offsets follow as -(0.5 * 20) = -10 and -(-0.5 * 10) = 5.
    MATRIX floatInPlace = floatMatrix(0.0f, 2.0f, -2.0f, 0.0f, 10, 20);
    ASSERT_TRUE(MATRIX::invert(floatInPlace, floatInPlace, nullptr));
    EXPECT_TRUE(floatInPlace.real.b == -0.5f && floatInPlace.real.c == 0.5f);
    EXPECT_EQ(floatInPlace.tx, -10);
    EXPECT_EQ(floatInPlace.ty, 5);
}

TEST(MatrixInvertTest, SingularMatricesFailToTheContentIdentity) {
    // The output starts with values that are not an identity, so a failed inversion that left it
    // untouched would be noticed.
    MATRIX out = fixedMatrix(5, 5, 5, 5, 5, 5);
    EXPECT_FALSE(MATRIX::invert(floatMatrix(0.0f, 0.0f, 0.0f, 1.0f), out, &kLmv8));
    EXPECT_EQ(out.form, MATRIX::kFloatForm);
    EXPECT_TRUE(out.isIdentity());
    EXPECT_FALSE(MATRIX::invert(floatMatrix(1e-40f, 0.0f, 0.0f, 1.0f), out, nullptr));  // denormal
    expectFixed(out, 0x10000, 0, 0, 0x10000, 0, 0);
    // Rows that are multiples of each other give 1 * 4 - 2 * 2 = 0; the next line has the same
    // ratios in fixed form.
    EXPECT_FALSE(MATRIX::invert(floatMatrix(1.0f, 2.0f, 2.0f, 4.0f), out, nullptr));
    EXPECT_FALSE(MATRIX::invert(fixedMatrix(0x10000, 0x20000, 0x20000, 0x40000), out, nullptr));
    EXPECT_FALSE(MATRIX::invert(fixedMatrix(0, 0, 0, 0x10000), out, nullptr));
}

TEST(MatrixTransformTest, PointsInBothForms) {
    struct Case {
        MATRIX m;
        SPOINT in, out;
    };
    // The two forms can differ by one on the same input: 3 * 1.5 = 4.5 gives 5 + 10 = 15 in fixed
    // form but 4 + 10 = 14 in float. In the NaN row the x product counts as 0, so only tx = 7
    // remains, and y is unaffected.
    const Case cases[] = {
        {fixedMatrix(0x18000, 0, 0, 0x8000, 10, 20), {3, 3}, {15, 22}},     // 4.5 and 1.5 round up
        {fixedMatrix(0x10000, 0x10000, 0x8000, 0x10000, 0, 0), {1, 1}, {2, 2}},
        {floatMatrix(1.5f, 0, 0, 0.5f, 10, 20), {3, 3}, {14, 22}},          // 4.5 and 1.5 round to even
        {floatMatrix(0, 1, -1, 0, 0, 0), {10, 0}, {0, 10}},
        {floatMatrix(1e30f, 0, 0, -1e30f, 0, 0), {1, 1}, {2147483647, -2147483647 - 1}},  // saturated
        {floatMatrix(std::numeric_limits<float>::quiet_NaN(), 0, 0, 1, 7, 7), {1, 1}, {7, 8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.m.transformPoint(c.in), c.out);
    }
}

TEST(MatrixTransformTest, RectanglesStayOrdered) {
    // The order is xmin, xmax, ymin, ymax.
    const SRECT r{0, 100, 0, 50};
    // An empty rectangle has to stay empty instead of having its marker coordinates transformed
    // like real ones.
    EXPECT_TRUE(fixedMatrix(0x20000, 1, 1, 0x20000).transformRect(SRECT{}).isEmpty());
    // The negative scale sends 0 to 7 and 100 to -93, so the two x edges must be swapped to keep
    // xmin below xmax.
    EXPECT_EQ(fixedMatrix(-0x10000, 0, 0, 0x10000, 7, 0).transformRect(r), (SRECT{-93, 7, 0, 50}));
    // A 90-degree turn takes the corner path: the box of the four corners.
    EXPECT_EQ(fixedMatrix(0, 0x10000, -0x10000, 0).transformRect(r), (SRECT{-50, 0, 0, 100}));
    EXPECT_EQ(floatMatrix(0.5f, 0, 0, -2.0f, 1, 1).transformRect(r), (SRECT{1, 51, -99, 1}));
    SPOINT p1, p2, p3;
    // The three points are the images of (xmin, ymin), (xmax, ymin) and (xmin, ymax), in that
    // order.
    fixedMatrix(0x10000, 0, 0, 0x10000, 5, 6).transformRectCorners(r, p1, p2, p3);
    EXPECT_EQ(p1, (SPOINT{5, 6}));
    EXPECT_EQ(p2, (SPOINT{105, 6}));
    EXPECT_EQ(p3, (SPOINT{5, 56}));
}

TEST(MatrixTransformTest, StrokeWidthScalesByTheDiagonal) {
    EXPECT_EQ(MATRIX{}.transformStrokeWidth(20), 20);
    EXPECT_EQ(fixedMatrix(0x20000, 0, 0, 0x20000).transformStrokeWidth(20), 40);
    // 20 / 256 is about 0.08, which would round to nothing; a nonzero width is held at 1, while a
    // zero width, as below, stays 0.
    EXPECT_EQ(fixedMatrix(0x100, 0, 0, 0x100).transformStrokeWidth(20), 1);  // never below 1
    EXPECT_EQ(MATRIX{}.transformStrokeWidth(0), 0);
}

TEST(MatrixConcatTest, FixedFloatAndMixed) {
    MATRIX m1 = fixedMatrix(0x20000, 0, 0, 0x20000, 10, 10);
    MATRIX m2 = fixedMatrix(0x8000, 0, 0, 0x8000, 1, 2);
    MATRIX out;
    // The first matrix is applied first, so its offset goes through the second: 10 * 0.5 + 1 = 6
    // and 10 * 0.5 + 2 = 7.
    MATRIX::concat(m1, m2, out);
    expectFixed(out, 0x10000, 0, 0, 0x10000, 6, 7);
    // General fixed: each product rounded by itself.
    MATRIX shear = fixedMatrix(0x10000, 0x8000, 0x8000, 0x10000, 3, 0);
    // a is 1 * 1 + 0.5 * 0.5 = 1.25, or 0x14000, and ty is 3 * 0.5 = 1.5, rounded up to 2.
    MATRIX::concat(shear, shear, out);
    expectFixed(out, 0x14000, 0x10000, 0x10000, 0x14000, 6, 2);
    // A fixed and a float operand: both become float, and so does the result.
    MATRIX fixedOne = fixedMatrix(0x10000, 0, 0, 0x10000, 4, 4);
    MATRIX floatOne = floatMatrix(2.0f, 0, 0, 2.0f, 1, 1);
    // Callers must expect their operands to be changed here: fixedOne is converted in place, and
    // tx is then 4 * 2 + 1 = 9.
    MATRIX::concat(fixedOne, floatOne, out);
    EXPECT_EQ(fixedOne.form, MATRIX::kFloatForm);
    EXPECT_EQ(floatOne.form, MATRIX::kFloatForm);
    EXPECT_EQ(out.form, MATRIX::kFloatForm);
    EXPECT_TRUE(out.real.a == 2.0f && out.real.d == 2.0f);
    EXPECT_EQ(out.tx, 9);
    // The output may be an operand.
    MATRIX self = fixedMatrix(0x20000, 0, 0, 0x20000, 1, 1);
    // All three arguments are one object, so the result may be stored only once the operands have
    // been read: tx is 1 * 2 + 1 = 3.
    MATRIX::concat(self, self, self);
    expectFixed(self, 0x40000, 0, 0, 0x40000, 3, 3);
}

TEST(MatrixConcatTest, FloatConcatenationRounding) {
    const MATRIX m1 = floatMatrix(1.0f, 0, 0, 1.0f, 5, 5);
    const MATRIX m2 = floatMatrix(0.5f, 0, 0, 0.5f, 0, 0);
    MATRIX out;
    // The last argument picks how a half is rounded in the translation; 5 * 0.5 = 2.5 tells the
    // two modes apart.
    MATRIX::concatFloat(m1, m2, out, false);
    EXPECT_EQ(out.tx, 2);  // 2.5 to even
    MATRIX::concatFloat(m1, m2, out, true);
    EXPECT_EQ(out.tx, 3);  // 2.5 half up
    EXPECT_EQ(out.form, MATRIX::kFloatForm);
    EXPECT_EQ(m1.form, MATRIX::kFloatForm);
}

TEST(MatrixElementTest, ConversionsSaturate) {
    // Fixed elements set from doubles round through float; out-of-range values and NaN saturate.
    struct Case {
        double value;
        int32_t rounded, truncated;
    };
    const Case cases[] = {
        {1.5, 0x18000, 0x18000},
        {1e10, 0x7fffffff, 0x7fffffff},
        {-1e10, -0x7fffffff - 1, -0x7fffffff - 1},
        {std::numeric_limits<double>::infinity(), 0x7fffffff, 0x7fffffff},
        {-std::numeric_limits<double>::infinity(), -0x7fffffff - 1, -0x7fffffff - 1},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
        {1.0 / 131072.0 * 3, 2, 1},  // 1.5 units: to even through setA, truncated through setValues
    };
    for (const Case& c : cases) {
        MATRIX m;
        m.setA(c.value);
        EXPECT_EQ(m.fixed.a, c.rounded) << c.value;
        // The third argument is the a element. Unlike setA, this path drops the fraction of a
        // unit.
        m.setValues(1, 2, c.value, 0, 0, 1);
        EXPECT_EQ(m.fixed.a, c.truncated) << c.value;
        MATRIX f = floatMatrix(static_cast<float>(c.value), 0, 0, 1);
        // Converting a float matrix has to round and saturate exactly as setA does, hence the same
        // expected column.
        f.toFixed();
        EXPECT_EQ(f.fixed.a, c.rounded) << c.value;
    }
    MATRIX m = fixedMatrix(0x18000, -0x8000, 0, 0x10000);
    EXPECT_DOUBLE_EQ(m.getA(), 1.5);
    EXPECT_DOUBLE_EQ(m.getB(), -0.5);
    m.toFloat();
    EXPECT_EQ(m.real.a, 1.5f);
    // The setter writes in the matrix's current form, so after toFloat the value lands in the
    // float member unscaled.
    m.setB(0.25);
    EXPECT_EQ(m.real.b, 0.25f);
}

TEST(MatrixBuildTest, RotationsScalesAndMappings) {
    MATRIX m;
    // This angle is in 16.16 degrees, whereas setRotationFloat takes plain degrees.
    m.setRotation(90 << 16);
    expectFixed(m, 0, 0x10000, -0x10000, 0, 0, 0);
    m.setRotationFloat(90.0f);
    EXPECT_EQ(m.form, MATRIX::kFloatForm);
    // The float cosine of 90 degrees need not be exactly zero, so a small tolerance is allowed.
    EXPECT_NEAR(m.real.a, 0.0f, 1e-6f);
    EXPECT_EQ(m.real.b, 1.0f);
    // Rectangle mapping matches the bottom edges; sources below 2 twips count as 1.
    m.setRectMapping({0, 100, 0, 100}, {10, 210, 20, 70}, nullptr);
    expectFixed(m, 0x20000, 0, 0, 0x8000, 10, 20);
    // The scales are 5 / 10 and 40 / 20. The offsets then align the edges: 0 - 10 * 0.5 = -5 and
    // 40 - 30 * 2 = -20.
    m.setRectMapping({10, 20, 10, 30}, {0, 5, 0, 40}, &kLmv8);
    EXPECT_EQ(m.form, MATRIX::kFloatForm);
    EXPECT_EQ(m.real.a, 0.5f);
    EXPECT_EQ(m.real.d, 2.0f);
    EXPECT_EQ(m.tx, -5);
    EXPECT_EQ(m.ty, -20);
    // The source height of 0 counts as 1, so d is 10. Matching ymax gives ty = 10 - 5 * 10 = -40;
    // matching ymin would give -50.
    m.setRectMapping({5, 6, 5, 5}, {0, 0, 0, 10}, nullptr);
    expectFixed(m, 0, 0, 0, 0xa0000, 0, -40);
    // Triangle mapping: a triangle onto itself doubled and moved.
    const SPOINT src[3] = {{0, 0}, {10, 0}, {0, 10}};
    const SPOINT dst[3] = {{5, 5}, {25, 5}, {5, 25}};
    // No content version is passed, and the matrix turns float although the previous mapping left
    // it fixed.
    m.setTriangleMapping(src, dst);
    EXPECT_EQ(m.form, MATRIX::kFloatForm);
    EXPECT_EQ(m.real.a, 2.0f);
    EXPECT_EQ(m.real.d, 2.0f);
    EXPECT_EQ(m.tx, 5);
    EXPECT_EQ(m.ty, 5);
}

TEST(MatrixPredicateTest, ShapeTestsAndComparisons) {
    // Off-diagonal elements up to 16 raw units, which is 1/4096, still count as zero; 17 do not.
    // The float case below sits on the same limit.
    EXPECT_TRUE(fixedMatrix(0x10000, 16, -16, 5).isUprightScale());
    EXPECT_FALSE(fixedMatrix(0x10000, 17, 0, 5).isUprightScale());
    EXPECT_FALSE(fixedMatrix(-0x10000, 0, 0, 5).isUprightScale());
    EXPECT_TRUE(floatMatrix(2.0f, 1.0f / 4096, 0, 1.0f).isUprightScale());
    // Both scales are exactly 16 units away from 1.0, and the translation plays no part.
    EXPECT_TRUE(fixedMatrix(0x10010, 0, 0, 0xfff0, 99, 99).isNearUnitScale());
    EXPECT_FALSE(floatMatrix(1.001f, 0, 0, 1).isNearUnitScale());
    // Negative zero must count as zero. A matrix is rectilinear when either its off-diagonal or
    // its diagonal pair is zero.
    EXPECT_FALSE(floatMatrix(1, -0.0f, 0, 1).isNonRectilinear());
    EXPECT_FALSE(fixedMatrix(0, 5, 5, 0).isNonRectilinear());
    EXPECT_TRUE(fixedMatrix(1, 5, 5, 0).isNonRectilinear());
    // The tolerance is inclusive: a difference of 2 passes, while 13 against 10 fails in the next
    // line.
    EXPECT_TRUE(MATRIX::equalsWithin(fixedMatrix(10, 10, 10, 10, 3, 3), fixedMatrix(12, 8, 10, 10, 1, 5), 2));
    EXPECT_FALSE(MATRIX::equalsWithin(fixedMatrix(10, 10, 10, 10, 3, 3), fixedMatrix(13, 8, 10, 10, 1, 5), 2));
    // nearEquals brings the second matrix to the first one's form.
    MATRIX second = fixedMatrix(0x10000, 0, 0, 0x10008);
    EXPECT_TRUE(MATRIX::nearEquals(floatMatrix(1, 0, 0, 1), second, 8));
    EXPECT_EQ(second.form, MATRIX::kFloatForm);
    // 1.0002 is about 13 units above 1.0, beyond the tolerance of 8. The conversion of the second
    // matrix remains even though the answer is false.
    MATRIX third = floatMatrix(1, 0, 0, 1.0002f);
    EXPECT_FALSE(MATRIX::nearEquals(fixedMatrix(0x10000, 0, 0, 0x10000), third, 8));
    EXPECT_EQ(third.form, MATRIX::kFixedForm);
    MATRIX p = fixedMatrix(0x10000, 0, 0, 0x10000, 1, 1), q = floatMatrix(1, 0, 0, 1, 7, 7);
    // Different translations do not matter here. Both matrices are brought to the form the content
    // asks for, so p turns float now and q turns fixed in the later call with nullptr.
    EXPECT_TRUE(MATRIX::equals2x2(p, q, &kLmv8));
    EXPECT_EQ(p.form, MATRIX::kFloatForm);
    EXPECT_TRUE(MATRIX::equals2x2(p, q, nullptr));
    EXPECT_EQ(q.form, MATRIX::kFixedForm);
}

TEST(MatrixDecomposeTest, ScaleAngleAndSkew) {
    struct Case {
        MATRIX m;
        // Scales are expected in 16.16 units, but the angle in plain degrees, multiplied by 65536
        // when compared.
        int32_t scaleX, scaleY;
        double degrees;
        bool skewed;
    };
    MATRIX rotated;
    rotated.setRotation(30 << 16);
    MATRIX floatRotated;
    floatRotated.setRotationFloat(-45.0f);
    // Doubling only a and b stretches the x axis, whose scale is the length of (a, b), and leaves
    // the angle and the y scale alone.
    floatRotated.real.a *= 2;
    floatRotated.real.b *= 2;
    // In the skewed row scaleY is the length of (0.5, 1), about 1.118, or 0x11e38. The mirror row
    // shows that a reflection is reported as a 180 degree turn with the skew flag set, not as a
    // negative scale.
    const Case cases[] = {
        {MATRIX{}, 0x10000, 0x10000, 0.0, false},
        {fixedMatrix(0x20000, 0, 0, 0x30000, 50, 50), 0x20000, 0x30000, 0.0, false},
        {rotated, 0x10000, 0x10000, 30.0, false},
        {floatRotated, 0x20000, 0x10000, -45.0, false},
        {fixedMatrix(0x10000, 0, 0x8000, 0x10000), 0x10000, 0x11e38, 0.0, true},   // skewed
        {fixedMatrix(-0x10000, 0, 0, 0x10000), 0x10000, 0x10000, 180.0, true},    // mirror image
    };
    for (const Case& c : cases) {
        // Both versions have to give the same results within the tolerances.
        for (int32_t version : {8, 9}) {
            int32_t scale[2] = {0, 0};
            int32_t angle = 0;
            // Starting from the opposite of the expected flag proves that decompose writes it in
            // both outcomes.
            bool skewed = !c.skewed;
            MATRIX::decompose(c.m, scale, angle, &skewed, version);
            EXPECT_NEAR(scale[0], c.scaleX, 3);
            EXPECT_NEAR(scale[1], c.scaleY, 3);
            // The 16.16 elements carry the angle to within about 5 units.
            EXPECT_NEAR(angle, c.degrees * 65536.0, 8);
            EXPECT_EQ(skewed, c.skewed) << c.degrees;
        }
    }
}

}  // namespace
}  // namespace lumio
