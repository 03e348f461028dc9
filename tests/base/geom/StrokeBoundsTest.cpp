/*
 * Checks padStrokeBounds, which takes a shape's bounds without and with its stroke and returns the
 * transformed plain bounds grown by the stroke's reach. That reach is the gap between the two
 * rectangles; the inputs decide how far it follows the matrix.
 */
#include <gtest/gtest.h>

#include "base/geom/StrokeBounds.h"

namespace lumio {
namespace {

MATRIX rotationOf(float degrees) {
    MATRIX m;
    m.setRotationFloat(degrees);
    return m;
}

// Takes a 16.16 factor: 0x20000 doubles and 0x1000 is a sixteenth.
MATRIX scaleOf(int32_t fixedScale) {
    MATRIX m;
    m.setScale(fixedScale, fixedScale);
    return m;
}

TEST(StrokeBoundsTest, PaddingFollowsTheLineScaleMode) {
    const SRECT plain{0, 1000, 0, 500};
    struct Case {
        const char* what;
        SRECT stroked;
        MATRIX matrix;
        StrokePaddingInputs inputs;
        SRECT expected;
    };
    // In the fourth row the reach is 200 and the factor 16, so the padding stays at 200 * 16 / 20
    // = 160 although the matrix alone would leave 12.5. The right edge is then 1000 / 16, rounded
    // to 63, plus 160 = 223.
    const Case cases[] = {
        {"no stroke under 45 degrees: no padding", plain, rotationOf(45), {0, false, 4, 8}, rotationOf(45).transformRect(plain)},
        {"a 20-twip reach scales with a 2x matrix", {-20, 1020, -20, 520}, scaleOf(0x20000), {0, false, 4, 8},
         {-40, 2040, -40, 1040}},
        {"unscaled strokes under 2x keep the larger of the device reach and the transformed reach",
         {-20, 1020, -20, 520}, scaleOf(0x20000), {2, false, 4, 8}, {-40, 2040, -40, 1040}},
        {"unscaled strokes shrink with the matrix only down to r x factor / 20", {-200, 1200, -200, 700},
         scaleOf(0x1000), {2, false, 16, 8}, {-160, 223, -160, 191}},
        {"a scale-9 grid draws strokes unscaled", {-200, 1200, -200, 700}, scaleOf(0x1000), {0, true, 16, 8},
         {-160, 223, -160, 191}},
        {"version 9 adds the anti-aliasing spill at the right and bottom", {-20, 1020, -20, 520}, MATRIX{},
         {0, false, 4, 9}, {-20, 1022, -20, 522}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(padStrokeBounds(plain, c.stroked, c.matrix, c.inputs), c.expected) << c.what;
    }
}

TEST(StrokeBoundsTest, HairlinesAndRotationsPadAtLeastOneUnit) {
    const SRECT plain{0, 1000, 0, 500};
    // A one-twip reach under a 2x scale: the transformed width rule gives at least 1.
    const SRECT hair = padStrokeBounds(plain, {-1, 1001, -1, 501}, scaleOf(0x20000), {0, false, 4, 8});
    EXPECT_LE(hair.xmin, -1);
    EXPECT_GE(hair.xmax, 2001);
    // Off the right angles the reach grows by 1.42.
    const MATRIX turned = rotationOf(30);
    const SRECT rotated = padStrokeBounds(plain, {-100, 1100, -100, 600}, turned, {0, false, 4, 8});
    const SRECT bare = turned.transformRect(plain);
    // Subtracting the bare transformed rectangle leaves the padding alone, without the growth that
    // the rotation itself causes: 100 * 1.42 = 142.
    EXPECT_NEAR(bare.xmin - rotated.xmin, 142, 2);
    EXPECT_TRUE(padStrokeBounds(SRECT{}, SRECT{}, turned, {}).isEmpty());
}

}  // namespace
}  // namespace lumio
