// Bitmap filters as GPU passes: every pass program links on Mesa and passes glslangValidator; each
// effect against the CPU filter, and against ImageMagick's -blur, -color-matrix, -convolve and
// displacement of the same image.
#include <gtest/gtest.h>

#include "../../software/support/RasterTestSupport.h"
#include "../gl/support/GLTestDrawing.h"
#include "base/geom/ColorTransform.h"
#include "render/gpu/gl/GLTextureRef.h"
#include "render/gpu/gl/ShaderSource.h"
#include "render/gpu/renderer/GPUBlurEffect.h"
#include "render/filters/NativeGradientFilter.h"
#include "render/filters/NativeShaderFilter.h"
#include "render/filters/ShadowKinds.h"
#include "render/gpu/BitmapSurface.h"
#include "render/gpu/renderer/GPUColorMatrixEffect.h"
#include "render/gpu/renderer/GPUConvolutionEffect.h"
#include "render/gpu/renderer/GPUDisplacementMapEffect.h"
#include "render/gpu/renderer/GPUDropShadowEffect.h"
#include "support/RendererDevice.h"
#include "support/RendererTestSupport.h"
#include "tests/support/ImageMagickRun.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

namespace lumio::test {
namespace {

// An RGBA texture of premultiplied pixels given as ARGB words, rows bottom first as filter passes
// keep them.
struct SourceTexture {
    // Owned by this struct: made in the constructor and deleted in the destructor. The tests
    // declare the device before it, so the GL context is still there when the name is deleted.
    GLuint name = 0;
    int32_t width, height;
    SourceTexture(const std::vector<uint32_t>& argb, int32_t w, int32_t h) : width(w), height(h) {
        std::vector<uint8_t> rgba;
        for (uint32_t p : argb) {
            // The words are taken apart by value, which makes the byte order red, green, blue,
            // alpha on any host: 0x80402010 becomes 40 20 10 80.
            rgba.insert(rgba.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                     static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)});
        }
        gl().GenTextures(1, &name);
        gl().BindTexture(GL_TEXTURE_2D, name);
        // The rows are tightly packed. An alignment of 8 left by earlier code would skip 4 bytes
        // after each row of an odd width.
        gl().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        gl().BindTexture(GL_TEXTURE_2D, 0);
    }
    ~SourceTexture() { gl().DeleteTextures(1, &name); }
};

// A picture's rows bottom first, from rows top first.
std::vector<uint32_t> rowsBottomFirst(const std::vector<uint32_t>& top, int32_t w, int32_t h) {
    std::vector<uint32_t> bottom;
    // Rows change places while the pixels within a row keep their order: with w = 2 and h = 2, {a,
    // b, c, d} becomes {c, d, a, b}. Applied twice it gives the picture back.
    for (int32_t y = h - 1; y >= 0; --y) bottom.insert(bottom.end(), top.begin() + y * w, top.begin() + (y + 1) * w);
    return bottom;
}

// Every pass program of an effect, linked through its pass chain, and its texts.
std::vector<std::pair<std::string, bool>> passTexts(GPUFilterEffect& effect, const SRECT& source) {
    // A dry run of the chain that draws nothing. Each pass adds two entries, the vertex text
    // marked false and then the fragment text marked true, and the callers rely on that order when
    // they step through the list in twos.
    std::vector<std::pair<std::string, bool>> texts;
    const int32_t count = effect.passCount(source);
    // Only the far corner of the source is used as its size, so callers pass rectangles that start
    // at 0, 0.
    FilterRectF rect{0, 0, static_cast<float>(source.xmax), static_cast<float>(source.ymax)};
    for (int32_t i = 0; i < count; ++i) {
        FilterPass pass;
        pass.sourceRect = rect;
        // setupPass fills in the pass that programText then reads, so it has to come first.
        effect.setupPass(i, rect, pass);
        auto [vertex, fragment] = effect.programText(i, pass);
        texts.emplace_back(vertex, false);
        texts.emplace_back(fragment, true);
        // A pass reads what the one before it wrote, so the next source rectangle is this
        // destination's size moved to the origin. Without this the later passes would be set up
        // for the size of the first source.
        rect = {0, 0, static_cast<float>(pass.destPixels.xmax), static_cast<float>(pass.destPixels.ymax)};
    }
    return texts;
}

TEST(GPUFilters, ColourMatrixEqualsTheCpuFiltersMapping) {
    constexpr int32_t kW = 16, kH = 8;
    // The device's own 8 x 8 target is not looked at here: the effect draws into a target of its
    // own, which is read back as a texture.
    RendererDevice d(8, 8);
    LUMIO_REQUIRE_RENDERER(d);
    std::vector<uint32_t> pixels;
    for (int32_t i = 0; i < kW * kH; ++i) {
        // Multiplying by the odd 53 gives all 128 pixels different alphas. The colours are scaled
        // by the alpha, as premultiplied pixels must be: pixel 1 has alpha 53 and red 31 * 53 /
        // 255 = 6, green 20 and blue 2, the word 0x35061402.
        const uint32_t a = static_cast<uint32_t>(i * 53 % 256);
        const auto channel = [&](int32_t k) { return static_cast<uint32_t>((i * k) % 256) * a / 255; };
        pixels.push_back(a << 24 | channel(31) << 16 | channel(97) << 8 | channel(13));
    }
    SourceTexture texture(pixels, kW, kH);
    GLTextureRef source(texture.name, kW, kH, 0);
    NativeColorMatrixFilter filter;
    // Four rows of five, for red, green, blue and alpha out: four factors and an offset in byte
    // levels. The red factors add up to 1 before 10 is added, so bright pixels pass the top, and
    // the -20 takes dark greens below 0; both clamps are exercised.
    filter.setMatrix({0.5f, 0.3f, 0.2f, 0.0f, 10.0f, 0.1f, 0.8f, 0.0f, 0.0f, -20.0f, 0.0f, 0.2f, 0.9f,
                      0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.8f, 16.0f});
    GPUFilterPasses passes(*d.renderer);
    GPUColorMatrixEffect effect(passes, filter);
    std::array<float, 2> position{0, 0};
    SRECT output;
    GLTextureTarget* out = effect.apply(source, SRECT{0, kW, 0, kH}, 1.0f, 1.0f, position, output);
    ASSERT_NE(out, nullptr);
    // A colour matrix reads only the pixel it writes, so the output covers the source and nothing
    // more.
    EXPECT_EQ(output, (SRECT{0, kW, 0, kH}));
    const std::vector<uint8_t> rgba = readTexture(out->texture(), out->width(), out->height());
    int worst = 0;
    for (int32_t i = 0; i < kW * kH; ++i) {
        const uint32_t want = filter.mapPixel(pixels[static_cast<size_t>(i)], true, true);
        // Both sides hold the rows bottom first, so nothing is turned over. Using the pixel's
        // index for the texel relies on the target being exactly kW texels wide.
        const uint8_t* got = &rgba[static_cast<size_t>(i) * 4];
        const int channels[4][2] = {{got[0], static_cast<int>(want >> 16 & 0xff)},
                                    {got[1], static_cast<int>(want >> 8 & 0xff)},
                                    {got[2], static_cast<int>(want & 0xff)},
                                    {got[3], static_cast<int>(want >> 24)}};
        for (const auto& c : channels) worst = std::max(worst, std::abs(c[0] - c[1]));
    }
    // Channels mapped past 1 are clamped before premultiplying, so no colour exceeds its alpha.
    EXPECT_LE(worst, 2) << "offsets are 256ths on the GPU, 255ths on the CPU";
}

