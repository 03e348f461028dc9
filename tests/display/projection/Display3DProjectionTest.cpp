/*
 * Projects flat rectangles through a 4x4 matrix and a perspective record, and checks the bounds,
 * the depth range and the texel mapping that come out. A test sets concatenatedMatrix first and
 * then calls projectBounds, which reports through its out rectangle and also leaves results in
 * both the Display3DRecord and the projection record. The remaining tests take single steps on
 * their own: clipping a polygon to a plane, and going back from a device point to the object's
 * plane.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "base/geom/Matrix3DMath.h"
#include "base/geom/PerspectiveProjectionRecord.h"
#include "display/projection/Display3DRecord.h"

namespace lumio {
namespace {

constexpr int32_t kE = SRECT::kEmpty;

// The table's rows initialise these fields by position, so reordering or inserting a field means
// regenerating the table.
struct ProjectedBoundsCase {
    const char* name;
    std::array<float, 16> matrix;
    SRECT rect;
    SRECT expected;
    bool result;
    int clippedCount;
};

// Produced by oracle/make_projected_bounds.js, an independent projection of the corners.
const ProjectedBoundsCase kProjectedBoundsCases[] = {
#include "ProjectedBoundsTable.inc"
};

TEST(Display3DProjectionTest, ProjectedBoundsMatchAnIndependentProjectionOfTheCorners) {
    for (const ProjectedBoundsCase& c : kProjectedBoundsCases) {
        // Both records are new for each case, because projectBounds writes into them and the depth
        // range builds on what is already there.
        PerspectiveProjectionRecord projection;
        Display3DRecord record;
        record.concatenatedMatrix = c.matrix;
        SRECT out;
        const bool result = record.projectBounds(&projection, c.rect, out, true, {100, 80, false});
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(out, c.expected) << c.name << ": " << out.xmin << " " << out.xmax << " " << out.ymin << " " << out.ymax;
        EXPECT_EQ(record.clippedCount, c.clippedCount) << c.name;
        // After a failed projection only the out rectangle and clippedCount are checked, not the
        // bounds kept in the record.
        if (c.result) {
            EXPECT_EQ(record.projectedDeviceBounds, c.expected) << c.name;
        }
    }
}

TEST(Display3DProjectionTest, NothingToProjectGivesEmptyAndFalse) {
    PerspectiveProjectionRecord projection;
    Display3DRecord record;
    // Starts out non-empty, so the test can tell that a failing call really writes the empty
    // rectangle. It is filled again before the second call for the same reason.
    SRECT out{1, 2, 3, 4};
    EXPECT_FALSE(record.projectBounds(nullptr, {0, 100, 0, 100}, out, false, {}));
    EXPECT_TRUE(out.isEmpty());
    out = {1, 2, 3, 4};
    // xmin equals xmax, so the rectangle has no width although its height is 100.
    EXPECT_FALSE(record.projectBounds(&projection, {50, 50, 0, 100}, out, false, {}));
    EXPECT_TRUE(out.isEmpty());
}

TEST(Display3DProjectionTest, ProjectionRecordsTheDepthRangeOfItsPoints) {
    PerspectiveProjectionRecord projection;
    Display3DRecord record;
    matrix3DTranslation(record.concatenatedMatrix, true, 0.0f, 0.0f, 9600.0f);
    SRECT out;
    ASSERT_TRUE(record.projectBounds(&projection, {-20, 20, -20, 20}, out, false, {}));
    EXPECT_EQ(projection.minZ, 0.0f);  // the record starts at 0 and takes the points in
    EXPECT_EQ(projection.maxZ, 9600.0f);
}

// The texel mapping sends the projected corners of the rectangle to the corners of the cached
// bitmap, on the software path (16.16 texels, pixels of scale factor 4) and on the GPU path
// (plain texels over device units).
TEST(Display3DProjectionTest, TexelMappingSendsProjectedCornersToBitmapCorners) {
    struct Case {
        bool gpu;
        // Values expected at the far corners: 99 and 79 texels in 16.16 for a 100 by 80 bitmap, or
        // 1 on the GPU path.
        float extentU, extentV;
    };
    for (const Case& c : {Case{false, 99.0f * 65536, 79.0f * 65536}, Case{true, 1.0f, 1.0f}}) {
        PerspectiveProjectionRecord projection;
        Display3DRecord record;
        // The tilt makes the projected rectangle lose its parallel sides. A mapping without a
        // perspective divide could then fit three corners but not the fourth. Passing true starts
        // the matrix afresh; the translation passes false and so keeps the rotation.
        matrix3DRotationAboutAxis(record.concatenatedMatrix, kAxisY, true, 0.4);
        matrix3DTranslation(record.concatenatedMatrix, false, 500.0f, -300.0f, 11000.0f);
        const SRECT rect{-2000, 2000, -1600, 1600};
        SRECT out;
        ASSERT_TRUE(record.projectBounds(&projection, rect, out, true, {100, 80, c.gpu}));
        // The software mapping works in pixels, so device coordinates are divided by the scale
        // factor before the lookup. The GPU mapping takes them as they are.
        const float unit = c.gpu ? 1.0f : projection.scaleFactor;
        // Corner (xmin, ymin) is the origin, (xmax, ymin) the end of u, (xmin, ymax) the end of v.
        struct Corner {
            int32_t x, y;
            float u, v;
        };
        for (const Corner& corner : {Corner{rect.xmin, rect.ymin, 0, 0}, Corner{rect.xmax, rect.ymin, 1, 0},
                                     Corner{rect.xmin, rect.ymax, 0, 1}, Corner{rect.xmax, rect.ymax, 1, 1}}) {
            const Float4 local = matrix3DTransformVector(record.concatenatedMatrix, static_cast<float>(corner.x),
                                                         static_cast<float>(corner.y), 0.0f);
            const Float4 device = matrix3DProjectPoint(projection.projection, local.x, local.y, local.z);
            float u = 0, v = 0;
            ASSERT_TRUE(record.mapping.texelAt(device.x / unit, device.y / unit, u, v));
            // The tolerance is a thousandth of the extent, about a tenth of a texel on the
            // software path.
            EXPECT_NEAR(u, corner.u * c.extentU, c.extentU * 1e-3f + 1e-3f) << c.gpu;
            EXPECT_NEAR(v, corner.v * c.extentV, c.extentV * 1e-3f + 1e-3f) << c.gpu;
        }
        // The stored extent is one less than the far corner's value: 6488063 on the software path
        // and 0 on the GPU path.
        EXPECT_EQ(record.mapping.textureExtentU, static_cast<int32_t>(c.extentU) - 1);
    }
}

// Each axis is judged by itself. The bad width gives an extent of 1, stored as 0, while the height
// of 50 still gives 49 * 65536 - 1.
TEST(Display3DProjectionTest, BitmapsTooNarrowOrTooWideMapWithExtentOne) {
    for (const int32_t width : {1, 32768, 40000}) {
        PerspectiveProjectionRecord projection;
        Display3DRecord record;
        matrix3DTranslation(record.concatenatedMatrix, true, 0.0f, 0.0f, 9600.0f);
        SRECT out;
        ASSERT_TRUE(record.projectBounds(&projection, {0, 2000, 0, 2000}, out, true, {width, 50, false}));
        EXPECT_EQ(record.mapping.textureExtentU, 0) << width;
        EXPECT_EQ(record.mapping.textureExtentV, 49 * 65536 - 1) << width;
    }
}

TEST(Display3DProjectionTest, ClippingCutsCornersAndInterpolatesFromTheKeptEnd) {
    // A diamond in front of the near plane loses one corner to each side limit: one point more each.
    Float4 polygon[Display3DRecord::kMaxClippedPoints] = {{0, -10, 1, 1}, {10, 0, 1, 1}, {0, 10, 1, 1}, {-10, 0, 1, 1}};
    Float4 scratch[Display3DRecord::kMaxClippedPoints];
    struct Plane {
        int axis;
        float limit;
        bool keepAbove;
        int expectedCount;
    };
    int count = 4;
    for (const Plane& plane : {Plane{2, 0.5f, true, 4}, Plane{0, 6, false, 5}, Plane{1, 6, false, 6},
                               Plane{0, -6, true, 7}, Plane{1, -6, true, 8}}) {
        // Input and output are separate arrays, so the result is copied back before the next
        // plane. A plane can add one point to a convex polygon, which is why the arrays have room
        // for more than the four corners.
        count = clipPolygonToPlane(polygon, count, plane.axis, plane.limit, plane.keepAbove, scratch);
        EXPECT_EQ(count, plane.expectedCount) << plane.axis << " " << plane.limit;
        std::copy(scratch, scratch + count, polygon);
        for (int i = 0; i < count; ++i) {
            const float c = plane.axis == 0 ? polygon[i].x : plane.axis == 1 ? polygon[i].y : polygon[i].z;
            // No tolerance is needed: a cut point gets the plane's limit itself as its coordinate,
            // not a value rounded by the interpolation.
            EXPECT_TRUE(plane.keepAbove ? c >= plane.limit : c <= plane.limit);
        }
    }
    // Entirely on the dropped side: nothing is left.
    EXPECT_EQ(clipPolygonToPlane(polygon, count, 2, 2.0f, true, scratch), 0);
    // An edge from x = 0 to x = 10 cut at x = 4 interpolates the others from the kept end.
    const Float4 edge[2] = {{0, 0, 0, 1}, {10, 20, 30, 1}};
    Float4 cut[Display3DRecord::kMaxClippedPoints];
    // Two points still form a closed polygon, so the edge is crossed on the way out and again on
    // the way back: one kept point and two cuts make 3. The cut lies at 4/10 of the edge, giving y
    // = 0.4 * 20 = 8 and z = 0.4 * 30 = 12.
    ASSERT_EQ(clipPolygonToPlane(edge, 2, 0, 4.0f, false, cut), 3);
    EXPECT_EQ(cut[1].x, 4.0f);
    EXPECT_FLOAT_EQ(cut[1].y, 8.0f);
    EXPECT_FLOAT_EQ(cut[1].z, 12.0f);
}

TEST(Display3DProjectionTest, UnprojectingAProjectedPointFindsItOnTheObjectsPlane) {
    PerspectiveProjectionRecord projection;
    Matrix3DValues toStage{};
    matrix3DRotationAboutAxis(toStage, kAxisX, true, -0.5);
    matrix3DRotationAboutAxis(toStage, kAxisY, false, 0.3);
    matrix3DTranslation(toStage, false, 400.0f, 200.0f, 9000.0f);
    struct LocalPoint {
        float x, y;  // pixels on the plane
    };
    for (const LocalPoint& p : {LocalPoint{0, 0}, LocalPoint{40, -25}, LocalPoint{-120, 60}}) {
        // Pixels become twips by the factor 20, and the results are divided by 20 again below. The
        // allowed error of 0.05 pixels is therefore one twip.
        const Float4 stage = matrix3DTransformVector(toStage, p.x * 20, p.y * 20, 0.0f);
        const Float4 device = matrix3DProjectPoint(projection.projection, stage.x, stage.y, stage.z);
        double x = 0.0, y = 0.0;
        ASSERT_TRUE(planePointAtDevice(toStage, projection, device.x, device.y, x, y));
        EXPECT_NEAR(x / 20, p.x, 0.05);
        EXPECT_NEAR(y / 20, p.y, 0.05);
    }
    // Behind the eye: the plane pushed back past it.
    Matrix3DValues behind{};
    matrix3DTranslation(behind, true, 0.0f, 0.0f, -9000.0f);
    double x = 0.0, y = 0.0;
    // The call must report failure here instead of giving a point that lies behind the viewer.
    EXPECT_FALSE(planePointAtDevice(behind, projection, 0.0, 0.0, x, y));
}

}  // namespace
}  // namespace lumio
