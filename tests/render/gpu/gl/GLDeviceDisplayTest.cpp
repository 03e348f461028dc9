// The "direct" display context end to end: a stage window paints into the writable stage texture,
// present draws it into the layer, and the frame read back is compared with the same scene painted
// into a plain CPU surface. Also the context's cached state, its error reporting and context loss.
#include <gtest/gtest.h>

#include "../../window/support/StandInTree.h"
#include "../../window/support/WindowFakes.h"
#include "render/gpu/gl/GLFramebuffer.h"
#include "render/gpu/gl/LayerGPUContext.h"
#include "render/gpu/gl/OpenGLDirectDisplayContext.h"
#include "support/GLTestHost.h"
#include "support/TestDevices.h"
#include "support/GLTestDrawing.h"
#if LUMIO_HAVE_CAIRO
#include "../../software/support/CairoOracle.h"
#endif

namespace lumio::test {
namespace {

constexpr int32_t kStageWidth = 96;
constexpr int32_t kStageHeight = 72;
constexpr uint32_t kStageColour = 0x20a0f0;

// The same few shapes on a stage, shown through any display context.
struct StageScene {
    explicit StageScene(DisplayContext& context) : window(&player) {
        window.setTree(&tree);
        window.setView(&view);
        window.setDisplayContext(&context);
        window.bindRootPlayer();
        window.setBackgroundColor(kStageColour, -1);
        window.setStageMatrix({0, kStageWidth * 20, 0, kStageHeight * 20}, view.viewRect(), 2, kScaleModeShowAll);
        StandInNode& ring = tree.add();
        ring.shapes.push_back({ellipsePath(0, 0, 14, 10), 0xffc02040});
        ring.moveTo(20, 20);
        triangle = &tree.add();
        triangle->shapes.push_back({polygonPath({{0, 0}, {30.5, 4.25}, {9.75, 26}}), 0xc0208000});
        triangle->moveTo(50, 30);
    }
    // Paints a frame and answers the rectangles it repainted.
    std::vector<SRECT> frame() {
        window.requestCalc();
        window.render();
        SRECT out[DirtyRectList::kCapacity];
        const int32_t count = window.takeCompositorDirty(out);
        return std::vector<SRECT>(out, out + count);
    }