TEST(GPUFilters, ConvolutionEqualsTheCpuFilter) {
    // A 3 x 5 kernel (rows of 3) on a picture of opaque and half-transparent gradients, with the
    // edges clamped or read as the filter's colour.
    constexpr int32_t kW = 24, kH = 16;
    RendererDevice d(8, 8);
    LUMIO_REQUIRE_RENDERER(d);
    std::vector<uint32_t> top;  // top row first, as the CPU filter reads it
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            // Blocks of 6 x 4 pixels alternate between alpha 255 and 128, so the kernel often
            // spans both. The ramps stay within a byte: 23 * 10 = 230 and 15 * 15 = 225.
            const uint32_t a = (x / 6 + y / 4) % 2 == 0 ? 255 : 128;
            top.push_back(a << 24 | (x * 10 * a / 255) << 16 | (y * 15 * a / 255) << 8 | ((x * y) % 256 * a / 255));
        }
    }
    const std::vector<uint32_t> bottom = rowsBottomFirst(top, kW, kH);
    SourceTexture texture(bottom, kW, kH);
    GLTextureRef source(texture.name, kW, kH, 0);
    GPUFilterPasses passes(*d.renderer);
    struct Case {
        bool clamp, preserveAlpha;
        double bias;
    };
    // The cases are a clamped edge without a bias, a coloured edge with a positive bias, and a
    // clamped edge with the alpha preserved and a negative bias.
    for (const Case& c : {Case{true, false, 0.0}, Case{false, false, 20.0}, Case{true, true, -10.0}}) {
        SCOPED_TRACE(c.clamp);
        NativeConvolutionFilter filter;
        filter.resize(3, 5);
        // The kernel has no symmetry from top to bottom or from left to right, so reading it
        // mirrored or turned over changes the result. Its entries add up to 12.
        filter.setMatrix({1, 2, 1, 0, 3, 0, -1, 1, 2, 0, 1, 0, 1, 0, 1});
        // Less than the kernel's sum: flat areas are multiplied by 12 / 11, about 1.09, which
        // takes the brightest pixels to the clamp.
        filter.setDivisor(11);
        filter.setBias(c.bias);
        filter.setClamp(c.clamp);
        filter.setPreserveAlpha(c.preserveAlpha);
        // The colour and its alpha stand in for pixels outside the picture, and so matter only in
        // the case that does not clamp.
        filter.setColor(0x4080c0);
        filter.setAlpha(0.5);
        // The CPU filter on the same picture.
        auto cpuSource = MemoryBitmapSurface::create(kW, kH, static_cast<uint32_t>(SurfaceFormat::Argb32));
        ASSERT_TRUE(cpuSource->lock());
        for (int32_t y = 0; y < kH; ++y) {
            // Copied row by row, because the surface's own rowBytes decides where the next row
            // starts.
            std::memcpy(cpuSource->lockedBits() + static_cast<ptrdiff_t>(y) * cpuSource->rowBytes(), &top[static_cast<size_t>(y * kW)], kW * 4);
        }
        cpuSource->unlock();
        FilterApply call;
        call.source = cpuSource.get();
        call.sourceRect = call.sourceBounds = {0, kW, 0, kH};
        // computeBounds comes before the target is created, because the target's size is taken
        // from the rectangle it fills in.
        ASSERT_TRUE(filter.computeBounds(call.sourceBounds, call.sourceRect, call.targetRect, 1, {}));
        // The CPU output grows by the kernel's reach; its source area is compared.
        const int32_t gx = -call.targetRect.xmin, gy = -call.targetRect.ymin;
        auto cpuTarget = MemoryBitmapSurface::create(kW + 2 * gx, kH + 2 * gy, static_cast<uint32_t>(SurfaceFormat::Argb32));
        call.target = cpuTarget.get();
        ASSERT_TRUE(filter.applyFilter(call));
        GPUConvolutionEffect effect(passes, filter);
        std::array<float, 2> position{0, 0};
        SRECT output;
        GLTextureTarget* out = effect.apply(source, SRECT{0, kW, 0, kH}, 1.0f, 1.0f, position, output);
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(output, (SRECT{0, kW, 0, kH}));
        const std::vector<uint8_t> rgba = readTexture(out->texture(), out->width(), out->height());
        ASSERT_TRUE(cpuTarget->lock());
        int worst = 0;
        for (int32_t y = 0; y < kH; ++y) {
            // Skipping gy rows and gx pixels makes row[0] the output for the picture's own pixel
            // (0, y).
            const auto* row = reinterpret_cast<const uint32_t*>(cpuTarget->lockedBits() + static_cast<ptrdiff_t>(y + gy) * cpuTarget->rowBytes()) + gx;
            for (int32_t x = 0; x < kW; ++x) {
                // The texture's rows run bottom first, so the picture's row y is texture row kH -
                // 1 - y: row 0 is read at row 15. The step between rows is the target's width,
                // which need not be kW.
                const uint8_t* got = &rgba[static_cast<size_t>(((kH - 1 - y) * out->width() + x) * 4)];
                const uint32_t want = row[x];
                const int pairs[4][2] = {{got[0], int(want >> 16 & 0xff)}, {got[1], int(want >> 8 & 0xff)},
                                         {got[2], int(want & 0xff)}, {got[3], int(want >> 24)}};
                for (const auto& p : pairs) worst = std::max(worst, std::abs(p[0] - p[1]));
            }
        }
        cpuTarget->unlock();
        EXPECT_LE(worst, 3) << "largest channel difference";
    }
    // A kernel of 36 entries stays with the CPU filter.
    NativeConvolutionFilter large;
    large.resize(6, 6);
    EXPECT_FALSE(GPUConvolutionEffect::supports(large));
    GPUConvolutionEffect effect(passes, large);
    std::array<float, 2> position{0, 0};
    SRECT output;
    // An effect made for a kernel it does not support answers null instead of drawing something
    // else.
    EXPECT_EQ(effect.apply(source, SRECT{0, kW, 0, kH}, 1.0f, 1.0f, position, output), nullptr);
}

// A displacement map over a surface of its own: red and green ramps around 128, at the alpha given
// (premultiplied into the colour of a 32-bit map with alpha).
class TestDisplacementMap final : public DisplacementMapSource {
public:
    TestDisplacementMap(int32_t w, int32_t h, SurfaceFormat format = SurfaceFormat::Argb32, uint32_t alpha = 255)
        : surface_(MemoryBitmapSurface::create(w, h, static_cast<uint32_t>(format))) {
        // A 16-bit map keeps the contents it was created with: the 32-bit words written below
        // would not fit its rows, and the test that uses it depends on its format alone.
        if (format == SurfaceFormat::Rgb565 || !surface_->lock()) return;
        for (int32_t y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(surface_->lockedBits() + static_cast<ptrdiff_t>(y) * surface_->rowBytes());
            for (int32_t x = 0; x < w; ++x) {
                // Red runs from 88 to 167 and green from 98 to 157, starting again where the
                // remainder wraps, so displacements go both ways around the neutral 128. Column 0
                // has red 88, column 7 has 165 and column 8 falls back to 96.
                const uint32_t straight = 0xff000000u | uint32_t(128 + (x * 11) % 80 - 40) << 16 | uint32_t(128 + (y * 13) % 60 - 30) << 8;
                // Only the format with alpha is stored premultiplied. For the opaque one the alpha
                // argument is ignored and the channels are stored as they are.
                row[x] = format == SurfaceFormat::Argb32 ? argbScale(straight, alpha) : straight;
            }
        }
        surface_->unlock();
    }
    void refresh() override {}
    BitmapSurface* surface() override { return surface_.get(); }
    // The map has a single size and no scaled version to offer.
    BitmapSurface* scaledCopy(int32_t, int32_t) override { return nullptr; }

private:
    std::unique_ptr<MemoryBitmapSurface> surface_;
};

// A picture of opaque ramps, top row first, for the displacement tests.
std::vector<uint32_t> displacementPicture(int32_t w, int32_t h) {
    std::vector<uint32_t> top;
    for (int32_t y = 0; y < h; ++y) {
        // The channels are put together without masks, so a larger picture would spill into the
        // next channel: x * 10 fits a byte up to 26 columns and y * 15 up to 18 rows.
        for (int32_t x = 0; x < w; ++x) top.push_back(0xff000000u | uint32_t(x * 10) << 16 | uint32_t(y * 15) << 8 | uint32_t((x ^ y) * 8));
    }
    return top;
}

