#include <gtest/gtest.h>

#include <cmath>

#include "base/geom/PerspectiveProjectionRecord.h"

namespace lumio {
namespace {

TEST(PerspectiveProjectionRecordTest, DefaultIsA500PixelViewportAt55Degrees) {
    const PerspectiveProjectionRecord record;
    EXPECT_TRUE(record.setUp);
    EXPECT_EQ(record.halfWidth, 1000);
    EXPECT_EQ(record.halfHeight, 1000);
    EXPECT_EQ(record.scaleFactor, 4.0f);
    const double cotangent = 1.0 / std::tan(PerspectiveProjectionRecord::kDefaultFieldOfView / 2);
    EXPECT_NEAR(record.focalLength, 1000 * cotangent, 1e-2);
    EXPECT_NEAR(record.focalLength / record.scaleFactor, 480.2, 0.1);  // about 480 pixels
    // A point on the axis at the focal distance lands on the scaled centre; w takes z.
    const Float4 p = matrix3DProjectPoint(record.projection, 0, 0, record.focalLength);
    EXPECT_NEAR(p.x, 1000.0f, 1e-3f);
    EXPECT_NEAR(p.y, 1000.0f, 1e-3f);
    EXPECT_EQ(p.w, record.focalLength);
    // The stage projection has the viewport scale without the centre.
    EXPECT_NEAR(record.stageProjection[0], cotangent * 1000, 1e-2);
    EXPECT_EQ(record.stageProjection[12], 0.0f);
}

TEST(PerspectiveProjectionRecordTest, SetUpRunsOnce) {
    PerspectiveProjectionRecord record;
    const Matrix3DValues before = record.projection;
    perspectiveSetUp(record, 20000, 4000, 2, MATRIX{});
    EXPECT_EQ(record.projection, before);
    record.setUp = false;
    perspectiveSetUp(record, 20000, 4000, 2, MATRIX{});
    EXPECT_EQ(record.halfWidth, 1000);
    EXPECT_EQ(record.halfHeight, 200);
    EXPECT_EQ(record.scaleFactor, 2.0f);
}

TEST(PerspectiveProjectionRecordTest, StageRectAndCopies) {
    MATRIX device;
    device.setScaleFloat(0.5f, 0.5f);
    const PerspectiveProjectionRecord stage =
        PerspectiveProjectionRecord::fromStageRect(device, 2, SRECT{0, 8000, 0, 6000}, 90.0);
    EXPECT_FALSE(stage.setUp);  // set up again at its next use
    EXPECT_NEAR(stage.fieldOfView, std::acos(-1.0) / 2, 1e-12);
    EXPECT_EQ(stage.centerX, 200.0f);
    EXPECT_EQ(stage.centerY, 150.0f);
    EXPECT_EQ(stage.scaledCenterX, 400.0f);
    EXPECT_EQ(stage.halfWidth, 400);
    EXPECT_NEAR(stage.focalLength, 400.0f, 1e-3f);
    // A copy sets itself up again for the same viewport.
    const PerspectiveProjectionRecord copy = PerspectiveProjectionRecord::copyOf(stage, device);
    EXPECT_TRUE(copy.setUp);
    EXPECT_EQ(copy.halfWidth, 400);
    EXPECT_EQ(copy.halfHeight, 300);
    EXPECT_EQ(copy.projection, stage.projection);
    // A record whose scale factor was never valid copies without dividing by zero.
    PerspectiveProjectionRecord broken;
    broken.scaleFactor = 0.0f;
    EXPECT_EQ(PerspectiveProjectionRecord::copyOf(broken).halfWidth, 2000 * 20 / 40);
}

}  // namespace
}  // namespace lumio
