#pragma once

// A Stage3D GL context on the headless host for the back end's tests: resources made as the script
// objects make them, programs assembled from text, and the presented frame read pixel by pixel.
#include "render/stage3d/gles/BufferGL.h"
#include "render/stage3d/gles/Context3DGL.h"
#include "render/stage3d/gles/FramebufferGL.h"
#include "render/stage3d/gles/OffscreenStage3DHost.h"
#include "render/stage3d/gles/ProgramGL.h"
#include "render/stage3d/gles/TextureGL.h"
#include "tests/render/gpu/gl/support/GLTestHost.h"
#include "tests/render/stage3d/RecordingContext3D.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lumio::stage3dtest {

// Vertex stream formats.
inline constexpr uint32_t kGLStreamFloat2 = 32;
inline constexpr uint32_t kGLStreamFloat3 = 48;
inline constexpr uint32_t kGLStreamFloat4 = 64;

class GLContext3DHarness {
public:
    // apiMajor: the OpenGL ES version the back end takes the context for (2 runs the ES 2 paths).
    explicit GLContext3DHarness(int32_t apiMajor = 3) : host([this] { return glHost.makeCurrent(); }, apiMajor) {}
    ~GLContext3DHarness() {
        context.reset();
        gl().clearOverrides();
    }

    // Makes the context at the profile and configures its back buffer.
    [[nodiscard]] bool start(int32_t width, int32_t height, int32_t antiAlias = 0, bool depthAndStencil = true,
                             int32_t profile = context3d::kProfileStandard) {
        if (!glHost.usable()) return false;
        context = std::make_unique<Context3DGL>(host, profile, 40);
        if (!context->initialize()) return false;
        return context->configureBackBuffer(width, height, antiAlias, depthAndStencil, {});
    }

    TextureGL* newTexture(uint32_t width, uint32_t height, uint32_t format = 1, bool optimize = false,
                          uint32_t streamingLevels = 0) {
        auto* texture = static_cast<TextureGL*>(context->createTextureBackend(width, height, format, optimize, streamingLevels));
        texture->resetLevels();
        return handles.hold(texture);
    }
    CubeTextureGL* newCubeTexture(uint32_t size, uint32_t format = 1, bool optimize = false) {
        auto* texture = static_cast<CubeTextureGL*>(context->createCubeTextureBackend(size, format, optimize, 0));
        texture->resetLevels();
        return handles.hold(texture);
    }
    IndexBufferGL* newIndexBuffer(const std::vector<uint16_t>& indices) {
        auto* buffer = static_cast<IndexBufferGL*>(
            context->createIndexBufferBackend(static_cast<uint32_t>(indices.size()), BufferUsage::StaticDraw));
        buffer->tracker.reset(static_cast<uint32_t>(indices.size()));
        EXPECT_TRUE(buffer->uploadIndices16(indices.data(), 0, static_cast<uint32_t>(indices.size())));
        return handles.hold(buffer);
    }
    // A buffer of `floatsPerVertex` floats per vertex filled from `values`.
    VertexBufferGL* newVertexBuffer(const std::vector<float>& values, uint32_t floatsPerVertex, uint32_t instancesPerElement = 0) {
        const auto count = static_cast<uint32_t>(values.size() / floatsPerVertex);
        auto* buffer = static_cast<VertexBufferGL*>(
            context->createVertexBufferBackend(count, floatsPerVertex, BufferUsage::StaticDraw, instancesPerElement));
        buffer->tracker.reset(count);
        EXPECT_TRUE(buffer->uploadBytes(reinterpret_cast<const uint8_t*>(values.data()), floatsPerVertex * 4, 0, count));
        return handles.hold(buffer);
    }
    ProgramGL* newProgram(const std::string& vertexSource, const std::string& fragmentSource, uint32_t version = 1) {
        auto* program = handles.hold(static_cast<ProgramGL*>(context->createProgramBackend()));
        const std::vector<uint8_t> vertex = assembleOrFail("vertex", vertexSource, version, true);
        const std::vector<uint8_t> fragment = assembleOrFail("fragment", fragmentSource, version, true);
        EXPECT_TRUE(uploadProgram(*program, vertex.data(), vertex.size(), fragment.data(), fragment.size(), nullptr))
            << vertexSource << "\n" << fragmentSource;
        return program;
    }
    void setFragmentConstant(uint32_t index, std::array<float, 4> value) {
        EXPECT_TRUE(context->setProgramConstantsFromFloats(1, static_cast<int32_t>(index), value.data(), 1, nullptr));
    }
    void setVertexConstant(uint32_t index, std::array<float, 4> value) {
        EXPECT_TRUE(context->setProgramConstantsFromFloats(0, static_cast<int32_t>(index), value.data(), 1, nullptr));
    }
    void clear(float red, float green, float blue, float alpha, float depth = 1.0f, uint32_t stencil = 0,
               uint32_t mask = context3d::kClearAll) {
        EXPECT_TRUE(context->clear(stencil, mask, false, red, green, blue, alpha, depth));
    }
    bool draw(IndexBufferGL* indices, int32_t triangles, int32_t firstIndex = 0) {
        return context->drawTriangles(indices, triangles, firstIndex, false, 0, false);
    }
    // A rectangle of clip space (y up) as two triangles wound clockwise on screen (front faces), or
    // counter-clockwise, at depth z, drawn with the colour program in `colour`.
    void drawRectangle(float x0, float y0, float x1, float y1, float z, std::array<float, 4> colour, bool clockwise = true) {
        std::vector<float> corners = {x0, y0, z, x0, y1, z, x1, y1, z, x0, y0, z, x1, y1, z, x1, y0, z};
        if (!clockwise) {
            for (std::size_t triangle = 0; triangle < 2; ++triangle) {
                for (std::size_t c = 0; c < 3; ++c) std::swap(corners[triangle * 9 + c], corners[triangle * 9 + 6 + c]);
            }
        }
        VertexBufferGL* vertices = newVertexBuffer(corners, 3);
        IndexBufferGL* indices = newIndexBuffer({0, 1, 2, 3, 4, 5});
        if (colourProgram == nullptr) colourProgram = newProgram("mov op, va0", "mov oc, fc0");
        EXPECT_TRUE(context->setProgram(colourProgram));
        EXPECT_TRUE(context->setVertexBufferAt(0, vertices, 0, kGLStreamFloat3, nullptr));
        setFragmentConstant(0, colour);
        EXPECT_TRUE(draw(indices, 2));
    }
    // The whole target in one colour.
    void fill(std::array<float, 4> colour, float z = 0.5f) { drawRectangle(-1, -1, 1, 1, z, colour); }

