// The GL back end's state shadow (counted through the dispatch table) and its render targets: cube
// faces and four colour targets at once, read back through a sampling draw.
#include "tests/render/stage3d/gles/Context3DGLSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lumio {
namespace {

using stage3dtest::GLContext3DHarness;
using stage3dtest::kGLStreamFloat3;

// A cleared back buffer with a quad, its buffers and the colour program bound once.
class Context3DGLShadowScene {
public:
    explicit Context3DGLShadowScene(GLContext3DHarness& harness) : harness_(harness) {
        vertices = harness.newVertexBuffer({-1, -1, 0.5f, -1, 1, 0.5f, 1, 1, 0.5f, 1, -1, 0.5f}, 3);
        indices = harness.newIndexBuffer({0, 1, 2, 0, 2, 3});
        program = harness.newProgram("mov op, va0", "mov oc, fc0");
        harness.clear(0, 0, 0, 1);
        // Every draw lands: no depth test.
        harness.context->setDepthTest(false, 0);
        EXPECT_TRUE(harness.context->setProgram(program));
        EXPECT_TRUE(harness.context->setVertexBufferAt(0, vertices, 0, kGLStreamFloat3, nullptr));
        harness.setFragmentConstant(0, {1, 0, 0, 1});
    }
    // The GL calls of one draw.
    uint64_t drawCalls() {
        gl().resetCounts();
        EXPECT_TRUE(harness_.draw(indices, 2));
        return gl().totalCalls();
    }