    FakePlayer player;
    FakeView view{{0, kStageWidth, 0, kStageHeight}};
    StandInTree tree;
    DisplayList window;
    StandInNode* triangle = nullptr;
};

// A presented RGBA pixel against a premultiplied ARGB surface pixel.
uint32_t argbToRgba(uint32_t argb) {
    return ((argb >> 16) & 0xff) | (argb & 0xff00) | ((argb & 0xff) << 16) | (argb & 0xff000000u);
}

TEST(GLDirectPresent, StageWindowFrameEqualsItsCpuSurface) {
    DirectDevice device(kStageWidth, kStageHeight, true);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    ASSERT_TRUE(device.context->retainedBacking());
    FakeContext reference(kStageWidth, kStageHeight);
    StageScene cpu(reference);
    StageScene direct(*device.context);

    // The first frame: everything.
    cpu.frame();
    device.view.dirty = direct.frame();
    device.context->present();
    ASSERT_EQ(device.host.frames, 1);
    const auto compareAll = [&](const char* when) {
        const std::vector<uint32_t> expected = surfaceArgb(reference.surface());
        for (int32_t y = 0; y < kStageHeight; ++y) {
            for (int32_t x = 0; x < kStageWidth; ++x) {
                ASSERT_EQ(device.host.pixel(x, y), argbToRgba(expected[static_cast<size_t>(y * kStageWidth + x)]))
                    << when << " at " << x << "," << y;
            }
        }
    };
    compareAll("first frame");
#if LUMIO_HAVE_CAIRO
    // And so within the rasteriser's tolerance of cairo's drawing of the scene.
    std::vector<uint32_t> presented(static_cast<size_t>(kStageWidth) * kStageHeight);
    for (int32_t y = 0; y < kStageHeight; ++y) {
        for (int32_t x = 0; x < kStageWidth; ++x) {
            const uint32_t rgba = device.host.pixel(x, y);
            presented[static_cast<size_t>(y * kStageWidth + x)] =
                ((rgba & 0xff) << 16) | (rgba & 0xff00) | ((rgba >> 16) & 0xff) | (rgba & 0xff000000u);
        }
    }
    constexpr int32_t kFactor = 4;
    const SceneTarget target{kStageWidth, kStageHeight, 2, kFactor, kStageColour};
    const auto cairo = cairoPaint(devicePaths(direct.tree.nodes(), direct.window.stageMatrix(), kFactor), target);
    const ImageComparison c = compareImages(presented, cairo, kStageWidth, kStageHeight);
    EXPECT_LE(c.maxInteriorDiff, 1);
    EXPECT_LE(c.maxEdgeDiff, 2 * 255 / (2 * kFactor) + 2 + 9);
    EXPECT_GE(c.psnr, 35.0);
#endif

    // A move repaints, uploads and redraws only its rectangles; the frame still equals the CPU's.
    cpu.triangle->moveTo(52, 31);
    direct.triangle->moveTo(52, 31);
    cpu.frame();
    GLWritableTextureSurface& stage = *device.context->stageTexture();
    const uint64_t rowsBefore = stage.uploadedRows();
    gl().resetCounts();
    device.view.dirty = direct.frame();
    const uint64_t uploads = gl().calls(GLCall::TexSubImage2D);
    ASSERT_FALSE(device.view.dirty.empty());
    int32_t dirtyRows = 0;
    for (const SRECT& r : device.view.dirty) dirtyRows += r.ymax - r.ymin;
    EXPECT_EQ(uploads, 1u);
    EXPECT_LE(stage.uploadedRows() - rowsBefore, static_cast<uint64_t>(dirtyRows));
    EXPECT_LT(stage.uploadedRows() - rowsBefore, static_cast<uint64_t>(kStageHeight));
    gl().resetCounts();
    device.context->present();
    EXPECT_EQ(gl().calls(GLCall::DrawElements), device.view.dirty.size()) << "one quad per changed rectangle";
    EXPECT_EQ(gl().calls(GLCall::TexSubImage2D), 0u) << "present uploads nothing";
    compareAll("after the move");
}

TEST(GLGpuPresent, MultisampledDefaultTargetResolvesIntoTheLayer) {
    // The "gpu" kind with a render state asking for 4x anti-aliasing: the default target is a
    // multisampled framebuffer, blitted into the layer at present. A slanted edge drawn into it shows
    // partly covered pixels; the direct kind, whose display list renders on the CPU, never does.
    GpuDevice device(64, 64);
    LUMIO_REQUIRE_GL(device.host);
    device.view.factor = 4;
    ASSERT_TRUE(device.context->initialize());
    if (device.context->platformContext()->caps().levelTables[1][2].colourSamples < 4) {
        GTEST_SKIP() << "the driver offers no 4-sample mode";
    }
    EXPECT_EQ(device.context->antialiasLevel(), 2);
    ASSERT_TRUE(device.context->offscreenActive());
    const GLFramebuffer& target = *device.context->offscreenFramebuffer();
    // Until a frame shows content the target is single-sampled and resolves nothing; the first
    // one that does takes the level's samples.
    EXPECT_EQ(target.builtLevel(), 0);
    EXPECT_TRUE(target.steps().empty());
    ASSERT_TRUE(device.context->takeContentSamples());
    EXPECT_FALSE(device.context->takeContentSamples()) << "taken once";
    ASSERT_TRUE(device.context->bindDefaultTarget(false, nullptr, true, false));
    EXPECT_EQ(target.builtLevel(), 2);
    ASSERT_EQ(target.steps().size(), 1u);
    EXPECT_EQ(target.steps()[0].kind, ResolveStepKind::Blit);
    EXPECT_EQ(target.steps()[0].destination, target.framebufferCount()) << "resolved into the window's framebuffer";
    ASSERT_TRUE(device.context->bindDefaultTarget(false, nullptr, true, false));
    gl().ClearColor(0, 0, 0, 1);
    gl().Clear(GL_COLOR_BUFFER_BIT);
    drawSolidTriangle({-640, -390, 704, 450, 704, -2000}, 64, 64, {1, 1, 1, 1});
    gl().resetCounts();
    device.context->present();
    EXPECT_EQ(gl().calls(GLCall::BlitFramebuffer), 1u);
    ASSERT_EQ(device.host.frames, 1);
    int32_t partial = 0;
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            const uint32_t red = device.host.pixel(x, y) & 0xff;
            if (red > 5 && red < 250) ++partial;
        }
    }
    EXPECT_GT(partial, 32) << "the edge is anti-aliased along its length";