// The largest channel difference between the GPU effect's output of a picture (given top row
// first) and the CPU filter's, and the pixels that differ by more than the tolerance; the CPU
// filter's output extent and place must equal the GPU's.
struct CpuComparison {
    // Counts only the pixels within the tolerance, so it cannot exceed the tolerance while a
    // picture is returned. A caller with a tolerance below 255 has to check the outliers as well.
    int worst = 0;
    int32_t outliers = 0;
};
// Gives both filters the same picture, turned over for the GPU and top first for the CPU, and
// compares the whole output including the margins by which it grew. It returns a value, so it uses
// EXPECT where a test body would use ASSERT, and goes on after a failed check.
CpuComparison compareWithCpu(GPUFilterEffect& effect, const NativeBitmapFilter& filter, const std::vector<uint32_t>& top,
                             int32_t w, int32_t h, int tolerance) {
    CpuComparison result;
    const std::vector<uint32_t> bottom = rowsBottomFirst(top, w, h);
    SourceTexture texture(bottom, w, h);
    GLTextureRef source(texture.name, w, h, 0);
    auto cpuSource = MemoryBitmapSurface::create(w, h, static_cast<uint32_t>(SurfaceFormat::Argb32));
    EXPECT_TRUE(cpuSource->lock());
    for (int32_t y = 0; y < h; ++y) std::memcpy(cpuSource->lockedBits() + static_cast<ptrdiff_t>(y) * cpuSource->rowBytes(), &top[static_cast<size_t>(y * w)], static_cast<size_t>(w) * 4);
    cpuSource->unlock();
    FilterApply call;
    call.source = cpuSource.get();
    call.sourceRect = call.sourceBounds = {0, w, 0, h};
    EXPECT_TRUE(filter.computeBounds(call.sourceBounds, call.sourceRect, call.targetRect, 1, {}));
    const int32_t gx = -call.targetRect.xmin;
    // The size comes from both corners, because a shadow moved to one side grows the rectangle
    // unequally.
    const int32_t tw = call.targetRect.xmax - call.targetRect.xmin, th = call.targetRect.ymax - call.targetRect.ymin;
    auto cpuTarget = MemoryBitmapSurface::create(tw, th, static_cast<uint32_t>(SurfaceFormat::Argb32));
    call.target = cpuTarget.get();
    EXPECT_TRUE(filter.applyFilter(call));
    std::array<float, 2> position{0, 0};
    SRECT output;
    GLTextureTarget* out = effect.apply(source, SRECT{0, w, 0, h}, 1.0f, 1.0f, position, output);
    EXPECT_NE(out, nullptr);
    // Without an output there is nothing to compare; 1000 lies above any real channel difference
    // and so fails the caller's check too.
    if (out == nullptr) return {1000, 0};
    // The far corner is compared with the CPU's width and height, which makes them equal only if
    // the GPU's rectangle starts at 0, 0.
    EXPECT_EQ(output.xmax, tw);
    EXPECT_EQ(output.ymax, th);
    // The GPU's rows run bottom up: its place is the growth below the picture.
    EXPECT_EQ(static_cast<int32_t>(position[0]), -gx);
    // With a picture 40 rows high and a CPU rectangle ending at row 45, the output reaches 5 rows
    // below the picture, so its lowest row lies at 40 - 45 = -5.
    EXPECT_EQ(static_cast<int32_t>(position[1]), h - call.targetRect.ymax);
    const std::vector<uint8_t> rgba = readTexture(out->texture(), out->width(), out->height());
    EXPECT_TRUE(cpuTarget->lock());
    for (int32_t y = 0; y < th; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(cpuTarget->lockedBits() + static_cast<ptrdiff_t>(y) * cpuTarget->rowBytes());
        for (int32_t x = 0; x < tw; ++x) {
            // Turned over by the output's height th, not the picture's, because the rows of the
            // margins are compared as well.
            const uint8_t* got = &rgba[static_cast<size_t>(((th - 1 - y) * out->width() + x) * 4)];
            const uint32_t want = row[x];
            const int pairs[4][2] = {{got[0], int(want >> 16 & 0xff)}, {got[1], int(want >> 8 & 0xff)},
                                     {got[2], int(want & 0xff)}, {got[3], int(want >> 24)}};
            int difference = 0;
            // A pixel counts by its worst channel, so one that is wrong in several channels is
            // still one outlier.
            for (const auto& p : pairs) difference = std::max(difference, std::abs(p[0] - p[1]));
            if (difference > tolerance) {
                ++result.outliers;
            } else {
                result.worst = std::max(result.worst, difference);
            }
        }
    }
    cpuTarget->unlock();
    return result;
}

TEST(GPUFilters, EveryPassProgramLinksAndPassesTheValidator) {
    RendererDevice d(8, 8);
    LUMIO_REQUIRE_RENDERER(d);
    GPUFilterPasses passes(*d.renderer);
    // Vertex and fragment texts in turn, in the order passTexts gives them; both the linking loop
    // and the validator take them from here.
    std::vector<std::pair<std::string, bool>> stages;
    NativeColorMatrixFilter matrix;
    GPUColorMatrixEffect matrixEffect(passes, matrix);
    // The texts are copied out as strings, so the filters and effects made inside the loops below
    // may go as soon as this returns.
    auto add = [&](GPUFilterEffect& effect, const SRECT& source) {
        const auto texts = passTexts(effect, source);
        stages.insert(stages.end(), texts.begin(), texts.end());
    };
    add(matrixEffect, SRECT{0, 40, 0, 30});
    // Blur amounts giving 3, 5, 7 and 9 taps, box and Gaussian weights, and none.
    for (int32_t quality : {0, 1, 3}) {
        for (double amount : {3.0, 5.0, 6.0, 8.0, 40.0}) {
            NativeBlurFilter blur;
            blur.setBlurX(amount);
            // Half the horizontal amount, so that the two directions can ask for different numbers
            // of taps.
            blur.setBlurY(amount / 2);
            blur.setQuality(quality);
            GPUBlurEffect effect(passes, blur);
            add(effect, SRECT{0, 200, 0, 120});
        }
    }
    // The glow, the bevel and both kinds of gradient go through all four combinations of inner and
    // knockout, since each combination may be composed by a text of its own.
    for (bool inner : {false, true}) {
        for (bool knockout : {false, true}) {
            NativeGlowFilter glow;
            glow.setInner(inner);
            glow.setKnockout(knockout);
            GPUDropShadowEffect glowEffect(passes, glow);
            add(glowEffect, SRECT{0, 50, 0, 40});
            NativeBevelFilter bevel;
            bevel.setInner(inner);
            bevel.setKnockout(knockout);
            GPUDropShadowEffect bevelEffect(passes, bevel);
            add(bevelEffect, SRECT{0, 50, 0, 40});
            for (bool twoSided : {false, true}) {
                NativeGradientFilter gradient(twoSided);
                gradient.setInner(inner);
                gradient.setKnockout(knockout);
                GPUDropShadowEffect gradientEffect(passes, gradient);
                add(gradientEffect, SRECT{0, 50, 0, 40});
            }
        }
    }
    for (bool clamp : {false, true}) {
        NativeConvolutionFilter convolution;
        convolution.resize(3, 5);
        convolution.setMatrix({1, 2, 1, 0, 0, 0, -1, -2, -1, 1, 1, 1, 0, 1, 0});
        convolution.setClamp(clamp);
        // Clamping and preserved alpha go together, and the bias goes with the coloured edge, so
        // the two filters differ in all three options.
        convolution.setPreserveAlpha(clamp);
        convolution.setBias(clamp ? 0.0 : 12.0);
        GPUConvolutionEffect effect(passes, convolution);
        add(effect, SRECT{0, 20, 0, 20});
    }
    auto map = std::make_shared<TestDisplacementMap>(8, 8);
    for (DisplacementMode mode : {DisplacementMode::Wrap, DisplacementMode::Clamp, DisplacementMode::Ignore, DisplacementMode::Color}) {
        NativeDisplacementMapFilter displacement;
        displacement.setMapBitmap(map);
        // Red moves the sample across and alpha moves it down.
        displacement.setComponentX(1);
        displacement.setComponentY(8);
        displacement.setMode(mode);
        GPUDisplacementMapEffect effect(passes, displacement);
        add(effect, SRECT{0, 20, 0, 20});
    }
    NativeDropShadowFilter shadow;
    shadow.setHideObject(true);
    GPUDropShadowEffect shadowEffect(passes, shadow);
    add(shadowEffect, SRECT{0, 30, 0, 20});
    // Every text links on the host's driver.
    for (size_t i = 0; i + 1 < stages.size(); i += 2) {
        ShaderSource s;
        s.setCompleteSource(ShaderSource::kVertexStage, stages[i].first.c_str());
        s.setCompleteSource(ShaderSource::kFragmentStage, stages[i + 1].first.c_str());
        // An attribute's location takes effect when the program is linked, so it has to be bound
        // before link.
        s.bindAttribute(0, "a_position");
        const auto program = s.link();
        // Name 0 is what a program that failed to link has; the fragment text is printed to show
        // which pass it was.
        EXPECT_NE(program->programName(), 0u) << stages[i + 1].first;
    }
    const auto refused = rendererValidatorRefusals(stages);
    // The skip comes after the linking loop, so the programs are linked on hosts without the
    // validator too.
    if (!refused) GTEST_SKIP() << "no glslangValidator";
    EXPECT_TRUE(refused->empty()) << (refused->empty() ? "" : refused->front());
}

