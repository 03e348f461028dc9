// The CPU render mode's screen: a stage window paints the screen surface, the last unlock uploads
// exactly the locked rows, and present shows the surface unchanged at 1:1 inside the player's
// ".rend.screen" span.
#include <gtest/gtest.h>

#include "../../window/support/StandInTree.h"
#include "../../window/support/WindowFakes.h"
#include "render/gpu/gl/GLScreenContext.h"
#include "support/GLTestHost.h"

namespace lumio::test {
namespace {

// Runs a small scene through the real display list, then compares every pixel the host received
// with the surface it was painted on. The surface is the reference, so the test covers the upload
// and present steps and not how the scene is rasterised.
TEST(GLScreenPresent, StageWindowFrameShowsUnchanged) {
    GLTestHost host(80, 60);
    LUMIO_REQUIRE_GL(host);
    GLTestView telemetry(80, 60);
    std::unique_ptr<GLScreenContext> screen = GLScreenContext::create(host, telemetry, 80, 60);
    ASSERT_NE(screen, nullptr);
    FakePlayer player;
    FakeView view{{0, 80, 0, 60}};
    StandInTree tree;
    DisplayList window(&player);
    window.setTree(&tree);
    window.setView(&view);
    window.setDisplayContext(screen.get());
    window.bindRootPlayer();
    window.setBackgroundColor(0x30c050, -1);
    // The stage is 80 x 60 pixels at 20 units per pixel, the same size as the view, so nothing is
    // scaled or letterboxed.
    window.setStageMatrix({0, 80 * 20, 0, 60 * 20}, view.viewRect(), 2, kScaleModeShowAll);
    StandInNode& ring = tree.add();
    ring.shapes.push_back({ellipsePath(0, 0, 20, 12), 0xa0c02040});
    ring.moveTo(40, 30);
    window.requestCalc();
    window.render();
    EXPECT_TRUE(telemetry.spans.empty()) << "painting is not the screen's present";
    screen->present();
    ASSERT_EQ(host.frames, 1);
    EXPECT_EQ(telemetry.spans, (std::vector<std::string>{"+.rend.screen", "-.rend.screen"}));
    const std::vector<uint32_t> expected = surfaceArgb(*screen->windowSurface());
    for (int32_t y = 0; y < 60; ++y) {
        for (int32_t x = 0; x < 80; ++x) {
            const uint32_t argb = expected[static_cast<size_t>(y * 80 + x)];
            // The surface holds ARGB words while the host's pixels have red in the lowest byte, so
            // red and blue change places and green and alpha stay put. For example 0xff30c050
            // becomes 0xff50c030.
            const uint32_t rgba = ((argb >> 16) & 0xff) | (argb & 0xff00) | ((argb & 0xff) << 16) | (argb & 0xff000000u);
            ASSERT_EQ(host.pixel(x, y), rgba) << x << "," << y;
        }
    }
}

// Each texture side is rounded up to a power of two on its own, so 480 and 320 both become 512.
// The content then ends at 480 / 512 = 0.9375 and 320 / 512 = 0.625 in texture coordinates.
TEST(GLScreenPresent, CommitsUploadTheLockedRows) {
    GLTestHost host(480, 320);
    LUMIO_REQUIRE_GL(host);
    GLTestView telemetry(480, 320);
    std::unique_ptr<GLScreenContext> screen = GLScreenContext::create(host, telemetry, 480, 320);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->textureWidth(), 512);
    EXPECT_EQ(screen->textureHeight(), 512);
    EXPECT_FLOAT_EQ(screen->contentTexCoords()[0], 0.9375f);
    EXPECT_FLOAT_EQ(screen->contentTexCoords()[1], 0.625f);
    BitmapSurface& surface = *screen->windowSurface();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(surface.pixelEnd()) % 16, 0u) << "pixels start 16-byte aligned";
    // The order is xmin, xmax, ymin, ymax, with the maxima excluded: columns 30 to 39 of rows 10
    // to 19.
    const SRECT rows{30, 40, 10, 20};
    ASSERT_TRUE(surface.lock(&rows));
    // Counting starts between lock and unlock, so the single upload expected is the work of
    // unlock().
    gl().resetCounts();
    surface.unlock();
    EXPECT_EQ(gl().calls(GLCall::TexSubImage2D), 1u);
    ASSERT_TRUE(surface.lock(&rows));
    gl().resetCounts();
    surface.unlock(1);
    EXPECT_EQ(gl().calls(GLCall::TexSubImage2D), 0u) << "an unlock with bit 0 uploads nothing";
    ASSERT_TRUE(screen->resize(240, 160));
    // The surface is fetched from the screen again after resizing; the reference taken earlier is
    // not used past this point.
    EXPECT_EQ(screen->windowSurface()->width(), 240);
    EXPECT_EQ(screen->textureWidth(), 256);
}

}  // namespace
}  // namespace lumio::test
