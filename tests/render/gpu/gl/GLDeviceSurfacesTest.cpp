// GL texture surfaces: texture sizes, staged uploads, filters, render passes into a texture and
// reading it back, the surface factory of the "gpu" kind, stage capture and the scratch texture.
#include <gtest/gtest.h>

#include <algorithm>

#include "render/bitmap/CopyRect.h"
#include "render/gpu/gl/GLRenderTextureSurface.h"
#include "render/gpu/gl/OpenGLGPUDisplayContext.h"
#include "support/TestDevices.h"
#include "support/GLTestDrawing.h"

#include <thread>

namespace lumio::test {
namespace {

// Walks one device through three matters: how requested sizes become texture sizes, how binds and
// locks turn into GL calls, and how creation fails. The steps share the context's caps and the
// dispatch table's counters, so their order matters.
TEST(GLTextureSurfaces, SizesFiltersAndStagedUploads) {
    DirectDevice device(32, 32);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    struct Case {
        int32_t width;
        int32_t height;
        bool powerOfTwo;
        int32_t textureWidth;
        int32_t textureHeight;
        int32_t sizeFlags;
    };
    // Each side goes up to the next power of two: 100 becomes 128, 40 becomes 64, 65 becomes 128.
    // The first two rows differ only in the powerOfTwo cap and expect the same size, so the cap
    // must not change it. 64 x 32 needs no rounding and so counts as exact.
    const Case cases[] = {{100, 40, true, 128, 64, kTextureSizePadded},
                          {100, 40, false, 128, 64, kTextureSizePadded},
                          {64, 32, false, 64, 32, kTextureSizeExact},
                          {33, 65, true, 64, 128, kTextureSizePadded}};
    for (const Case& c : cases) {
        // The cap belongs to the shared context, not to the surface, so it has to be set before
        // the surface is constructed and created.
        device.context->platformContext()->caps().powerOfTwoTextures = c.powerOfTwo;
        GLTextureSurface surface(*device.context, c.width, c.height, static_cast<uint32_t>(SurfaceFormat::Argb32),
                                 kGLSurfaceFlagNoCpuPixels);
        ASSERT_TRUE(surface.create());
        EXPECT_EQ(surface.textureWidth(), c.textureWidth) << c.width << " x " << c.height;
        EXPECT_EQ(surface.textureHeight(), c.textureHeight);
        EXPECT_EQ(surface.sizeFlags(), c.sizeFlags);
    }
    // The last case leaves the cap true; it is put back so that the rest of the test does not
    // depend on the order of the table.
    device.context->platformContext()->caps().powerOfTwoTextures = false;

    GLTextureSurface surface(*device.context, 64, 32, static_cast<uint32_t>(SurfaceFormat::Argb32),
                             kGLSurfaceFlagNoCpuPixels);
    ASSERT_TRUE(surface.create());
    // Creating the surface may set texture parameters too, so the counts restart here and cover
    // the two binds alone. The second bind asks for the filter already in place and must add no
    // call.
    gl().resetCounts();
    EXPECT_TRUE(surface.bindTexture(0, 2));
    EXPECT_TRUE(surface.bindTexture(0, 2));
    EXPECT_EQ(gl().calls(GLCall::TexParameteri), 2u) << "filter 2 is set once: minification and magnification";

    // A locked rectangle is staged and uploaded at the last unlock, and only that rectangle.
    const SRECT rect{8, 12, 4, 6};
    ASSERT_TRUE(surface.lock(&rect));
    // SRECT holds xmin, xmax, ymin, ymax with exclusive ends, so the rectangle covers columns 8 to
    // 11 and rows 4 and 5.
    for (int32_t y = rect.ymin; y < rect.ymax; ++y) {
        // lockedBits stands for the surface's origin even when only a part is locked, so rows and
        // columns are counted from the surface's corner, not from the rectangle's.
        auto* row = reinterpret_cast<uint32_t*>(surface.lockedBits() + static_cast<ptrdiff_t>(surface.rowBytes()) * y);
        for (int32_t x = rect.xmin; x < rect.xmax; ++x) row[x] = 0xff00ff00u;
    }
    gl().resetCounts();
    surface.unlock();
    EXPECT_EQ(gl().calls(GLCall::TexSubImage2D), 1u);
    EXPECT_EQ(surface.lockedBits(), nullptr) << "the staging buffer is gone";
    const std::vector<uint8_t> pixels = readTexture(surface.textureName(), 64, 32);
    // Texels are four bytes in red, green, blue, alpha order, so + 1 picks green. Column 9 of row
    // 5 was written; column 13 is past the exclusive end at 12 and keeps its zero.
    EXPECT_EQ(pixels[(5 * 64 + 9) * 4 + 1], 255) << "inside the rectangle";
    EXPECT_EQ(pixels[(5 * 64 + 13) * 4 + 1], 0) << "outside it";
    // Lowering the limit to 16 makes an ordinary 64 x 32 surface too large on any driver. It comes
    // last because nothing puts the limit back.
    device.context->platformContext()->caps().maxTextureSize = 16;
    GLTextureSurface tooBig(*device.context, 64, 32, static_cast<uint32_t>(SurfaceFormat::Argb32), 0);
    EXPECT_FALSE(tooBig.create());
}

TEST(GLTextureSurfaces, RenderPassesAndReadBackTopRowFirst) {
    DirectDevice device(32, 32);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    GLRenderTextureSurface surface(*device.context, 32, 32, kGLSurfaceFlagRenderTarget);
    ASSERT_TRUE(surface.create());
    EXPECT_NE(surface.secondTexture(), 0u) << "a render target samples a second texture";
    ASSERT_TRUE(surface.beginRender(nullptr, true));
    GLDispatch& api = gl();
    api.Enable(GL_SCISSOR_TEST);
    // GL counts window rows from the bottom, so y 16 to 31 is the upper half. readPixels has to
    // turn the rows over for this half to come out as rows 0 to 15.
    api.Scissor(0, 16, 32, 16);
    api.ClearColor(1, 0, 0, 1);
    api.Clear(GL_COLOR_BUFFER_BIT);
    api.Scissor(0, 0, 32, 16);
    api.ClearColor(0, 0, 1, 1);
    api.Clear(GL_COLOR_BUFFER_BIT);
    // The scissor box is state of the context, not of the framebuffer; left on, it would go on
    // clipping later clears and draws, whatever target they go to.
    api.Disable(GL_SCISSOR_TEST);
    surface.endRender(nullptr);
    std::vector<uint32_t> pixels(32 * 32);
    ASSERT_TRUE(surface.readPixels(reinterpret_cast<uint8_t*>(pixels.data()), 32 * 4, 0, 0, 32, 32));
    // As a little-endian word 0xffff0000 lies in memory as 00 00 ff ff, so red has to arrive in
    // the third byte. A missing red and blue swap would give 0xff0000ff here, the colour expected
    // at the bottom.
    EXPECT_EQ(pixels[0], 0xffff0000u) << "top row red, in blue-green-red-alpha bytes";
    EXPECT_EQ(pixels[31 * 32], 0xff0000ffu) << "bottom row blue";
    GLTextureSurface plain(*device.context, 8, 8, static_cast<uint32_t>(SurfaceFormat::Argb32), 0);
    ASSERT_TRUE(plain.create());
    GLRenderTextureSurface notTarget(*device.context, 8, 8, 0);
    ASSERT_TRUE(notTarget.create());
    EXPECT_FALSE(notTarget.beginRender(nullptr, true)) << "only render targets take passes";

    // The direct kind's capture is a window onto its stage surface.
    auto capture = device.context->captureStage(SRECT{0, 8, 0, 8});
    ASSERT_NE(capture, nullptr);
    EXPECT_FALSE(capture->ownsStorage());
}

// A render target is GPU-resident: rectangle fills are clears of the texture, and rectangle copies
// reach it as draws of the copied rows, replacing its pixels or composited over them.
TEST(GLTextureSurfaces, ResidentTargetsFillAndTakeCopiesOnTheGpu) {
    DirectDevice device(32, 32);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    GLRenderTextureSurface surface(*device.context, 24, 20, kGLSurfaceFlagRenderTarget);
    ASSERT_TRUE(surface.create());
    ASSERT_NE(surface.accelerated(), nullptr);
    GLRenderTextureSurface notResident(*device.context, 8, 8, 0);
    // create() was not called on this surface: without the render target flag it has no
    // accelerated side to offer, even before it has a texture.
    EXPECT_EQ(notResident.accelerated(), nullptr);

    fillSurfaceRect(&surface, SRECT{0, 24, 0, 20}, 0xff0000ffu);
    // Columns 4 to 9 and rows 2 to 5 turn red. The probes at (9, 5), (10, 5) and (4, 6) check that
    // the right and bottom edges are exclusive.
    fillSurfaceRect(&surface, SRECT{4, 10, 2, 6}, 0xffff0000u);
    auto source = MemoryBitmapSurface::create(8, 8, static_cast<uint32_t>(SurfaceFormat::Argb32));
    ASSERT_NE(source, nullptr);
    // Alpha 128 with green 128 is full green already multiplied by its alpha, so compositing adds
    // the colour as it is and scales only what lies below.
    fillSurfaceRect(source.get(), SRECT{0, 8, 0, 8}, 0x80008000u);
    const CopySource from = CopySource::fromSurface(*source);
    // The seventh argument chooses the mode. With true the source replaces columns 12 to 19 of
    // rows 10 to 17, half-transparent alpha included; with false it is composited over the blue in
    // columns 0 to 7 of rows 12 to 19. The two areas do not overlap, so each result can be probed
    // alone.
    EXPECT_EQ(copyRect(from, surface, SRECT{0, 8, 0, 8}, PixelPoint{12, 10}, nullptr, nullptr, true, nullptr, nullptr), 1);
    EXPECT_EQ(copyRect(from, surface, SRECT{0, 8, 0, 8}, PixelPoint{0, 12}, nullptr, nullptr, false, nullptr, nullptr), 1);

    std::vector<uint32_t> pixels(24 * 20);
    ASSERT_TRUE(surface.readPixels(reinterpret_cast<uint8_t*>(pixels.data()), 24 * 4, 0, 0, 24, 20));
    struct Probe {
        int32_t x, y;
        uint32_t expected;
    };
    // Most probes stand in pairs on both sides of an edge, so a fill or copy that is off by one
    // pixel, or upside down, hits a wrong colour.
    const Probe probes[] = {
        {0, 0, 0xff0000ffu},    {23, 19, 0xff0000ffu}, {4, 2, 0xffff0000u},   {9, 5, 0xffff0000u},
        {10, 5, 0xff0000ffu},   {4, 6, 0xff0000ffu},   {12, 10, 0x80008000u}, {19, 17, 0x80008000u},
        {11, 10, 0xff0000ffu},  {12, 9, 0xff0000ffu},
        // Half-transparent green over opaque blue: blue keeps 255 x (1 - 128/255).
        {0, 12, 0xff00807fu},   {7, 19, 0xff00807fu},  {8, 12, 0xff0000ffu},
    };
    for (const Probe& p : probes) {
        const uint32_t got = pixels[static_cast<size_t>(p.y) * 24 + static_cast<size_t>(p.x)];
        // Channels are compared one at a time, from blue at shift 0 to alpha at shift 24, with a
        // tolerance of 1 because blending on the GPU may round differently. Comparing whole words
        // would turn a rounding step into a failure.
        for (int shift = 0; shift < 32; shift += 8) {
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xff), static_cast<int>((p.expected >> shift) & 0xff), 1)
                << "pixel " << p.x << ", " << p.y << ": " << std::hex << got;
        }
    }
}