TEST(GPUFilters, PassesOfTheSameTextShareOneProgram) {
    // Copies, halvings and scale-ups of the blur, the shadow family and an empty convolution all
    // sample and write; each distinct text links once, whatever pass or filter asks for it.
    RendererDevice d(8, 8);
    LUMIO_REQUIRE_RENDERER(d);
    std::vector<uint32_t> pixels(32 * 24, 0xff808080);
    SourceTexture texture(pixels, 32, 24);
    GLTextureRef source(texture.name, 32, 24, 0);
    GPUFilterPasses passes(*d.renderer);
    // Keyed by both texts together, because a program is a vertex and a fragment text: passes that
    // share only one of the two still need separate programs.
    std::set<std::pair<std::string, std::string>> distinct;
    auto run = [&](GPUFilterEffect& effect) {
        const SRECT area{0, 32, 0, 24};
        // The texts are listed by a dry run and then asked for in earnest by apply, so the set and
        // the program cache should describe the same passes.
        const auto texts = passTexts(effect, area);
        for (size_t i = 0; i + 1 < texts.size(); i += 2) distinct.emplace(texts[i].first, texts[i + 1].first);
        std::array<float, 2> position{0, 0};
        SRECT output;
        // A failed ASSERT leaves this lambda only; the test goes on to the next filter.
        ASSERT_NE(effect.apply(source, area, 1.0f, 1.0f, position, output), nullptr);
    };
    for (int32_t quality : {0, 3}) {
        NativeBlurFilter blur;
        blur.setBlurX(20.0);
        blur.setQuality(quality);
        GPUBlurEffect effect(passes, blur);
        run(effect);
    }
    for (bool knockout : {false, true}) {
        NativeGlowFilter glow;
        glow.setBlurX(20.0);
        glow.setKnockout(knockout);
        GPUDropShadowEffect effect(passes, glow);
        run(effect);
    }
    NativeDropShadowFilter shadow;
    GPUDropShadowEffect shadowEffect(passes, shadow);
    run(shadowEffect);
    NativeConvolutionFilter convolution;
    GPUConvolutionEffect convolutionEffect(passes, convolution);
    run(convolutionEffect);
    // A smaller count would mean that two different texts were given one program, a larger one
    // that the same text was linked again.
    EXPECT_EQ(passes.programCount(), distinct.size());
}