    DirectDevice direct(64, 64);
    direct.view.factor = 4;
    ASSERT_TRUE(direct.context->initialize());
    EXPECT_TRUE(direct.context->offscreenFramebuffer()->steps().empty());
}

TEST(GLGpuPresent, DirtyRectanglesAloneReachAWindowThatKeepsItsPixels) {
    // Two frames into the 4x target: the first fills it red, the second redraws only its two dirty
    // rectangles blue. A window that keeps its pixels takes just those rectangles (a colour put into
    // it between the frames stays everywhere else, between the rectangles too); a window that keeps
    // nothing is poisoned after each present and takes the whole picture, whose pixels outside the
    // rectangles are still the first frame's.
    struct Case {
        bool retained;
        uint32_t outside;
    };
    constexpr uint32_t kRed = 0xff0000ff;
    constexpr uint32_t kGreen = 0xff00ff00;
    constexpr uint32_t kBlue = 0xffff0000;
    for (const Case& c : {Case{true, kGreen}, Case{false, kRed}}) {
        SCOPED_TRACE(c.retained ? "retained" : "not retained");
        GpuDevice device(64, 64, c.retained);
        LUMIO_REQUIRE_GL(device.host);
        device.view.factor = 4;
        ASSERT_TRUE(device.context->initialize());
        if (device.context->platformContext()->caps().levelTables[1][2].colourSamples < 4) {
            GTEST_SKIP() << "the driver offers no 4-sample mode";
        }
        ASSERT_EQ(device.context->retainedBacking(), c.retained);
        ASSERT_TRUE(device.context->takeContentSamples());
        GLDispatch& api = gl();
        const auto fill = [&](const SRECT& r, float red, float green, float blue) {
            api.Enable(GL_SCISSOR_TEST);
            api.Scissor(r.xmin, 64 - r.ymax, r.xmax - r.xmin, r.ymax - r.ymin);
            api.ClearColor(red, green, blue, 1);
            api.Clear(GL_COLOR_BUFFER_BIT);
            api.Disable(GL_SCISSOR_TEST);
        };
        const SRECT whole{0, 64, 0, 64};
        ASSERT_TRUE(device.context->bindDefaultTarget(false, nullptr, true, false));
        fill(whole, 1, 0, 0);
        device.view.dirty = {whole};
        device.context->present();
        ASSERT_EQ(device.host.pixel(30, 30), kRed);
        if (c.retained) {
            api.BindFramebuffer(GL_FRAMEBUFFER, device.context->platformContext()->windowFramebuffer());
            fill(whole, 0, 1, 0);
            device.context->forceFramebufferRebind();
        }
        const std::vector<SRECT> dirty{{4, 12, 4, 12}, {40, 60, 30, 50}};
        ASSERT_TRUE(device.context->bindDefaultTarget(false, nullptr, true, false));
        for (const SRECT& r : dirty) fill(r, 0, 0, 1);
        device.view.dirty = dirty;
        api.resetCounts();
        device.context->present();
        EXPECT_EQ(api.calls(GLCall::BlitFramebuffer), c.retained ? dirty.size() : 1u);
        for (int32_t y = 0; y < 64; ++y) {
            for (int32_t x = 0; x < 64; ++x) {
                const bool inside = std::any_of(dirty.begin(), dirty.end(), [&](const SRECT& r) {
                    return x >= r.xmin && x < r.xmax && y >= r.ymin && y < r.ymax;
                });
                ASSERT_EQ(device.host.pixel(x, y), inside ? kBlue : c.outside) << x << "," << y;
            }
        }
    }
}