// A bitmap's pixels reach a render texture once after the texture is made (again after a
// re-creation): later changes of the bitmap leave what the texture holds alone.
TEST(GLTextureSurfaces, ABitmapsPixelsReachARenderTextureOnce) {
    DirectDevice device(32, 32);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    GLRenderTextureSurface surface(*device.context, 12, 10, kGLSurfaceFlagRenderTarget);
    ASSERT_TRUE(surface.create());
    EXPECT_TRUE(surface.pendingUpload());
    auto bitmap = MemoryBitmapSurface::create(12, 10, static_cast<uint32_t>(SurfaceFormat::Argb32));
    ASSERT_NE(bitmap, nullptr);
    fillSurfaceRect(bitmap.get(), SRECT{0, 12, 0, 10}, 0xff0000ffu);
    fillSurfaceRect(bitmap.get(), SRECT{0, 12, 0, 3}, 0xffff0000u);
    // The lock is held until the end of the test, because describeBitmap asks for lockedBits again
    // at each call.
    ASSERT_TRUE(bitmap->lock());
    const auto describeBitmap = [&] {
        // A fresh view is made for each call since describePixels takes it by reference and can
        // write to it. Code 5 goes with four-byte pixels.
        SurfacePixelView view{5, bitmap->lockedBits(), bitmap->rowBytes()};
        return surface.describePixels(view);
    };
    // Reads the whole texture back for a single texel. The upload counts are checked before it is
    // called, which keeps the GL work of reading out of them.
    const auto texel = [&](int32_t x, int32_t y) {
        std::vector<uint32_t> pixels(12 * 10);
        EXPECT_TRUE(surface.readPixels(reinterpret_cast<uint8_t*>(pixels.data()), 12 * 4, 0, 0, 12, 10));
        return pixels[static_cast<size_t>(y) * 12 + static_cast<size_t>(x)];
    };
    gl().resetCounts();
    // Rows of 16-bit pixels, or shorter than the surface's, would be read past their ends.
    for (const SurfacePixelView& refused : {SurfacePixelView{4, bitmap->lockedBits(), bitmap->rowBytes()},
                                            SurfacePixelView{5, bitmap->lockedBits(), 11 * 4},
                                            SurfacePixelView{5, bitmap->lockedBits(), -11 * 4}}) {
        // Twelve pixels need 48 bytes a row, so 44 is too short whichever way the rows run. The
        // copy is needed because the loop's views are const and describePixels wants one it can
        // change.
        SurfacePixelView view = refused;
        EXPECT_FALSE(surface.describePixels(view)) << view.formatCode << " " << view.rowBytes;
    }
    // A refused view must not use up the single upload: the surface stays pending, so the next
    // good view still goes up.
    EXPECT_TRUE(surface.pendingUpload());
    EXPECT_EQ(gl().calls(GLCall::TexImage2D), 0u);
    EXPECT_TRUE(describeBitmap());
    EXPECT_EQ(gl().calls(GLCall::TexImage2D), 1u) << "the bitmap goes up in one upload";
    EXPECT_FALSE(surface.pendingUpload());
    EXPECT_EQ(texel(0, 0), 0xffff0000u) << "the bitmap's top rows are the texture's top rows";
    EXPECT_EQ(texel(11, 2), 0xffff0000u);
    EXPECT_EQ(texel(0, 3), 0xff0000ffu);
    EXPECT_EQ(texel(11, 9), 0xff0000ffu);

    fillSurfaceRect(bitmap.get(), SRECT{0, 12, 0, 10}, 0xff00ff00u);
    gl().resetCounts();
    // Success here means that the view was acceptable, not that anything was uploaded; the count
    // that follows tells the two apart.
    EXPECT_TRUE(describeBitmap());
    EXPECT_EQ(gl().calls(GLCall::TexImage2D), 0u) << "the second change is not uploaded";
    EXPECT_EQ(texel(0, 0), 0xffff0000u);

    // A surface made again (as after a context loss) takes the bitmap's pixels once more.
    surface.destroy();
    ASSERT_TRUE(surface.create());
    // The bitmap has been green since the second fill, while the destroyed texture was still red
    // and blue. Green in the texture therefore proves a new upload.
    EXPECT_TRUE(describeBitmap());
    EXPECT_EQ(texel(5, 5), 0xff00ff00u);
    bitmap->unlock();
}