TEST(GPUFilters, TheRendererDrawsTheChainsOutputWithTheObjectsColourTransform) {
    // A white 8 x 8 square with an unblurred red shadow 4 pixels down, then a colour matrix that
    // swaps red and green, drawn at (10, 6) at half alpha over black.
    constexpr int32_t kW = 40, kH = 32;
    RendererDevice d(kW, kH);
    LUMIO_REQUIRE_RENDERER(d);
    // The 64 pixels of the 8 x 8 square are all alike, so the row order does not matter here.
    SourceTexture texture(std::vector<uint32_t>(64, 0xffffffff), 8, 8);
    GLTextureRef source(texture.name, 8, 8, 0);
    NativeDropShadowFilter shadow;
    shadow.setBlurX(0.0);
    shadow.setBlurY(0.0);
    shadow.setColor(0xff0000);
    shadow.setAlpha(1.0);
    shadow.setDistance(4.0);
    shadow.setAngleDegrees(90.0);
    NativeColorMatrixFilter swap;
    // Red out takes green in, and green out takes red. White stays white, so only the shadow's
    // colour shows that the second effect ran on the output of the first.
    swap.setMatrix({0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
    std::unique_ptr<GPUFilterEffect> shadowEffect = d.renderer->createFilterEffect(shadow);
    std::unique_ptr<GPUFilterEffect> swapEffect = d.renderer->createFilterEffect(swap);
    GPURenderRecord faded;
    faded.colorTransform.flags = ColorTransform::kMultiplierBit;
    // A multiplier of 128 is one half, so white over the opaque black clear comes to about 128,
    // the 0x80 probed for below.
    faded.colorTransform.channels.alpha.multiply = 128;
    const SRECT whole{0, kW, 0, kH};
    ASSERT_TRUE(d.renderer->beginTargetClear(*d.target, &whole, 1, 0xff000000));
    // The effects are applied in the order listed, inside an open frame: their own passes draw
    // elsewhere, and the result still has to land on the target begun above.
    EXPECT_TRUE(d.renderer->applyFilters({shadowEffect.get(), swapEffect.get()}, source, SRECT{0, 8, 0, 8}, 1.0f, 1.0f,
                                         10, 6, &faded, 1));
    d.renderer->endTarget();
    const auto px = d.readBack();
    // The object covers x 10 to 17 and y 6 to 13, and the shadow shows below it in rows 14 to 17.
    // The probes sit on the last pixels of both, such as (17, 13) and (17, 17), and just outside
    // on each side, such as (9, 8) and (18, 16), so a shift by one pixel fails.
    struct Probe {
        int32_t x, y;
        uint32_t rgb;
    };
    // The object, the shadow below it (green after the swap), and black around them.
    for (const Probe& p : {Probe{10, 6, 0x808080}, Probe{17, 13, 0x808080}, Probe{12, 14, 0x008000}, Probe{17, 17, 0x008000},
                           Probe{12, 18, 0}, Probe{12, 5, 0}, Probe{9, 8, 0}, Probe{18, 16, 0}}) {
        const uint32_t got = px[static_cast<size_t>(p.y * kW + p.x)];
        for (int32_t shift : {16, 8, 0}) {
            EXPECT_NEAR(static_cast<int>(got >> shift & 0xff), static_cast<int>(p.rgb >> shift & 0xff), 3)
                << "at " << p.x << "," << p.y << " shift " << shift;
        }
    }
}

TEST(GPUFilters, DisplacementMapEqualsTheCpuFilterInEveryMode) {
    constexpr int32_t kW = 24, kH = 16;
    RendererDevice d(8, 8);
    LUMIO_REQUIRE_RENDERER(d);
    const std::vector<uint32_t> top = displacementPicture(kW, kH);
    // Smaller than the picture: placed at (2, 3), the 18 x 12 map covers columns 2 to 19 and rows
    // 3 to 14, which leaves picture pixels outside the map on all four sides.
    auto map = std::make_shared<TestDisplacementMap>(18, 12);
    GPUFilterPasses passes(*d.renderer);
    struct Case {
        DisplacementMode mode;
        uint32_t componentX, componentY;
    };
    const Case cases[] = {{DisplacementMode::Clamp, 1, 2}, {DisplacementMode::Ignore, 1, 2}, {DisplacementMode::Color, 1, 2},
                          {DisplacementMode::Wrap, 2, 1}, {DisplacementMode::Clamp, 16, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 100 + static_cast<int>(c.componentX));
        NativeDisplacementMapFilter filter;
        filter.setMapBitmap(map);
        filter.setMapPoint(2, 3);
        filter.setComponentX(c.componentX);
        filter.setComponentY(c.componentY);
        // The shifts come out as fractions of a pixel, so the filtering between texels is compared
        // too: a red of 88 moves the sample by (88 - 128) * 10 / 256, about -1.56 pixels. The
        // negative vertical scale turns that direction round.
        filter.setScaleX(10);
        filter.setScaleY(-8);
        filter.setMode(c.mode);
        filter.setColor(0x2040ff);
        filter.setAlpha(1.0);
        GPUDisplacementMapEffect effect(passes, filter);
        const CpuComparison compared = compareWithCpu(effect, filter, top, kW, kH, 6);
        EXPECT_LE(compared.worst, 6) << "largest channel difference";
        // Where a wrapped sample straddles the image's edge the GPU's filtering clamps instead of
        // blending with the opposite edge.
        EXPECT_LE(compared.outliers, c.mode == DisplacementMode::Wrap ? 2 : 0);
    }
}

// Drop shadows moved by fractions of a pixel, sharp and blurred, under a translucent square with an
// anti-aliased edge, against the CPU filter: the same output rectangle (the blurred mask's edge that
// a fractional offset moves past the CPU's rectangle is cut as the CPU cuts it), and every channel
// within 2 levels for one box pass (the GPU keeps the mask in 8 bits between its passes and weighs
// its samples between texels in its own steps); two box passes run as one Gaussian pass on the GPU,
// within 16.
TEST(GPUFilters, DropShadowsEqualTheCpuFilterAtTheirEdges) {
    constexpr int32_t kSize = 40;
    RendererDevice d(8, 8);
    LUMIO_REQUIRE_RENDERER(d);
    std::vector<uint32_t> top(kSize * kSize, 0);
    for (int32_t y = 8; y < 32; ++y) {
        // The square covers columns and rows 8 to 31, at alpha 204 but for its last column at half
        // of that, 102, which stands for an anti-aliased edge. The clear border of 8 pixels around
        // it keeps the shape off the picture's edge.
        for (int32_t x = 8; x < 32; ++x) top[static_cast<size_t>(y * kSize + x)] = argbScale(0xffe0a020u, x == 31 ? 102 : 204);
    }
    GPUFilterPasses passes(*d.renderer);
    struct Case {
        double distance, angle, blur;
        int32_t quality;
        bool knockout;
        int tolerance;
    };
    // The angles split the distance into uneven parts: 4.5 at 30 degrees moves the shadow 4.5 *
    // cos 30 = 3.90 pixels across and 4.5 * sin 30 = 2.25 down. The last case alone has two box
    // passes, and so the wide tolerance.
    const Case cases[] = {{4.5, 30, 0, 1, false, 2},   {0.5, 75, 1.5, 1, false, 2}, {2.25, 120, 3.5, 1, false, 2},
                          {3.0, 45, 4.0, 1, true, 2}, {1.75, 200, 2.5, 2, false, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "distance " << c.distance << " blur " << c.blur << " quality " << c.quality);
        NativeDropShadowFilter filter;
        filter.setDistance(c.distance);
        filter.setAngleDegrees(c.angle);
        filter.setColor(0x000000);
        filter.setAlpha(0.75);
        filter.setBlurX(c.blur);
        filter.setBlurY(c.blur);
        filter.setQuality(c.quality);
        filter.setKnockout(c.knockout);
        GPUDropShadowEffect effect(passes, filter);
        // Channels cannot differ by more than 255, so with this tolerance no pixel becomes an
        // outlier and worst covers the whole output.
        const CpuComparison compared = compareWithCpu(effect, filter, top, kSize, kSize, 255);
        EXPECT_LE(compared.worst, c.tolerance) << "largest channel difference";
    }
}

TEST(GPUFilters, DisplacementFiltersDifferingInModeOrChannelsDrawWithProgramsOfTheirOwn) {
    // Filters alike but for the mode (alpha down), or reading alpha across, red down or both, drawn
    // one after another through one set of programs: each draws as it does through a set of its own.
    constexpr int32_t kW = 24, kH = 16;
    RendererDevice d(8, 8);
    LUMIO_REQUIRE_RENDERER(d);
    SourceTexture texture(rowsBottomFirst(displacementPicture(kW, kH), kW, kH), kW, kH);
    GLTextureRef source(texture.name, kW, kH, 0);
    auto map = std::make_shared<TestDisplacementMap>(18, 12);
    struct Case {
        DisplacementMode mode;
        uint32_t componentX, componentY;
    };
    // Everything but the mode and the two components is fixed here, so a difference between two
    // results comes from those alone.
    const auto draw = [&](GPUFilterPasses& passes, const Case& c) {
        NativeDisplacementMapFilter filter;
        filter.setMapBitmap(map);
        filter.setMapPoint(2, 3);
        filter.setComponentX(c.componentX);
        filter.setComponentY(c.componentY);
        filter.setScaleX(10);
        filter.setScaleY(-8);
        filter.setMode(c.mode);
        GPUDisplacementMapEffect effect(passes, filter);
        std::array<float, 2> position{0, 0};
        SRECT output;
        GLTextureTarget* out = effect.apply(source, SRECT{0, kW, 0, kH}, 1.0f, 1.0f, position, output);
        // The pixels are read before the effect goes out of scope. An empty vector stands for an
        // effect that drew nothing, and is caught by the check on the result.
        return out != nullptr ? readTexture(out->texture(), out->width(), out->height()) : std::vector<uint8_t>{};
    };
    const Case cases[] = {{DisplacementMode::Wrap, 1, 8}, {DisplacementMode::Clamp, 1, 8}, {DisplacementMode::Ignore, 8, 1},
                          {DisplacementMode::Ignore, 8, 0}, {DisplacementMode::Ignore, 0, 1}};
    // Lives through the whole loop, so each case meets the programs its predecessors left. A
    // program looked up without regard to the mode or the channels would be found here and draw
    // the wrong picture.
    GPUFilterPasses shared(*d.renderer);
    std::vector<uint8_t> previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 100 + static_cast<int>(c.componentX) * 10 + static_cast<int>(c.componentY));
        // Made anew for each case, which gives a reference that no other filter's program can have
        // touched.
        GPUFilterPasses own(*d.renderer);
        const std::vector<uint8_t> alone = draw(own, c);
        ASSERT_FALSE(alone.empty());
        // If two neighbouring cases drew the same pixels, a program wrongly shared between them
        // would go unnoticed. For the first case previous is empty, so the check holds by itself.
        EXPECT_NE(alone, previous) << "each case draws pixels of its own";
        EXPECT_EQ(draw(shared, c), alone);
        previous = alone;
    }
}

