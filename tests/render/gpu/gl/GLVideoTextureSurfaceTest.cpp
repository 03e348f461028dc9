// Video frames on the GPU: plane sizes and edge texels, RGB copies, plane binding, the YUV
// conversion of two- and three-plane frames against ImageMagick's and the CPU converter's of the
// same raw frame, frame queries, and no texture left behind by format switches.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "media/video/VideoColorMatrix.h"
#include "render/bitmap/YuvToRgb.h"
#include "render/gpu/gl/GLRenderToTextureHelper.h"
#include "render/gpu/gl/GLVideoTextureSurface.h"
#include "render/gpu/gl/GPUSharedVideoPlane.h"
#include "render/gpu/gl/GPUVideoPlane.h"
#include "support/GLTestDrawing.h"
#include "support/TestDevices.h"

#include <unistd.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace lumio::test {
namespace {

// A planar frame (luma, then both chroma planes at half size, then alpha) made of gradients.
struct RawFrame {
    int32_t width, height;
    std::vector<uint8_t> y, u, v, a;
    RawFrame(int32_t w, int32_t h) : width(w), height(h) {
        const int32_t cw = (w + 1) / 2, ch = (h + 1) / 2;
        for (int32_t r = 0; r < h; ++r) {
            for (int32_t x = 0; x < w; ++x) {
                y.push_back(static_cast<uint8_t>(16 + (x * 7 + r * 3) % 220));
                a.push_back(static_cast<uint8_t>(x * 4));
            }
        }
        // Chroma changes slowly, so that both conversions' interpolation of it agrees.
        for (int32_t r = 0; r < ch; ++r) {
            for (int32_t x = 0; x < cw; ++x) {
                u.push_back(static_cast<uint8_t>(90 + x * 2));
                v.push_back(static_cast<uint8_t>(170 - r * 2 - x));
            }
        }
    }
    [[nodiscard]] std::array<const uint8_t*, 4> planes() const { return {y.data(), u.data(), v.data(), a.data()}; }
};

// Full-range BT.601 rows (luma, second chroma, first chroma coefficients for red, green, blue):
// the conversion ImageMagick applies to YCbCr.
BlitColourMatrix bt601FullRange() {
    BlitColourMatrix m;
    m.rows = {1.0f, 1.402f, 0.0f, 1.0f, -0.714136f, -0.344136f, 1.0f, 0.0f, 1.772f};
    return m;
}

// ImageMagick's RGB bytes of the raw 4:2:0 frame, or empty when it cannot run.
std::vector<uint8_t> imageMagickRgb(const RawFrame& f) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string suffix = std::to_string(::getpid());
    const std::filesystem::path in = dir / ("lumio_video_" + suffix + ".yuv");
    const std::filesystem::path out = dir / ("lumio_video_" + suffix + ".rgb");
    {
        std::ofstream file(in, std::ios::binary);
        for (const auto* plane : {&f.y, &f.u, &f.v}) file.write(reinterpret_cast<const char*>(plane->data()), static_cast<std::streamsize>(plane->size()));
    }
    const std::string size = std::to_string(f.width) + "x" + std::to_string(f.height);
    const std::string command = "convert -size " + size + " -depth 8 -sampling-factor 4:2:0 -interlace plane yuv:" +
                                in.string() + " -interlace none -depth 8 rgb:" + out.string() + " 2>/dev/null";
    std::vector<uint8_t> rgb;
    if (std::system(command.c_str()) == 0) {
        std::ifstream file(out, std::ios::binary);
        rgb.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    return rgb;
}

int64_t liveTextures() {
    return static_cast<int64_t>(gl().calls(GLCall::GenTextures)) - static_cast<int64_t>(gl().calls(GLCall::DeleteTextures));
}

TEST(GLVideoTextureSurface, OddFramesRepeatTheirLastColumnAndRowInThePadding) {
    DirectDevice device(16, 16);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    GLVideoTextureSurface surface(*device.context, 101, 51, 0);
    const RawFrame frame(101, 51);
    // Two calls: rows 0 to 31, then the rest ending the frame.
    ASSERT_TRUE(surface.copyYUV(frame.planes(), 0, 32, 101, 51));
    const std::array<const uint8_t*, 4> rest{frame.y.data() + 32 * 101, frame.u.data() + 16 * 51,
                                             frame.v.data() + 16 * 51, nullptr};
    ASSERT_TRUE(surface.copyYUV(rest, 32, 100, 101, 51));
    EXPECT_EQ(surface.textureWidth(), 128);
    EXPECT_EQ(surface.textureHeight(), 64);
    const uint8_t* luma = surface.planeBytes(0);
    const int32_t stride = surface.planeRowBytes(0);
    EXPECT_EQ(stride, 128);
    for (int32_t r : {0, 31, 32, 50}) {
        EXPECT_EQ(luma[r * stride + 101], frame.y[static_cast<size_t>(r * 101 + 100)]) << "row " << r;
    }
    for (int32_t x : {0, 50, 100, 101}) EXPECT_EQ(luma[51 * stride + x], luma[50 * stride + x]) << "column " << x;
    EXPECT_EQ(luma[52 * stride], 127) << "the padding below keeps its fill";
    EXPECT_EQ(surface.planeRowBytes(1), 128) << "64 chroma pairs";
    const uint8_t* chroma = surface.planeBytes(1);
    EXPECT_EQ(chroma[2 * 50], frame.u[50]);
    EXPECT_EQ(chroma[2 * 50 + 1], frame.v[50]);
    EXPECT_EQ(chroma[2 * 51], frame.u[50]) << "the pair after the last repeats it";
    // The second call asked for 100 rows where 19 were left: 10 chroma rows from row 16 were read
    // (the last one serves luma row 50 alone), and the row after them repeats the last.
    const int32_t chromaStride = surface.planeRowBytes(1);
    EXPECT_EQ(chroma[24 * chromaStride + 1], frame.v[24 * 51]);
    EXPECT_EQ(chroma[25 * chromaStride + 1], frame.v[25 * 51]) << "the odd frame's last chroma row";
    EXPECT_EQ(chroma[26 * chromaStride + 1], chroma[25 * chromaStride + 1]);
    EXPECT_EQ(chroma[27 * chromaStride], 127) << "nothing read past the frame's chroma";
}

TEST(GLVideoTextureSurface, RgbCopiesAndPlaneBinding) {
    DirectDevice device(16, 16);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    GLVideoTextureSurface yuv(*device.context, 64, 32, 0);
    const RawFrame frame(64, 32);
    ASSERT_TRUE(yuv.copyYUV(frame.planes(), 0, 32, 64, 32));
    yuv.bindPlanes(0, 2);
    GLDispatch& api = gl();
    for (GLuint unit : {0u, 1u}) {
        api.ActiveTexture(GL_TEXTURE0 + unit);
        GLint bound = 0, minFilter = 0, magFilter = 0;
        api.GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        EXPECT_EQ(static_cast<GLuint>(bound), yuv.planeTexture(unit)) << "plane " << unit << " on unit " << unit;
        EXPECT_EQ(minFilter, GL_LINEAR);
        EXPECT_EQ(magFilter, GL_LINEAR);
    }
    yuv.unbindPlanes();
    EXPECT_EQ(yuv.blitKind(), BlitKind::YuvTwoPlane);
    ASSERT_TRUE(yuv.useRGB());
    EXPECT_EQ(yuv.blitKind(), BlitKind::SwapRedBlue);
    EXPECT_FALSE(yuv.copyYUV(frame.planes(), 0, 32, 64, 32)) << "an RGB surface takes no YUV rows";
    // Three-byte pixels become four with opaque alpha.
    std::vector<uint8_t> packed;
    for (int32_t i = 0; i < 64 * 32; ++i) packed.insert(packed.end(), {1, 2, 3});
    ASSERT_TRUE(yuv.copyRGB(packed.data(), 64 * 3, true));
    const uint8_t* rgba = yuv.planeBytes(0);
    EXPECT_EQ(std::vector<uint8_t>(rgba, rgba + 8), (std::vector<uint8_t>{1, 2, 3, 255, 1, 2, 3, 255}));
}

TEST(GLVideoTextureSurface, YuvFramesConvertAsImageMagickConvertsTheSameRawFrame) {
    constexpr int32_t kW = 64, kH = 32;
    const RawFrame frame(kW, kH);
    const std::vector<uint8_t> expected = imageMagickRgb(frame);
    if (expected.size() != size_t{kW} * kH * 3) GTEST_SKIP() << "no ImageMagick";
    DirectDevice device(16, 16);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    const BlitColourMatrix matrix = bt601FullRange();
    // Two planes and three, each with luma alone or luma interleaved with alpha in the first
    // plane: the same colours.
    for (uint32_t flags : {0u, GLVideoTextureSurface::kWithAlpha, GLVideoTextureSurface::kThreePlanes,
                           GLVideoTextureSurface::kThreePlanes | GLVideoTextureSurface::kWithAlpha}) {
        SCOPED_TRACE(flags);
        GLVideoTextureSurface surface(*device.context, kW, kH, flags);
        ASSERT_TRUE(surface.copyYUV(frame.planes(), 0, kH, kW, kW / 2));
        GLRenderToTextureHelper helper(*device.context);
        const auto scale = surface.textureCoordinateScale();
        ASSERT_TRUE(helper.renderFrame(&matrix, kW, kH, surface, surface.blitKind(), 0, scale[0], scale[1]));
        const std::vector<uint8_t> pixels = readTexture(helper.texture(), helper.textureWidth(), helper.textureHeight());
        int worst = 0;
        int worstAlpha = 0;
        for (int32_t r = 0; r < kH; ++r) {
            for (int32_t x = 0; x < kW; ++x) {
                const uint8_t* got = &pixels[static_cast<size_t>((r * helper.textureWidth() + x) * 4)];
                for (int32_t c = 0; c < 3; ++c) {
                    worst = std::max(worst, std::abs(got[c] - expected[static_cast<size_t>((r * kW + x) * 3 + c)]));
                }
                const int alpha = (flags & GLVideoTextureSurface::kWithAlpha) != 0 ? frame.a[static_cast<size_t>(r * kW + x)] : 255;
                worstAlpha = std::max(worstAlpha, std::abs(got[3] - alpha));
            }
        }
        EXPECT_LE(worst, 2) << "largest channel difference";
        EXPECT_LE(worstAlpha, 1) << "the alpha plane, or opaque without one";
    }
    // The same frame written into a video plane's store by a decoder thread and rendered as the
    // plane's current frame.
    GPUVideoPlane plane(*device.context);
    GLVideoFrameTexture* store = plane.createFrameTexture(3, kW, kH);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(plane.createFrameTexture(24, kW, kH), nullptr);
    std::thread decoder([&] {
        store->lockFrame(7);
        (void)store->copyYUV(frame.planes(), 0, kH, kW, kW / 2);
        store->unlockFrame();
    });
    decoder.join();
    EXPECT_EQ(plane.currentTexture(0), 0u) << "no current store yet";
    plane.setCurrentIndex(3);
    bool redrawn = false;
    ASSERT_TRUE(plane.renderCurrentFrame(&matrix, redrawn, 0.0f));
    EXPECT_TRUE(redrawn);
    ASSERT_NE(plane.texture(), 0u);
    EXPECT_EQ(plane.currentTexture(0), plane.texture());
    const std::vector<uint8_t> pixels = readTexture(plane.texture(), plane.textureWidth(), plane.textureHeight());
    int worst = 0;
    for (int32_t r = 0; r < kH; ++r) {
        for (int32_t x = 0; x < kW; ++x) {
            for (int32_t c = 0; c < 3; ++c) {
                worst = std::max(worst, std::abs(pixels[static_cast<size_t>((r * plane.textureWidth() + x) * 4 + c)] -
                                                 expected[static_cast<size_t>((r * kW + x) * 3 + c)]));
            }
        }
    }
    EXPECT_LE(worst, 2);
    ASSERT_TRUE(plane.renderCurrentFrame(&matrix, redrawn, 0.0f));
    EXPECT_FALSE(redrawn) << "no new frame: nothing drawn again";
}

// The CPU converter's pixels (0xAARRGGBB) of the frame through a colour matrix.
std::vector<uint32_t> cpuArgb(const RawFrame& f, const VideoColorMatrix& matrix, bool alpha) {
    const int32_t cw = (f.width + 1) / 2;
    const YuvPlanes frame{f.y.data(), f.u.data(), f.v.data(), f.width, cw, cw, f.width, f.height,
                          alpha ? f.a.data() : nullptr, f.width};
    std::vector<uint32_t> argb(static_cast<size_t>(f.width) * f.height);
    convertYuvRows(yuvCoefficients(matrix), frame,
                   ArgbRows{reinterpret_cast<uint8_t*>(argb.data()), ptrdiff_t{f.width} * 4}, 0, f.height);
    return argb;
}

// The largest difference of any channel (alpha included) between RGBA texels, found by frame
// column and row, and the CPU converter's pixels of the same frame.
int worstAgainstCpu(const std::function<const uint8_t*(int32_t, int32_t)>& texelAt, const std::vector<uint32_t>& argb,
                    int32_t width, int32_t height) {
    int worst = 0;
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t want = argb[static_cast<size_t>(r * width + x)];
            const uint8_t* got = texelAt(x, r);
            for (int32_t c = 0; c < 4; ++c) {
                const int shift = c == 3 ? 24 : 16 - 8 * c;
                worst = std::max(worst, std::abs(got[c] - static_cast<int>((want >> shift) & 0xFF)));
            }
        }
    }
    return worst;
}