// Describing a texture surface's own pixels only reads them: the whole-surface lock's unwritten
// staging buffer does not reach the texture.
TEST(GLTextureSurfaces, DescribingOwnPixelsLeavesTheTextureAlone) {
    DirectDevice device(32, 32);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    constexpr int32_t kWidth = 64, kHeight = 48;
    const SRECT whole{0, kWidth, 0, kHeight};
    GLRenderTextureSurface target(*device.context, kWidth, kHeight, kGLSurfaceFlagRenderTarget);
    ASSERT_TRUE(target.create());
    fillSurfaceRect(&target, whole, 0xffff0000u);
    GLTextureSurface plain(*device.context, kWidth, kHeight, static_cast<uint32_t>(SurfaceFormat::Argb32),
                           kGLSurfaceFlagNoCpuPixels);
    ASSERT_TRUE(plain.create());
    // The lock covers the whole surface, so every staged row is written before the unlock uploads
    // it; a row left unwritten would go up with whatever the staging buffer held.
    ASSERT_TRUE(plain.lock(&whole));
    for (int32_t y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(plain.lockedBits() + static_cast<ptrdiff_t>(plain.rowBytes()) * y);
        std::fill_n(row, kWidth, 0xff00ff00u);
    }
    plain.unlock();
    for (BitmapSurface* surface : {static_cast<BitmapSurface*>(&target), static_cast<BitmapSurface*>(&plain)}) {
        // Nothing is put into the view, so the surface describes its own pixels here; a view that
        // already carries bits offers a bitmap to take pixels from.
        SurfacePixelView own;
        ASSERT_TRUE(surface->describePixels(own));
        EXPECT_EQ(own.formatCode, 5);
        EXPECT_EQ(own.rowBytes, kWidth * 4);
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    ASSERT_TRUE(target.readPixels(reinterpret_cast<uint8_t*>(pixels.data()), kWidth * 4, 0, 0, kWidth, kHeight));
    // Counting all 3072 pixels, rather than probing a few, also catches a staging buffer that
    // overwrote only part of the texture.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xffff0000u), kWidth * kHeight) << "the target stays red";
    const std::vector<uint8_t> texels = readTexture(plain.textureName(), kWidth, kHeight);
    int32_t green = 0;
    // Alpha is checked along with green, so that texels cleared to transparent cannot pass.
    for (size_t at = 0; at < texels.size(); at += 4) green += texels[at + 1] == 255 && texels[at + 3] == 255 ? 1 : 0;
    EXPECT_EQ(green, kWidth * kHeight) << "the plain texture stays green";
}

// The rows of a lock on a resident target are kept and drawn only inside the rectangles asked
// for, from one upload however many rectangles there are.
TEST(GLTextureSurfaces, KeptRowsGoUpOnceForAllRectangles) {
    DirectDevice device(32, 32);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    GLRenderTextureSurface surface(*device.context, 16, 16, kGLSurfaceFlagRenderTarget);
    ASSERT_TRUE(surface.create());
    fillSurfaceRect(&surface, SRECT{0, 16, 0, 16}, 0xff0000ffu);
    const SRECT whole{0, 16, 0, 16};
    ASSERT_TRUE(surface.lock(&whole));
    // Every row is written red, though only some may be shown: red outside the rectangles would
    // mean that the unlock or the draw put up the whole lock.
    for (int32_t y = 0; y < 16; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(surface.lockedBits() + static_cast<ptrdiff_t>(surface.rowBytes()) * y);
        for (int32_t x = 0; x < 16; ++x) row[x] = 0xffff0000u;
    }
    surface.unlock();
    // The third rectangle starts at column 20 of a surface 16 wide, so it has to be clipped to
    // nothing. The probe at (15, 0) makes sure that it leaves no mark at the right edge.
    const SRECT rects[] = {{0, 4, 0, 4}, {8, 12, 10, 14}, {20, 30, 0, 4}};
    gl().resetCounts();
    surface.drawKeptRowsIn(rects);
    EXPECT_EQ(gl().calls(GLCall::TexImage2D), 1u) << "one upload for every rectangle";

    std::vector<uint32_t> pixels(16 * 16);
    ASSERT_TRUE(surface.readPixels(reinterpret_cast<uint8_t*>(pixels.data()), 16 * 4, 0, 0, 16, 16));
    const auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * 16 + static_cast<size_t>(x)]; };
    EXPECT_EQ(at(0, 0), 0xffff0000u);
    EXPECT_EQ(at(3, 3), 0xffff0000u);
    EXPECT_EQ(at(8, 10), 0xffff0000u);
    EXPECT_EQ(at(11, 13), 0xffff0000u);
    EXPECT_EQ(at(4, 4), 0xff0000ffu) << "between the rectangles the old pixels stay";
    EXPECT_EQ(at(7, 10), 0xff0000ffu);
    EXPECT_EQ(at(15, 0), 0xff0000ffu);
    gl().resetCounts();
    // Drawing uses the kept rows up, so a repeated call finds none and uploads nothing; new rows
    // need another lock and unlock.
    surface.drawKeptRowsIn(rects);
    EXPECT_EQ(gl().calls(GLCall::TexImage2D), 0u) << "the kept rows were let go";
}

