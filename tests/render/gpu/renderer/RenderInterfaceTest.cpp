// The GL render interface drawing into an offscreen target: frames with their clears, solid,
// gradient and bitmap fills (against cairo's paint of the same pattern), clips, masks, layers and
// blend modes, read back and compared with the premultiplied arithmetic of the CPU renderer.
#include <gtest/gtest.h>

#include "../../software/support/RasterTestSupport.h"
#include "../gl/support/GLTestDrawing.h"
#include "base/geom/BlendMode.h"
#include "render/gpu/BitmapSurface.h"
#include "render/gpu/GPURenderParams.h"
#include "render/gpu/gl/GLCapabilities.h"
#include "render/gpu/gl/GLFramebuffer.h"
#include "render/gpu/gl/GLRenderTextureSurface.h"
#include "render/gpu/gl/GLTextureRef.h"
#include "render/gpu/renderer/GLTexture.h"
#include "render/software/BlendModes.h"
#include "render/stage3d/IVideoPlane.h"
#include "support/RendererDevice.h"
#include "support/RendererTestSupport.h"
#include "support/TestShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#ifdef LUMIO_HAVE_CAIRO
#include "../../software/support/CairoOracle.h"
#endif

namespace lumio::test {
namespace {

constexpr int32_t kFrameSize = 32;

uint32_t pixelAt(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) {
    return pixels[static_cast<size_t>(y * kFrameSize + x)];
}

// Whether two ARGB colours agree within a tolerance per channel.
bool closeColours(uint32_t a, uint32_t b, int32_t tolerance) {
    for (uint32_t shift : {0u, 8u, 16u, 24u}) {
        if (std::abs(static_cast<int32_t>((a >> shift) & 0xff) - static_cast<int32_t>((b >> shift) & 0xff)) >
            tolerance) {
            return false;
        }
    }
    return true;
}

GPURenderRecord translated(int32_t x, int32_t y) {
    GPURenderRecord r;
    r.matrix.tx = x;
    r.matrix.ty = y;
    return r;
}

TEST(RenderInterfaceFrame, ClearsOnlyTheFrameRectangles) {
    RendererDevice d(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff102030));
    r.endTarget();
    // Two disjoint rectangles: exactly they take the colour, and drawing is clipped to them.
    const SRECT rects[2] = {{2, 6, 2, 6}, {20, 30, 10, 12}};
    ASSERT_TRUE(r.beginTargetClear(*d.target, rects, 2, 0xffff0000));
    EXPECT_TRUE(r.fillRect(SRECT{0, kFrameSize, 0, 8}, 0xff00ff00));
    r.endTarget();
    EXPECT_FALSE(r.frameActive());
    const auto px = d.readBack();
    EXPECT_EQ(pixelAt(px, 3, 3), 0xff00ff00u) << "inside the first rectangle and the fill";
    EXPECT_EQ(pixelAt(px, 25, 11), 0xffff0000u) << "the second rectangle keeps the clear colour";
    EXPECT_EQ(pixelAt(px, 10, 3), 0xff102030u) << "between the rectangles nothing changes";
    EXPECT_EQ(pixelAt(px, 25, 20), 0xff102030u);
    const SRECT none;
    EXPECT_FALSE(r.beginTargetClear(*d.target, &none, 1, 0)) << "no rectangle left";
}

TEST(RenderInterfaceFrame, AWholeTargetClearGoesThroughTheDeviceAtOnce) {
    // With the device's whole-target clear the frame's clear runs when it begins; without it the
    // clear waits for the first draw. Either way the picture is the same.
    for (const bool deviceClear : {true, false}) {
        SCOPED_TRACE(deviceClear);
        RendererDevice d(kFrameSize, kFrameSize);
        LUMIO_REQUIRE_RENDERER(d);
        d.device.context->platformContext()->caps().deviceClear = deviceClear;
        GLRenderInterface& r = *d.renderer;
        const SRECT whole{0, kFrameSize, 0, kFrameSize};
        gl().resetCounts();
        ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff204060));
        EXPECT_EQ(gl().calls(GLCall::Clear), deviceClear ? 1u : 0u);
        EXPECT_TRUE(r.fillRect(SRECT{4, 8, 4, 8}, 0xffff0000));
        r.endTarget();
        EXPECT_EQ(gl().calls(GLCall::Clear), 1u) << "one clear in all";
        const auto px = d.readBack();
        EXPECT_EQ(pixelAt(px, 20, 20), 0xff204060u);
        EXPECT_EQ(pixelAt(px, 5, 5), 0xffff0000u);
    }
}

TEST(RenderInterfaceFill, SolidFillsBlendPremultiplied) {
    RendererDevice d(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff0000ff));
    GPURenderParams half;
    half.setColor(0x80ff0000);
    ASSERT_TRUE(r.setupFill(translated(4, 4), nullptr, 0, half, nullptr, 0, nullptr));
    EXPECT_TRUE(r.drawQuad(0, 0, 8, 8));
    // An opaque fill under a colour transform halving alpha: transformed on the CPU.
    GPURenderParams green;
    green.setColor(0xff00ff00);
    GPURenderRecord faded = translated(16, 16);
    faded.colorTransform.flags = ColorTransform::kMultiplierBit;
    faded.colorTransform.channels.alpha.multiply = 128;
    ASSERT_TRUE(r.setupFill(faded, nullptr, 0, green, nullptr, 0, nullptr));
    EXPECT_TRUE(r.drawQuad(0, 0, 8, 8));
    // Fully transparent under a normal blend: refused, nothing drawn.
    faded.colorTransform.channels.alpha.multiply = 0;
    EXPECT_FALSE(r.setupFill(faded, nullptr, 0, green, nullptr, 0, nullptr));
    r.endTarget();
    const auto px = d.readBack();
    EXPECT_TRUE(closeColours(pixelAt(px, 6, 6), 0xff80007f, 1)) << std::hex << pixelAt(px, 6, 6);
    EXPECT_TRUE(closeColours(pixelAt(px, 20, 20), 0xff007f80, 1)) << std::hex << pixelAt(px, 20, 20);
    EXPECT_EQ(pixelAt(px, 2, 2), 0xff0000ffu);
    EXPECT_EQ(pixelAt(px, 12, 6), 0xff0000ffu) << "the quad ends at its right edge";
}

