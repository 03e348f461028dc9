/*
 * Checks the two ways to change a node's 2D matrix and the scales and rotation kept beside it. A
 * single legacy property goes through setLegacyTransformProperty, which rebuilds the matrix, while
 * setNodeMatrix takes a whole matrix and derives the scales and rotation from it. Scales are
 * percentages, rotations are degrees and sizes are pixels of 20 twips. RectangleSizeHost answers
 * the size questions, and the table cases each get a new node, so none sees values left by
 * another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/list/NodeTransformProperties.h"
#include "tests/display/list/TreeTestHost.h"

namespace lumio::testing {
namespace {

// A node whose content is a 100 x 50 pixel rectangle at the origin; its parent-space bounds are that
// rectangle under the node's matrix.
class RectangleSizeHost : public NodeSizeHost {
public:
    // SRECT lists x min, x max, y min and y max in twips, so 2000 by 1000 is 100 by 50 pixels. The
    // result follows the current matrix, so a later sizing call measures the node as already
    // scaled.
    SRECT boundsInParent(SObject& node) override { return node.matrix.transformRect({0, 2000, 0, 1000}); }
    // False sends the caller on to size the node through its matrix; true means the size was taken
    // here and the matrix stays untouched.
    bool setTextFieldSize(SObject& /*node*/, LegacyTransformProperty property, int32_t twips) override {
        if (!textField) return false;
        sized = {property, twips};
        return true;
    }
    bool textField = false;
    std::pair<LegacyTransformProperty, int32_t> sized{};
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NodeTransformPropertiesTest, LegacyPropertiesRebuildTheMatrixInFixedPoint) {
    struct Case {
        const char* what;
        LegacyTransformProperty property;
        double value;
        double a, b, c, d;  // expected, within 1/1000
    };
    // Sizes become factors of the 100 by 50 rectangle: width 300 gives a = 300 / 100 = 3 and
    // height 25 gives d = 25 / 50 = 0.5. A rotation puts the cosine in a and d, the sine in b and
    // its negative in c; 390 degrees reduces to 30.
    const Case cases[] = {
        {"x scale 200", LegacyTransformProperty::XScale, 200, 2, 0, 0, 1},
        {"y scale -50", LegacyTransformProperty::YScale, -50, 1, 0, 0, -0.5},
        {"rotation 30", LegacyTransformProperty::Rotation, 30, 0.866, 0.5, -0.5, 0.866},
        {"rotation -90", LegacyTransformProperty::Rotation, -90, 0, -1, 1, 0},
        {"rotation 390 wraps", LegacyTransformProperty::Rotation, 390, 0.866, 0.5, -0.5, 0.866},
        {"rotation NaN counts as 0", LegacyTransformProperty::Rotation, kNaN, 1, 0, 0, 1},
        {"x scale NaN counts as 0", LegacyTransformProperty::XScale, kNaN, 0, 0, 0, 1},
        {"width 300 pixels", LegacyTransformProperty::Width, 300, 3, 0, 0, 1},
        {"height 25 pixels", LegacyTransformProperty::Height, 25, 1, 0, 0, 0.5},
        {"width 0 keeps the height", LegacyTransformProperty::Width, 0, 0, 0, 0, 1},
    };
    for (const bool floatMatrices : {false, true}) {
        for (const Case& c : cases) {
            TreeTestHost tree;
            RectangleSizeHost size;
            SObject* node = tree.node("n");
            setLegacyTransformProperty(*node, c.property, c.value, floatMatrices, size);
            EXPECT_EQ(node->matrix.isFloat(), floatMatrices) << c.what;
            EXPECT_NEAR(node->matrix.getA(), c.a, 1e-3) << c.what;
            EXPECT_NEAR(node->matrix.getB(), c.b, 1e-3) << c.what;
            EXPECT_NEAR(node->matrix.getC(), c.c, 1e-3) << c.what;
            EXPECT_NEAR(node->matrix.getD(), c.d, 1e-3) << c.what;
            // NaN spreads through arithmetic, so one kept on the node would spoil later values
            // computed from it.
            EXPECT_FALSE(std::isnan(node->xScale) || std::isnan(node->rotation)) << c.what;
        }
    }
}