TEST(GPUFilters, AMapIsReadAsTheCpuFilterReadsItsFormat) {
    // A premultiplied map's channels count divided by their alpha, an opaque-format map's as
    // stored; a 16-bit map displaces nothing (the CPU filter refuses it, the GPU copies).
    constexpr int32_t kW = 24, kH = 16;
    RendererDevice d(8, 8);
    LUMIO_REQUIRE_RENDERER(d);
    const std::vector<uint32_t> top = displacementPicture(kW, kH);
    GPUFilterPasses passes(*d.renderer);
    struct Case {
        SurfaceFormat format;
        uint32_t alpha;
    };
    // Both maps start from the same ramps. At alpha 96 a red of 88 is stored as about 33; read
    // without dividing by the alpha it would count as 95 below the neutral 128 instead of 40.
    for (const Case& c : {Case{SurfaceFormat::Argb32, 96}, Case{SurfaceFormat::Xrgb32, 255}}) {
        SCOPED_TRACE(static_cast<int>(c.format));
        NativeDisplacementMapFilter filter;
        filter.setMapBitmap(std::make_shared<TestDisplacementMap>(18, 12, c.format, c.alpha));
        filter.setMapPoint(2, 3);
        filter.setComponentX(1);
        filter.setComponentY(2);
        filter.setScaleX(10);
        filter.setScaleY(-8);
        filter.setMode(DisplacementMode::Color);
        filter.setColor(0x2040ff);
        filter.setAlpha(1.0);
        GPUDisplacementMapEffect effect(passes, filter);
        const CpuComparison compared = compareWithCpu(effect, filter, top, kW, kH, 6);
        EXPECT_LE(compared.worst, 6);
        // No outliers are allowed, because the tolerance of 6 has to hold for all pixels; worst
        // alone leaves out those beyond it.
        EXPECT_EQ(compared.outliers, 0);
    }
    NativeDisplacementMapFilter filter;
    filter.setMapBitmap(std::make_shared<TestDisplacementMap>(18, 12, SurfaceFormat::Rgb565));
    filter.setComponentX(1);
    filter.setComponentY(2);
    // Scales that would visibly move the samples if the map were read, so an unchanged picture
    // shows that it was not.
    filter.setScaleX(12);
    filter.setScaleY(9);
    const std::vector<uint32_t> bottom = rowsBottomFirst(top, kW, kH);
    SourceTexture texture(bottom, kW, kH);
    GLTextureRef source(texture.name, kW, kH, 0);
    GPUDisplacementMapEffect effect(passes, filter);
    std::array<float, 2> position{0, 0};
    SRECT output;
    GLTextureTarget* out = effect.apply(source, SRECT{0, kW, 0, kH}, 1.0f, 1.0f, position, output);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(output, (SRECT{0, kW, 0, kH}));
    const std::vector<uint8_t> rgba = readTexture(out->texture(), out->width(), out->height());
    for (int32_t i = 0; i < kW * kH; ++i) {
        // The index comes to i itself, since the picture's rows are kW long; the texture's side
        // steps by the target's width instead.
        const uint32_t want = bottom[static_cast<size_t>(i % kW + (i / kW) * kW)];
        const uint8_t* got = &rgba[static_cast<size_t>(((i / kW) * out->width() + i % kW) * 4)];
        ASSERT_EQ(got[0] << 16 | got[1] << 8 | got[2], static_cast<int>(want & 0xffffff)) << "a copy at " << i;
    }
}

// A ramp from a transparent to an opaque colour is the plain glow's colour times the blurred coverage.
TEST(GPUFilters, AGradientGlowFromClearToOneColourDrawsAsTheGlowOfThatColour) {
    constexpr int32_t kSize = 32;
    RendererDevice d(8, 8);
    LUMIO_REQUIRE_RENDERER(d);
    std::vector<uint32_t> pixels(kSize * kSize, 0);
    for (int32_t y = 8; y < 24; ++y) {
        for (int32_t x = 10; x < 22; ++x) pixels[static_cast<size_t>(y * kSize + x)] = 0xffffffff;
    }
    SourceTexture texture(pixels, kSize, kSize);
    GLTextureRef source(texture.name, kSize, kSize, 0);
    // An effect that could not be created and one that drew nothing both give an empty vector. The
    // check that the plain glow is not empty keeps two empty results from passing as equal.
    auto run = [&](const NativeBitmapFilter& filter) {
        std::unique_ptr<GPUFilterEffect> effect = d.renderer->createFilterEffect(filter);
        std::array<float, 2> position{0, 0};
        SRECT output;
        GLTextureTarget* out = effect ? effect->apply(source, SRECT{0, kSize, 0, kSize}, 1.0f, 1.0f, position, output) : nullptr;
        return out ? readTexture(out->texture(), out->width(), out->height()) : std::vector<uint8_t>{};
    };
    NativeGlowFilter glow;
    glow.setColor(0x20c040);
    glow.setQuality(2);
    NativeGradientFilter gradient(false);
    gradient.setColors({0x20c040, 0x20c040});
    // Both stops have the glow's colour, and the alpha rises from 0 at ratio 0 to 1 at ratio 255.
    // A coverage of 128 therefore picks the colour at alpha 0.5, just what the plain glow makes of
    // it.
    gradient.setAlphas({0.0, 1.0});
    gradient.setRatios({0, 255});
    // The blur and the strength are taken from the glow itself, so the comparison does not depend
    // on the two filters having the same defaults.
    gradient.setBlurX(glow.record().blurX);
    gradient.setBlurY(glow.record().blurY);
    gradient.setQuality(2);
    gradient.setStrength(glow.strength());
    gradient.setDistance(0);
    gradient.setInner(false);
    const std::vector<uint8_t> plain = run(glow);
    const std::vector<uint8_t> ramped = run(gradient);
    ASSERT_FALSE(plain.empty());
    // Equal sizes are needed before the bytes are compared one by one; they also show that both
    // effects grew the picture alike.
    ASSERT_EQ(plain.size(), ramped.size());
    int worst = 0;
    for (size_t i = 0; i < plain.size(); ++i) worst = std::max(worst, std::abs(plain[i] - ramped[i]));
    EXPECT_LE(worst, 2);
    // The shader filter and kernels past the passes' reach have no GPU effect.
    NativeShaderFilter shader(nullptr);
    EXPECT_EQ(d.renderer->createFilterEffect(shader), nullptr);
    NativeConvolutionFilter large;
    // 49 entries, above the 36 already refused by the convolution effect.
    large.resize(7, 7);
    EXPECT_EQ(d.renderer->createFilterEffect(large), nullptr);
}

// ImageMagick's Gaussian blur of a grey image (one byte per pixel), or empty without it.
std::vector<uint8_t> imageMagickBlur(const std::vector<uint8_t>& grey, int32_t w, int32_t h, double sigma) {
    // The radius of 0 lets ImageMagick choose the kernel's reach from sigma. Callers recognise a
    // missing ImageMagick by a result of the wrong size.
    return runImageMagick({{grey, w, h}}, "gray", "-blur 0x" + std::to_string(sigma));
}

// Premultiplied ARGB words (top row first) as straight RGBA bytes.
std::vector<uint8_t> straightRgba(const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> rgba;
    for (uint32_t p : argb) {
        // ImageMagick expects colours that are not multiplied by their alpha, so the
        // multiplication is undone here and done again on its output before comparing.
        const uint32_t s = argbUnpremultiply(p);
        rgba.insert(rgba.end(), {static_cast<uint8_t>(s >> 16), static_cast<uint8_t>(s >> 8), static_cast<uint8_t>(s),
                                 static_cast<uint8_t>(s >> 24)});
    }
    return rgba;
}

