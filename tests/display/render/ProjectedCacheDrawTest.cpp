/*
 * Checks that a flat cached bitmap is drawn where a 3D matrix and a perspective projection put it,
 * and that drawing is refused when clipping leaves no corners. Each test sets the record's matrix,
 * then calls projectBounds, then drawProjectedCache. That order matters because the draw call
 * takes no projection, so the projected shape reaches it only through the record. Drawing fills
 * the edge list and the rasteriser, and pixels appear once paintAll runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/geom/Matrix3DMath.h"
#include "display/projection/Display3DRecord.h"
#include "display/render/ProjectedCacheDraw.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/BitmapStore.h"
#include "render/software/RColor.h"
#include "render/software/REdgeList.h"
#include "render/software/Rasterizer.h"
#include "tests/render/software/support/RasterTestSupport.h"

namespace lumio {
namespace {

// A 100 x 80 cached bitmap, red on its left half and blue on its right, turned 30 degrees about y
// and pushed back: each half shows where the projection puts it, and nothing outside the polygon.
TEST(ProjectedCacheDrawTest, TheCachedBitmapLandsWhereItsCornersProject) {
    std::vector<uint32_t> pixels(100 * 80);
    for (int32_t y = 0; y < 80; ++y) {
        for (int32_t x = 0; x < 100; ++x) pixels[static_cast<size_t>(y) * 100 + x] = x < 50 ? 0xffff0000u : 0xff0000ffu;
    }
    const auto bitmap = BitmapStore::fromArgb(100, 80, pixels.data(), false);
    PerspectiveProjectionRecord projection;
    Display3DRecord record;
    matrix3DRotationAboutAxis(record.concatenatedMatrix, kAxisY, true, 0.5236);
    matrix3DTranslation(record.concatenatedMatrix, false, -1000.0f, -800.0f, 9600.0f);
    SRECT device;
    // The rectangle is in twips, ordered xmin, xmax, ymin, ymax: 100 x 80 pixels at 20 twips each
    // give 2000 x 1600.
    ASSERT_TRUE(record.projectBounds(&projection, {0, 2000, 0, 1600}, device, true, {100, 80, false}));

    test::WhiteCanvas whiteCanvas(500, 500, 4);
    auto& surface = whiteCanvas.surface;
    Rasterizer& raster = whiteCanvas.rasterizer;
    RColor fill;
    REdgeList edges;
    ASSERT_TRUE(drawProjectedCache(record, bitmap, nullptr, raster, fill, edges));
    raster.paintAll();
    const std::vector<uint32_t> out = lumio::test::surfaceArgb(*surface);

    // A local point (twips) to the pixel it projects to.
    const auto pixelOf = [&](float x, float y) {
        const Float4 local = matrix3DTransformVector(record.concatenatedMatrix, x, y, 0.0f);
        const Float4 d = matrix3DProjectPoint(projection.projection, local.x, local.y, local.z);
        // Device units are quarter pixels, so d.x = 1000 reads column 250. The index is unchecked:
        // a case must project inside the 500 x 500 canvas.
        return out[static_cast<size_t>(d.y / 4) * 500 + static_cast<size_t>(d.x / 4)];
    };
    struct Case {
        float x, y;
        uint32_t expected;
    };
    // The colours meet at x = 1000 twips (column 50), so 900 and 1100 test five bitmap pixels
    // either side of the seam; -400 and 2400 lie off the bitmap.
    for (const Case& c : {Case{300, 300, 0xffff0000u}, Case{900, 1300, 0xffff0000u}, Case{1100, 300, 0xff0000ffu},
                          Case{1700, 1300, 0xff0000ffu}, Case{-400, 800, 0xffffffffu}, Case{2400, 800, 0xffffffffu}}) {
        EXPECT_EQ(pixelOf(c.x, c.y), c.expected) << c.x << ", " << c.y;
    }
    // The projected device bounds hold every painted pixel.
    for (int32_t y = 0; y < 500; ++y) {
        for (int32_t x = 0; x < 500; ++x) {
            if (out[static_cast<size_t>(y) * 500 + x] == 0xffffffffu) continue;
            // The lower limits allow one pixel of slack because x * 4 is a pixel's left edge: with
            // xmin = 410, pixel 102 starts at 408 yet covers the bound.
            ASSERT_TRUE(x * 4 >= device.xmin - 4 && x * 4 <= device.xmax && y * 4 >= device.ymin - 4 && y * 4 <= device.ymax)
                << x << ", " << y;
        }
    }
}

TEST(ProjectedCacheDrawTest, NothingIsDrawnBehindTheNearPlane) {
    PerspectiveProjectionRecord projection;
    Display3DRecord record;
    matrix3DTranslation(record.concatenatedMatrix, true, 0.0f, 0.0f, 10.0f);
    SRECT device;
    ASSERT_TRUE(record.projectBounds(&projection, {0, 2000, 0, 1600}, device, true, {100, 80, false}));
    // Projecting the bounds still succeeds here, so the empty corner count is what tells the draw
    // call to return false.
    EXPECT_EQ(record.clippedCount, 0);
    auto surface = MemoryBitmapSurface::create(8, 8, 2);
    Rasterizer raster;
    raster.setTarget(surface.get(), nullptr, 4);
    RColor fill;
    REdgeList edges;
    const uint32_t red = 0xffff0000u;
    EXPECT_FALSE(drawProjectedCache(record, BitmapStore::fromArgb(1, 1, &red, false), nullptr, raster, fill, edges));
}

}  // namespace
}  // namespace lumio
