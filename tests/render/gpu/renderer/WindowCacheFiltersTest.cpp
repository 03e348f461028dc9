// A stage window whose display context offers the GL render interface filters its cached nodes on
// the GPU: the frame equals the one filtered by the CPU filters, a filter without a GPU effect
// falls back to the CPU, as does a cache the GPU cannot take, and a single filter refilters a small
// redraw on the CPU.
#include <gtest/gtest.h>

#include "../../window/support/StandInTree.h"
#include "../../window/support/WindowFakes.h"
#include "render/filters/NativeColorMatrixFilter.h"
#include "render/filters/NativeDropShadowFilter.h"
#include "render/filters/NativeShaderFilter.h"
#include "support/RendererDevice.h"

namespace lumio::test {
namespace {

constexpr int32_t kCacheFilterStageSize = 64;
// A colour matrix keeping only the alpha: the content turns black.
constexpr NativeColorMatrixFilter::Matrix kAlphaOnly{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};

// A stage with a shape below and a cached pair of shapes, filtered by a chain.
struct FilteredCacheStage {
    FilteredCacheStage(GpuRenderInterface* gpu, const std::vector<const BitmapFilter*>& filters)
        : context(kCacheFilterStageSize, kCacheFilterStageSize), window(&player) {
        context.gpu = gpu;
        window.setTree(&tree);
        window.setView(&view);
        window.setDisplayContext(&context);
        window.bindRootPlayer();
        window.setBackgroundColor(0xe0f0d0, -1);
        window.setStageMatrix({0, kCacheFilterStageSize * 20, 0, kCacheFilterStageSize * 20}, view.viewRect(), 2,
                              kScaleModeShowAll);
        StandInNode& below = tree.add();
        below.shapes.push_back({polygonPath({{0, 0}, {30, 0}, {30, 40}, {0, 40}}), 0xff3060a0});
        below.moveTo(6, 4);
        StandInNode& cached = tree.add();
        // Asymmetric content, so that a flipped or misplaced output shows.
        cached.shapes.push_back({polygonPath({{0, 0}, {18, 0}, {18, 6}, {0, 6}}), 0xffc08040});
        cached.shapes.push_back({polygonPath({{2, 6}, {8, 6}, {8, 20}, {2, 20}}), 0xc02090e0});
        cached.moveTo(20, 16);
        cached.filterList = filters;
        CacheReasons reasons;
        reasons.reasons = kCacheFilters;
        tree.setCacheReasons(cached, window, reasons);
    }
    std::vector<uint32_t> frame() {
        window.requestCalc();
        window.render();
        window.clearCompositorDirty();
        return surfaceArgb(context.surface());
    }
    [[nodiscard]] const CacheTarget& target() { return *tree.node(1).cache; }