TEST(GLVideoTextureSurface, ThreePlaneFramesConvertAsTheCpuConverterWithItsMatrices) {
    // An odd width: the last chroma column serves one luma column alone. (The render texture
    // stretches the frame's rows over its height, so the height is a whole texture.)
    constexpr int32_t kW = 51, kH = 32;
    const RawFrame frame(kW, kH);
    DirectDevice device(16, 16);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    struct Case {
        YuvMatrix space;
        bool fullRange;
        bool alpha;
    };
    for (const Case& c : {Case{YuvMatrix::kBt601, false, false}, Case{YuvMatrix::kBt601, true, true},
                          Case{YuvMatrix::kBt709, false, true}, Case{YuvMatrix::kSmpte240, true, false}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.space) << " full " << c.fullRange << " alpha " << c.alpha);
        const VideoColorMatrix matrix = videoColorMatrix(static_cast<int32_t>(c.space), c.fullRange);
        const std::vector<uint32_t> argb = cpuArgb(frame, matrix, c.alpha);
        const BlitColourMatrix blit = blitColourMatrixFromYCbCr(matrix);
        const uint32_t flags = GLVideoTextureSurface::kThreePlanes | (c.alpha ? GLVideoTextureSurface::kWithAlpha : 0u);
        // The frame in two calls, as a decoder writes stripes, through a plane's store.
        GPUVideoPlane plane(*device.context);
        GLVideoFrameTexture* store = plane.createFrameTexture(0, kW, kH, flags);
        plane.setCurrentIndex(0);
        EXPECT_EQ(plane.currentFrameWithPixels(), nullptr) << "no frame copied yet";
        EXPECT_EQ(plane.videoFrameWidth(), uint32_t{kW});
        EXPECT_EQ(plane.videoFrameHeight(), uint32_t{kH});
        const int32_t cw = (kW + 1) / 2;
        const std::array<const uint8_t*, 4> rest{frame.y.data() + 16 * kW, frame.u.data() + 8 * cw,
                                                 frame.v.data() + 8 * cw, frame.a.data() + 16 * kW};
        ASSERT_TRUE(store->copyYUV(frame.planes(), 0, 16, kW, cw));
        ASSERT_TRUE(store->copyYUV(rest, 16, kH - 16, kW, cw));
        EXPECT_EQ(store->blitKind(), BlitKind::YuvThreePlane);
        EXPECT_EQ(plane.currentFrameWithPixels(), store);
        // Nearest sampling (remembered for the draw), as the CPU converter takes each pixel's chroma.
        store->bindPlanes(0, 1);
        store->unbindPlanes();
        bool redrawn = false;
        ASSERT_TRUE(plane.renderCurrentFrame(&blit, redrawn, blit.lumaOffset));
        const std::vector<uint8_t> pixels = readTexture(plane.texture(), plane.textureWidth(), plane.textureHeight());
        const auto texel = [&](int32_t x, int32_t r) { return &pixels[static_cast<size_t>((r * plane.textureWidth() + x) * 4)]; };
        EXPECT_LE(worstAgainstCpu(texel, argb, kW, kH), 2) << "largest channel difference";
    }
    GPUVideoPlane empty(*device.context);
    EXPECT_EQ(empty.videoFrameWidth(), 0u);
    EXPECT_EQ(empty.videoFrameHeight(), 0u);
    EXPECT_EQ(empty.currentFrameWithPixels(), nullptr);
}

