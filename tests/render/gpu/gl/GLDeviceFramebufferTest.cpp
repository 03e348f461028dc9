// Render-to-texture framebuffers: multisampled and 2 x 2 supersampled targets resolve an edge close
// to its exact coverage, the quad path stands in when there is no blit, and sets that cannot be
// built or resolved fail without leaving anything behind.
#include <gtest/gtest.h>

#include "render/gpu/gl/GLFramebuffer.h"
#include "support/TestDevices.h"
#include "support/GLTestDrawing.h"

#include <cmath>

namespace lumio::test {
namespace {

constexpr int32_t kTargetSize = 64;

// The edge through (0, 10) and (64, 50) in target pixels (GL rows, bottom up); the covered side is
// below it. The exact coverage of a pixel, from a 32 x 32 grid of points inside it.
double edgeCoverage(int32_t x, int32_t y) {
    int32_t inside = 0;
    for (int32_t sy = 0; sy < 32; ++sy) {
        for (int32_t sx = 0; sx < 32; ++sx) {
            const double px = x + (sx + 0.5) / 32.0;
            const double py = y + (sy + 0.5) / 32.0;
            if (py < 10.0 + px * 40.0 / 64.0) ++inside;
        }
    }
    return inside / 1024.0;
}

GLuint makeTargetTexture() {
    GLDispatch& api = gl();
    GLuint texture = 0;
    api.GenTextures(1, &texture);
    api.BindTexture(GL_TEXTURE_2D, texture);
    api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTargetSize, kTargetSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

// Draws the edge's covered side in white into the bound set, at its scale.
void drawEdge(const GLFramebuffer& framebuffer) {
    GLDispatch& api = gl();
    api.ClearColor(0, 0, 0, 0);
    api.Clear(GL_COLOR_BUFFER_BIT);
    const float s = framebuffer.scale();
    // A triangle whose long side runs along the edge far past the target.
    const std::array<float, 6> xy{-640.0f * s, (10.0f - 400.0f) * s, 704.0f * s, (50.0f + 400.0f) * s,
                                   704.0f * s, -2000.0f * s};
    drawSolidTriangle(xy, framebuffer.renderWidth(), framebuffer.renderHeight(), {1, 1, 1, 1});
}

struct EdgeCase {
    const char* what;
    bool es2WithoutBlit;
    int32_t level;
    MultisampleMode mode;
    double maxError;   // per pixel, in coverage
    bool antialiased;  // edge pixels between 0 and 1 exist
    ResolveStepKind step;
};

TEST(GLFramebufferResolve, EdgesCloseToExactCoverage) {
    const EdgeCase cases[] = {
        {"no anti-aliasing", false, 0, {}, 1.0, false, ResolveStepKind::Blit},
        {"4x multisampled", false, 2, {2, 4, 0, 0, false}, 0.3, true, ResolveStepKind::Blit},
        {"2x2 supersampled by blit", false, 1, {1, 0, 0, 4, false}, 0.3, true, ResolveStepKind::Blit},
        {"2x2 supersampled by the quad program", true, 1, {1, 0, 0, 4, false}, 0.3, true, ResolveStepKind::QuadDraw},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        DirectDevice device(32, 32, false, [&] {
            if (!c.es2WithoutBlit) return;
            gl().overrideString(GL_VERSION, "OpenGL ES 2.0");
            gl().overrideString(GL_EXTENSIONS, "GL_OES_framebuffer_object GL_OES_packed_depth_stencil");
        });
        LUMIO_REQUIRE_GL(device.host);
        ASSERT_TRUE(device.context->initialize());
        device.context->platformContext()->caps().levelTables[0][static_cast<size_t>(c.level)] = c.mode;
        std::unique_ptr<GLFramebuffer> framebuffer = device.context->acquireFramebuffer(false, kTargetSize, kTargetSize);
        const GLuint texture = makeTargetTexture();
        framebuffer->attachTexture(texture, kTargetSize, kTargetSize, false);
        framebuffer->setLevel(c.level);
        ASSERT_TRUE(framebuffer->bind(nullptr, true));
        if (c.level > 0) {
            ASSERT_EQ(framebuffer->steps().size(), 1u);
            EXPECT_EQ(framebuffer->steps()[0].kind, c.step);
        } else {
            EXPECT_TRUE(framebuffer->steps().empty()) << "the texture is drawn into directly";
        }
        drawEdge(*framebuffer);
        ASSERT_TRUE(framebuffer->resolve(nullptr));
        const std::vector<uint8_t> pixels = readTexture(texture, kTargetSize, kTargetSize);
        double worst = 0.0;
        int32_t partial = 0;
        for (int32_t y = 0; y < kTargetSize; ++y) {
            for (int32_t x = 0; x < kTargetSize; ++x) {
                const double got = pixels[(static_cast<size_t>(y) * kTargetSize + static_cast<size_t>(x)) * 4] / 255.0;
                worst = std::max(worst, std::abs(got - edgeCoverage(x, y)));
                if (got > 0.02 && got < 0.98) ++partial;
            }
        }
        EXPECT_LE(worst, c.maxError);
        EXPECT_EQ(partial > 0, c.antialiased) << partial << " partly covered pixels";
        device.context->returnFramebuffer(std::move(framebuffer));
        gl().DeleteTextures(1, &texture);
    }
}

TEST(GLFramebufferResolve, FailuresLeaveNothingBehind) {
    DirectDevice device(32, 32, false, [] {
        gl().overrideString(GL_VERSION, "OpenGL ES 2.0");
        gl().overrideString(GL_EXTENSIONS, "GL_OES_framebuffer_object GL_OES_packed_depth_stencil");
    });
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    device.context->platformContext()->caps().levelTables[0][1] = {1, 0, 0, 4, false};
    const GLuint texture = makeTargetTexture();

    // An attachment that runs out of memory: the set is released and binding fails.
    std::unique_ptr<GLFramebuffer> framebuffer = device.context->acquireFramebuffer(false, kTargetSize, kTargetSize);
    framebuffer->attachTexture(texture, kTargetSize, kTargetSize, false);
    framebuffer->setLevel(1);
    gl().resetCounts();
    gl().injectErrorAfter(GLCall::FramebufferTexture2D, GL_OUT_OF_MEMORY);
    EXPECT_FALSE(framebuffer->bind(nullptr, true));
    EXPECT_TRUE(framebuffer->dirty());
    EXPECT_EQ(gl().calls(GLCall::GenFramebuffers), gl().calls(GLCall::DeleteFramebuffers));
    EXPECT_EQ(gl().calls(GLCall::GenTextures), gl().calls(GLCall::DeleteTextures));

    // The next bind builds it; a downsample program that does not link fails the resolve cleanly.
    ASSERT_TRUE(framebuffer->bind(nullptr, true));
    ASSERT_EQ(framebuffer->steps().at(0).kind, ResolveStepKind::QuadDraw);
    gl().resetCounts();
    gl().overrideStatus(GL_LINK_STATUS, GL_FALSE);
    EXPECT_FALSE(framebuffer->resolve(nullptr));
    EXPECT_EQ(gl().calls(GLCall::DrawArrays), 0u);
    EXPECT_EQ(gl().calls(GLCall::CreateProgram), gl().calls(GLCall::DeleteProgram));
    EXPECT_EQ(gl().calls(GLCall::CreateShader), gl().calls(GLCall::DeleteShader));
    EXPECT_TRUE(framebuffer->resolve(nullptr)) << "the program links on the next attempt";

    // A zero-sized target cannot be built.
    framebuffer->setOffscreenSize(0, 16);
    EXPECT_FALSE(framebuffer->bind(nullptr, true));
    gl().DeleteTextures(1, &texture);
}

TEST(GLFramebufferPool, AcquireKeepsTheSetThatWastesLeast) {
    DirectDevice device(32, 32);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    std::vector<std::unique_ptr<GLFramebuffer>> sets;
    for (int32_t size : {64, 256, 128}) {
        auto set = device.context->acquireFramebuffer(false, size, size);
        ASSERT_TRUE(set->bind(nullptr, false));
        sets.push_back(std::move(set));
    }
    GLFramebuffer* medium = sets[2].get();
    for (auto& set : sets) device.context->returnFramebuffer(std::move(set));
    EXPECT_EQ(device.context->pooledFramebuffers(), 3u);
    auto taken = device.context->acquireFramebuffer(false, 120, 120);
    EXPECT_EQ(taken.get(), medium) << "128 x 128 fits 120 x 120 with the least waste";
    EXPECT_EQ(device.context->pooledFramebuffers(), 2u);
    auto cpu = device.context->acquireFramebuffer(true, 16, 16);
    EXPECT_EQ(device.context->pooledFramebuffers(), 2u) << "no set was built for the CPU path";
}

}  // namespace
}  // namespace lumio::test
