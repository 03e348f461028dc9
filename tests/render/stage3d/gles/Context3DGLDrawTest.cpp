// Clears and draws through the GL back end, read back from the presented frame.
#include "tests/render/stage3d/gles/Context3DGLSupport.h"

#include <gtest/gtest.h>

namespace lumio {
namespace {

using stage3dtest::GLContext3DHarness;
using stage3dtest::kGLStreamFloat3;

TEST(Context3DGLFirstDraw, ClearThenConstantColouredTriangleOverTheTopHalf) {
    GLContext3DHarness harness;
    ASSERT_TRUE(harness.start(32, 32));
    harness.clear(0.0f, 0.0f, 1.0f, 1.0f);
    // A triangle over the top half: clip y = +1 is the top row of the frame.
    VertexBufferGL* vertices = harness.newVertexBuffer({-1, 0, 0.5f, 3, 0, 0.5f, -1, 3, 0.5f}, 3);
    IndexBufferGL* indices = harness.newIndexBuffer({0, 1, 2});
    ProgramGL* program = harness.newProgram("mov op, va0", "mov oc, fc0");
    ASSERT_TRUE(harness.context->setProgram(program));
    ASSERT_TRUE(harness.context->setVertexBufferAt(0, vertices, 0, kGLStreamFloat3, nullptr));
    harness.setFragmentConstant(0, {1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(harness.draw(indices, 1));
    harness.present();
    ASSERT_EQ(harness.host.frameWidth(), 32);
    EXPECT_EQ(harness.pixel(10, 3), 0xFFFF0000u);
    EXPECT_EQ(harness.pixel(10, 28), 0xFF0000FFu);
}

}  // namespace
}  // namespace lumio