// The direct factory makes CPU surfaces on any thread without taking the GL context: a context can
// be current on one thread only, so a thread that took it would lock the player's thread out of its
// next frame.
TEST(GLDirectDisplayContext, SurfacesMadeOnAnotherThreadLeaveTheContextToThePlayer) {
    DirectDevice device(32, 32);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    const uint32_t format = static_cast<uint32_t>(SurfaceFormat::Argb32);
    // This first frame makes the frame count 1, the base for the counts in the loop, and brings
    // the context to this thread before the first round.
    device.context->present();
    ASSERT_EQ(device.host.frames, 1);

    // Once while the player's thread holds the context, once while it has let it go.
    for (const bool playerHolds : {true, false}) {
        // A free context is the harder round: the other thread could now take it without an error,
        // so only the check of currentOnCallingThread shows that it did not.
        if (!playerHolds) device.host.releaseCurrent();
        gl().resetCounts();
        // Each flag starts with the value that fails the test, so a thread that ended early could
        // not pass for a good one.
        bool made = false, refusedVideo = false, tookContext = true;
        // The thread is joined in the same statement, so the captured locals outlive it and its
        // plain writes are finished before they are read.
        std::thread([&] {
            made = device.context->createSurface(8, 8, format, kSurfaceFlagCpuMemory) != nullptr;
            refusedVideo = device.context->createSurface(8, 8, format, kGLSurfaceFlagVideo) == nullptr;
            tookContext = device.host.currentOnCallingThread();
        }).join();
        EXPECT_TRUE(made) << "player holds: " << playerHolds;
        EXPECT_TRUE(refusedVideo);
        EXPECT_FALSE(tookContext);
        EXPECT_EQ(gl().totalCalls(), 0u) << "a CPU surface needs no GL call";
        // The player's next frame still gets the context.
        device.context->present();
        EXPECT_TRUE(device.host.currentOnCallingThread());
        // One frame came before the loop and each round adds one: 2 after the round in which the
        // player holds the context, 3 after the other.
        EXPECT_EQ(device.host.frames, playerHolds ? 2 : 3);
    }
}