TEST(GPUFilters, ColourMatrixConvolutionAndDisplacementFollowImageMagick) {
    // The same picture through each GPU effect and through ImageMagick's -color-matrix, -convolve
    // and -compose displace (the composite -displace), compared premultiplied.
    constexpr int32_t kW = 24, kH = 16;
    RendererDevice d(8, 8);
    LUMIO_REQUIRE_RENDERER(d);
    std::vector<uint32_t> opaque, translucent;  // top row first
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            const uint32_t straight = 0xff000000u | uint32_t(x * 10) << 16 | uint32_t(y * 15) << 8 | uint32_t((x + y) * 6);
            opaque.push_back(straight);
            // The alphas run from 56 to 255. Keeping them well above 0 limits what the colours
            // lose in going to premultiplied bytes and back.
            translucent.push_back(argbScale(straight, static_cast<uint32_t>(255 - (x * 7 + y * 5) % 200)));
        }
    }
    NativeColorMatrixFilter matrix;
    const NativeColorMatrixFilter::Matrix m{0.5f, 0.3f, 0.2f, 0.0f, 10.0f, 0.1f, 0.8f, 0.0f, 0.0f, -20.0f,
                                            0.0f, 0.2f, 0.9f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.8f, 16.0f};
    matrix.setMatrix(m);
    // ImageMagick's rows and columns are red, green, blue, alpha, black (unused here) and
    // (columns) an offset in units of the whole range.
    std::string colorMatrix = "-color-matrix '6x6:";
    for (int32_t row = 0; row < 6; ++row) {
        for (int32_t column = 0; column < 6; ++column) {
            // Starting from the identity leaves the black column at 0 and the last two rows
            // neutral.
            double v = row == column ? 1 : 0;
            if (row < 4 && column < 4) v = m[static_cast<size_t>(row * 5 + column)];
            // The filter's offsets are in byte levels and ImageMagick's in fractions of the range:
            // 10 becomes 10 / 255 = 0.039. The first row is thus 0.5 0.3 0.2 0 0 0.039.
            if (row < 4 && column == 5) v = m[static_cast<size_t>(row * 5 + 4)] / 255.0;
            colorMatrix += " " + std::to_string(v);
        }
    }
    colorMatrix += "'";
    const std::vector<double> kernel{1, 2, 1, 0, 3, 0, -1, 1, 2, 0, 1, 0, 1, 0, 1};
    // The kernel's sum, so that ImageMagick's -convolve, which scales its kernel to a sum of 1,
    // weighs as the filter does (both read the kernel's rows and columns in the same order).
    constexpr double kDivisor = 12;
    std::string weights;
    // Each weight carries the division itself: an entry of 1 is written as 1 / 12 = 0.083333.
    for (double k : kernel) weights += (weights.empty() ? "" : ",") + std::to_string(k / kDivisor);
    auto convolution = [&](bool clamp) {
        auto filter = std::make_unique<NativeConvolutionFilter>();
        filter->resize(3, 5);
        filter->setMatrix(kernel);
        filter->setDivisor(kDivisor);
        filter->setClamp(clamp);
        filter->setPreserveAlpha(true);
        // The same colour as the rgb(64,128,192) background given to ImageMagick below; the two
        // have to be changed together.
        filter->setColor(0x4080c0);
        filter->setAlpha(1.0);
        return filter;
    };
    // Convolving only the colour channels matches the filter's preserved alpha.
    const std::string convolve = "-channel RGB -convolve '3x5:" + weights + "'";
    // As large as the picture, so that ImageMagick's composite has a map pixel for each picture
    // pixel.
    auto map = std::make_shared<TestDisplacementMap>(kW, kH);
    auto displacement = std::make_unique<NativeDisplacementMapFilter>();
    displacement->setMapBitmap(map);
    displacement->setComponentX(1);
    displacement->setComponentY(2);
    // The 6x-5 in the ImageMagick arguments is half of these two scales, 12 / 2 and -10 / 2, so
    // changing one means changing the other.
    displacement->setScaleX(12);
    displacement->setScaleY(-10);
    displacement->setMode(DisplacementMode::Clamp);
    const std::vector<uint32_t> mapWords = surfaceArgb(*map->surface());
    struct Case {
        const char* name;
        const NativeBitmapFilter* filter;
        const std::vector<uint32_t>* picture;
        std::string operation;
        bool withMap;
        int tolerance;
    };
    // Held in locals because the cases store plain pointers, which must stay valid until the loop
    // ends.
    const auto clamped = convolution(true);
    const auto bordered = convolution(false);
    // ImageMagick displaces by its argument times (channel - half) / half: half the filter's scale.
    const Case cases[] = {
        {"colour matrix", &matrix, &opaque, colorMatrix, false, 2},
        {"colour matrix, translucent", &matrix, &translucent, colorMatrix, false, 2},
        {"convolution, clamped", clamped.get(), &opaque, "-virtual-pixel edge " + convolve, false, 2},
        {"convolution, colour border", bordered.get(), &opaque,
         "-virtual-pixel background -background 'rgb(64,128,192)' " + convolve, false, 2},
        {"displacement, clamped", displacement.get(), &opaque,
         "-virtual-pixel edge -interpolate bilinear -compose displace -define compose:args=6x-5 -composite", true, 2},
    };
    GPUFilterPasses passes(*d.renderer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RawImage> inputs{{straightRgba(*c.picture), kW, kH}};
        // The picture goes first and the map second, the order in which the displacement's
        // composite takes them.
        if (c.withMap) inputs.push_back({straightRgba(mapWords), kW, kH});
        const std::vector<uint8_t> expected = runImageMagick(inputs, "rgba", c.operation);
        // A result that is not 24 * 16 * 4 = 1536 bytes means the tool did not run. The skip
        // leaves the whole test, not just this case.
        if (expected.size() != size_t{kW * kH * 4}) GTEST_SKIP() << "no ImageMagick";
        const std::vector<uint32_t> bottom = rowsBottomFirst(*c.picture, kW, kH);
        SourceTexture texture(bottom, kW, kH);
        GLTextureRef source(texture.name, kW, kH, 0);
        std::unique_ptr<GPUFilterEffect> effect = d.renderer->createFilterEffect(*c.filter);
        ASSERT_NE(effect, nullptr);
        std::array<float, 2> position{0, 0};
        SRECT output;
        GLTextureTarget* out = effect->apply(source, SRECT{0, kW, 0, kH}, 1.0f, 1.0f, position, output);
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(output, (SRECT{0, kW, 0, kH}));
        const std::vector<uint8_t> rgba = readTexture(out->texture(), out->width(), out->height());
        int worst = 0;
        for (int32_t y = 0; y < kH; ++y) {
            for (int32_t x = 0; x < kW; ++x) {
                const uint8_t* want = &expected[static_cast<size_t>((y * kW + x) * 4)];
                // ImageMagick's rows run top first and the texture's bottom first, so only this
                // side is turned over.
                const uint8_t* got = &rgba[static_cast<size_t>(((kH - 1 - y) * out->width() + x) * 4)];
                for (int32_t k = 0; k < 4; ++k) {
                    // The 127 rounds to the nearest level: a colour of 200 at alpha 128 gives
                    // (25600 + 127) / 255 = 100. Alpha is compared as it is.
                    const int premultiplied = k == 3 ? want[3] : (want[k] * want[3] + 127) / 255;
                    worst = std::max(worst, std::abs(got[k] - premultiplied));
                }
            }
        }
        EXPECT_LE(worst, c.tolerance) << "largest channel difference " << worst;
    }
}

