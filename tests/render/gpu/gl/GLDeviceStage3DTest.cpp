// The Stage3D plane with a stand-in 3D context that draws plain GL: the stage blends over the 3D
// picture with premultiplied alpha and is left out while it holds transparent black alone, letterbox
// bands are cleared exactly, the back buffer reads into
// a bitmap top row first, and anti-aliasing levels become sample counts.
#include <gtest/gtest.h>

#include "render/gpu/gl/Stage3DDisplayPlane.h"
#include "support/TestDevices.h"

#include <cstring>
#include <vector>

namespace lumio::test {
namespace {

// A 3D context that clears its viewport to colours, as a Stage3D back end draws into the window.
class StandIn3DContext final : public IStage3DContext {
public:
    // Keeps a reference to the plane, so the plane has to outlive this context. The tests declare
    // the plane first for that reason.
    StandIn3DContext(Stage3DDisplayPlane& plane, int32_t width, int32_t height)
        : plane_(plane), width_(width), height_(height) {}

    // Clears the plane's viewport, the upper part (GL's higher rows) in `top`, the rest in `bottom`.
    void draw(const std::array<float, 4>& top, const std::array<float, 4>& bottom) {
        // The window target has to be bound first, otherwise the clears would go to whichever
        // framebuffer was bound last.
        plane_.bindWindowTarget();
        GLDispatch& api = gl();
        const int32_t x = plane_.viewportX();
        const int32_t y = plane_.viewportY();
        const int32_t w = plane_.viewportWidth();
        const int32_t h = plane_.viewportHeight();
        // Clear ignores the GL viewport but obeys the scissor, so the scissor box is what keeps
        // the colours inside the plane's area.
        api.Enable(GL_SCISSOR_TEST);
        api.Scissor(x, y, w, h / 2);
        api.ClearColor(bottom[0], bottom[1], bottom[2], bottom[3]);
        api.Clear(GL_COLOR_BUFFER_BIT);
        // The upper part takes h - h / 2 rows, so an odd height leaves no gap: 49 rows split into
        // 24 below and 25 above.
        api.Scissor(x, y + h / 2, w, h - h / 2);
        api.ClearColor(top[0], top[1], top[2], top[3]);
        api.Clear(GL_COLOR_BUFFER_BIT);
        // A scissor left on would clip the plane's own drawing and clearing afterwards.
        api.Disable(GL_SCISSOR_TEST);
    }
    [[nodiscard]] int32_t backBufferWidth() const override { return width_; }
    [[nodiscard]] int32_t backBufferHeight() const override { return height_; }
    [[nodiscard]] bool beginReadScope() override { return !failRead; }
    [[nodiscard]] bool readBackBuffer(uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes,
                                      bool bgraOrder) override {
        plane_.bindWindowTarget();
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        // GL returns the lowest row first and the loop keeps that order, so the first row written
        // at `pixels` is the bottom of the picture. The stride is signed, and a negative one makes
        // the rows go upwards in memory.
        gl().ReadPixels(plane_.viewportX(), plane_.viewportY(), width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (int32_t row = 0; row < height; ++row) {
            uint8_t* out = pixels + static_cast<ptrdiff_t>(rowBytes) * row;
            const uint8_t* in = rgba.data() + static_cast<size_t>(row) * static_cast<size_t>(width) * 4;
            for (int32_t x = 0; x < width; ++x) {
                // Only red and blue trade places between the two byte orders; green and alpha are
                // copied straight across.
                out[x * 4 + 0] = bgraOrder ? in[x * 4 + 2] : in[x * 4 + 0];
                out[x * 4 + 1] = in[x * 4 + 1];
                out[x * 4 + 2] = bgraOrder ? in[x * 4 + 0] : in[x * 4 + 2];
                out[x * 4 + 3] = in[x * 4 + 3];
            }
        }
        return true;
    }
    void dispose(bool) override { ++disposals; }

    bool failRead = false;
    int32_t disposals = 0;

private:
    Stage3DDisplayPlane& plane_;
    int32_t width_;
    int32_t height_;
};

// Packs red into the lowest byte, the way a little-endian machine reads GL_RGBA bytes as one word.
// Opaque blue is therefore 0xffff0000.
uint32_t rgbaWord(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return uint32_t{r} | uint32_t{g} << 8 | uint32_t{b} << 16 | uint32_t{a} << 24;
}

// Follows one full frame: configure, beginFrame, the 3D drawing, present, endFrame. The plane owns
// the frame from configure until endFrame, and during that time the display context must not
// present by itself.
TEST(GLStage3DPlane, StageBlendsOverThe3DPictureWithPremultipliedAlpha) {
    DirectDevice device(32, 32);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    Stage3DDisplayPlane plane(*device.context, 0);
    plane.setSize(32, 32);
    StandIn3DContext context(plane, 32, 32);
    // The stage: left half a premultiplied half-transparent red, right half transparent.
    GLWritableTextureSurface& stage = *device.context->stageTexture();
    ASSERT_TRUE(stage.lock());
    for (int32_t y = 0; y < 32; ++y) {
        // Rows are reached through rowBytes and not through the width, since a surface may pad its
        // rows.
        auto* row = reinterpret_cast<uint32_t*>(stage.lockedBits() + static_cast<ptrdiff_t>(stage.rowBytes()) * y);
        // 0x80800000 is alpha 128 with red already multiplied to 128. Over opaque blue it gives
        // red 128 and blue 255 * (1 - 128 / 255) = 127; were red multiplied by alpha once more, it
        // would come out near 64.
        for (int32_t x = 0; x < 32; ++x) row[x] = x < 16 ? 0x80800000u : 0u;
    }
    stage.unlock();

    plane.configure(1);
    EXPECT_TRUE(device.context->stage3DOwnsFrame());
    plane.beginFrame(context);
    context.draw({0, 0, 1, 1}, {0, 0, 1, 1});
    ASSERT_TRUE(plane.present());
    ASSERT_EQ(device.host.frames, 1);
    const uint32_t blended = device.host.pixel(4, 4);
    EXPECT_NEAR(blended & 0xff, 128, 1) << "red from the stage";
    EXPECT_NEAR((blended >> 16) & 0xff, 127, 1) << "blue of the 3D picture through the stage's alpha";
    EXPECT_EQ(device.host.pixel(24, 4), rgbaWord(0, 0, 255, 255)) << "the transparent stage leaves the 3D picture";
    device.context->present();
    EXPECT_EQ(device.host.frames, 1) << "the display context's own present stands aside";
    plane.endFrame();
    EXPECT_FALSE(device.context->stage3DOwnsFrame());
}

// Paints every pixel of the rectangle of the stage with the word and uploads it.
void paintStage(GLWritableTextureSurface& stage, const SRECT& rect, uint32_t word) {
    ASSERT_TRUE(stage.lock(&rect));
    for (int32_t y = rect.ymin; y < rect.ymax; ++y) {
        // The offset uses the row number within the whole surface even when only a rectangle is
        // locked, so lockedBits() is taken as the surface's origin and not the rectangle's.
        auto* row = reinterpret_cast<uint32_t*>(stage.lockedBits() + static_cast<ptrdiff_t>(stage.rowBytes()) * y);
        for (int32_t x = rect.xmin; x < rect.xmax; ++x) row[x] = word;
    }
    stage.unlock();
}

// The uploads build on one another, so their order matters: each expectation describes the whole
// stage after everything painted so far, not just the latest rectangle. Colour without alpha
// counts as content, because premultiplied blending would still add it to the picture.
TEST(GLStage3DPlane, AStageOfTransparentBlackIsLeftOutOfTheFrame) {
    DirectDevice device(32, 32);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    GLWritableTextureSurface& stage = *device.context->stageTexture();
    // Uploads in turn: the rectangle, its word, and whether the stage holds nothing after it.
    struct Upload {
        SRECT rect;
        uint32_t word;
        bool nothing;
        const char* what;
    };
    const Upload uploads[] = {
        {{0, 32, 0, 32}, 0u, true, "the whole stage transparent"},
        {{4, 8, 4, 8}, 0x80800000u, false, "a half-transparent red square"},
        {{2, 10, 2, 10}, 0u, true, "a transparent square around the painted one"},
        {{30, 32, 30, 32}, 0x01000000u, false, "a corner of alpha 1 alone"},
        {{0, 32, 0, 16}, 0u, false, "a transparent half that misses the corner"},
        {{31, 32, 0, 1}, 0x00000001u, false, "a pixel of colour without alpha as well"},
        {{0, 32, 0, 32}, 0u, true, "the whole stage transparent again"},
    };
    for (const Upload& upload : uploads) {
        paintStage(stage, upload.rect, upload.word);
        EXPECT_EQ(stage.holdsNothing(), upload.nothing) << upload.what;
    }

    // Behind the surface's back its texture turns opaque white: a stage that holds nothing is not
    // drawn over the 3D picture at all.
    const std::vector<uint8_t> white(32 * 32 * 4, 0xff);
    ASSERT_TRUE(stage.bindTexture(0, 0));
    // This upload goes around lock() and unlock(), so the surface still reports that it holds
    // nothing. If the stage were drawn anyway, the pixel checked below would be white and not
    // blue.
    gl().TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 32, 32, stage.textureFormat(), GL_UNSIGNED_BYTE, white.data());
    Stage3DDisplayPlane plane(*device.context, 0);
    plane.setSize(32, 32);
    StandIn3DContext context(plane, 32, 32);
    plane.configure(1);
    plane.beginFrame(context);
    context.draw({0, 0, 1, 1}, {0, 0, 1, 1});
    ASSERT_TRUE(plane.present());
    EXPECT_EQ(device.host.pixel(4, 4), rgbaWord(0, 0, 255, 255));
    plane.endFrame();
}

// The plane covers columns 16 to 79 and rows 8 to 55 of a 96 x 64 window, leaving bands of 16
// columns at either side and 8 rows above and below.
TEST(GLStage3DPlane, LetterboxBandsAreClearedExactly) {
    DirectDevice device(96, 64);
    LUMIO_REQUIRE_GL(device.host);
    device.view.background = 0x336699;
    ASSERT_TRUE(device.context->initialize());
    Stage3DDisplayPlane plane(*device.context, 0);
    plane.setPosition(16, 8);
    plane.setSize(64, 48);
    StandIn3DContext context(plane, 64, 48);
    plane.configure(1);
    plane.beginFrame(context);
    context.draw({1, 0, 0, 1}, {1, 0, 0, 1});
    ASSERT_TRUE(plane.present());
    ASSERT_TRUE(plane.preparePresent(false));
    // The layer after present holds the poison; the bands hold the stage colour again.
    std::vector<uint32_t> layer(96 * 64);
    gl().BindFramebuffer(GL_FRAMEBUFFER, device.context->platformContext()->windowFramebuffer());
    gl().ReadPixels(0, 0, 96, 64, GL_RGBA, GL_UNSIGNED_BYTE, layer.data());
    const uint32_t band = rgbaWord(0x33, 0x66, 0x99, 0xff);
    for (int32_t glRow = 0; glRow < 64; ++glRow) {
        // ReadPixels starts at the bottom row, while the plane's position counts from the top, so
        // GL row 0 is window row 63.
        const int32_t y = 63 - glRow;
        for (int32_t x = 0; x < 96; ++x) {
            const bool inside = x >= 16 && x < 80 && y >= 8 && y < 56;
            // Comparing every pixel catches a band that is off by one in either direction: too
            // wide would overwrite the poison, too narrow would leave poison in the band.
            ASSERT_EQ(layer[static_cast<size_t>(glRow * 96 + x)], inside ? LayerGPUContext::kPoisonRgba : band)
                << x << "," << y;
        }
    }
    EXPECT_TRUE(plane.preparePresent(false)) << "a second prepare has nothing pending";
}

// Uses different colours above and below so that a picture read upside down cannot pass, and then
// goes through the ways in which reading can fail.
TEST(GLStage3DPlane, DrawToBitmapReadsRowsTopFirst) {
    DirectDevice device(32, 32);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    Stage3DDisplayPlane plane(*device.context, 0);
    plane.setSize(32, 32);
    StandIn3DContext context(plane, 32, 32);
    plane.beginFrame(context);
    context.draw({1, 0, 0, 1}, {0, 1, 0, 1});
    auto bitmap = MemoryBitmapSurface::create(32, 32, static_cast<uint32_t>(SurfaceFormat::Argb32));
    ASSERT_TRUE(plane.drawToBitmap(*bitmap));
    ASSERT_TRUE(bitmap->lock());
    const auto* pixels = reinterpret_cast<const uint32_t*>(bitmap->lockedBits());
    // The bitmap holds ARGB words, so red is 0xffff0000 here, the very word that means blue in the
    // host's pixels.
    EXPECT_EQ(pixels[0], 0xffff0000u) << "top row: red";
    EXPECT_EQ(pixels[31 * 32], 0xff00ff00u) << "bottom row: green";
    bitmap->unlock();
    // The surface has the right size but 16 bit pixels, so the format alone is the reason for the
    // refusal.
    auto wrongFormat = MemoryBitmapSurface::create(32, 32, static_cast<uint32_t>(SurfaceFormat::Rgb565));
    EXPECT_FALSE(plane.drawToBitmap(*wrongFormat));
    context.failRead = true;
    EXPECT_FALSE(plane.drawToBitmap(*bitmap));
    // Once the plane is marked lost, both present steps report failure. This comes last because
    // the checks before it need a working plane.
    plane.markLost();
    EXPECT_FALSE(plane.present());
    EXPECT_FALSE(plane.preparePresent(true));
}

// Every level gets a device and plane of its own, so no sample count carries over from the case
// before. Levels 2 and 3 both end at 4 samples.
TEST(GLStage3DPlane, AntialiasLevelsAndFrameOwnership) {
    struct Case {
        int32_t level;
        int32_t samples;
    };
    const Case cases[] = {{0, 0}, {1, 2}, {2, 4}, {3, 4}};
    for (const Case& c : cases) {
        DirectDevice device(32, 32);
        LUMIO_REQUIRE_GL(device.host);
        ASSERT_TRUE(device.context->initialize());
        Stage3DDisplayPlane plane(*device.context, 0);
        plane.setSize(32, 32);
        plane.setAntialias(c.level);
        // The level set on the plane reaches the layer with a present, so the sample count is read
        // only after this call.
        device.context->present();
        auto* layer = static_cast<LayerGPUContext*>(device.context->platformContext());
        EXPECT_EQ(layer->samples(), c.samples) << "level " << c.level << " after the next present";
    }
    DirectDevice device(32, 32);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    {
        // The block ends the plane's life while the device is still there, which lets the checks
        // after it see that the context no longer points at the plane.
        Stage3DDisplayPlane plane(*device.context, 0);
        EXPECT_EQ(device.context->stage3DPlane(), &plane);
        EXPECT_EQ(device.context->stage3DPlane(true), nullptr);
        // Being active and owning the frame are separate: with no area the plane stays active, but
        // the display context keeps presenting by itself until a real size is set.
        plane.setSize(0, 0);
        EXPECT_TRUE(plane.isActive());
        EXPECT_FALSE(device.context->stage3DOwnsFrame()) << "an empty plane does not take the frame";
        plane.setSize(8, 8);
        EXPECT_TRUE(plane.isActive());
        EXPECT_TRUE(device.context->stage3DOwnsFrame());
        const auto scale = plane.textureCoordinateScale();
        // The scale is 1 / 32 although the plane is 8 wide by now, so it follows the 32 pixel
        // window and not the plane's own size.
        EXPECT_FLOAT_EQ(scale[0], 1.0f / 32);
    }
    EXPECT_EQ(device.context->stage3DPlane(), nullptr) << "the plane detaches itself";
    EXPECT_FALSE(device.context->stage3DOwnsFrame());
}

}  // namespace
}  // namespace lumio::test