TEST(GPUVideoPlane, TheUnderlayDrawsTheCurrentFrameInThePlaneRectangle) {
    constexpr int32_t kW = 64, kH = 32, kScreenW = 80, kScreenH = 48, kX = 8, kY = 4;
    DirectDevice device(kScreenW, kScreenH);
    LUMIO_REQUIRE_GL(device.host);
    device.view.background = 0x336699;
    ASSERT_TRUE(device.context->initialize());
    EXPECT_EQ(device.context->createVideoSurface(0, 16, 0), nullptr) << "an empty frame has no planes";
    const std::unique_ptr<GLVideoTextureSurface> surface =
        device.context->createVideoSurface(kW, kH, GLVideoTextureSurface::kThreePlanes);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->planeCount(), 3);
    EXPECT_NE(surface->planeTexture(2), 0u);
    std::unique_ptr<GPUSharedVideoPlane> shared = device.context->createVideoPlane();
    EXPECT_FALSE(shared->isActive()) << "nothing published yet";
    // A plane destroyed while attached leaves its slots: the underlay draws no freed plane.
    device.context->setVideoPlane(shared.get(), 0);
    device.context->setVideoPlane(shared.get(), 2);
    shared.reset();
    EXPECT_EQ(device.context->videoPlaneCount(), 0);

    const RawFrame frame(kW, kH);
    const VideoColorMatrix matrix = ycbcrToRgbMatrix(static_cast<int32_t>(YuvMatrix::kBt709), false);
    GPUVideoPlane plane(*device.context);
    plane.setColorSpace(nullptr, 0, static_cast<int32_t>(YuvMatrix::kBt709), 16.0f);
    GLVideoFrameTexture* store = plane.createFrameTexture(5, kW, kH, GLVideoTextureSurface::kThreePlanes);
    ASSERT_TRUE(store->copyYUV(frame.planes(), 0, kH, kW, kW / 2));
    store->bindPlanes(0, 1);
    store->unbindPlanes();
    plane.setPosition(kX, kY);
    plane.setSize(kW, kH);
    EXPECT_FALSE(plane.isActive()) << "no current store";
    plane.setCurrentIndex(5);
    EXPECT_TRUE(plane.isActive());
    device.context->setVideoPlane(&plane, 0);
    device.context->drawUnderlay();
    std::vector<uint8_t> screen(size_t{kScreenW} * kScreenH * 4);
    const auto readScreen = [&] {
        gl().BindFramebuffer(GL_FRAMEBUFFER, device.context->platformContext()->windowFramebuffer());
        gl().ReadPixels(0, 0, kScreenW, kScreenH, GL_RGBA, GL_UNSIGNED_BYTE, screen.data());
    };
    readScreen();
    // GL rows run bottom first; the frame's first row is at the rectangle's top.
    const auto at = [&](int32_t x, int32_t y) { return &screen[static_cast<size_t>(((kScreenH - 1 - y) * kScreenW + x) * 4)]; };
    const auto inPlane = [&](int32_t x, int32_t r) { return at(kX + x, kY + r); };
    EXPECT_LE(worstAgainstCpu(inPlane, cpuArgb(frame, matrix, false), kW, kH), 2);
    EXPECT_EQ(std::vector<uint8_t>(at(2, 2), at(2, 2) + 3), (std::vector<uint8_t>{0x33, 0x66, 0x99}))
        << "the stage colour outside the plane";
    // Without a colour space the plane decodes as BT.601 full range, not through an empty matrix.
    plane.setColorSpace(nullptr, 0, -1, 0.0f);
    device.context->drawUnderlay();
    readScreen();
    device.context->setVideoPlane(nullptr, 0);
    EXPECT_LE(worstAgainstCpu(inPlane, cpuArgb(frame, ycbcrToRgbMatrix(0, true), false), kW, kH), 2);
}