TEST(GPUFilters, BlurFollowsImageMagicksGaussianOfTheSameRadius) {
    // An opaque white square on transparency; the output grows by the radius on every side.
    constexpr int32_t kSize = 64;
    RendererDevice d(8, 8);
    LUMIO_REQUIRE_RENDERER(d);
    std::vector<uint32_t> pixels(kSize * kSize, 0);
    // The shape is 32 pixels wide and 24 high, far enough from the borders that its blur starts
    // inside the picture.
    for (int32_t y = 20; y < 44; ++y) {
        for (int32_t x = 16; x < 48; ++x) pixels[static_cast<size_t>(y * kSize + x)] = 0xffffffff;
    }
    SourceTexture texture(pixels, kSize, kSize);
    GLTextureRef source(texture.name, kSize, kSize, 0);
    GPUFilterPasses passes(*d.renderer);
    struct Case {
        double amount;
        int32_t quality;
        int tolerance;
    };
    // Radii 4.05 and 6.3 blur after one halving, 10.8 after two: the halved images lose most at
    // the square's sharp corners.
    const Case cases[] = {{3.0, 3, 16}, {6.0, 2, 8}, {8.0, 3, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        NativeBlurFilter filter;
        filter.setBlurX(c.amount);
        filter.setBlurY(c.amount);
        filter.setQuality(c.quality);
        GPUBlurEffect effect(passes, filter);
        std::array<float, 2> position{0, 0};
        SRECT output;
        GLTextureTarget* out = effect.apply(source, SRECT{0, kSize, 0, kSize}, 1.0f, 1.0f, position, output);
        ASSERT_NE(out, nullptr);
        // The expected radius is half the amount times the factor for the number of passes. For an
        // amount of 3 at quality 3 it is 4.05, which rounds up to a growth of 5 and an output of
        // 64 + 2 * 5 = 74 pixels a side.
        const float radius = static_cast<float>(c.amount) * blurPassFactor(c.quality) * 0.5f;
        const auto grow = static_cast<int32_t>(std::ceil(radius));
        EXPECT_EQ(position[0], static_cast<float>(-grow));
        const int32_t ow = kSize + 2 * grow;
        ASSERT_EQ(output, (SRECT{0, ow, 0, ow}));
        const std::vector<uint8_t> rgba = readTexture(out->texture(), out->width(), out->height());
        // The same square, padded by the growth, through ImageMagick with sigma radius / 3.
        std::vector<uint8_t> grey(static_cast<size_t>(ow * ow), 0);
        for (int32_t y = 0; y < kSize; ++y) {
            for (int32_t x = 0; x < kSize; ++x) {
                // Only the alpha is handed over, since for a white shape it is the whole picture.
                // Both sides keep the rows bottom first, so nothing has to be turned over later.
                grey[static_cast<size_t>((y + grow) * ow + x + grow)] = static_cast<uint8_t>(pixels[static_cast<size_t>(y * kSize + x)] >> 24);
            }
        }
        const std::vector<uint8_t> expected = imageMagickBlur(grey, ow, ow, radius / 3.0);
        // A result of another size means ImageMagick gave no picture; the checks on the output's
        // rectangle have already run by then.
        if (expected.size() != grey.size()) GTEST_SKIP() << "no ImageMagick";
        int worst = 0;
        int64_t total = 0;
        for (int32_t i = 0; i < ow * ow; ++i) {
            // Alpha is the fourth byte of a texel, and ImageMagick's grey image has one byte for
            // the same pixel.
            const int difference = std::abs(rgba[static_cast<size_t>(i) * 4 + 3] - expected[static_cast<size_t>(i)]);
            worst = std::max(worst, difference);
            total += difference;
            EXPECT_EQ(rgba[static_cast<size_t>(i) * 4], rgba[static_cast<size_t>(i) * 4 + 3]) << "white stays premultiplied";
        }
        EXPECT_LE(worst, c.tolerance) << "largest alpha difference (at the square's corners)";
        // The limit on the largest difference has to allow for the corners. The mean catches a
        // blur that is slightly too wide or too narrow everywhere, which the largest difference
        // alone would let through.
        EXPECT_LE(static_cast<double>(total) / (ow * ow), 1.0) << "mean alpha difference";
    }
}

TEST(GPUFilters, GlowAndDropShadowFollowImageMagicksBlurOfTheMask) {
    // An opaque white square; an outer green glow over which the object stays, and a knocked-out
    // shadow 4 pixels down (rows are stored bottom first: down is towards row 0).
    constexpr int32_t kSize = 40;
    RendererDevice d(8, 8);
    LUMIO_REQUIRE_RENDERER(d);
    std::vector<uint32_t> pixels(kSize * kSize, 0);
    for (int32_t y = 8; y < 32; ++y) {
        for (int32_t x = 8; x < 32; ++x) pixels[static_cast<size_t>(y * kSize + x)] = 0xffffffff;
    }
    SourceTexture texture(pixels, kSize, kSize);
    GLTextureRef source(texture.name, kSize, kSize, 0);
    GPUFilterPasses passes(*d.renderer);
    struct Case {
        double distance;
        bool knockout;
    };
    for (const Case& c : {Case{0.0, false}, Case{4.0, true}}) {
        SCOPED_TRACE(c.distance);
        // The glow filter serves for both cases: given a distance and an angle it draws a moved
        // shadow.
        NativeGlowFilter filter;
        filter.setColor(0x00ff00);
        filter.setQuality(2);
        filter.setDistance(c.distance);
        // At 90 degrees the whole distance is vertical, so the left growth stays that of the blur
        // and only the bottom changes.
        filter.setAngleDegrees(90.0);
        filter.setKnockout(c.knockout);
        GPUDropShadowEffect effect(passes, filter);
        std::array<float, 2> position{0, 0};
        SRECT output;
        GLTextureTarget* out = effect.apply(source, SRECT{0, kSize, 0, kSize}, 1.0f, 1.0f, position, output);
        ASSERT_NE(out, nullptr);
        const int32_t ow = output.xmax, oh = output.ymax;
        // The position is where the output's corner lies relative to the source, so its negative
        // is the margin to the left of and below the picture.
        const auto left = static_cast<int32_t>(-position[0]), bottom = static_cast<int32_t>(-position[1]);
        // The 6.0 is the blur amount the filter has without being told, so this expectation
        // depends on that default. The radius comes to 6.3 and the left margin to 7; the bottom
        // margin is 7, or 7 + 4 = 11 for the moved shadow.
        const float radius = 6.0f * blurPassFactor(2) * 0.5f;
        EXPECT_EQ(left, static_cast<int32_t>(std::ceil(radius)));
        EXPECT_EQ(bottom, left + static_cast<int32_t>(c.distance)) << "the shadow reaches further down";
        // The object's alpha in the output's frame, blurred by ImageMagick.
        std::vector<uint8_t> mask(static_cast<size_t>(ow * oh), 0);
        for (int32_t y = 0; y < kSize; ++y) {
            for (int32_t x = 0; x < kSize; ++x) {
                // The mask is placed in the output's frame, so it can be compared without further
                // offsets: the square's corner (8, 8) lands on (15, 15), or on (15, 19) when the
                // bottom margin is 11.
                mask[static_cast<size_t>((y + bottom) * ow + x + left)] = static_cast<uint8_t>(pixels[static_cast<size_t>(y * kSize + x)] >> 24);
            }
        }
        const std::vector<uint8_t> blurred = imageMagickBlur(mask, ow, oh, radius / 3.0);
        if (blurred.size() != mask.size()) GTEST_SKIP() << "no ImageMagick";
        const std::vector<uint8_t> rgba = readTexture(out->texture(), out->width(), out->height());
        const auto offset = static_cast<int32_t>(c.distance);
        int worst = 0;
        int64_t total = 0;
        for (int32_t y = 0; y < oh; ++y) {
            for (int32_t x = 0; x < ow; ++x) {
                // Down is towards row 0, so the shadow at row y comes from the mask offset rows
                // higher: with a distance of 4, row 15 reads row 19.
                const int32_t from = y + offset;
                // The blurred mask counts double and is cut at 1: a level of 100 gives 0.78, and
                // 200 already gives full shadow. Rows past the top of the mask have no shadow.
                const double shadow = from < oh ? std::min(1.0, blurred[static_cast<size_t>(from * ow + x)] / 255.0 * 2.0) : 0.0;
                const double object = mask[static_cast<size_t>(y * ow + x)] / 255.0;
                // Green shadow under (or, knocked out, only outside) the white object.
                const double keep = 1.0 - object;
                // The object covers the shadow in proportion to its alpha. White and green both
                // have full green, so the green channel equals the alpha, while red and blue come
                // from the object alone.
                const double g = c.knockout ? shadow * keep : object + shadow * keep;
                const double a = g;
                const double rb = c.knockout ? 0.0 : object;
                const double want[4] = {rb, g, rb, a};
                for (int32_t ch = 0; ch < 4; ++ch) {
                    // The wanted values are fractions, so adding 0.5 before the cut to an integer
                    // rounds them to the nearest level.
                    const int difference = std::abs(rgba[static_cast<size_t>((y * out->width() + x) * 4 + ch)] - static_cast<int>(want[ch] * 255.0 + 0.5));
                    worst = std::max(worst, difference);
                    total += difference;
                }
            }
        }
        EXPECT_LE(worst, 16) << "largest channel difference";
        // Averaged over all four channels of all pixels, so the few large differences allowed at
        // the edges cannot hide a shadow that is off everywhere.
        EXPECT_LE(static_cast<double>(total) / (ow * oh * 4), 1.0) << "mean channel difference";
    }
}

}  // namespace
}  // namespace lumio::test
