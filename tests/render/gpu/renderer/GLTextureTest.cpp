// The renderer's textures: storage per pixel format, uploads converted from every kind of source
// rows (palettes, 16-bit, blue first), clamped sizes scaled to fit, drawn as bitmap fills and read
// back.
#include <gtest/gtest.h>

#include "render/gpu/GPURenderParams.h"
#include "render/gpu/gl/GLCapabilities.h"
#include "render/gpu/renderer/GLTexture.h"
#include "support/RendererDevice.h"

#include <array>
#include <functional>
#include <utility>

namespace lumio::test {
namespace {

// Puts a few texels into a GLTexture, stretches them over a 32 x 32 target with nearest sampling
// and checks pixels well inside the enlarged texels, so that exchanged channels, rows or strides
// show up as wrong colours. The usual path is allocate, upload, then drawTextureOver, which opens
// a frame, fills one quad and reads the target back. The later tests take storage away through
// releaseAll and prepareForLoss, and count GL calls to tell storage that was kept from storage
// made again. Each test works on a RendererDevice of its own, declared first so that it outlives
// the textures made from its renderer.
constexpr int32_t kTextureFrame = 32;

// Draws the texture (width x height texels) stretched over the whole frame, nearest sampling.
std::vector<uint32_t> drawTextureOver(RendererDevice& d, GLTexture& texture, int32_t width, int32_t height) {
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kTextureFrame, 0, kTextureFrame};
    // The fill has to be set up and drawn between beginTargetClear and endTarget, and the pixels
    // are read after that. The clear is opaque black, a colour none of the tests expects, so a
    // quad that draws nothing fails the checks.
    EXPECT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
    GPUBitmapParams fill;
    fill.textureSource = &texture;
    // The matrix takes texels to frame pixels: 2 texels across scale by 32 / 2 = 16, so texel 0
    // covers pixels 0 to 15 and texel 1 covers 16 to 31.
    fill.setFloatMatrix({static_cast<float>(kTextureFrame) / static_cast<float>(width), 0, 0,
                         static_cast<float>(kTextureFrame) / static_cast<float>(height), 0, 0});
    EXPECT_TRUE(r.setupFill(GPURenderRecord{}, nullptr, 0, fill, nullptr, 0, nullptr));
    r.drawQuad(0, 0, kTextureFrame, kTextureFrame);
    r.endTarget();
    return d.readBack();
}

uint32_t textureFramePixel(const std::vector<uint32_t>& px, int32_t x, int32_t y) {
    // Rows follow one another without padding: pixel (20, 4) is element 4 * 32 + 20 = 148.
    return px[static_cast<size_t>(y * kTextureFrame + x)];
}

TEST(GLTextureUpload, SourceFormatsArriveAsTheirColours) {
    RendererDevice d(kTextureFrame, kTextureFrame);
    LUMIO_REQUIRE_RENDERER(d);
    // Red, green, blue and white as ARGB words. The cases below all encode these four colours in
    // this order, so one set of checks serves each format.
    const std::array<uint32_t, 4> palette{0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff};
    struct Case {
        const char* what;
        int32_t format;
        std::vector<uint8_t> rows;  // 2 x 2 pixels
        // The distance from one row to the next, which may exceed the pixels' own bytes. In the
        // padded case a reader that ignored it would take 0xee as an index, far past the four
        // palette entries.
        int32_t rowBytes;
    };
    // In the 4-bit rows the high half of a byte is the left pixel: 0x01 is entry 0, then entry 1.
    // The 5-6-5 words are stored low byte first, so 0x00, 0xf8 is 0xf800, pure red. In the
    // blue-first rows 0, 0, 255, 255 is opaque red.
    const Case cases[] = {
        {"4-bit palette: entries 0 1 / 2 3", 2, {0x01, 0x00, 0x23, 0x00}, 2},
        {"8-bit palette, padded rows", 3, {0, 1, 0xee, 0xee, 2, 3, 0xee, 0xee}, 4},
        {"5-6-5", 8, {0x00, 0xf8, 0xe0, 0x07, 0x1f, 0x00, 0xff, 0xff}, 4},
        {"blue first with alpha", 11, {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255}, 8},
        {"RGBA", 15, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GLTexture texture(*d.renderer);
        ASSERT_TRUE(texture.allocate(2, 2, c.format));
        // The palette goes along with each format, though the 16-bit and 32-bit rows carry their
        // colours themselves.
        ASSERT_TRUE(texture.upload(0, 0, 2, 2, c.rows.data(), c.rowBytes, c.format, palette.data()));
        const auto px = drawTextureOver(d, texture, 2, 2);
        EXPECT_EQ(textureFramePixel(px, 4, 4), 0xffff0000u);
        EXPECT_EQ(textureFramePixel(px, 20, 4), 0xff00ff00u);
        EXPECT_EQ(textureFramePixel(px, 4, 20), 0xff0000ffu);
        EXPECT_EQ(textureFramePixel(px, 20, 20), 0xffffffffu);
    }
}

TEST(GLTextureUpload, ClampedSizesScaleTheUpload) {
    RendererDevice d(kTextureFrame, kTextureFrame);
    LUMIO_REQUIRE_RENDERER(d);
    // Lowered before initialise runs and before a texture exists, so that the width of 8 asked for
    // below exceeds the limit.
    d.device.context->platformContext()->caps().maxTextureSize = 4;
    d.renderer->initialise();
    // 8 x 2 texels, left half red, right half blue, allocated 4 x 2.
    std::vector<uint8_t> rows;
    for (int32_t i = 0; i < 16; ++i) {
        const bool left = i % 8 < 4;
        rows.insert(rows.end(), {static_cast<uint8_t>(left ? 255 : 0), 0, static_cast<uint8_t>(left ? 0 : 255), 255});
    }
    GLTexture texture(*d.renderer);
    ASSERT_TRUE(texture.allocate(8, 2, 15));
    // The texture remembers the size asked for beside the size it got: callers go on using 8 as
    // the width while the storage holds 4.
    EXPECT_EQ(texture.allocatedWidth(), 4);
    EXPECT_EQ(texture.width(), 8);
    // The rectangle and the 32 bytes per row (8 texels of 4 bytes) are in the size asked for.
    // Going from 8 columns to 4 joins them in pairs, and none of the pairs straddles the colour
    // change at column 4.
    ASSERT_TRUE(texture.upload(0, 0, 8, 2, rows.data(), 32, 15, nullptr));
    EXPECT_TRUE(texture.convertedLastUpload()) << "scaled rows go through the converter";
    // Drawn with the width asked for, a texel covers 32 / 8 = 4 pixels, so the probes at x 4 and
    // 28 fall in columns 1 and 7, one in each half.
    const auto px = drawTextureOver(d, texture, 8, 2);
    EXPECT_EQ(textureFramePixel(px, 4, 8), 0xffff0000u);
    EXPECT_EQ(textureFramePixel(px, 28, 8), 0xff0000ffu);
    EXPECT_FALSE(texture.allocate(0, 2, 15)) << "an empty size releases";
    EXPECT_FALSE(texture.isValid());
}

TEST(GLTextureDrawing, FillsAndCopiesLandOnTheUploadedRows) {
    RendererDevice d(kTextureFrame, kTextureFrame);
    LUMIO_REQUIRE_RENDERER(d);
    // Red, green / blue, white, in storage that keeps red first and in storage that swaps it.
    struct Case {
        const char* what;
        int32_t format;
        std::vector<uint8_t> rows;
    };
    const Case cases[] = {
        {"RGBA", 15, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}},
        {"blue first", 11, {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255}},
    };
    // The copy's source, in the same format: yellow, cyan / magenta, grey.
    const std::vector<uint8_t> other{255, 255, 0, 255, 0, 255, 255, 255, 255, 0, 255, 255, 128, 128, 128, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GLTexture texture(*d.renderer);
        ASSERT_TRUE(texture.allocate(2, 2, c.format));
        ASSERT_TRUE(texture.upload(0, 0, 2, 2, c.rows.data(), 8, c.format, nullptr));
        GLTexture source(*d.renderer);
        ASSERT_TRUE(source.allocate(2, 2, c.format));
        // The rows are given as format 15 whatever the storage is, so in the blue-first case the
        // upload's format differs from the texture's.
        ASSERT_TRUE(source.upload(0, 0, 2, 2, other.data(), 8, 15, nullptr));
        // An SRECT lists xmin, xmax, ymin, ymax with the far edges excluded, so {1, 2, 0, 1} is
        // the single texel at column 1, row 0.
        EXPECT_TRUE(texture.fill(SRECT{1, 2, 0, 1}, 0xff806040)) << "the second texel of row 0";
        // The destination rectangle comes before the source's: column 1 of the source's row 0
        // lands on column 0 of row 1.
        EXPECT_TRUE(texture.copyFrom(source, SRECT{0, 1, 1, 2}, SRECT{1, 2, 0, 1})) << "source cyan onto row 1";
        // The refusal can only be seen where the two formats are stored in different channel
        // orders; where both are stored alike there is nothing to refuse.
        if (d.renderer->formatNeedsSwap(11) != d.renderer->formatNeedsSwap(15)) {
            GLTexture otherOrder(*d.renderer);
            ASSERT_TRUE(otherOrder.allocate(2, 2, c.format == 15 ? 11 : 15));
            EXPECT_FALSE(texture.copyFrom(otherOrder, SRECT{0, 1, 0, 1}, SRECT{0, 1, 0, 1}))
                << "storage ordering red and blue otherwise is refused, not copied exchanged";
        }
        // The fill and the copy ran outside a frame and must not leave one open, because
        // drawTextureOver begins its own.
        EXPECT_FALSE(d.renderer->frameActive());
        const auto px = drawTextureOver(d, texture, 2, 2);
        EXPECT_EQ(textureFramePixel(px, 4, 4), 0xffff0000u) << "untouched";
        EXPECT_EQ(textureFramePixel(px, 20, 4), 0xff806040u) << "filled";
        EXPECT_EQ(textureFramePixel(px, 4, 20), 0xff00ffffu) << "copied";
        EXPECT_EQ(textureFramePixel(px, 20, 20), 0xffffffffu) << "untouched";
    }
}

TEST(GLTextureDrawing, RegisteredTexturesDropTheirStorageWithTheRenderersAndOutliveIt) {
    RendererDevice d(kTextureFrame, kTextureFrame);
    LUMIO_REQUIRE_RENDERER(d);
    std::unique_ptr<GPUTexture> texture = d.renderer->createTexture();
    // The renderer's list is asked by the resource interface; the reference cast throws if the
    // created texture does not implement it.
    auto& resource = dynamic_cast<GPURendererResource&>(*texture);
    EXPECT_TRUE(d.renderer->isResourceRegistered(resource));
    const std::array<uint8_t, 4> blue{0, 0, 255, 255};
    ASSERT_TRUE(texture->allocate(1, 1, 15));
    ASSERT_TRUE(texture->upload(0, 0, 1, 1, blue.data(), 4, 15, nullptr));
    d.renderer->releaseAll();
    EXPECT_FALSE(texture->isValid()) << "context loss: the owner uploads again";
    EXPECT_FALSE(texture->fill(SRECT{0, 1, 0, 1}, 0xffffffff));
    ASSERT_TRUE(texture->allocate(1, 1, 15));
    ASSERT_TRUE(texture->upload(0, 0, 1, 1, blue.data(), 4, 15, nullptr));
    const auto px = drawTextureOver(d, static_cast<GLTexture&>(*texture), 1, 1);
    EXPECT_EQ(textureFramePixel(px, 10, 10), 0xff0000ffu);
    // A texture destroyed first leaves the list; one that outlives the renderer answers false.
    std::unique_ptr<GPUTexture> second = d.renderer->createTexture();
    auto* secondResource = dynamic_cast<GPURendererResource*>(second.get());
    second.reset();
    EXPECT_FALSE(d.renderer->isResourceRegistered(*secondResource));
    d.renderer.reset();
    EXPECT_FALSE(texture->isValid());
    EXPECT_FALSE(texture->allocate(1, 1, 15));
}

// A player answering a fixed state.
struct FixedPlayerState final : GPUPlayerState {
    int32_t state = 0;
    [[nodiscard]] int32_t playerState() const override { return state; }
};

TEST(GLTextureDrawing, ContextLossKeepsTheNameOnlyWhileThePlayerKeepsItsResources) {
    struct Case {
        int32_t state;
        bool keepsName;
    };
    // Only the keeping state may hold on to storage; 0 and 1 stand for the states that must let it
    // go.
    for (const Case c : {Case{GPUPlayerState::kPlayerKeepsGPUResources, true}, Case{0, false}, Case{1, false}}) {
        SCOPED_TRACE(c.state);
        RendererDevice d(kTextureFrame, kTextureFrame);
        LUMIO_REQUIRE_RENDERER(d);
        FixedPlayerState player;
        player.state = c.state;
        d.renderer->setPlayer(&player);
        std::unique_ptr<GPUTexture> made = d.renderer->createTexture();
        auto& texture = static_cast<GLTexture&>(*made);
        ASSERT_TRUE(texture.allocate(2, 2, 15));
        const GLuint name = texture.name();
        // Counting starts after the first allocation, so the calls checked below come from
        // releaseAll alone.
        gl().resetCounts();
        d.renderer->releaseAll();
        EXPECT_FALSE(texture.isValid()) << "the owner uploads again either way";
        EXPECT_FALSE(texture.bind(*d.renderer, 0, 0, 0)) << "contents from before the loss are not sampled";
        EXPECT_EQ(texture.name(), c.keepsName ? name : 0u);
        EXPECT_EQ(gl().calls(GLCall::DeleteTextures), c.keepsName ? 0u : 1u);
        // Allocated again at its size: kept storage serves as it is.
        gl().resetCounts();
        ASSERT_TRUE(texture.allocate(2, 2, 15));
        EXPECT_TRUE(texture.isValid());
        EXPECT_EQ(gl().calls(GLCall::TexImage2D), c.keepsName ? 0u : 1u);
        // Ahead of a loss (the renderer tells its textures) the storage goes; the next allocation is
        // hinted only in the keeping state.
        d.renderer->prepareForLoss();
        EXPECT_EQ(texture.name(), 0u);
        EXPECT_EQ(texture.hintFlag(), c.keepsName);
        gl().resetCounts();
        ASSERT_TRUE(texture.allocate(2, 2, 15));
        EXPECT_EQ(gl().calls(GLCall::Hint), c.keepsName ? 2u : 0u);
        EXPECT_FALSE(texture.hintFlag()) << "the hint serves one allocation";
        const std::array<uint8_t, 16> white{255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255};
        EXPECT_TRUE(texture.upload(0, 0, 2, 2, white.data(), 8, 15, nullptr)) << "no error left by the hint";
        const auto px = drawTextureOver(d, texture, 2, 2);
        EXPECT_EQ(textureFramePixel(px, 4, 4), 0xffffffffu);
        // Resized, the storage is made again unhinted.
        gl().resetCounts();
        ASSERT_TRUE(texture.allocate(4, 4, 15));
        EXPECT_EQ(gl().calls(GLCall::Hint), 0u);
        // A hinted allocation the driver refuses answers false, though the hints' errors are dropped.
        texture.prepareForLoss();
        gl().injectErrorAfter(GLCall::TexImage2D, GL_OUT_OF_MEMORY);
        // The two sides must differ: in the keeping state the hinted allocation notices the
        // injected error and answers false, while in the other states the unhinted one does not
        // look for it and answers true.
        EXPECT_NE(texture.allocate(2, 2, 15), c.keepsName);
        // The injected failure is lifted and the pending GL errors are drained before the texture
        // goes, so neither reaches the calls that follow.
        gl().clearOverrides();
        (void)d.renderer->drainGLErrors();
        made.reset();
        // The player is declared after the device and is therefore destroyed first; the renderer
        // must let go of the pointer before the scope ends.
        d.renderer->setPlayer(nullptr);
    }
}

}  // namespace
}  // namespace lumio::test