TEST(GLGpuDisplayContext, SurfaceFactoryCaptureAndScratch) {
    GpuDevice device(32, 32);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    const uint32_t format = static_cast<uint32_t>(SurfaceFormat::Argb32);
    EXPECT_EQ(device.context->createSurface(16, 16, format, kGLSurfaceFlagVideo), nullptr);
    // A width of 1 << 20 is 1048576 pixels. The factory answers a size it cannot make with null,
    // as it does for the video kind, so callers have to check the pointer.
    EXPECT_EQ(device.context->createSurface(1 << 20, 16, format, 0), nullptr);
    auto cpu = device.context->createSurface(16, 16, format, kSurfaceFlagCpuMemory);
    ASSERT_NE(cpu, nullptr);
    // The cast must fail: a surface asked for in CPU memory must not be a texture surface, even
    // from the factory of the gpu kind.
    EXPECT_EQ(dynamic_cast<GLTextureSurface*>(cpu.get()), nullptr);
    auto texture = device.context->createSurface(16, 16, format, kGLSurfaceFlagRenderTarget);
    ASSERT_NE(dynamic_cast<GLRenderTextureSurface*>(texture.get()), nullptr);
    EXPECT_TRUE(texture->isValid());

    // The stage is drawn to the screen; capturing reads it back whole.
    ASSERT_TRUE(device.context->bindDefaultTarget(false, nullptr, true, false));
    // A clear goes to whichever framebuffer is bound, so the default target has to be bound first
    // for the capture to find this green.
    gl().ClearColor(0, 1, 0, 1);
    gl().Clear(GL_COLOR_BUFFER_BIT);
    auto capture = device.context->captureStage(SRECT{0, 32, 0, 32});
    ASSERT_NE(capture, nullptr);
    // Pixels read back from the screen need a buffer of their own, unlike the direct kind's
    // capture, which looks into its stage and owns nothing.
    EXPECT_TRUE(capture->ownsStorage());
    ASSERT_TRUE(capture->lock());
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(capture->lockedBits())[5], 0xff00ff00u);
    capture->unlock();

    // A render texture's framebuffer copied into the scratch texture, clipped to the surface.
    auto target = device.context->createSurface(32, 32, format, kGLSurfaceFlagRenderTarget);
    auto& renderTexture = dynamic_cast<GLRenderTextureSurface&>(*target);
    ASSERT_TRUE(renderTexture.beginRender(nullptr, true));
    gl().ClearColor(1, 0, 0, 1);
    gl().Clear(GL_COLOR_BUFFER_BIT);
    // On the 32 x 32 surface the rectangle shrinks to columns 0 to 7 and rows 2 to 31. The copy is
    // made before endRender, while the pass is still open.
    ASSERT_TRUE(renderTexture.copyFromFramebuffer(SRECT{-4, 8, 2, 40}));
    // The scratch texture's width need not be the surface's, so the texel offsets below use its
    // own width as the row length.
    const int32_t scratchWidth = device.context->scratchWidth();
    const std::vector<uint8_t> copied = readTexture(device.context->scratchTexture(), scratchWidth, 32);
    EXPECT_EQ(copied[(static_cast<size_t>(5) * scratchWidth + 3) * 4], 255) << "inside the clipped rectangle";
    EXPECT_EQ(copied[(static_cast<size_t>(5) * scratchWidth + 12) * 4], 0) << "right of it";
    EXPECT_EQ(copied[(static_cast<size_t>(1) * scratchWidth + 3) * 4], 0) << "below it";
    renderTexture.endRender(nullptr);

    device.context->ensureScratchTexture(100, 50);
    // Each side grows on its own and does not shrink: 100 x 50 followed by 50 x 100 leaves 100 x
    // 100, which holds both requests.
    device.context->ensureScratchTexture(50, 100);
    EXPECT_EQ(device.context->scratchWidth(), 100);
    EXPECT_EQ(device.context->scratchHeight(), 100);
    const GLuint scratch = device.context->scratchTexture();
    // An unchanged texture name shows that 80 x 80 fitted without a new texture being made.
    device.context->ensureScratchTexture(80, 80);
    EXPECT_EQ(device.context->scratchTexture(), scratch) << "big enough already";
}

