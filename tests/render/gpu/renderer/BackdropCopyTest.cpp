// The copy of a layer's destination that the blend modes reading it sample: by the device's blit,
// by the multisample resolve of devices without a blit (its entry point given here by one that moves
// the scissored pixels as that resolve does), and by a copy of texels from a single-sampled target.
// Each brings the box's pixels and leaves the bindings and the scissor as they were.
#include <gtest/gtest.h>

#include "../gl/support/GLTestDrawing.h"
#include "render/gpu/renderer/GLBackdropCopy.h"
#include "support/RendererDevice.h"

#include <array>
#include <vector>

namespace lumio::test {
namespace {

constexpr int32_t kSide = 16;

// Times the resolve ran, and whether the scissor test was on each time.
int resolves = 0;
bool resolvedScissored = true;

bool scissorTestOn() {
    GLint on = 0;
    gl().GetIntegerv(GL_SCISSOR_TEST, &on);
    return on != 0;
}

// What a device's multisample resolve does: the read framebuffer's pixels inside the scissor box
// into the draw framebuffer's.
void GL_APIENTRY resolveScissoredPixels() {
    ++resolves;
    resolvedScissored = resolvedScissored && scissorTestOn();
    std::array<GLint, 4> box{};
    gl().GetIntegerv(GL_SCISSOR_BOX, box.data());
    gl().Disable(GL_SCISSOR_TEST);
    gl().BlitFramebuffer(box[0], box[1], box[0] + box[2], box[1] + box[3], box[0], box[1], box[0] + box[2],
                         box[1] + box[3], GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl().Enable(GL_SCISSOR_TEST);
}

void GL_APIENTRY blitThroughTheTable(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1,
                                     GLint dy1, GLbitfield mask, GLenum filter) {
    gl().BlitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
}

// A framebuffer of kSide square, multisampled (4 samples) or not, its left half red and its right
// half blue.
struct Destination {
    explicit Destination(bool multisampled) {
        GLDispatch& api = gl();
        api.GenRenderbuffers(1, &colour);
        api.BindRenderbuffer(GL_RENDERBUFFER, colour);
        if (multisampled) {
            api.RenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, kSide, kSide);
        } else {
            api.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSide, kSide);
        }
        api.GenFramebuffers(1, &framebuffer);
        api.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        api.Enable(GL_SCISSOR_TEST);
        for (const auto& [x, red, blue] : {std::array<int, 3>{0, 1, 0}, std::array<int, 3>{kSide / 2, 0, 1}}) {
            api.Scissor(x, 0, kSide / 2, kSide);
            api.ClearColor(static_cast<float>(red), 0, static_cast<float>(blue), 1);
            api.Clear(GL_COLOR_BUFFER_BIT);
        }
    }
    ~Destination() {
        gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl().DeleteFramebuffers(1, &framebuffer);
        gl().DeleteRenderbuffers(1, &colour);
    }
    GLuint colour = 0;
    GLuint framebuffer = 0;
};

TEST(GLBackdropCopyPaths, EachPathBringsTheBoxAndRestoresTheState) {
    RendererDevice d(kSide, kSide);
    LUMIO_REQUIRE_RENDERER(d);
    struct Case {
        const char* name;
        bool multisampled;
        GLBackdropCopy::ResolveEntryPoints entryPoints;
        int resolves;
    };
    const Case cases[] = {
        {"blit from a multisampled target", true, {&blitThroughTheTable, &resolveScissoredPixels}, 0},
        {"resolve without a blit", true, {nullptr, &resolveScissoredPixels}, 1},
        {"texels from a single-sampled target", false, {nullptr, &resolveScissoredPixels}, 0},
        {"texels without a resolve", false, {}, 0},
    };
    const std::array<GLint, 4> box{4, 2, 8, 10};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resolves = 0;
        resolvedScissored = true;
        GLDispatch& api = gl();
        const Destination destination(c.multisampled);
        // The renderer's scissor around the box, which a blit honours.
        api.Enable(GL_SCISSOR_TEST);
        api.Scissor(2, 1, 12, 13);
        while (api.GetError() != GL_NO_ERROR) {
        }
        GLBackdropCopy copy;
        ASSERT_TRUE(copy.copy(box, c.entryPoints));
        EXPECT_EQ(api.GetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_EQ(resolves, c.resolves);
        EXPECT_TRUE(resolvedScissored);
        EXPECT_EQ(copy.copiedPixels(), 80u);
        GLint bound = 0;
        api.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), destination.framebuffer);
        api.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), destination.framebuffer);
        std::array<GLint, 4> scissor{};
        api.GetIntegerv(GL_SCISSOR_BOX, scissor.data());
        EXPECT_EQ(scissor, (std::array<GLint, 4>{2, 1, 12, 13}));
        EXPECT_TRUE(scissorTestOn());
        api.Disable(GL_SCISSOR_TEST);
        // The copy is as large as the box's far corner.
        const int32_t width = box[0] + box[2];
        const std::vector<uint8_t> texels = readTexture(copy.texture(), width, box[1] + box[3]);
        for (GLint y = box[1]; y < box[1] + box[3]; ++y) {
            for (GLint x = box[0]; x < box[0] + box[2]; ++x) {
                const uint8_t* texel = &texels[static_cast<size_t>((y * width + x) * 4)];
                const std::array<uint8_t, 4> expected =
                    x < kSide / 2 ? std::array<uint8_t, 4>{255, 0, 0, 255} : std::array<uint8_t, 4>{0, 0, 255, 255};
                ASSERT_EQ((std::array<uint8_t, 4>{texel[0], texel[1], texel[2], texel[3]}), expected) << x << "," << y;
            }
        }
        copy.release(true);
    }
}

}  // namespace
}  // namespace lumio::test
