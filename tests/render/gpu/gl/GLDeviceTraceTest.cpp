// Frames whose GL calls an outside tracer counts too: run alone under the tracer (see
// apitrace_counts.sh), the dispatch table's counts are written out and must equal the trace's.
#include <gtest/gtest.h>

#include "support/TestDevices.h"

#include <cstdlib>
#include <fstream>

namespace lumio::test {
namespace {

constexpr std::array<const char*, kGLCallCount> kGLCallNames{
#define LUMIO_GL_ENTRY(ret, name, params, args) "gl" #name,
#include "render/gpu/gl/GLEntryPoints.def"
#undef LUMIO_GL_ENTRY
};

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
    const char* countsPath = std::getenv("LUMIO_GL_CALL_COUNTS");
    if (countsPath == nullptr) return;
    std::ofstream out(countsPath);
    for (size_t at = 0; at < kGLCallCount; ++at) {
        const uint64_t count = gl().calls(static_cast<GLCall>(at));
        if (count > 0) out << kGLCallNames[at] << ' ' << count << '\n';
    }
}

}  // namespace
}  // namespace lumio::test
