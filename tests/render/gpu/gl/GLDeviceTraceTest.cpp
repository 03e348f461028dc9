// Frames whose GL calls an outside tracer counts too: run alone under the tracer (see
// apitrace_counts.sh), the dispatch table's counts are written out and must equal the trace's.
#include <gtest/gtest.h>

#include "support/GLCallCounts.h"
#include "support/TestDevices.h"

namespace lumio::test {
namespace {

TEST(GLTraceFrames, DirtyRectangleFramesUploadAndDrawOnlyTheirRectangles) {
    {
        DirectDevice device(64, 48, true);
        LUMIO_REQUIRE_GL(device.host);
        ASSERT_TRUE(device.context->initialize());
        GLWritableTextureSurface& stage = *device.context->stageTexture();
        const uint64_t uploadsBefore = gl().calls(GLCall::TexSubImage2D);
        const uint64_t drawsBefore = gl().calls(GLCall::DrawElements);
        constexpr int32_t kFrames = 3;
        for (int32_t frame = 0; frame < kFrames; ++frame) {
            const SRECT rect{frame * 12, frame * 12 + 10, frame * 8, frame * 8 + 10};
            ASSERT_TRUE(stage.lock(&rect));
            stage.unlock();
            device.view.dirty = {rect};
            device.context->present();
        }
        EXPECT_EQ(gl().calls(GLCall::TexSubImage2D) - uploadsBefore, static_cast<uint64_t>(kFrames));
        EXPECT_EQ(gl().calls(GLCall::DrawElements) - drawsBefore, static_cast<uint64_t>(kFrames));
        EXPECT_EQ(stage.uploadedRows(), static_cast<uint64_t>(kFrames * 10));
    }
    // Written once the device is gone, so that its teardown is counted too.
    writeGLCallCountsForTrace();
}

}  // namespace
}  // namespace lumio::test