TEST(GLDirectPresent, LetterboxedStageIsScaledIntoTheView) {
    // A 64 x 48 stage shown twice as large in a 128 x 128 view, with bands of 16 rows above and below.
    DirectDevice device(128, 128);
    LUMIO_REQUIRE_GL(device.host);
    device.view.content = {0, 64, 0, 48};
    device.view.shown = {0, 128, 16, 112};
    device.view.background = 0x102030;
    ASSERT_TRUE(device.context->initialize());
    GLWritableTextureSurface& stage = *device.context->stageTexture();
    const SRECT content{0, 64, 0, 48};
    ASSERT_TRUE(stage.lock(&content));
    for (int32_t y = 0; y < 48; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(stage.lockedBits() + static_cast<ptrdiff_t>(stage.rowBytes()) * y);
        for (int32_t x = 0; x < 64; ++x) row[x] = 0xff000000u | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 5);
    }
    stage.unlock();
    device.view.dirty = {content};
    device.context->present();
    ASSERT_EQ(device.host.frames, 1);
    for (int32_t y = 0; y < 128; ++y) {
        for (int32_t x = 0; x < 128; x += 7) {
            uint32_t expected = argbToRgba(0xff102030u);
            if (y >= 16 && y < 112) {
                const int32_t sx = x / 2;
                const int32_t sy = (y - 16) / 2;
                expected = argbToRgba(0xff000000u | static_cast<uint32_t>(sx * 4) << 16 | static_cast<uint32_t>(sy * 5));
            }
            ASSERT_EQ(device.host.pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(GLDirectPresent, NonRetainedLayerIsPoisonedAfterPresent) {
    DirectDevice device(32, 32);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    EXPECT_FALSE(device.context->retainedBacking());
    device.context->present();
    ASSERT_EQ(device.host.frames, 1);
    EXPECT_EQ(device.host.pixel(5, 5), 0u) << "the empty stage texture replaces the window's pixels";
    // Reading the layer without drawing shows the poison.
    GLint framebuffer = 0;
    gl().GetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    uint32_t pixel = 0;
    gl().BindFramebuffer(GL_FRAMEBUFFER, device.context->platformContext()->windowFramebuffer());
    gl().ReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    EXPECT_EQ(pixel, LayerGPUContext::kPoisonRgba);
}

TEST(GLDisplayContextState, AntialiasFactorsMapToLevels) {
    struct Case {
        int32_t factor;
        int32_t maxLevel;
        int32_t level;
    };
    const Case cases[] = {{1, 2, 0}, {2, 2, 1}, {4, 2, 2}, {16, 2, 2}, {4, 1, 1}};
    for (const Case& c : cases) {
        DirectDevice device(32, 32);
        LUMIO_REQUIRE_GL(device.host);
        device.context->platformContext()->caps().maxAntialiasLevel = c.maxLevel;
        ASSERT_TRUE(device.context->setAntialiasLevel(c.factor, false));
        EXPECT_EQ(device.context->antialiasLevel(), c.level) << "factor " << c.factor << " max " << c.maxLevel;
    }
}

TEST(GLDisplayContextState, ErrorsScissorHoldersAndTelemetry) {
    DirectDevice device(64, 64);
    LUMIO_REQUIRE_GL(device.host);
    device.view.telemetry = true;
    gl().overrideString(GL_VENDOR, nullptr);
    ASSERT_TRUE(device.context->initialize());
    EXPECT_EQ(device.view.metrics[".platform.gpu.kind"], "opengles2");
    EXPECT_EQ(device.view.metrics[".platform.gpu.vendor"], "unknown");
    EXPECT_FALSE(device.view.metrics[".platform.gpu.renderer"].empty());
    gl().clearOverrides();

    // Out of memory is reported once however often it is drained.
    for (int round = 0; round < 2; ++round) {
        gl().injectErrorAfter(GLCall::Flush, GL_OUT_OF_MEMORY);
        gl().Flush();
        EXPECT_EQ(device.context->drainGLErrors(), static_cast<GLenum>(GL_OUT_OF_MEMORY));
    }
    EXPECT_EQ(device.view.outOfMemoryReports, 1);

    // Logical scaling doubles the scissor of a 1024 x 768 target on a 2048 x 1536 surface.
    DirectDevice big(2048, 1536);
    big.context->setLogicalTarget(1024, 768, true);
    ASSERT_TRUE(big.context->initialize());
    big.context->setLogicalTarget(1024, 768, true);
    const SRECT rect{10, 110, 20, 70};
    big.context->setScissor(&rect);
    std::array<GLint, 4> box{};
    gl().GetIntegerv(GL_SCISSOR_BOX, box.data());
    EXPECT_EQ(box, (std::array<GLint, 4>{20, 40, 200, 100}));

    // Present resets the GL state only after another holder took the lock.
    device.context->present();
    gl().resetCounts();
    device.context->present();
    EXPECT_EQ(gl().calls(GLCall::UseProgram) > 0 && gl().calls(GLCall::CullFace) == 0, true)
        << "two presents in a row keep the state";
    { DisplayGPULock::Scope other(device.context->lock(), &big, GPULockReason::Present); }
    gl().resetCounts();
    device.context->present();
    EXPECT_EQ(gl().calls(GLCall::CullFace), 1u) << "another holder in between resets it";

    // The stage texture's lock and upload are telemetry spans, and a present is one around the swap.
    device.view.spans.clear();
    ASSERT_TRUE(device.context->stageTexture()->lock());
    device.context->stageTexture()->unlock();
    device.context->present();
    EXPECT_EQ(device.view.spans, (std::vector<std::string>{"+.rend.gl.lock", "-.rend.gl.lock", "+.rend.gl.unlock",
                                                           "-.rend.gl.unlock", "+.rend.screen", "+.rend.gl.swap",
                                                           "-.rend.gl.swap", "-.rend.screen"}));
}

TEST(GLDisplayContextState, ResizeReconfiguresWithoutRestoringForASizeChange) {
    DirectDevice device(64, 48);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    EXPECT_FALSE(device.context->needsReconfigure(64, 48));
    EXPECT_TRUE(device.context->needsReconfigure(80, 48)) << "the stage surface is smaller than asked";
    // The layer grows: size bits only, so nothing is chosen again and no resource restores.
    device.host.description.width = 80;
    device.host.description.height = 60;
    EXPECT_TRUE(device.context->needsReconfigure(80, 60));
    gl().resetCounts();
    ASSERT_TRUE(device.context->reconfigure(80, 60));
    EXPECT_EQ(device.view.restores, 0);
    EXPECT_EQ(device.context->width(), 80);
    EXPECT_EQ(device.context->height(), 60);
    EXPECT_EQ(device.context->stageSurface()->width(), 80);
    EXPECT_NE(device.context->stageTexture()->textureName(), 0u);
    device.context->present();
    EXPECT_EQ(device.host.frameWidth, 80);
    EXPECT_EQ(device.host.frameHeight, 60);
    // A new surface generation re-chooses and restores every resource.
    device.host.description.generation = 7;
    ASSERT_TRUE(device.context->reconfigure(80, 60));
    EXPECT_EQ(device.view.restores, 1);
    EXPECT_NE(device.context->stageTexture()->textureName(), 0u);
}

TEST(GLDisplayContextLoss, ResourcesRestoreAndTheNextFrameIsIdentical) {
    DirectDevice device(kStageWidth, kStageHeight);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    StageScene direct(*device.context);
    device.view.dirty = direct.frame();
    device.context->present();
    const std::vector<uint8_t> before = device.host.frame;

    ASSERT_TRUE(device.context->loseAndRestoreContext([&] { return device.host.replaceContext(); }));
    EXPECT_NE(device.context->stageTexture()->textureName(), 0u);
    device.view.dirty.clear();
    device.context->present();
    EXPECT_EQ(device.host.frame, before);
}

TEST(GLDisplayContextLoss, WithoutPlatformEverythingFails) {
    GLTestHost host(32, 32);
    LUMIO_REQUIRE_GL(host);
    GLTestView view(32, 32);
    host.refuseDescription = true;
    OpenGLDirectDisplayContext context(view, std::make_unique<LayerGPUContext>(host), 32, 32);
    EXPECT_EQ(context.platformContext(), nullptr);
    EXPECT_FALSE(context.initialize());
    EXPECT_FALSE(context.reconfigure(64, 64));
    context.present();
    EXPECT_EQ(host.frames, 0);
}

}  // namespace
}  // namespace lumio::test