TEST(GLVideoTextureSurface, SwitchingToRgbLeavesNoTextureBehind) {
    DirectDevice device(16, 16);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    gl().resetCounts();
    {
        GLVideoTextureSurface surface(*device.context, 40, 20, 0);
        ASSERT_TRUE(surface.create());
        EXPECT_EQ(liveTextures(), 2) << "luma and chroma";
        ASSERT_TRUE(surface.useRGB());
        EXPECT_EQ(liveTextures(), 1) << "the YUV planes' textures are deleted";
        ASSERT_TRUE(surface.useRGB());
        EXPECT_EQ(liveTextures(), 1);
    }
    EXPECT_EQ(liveTextures(), 0) << "nothing left once the surface is gone";
    {
        // A video plane's store switched to RGB and resized, then the plane released.
        GPUVideoPlane plane(*device.context);
        GLVideoFrameTexture* store = plane.createFrameTexture(0, 40, 20);
        store->ensureTextures();
        ASSERT_TRUE(store->useRGB());
        store->ensureTextures();
        EXPECT_EQ(liveTextures(), 1);
        ASSERT_TRUE(store->setSize(64, 64));
        EXPECT_EQ(liveTextures(), 1) << "the old size's texture went with its planes, the new one is RGB too";
        EXPECT_EQ(store->blitKind(), BlitKind::SwapRedBlue);
        store->ensureTextures();
        EXPECT_EQ(liveTextures(), 1);
        plane.release();
        EXPECT_EQ(liveTextures(), 0);
    }
    // Context loss drops the textures and keeps the bytes; restoring makes the textures again.
    GLVideoTextureSurface surface(*device.context, 40, 20, 0);
    ASSERT_TRUE(surface.create());
    device.context->resources().releaseLinks();
    EXPECT_EQ(surface.planeTexture(0), 0u);
    EXPECT_EQ(surface.planeCount(), 2);
    ASSERT_TRUE(device.context->resources().restoreLinks());
    EXPECT_NE(surface.planeTexture(0), 0u);
    EXPECT_NE(surface.planeTexture(1), 0u);
}