    // Presents and answers the frame's pixel (x, y from the top left) as 0xAARRGGBB.
    void present() {
        bool firstFrame = false;
        RecordingErrorTarget toplevel;
        EXPECT_TRUE(context->present(true, &toplevel, firstFrame));
        EXPECT_TRUE(context->hostOperation(0));
    }
    [[nodiscard]] uint32_t pixel(int32_t x, int32_t y) const {
        const std::vector<uint8_t>& frame = host.frame();
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(host.frameWidth()) + static_cast<std::size_t>(x)) * 4;
        return uint32_t{frame[at]} | uint32_t{frame[at + 1]} << 8 | uint32_t{frame[at + 2]} << 16 | uint32_t{frame[at + 3]} << 24;
    }

    test::GLTestHost glHost{1, 1};
    OffscreenStage3DHost host;
    ScriptHandles handles;
    std::unique_ptr<Context3DGL> context;
    ProgramGL* colourProgram = nullptr;
};

// The colour a full-target draw samples from the cube along each face's axis (nearest, no mips);
// `formatFlag` names a block format to the sampler (",dxt1"), `drawn` tells whether the draws are
// expected to pass validation.
inline std::array<uint32_t, 6> sampleCubeFaces(GLContext3DHarness& harness, CubeTextureGL* cube,
                                               const std::string& formatFlag = "", bool drawn = true) {
    VertexBufferGL* vertices = harness.newVertexBuffer({-1, -1, 0.5f, -1, 1, 0.5f, 1, 1, 0.5f, 1, -1, 0.5f}, 3);
    IndexBufferGL* indices = harness.newIndexBuffer({0, 1, 2, 0, 2, 3});
    ProgramGL* program =
        harness.newProgram("mov op, va0", "tex ft0, fc0, fs0 <cube,nearest,mipnone" + formatFlag + ">\nmov oc, ft0");
    std::array<uint32_t, 6> seen{};
    for (uint32_t face = 0; face < 6; ++face) {
        std::array<float, 4> axis{0, 0, 0, 1};
        axis[face / 2] = face % 2 == 0 ? 1.0f : -1.0f;
        harness.clear(0, 0, 0, 1);
        EXPECT_TRUE(harness.context->setProgram(program));
        EXPECT_TRUE(harness.context->setVertexBufferAt(0, vertices, 0, kGLStreamFloat3, nullptr));
        EXPECT_TRUE(harness.context->setTextureAt(0, cube, nullptr));
        harness.setFragmentConstant(0, axis);
        EXPECT_EQ(harness.draw(indices, 2), drawn);
        harness.present();
        seen[face] = harness.pixel(16, 16);
    }
    return seen;
}

}  // namespace lumio::stage3dtest
