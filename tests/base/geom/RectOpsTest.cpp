/*
 * Runs tables of inputs against the rectangle helpers and the combining of colour transforms. In
 * the first table the function under test is called while the rows are built, and the loop just
 * compares; the other two tables hold the inputs, and their loops make the call. kNoRect serves as
 * the empty rectangle throughout, and colorTransformOf builds transforms whose flags agree with
 * their channels.
 */
#include <gtest/gtest.h>

#include "base/geom/ColorTransformCombine.h"
#include "base/geom/RectOps.h"

namespace lumio {
namespace {

constexpr SRECT kNoRect{};

TEST(RectOpsTest, UnionInsetInflateAndIntersection) {
    struct Case {
        const char* what;
        SRECT result;
        SRECT expected;
    };
    // Rectangles are written xmin, xmax, ymin, ymax. An inset of 6 on 0..10 would give 6..4, with
    // the minimum past the maximum, and such a result has to come back as the empty rectangle.
    const Case cases[] = {
        {"union", rectUnion({0, 10, 0, 10}, {5, 20, -5, 3}), {0, 20, -5, 10}},
        {"union with empty", rectUnion(kNoRect, {1, 2, 3, 4}), {1, 2, 3, 4}},
        {"union of empties", rectUnion(kNoRect, kNoRect), kNoRect},
        {"inset", rectInset({0, 100, 0, 50}, 10), {10, 90, 10, 40}},
        {"inset of 6 on a 10-wide rectangle turns it inside out", rectInset({0, 10, 0, 100}, 6), kNoRect},
        {"negative inset grows", rectInset({0, 10, 0, 10}, -2), {-2, 12, -2, 12}},
        {"inflate", rectInflate({0, 10, 0, 10}, 3), {-3, 13, -3, 13}},
        {"inflate by a negative amount past the centre", rectInflate({0, 10, 0, 10}, -6), kNoRect},
        {"inflate of empty", rectInflate(kNoRect, 5), kNoRect},
        {"intersection", rectIntersection({0, 10, 0, 10}, {5, 20, 5, 20}), {5, 10, 5, 10}},
        {"touching edges meet", rectIntersection({0, 10, 0, 10}, {10, 20, 0, 10}), {10, 10, 0, 10}},
        {"apart", rectIntersection({0, 10, 0, 10}, {11, 20, 0, 10}), kNoRect},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(RectOpsTest, NearlyEqualTellsEmptyFromZeroSize) {
    struct Case {
        SRECT a, b;
        int32_t tolerance;
        bool equal;
    };
    // The tolerance applies to each edge by itself, and emptiness is compared apart from it, so
    // even 1000 does not make empty equal to a zero-size rectangle. In the last row the left edges
    // are 4294967294 apart; in 32 bits that would wrap to -2 and pass as close.
    const Case cases[] = {
        {kNoRect, kNoRect, 0, true},
        {kNoRect, kNoRect, 1000, true},
        {kNoRect, {0, 0, 0, 0}, 1000, false},
        {{0, 10, 0, 10}, {1, 11, -1, 9}, 1, true},
        {{0, 10, 0, 10}, {2, 10, 0, 10}, 1, false},
        {{-2147483647, 0, 0, 0}, {2147483647, 0, 0, 0}, 2147483647, false},  // the distance needs 64 bits
    };
    for (const Case& c : cases) EXPECT_EQ(rectNearlyEqual(c.a, c.b, c.tolerance), c.equal);
}

ColorTransform colorTransformOf(int16_t am, int16_t aa, int16_t rm, int16_t ra) {
    ColorTransform t;
    t.channels.alpha = {am, aa};
    t.channels.red = {rm, ra};
    // The flags are derived from the channel values, so this has to follow the assignments above.
    refreshColorTransformFlags(t);
    return t;
}

TEST(RectOpsTest, ColourTransformsCombineOuterAfterInner) {
    struct Case {
        const char* what;
        ColorTransform outer, inner;
        int16_t alphaMultiply, alphaAdd, redMultiply, redAdd;
        int32_t flags;
    };
    // A multiplier of 256 is unity. In the third row alpha is 128 * 128 / 256 = 64, and its offset
    // is 40 * 128 / 256 + 20 = 40.
    const Case cases[] = {
        {"identity outer keeps inner", ColorTransform{}, colorTransformOf(128, 10, 256, 0), 128, 10, 256, 0, 3},
        {"identity inner keeps outer", colorTransformOf(256, 0, 512, -20), ColorTransform{}, 256, 0, 512, -20, 3},
        {"multipliers multiply, offsets scale by the outer multiplier", colorTransformOf(128, 20, 512, 0),
         colorTransformOf(128, 40, 256, 30), 64, 40, 512, 60, 3},
        {"a product that lands on unity clears the multiplier bit", colorTransformOf(512, 0, 256, 0),
         colorTransformOf(128, 0, 256, 0), 256, 0, 256, 0, 0},
        {"products beyond int16 stay at its limit", colorTransformOf(32767, 32767, 256, 0),
         colorTransformOf(32767, 32767, 256, 0), 32767, 32767, 256, 0, 3},
    };
    for (const Case& c : cases) {
        const ColorTransform out = combineColorTransforms(c.outer, c.inner);
        EXPECT_EQ(out.channels.alpha.multiply, c.alphaMultiply) << c.what;
        EXPECT_EQ(out.channels.alpha.add, c.alphaAdd) << c.what;
        EXPECT_EQ(out.channels.red.multiply, c.redMultiply) << c.what;
        EXPECT_EQ(out.channels.red.add, c.redAdd) << c.what;
        EXPECT_EQ(out.flags, c.flags) << c.what;
    }
}

}  // namespace
}  // namespace lumio
