// Local coordinates of pointer events and the saturating pixel-to-twips conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/list/ChildList.h"
#include "player/view/PointerAffine.h"
#include "tests/display/list/TreeTestHost.h"

namespace lumio::testing {
namespace {

MATRIX coordinatesMatrix(int32_t tx, int32_t ty, double a, double d) {
    MATRIX m;
    m.form = MATRIX::kFloatForm;
    m.setValues(tx, ty, a, 0, 0, d);
    return m;
}

TEST(PointerCoordinatesTest, DevicePointsReachTheTargetThroughEveryMatrix) {
    TreeTestHost tree;
    SObject* root = tree.node("stage");
    SObject* parent = tree.node("P");
    SObject* child = tree.node("C");
    ChildList::addChildAt(*parent, *root, 0, false);
    ChildList::addChildAt(*child, *parent, 0, false);
    // Device pixels are stage twips / 20.
    const MATRIX device = coordinatesMatrix(0, 0, 0.05, 0.05);
    struct Case {
        MATRIX parentMatrix;
        double x;
        double y;
        double localX;
        double localY;
    };
    const Case cases[] = {
        // (30, 10) px = (600, 200) twips; P scales by 2 after moving 200 twips right; C sits 20 twips right.
        {coordinatesMatrix(200, 0, 2, 2), 30, 10, 9, 5},
        {coordinatesMatrix(0, 0, 1, 1), 30, 10, 29, 10},
        // A singular matrix leaves the point as it came.
        {coordinatesMatrix(200, 0, 0, 2), 30, 10, 1.5, 0.5},
    };
    child->matrix = coordinatesMatrix(20, 0, 1, 1);
    for (const Case& c : cases) {
        parent->matrix = c.parentMatrix;
        const LocalPoint local = localPointOf(*child, root, device, c.x, c.y);
        // Exact, although 0.05 is not exact in single precision: a device pixel is a whole stage twip.
        EXPECT_EQ(local.x, c.localX);
        EXPECT_EQ(local.y, c.localY);
    }
}

TEST(PointerCoordinatesTest, PixelsToTwipsSaturates) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct IntCase {
        int32_t pixels;
        int32_t twips;
    };
    for (const IntCase& c : {IntCase{0, 0}, IntCase{-3, -60}, IntCase{107374182, 2147483640},
                             IntCase{107374183, kMax}, IntCase{kMax, kMax}, IntCase{kMin, kMin}}) {
        EXPECT_EQ(pixelsToTwips(c.pixels), c.twips) << c.pixels;
    }
    struct DoubleCase {
        double pixels;
        int32_t twips;
    };
    for (const DoubleCase& c : {DoubleCase{10.7, 214}, DoubleCase{-0.025, 0}, DoubleCase{1e300, kMax},
                                DoubleCase{-1e300, kMin}, DoubleCase{std::nan(""), 0},
                                DoubleCase{std::numeric_limits<double>::infinity(), kMax}}) {
        EXPECT_EQ(pixelsToTwips(c.pixels), c.twips) << c.pixels;
    }
}

}  // namespace
}  // namespace lumio::testing