TEST(GPUSharedVideoPlane, FramesFilledOnAnotherThreadArriveWhole) {
    DirectDevice device(32, 16);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    GPUSharedVideoPlane plane(*device.context);
    const std::array<float, 4> projection{2.0f / 32, 2.0f / 16, -1.0f, -1.0f};
    const VideoRect whole{0, 0, 32, 16};
    gl().resetCounts();
    plane.draw(0, 0, projection);
    EXPECT_EQ(gl().calls(GLCall::DrawElements), 0u) << "nothing published: nothing drawn";
    // The writer fills each frame with its number and publishes it; the rendering thread draws
    // whatever is in front meanwhile, and every upload it makes is one whole frame.
    constexpr int kFrames = 300;
    plane.setFrameSize(32, 16);
    std::thread writer([&] {
        for (int frame = 1; frame <= kFrames; ++frame) {
            int32_t stride = 0;
            uint8_t* pixels = plane.writeBuffer(0, 0, stride);
            if (pixels == nullptr) return;
            for (int32_t y = 0; y < 16; ++y) std::fill(pixels + y * stride, pixels + y * stride + 32 * 4, static_cast<uint8_t>(frame));
            plane.publish(&whole, &whole, 1);
        }
    });
    int draws = 0, torn = 0;
    while (draws < 100) {
        if (plane.rectCount() == 0) continue;
        plane.draw(0, 0, projection);
        ++draws;
        const std::vector<uint8_t> texels = readTexture(plane.frontTexture(), 32, 16);
        if (std::count(texels.begin(), texels.end(), texels[0]) != static_cast<std::ptrdiff_t>(texels.size())) ++torn;
    }
    writer.join();
    EXPECT_EQ(torn, 0) << "no upload mixed two frames";
    plane.draw(0, 0, projection);
    EXPECT_EQ(readTexture(plane.frontTexture(), 32, 16)[0], kFrames % 256) << "the last frame is shown";
    // More than four rectangles are drawn as their bounds; clear shows nothing.
    const VideoRect five[5] = {{0, 0, 4, 4}, {8, 0, 4, 4}, {0, 8, 4, 4}, {8, 8, 4, 4}, {20, 2, 4, 4}};
    int32_t stride = 0;
    ASSERT_NE(plane.writeBuffer(0, 0, stride), nullptr);
    plane.publish(five, five, 5);
    EXPECT_EQ(plane.rectCount(), 1u);
    plane.clear();
    gl().resetCounts();
    plane.draw(0, 0, projection);
    EXPECT_EQ(gl().calls(GLCall::DrawElements), 0u);
    // A plane that goes while its display's context cannot be made current forgets its textures:
    // none is deleted by number in the context current then (another host's, whose textures have
    // the same small names).
    auto dropped = std::make_unique<GPUSharedVideoPlane>(*device.context);
    const VideoRect corner{0, 0, 4, 4};
    dropped->setFrameSize(4, 4);
    ASSERT_NE(dropped->writeBuffer(0, 0, stride), nullptr);
    dropped->publish(&corner, &corner, 1);
    dropped->draw(0, 0, projection);
    ASSERT_NE(dropped->frontTexture(), 0u);
    GLTestHost other(4, 4);
    ASSERT_TRUE(other.makeCurrent());
    std::array<GLuint, 16> othersTextures{};
    glGenTextures(static_cast<GLsizei>(othersTextures.size()), othersTextures.data());
    for (const GLuint name : othersTextures) glBindTexture(GL_TEXTURE_2D, name);
    device.host.refuseCurrent = true;
    dropped.reset();
    device.host.refuseCurrent = false;
    EXPECT_EQ(std::count_if(othersTextures.begin(), othersTextures.end(),
                            [](GLuint name) { return glIsTexture(name) == GL_TRUE; }),
              static_cast<std::ptrdiff_t>(othersTextures.size()));
    glDeleteTextures(static_cast<GLsizei>(othersTextures.size()), othersTextures.data());
}

}  // namespace
}  // namespace lumio::test