// Values far outside the fixed-point range saturate at the int32 limits instead of wrapping or
// converting out of range.
TEST(NodeTransformPropertiesTest, HugeValuesSaturate) {
    struct Case {
        LegacyTransformProperty property;
        double value;
        int32_t a, d;
    };
    // The expected values are raw 16.16 numbers, where 0x10000 is 1.0 and the top is just below
    // 32768. A y scale of 1e12 percent is a factor of 1e10, far past that, so d stops at INT32_MAX
    // while a keeps 1.0.
    const Case cases[] = {
        {LegacyTransformProperty::XScale, 1e300, INT32_MAX, 0x10000},
        {LegacyTransformProperty::XScale, -kInf, INT32_MIN + 1, 0x10000},
        {LegacyTransformProperty::YScale, 1e12, 0x10000, INT32_MAX},
        {LegacyTransformProperty::Width, 1e30, INT32_MAX, 0x10000},
        {LegacyTransformProperty::Height, kInf, 0x10000, INT32_MAX},
    };
    for (const Case& c : cases) {
        TreeTestHost tree;
        RectangleSizeHost size;
        SObject* node = tree.node("n");
        setLegacyTransformProperty(*node, c.property, c.value, false, size);
        // The slack of 2 lets either INT32_MIN or its neighbour pass for minus infinity; a wrapped
        // value would be far outside it.
        EXPECT_NEAR(node->matrix.fixed.a, c.a, 2) << c.value;
        EXPECT_NEAR(node->matrix.fixed.d, c.d, 2) << c.value;
    }
    // A huge rotation reduces to some angle; the matrix stays a rotation of unit scale.
    TreeTestHost tree;
    RectangleSizeHost size;
    SObject* node = tree.node("n");
    setLegacyTransformProperty(*node, LegacyTransformProperty::Rotation, 1e20, false, size);
    // For a rotation, a and b are the cosine and sine of one angle, so their length is 1 whatever
    // angle 1e20 reduces to.
    EXPECT_NEAR(std::hypot(node->matrix.getA(), node->matrix.getB()), 1.0, 1e-3);
}

TEST(NodeTransformPropertiesTest, SizingMarksDirtyOnlyWhenThePixelSizeChanges) {
    TreeTestHost tree;
    RectangleSizeHost size;
    SObject* node = tree.node("n");
    // The rectangle is already 100 pixels wide, so this call changes no size and must leave the
    // node unmarked.
    setLegacyTransformProperty(*node, LegacyTransformProperty::Width, 100, false, size);
    EXPECT_FALSE(node->has(SObjectFlag::Dirty));
    setLegacyTransformProperty(*node, LegacyTransformProperty::Width, 120, false, size);
    EXPECT_TRUE(node->has(SObjectFlag::Dirty));
}

TEST(NodeTransformPropertiesTest, TextFieldsTakeTheirSizeInTwips) {
    TreeTestHost tree;
    RectangleSizeHost size;
    size.textField = true;
    SObject* node = tree.node("field");
    setLegacyTransformProperty(*node, LegacyTransformProperty::Height, 12.5, false, size);
    EXPECT_EQ(size.sized.first, LegacyTransformProperty::Height);
    // 12.5 pixels times 20 is 250 twips, so the half pixel survives.
    EXPECT_EQ(size.sized.second, 250);
    EXPECT_TRUE(node->matrix.isIdentity());
}

TEST(NodeTransformPropertiesTest, ScriptMatrixDecomposesWithAMirrorAsNegativeYScale) {
    struct Case {
        const char* what;
        double a, b, c, d;
        double xScale, yScale, rotation;
    };
    // The x scale is the length of (a, b) and the rotation is that vector's angle. The y scale is
    // negative where a * d - b * c is: the rotated mirror gives 0 * 0 - 1 * 1 = -1, hence -100,
    // while the rotation by 90 at scale 2 gives 4 and stays at 200.
    const Case cases[] = {
        {"pure x scale", 3, 0, 0, 1, 300, 100, 0},
        {"pure y scale", 1, 0, 0, -2, 100, -200, 0},
        {"rotation 90 at scale 2", 0, 2, -2, 0, 200, 200, 90},
        {"mirror image", 2, 0, 0, -3, 200, -300, 0},  // not the pure y case: a is 2
        {"rotated mirror", 0, 1, 1, 0, 100, -100, 90},
    };
    for (const Case& c : cases) {
        TreeTestHost tree;
        SObject* node = tree.node("n");
        MATRIX m;
        // The switch to float form comes first because real is the storage of that form.
        m.toFloat();
        m.real = {static_cast<float>(c.a), static_cast<float>(c.b), static_cast<float>(c.c), static_cast<float>(c.d)};
        setNodeMatrix(*node, m);
        EXPECT_NEAR(node->xScale, c.xScale, 1e-4) << c.what;
        EXPECT_NEAR(node->yScale, c.yScale, 1e-4) << c.what;
        EXPECT_NEAR(node->rotation, c.rotation, 1e-4) << c.what;
        // Placement's decomposition keeps both scales positive.
        decomposeNodeMatrix(*node);
        // The mirror image now reads 300 instead of -300 with its rotation still 0, so after this
        // call the mirror no longer shows in the scales and rotation.
        EXPECT_NEAR(node->yScale, std::fabs(c.yScale), 1e-3) << c.what;
        EXPECT_NEAR(node->rotation, c.rotation, 1e-2) << c.what;
    }
}

}  // namespace
}  // namespace lumio::testing