    FakePlayer player;
    FakeView view{{0, kCacheFilterStageSize, 0, kCacheFilterStageSize}};
    FakeContext context;
    StandInTree tree;
    DisplayList window;
};

TEST(WindowCacheFilters, TheGpuFiltersACachedNodeAsTheCpuDoes) {
    GpuDevice device(kCacheFilterStageSize, kCacheFilterStageSize);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    attachGLRenderInterface(*device.context);
    GpuRenderInterface* gpu = device.context->renderInterface();
    ASSERT_NE(gpu, nullptr);

    NativeDropShadowFilter shadow;
    // Straight down by whole pixels and unblurred: the GPU's blur and fractional offsets are its
    // own approximations of the CPU's (compared in the effects' own tests).
    shadow.setDistance(2.0);
    shadow.setAngleDegrees(90.0);
    shadow.setBlurX(0.0);
    shadow.setBlurY(0.0);
    shadow.setColor(0x202040);
    NativeColorMatrixFilter swap;
    swap.setMatrix({0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0});
    const std::vector<const BitmapFilter*> chain{&shadow, &swap};
    FilteredCacheStage onCpu(nullptr, chain);
    FilteredCacheStage onGpu(gpu, chain);
    const std::vector<uint32_t> expected = onCpu.frame();
    gl().resetCounts();
    const std::vector<uint32_t> got = onGpu.frame();
    EXPECT_EQ(gl().calls(GLCall::ReadPixels), 1u) << "the chain ran once on the GPU and was read back";
    EXPECT_EQ(onGpu.target().filterWidth, onCpu.target().filterWidth);
    // Every pass reads its texels whole (none is blurred or scaled): the frames differ only by the
    // colour matrix's rounding, the shadow's edge columns included.
    EXPECT_LE(largestDifference(got, expected), 1);
    // The shadow and the swap show: the frame is not the unfiltered one.
    FilteredCacheStage plain(nullptr, {});
    EXPECT_GT(largestDifference(plain.frame(), got), 40);

    // A change inside the cache refilters the whole chain on the GPU; the frames still agree.
    onCpu.tree.node(1).shapes[0].color = 0xff40c080;
    onGpu.tree.node(1).shapes[0].color = 0xff40c080;
    onCpu.tree.node(1).cache->invalidateRect({0, 4 * 8, 0, 4 * 6}, false);
    onGpu.tree.node(1).cache->invalidateRect({0, 4 * 8, 0, 4 * 6}, false);
    const int64_t filteredBefore = onGpu.target().pixelsFiltered;
    gl().resetCounts();
    const std::vector<uint32_t> changed = onGpu.frame();
    EXPECT_EQ(gl().calls(GLCall::ReadPixels), 1u);
    EXPECT_EQ(onGpu.target().pixelsFiltered - filteredBefore,
              static_cast<int64_t>(onGpu.target().filterWidth) * onGpu.target().filterHeight);
    EXPECT_LE(largestDifference(changed, onCpu.frame()), 1);
}

// The cache update runs inside a GPU frame, whose clip leaves the device's scissor set: every pass
// still draws its whole output. A one-pass chain clears nothing first, so a kept scissor cut it to
// the clip and left the rest of the node transparent.
TEST(WindowCacheFilters, AScissorLeftByTheFrameDoesNotCutThePasses) {
    GpuDevice device(kCacheFilterStageSize, kCacheFilterStageSize);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    attachGLRenderInterface(*device.context);
    NativeColorMatrixFilter darken;
    darken.setMatrix(kAlphaOnly);
    FilteredCacheStage onCpu(nullptr, {&darken});
    FilteredCacheStage onGpu(device.context->renderInterface(), {&darken});
    const SRECT corner{0, 2, 0, 2};
    device.context->setScissor(&corner);
    gl().resetCounts();
    EXPECT_EQ(largestDifference(onGpu.frame(), onCpu.frame()), 0);
    EXPECT_EQ(gl().calls(GLCall::ReadPixels), 1u) << "the chain ran on the GPU";
}

// The chain's output target is kept between runs and cleared when begun again, inside the frame
// whose clip left the scissor set: the whole target is cleared, or a translucent refiltered part
// would be drawn over the opaque pixels of the run before.
TEST(WindowCacheFilters, ARefilteredChainKeepsNothingOfTheRunBefore) {
    // Two filters: a redraw refilters the whole chain on the GPU.
    NativeColorMatrixFilter darken;
    darken.setMatrix(kAlphaOnly);
    NativeColorMatrixFilter identity;
    identity.setMatrix({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
    const std::vector<const BitmapFilter*> chain{&darken, &identity};
    GpuDevice device(kCacheFilterStageSize, kCacheFilterStageSize);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    attachGLRenderInterface(*device.context);
    FilteredCacheStage onCpu(nullptr, chain);
    FilteredCacheStage onGpu(device.context->renderInterface(), chain);
    const SRECT corner{0, 2, 0, 2};
    device.context->setScissor(&corner);
    EXPECT_EQ(largestDifference(onGpu.frame(), onCpu.frame()), 0);
    for (FilteredCacheStage* stage : {&onCpu, &onGpu}) {
        stage->tree.node(1).shapes[0].color = 0x40c08040;
        stage->tree.node(1).cache->invalidateRect({0, 4 * 18, 0, 4 * 6}, false);
    }
    device.context->setScissor(&corner);
    gl().resetCounts();
    EXPECT_EQ(largestDifference(onGpu.frame(), onCpu.frame()), 0);
    EXPECT_EQ(gl().calls(GLCall::ReadPixels), 1u) << "the chain ran again on the GPU";
}

TEST(WindowCacheFilters, AFilterWithoutAGpuEffectRunsOnTheCpu) {
    GpuDevice device(kCacheFilterStageSize, kCacheFilterStageSize);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    attachGLRenderInterface(*device.context);
    NativeShaderFilter shader(nullptr);
    NativeColorMatrixFilter swap;
    swap.setMatrix({0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0});
    const std::vector<const BitmapFilter*> chain{&swap, &shader};
    FilteredCacheStage onCpu(nullptr, chain);
    FilteredCacheStage onGpu(device.context->renderInterface(), chain);
    gl().resetCounts();
    EXPECT_EQ(onGpu.frame(), onCpu.frame());
    EXPECT_EQ(gl().calls(GLCall::ReadPixels), 0u);
}

TEST(WindowCacheFilters, ARefusedUploadOrACachePastTheTextureLimitIsFilteredOnTheCpu) {
    for (const bool pastLimit : {false, true}) {
        SCOPED_TRACE(pastLimit ? "past the texture limit" : "upload refused");
        GpuDevice device(kCacheFilterStageSize, kCacheFilterStageSize);
        LUMIO_REQUIRE_GL(device.host);
        ASSERT_TRUE(device.context->initialize());
        constexpr int32_t kSmallTextureLimit = 16;
        if (pastLimit) device.context->platformContext()->caps().maxTextureSize = kSmallTextureLimit;
        attachGLRenderInterface(*device.context);
        NativeColorMatrixFilter swap;
        swap.setMatrix({0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0});
        FilteredCacheStage onCpu(nullptr, {&swap});
        FilteredCacheStage onGpu(device.context->renderInterface(), {&swap});
        if (!pastLimit) gl().injectErrorAfter(GLCall::TexImage2D, GL_OUT_OF_MEMORY);
        gl().resetCounts();
        EXPECT_EQ(onGpu.frame(), onCpu.frame());
        EXPECT_EQ(gl().calls(GLCall::ReadPixels), 0u) << "nothing was read back from the GPU";
        EXPECT_GT(onGpu.target().filterWidth, kSmallTextureLimit);
        gl().clearOverrides();
    }
}

TEST(WindowCacheFilters, ASingleFilterRefiltersOnlyARedrawnPart) {
    GpuDevice device(kCacheFilterStageSize, kCacheFilterStageSize);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    attachGLRenderInterface(*device.context);
    NativeColorMatrixFilter swap;
    swap.setMatrix({0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0});
    FilteredCacheStage onCpu(nullptr, {&swap});
    FilteredCacheStage onGpu(device.context->renderInterface(), {&swap});
    gl().resetCounts();
    EXPECT_LE(largestDifference(onGpu.frame(), onCpu.frame()), 10);
    EXPECT_EQ(gl().calls(GLCall::ReadPixels), 1u) << "the first output is filtered on the GPU";
    for (FilteredCacheStage* stage : {&onCpu, &onGpu}) {
        stage->tree.node(1).shapes[0].color = 0xff40c080;
        stage->tree.node(1).cache->invalidateRect({0, 4 * 8, 0, 4 * 6}, false);
    }
    const int64_t filteredBefore = onGpu.target().pixelsFiltered;
    gl().resetCounts();
    EXPECT_LE(largestDifference(onGpu.frame(), onCpu.frame()), 10);
    EXPECT_EQ(gl().calls(GLCall::ReadPixels), 0u) << "the redrawn part is filtered on the CPU";
    EXPECT_LT(onGpu.target().pixelsFiltered - filteredBefore,
              static_cast<int64_t>(onGpu.target().filterWidth) * onGpu.target().filterHeight);
}

}  // namespace
}  // namespace lumio::test