    VertexBufferGL* vertices;
    IndexBufferGL* indices;
    ProgramGL* program;

private:
    GLContext3DHarness& harness_;
};

TEST(Context3DGLShadowCache, ARepeatedDrawSendsOnlyTheDrawAndChangedConstants) {
    GLContext3DHarness harness;
    ASSERT_TRUE(harness.start(32, 32));
    Context3DGLShadowScene scene(harness);
    EXPECT_GT(scene.drawCalls(), 5u) << "the first draw sends the state";
    EXPECT_EQ(scene.drawCalls(), 1u);
    EXPECT_EQ(gl().calls(GLCall::DrawElements), 1u);

    harness.setFragmentConstant(0, {0, 1, 0, 1});
    EXPECT_EQ(scene.drawCalls(), 2u);
    EXPECT_EQ(gl().calls(GLCall::Uniform4fv), 1u);
    // Setting a constant to the value it already has sends nothing.
    harness.setFragmentConstant(0, {0, 1, 0, 1});
    EXPECT_EQ(scene.drawCalls(), 1u);

    // A resource operation of the same context between draws that leaves the draw's own resources
    // alone keeps the shadow and the bindings.
    VertexBufferGL* other = harness.newVertexBuffer({0, 0, 0}, 3);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(scene.drawCalls(), 1u) << "the attribute still reads its own buffer";

    // Another user of the GL context: everything is sent again.
    const int displayRenderer = 0;
    harness.host.noteOtherUser(&displayRenderer);
    EXPECT_GT(scene.drawCalls(), 10u);
    EXPECT_EQ(gl().calls(GLCall::UseProgram), 1u);
    EXPECT_EQ(gl().calls(GLCall::VertexAttrib4f), 16u);
    EXPECT_EQ(scene.drawCalls(), 1u);
    harness.present();
    EXPECT_EQ(harness.pixel(16, 16), 0xFF00FF00u);

    // A lost context refuses the draw that repeats the last one, sending nothing.
    harness.clear(0, 0, 0, 1);
    ASSERT_TRUE(harness.draw(scene.indices, 2));
    EXPECT_EQ(scene.drawCalls(), 1u);
    harness.host.lost = true;
    gl().resetCounts();
    EXPECT_FALSE(harness.draw(scene.indices, 2));
    EXPECT_EQ(gl().totalCalls(), 0u);
}

// A draw repeating the last one's state still sees what changed in its resources in between: a
// texture written again (the upload binds on unit 0 and leaves it empty), and vertex colours written
// again into a CPU copy that a device of small-buffer copies sends at the draw.
TEST(Context3DGLShadowCache, ARepeatedDrawSeesItsResourcesChangedInBetween) {
    enum class Change { RewriteTexture, RewriteCopiedVertices };
    for (const Change change : {Change::RewriteTexture, Change::RewriteCopiedVertices}) {
        SCOPED_TRACE(static_cast<int>(change));
        GLContext3DHarness harness;
        ASSERT_TRUE(harness.glHost.usable());
        if (change == Change::RewriteCopiedVertices) {
            gl().overrideString(GL_VENDOR, "Imagination Technologies");
            gl().overrideString(GL_RENDERER, "PowerVR Rogue GE8320");
        }
        ASSERT_TRUE(harness.start(32, 32, 0, false));
        ASSERT_EQ(harness.context->device().shadowSmallBuffers, change == Change::RewriteCopiedVertices);
        // Position, texture coordinates and a colour per corner.
        const auto corners = [](float green) {
            return std::vector<float>{-1, -1, 0.5f, 0, 1, 0, green, 0, 1, -1, 1, 0.5f, 0, 0, 0, green, 0, 1,
                                      1,  1,  0.5f, 1, 0, 0, green, 0, 1, 1,  -1, 0.5f, 1, 1, 0, green, 0, 1};
        };
        VertexBufferGL* vertices = harness.newVertexBuffer(corners(0), 9);
        IndexBufferGL* indices = harness.newIndexBuffer({0, 1, 2, 0, 2, 3});
        ProgramGL* program = harness.newProgram("mov op, va0\nmov v0, va1\nmov v1, va2",
                                                "tex ft0, v0, fs0 <2d,nearest,mipnone,clamp>\nadd oc, ft0, v1");
        const auto solidTexture = [&](uint8_t red) {
            TextureGL* texture = harness.newTexture(1, 1);
            const uint8_t bgra[4] = {0, 0, red, 0xFF};
            texture->uploadLevel = 0;
            EXPECT_TRUE(texture->uploadFromMemory({bgra, 4, 1, 1, 1, false}, false));
            return texture;
        };
        TextureGL* texture = solidTexture(0x40);
        harness.clear(0, 0, 0, 1);
        ASSERT_TRUE(harness.context->setProgram(program));
        ASSERT_TRUE(harness.context->setVertexBufferAt(0, vertices, 0, kGLStreamFloat3, nullptr));
        ASSERT_TRUE(harness.context->setVertexBufferAt(1, vertices, 3, stage3dtest::kGLStreamFloat2, nullptr));
        ASSERT_TRUE(harness.context->setVertexBufferAt(2, vertices, 5, stage3dtest::kGLStreamFloat4, nullptr));
        ASSERT_TRUE(harness.context->setTextureAt(0, texture, nullptr));
        ASSERT_TRUE(harness.draw(indices, 2));
        ASSERT_TRUE(harness.draw(indices, 2));

        uint32_t expected = 0xFF400000u;
        if (change == Change::RewriteTexture) {
            const uint8_t bgra[4] = {0, 0, 0xC0, 0xFF};
            ASSERT_TRUE(texture->uploadFromMemory({bgra, 4, 1, 1, 1, false}, false));
            expected = 0xFFC00000u;
        } else {
            const std::vector<float> green = corners(1);
            ASSERT_TRUE(vertices->uploadBytes(reinterpret_cast<const uint8_t*>(green.data()), 36, 0, 4));
            expected = 0xFF40FF00u;
        }
        gl().resetCounts();
        EXPECT_TRUE(harness.draw(indices, 2));
        harness.present();
        EXPECT_EQ(harness.pixel(16, 16), expected);
    }
}

TEST(Context3DGLRenderTargets, EachCubeFaceKeepsItsOwnClear) {
    GLContext3DHarness harness;
    ASSERT_TRUE(harness.start(32, 32));
    CubeTextureGL* cube = harness.newCubeTexture(16, 1, true);
    const std::array<std::array<float, 4>, 6> faceColours{{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
                                                            {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}}};
    for (uint32_t face = 0; face < 6; ++face) {
        ASSERT_TRUE(harness.context->setRenderToTexture(cube, false, face, 0, 0));
        const auto& c = faceColours[face];
        harness.clear(c[0], c[1], c[2], c[3]);
    }
    ASSERT_TRUE(harness.context->setRenderToTexture(nullptr, false, 0, 0, 0));
    // Six columns, each sampling the cube along one face's axis.
    const std::array<std::array<float, 3>, 6> axes{{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
    std::vector<float> corners;
    std::vector<uint16_t> quads;
    for (uint32_t face = 0; face < 6; ++face) {
        const float x0 = -1 + face / 3.0f, x1 = x0 + 1 / 3.0f;
        const float xs[4] = {x0, x0, x1, x1}, ys[4] = {-1, 1, 1, -1};
        for (int corner = 0; corner < 4; ++corner) {
            corners.insert(corners.end(), {xs[corner], ys[corner], 0.5f, axes[face][0], axes[face][1], axes[face][2]});
        }
        const auto base = static_cast<uint16_t>(face * 4);
        quads.insert(quads.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                                   static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
    }
    VertexBufferGL* vertices = harness.newVertexBuffer(corners, 6);
    IndexBufferGL* indices = harness.newIndexBuffer(quads);
    ProgramGL* program = harness.newProgram("mov op, va0\nmov v0, va1", "tex ft0, v0, fs0 <cube,nearest,mipnone>\nmov oc, ft0");
    harness.clear(0, 0, 0, 1);
    ASSERT_TRUE(harness.context->setProgram(program));
    ASSERT_TRUE(harness.context->setVertexBufferAt(0, vertices, 0, kGLStreamFloat3, nullptr));
    ASSERT_TRUE(harness.context->setVertexBufferAt(1, vertices, 3, kGLStreamFloat3, nullptr));
    ASSERT_TRUE(harness.context->setTextureAt(0, cube, nullptr));
    EXPECT_TRUE(harness.draw(indices, 12));
    harness.present();
    for (uint32_t face = 0; face < 6; ++face) {
        const auto& c = faceColours[face];
        const uint32_t expected = 0xFF000000u | uint32_t(c[0] * 255) << 16 | uint32_t(c[1] * 255) << 8 | uint32_t(c[2] * 255);
        EXPECT_EQ(harness.pixel(static_cast<int32_t>(face * 32 / 6 + 2), 16), expected) << "face " << face;
    }
}

TEST(Context3DGLRenderTargets, FourTargetsTakeTheirOwnOutputs) {
    GLContext3DHarness harness;
    ASSERT_TRUE(harness.start(32, 32));
    std::array<TextureGL*, 4> targets{};
    for (TextureGL*& target : targets) target = harness.newTexture(32, 32, 1, true);
    VertexBufferGL* vertices = harness.newVertexBuffer({-1, -1, 0.5f, -1, 1, 0.5f, 1, 1, 0.5f, 1, -1, 0.5f}, 3);
    IndexBufferGL* indices = harness.newIndexBuffer({0, 1, 2, 0, 2, 3});
    ProgramGL* writer = harness.newProgram("mov op, va0", "mov oc0, fc0\nmov oc1, fc1\nmov oc2, fc2\nmov oc3, fc3", 2);
    for (uint32_t slot = 0; slot < 4; ++slot) ASSERT_TRUE(harness.context->setRenderToTexture(targets[slot], false, 0, 0, slot));
    harness.clear(0, 0, 0, 1);
    const std::array<std::array<float, 4>, 4> outputs{{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}}};
    for (uint32_t slot = 0; slot < 4; ++slot) harness.setFragmentConstant(slot, outputs[slot]);
    ASSERT_TRUE(harness.context->setProgram(writer));
    ASSERT_TRUE(harness.context->setVertexBufferAt(0, vertices, 0, kGLStreamFloat3, nullptr));
    EXPECT_TRUE(harness.draw(indices, 2));
    for (uint32_t slot = 0; slot < 4; ++slot) ASSERT_TRUE(harness.context->setRenderToTexture(nullptr, false, 0, 0, slot));

    // Each target shown through a sampling draw.
    VertexBufferGL* quad = harness.newVertexBuffer({-1, 1, 0.5f, 0, 0, 1, 1, 0.5f, 1, 0, -1, -1, 0.5f, 0, 1, 1, -1, 0.5f, 1, 1}, 5);
    IndexBufferGL* quadIndices = harness.newIndexBuffer({0, 1, 2, 2, 1, 3});
    ProgramGL* reader = harness.newProgram("mov op, va0\nmov v0, va1", "tex ft0, v0, fs0 <2d,nearest,mipnone,clamp>\nmov oc, ft0");
    for (uint32_t slot = 0; slot < 4; ++slot) {
        harness.clear(0, 0, 0, 1);
        ASSERT_TRUE(harness.context->setProgram(reader));
        ASSERT_TRUE(harness.context->setVertexBufferAt(0, quad, 0, kGLStreamFloat3, nullptr));
        ASSERT_TRUE(harness.context->setVertexBufferAt(1, quad, 3, stage3dtest::kGLStreamFloat2, nullptr));
        ASSERT_TRUE(harness.context->setTextureAt(0, targets[slot], nullptr));
        EXPECT_TRUE(harness.draw(quadIndices, 2));
        harness.present();
        const auto& c = outputs[slot];
        const uint32_t expected = 0xFF000000u | uint32_t(c[0] * 255) << 16 | uint32_t(c[1] * 255) << 8 | uint32_t(c[2] * 255);
        EXPECT_EQ(harness.pixel(16, 16), expected) << "target " << slot;
        ASSERT_TRUE(harness.context->setTextureAt(0, nullptr, nullptr));
    }
}

// A texture drawn into through a multisampled target receives the samples when it is detached (a
// texture kept as BGRA once received nothing: samples resolve only into their own format), and
// without a clear keeps its own pixels under the draw (the samples held the picture of the texture
// drawn through the same target before it): a 2D texture, face +x of a cube, a rectangle whose
// target storage a power-of-two host rounds up (the copy must not stretch it), and a texture
// attached after an instanced draw (whose per-instance stream on attribute 1 must neither collapse
// the copy's quad nor the plain draws after it, whose coordinates come on attribute 1).
TEST(Context3DGLRenderTargets, AMultisampledTargetDrawsOverTheTexturesOwnPixels) {
    enum class Kind { Texture, CubeFace, RoundedRectangle, AfterInstancedDraw };
    for (const Kind kind : {Kind::Texture, Kind::CubeFace, Kind::RoundedRectangle, Kind::AfterInstancedDraw}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const bool cubeFace = kind == Kind::CubeFace;
        const uint32_t side = kind == Kind::RoundedRectangle ? 24 : 32;
        GLContext3DHarness harness;
        harness.host.powerOfTwoTargets = kind == Kind::RoundedRectangle;
        ASSERT_TRUE(harness.start(32, 32, 0, false,
                                  kind == Kind::AfterInstancedDraw ? context3d::kProfileStandard : context3d::kProfileBaseline));
        harness.context->setDepthTest(false, 0);
        const auto newRectangle = [&] {
            return harness.handles.hold(
                static_cast<RectangleTextureGL*>(harness.context->createRectangleTextureBackend(side, side, 1, true)));
        };
        TextureResourceBase* earlier = kind == Kind::RoundedRectangle ? static_cast<TextureResourceBase*>(newRectangle())
                                                                      : harness.newTexture(32, 32, 1, true);
        ASSERT_TRUE(harness.context->setRenderToTexture(earlier, false, 0, 2, 0));
        harness.clear(1, 0, 0, 1);
        if (kind == Kind::AfterInstancedDraw) {
            ASSERT_TRUE(harness.context->setRenderToTexture(nullptr, false, 0, 0, 0));
            harness.clear(0, 0, 0, 1);
            VertexBufferGL* offsets = harness.newVertexBuffer({0, 0, 0, 0}, 4, 1);
            VertexBufferGL* corners = harness.newVertexBuffer({-1, -1, 0.5f, -1, 1, 0.5f, 1, 1, 0.5f, 1, -1, 0.5f}, 3);
            IndexBufferGL* indices = harness.newIndexBuffer({0, 1, 2, 0, 2, 3});
            ASSERT_TRUE(harness.context->setProgram(harness.newProgram("mov vt0, va1\nadd op, va0, vt0", "mov oc, fc0")));
            ASSERT_TRUE(harness.context->setVertexBufferAt(0, corners, 0, kGLStreamFloat3, nullptr));
            ASSERT_TRUE(harness.context->setVertexBufferAt(1, offsets, 0, stage3dtest::kGLStreamFloat4, nullptr));
            ASSERT_TRUE(harness.context->drawTriangles(indices, 2, 0, false, 1, true));
            ASSERT_TRUE(harness.context->setVertexBufferAt(1, nullptr, 0, 0, nullptr));
        }
        // Blue in every level (a cube samples only with its whole chain).
        CubeTextureGL* cube = cubeFace ? harness.newCubeTexture(32, 1, true) : nullptr;
        TextureResourceBase* target = cubeFace ? static_cast<TextureResourceBase*>(cube)
                                    : kind == Kind::RoundedRectangle ? static_cast<TextureResourceBase*>(newRectangle())
                                                                     : harness.newTexture(32, 32, 1, true);
        for (uint32_t face = 0; face < (cubeFace ? 6u : 1u); ++face) {
            for (uint32_t level = 0; level < (cubeFace ? 6u : 1u); ++level) {
                const uint32_t levelSide = side >> level;
                std::vector<uint8_t> blue;
                for (uint32_t i = 0; i < levelSide * levelSide; ++i) blue.insert(blue.end(), {0xFF, 0, 0, 0xFF});
                const TextureUploadSource source{blue.data(), levelSide * 4, 1, levelSide, levelSide, false};
                if (cubeFace) {
                    cube->uploadLevel = level;
                    cube->uploadFace = face;
                } else if (kind != Kind::RoundedRectangle) {
                    static_cast<TextureGL*>(target)->uploadLevel = level;
                }
                ASSERT_TRUE(target->uploadFromMemory(source, false));
            }
        }
        ASSERT_TRUE(harness.context->setRenderToTexture(target, false, 0, 2, 0));
        harness.drawRectangle(-1, -1, 0, 0, 0.5f, {0, 1, 0, 1});
        ASSERT_TRUE(harness.context->setRenderToTexture(nullptr, false, 0, 0, 0));

        // A point in each quarter: through a quad's coordinates, or along directions through face +x.
        VertexBufferGL* quad =
            harness.newVertexBuffer({-1, 1, 0.5f, 0, 0, 1, 1, 0.5f, 1, 0, -1, -1, 0.5f, 0, 1, 1, -1, 0.5f, 1, 1}, 5);
        IndexBufferGL* indices = harness.newIndexBuffer({0, 1, 2, 2, 1, 3});
        ProgramGL* reader = harness.newProgram(
            "mov op, va0\nmov v0, va1", cubeFace ? "tex ft0, fc0, fs0 <cube,nearest,mipnone>\nmov oc, ft0"
                                                 : "tex ft0, v0, fs0 <2d,nearest,mipnone,clamp>\nmov oc, ft0");
        std::array<uint32_t, 4> quarters{};
        for (uint32_t quarter = 0; quarter < 4; ++quarter) {
            harness.clear(0, 0, 0, 1);
            ASSERT_TRUE(harness.context->setProgram(reader));
            ASSERT_TRUE(harness.context->setVertexBufferAt(0, quad, 0, kGLStreamFloat3, nullptr));
            ASSERT_TRUE(harness.context->setVertexBufferAt(1, quad, 3, stage3dtest::kGLStreamFloat2, nullptr));
            ASSERT_TRUE(harness.context->setTextureAt(0, target, nullptr));
            const float u = (quarter & 1) != 0 ? 0.5f : -0.5f, v = (quarter & 2) != 0 ? 0.5f : -0.5f;
            harness.setFragmentConstant(0, {1, u, v, 1});
            ASSERT_TRUE(harness.draw(indices, 2));
            harness.present();
            quarters[quarter] = cubeFace ? harness.pixel(16, 16) : harness.pixel(quarter & 1 ? 24 : 8, quarter & 2 ? 24 : 8);
        }
        // One quarter green, the other three still the uploaded blue.
        EXPECT_EQ(std::count(quarters.begin(), quarters.end(), 0xFF00FF00u), 1);
        EXPECT_EQ(std::count(quarters.begin(), quarters.end(), 0xFF0000FFu), 3)
            << std::hex << quarters[0] << " " << quarters[1] << " " << quarters[2] << " " << quarters[3];
    }
}

// Before its first depth clear a depth target holds depth 0.0, so a "less" test passes nothing; once
// cleared to 1.0 the same draw lands.
TEST(Context3DGLRenderTargets, ANewDepthTargetStartsAtDepthZero) {
    GLContext3DHarness harness;
    ASSERT_TRUE(harness.start(32, 32));
    TextureGL* target = harness.newTexture(32, 32, 1, true);
    VertexBufferGL* quad = harness.newVertexBuffer({-1, 1, 0.5f, 0, 0, 1, 1, 0.5f, 1, 0, -1, -1, 0.5f, 0, 1, 1, -1, 0.5f, 1, 1}, 5);
    IndexBufferGL* quadIndices = harness.newIndexBuffer({0, 1, 2, 2, 1, 3});
    ProgramGL* reader = harness.newProgram("mov op, va0\nmov v0, va1", "tex ft0, v0, fs0 <2d,nearest,mipnone,clamp>\nmov oc, ft0");
    const auto drawnThroughLessTest = [&](uint32_t clearMask) {
        EXPECT_TRUE(harness.context->setRenderToTexture(target, true, 0, 0, 0));
        harness.context->setDepthTest(true, context3d::kCompareLess);
        harness.clear(0, 0, 0, 1, 1.0f, 0, clearMask);
        harness.fill({1, 0, 0, 1}, 0.5f);
        EXPECT_TRUE(harness.context->setRenderToTexture(nullptr, false, 0, 0, 0));
        harness.context->setDepthTest(false, 0);
        harness.clear(0, 0, 1, 1);
        EXPECT_TRUE(harness.context->setProgram(reader));
        EXPECT_TRUE(harness.context->setVertexBufferAt(0, quad, 0, kGLStreamFloat3, nullptr));
        EXPECT_TRUE(harness.context->setVertexBufferAt(1, quad, 3, stage3dtest::kGLStreamFloat2, nullptr));
        EXPECT_TRUE(harness.context->setTextureAt(0, target, nullptr));
        EXPECT_TRUE(harness.draw(quadIndices, 2));
        EXPECT_TRUE(harness.context->setTextureAt(0, nullptr, nullptr));
        EXPECT_TRUE(harness.context->setVertexBufferAt(1, nullptr, 0, 0, nullptr));
        harness.present();
        return harness.pixel(16, 16);
    };
    EXPECT_EQ(drawnThroughLessTest(context3d::kClearColor), 0xFF000000u);
    EXPECT_EQ(drawnThroughLessTest(context3d::kClearAll), 0xFFFF0000u);
}

// An instanced draw repeats the quad once per instance, each moved by its element of a per-instance
// stream: two instances cover the left and right quarters and leave the middle as cleared.
TEST(Context3DGLDraws, InstancesTakeTheirOwnStreamElement) {
    GLContext3DHarness harness;
    ASSERT_TRUE(harness.start(32, 32));
    harness.context->setDepthTest(false, 0);
    // A quad half a clip unit wide at the left edge; the instances move it by 0 and by 1.5.
    VertexBufferGL* quad = harness.newVertexBuffer({-1, -1, 0.5f, -1, 1, 0.5f, -0.5f, 1, 0.5f, -0.5f, -1, 0.5f}, 3);
    VertexBufferGL* offsets = harness.newVertexBuffer({0, 0, 0, 0, 1.5f, 0, 0, 0}, 4, 1);
    IndexBufferGL* indices = harness.newIndexBuffer({0, 1, 2, 0, 2, 3});
    ProgramGL* program = harness.newProgram("mov vt0, va1\nadd op, va0, vt0", "mov oc, fc0");
    harness.clear(0, 0, 0, 1);
    ASSERT_TRUE(harness.context->setProgram(program));
    ASSERT_TRUE(harness.context->setVertexBufferAt(0, quad, 0, kGLStreamFloat3, nullptr));
    ASSERT_TRUE(harness.context->setVertexBufferAt(1, offsets, 0, stage3dtest::kGLStreamFloat4, nullptr));
    harness.setFragmentConstant(0, {0, 1, 0, 1});
    EXPECT_TRUE(harness.context->drawTriangles(indices, 2, 0, false, 2, true));
    harness.present();
    EXPECT_EQ(harness.pixel(4, 16), 0xFF00FF00u);
    EXPECT_EQ(harness.pixel(16, 16), 0xFF000000u);
    EXPECT_EQ(harness.pixel(28, 16), 0xFF00FF00u);
}

// The back buffer's storage grows in steps of 32 (to powers of two on a host that needs them): a new
// size that rounds alike keeps the storage, and every size draws and presents at exactly its own
// pixels (the bottom-right clip quarter lands on the frame's bottom-right quarter).
TEST(Context3DGLRenderTargets, BackBufferStorageIsRoundedAndKeptAcrossSizesThatRoundAlike) {
    struct RoundingCase {
        bool powerOfTwo;
        int32_t width, height;
        int32_t storedWidth, storedHeight;
        bool newStorage;  // made anew for this size after the previous one
    };
    const std::vector<std::vector<RoundingCase>> runs = {
        {{false, 40, 40, 64, 64, true}, {false, 50, 60, 64, 64, false}, {false, 70, 40, 96, 64, true}},
        {{true, 40, 40, 64, 64, true}, {true, 70, 40, 128, 64, true}, {true, 100, 33, 128, 64, false}},
    };
    for (const std::vector<RoundingCase>& run : runs) {
        GLContext3DHarness harness;
        harness.host.powerOfTwoTargets = run.front().powerOfTwo;
        ASSERT_TRUE(harness.start(run.front().width, run.front().height));
        for (const RoundingCase& c : run) {
            SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << (c.powerOfTwo ? " power of two" : ""));
            gl().resetCounts();
            ASSERT_TRUE(harness.context->configureBackBuffer(c.width, c.height, 0, true, {}));
            harness.clear(0, 0, 0, 1);
            EXPECT_EQ(harness.context->backBuffer().allocatedWidth(), c.storedWidth);
            EXPECT_EQ(harness.context->backBuffer().allocatedHeight(), c.storedHeight);
            if (&c != &run.front()) {
                EXPECT_EQ(gl().calls(GLCall::GenFramebuffers), c.newStorage ? 1u : 0u);
            }
            harness.context->setDepthTest(false, 0);
            harness.drawRectangle(0, -1, 1, 0, 0.5f, {0, 1, 0, 1});
            harness.present();
            ASSERT_EQ(harness.host.frameWidth(), c.width);
            ASSERT_EQ(harness.host.frameHeight(), c.height);
            const int32_t midX = c.width / 2, midY = c.height / 2;
            EXPECT_EQ(harness.pixel(c.width - 1, c.height - 1), 0xFF00FF00u);
            EXPECT_EQ(harness.pixel(midX + 1, midY + 1), 0xFF00FF00u);
            EXPECT_EQ(harness.pixel(midX - 2, midY - 2), 0xFF000000u);
            EXPECT_EQ(harness.pixel(c.width - 1, 0), 0xFF000000u);
        }
    }
}

}  // namespace
}  // namespace lumio