TEST(RenderInterfaceFill, LinearGradientFollowsItsRamp) {
    RendererDevice d(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
    GPUGradientParams g;
    const uint32_t colours[2] = {0xff000000, 0xffffffff};
    const uint8_t ratios[2] = {0, 255};
    g.setStops(2, colours, ratios);
    // The gradient matrix takes ramp space (x from 0 to 1) to the shape: here 0 to 32 pixels.
    g.matrix = {32.0f, 0.0f, 0.0f, 32.0f, 0.0f, 0.0f};
    ASSERT_TRUE(r.setupFill(GPURenderRecord{}, nullptr, 0, g, nullptr, 0, nullptr));
    EXPECT_TRUE(r.drawQuad(0, 0, kFrameSize, kFrameSize));
    r.endTarget();
    const auto px = d.readBack();
    // Brightness rises from left to right.
    // Pixel centre x + 0.5 samples the ramp at (x + 0.5) / 32, between texel centres: within the
    // step of two neighbouring texels of the premultiplied ramp.
    for (int32_t x : {0, 5, 16, 27, 31}) {
        const double position = (x + 0.5) / 32.0 * 256.0 - 0.5;
        const double expected = std::clamp(position, 0.0, 255.0) * 255.0 / 256.0;
        EXPECT_NEAR(static_cast<double>(pixelAt(px, x, 10) & 0xff), expected, 2.0) << x;
    }
}

TEST(RenderInterfaceState, MasksClipsAndLayers) {
    RendererDevice d(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
    // A mask: its content (a quad at 0..16 x 0..16) limits the red fill drawn after it.
    r.beginMask(SRECT{0, 16, 0, 16});
    EXPECT_TRUE(r.isDrawingMask());
    GPURenderParams any;
    ASSERT_TRUE(r.setupFill(GPURenderRecord{}, nullptr, 0, any, nullptr, 0, nullptr));
    r.drawQuad(0, 0, 16, 16);
    r.endMaskContent();
    EXPECT_TRUE(r.fillRect(SRECT{8, 24, 8, 24}, 0xffff0000));
    r.popMask();
    EXPECT_EQ(r.maskNesting(), 0);
    // A clip rectangle.
    r.pushClipRect(SRECT{24, 28, 0, 4});
    EXPECT_TRUE(r.fillRect(whole, 0xff00ff00));
    r.popClip();
    // A layer never drawn into is not composited; one drawn into composites source-over.
    ASSERT_TRUE(r.beginLayer(nullptr));
    r.endLayer(1, ColorTransform{});
    ASSERT_TRUE(r.beginLayer(nullptr));
    EXPECT_TRUE(r.fillRect(SRECT{0, 4, 28, 32}, 0x800000ff));
    r.endLayer(1, ColorTransform{});
    EXPECT_EQ(r.pooledLayerTargets(), 1u) << "the layer target goes back to the pool";
    r.endTarget();
    const auto px = d.readBack();
    EXPECT_EQ(pixelAt(px, 12, 12), 0xffff0000u) << "inside mask and fill";
    EXPECT_EQ(pixelAt(px, 20, 20), 0xff000000u) << "fill outside the mask";
    EXPECT_EQ(pixelAt(px, 4, 4), 0xff000000u) << "mask content draws no colour";
    EXPECT_EQ(pixelAt(px, 25, 2), 0xff00ff00u) << "inside the clip";
    EXPECT_EQ(pixelAt(px, 20, 2), 0xff000000u) << "outside the clip";
    EXPECT_TRUE(closeColours(pixelAt(px, 2, 30), 0xff000080, 1)) << std::hex << pixelAt(px, 2, 30);
}

TEST(RenderInterfaceState, ABlendLayerCopiesOnlyTheBackdropItsBoundsCover) {
    // A multiply layer over a striped target, drawn into inside the rectangle it was begun with (or
    // the frame's, without one): the copy of the destination the blend reads covers that rectangle
    // cut to the frame's, the composite changes nothing outside it, and multiplies inside.
    struct Case {
        const char* name;
        std::optional<SRECT> bounds;
        uint64_t copied;
    };
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    const SRECT frame{0, kFrameSize, 0, 24};
    const Case cases[] = {
        {"bounded", SRECT{4, 12, 6, 16}, 8 * 10},
        {"bounded past the frame", SRECT{20, 40, 20, 40}, 12 * 4},
        {"the frame's", std::nullopt, kFrameSize * 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RendererDevice d(kFrameSize, kFrameSize);
        LUMIO_REQUIRE_RENDERER(d);
        GLRenderInterface& r = *d.renderer;
        ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff808080));
        for (int32_t y = 0; y < kFrameSize; y += 4) ASSERT_TRUE(r.fillRect(SRECT{0, kFrameSize, y, y + 2}, 0xffffffff));
        r.endTarget();
        ASSERT_TRUE(r.beginTarget(*d.target, frame, true));
        const uint64_t before = r.backdropPixelsCopied();
        ASSERT_TRUE(r.beginLayer(c.bounds ? &*c.bounds : nullptr));
        EXPECT_TRUE(r.fillRect(whole, 0xff4080c0));
        r.endLayer(static_cast<uint8_t>(BlendMode::Multiply), ColorTransform{});
        r.endTarget();
        EXPECT_EQ(r.backdropPixelsCopied() - before, c.copied);
        const auto px = d.readBack();
        const SRECT drawn = c.bounds ? SRECT{std::max(c.bounds->xmin, 0), std::min(c.bounds->xmax, kFrameSize),
                                             std::max(c.bounds->ymin, 0), std::min(c.bounds->ymax, 24)}
                                     : frame;
        for (int32_t y = 0; y < kFrameSize; ++y) {
            for (int32_t x = 0; x < kFrameSize; ++x) {
                const uint32_t below = y % 4 < 2 ? 0xffffffffu : 0xff808080u;
                const bool inside = x >= drawn.xmin && x < drawn.xmax && y >= drawn.ymin && y < drawn.ymax;
                const uint32_t expected = !inside ? below : (y % 4 < 2 ? 0xff4080c0u : 0xff204060u);
                ASSERT_TRUE(closeColours(pixelAt(px, x, y), expected, inside ? 1 : 0))
                    << x << "," << y << std::hex << " " << pixelAt(px, x, y);
            }
        }
    }
}

TEST(RenderInterfaceState, AMaskStillClipsAfterATextureFill) {
    RendererDevice d(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
    // The mask's content covers less than its rectangle: only the stencil limits the fill to it.
    r.beginMask(SRECT{0, 16, 0, 16});
    GPURenderParams any;
    ASSERT_TRUE(r.setupFill(GPURenderRecord{}, nullptr, 0, any, nullptr, 0, nullptr));
    r.drawQuad(0, 0, 12, 12);
    r.endMaskContent();
    // Filling a texture draws through a target of its own; the frame's target comes back masked.
    GLTexture scratch(r);
    ASSERT_TRUE(scratch.allocate(2, 2, 15));
    EXPECT_TRUE(scratch.fill(SRECT{0, 2, 0, 2}, 0xffffffff));
    EXPECT_TRUE(r.fillRect(SRECT{8, 24, 8, 24}, 0xffff0000));
    r.popMask();
    r.endTarget();
    const auto px = d.readBack();
    EXPECT_EQ(pixelAt(px, 10, 10), 0xffff0000u) << "inside the mask's content";
    EXPECT_EQ(pixelAt(px, 14, 14), 0xff000000u) << "inside the mask's rectangle, outside its content";
}

TEST(RenderInterfaceState, AMaskKeepsItsLevelUnderManyClipRectangles) {
    RendererDevice d(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
    // The mask's rectangle is the whole target: only its stencil level keeps the fill to its content.
    r.beginMask(whole);
    GPURenderParams any;
    ASSERT_TRUE(r.setupFill(GPURenderRecord{}, nullptr, 0, any, nullptr, 0, nullptr));
    r.drawQuad(0, 0, 16, 16);
    r.endMaskContent();
    // Clip rectangles along the axes nest past any count of stencil levels; closing them leaves
    // the mask's own level in force.
    constexpr int kDepth = 40;
    for (int i = 0; i < kDepth; ++i) r.pushStencilClipRect(whole, nullptr);
    EXPECT_EQ(r.maskNesting(), kDepth + 1);
    for (int i = 0; i < kDepth; ++i) r.popMask();
    EXPECT_TRUE(r.fillRect(SRECT{8, 24, 8, 24}, 0xffff0000));
    r.popMask();
    EXPECT_EQ(r.maskNesting(), 0);
    r.endTarget();
    const auto px = d.readBack();
    EXPECT_EQ(pixelAt(px, 12, 12), 0xffff0000u) << "inside the mask";
    EXPECT_EQ(pixelAt(px, 20, 20), 0xff000000u) << "outside the mask";
}

// Turned clip rectangles nested levels deep, each a stencil level: a square about the frame's
// centre turned by 7 to 35 degrees, the innermost moved 6 pixels right. The fill inside
// them all agrees with cairo clipping to the same squares without anti-aliasing.
TEST(RenderInterfaceState, TurnedClipRectanglesNestToEveryStencilLevel) {
    RendererDevice d(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    const SRECT square{-12, 12, -12, 12};
    const auto levelMatrix = [](int32_t k, int32_t levels) {
        const double angle = (k % 5 + 1) * 7.0 * 3.14159265358979 / 180.0;
        std::array<double, 6> m{std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle),
                                16.0 + (k == levels - 1 ? 6.0 : 0.0), 16.0};
        return m;
    };
    const auto turnedMatrix = [&levelMatrix](int32_t k, int32_t levels) {
        const std::array<double, 6> m = levelMatrix(k, levels);
        MATRIX turned;
        turned.form = MATRIX::kFloatForm;
        turned.setValues(0, 0, m[0], m[1], m[2], m[3]);
        turned.tx = static_cast<int32_t>(m[4]);
        turned.ty = static_cast<int32_t>(m[5]);
        return turned;
    };
    for (const int32_t levels : {1, 7, 8, 9, 20, IGPURenderInterface::kMaxStencilLevels}) {
        SCOPED_TRACE(levels);
        ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
        for (int32_t k = 0; k < levels; ++k) {
            const MATRIX turned = turnedMatrix(k, levels);
            r.pushStencilClipRect(square, &turned);
        }
        EXPECT_EQ(r.maskNesting(), levels);
        EXPECT_TRUE(r.fillRect(whole, 0xffff0000));
        for (int32_t k = 0; k < levels; ++k) r.popMask();
        EXPECT_EQ(r.maskNesting(), 0);
        r.endTarget();
        EXPECT_EQ(r.droppedLevels(), 0);
        test::CairoCanvas canvas(kFrameSize, kFrameSize, 0x000000u);
        cairo_t* cr = canvas.context();
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        for (int32_t k = 0; k < levels; ++k) {
            const std::array<double, 6> m = levelMatrix(k, levels);
            cairo_matrix_t placement;
            cairo_matrix_init(&placement, m[0], m[1], m[2], m[3], m[4], m[5]);
            cairo_set_matrix(cr, &placement);
            cairo_rectangle(cr, -12, -12, 24, 24);
            cairo_clip(cr);
        }
        cairo_identity_matrix(cr);
        test::cairoColor(cr, 0xffff0000);
        cairo_paint(cr);
        const test::ImageComparison c = test::compareImages(d.readBack(), canvas.pixels(), kFrameSize, kFrameSize);
        EXPECT_EQ(c.maxInteriorDiff, 0);
        EXPECT_GE(c.psnr, 20.0);
    }
    // One level more than the stencil counts is refused and counted: it cannot clip (the walk
    // keeps trees that deep on the rasteriser); the levels below it still clip.
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
    const int32_t past = IGPURenderInterface::kMaxStencilLevels + 1;
    for (int32_t k = 0; k < past; ++k) {
        const MATRIX turned = turnedMatrix(k, past);
        r.pushStencilClipRect(square, &turned);
    }
    EXPECT_EQ(r.droppedLevels(), 1);
    EXPECT_TRUE(r.fillRect(whole, 0xffff0000));
    for (int32_t k = 0; k < past; ++k) r.popMask();
    EXPECT_EQ(r.maskNesting(), 0);
    r.endTarget();
    const auto px = d.readBack();
    EXPECT_EQ(pixelAt(px, 12, 16), 0xffff0000u) << "inside the levels below, left of the innermost";
    EXPECT_EQ(pixelAt(px, 1, 1), 0xff000000u) << "outside them";
}

// A mask opened past the last stencil level cannot clip, but its shapes still only shape: they
// never reach the colour buffer, and what is drawn after them does.
TEST(RenderInterfaceState, AMaskPastTheStencilLevelsDrawsNoColour) {
    RendererDevice d(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff0000ff));
    for (int32_t k = 0; k < IGPURenderInterface::kMaxStencilLevels; ++k) {
        r.beginMask(whole);
        EXPECT_TRUE(r.fillRect(whole, 0xffffffff));
        r.endMaskContent();
    }
    EXPECT_EQ(r.droppedLevels(), 0);
    r.beginMask(whole);
    EXPECT_TRUE(r.fillRect(SRECT{0, kFrameSize / 2, 0, kFrameSize}, 0xffffffff));
    r.endMaskContent();
    EXPECT_EQ(r.droppedLevels(), 1);
    EXPECT_TRUE(r.fillRect(SRECT{kFrameSize / 2, kFrameSize, 0, kFrameSize}, 0xff00ff00));
    for (int32_t k = 0; k <= IGPURenderInterface::kMaxStencilLevels; ++k) r.popMask();
    EXPECT_EQ(r.maskNesting(), 0);
    r.endTarget();
    const auto px = d.readBack();
    EXPECT_EQ(pixelAt(px, 10, 10), 0xff0000ffu) << "under the refused mask's shapes";
    EXPECT_EQ(pixelAt(px, 24, 10), 0xff00ff00u) << "drawn after the refused mask";
}

// A target of one colour renderbuffer and no stencil.
class ColourOnlyTarget final : public GPURenderTarget {
public:
    ColourOnlyTarget(int32_t width, int32_t height) : width_(width), height_(height) {}
    ~ColourOnlyTarget() override {
        if (framebuffer_ != 0) gl().DeleteFramebuffers(1, &framebuffer_);
        if (colour_ != 0) gl().DeleteRenderbuffers(1, &colour_);
    }
    [[nodiscard]] int32_t width() const override { return width_; }
    [[nodiscard]] int32_t height() const override { return height_; }
    [[nodiscard]] bool begin(bool /*keep*/) override {
        if (framebuffer_ == 0) {
            gl().GenRenderbuffers(1, &colour_);
            gl().BindRenderbuffer(GL_RENDERBUFFER, colour_);
            gl().RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
            gl().GenFramebuffers(1, &framebuffer_);
            gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
            gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        }
        gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return gl().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    void end() override {}

private:
    int32_t width_, height_;
    GLuint framebuffer_ = 0, colour_ = 0;
};

TEST(RenderInterfaceState, StencilLevelsAreReadFromTheFrameTarget) {
    RendererDevice d(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    ColourOnlyTarget bare(kFrameSize, kFrameSize);
    // Without stencil bits no level opens: the mask is refused and counted, the draw after it lands.
    ASSERT_TRUE(r.beginTargetClear(bare, &whole, 1, 0xff0000ff));
    EXPECT_EQ(r.stencilLevels(), 0);
    r.beginMask(whole);
    EXPECT_TRUE(r.fillRect(whole, 0xffffffff));
    r.endMaskContent();
    EXPECT_EQ(r.droppedLevels(), 1);
    r.popMask();
    r.endTarget();
    // A texture filled between frames draws through a stencilled target of its own: the count the
    // last frame's target gave stands.
    GLTexture scratch(r);
    ASSERT_TRUE(scratch.allocate(2, 2, 15));
    ASSERT_TRUE(scratch.fill(SRECT{0, 2, 0, 2}, 0xffffffff));
    EXPECT_EQ(r.stencilLevels(), 0) << "after a texture fill between frames";
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff0000ff));
    EXPECT_EQ(r.stencilLevels(), IGPURenderInterface::kMaxStencilLevels) << "the eight-bit target's";
    r.endTarget();
}

TEST(RenderInterfaceState, GLBlendModesAgreeWithTheCPUBlends) {
    RendererDevice d(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    GLRenderInterface& r = *d.renderer;
    // The modes GL blending draws exactly (multiply only over an opaque target); the others are
    // approximated (screen as add and so on) or left to shader blending.
    const uint8_t modes[] = {1, 3, 8, 9, 10, 11, 12};
    const uint32_t source = 0x80603010;
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    for (uint32_t background : {0xff406080u, 0xc0406080u}) {
        for (uint8_t mode : modes) {
            if (mode == 3 && (background >> 24) != 0xff) continue;
            ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, background));
            GPURenderParams fill;
            fill.setColor(source);
            ASSERT_TRUE(r.setupFill(GPURenderRecord{}, nullptr, 0, fill, nullptr, mode, nullptr));
            r.drawQuad(0, 0, 8, 8);
            r.endTarget();
            const auto px = d.readBack();
            // The CPU blend of the same premultiplied pixels.
            auto premultiplied = [](uint32_t argb) {
                const uint32_t a = argb >> 24;
                return RPixel{static_cast<uint16_t>(((argb & 0xff) * a + 127) / 255),
                              static_cast<uint16_t>((((argb >> 8) & 0xff) * a + 127) / 255),
                              static_cast<uint16_t>((((argb >> 16) & 0xff) * a + 127) / 255), static_cast<uint16_t>(a)};
            };
            const RPixel src = premultiplied(source);
            // The clear colour's bytes land in the target as they are: a premultiplied pixel already.
            RPixel dst{static_cast<uint16_t>(background & 0xff), static_cast<uint16_t>((background >> 8) & 0xff),
                       static_cast<uint16_t>((background >> 16) & 0xff), static_cast<uint16_t>(background >> 24)};
            blendPixel(src, dst, mode, nullptr);
            const uint32_t expected =
                uint32_t{dst.alpha} << 24 | uint32_t{dst.red} << 16 | uint32_t{dst.green} << 8 | uint32_t{dst.blue};
            // The target holds premultiplied colour as it is.
            EXPECT_TRUE(closeColours(pixelAt(px, 4, 4), expected, 2))
                << "mode " << int{mode} << std::hex << " GL " << pixelAt(px, 4, 4) << " CPU " << expected;
        }
    }
}

TEST(RenderInterfaceState, ProgramsAreBuiltOncePerKeyAndRebuiltAfterRelease) {
    RendererDevice d(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    auto frame = [&] {
        ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(r.fillRect(SRECT{i, i + 4, 0, 4}, 0xff00ff00));
        r.endTarget();
    };
    frame();
    EXPECT_EQ(r.programs().entryCount(), 1u);
    gl().resetCounts();
    frame();
    EXPECT_EQ(gl().calls(GLCall::LinkProgram), 0u) << "a cached scene builds nothing";
    EXPECT_EQ(gl().calls(GLCall::UseProgram), 1u) << "one program bind per key change";
    EXPECT_EQ(gl().calls(GLCall::Clear), 1u) << "the frame's clears merge into one";
    EXPECT_EQ(gl().calls(GLCall::BlendFuncSeparate), 0u) << "no blend function for opaque fills";
    r.releaseAll();
    EXPECT_EQ(r.programs().entryCount(), 0u);
    frame();
    EXPECT_EQ(r.programs().entryCount(), 1u) << "the next set-up rebuilds its program";
}

TEST(RenderInterfaceState, ShaderBlendingAgreesWithTheCPUBlends) {
    // Shader blending on: the device is made to report the framebuffer-fetch extension, and the
    // programs are rewritten to the form the host's driver offers.
    GpuDevice device(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    if (!rendererContextHasExtension("GL_EXT_shader_framebuffer_fetch")) GTEST_SKIP() << "no framebuffer fetch";
    device.context->platformContext()->caps().framebufferFetch = ExtensionPrefix::Nv;
    GLRenderInterface r(*device.context);
    r.initialise();
    r.setRenderScale(1);
    ASSERT_TRUE(r.blendState().shaderBlending());
    r.setProgramTextHook([](std::string&, std::string& fragment) { fragment = framebufferFetchAsExt(fragment); });
    GLTextureTarget target(*device.context, kFrameSize, kFrameSize);
    const uint32_t background = 0xc0406080;
    const uint32_t sources[] = {0x80603010, 0xff20c0f0};
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    for (uint32_t source : sources) {
        for (uint8_t mode = 1; mode <= 14; ++mode) {
            ASSERT_TRUE(r.beginTargetClear(target, &whole, 1, background));
            GPURenderParams fill;
            fill.setColor(source);
            ASSERT_TRUE(r.setupFill(GPURenderRecord{}, nullptr, 0, fill, nullptr, mode, nullptr));
            EXPECT_FALSE(r.blendState().enabled()) << "GL blending stays off";
            r.drawQuad(0, 0, 8, 8);
            r.endTarget();
            std::array<uint8_t, 4> rgba{};
            (void)target.begin(true);
            gl().ReadPixels(4, kFrameSize - 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            const uint32_t gpu = uint32_t{rgba[3]} << 24 | uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2];
            const uint32_t a = source >> 24;
            const RPixel src{static_cast<uint16_t>(((source & 0xff) * a + 127) / 255),
                             static_cast<uint16_t>((((source >> 8) & 0xff) * a + 127) / 255),
                             static_cast<uint16_t>((((source >> 16) & 0xff) * a + 127) / 255),
                             static_cast<uint16_t>(a)};
            RPixel dst{static_cast<uint16_t>(background & 0xff), static_cast<uint16_t>((background >> 8) & 0xff),
                       static_cast<uint16_t>((background >> 16) & 0xff), static_cast<uint16_t>(background >> 24)};
            blendPixel(src, dst, mode, nullptr);
            const uint32_t cpu =
                uint32_t{dst.alpha} << 24 | uint32_t{dst.red} << 16 | uint32_t{dst.green} << 8 | dst.blue;
            EXPECT_TRUE(closeColours(gpu, cpu, 2))
                << "mode " << int{mode} << std::hex << " source " << source << " GPU " << gpu << " CPU " << cpu;
        }
    }
}

// A 4 x 4 source texture: opaque red, alpha 0x80 everywhere (for masks).
struct HalfAlphaRedTexture {
    GLuint name = 0;
    HalfAlphaRedTexture() {
        std::vector<uint8_t> texels;
        for (int i = 0; i < 16; ++i) texels.insert(texels.end(), {255, 0, 0, 0x80});
        gl().GenTextures(1, &name);
        gl().BindTexture(GL_TEXTURE_2D, name);
        gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    ~HalfAlphaRedTexture() { gl().DeleteTextures(1, &name); }
    HalfAlphaRedTexture(const HalfAlphaRedTexture&) = delete;
    HalfAlphaRedTexture& operator=(const HalfAlphaRedTexture&) = delete;
};

TEST(RenderInterfaceFill, BatchedCopiesAndAlphaMaskText) {
    RendererDevice d(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    GLRenderInterface& r = *d.renderer;
    const HalfAlphaRedTexture texture;
    GLTextureRef source(texture.name, 4, 4, 0);
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
    // Two quads of the 4 x 4 rectangle at offsets (0, 0) and (10, 0), copied without blending.
    ASSERT_TRUE(r.drawTextureBatch(source, SRECT{0, 4, 0, 4}, nullptr, 0));
    const std::array<float, 24> quads{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1};
    std::array<float, 48> both{};
    for (size_t i = 0; i < 24; ++i) {
        both[i] = quads[i];
        both[24 + i] = quads[i] + (i % 4 == 0 ? 10.0f : 0.0f);
    }
    EXPECT_TRUE(r.drawPositions4(both.data(), 12));
    // Text: a white quad at (20, 20) masked by the source's alpha.
    MATRIX at;
    at.tx = 20;
    at.ty = 20;
    ASSERT_TRUE(r.beginAlphaMaskDraw(at, source));
    const std::array<float, 8> positions{0, 0, 4, 0, 0, 4, 4, 4};
    const std::array<float, 8> texCoords{0, 0, 4, 0, 0, 4, 4, 4};
    const std::array<uint32_t, 4> colours{0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff};
    const std::array<uint16_t, 6> indices{0, 1, 2, 1, 3, 2};
    EXPECT_TRUE(r.drawIndexedTriangles(positions.data(), texCoords.data(), colours.data(), 4, indices.data(), 6));
    r.endTarget();
    const auto px = d.readBack();
    EXPECT_EQ(pixelAt(px, 2, 2), 0x80ff0000u) << "copied as it is";
    EXPECT_EQ(pixelAt(px, 12, 2), 0x80ff0000u) << "the second quad moved by its offset";
    EXPECT_EQ(pixelAt(px, 7, 2), 0xff000000u);
    EXPECT_TRUE(closeColours(pixelAt(px, 22, 22), 0xff808080, 1)) << std::hex << pixelAt(px, 22, 22);
}

TEST(RenderInterfaceFill, OutlinesAndLinesHairAndThick) {
    RendererDevice d(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
    GPURenderParams white;
    white.setColor(0xffffffff);
    GPULineParams hair;
    GPULineParams thick;
    thick.setWidth(4);
    // A hairline frame through the centres of the pixels 4 to 12 (as cairo strokes a 1-pixel
    // rectangle there) and a hairline along row 30.
    ASSERT_TRUE(r.setupFill(GPURenderRecord{}, nullptr, 2, white, &hair, 0, nullptr));
    EXPECT_TRUE(r.drawRectOutline(true, 4.5f, 4.5f, 12.5f, 12.5f));
    EXPECT_TRUE(r.drawLine(2.5f, 30.5f, 12.5f, 30.5f, true));
    // A frame 4 wide around (18, 18)-(28, 28) and a segment 4 wide along y = 24.
    ASSERT_TRUE(r.setupFill(GPURenderRecord{}, nullptr, 3, white, &thick, 0, nullptr));
    EXPECT_TRUE(r.drawRectOutline(false, 18.0f, 18.0f, 28.0f, 28.0f));
    EXPECT_TRUE(r.drawLine(2.0f, 24.0f, 12.0f, 24.0f, false));
    r.endTarget();
    const auto px = d.readBack();
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            const bool onFrame = x >= 4 && x <= 12 && y >= 4 && y <= 12 && (x == 4 || x == 12 || y == 4 || y == 12);
            // Drivers differ on the pixel where two segments of a loop meet.
            if ((x == 4 || x == 12) && (y == 4 || y == 12)) continue;
            ASSERT_EQ(pixelAt(px, x, y), onFrame ? 0xffffffffu : 0xff000000u) << x << "," << y;
        }
    }
    struct Probe {
        int32_t x, y;
        bool lit;
    };
    const Probe probes[] = {
        {5, 30, true},  {11, 30, true},  {5, 29, false},  {5, 31, false},   // the hairline
        {23, 16, true}, {23, 19, true},  {23, 15, false}, {23, 21, false},  // the frame's top edge
        {29, 23, true}, {26, 23, true},  {30, 23, false}, {24, 24, false},  // its right edge, its inside
        {7, 22, true},  {7, 25, true},   {7, 21, false},  {7, 26, false},   // the thick segment
        {1, 24, false}, {13, 24, false},                                    // with plain ends
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(pixelAt(px, p.x, p.y), p.lit ? 0xffffffffu : 0xff000000u) << p.x << "," << p.y;
    }
}

TEST(RenderInterfaceFill, TexturesAtAScaleAndOnPolygons) {
    RendererDevice d(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    GLRenderInterface& r = *d.renderer;
    // 2 x 2 opaque texels: red, green in the first row, blue, white in the second.
    const std::array<uint8_t, 16> texels{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    GLuint texture = 0;
    gl().GenTextures(1, &texture);
    gl().BindTexture(GL_TEXTURE_2D, texture);
    gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLTextureRef source(texture, 2, 2, 0);
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
    // At scale 4 each texel covers 4 x 4 pixels; pixels 1 and 6 of a quadrant sample one texel only.
    EXPECT_TRUE(r.drawTextureAtMatrix(source, GPURenderRecord{}, 4.0f, false));
    EXPECT_TRUE(r.drawTextureAtMatrix(source, translated(10, 0), 4.0f, true));
    // A square polygon at (16, 16)-(24, 24) whose texture matrix spans it with the texture.
    const std::array<int32_t, 16> square{16, 16, 0, 0, 24, 16, 0, 0, 24, 24, 0, 0, 16, 24, 0, 0};
    std::array<float, 16> spanning{};
    spanning[0] = spanning[5] = 0.125f;
    spanning[14] = spanning[15] = 1.0f;  // the third row is the projective divisor
    spanning[12] = spanning[13] = -2.0f;
    EXPECT_TRUE(r.drawTexturedPolygon(source, GPURenderRecord{}, 4, square.data(), spanning));
    std::array<int32_t, 4 * 17> many{};
    EXPECT_FALSE(r.drawTexturedPolygon(source, GPURenderRecord{}, 17, many.data(), spanning)) << "17 points";
    EXPECT_FALSE(r.drawTexturedPolygon(source, GPURenderRecord{}, 2, many.data(), spanning)) << "2 points";
    r.endTarget();
    const auto px = d.readBack();
    const uint32_t red = 0xffff0000, green = 0xff00ff00, blue = 0xff0000ff, white = 0xffffffff;
    EXPECT_EQ(pixelAt(px, 1, 1), red);
    EXPECT_EQ(pixelAt(px, 6, 1), green);
    EXPECT_EQ(pixelAt(px, 1, 6), blue);
    EXPECT_EQ(pixelAt(px, 6, 6), white);
    EXPECT_EQ(pixelAt(px, 9, 1), 0xff000000u) << "the quad ends at the scaled width";
    EXPECT_EQ(pixelAt(px, 11, 1), blue) << "upside down: the rows the other way";
    EXPECT_EQ(pixelAt(px, 16, 6), green);
    EXPECT_EQ(pixelAt(px, 11, 6), red);
    EXPECT_EQ(pixelAt(px, 17, 17), red);
    EXPECT_EQ(pixelAt(px, 22, 17), green);
    EXPECT_EQ(pixelAt(px, 22, 22), white);
    EXPECT_EQ(pixelAt(px, 25, 20), 0xff000000u) << "outside the polygon";
    gl().DeleteTextures(1, &texture);
}

#ifdef LUMIO_HAVE_CAIRO
// cairo's paint of the whole frame with a pattern placed by a fill matrix (a, b, c, d, tx, ty: from
// the pattern's own space to pixels): premultiplied ARGB, top row first.
std::vector<uint32_t> cairoPatternFrame(cairo_pattern_t* pattern, const std::array<float, 6>& m) {
    cairo_matrix_t placement;
    cairo_matrix_init(&placement, m[0], m[1], m[2], m[3], m[4], m[5]);
    cairo_matrix_invert(&placement);
    cairo_pattern_set_matrix(pattern, &placement);
    CairoCanvas canvas(kFrameSize, kFrameSize, std::nullopt);
    cairo_set_source(canvas.context(), pattern);
    cairo_paint(canvas.context());
    return canvas.pixels();
}

// A pixel centre in a fill's own space (the inverse of its matrix).
std::array<double, 2> fillSpacePoint(const std::array<float, 6>& m, int32_t x, int32_t y) {
    const double det = double{m[0]} * m[3] - double{m[1]} * m[2];
    const double px = x + 0.5 - m[4], py = y + 0.5 - m[5];
    return {(m[3] * px - m[2] * py) / det, (m[0] * py - m[1] * px) / det};
}
#endif

TEST(RenderInterfaceFill, GradientsOfEveryKindAndSpreadMatchCairos) {
#ifndef LUMIO_HAVE_CAIRO
    GTEST_SKIP() << "no cairo";
#else
    // Three stops painted over the whole frame; the matrices reach the ramp's both ends and beyond.
    const uint32_t colours[3] = {0xffff0000, 0xff00ff00, 0xff2040ff};
    const uint8_t ratios[3] = {0, 128, 255};
    struct Case {
        const char* what;
        int32_t type;
        float focal;
        std::array<float, 6> matrix;
    };
    const Case kinds[] = {
        {"linear, rotated", 0, 0.0f, {20, 10, -10, 20, 6, 8}},
        {"radial", 1, 0.0f, {12, 0, 0, 12, 16, 16}},
        {"focal, elliptic and turned", 2, 0.6f, {11, 4, -3, 8, 15, 17}},
    };
    RendererDevice d(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    GLRenderInterface& r = *d.renderer;
    for (const Case& c : kinds) {
        for (int32_t spread : {0, 1, 2}) {
            SCOPED_TRACE(::testing::Message() << c.what << ", spread " << spread);
            GPUGradientParams g;
            g.gradientType = c.type;
            g.setStops(3, colours, ratios);
            g.setSpread(spread);
            g.setFocalRatio(c.focal);
            g.matrix = c.matrix;
            const SRECT whole{0, kFrameSize, 0, kFrameSize};
            ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
            ASSERT_TRUE(r.setupFill(GPURenderRecord{}, nullptr, 0, g, nullptr, 0, nullptr));
            EXPECT_TRUE(r.drawQuad(0, 0, kFrameSize, kFrameSize));
            r.endTarget();
            const auto px = d.readBack();
            cairo_pattern_t* pattern = c.type == 0 ? cairo_pattern_create_linear(0, 0, 1, 0)
                                                   : cairo_pattern_create_radial(c.focal, 0, 0, 0, 0, 1);
            for (int32_t i = 0; i < 3; ++i) {
                cairo_pattern_add_color_stop_rgb(pattern, ratios[i] / 255.0, ((colours[i] >> 16) & 0xff) / 255.0,
                                                 ((colours[i] >> 8) & 0xff) / 255.0, (colours[i] & 0xff) / 255.0);
            }
            cairo_pattern_set_extend(pattern, spread == 0   ? CAIRO_EXTEND_PAD
                                              : spread == 1 ? CAIRO_EXTEND_REPEAT
                                                            : CAIRO_EXTEND_REFLECT);
            const std::vector<uint32_t> expected = cairoPatternFrame(pattern, c.matrix);
            cairo_pattern_destroy(pattern);
            int32_t worst = 0;
            for (int32_t y = 0; y < kFrameSize; ++y) {
                for (int32_t x = 0; x < kFrameSize; ++x) {
                    // The ramp position, to leave out where a repeated ramp starts again: the GPU
                    // filters across that seam within a texel of the ramp.
                    const auto [u, v] = fillSpacePoint(c.matrix, x, y);
                    double t = u;
                    if (c.type == 1) t = std::hypot(u, v);
                    if (c.type == 2) {
                        const double f = c.focal, dx = u - f;
                        t = (dx * f + std::sqrt(dx * dx + v * v * (1 - f * f))) / (1 - f * f);
                    }
                    if (spread == 1 && std::abs(t - std::round(t)) < 2.0 / 256 && t > 0.5) continue;
                    worst = std::max(worst,
                                     channelDiff(pixelAt(px, x, y), expected[static_cast<size_t>(y * kFrameSize + x)]));
                }
            }
            EXPECT_LE(worst, 3) << "largest channel difference (the ramp holds 256 texels)";
        }
    }
#endif
}

TEST(RenderInterfaceFill, BitmapFillsRepeatedClippedAndSmoothedMatchCairos) {
#ifndef LUMIO_HAVE_CAIRO
    GTEST_SKIP() << "no cairo";
#else
    // A 4 x 3 bitmap of distinct opaque colours under a turned, stretched matrix over the frame.
    constexpr int32_t kW = 4, kH = 3;
    std::vector<uint8_t> rgba;
    std::vector<uint32_t> argb;
    for (int32_t i = 0; i < kW * kH; ++i) {
        const uint32_t c =
            0xff000000u | uint32_t(i * 23 % 256) << 16 | uint32_t(255 - i * 19) << 8 | uint32_t(i * 61 % 256);
        argb.push_back(c);
        rgba.insert(rgba.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255});
    }
    RendererDevice d(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    GLRenderInterface& r = *d.renderer;
    GLuint texture = 0;
    gl().GenTextures(1, &texture);
    gl().BindTexture(GL_TEXTURE_2D, texture);
    gl().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLTextureRef source(texture, kW, kH, 0);
    cairo_surface_t* image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(argb.data()),
                                                                 CAIRO_FORMAT_ARGB32, kW, kH, kW * 4);
    const std::array<float, 6> matrix{3.3f, 1.1f, -0.9f, 2.7f, 9.2f, 6.6f};
    for (const bool repeat : {false, true}) {
        for (const bool smooth : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "repeat " << repeat << ", smooth " << smooth);
            GPUBitmapParams fill;
            fill.textureSource = &source;
            fill.repeat = repeat ? 1 : 0;
            fill.smooth = smooth ? 1 : 0;
            fill.setFloatMatrix(matrix);
            const SRECT whole{0, kFrameSize, 0, kFrameSize};
            ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
            ASSERT_TRUE(r.setupFill(GPURenderRecord{}, nullptr, 0, fill, nullptr, 0, nullptr));
            EXPECT_TRUE(r.drawQuad(0, 0, kFrameSize, kFrameSize));
            r.endTarget();
            const auto px = d.readBack();
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
            cairo_pattern_set_extend(pattern, repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
            cairo_pattern_set_filter(pattern, smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
            const std::vector<uint32_t> expected = cairoPatternFrame(pattern, matrix);
            cairo_pattern_destroy(pattern);
            int32_t worst = 0;
            for (int32_t y = 0; y < kFrameSize; ++y) {
                for (int32_t x = 0; x < kFrameSize; ++x) {
                    // Left out: nearest samples within a hundredth of a texel edge (either side
                    // may win), and smoothed repeats within half a texel of the tile's edge (the
                    // GPU filters against the clamped edge there, cairo against the next tile).
                    const auto [u, v] = fillSpacePoint(matrix, x, y);
                    const auto nearEdge = [](double at, double within) {
                        return std::abs(at - std::round(at)) < within;
                    };
                    if (!smooth && (nearEdge(u, 0.01) || nearEdge(v, 0.01))) continue;
                    if (smooth && repeat && (nearEdge(u / kW, 0.5 / kW) || nearEdge(v / kH, 0.5 / kH))) continue;
                    worst = std::max(worst,
                                     channelDiff(pixelAt(px, x, y), expected[static_cast<size_t>(y * kFrameSize + x)]));
                }
            }
            EXPECT_LE(worst, smooth ? 3 : 0) << "largest channel difference (llvmpipe weighs texels in 8 bits)";
        }
    }
    cairo_surface_destroy(image);
    gl().DeleteTextures(1, &texture);
#endif
}

TEST(RenderInterfaceDevice, TheGpuKindMakesItsInterfaceOnDemandAndKeepsItThroughItsResourcesRelease) {
    GpuDevice device(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    EXPECT_EQ(device.context->gpuRenderer(), nullptr) << "no factory: no interface";
    attachGLRenderInterface(*device.context);
    IGPURenderInterface* first = device.context->gpuRenderer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(device.context->gpuRenderer(), first) << "made once";
    // Draw through it onto the view's default target.
    GLScreenTarget screen(*device.context);
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    ASSERT_TRUE(first->beginTargetClear(screen, &whole, 1, 0xff00ff00));
    EXPECT_TRUE(first->fillRect(SRECT{0, 4, 0, 4}, 0xffff0000));
    first->endTarget();
    auto& renderer = static_cast<GLRenderInterface&>(*first);
    EXPECT_GT(renderer.programs().entryCount(), 0u);
    device.context->releaseResources();
    EXPECT_EQ(device.context->gpuRenderer(), first) << "the interface stays";
    EXPECT_EQ(renderer.programs().entryCount(), 0u) << "its GL objects went with the kind's GPU resources";
    ASSERT_TRUE(device.context->initialize());
    ASSERT_TRUE(first->beginTargetClear(screen, &whole, 1, 0xff0000ff));
    EXPECT_TRUE(first->fillRect(SRECT{0, 4, 0, 4}, 0xffff0000));
    first->endTarget();
    EXPECT_GT(renderer.programs().entryCount(), 0u) << "made again on demand";
}

TEST(RenderInterfaceDevice, TheStageWindowsCallsDriveTheInterfaceOnTheDefaultTarget) {
    GpuDevice device(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    EXPECT_EQ(device.context->renderInterface(), nullptr) << "no GPU interface: the window paints on the CPU";
    attachGLRenderInterface(*device.context);
    GpuRenderInterface* window = device.context->renderInterface();
    ASSERT_NE(window, nullptr);
    IGPURenderInterface& renderer = *device.context->gpuRenderer();
    BitmapSurface& surface = *device.context->stageSurface();
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    // Both frames at factor 2: a new factor rebuilds the screen at its level, and the window then
    // repaints everything.
    window->beginGpuWork();
    ASSERT_TRUE(window->beginDrawing(surface, &whole, 1, 0xff000000, 2));
    window->endDrawing(surface);
    // Two dirty rectangles: exactly they take the background.
    const SRECT rects[2] = {{2, 6, 2, 6}, {20, 30, 24, 28}};
    ASSERT_TRUE(window->beginDrawing(surface, rects, 2, 0xff336699, 2));
    EXPECT_TRUE(renderer.frameActive());
    EXPECT_EQ(renderer.renderScale(), 2);
    EXPECT_FALSE(window->beginDrawing(surface, rects, 1, 0, 2)) << "one frame at a time";
    window->endDrawing(surface);
    EXPECT_FALSE(renderer.frameActive());
    window->endGlyphFrame();
    EXPECT_FALSE(window->beginDrawing(surface, rects, 0, 0, 1)) << "no rectangle";

    // The frame at factor 2 was multisampled: the presented picture is the resolved one.
    const int32_t framesBefore = device.host.frames;
    device.context->present();
    ASSERT_EQ(device.host.frames, framesBefore + 1);
    auto at = [&](int32_t x, int32_t y) {
        const uint32_t abgr = device.host.pixel(x, y);
        return (abgr & 0xff00ff00u) | (abgr & 0xffu) << 16 | (abgr >> 16 & 0xffu);
    };
    EXPECT_EQ(at(3, 3), 0xff336699u);
    EXPECT_EQ(at(25, 26), 0xff336699u);
    EXPECT_EQ(at(10, 3), 0xff000000u) << "between the rectangles";
    EXPECT_EQ(at(25, 22), 0xff000000u);
}

// Into a window that keeps its pixels a frame shows only its rectangles: its first drawing clears the
// whole multisampled target (what lies outside the rectangles is never shown), a second drawing of
// the same frame clears only its own, and the window keeps the last frame's pixels elsewhere.
TEST(RenderInterfaceDevice, AFramesFirstDrawingClearsTheWholeTargetOfAWindowThatKeepsItsPixels) {
    GpuDevice device(kFrameSize, kFrameSize, true);
    LUMIO_REQUIRE_GL(device.host);
    device.view.factor = 4;
    ASSERT_TRUE(device.context->initialize());
    ASSERT_TRUE(device.context->retainedBacking());
    // The multisampled target is the subject: the device does not shade edges instead.
    device.context->platformContext()->caps().shadedEdgeCoverage = false;
    attachGLRenderInterface(*device.context);
    GpuRenderInterface* window = device.context->renderInterface();
    ASSERT_NE(window, nullptr);
    BitmapSurface& surface = *device.context->stageSurface();
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    window->beginGpuWork();
    if (!window->takeContentSamples(true)) GTEST_SKIP() << "the driver offers no multisampling";
    ASSERT_TRUE(window->beginDrawing(surface, &whole, 1, 0xffff0000, 2));
    window->endDrawing(surface);
    device.view.dirty = {whole};
    device.context->present();
    ASSERT_TRUE(device.context->targetApartFromWindow()) << "a multisampled target of its own";
    const SRECT first{2, 6, 2, 6};
    const SRECT second{20, 30, 24, 28};
    ASSERT_TRUE(window->beginDrawing(surface, &first, 1, 0xff0000ff, 2));
    window->endDrawing(surface);
    ASSERT_TRUE(window->beginDrawing(surface, &second, 1, 0xff00ff00, 2));
    window->endDrawing(surface);
    // The target's pixels, resolved into a framebuffer of the test's (rows bottom first, RGBA).
    GLDispatch& api = gl();
    GLuint colour = 0;
    GLuint resolved = 0;
    api.GenRenderbuffers(1, &colour);
    api.BindRenderbuffer(GL_RENDERBUFFER, colour);
    api.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kFrameSize, kFrameSize);
    api.GenFramebuffers(1, &resolved);
    api.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
    api.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    api.BindFramebuffer(GL_READ_FRAMEBUFFER, device.context->offscreenFramebuffer()->renderFramebuffer());
    api.Disable(GL_SCISSOR_TEST);
    api.BlitFramebuffer(0, 0, kFrameSize, kFrameSize, 0, 0, kFrameSize, kFrameSize, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    api.BindFramebuffer(GL_FRAMEBUFFER, resolved);
    std::vector<uint32_t> target(static_cast<size_t>(kFrameSize * kFrameSize));
    api.ReadPixels(0, 0, kFrameSize, kFrameSize, GL_RGBA, GL_UNSIGNED_BYTE, target.data());
    api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    api.DeleteFramebuffers(1, &resolved);
    api.DeleteRenderbuffers(1, &colour);
    device.context->forceFramebufferRebind();
    device.view.dirty = {first, second};
    device.context->present();
    constexpr uint32_t kRed = 0xff0000ffu;
    constexpr uint32_t kGreen = 0xff00ff00u;
    constexpr uint32_t kBlue = 0xffff0000u;
    const auto in = [](const SRECT& r, int32_t x, int32_t y) {
        return x >= r.xmin && x < r.xmax && y >= r.ymin && y < r.ymax;
    };
    for (int32_t y = 0; y < kFrameSize; ++y) {
        for (int32_t x = 0; x < kFrameSize; ++x) {
            const uint32_t drawn = in(second, x, y) ? kGreen : kBlue;
            ASSERT_EQ(target[static_cast<size_t>((kFrameSize - 1 - y) * kFrameSize + x)], drawn)
                << "target at " << x << "," << y;
            const uint32_t shown = in(first, x, y) ? kBlue : in(second, x, y) ? kGreen : kRed;
            ASSERT_EQ(device.host.pixel(x, y), shown) << "window at " << x << "," << y;
        }
    }
}

// The screen is drawn at the anti-aliasing level of the window's factor, as far as the device goes:
// the offscreen default target is rebuilt at that level when a frame begins at a new factor.
TEST(RenderInterfaceDevice, TheScreenTakesTheLevelOfTheWindowsFactor) {
    GpuDevice device(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    // The levels are the subject: the device does not shade edges instead of taking samples.
    device.context->platformContext()->caps().shadedEdgeCoverage = false;
    attachGLRenderInterface(*device.context);
    GpuRenderInterface* window = device.context->renderInterface();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(device.context->offscreenActive());
    BitmapSurface& surface = *device.context->stageSurface();
    const int32_t maxLevel = device.context->platformContext()->caps().maxAntialiasLevel;
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    struct FactorCase {
        int32_t factor;
        int32_t level;
    };
    // A frame of background alone leaves the screen single-sampled at any factor; the first frame
    // with content takes the factor's level, and is to be drawn whole.
    EXPECT_TRUE(window->holdsSamples());
    window->beginGpuWork();
    ASSERT_TRUE(window->beginDrawing(surface, &whole, 1, 0xff000000, 4));
    window->endDrawing(surface);
    EXPECT_FALSE(window->takeContentSamples(false));
    EXPECT_EQ(device.context->offscreenFramebuffer()->builtLevel(), 0);
    EXPECT_EQ(window->takeContentSamples(true), maxLevel > 0);
    EXPECT_FALSE(window->holdsSamples());
    for (const FactorCase c : {FactorCase{4, 2}, FactorCase{2, 1}, FactorCase{1, 0}, FactorCase{16, 2}}) {
        SCOPED_TRACE(c.factor);
        window->beginGpuWork();
        ASSERT_TRUE(window->beginDrawing(surface, &whole, 1, 0xff000000, c.factor));
        window->endDrawing(surface);
        const int32_t level = std::min(c.level, maxLevel);
        EXPECT_EQ(device.context->antialiasLevel(), level);
        EXPECT_EQ(device.context->offscreenFramebuffer()->builtLevel(), level);
    }
}

// On a device that anti-aliases edges in its shaders the screen keeps one sample a pixel while every
// edge a frame draws is one the shaders ramp (solid triangles over their outline, upright quads on
// whole pixels); once a frame draws an edge they do not (a fill program's, a turned quad's), the
// window wants the samples, and the next frame takes them.
TEST(RenderInterfaceDevice, AScreenThatShadesEdgesTakesSamplesOnlyForEdgesTheShadersCannotRamp) {
    struct DrawCase {
        const char* name;
        std::function<void(IGPURenderInterface&, GPUShape&)> draw;
        bool wantsSamples;
    };
    const auto turned = [] {
        GPURenderRecord record;
        record.matrix.setScale(3 << 15, 3 << 15);
        record.matrix.fixed.b = 1 << 14;
        return record;
    };
    const DrawCase cases[] = {
        {"solid shape",
         [](IGPURenderInterface& r, GPUShape& shape) { (void)shape.draw(r, GPURenderRecord{}, nullptr); }, false},
        {"solid shape turned", [&](IGPURenderInterface& r, GPUShape& shape) { (void)shape.draw(r, turned(), nullptr); },
         false},
        {"fill program",
         [](IGPURenderInterface& r, GPUShape&) {
             GPURenderParams solid;
             solid.setColor(0xff00ff00);
             if (r.setupFill(GPURenderRecord{}, nullptr, 0, solid, nullptr, 0, nullptr)) (void)r.drawQuad(8, 8, 40, 40);
         },
         true},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        GpuDevice device(kFrameSize, kFrameSize);
        LUMIO_REQUIRE_GL(device.host);
        ASSERT_TRUE(device.context->initialize());
        device.context->platformContext()->caps().shadedEdgeCoverage = true;
        attachGLRenderInterface(*device.context);
        GpuRenderInterface* window = device.context->renderInterface();
        ASSERT_NE(window, nullptr);
        BitmapSurface& surface = *device.context->stageSurface();
        const bool multisampled = device.context->platformContext()->caps().maxAntialiasLevel > 0;
        const SRECT whole{0, kFrameSize, 0, kFrameSize};
        auto shape = polygonShape({{{20, 20}, {400, 60}, {300, 500}}}, false);
        auto fill = std::make_shared<GPURenderParams>();
        fill->setColor(0xffffffff);
        shape->setFillRecord(1, fill);
        window->beginGpuWork();
        EXPECT_FALSE(window->takeContentSamples(true)) << "nothing drawn yet that wants samples";
        ASSERT_TRUE(window->beginDrawing(surface, &whole, 1, 0xff000000, 4));
        c.draw(*window->displayListRenderer(), *shape);
        window->endDrawing(surface);
        EXPECT_EQ(window->wantsContentSamples(), c.wantsSamples);
        EXPECT_EQ(window->takeContentSamples(true), c.wantsSamples && multisampled);
        ASSERT_TRUE(window->beginDrawing(surface, &whole, 1, 0xff000000, 4));
        window->endDrawing(surface);
        EXPECT_EQ(device.context->offscreenFramebuffer()->builtLevel() > 0, c.wantsSamples && multisampled);
    }
}

// A plane that fills the left half of the view with green through plain GL.
class HalfGreenPlane final : public IVideoPlane {
public:
    explicit HalfGreenPlane(int32_t size) : size_(size) {}
    [[nodiscard]] bool isActive() override { return true; }
    [[nodiscard]] bool presentsDirectly() const override { return false; }
    bool drawFrame(GLBlitPrograms&, const std::array<float, 4>&) override {
        const auto s = static_cast<float>(size_);
        drawSolidTriangle({0, 0, s / 2, 0, 0, 2 * s}, size_, size_, {0, 1, 0, 1});
        drawSolidTriangle({s / 2, 0, s / 2, 2 * s, 0, 2 * s}, size_, size_, {0, 1, 0, 1});
        ++draws;
        return true;
    }
    int32_t draws = 0;

private:
    int32_t size_;
};

TEST(RenderInterfaceDevice, TheGpuKindCompositesItsPlanesUnderTheWindowsDrawing) {
    GpuDevice device(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    attachGLRenderInterface(*device.context);
    HalfGreenPlane plane(kFrameSize);
    EXPECT_FALSE(device.context->compositePlanes()) << "no plane, no frame";
    device.context->setVideoPlane(&plane, 0);
    GpuRenderInterface* window = device.context->renderInterface();
    ASSERT_NE(window, nullptr);
    BitmapSurface& surface = *device.context->stageSurface();
    const SRECT whole{0, kFrameSize, 0, kFrameSize};
    ASSERT_TRUE(window->beginDrawing(surface, &whole, 1, 0xff0000ff, 1));
    EXPECT_EQ(plane.draws, 1);
    EXPECT_TRUE(device.context->gpuRenderer()->fillRect(SRECT{4, 8, 4, 8}, 0xffff0000)) << "the display list";
    window->endDrawing(surface);
    device.context->setVideoPlane(nullptr, 0);
    ASSERT_TRUE(device.context->bindDefaultTarget(false, nullptr, true, false));
    std::vector<uint8_t> rgba(static_cast<size_t>(kFrameSize * kFrameSize * 4));
    gl().ReadPixels(0, 0, kFrameSize, kFrameSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    auto at = [&](int32_t x, int32_t y) {
        const uint8_t* p = &rgba[static_cast<size_t>(((kFrameSize - 1 - y) * kFrameSize + x) * 4)];
        return uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[2]};
    };
    EXPECT_EQ(at(12, 20), 0xff00ff00u) << "the plane over the background";
    EXPECT_EQ(at(24, 20), 0xff0000ffu) << "the background beside it";
    EXPECT_EQ(at(5, 5), 0xffff0000u) << "the display list over the plane";
}

TEST(RenderInterfaceDevice, RenderTextureSurfacesTakePassesFromTheInterfaceOrTheBlitPrograms) {
    GpuDevice device(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    GLRenderTextureSurface surface(*device.context, 16, 16, kGLSurfaceFlagRenderTarget);
    ASSERT_TRUE(surface.create());
    std::vector<uint32_t> pixels(16 * 16);
    auto readSurface = [&] {
        EXPECT_TRUE(surface.readPixels(reinterpret_cast<uint8_t*>(pixels.data()), 16 * 4, 0, 0, 16, 16));
        return pixels;
    };
    // Without an interface: the framebuffer with the viewport on (4, 2)-(12, 10), y down.
    bool begun = false;
    const SRECT rect{4, 12, 2, 10};
    EXPECT_EQ(surface.setRenderTarget(true, &rect, begun), nullptr);
    ASSERT_TRUE(begun);
    const std::array<float, 4> expected{0.25f, -0.25f, -2.0f, 1.5f};
    EXPECT_EQ(surface.passProjection(), expected);
    gl().ClearColor(0, 0, 0, 1);
    gl().Disable(GL_SCISSOR_TEST);
    gl().Clear(GL_COLOR_BUFFER_BIT);
    drawSolidTriangle({0, 0, 16, 0, 0, 16}, 8, 8, {1, 0, 0, 1});  // covers the whole viewport
    surface.endRender(nullptr);
    readSurface();
    EXPECT_EQ(pixels[3 * 16 + 5], 0xffff0000u) << "inside the rectangle";
    EXPECT_EQ(pixels[1 * 16 + 5], 0xff000000u) << "above it";
    EXPECT_EQ(pixels[11 * 16 + 5], 0xff000000u) << "below it";
    const SRECT flat{4, 4, 2, 10};
    EXPECT_EQ(surface.setRenderTarget(true, &flat, begun), nullptr);
    EXPECT_FALSE(begun) << "an empty rectangle starts no pass";

    // With one the interface draws the pass into the surface's texture.
    attachGLRenderInterface(*device.context);
    IGPURenderInterface* renderer = surface.setRenderTarget(false, nullptr, begun);
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(begun);
    const SRECT whole{0, 16, 0, 16};
    ASSERT_TRUE(renderer->beginTargetClear(surface.renderTarget(), &whole, 1, 0xff0000ff));
    EXPECT_TRUE(renderer->fillRect(SRECT{0, 16, 0, 4}, 0xff00ff00));
    renderer->endTarget();
    readSurface();
    EXPECT_EQ(pixels[1 * 16 + 8], 0xff00ff00u) << "the fill along the top rows";
    EXPECT_EQ(pixels[12 * 16 + 8], 0xff0000ffu) << "the clear below";
}

TEST(RenderInterfaceDevice, ASurfaceShiftedOnTheGpuMovesAsTheCpuScrollDoes) {
    GpuDevice device(kFrameSize, kFrameSize);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    constexpr int32_t kSide = 16;
    GLRenderTextureSurface surface(*device.context, kSide, kSide, kGLSurfaceFlagRenderTarget);
    ASSERT_TRUE(surface.create());
    EXPECT_FALSE(surface.drawSelfShifted(3, 2, kSide, kSide)) << "no render interface";
    attachGLRenderInterface(*device.context);
    // Every 4 x 4 block its own colour.
    IGPURenderInterface& r = *device.context->gpuRenderer();
    const SRECT whole{0, kSide, 0, kSide};
    auto paint = [&] {
        ASSERT_TRUE(r.beginTargetClear(surface.renderTarget(), &whole, 1, 0xff000000));
        for (int32_t by = 0; by < 4; ++by) {
            for (int32_t bx = 0; bx < 4; ++bx) {
                const auto c = static_cast<uint32_t>(0xff000000u | (bx * 60) << 16 | (by * 60) << 8 | 0x80);
                EXPECT_TRUE(r.fillRect(SRECT{bx * 4, bx * 4 + 4, by * 4, by * 4 + 4}, c));
            }
        }
        r.endTarget();
    };
    std::vector<uint32_t> before(kSide * kSide);
    std::vector<uint32_t> after(kSide * kSide);
    struct Case {
        int32_t x, y, dx, dy;
    };
    for (const Case& c : {Case{3, 2, kSide, kSide}, Case{-5, 1, kSide, kSide}, Case{2, -3, 12, 10}}) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " in " << c.dx << "x" << c.dy);
        paint();
        ASSERT_TRUE(surface.readPixels(reinterpret_cast<uint8_t*>(before.data()), kSide * 4, 0, 0, kSide, kSide));
        EXPECT_TRUE(surface.drawSelfShifted(c.x, c.y, c.dx, c.dy));
        ASSERT_TRUE(surface.readPixels(reinterpret_cast<uint8_t*>(after.data()), kSide * 4, 0, 0, kSide, kSide));
        // The CPU scroll: within the region a pixel takes the one (x, y) before it when that lies
        // in the region too; everything else keeps its colour.
        for (int32_t py = 0; py < kSide; ++py) {
            for (int32_t px = 0; px < kSide; ++px) {
                const int32_t sx = px - c.x;
                const int32_t sy = py - c.y;
                const bool moved = px < c.dx && py < c.dy && sx >= 0 && sx < c.dx && sy >= 0 && sy < c.dy;
                const uint32_t expected =
                    moved ? before[static_cast<size_t>(sy * kSide + sx)] : before[static_cast<size_t>(py * kSide + px)];
                ASSERT_EQ(after[static_cast<size_t>(py * kSide + px)], expected) << px << "," << py;
            }
        }
    }
}

}  // namespace
}  // namespace lumio::test
