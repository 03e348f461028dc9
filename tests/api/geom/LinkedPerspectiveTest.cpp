/*
 * Exercises a perspective that works on a record of its own until it is linked to an owner that
 * has one. While linked, changes are written to the owner's record, which is rebuilt for the
 * owner's viewport and scale, and the owner is told of each change. Unlinking carries the current
 * settings over, so the perspective reads the same afterwards. An owner that returns no record is
 * passed over and the perspective's own one stays in use.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "api/geom/LinkedPerspective.h"

namespace lumio {
namespace {

// A display object's side of a perspective link: an optional record, a viewport, and the
// invalidations it received.
class FakePerspectiveOwner final : public PerspectiveOwner {
public:
    PerspectiveProjectionRecord* ownerPerspective() override { return hasRecord ? &record : nullptr; }
    void ownerPerspectiveChanging() override { ++invalidations; }
    // The order is left, right, top, bottom: 8000 twips across and 6000 down, or 400 by 300 pixels
    // before scaling.
    SRECT ownerStageRect() const override { return {0, 8000, 0, 6000}; }
    int32_t ownerScaleFactor() const override { return 2; }
    MATRIX ownerDeviceMatrix() const override {
        MATRIX matrix;
        matrix.setScaleFloat(1.0f, 1.0f);
        return matrix;
    }

    PerspectiveProjectionRecord record;
    bool hasRecord = true;
    int invalidations = 0;
};

LinkedPerspective ownPerspective() {
    LinkedPerspective perspective;
    perspective.setUpOwnRecord();
    return perspective;
}

TEST(LinkedPerspectiveTest, OwnRecordCoversTheDefaultViewport) {
    const LinkedPerspective perspective = ownPerspective();
    EXPECT_NEAR(perspective.fieldOfViewDegrees(), 55.0, 1e-9);
    EXPECT_EQ(perspective.record().halfWidth, 1000);
    EXPECT_EQ(perspective.record().scaleFactor, 4.0f);
}

TEST(LinkedPerspectiveTest, FocalLengthRoundTripsThroughTheFieldOfView) {
    LinkedPerspective perspective = ownPerspective();
    // The tolerance grows with the value, from 0.0001 at 10 to 0.05 at 5000, because focal lengths
    // are floats.
    for (const float focal : {10.0f, 250.0f, 480.5f, 5000.0f}) {
        perspective.setFieldOfViewDegrees(perspective.fieldOfViewDegreesForFocalLength(focal));
        EXPECT_NEAR(perspective.focalLength(), focal, focal * 1e-5) << focal;
    }
}

TEST(LinkedPerspectiveTest, ChangesGoToTheOwnersRecordAndAreKeptAfterwards) {
    FakePerspectiveOwner owner;
    LinkedPerspective perspective = ownPerspective();
    perspective.link(&owner);
    perspective.setFieldOfViewDegrees(90.0);
    EXPECT_EQ(owner.invalidations, 1);
    EXPECT_NEAR(owner.record.fieldOfView, M_PI / 2, 1e-12);
    // Rebuilt for the owner's viewport: 8000 twips wide at scale 2 is 400 device units each side.
    EXPECT_EQ(owner.record.halfWidth, 400);
    EXPECT_EQ(owner.record.halfHeight, 300);
    perspective.setProjectionCenter(12.5f, 7.0f);
    EXPECT_EQ(owner.invalidations, 2);
    // The record holds the centre multiplied by the owner's scale factor, 12.5 * 2, while
    // projectionCenterX() below gives it back unscaled.
    EXPECT_EQ(owner.record.scaledCenterX, 25.0f);

    perspective.link(nullptr);
    EXPECT_NEAR(perspective.fieldOfViewDegrees(), 90.0, 1e-9);
    EXPECT_EQ(perspective.projectionCenterX(), 12.5f);
}

TEST(LinkedPerspectiveTest, AnOwnerWithoutARecordLeavesTheOwnRecordInUse) {
    FakePerspectiveOwner owner;
    owner.hasRecord = false;
    LinkedPerspective perspective = ownPerspective();
    perspective.link(&owner);
    perspective.setFieldOfViewDegrees(30.0);
    EXPECT_EQ(owner.invalidations, 0);
    EXPECT_NEAR(perspective.fieldOfViewDegrees(), 30.0, 1e-9);
    // The unused record keeps its initial 55 degrees, so the 30 went elsewhere.
    EXPECT_NEAR(owner.record.fieldOfView * 180.0 / M_PI, 55.0, 1e-9);
}

TEST(LinkedPerspectiveTest, ProjectionMatrixIsInPixels) {
    const LinkedPerspective perspective = ownPerspective();
    Matrix3DValues matrix;
    perspective.projectionMatrix(matrix);
    const PerspectiveProjectionRecord& record = perspective.record();
    for (int k = 0; k < 16; ++k) {
        // Columns 0 and 1 of each row of four, the x and y outputs, are divided by the scale
        // factor of 4; columns 2 and 3 stay as they are.
        const float scale = (k % 4) < 2 ? 1.0f / record.scaleFactor : 1.0f;
        EXPECT_FLOAT_EQ(matrix[k], record.projection[k] * scale) << k;
    }
}

}  // namespace
}  // namespace lumio