// A plane that only records that it was drawn.
class CountingPlane final : public IVideoPlane {
public:
    [[nodiscard]] bool isActive() override { return true; }
    // These fixed answers leave the drawing to the display context, so the number of drawFrame
    // calls shows how often it visited the plane.
    [[nodiscard]] bool presentsDirectly() const override { return false; }
    bool drawFrame(GLBlitPrograms&, const std::array<float, 4>&) override {
        ++draws;
        return true;
    }
    int32_t draws = 0;
};

TEST(GLGpuDisplayContext, VideoPlanesAreCountedOnce) {
    DirectDevice device(16, 16);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    CountingPlane plane;
    device.context->setVideoPlane(&plane, 0);
    // Setting the same plane in the same slot again must change nothing; counted twice, it would
    // report two planes.
    device.context->setVideoPlane(&plane, 0);
    EXPECT_EQ(device.context->videoPlaneCount(), 1);
    device.context->present();
    EXPECT_EQ(plane.draws, 1) << "the underlay draws the planes";
    // Null empties the slot. The plane is declared after the device and so is destroyed before it,
    // which is why it is taken out while it still exists.
    device.context->setVideoPlane(nullptr, 0);
    EXPECT_EQ(device.context->videoPlaneCount(), 0);
}

}  // namespace
}  // namespace lumio::test
