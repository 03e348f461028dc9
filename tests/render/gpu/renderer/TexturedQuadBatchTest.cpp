// Textured quads gathered into batches by the GL render interface: the same quads drawn one by one
// (setupFill and drawQuad) and through drawTexturedQuad give the same pixels, in the same order
// with the fills between them, with one draw call for each run of quads of one texture and state;
// a texture let go of while its quads wait is drawn before it goes, and quads gathered inside a
// layer are composited with it; small pictures copied into the shared atlas pages are placed as
// the pictures themselves are, by one call for a page.
#include <gtest/gtest.h>

#include "render/gpu/GPURenderParams.h"
#include "support/RendererDevice.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace lumio::test {
namespace {

constexpr int32_t kBatchFrameSize = 64;
constexpr int32_t kBatchTextureCount = 3;

// A 4 x 4 texture of two colours in 2 x 2 checks (premultiplied bytes red, green, blue, alpha),
// the second half transparent, so that order, filters and blends all show.
std::unique_ptr<GPUTexture> checkedBatchTexture(GLRenderInterface& renderer, int32_t seed) {
    std::unique_ptr<GPUTexture> texture = renderer.createTexture();
    std::vector<uint8_t> texels;
    const auto level = static_cast<uint8_t>(40 + 20 * seed);
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            if (((x / 2) + (y / 2)) % 2 == 0) {
                texels.insert(texels.end(), {level, static_cast<uint8_t>(255 - level), 30, 255});
            } else {
                texels.insert(texels.end(), {0, static_cast<uint8_t>(level / 2), static_cast<uint8_t>(level / 2), 128});
            }
        }
    }
    if (!texture->allocate(4, 4, 15) || !texture->upload(0, 0, 4, 4, texels.data(), 16, 15, nullptr)) return nullptr;
    return texture;
}

// One quad of the table: its texture, placement (twips-free world units at scale 1), how it is
// sampled and coloured. A solid quad drawn before it marks fills that lie between quads.
struct BatchQuadCase {
    int32_t texture;
    float x, y, scale, turn;  // turn: the sine of a rotation (its cosine follows)
    bool smooth;
    int16_t alphaMultiply;  // 256: no colour transform
    int16_t redAdd;
    bool solidBefore;
};

// Quads 0 to 3 share a texture and its filter; 4 and 5 another; 6 samples that one by another
// filter; 7 has a colour transform; 8 follows a solid fill, and 9 shares its texture.
constexpr std::array<BatchQuadCase, 10> kBatchQuads{{
    {0, 2, 2, 3, 0, false, 256, 0, false},
    {0, 8, 4, 3, 0, false, 256, 0, false},
    {0, 14, 6, 2.5f, 0.3f, false, 256, 0, false},
    {0, 20, 2, 3, 0, false, 256, 0, false},
    {1, 26, 10, 4, -0.5f, true, 256, 0, false},
    {1, 4, 20, 3, 0, true, 256, 0, false},
    {1, 10, 22, 5, 0, false, 256, 0, false},
    {1, 16, 18, 3, 0.8f, false, 200, 40, false},
    {2, 44, 40, 4, 0, false, 256, 0, true},
    {2, 48, 44, 3, 0.2f, false, 256, 0, false},
}};

GPURenderRecord placedQuadRecord(const BatchQuadCase& c) {
    GPURenderRecord record;
    const double cosine = std::sqrt(1.0 - double{c.turn} * c.turn);
    record.matrix.setValues(static_cast<int32_t>(c.x), static_cast<int32_t>(c.y), cosine * c.scale, c.turn * c.scale,
                            -c.turn * c.scale, cosine * c.scale);
    if (c.alphaMultiply != 256 || c.redAdd != 0) {
        record.colorTransform.channels.alpha.multiply = c.alphaMultiply;
        record.colorTransform.channels.red.add = c.redAdd;
        record.colorTransform.flags = (c.alphaMultiply != 256 ? ColorTransform::kMultiplierBit : 0) |
                                      (c.redAdd != 0 ? ColorTransform::kOffsetBit : 0);
    }
    return record;
}

uint64_t batchDrawCalls() { return gl().calls(GLCall::DrawElements) + gl().calls(GLCall::DrawArrays); }

// The table drawn into a cleared frame, each quad through drawTexturedQuad or through setupFill and
// drawQuad; the frame's pixels and the draw calls it took.
struct BatchDrawnFrame {
    std::vector<uint32_t> pixels;
    uint64_t calls = 0;
};

BatchDrawnFrame drawBatchTable(RendererDevice& d, const std::vector<std::unique_ptr<GPUTexture>>& textures, bool batched) {
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kBatchFrameSize, 0, kBatchFrameSize};
    BatchDrawnFrame frame;
    if (!r.beginTargetClear(*d.target, &whole, 1, 0xff102030)) return frame;
    const uint64_t before = batchDrawCalls();
    for (const BatchQuadCase& c : kBatchQuads) {
        if (c.solidBefore) {
            GPURenderParams solid;
            solid.setColor(0xc0ffffff);
            if (r.setupFill(GPURenderRecord{}, nullptr, 0, solid, nullptr, 0, nullptr)) {
                r.drawQuad(c.x - 4, c.y - 4, c.x + 8, c.y + 8);
            }
        }
        GPUBitmapParams fill;
        fill.textureSource = textures[static_cast<size_t>(c.texture)].get();
        fill.smooth = c.smooth ? 1 : 0;
        fill.translucent = 1;
        fill.setFloatMatrix({1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f});
        const GPURenderRecord record = placedQuadRecord(c);
        if (batched) {
            EXPECT_TRUE(r.drawTexturedQuad(record, fill, 0, 0, 4, 4));
        } else {
            EXPECT_TRUE(r.IGPURenderInterface::drawTexturedQuad(record, fill, 0, 0, 4, 4));
        }
    }
    r.endTarget();
    frame.calls = batchDrawCalls() - before;
    frame.pixels = d.readBack();
    return frame;
}

TEST(TexturedQuadBatch, BatchedQuadsDrawThePixelsOfTheirOwnDrawsInFewerCalls) {
    RendererDevice d(kBatchFrameSize, kBatchFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    std::vector<std::unique_ptr<GPUTexture>> textures;
    for (int32_t i = 0; i < kBatchTextureCount; ++i) {
        textures.push_back(checkedBatchTexture(*d.renderer, i));
        ASSERT_NE(textures.back(), nullptr);
    }
    const BatchDrawnFrame plain = drawBatchTable(d, textures, false);
    const BatchDrawnFrame batched = drawBatchTable(d, textures, true);
    ASSERT_EQ(plain.pixels.size(), batched.pixels.size());
    for (size_t at = 0; at < plain.pixels.size(); ++at) {
        ASSERT_EQ(batched.pixels[at], plain.pixels[at])
            << "pixel " << at % kBatchFrameSize << "," << at / kBatchFrameSize << std::hex << " batched " << batched.pixels[at]
            << " plain " << plain.pixels[at];
    }
    EXPECT_EQ(plain.calls, kBatchQuads.size() + 1) << "one call per quad and the solid fill";
    // Quads 0-3, 4-5, 6, 7, the solid fill, then 8-9.
    EXPECT_EQ(batched.calls, 6u);
}

// The whole 4 x 4 texture drawn through drawTexturedQuad at the frame's corner, four times its size.
bool drawQuadFourTimesItsSize(GLRenderInterface& renderer, GPUTexture* texture) {
    GPUBitmapParams fill;
    fill.textureSource = texture;
    GPURenderRecord record;
    record.matrix.setScale(4 << 16, 4 << 16);
    return renderer.drawTexturedQuad(record, fill, 0, 0, 4, 4);
}

TEST(TexturedQuadBatch, ATextureLetGoOfWhileItsQuadWaitsIsDrawnFirst) {
    RendererDevice d(kBatchFrameSize, kBatchFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    GLRenderInterface& r = *d.renderer;
    std::unique_ptr<GPUTexture> texture = checkedBatchTexture(r, 0);
    ASSERT_NE(texture, nullptr);
    const SRECT whole{0, kBatchFrameSize, 0, kBatchFrameSize};
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
    ASSERT_TRUE(drawQuadFourTimesItsSize(r, texture.get()));
    texture.reset();
    r.endTarget();
    const std::vector<uint32_t> px = d.readBack();
    EXPECT_EQ(px[static_cast<size_t>(2 * kBatchFrameSize + 2)], 0xff28d71eu) << std::hex << px[2 * kBatchFrameSize + 2];
}

TEST(TexturedQuadBatch, QuadsGatheredInALayerAreCompositedWithIt) {
    RendererDevice d(kBatchFrameSize, kBatchFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    GLRenderInterface& r = *d.renderer;
    std::unique_ptr<GPUTexture> texture = checkedBatchTexture(r, 0);
    ASSERT_NE(texture, nullptr);
    const SRECT whole{0, kBatchFrameSize, 0, kBatchFrameSize};
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
    // The layer's only content is a gathered quad: the layer is drawn into when it ends, not left
    // out as a layer nothing was drawn into.
    ASSERT_TRUE(r.beginLayer(nullptr));
    ASSERT_TRUE(drawQuadFourTimesItsSize(r, texture.get()));
    ColorTransform half;
    half.channels.alpha.multiply = 128;
    half.flags = ColorTransform::kMultiplierBit;
    r.endLayer(2, half);
    r.endTarget();
    const std::vector<uint32_t> px = d.readBack();
    const uint32_t shown = px[static_cast<size_t>(2 * kBatchFrameSize + 2)];
    EXPECT_NE(shown, 0xff000000u) << "the layer was composited";
    EXPECT_NEAR(static_cast<int32_t>((shown >> 16) & 0xff), 0x28 / 2, 1) << std::hex << shown;
}

// Pictures of several sizes, each cleared to a colour of its own with a square of another in its
// corner, placed side by side from their own textures or from their copies in the atlas.
TEST(TexturedQuadBatch, PicturesCopiedIntoTheAtlasArePlacedAsThemselvesByOneCall) {
    RendererDevice d(kBatchFrameSize, kBatchFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kBatchFrameSize, 0, kBatchFrameSize};
    struct PictureCase {
        int32_t width, height;
        uint32_t argb;
    };
    constexpr std::array<PictureCase, 4> kPictures{{{5, 4, 0xff2080c0}, {7, 6, 0x80c04020}, {3, 3, 0xff40c040},
                                                    {GLPictureAtlas::kLargestSide + 1, 2, 0xffc0c040}}};
    std::vector<std::unique_ptr<GPUPictureTexture>> pictures;
    std::vector<std::unique_ptr<GPUTextureSource>> copies;
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
    for (const PictureCase& c : kPictures) {
        pictures.push_back(r.createPictureTexture());
        ASSERT_TRUE(pictures.back()->allocate(c.width, c.height));
        ASSERT_TRUE(r.drawIntoPicture(*pictures.back(), c.argb, [&] { (void)r.fillRect({0, 2, 0, 2}, 0xffffffff); }));
        copies.push_back(r.copyIntoAtlas(*pictures.back(), nullptr));
    }
    r.endTarget();
    EXPECT_EQ(copies.back(), nullptr) << "a picture past the largest side keeps to its own texture";
    copies.pop_back();
    // Each placed at its own place, texels one to one, from the pictures or from their copies.
    const auto place = [&](const std::vector<GPUTextureSource*>& sources) {
        BatchDrawnFrame frame;
        if (!r.beginTargetClear(*d.target, &whole, 1, 0xff000000)) return frame;
        const uint64_t before = batchDrawCalls();
        for (size_t i = 0; i < sources.size(); ++i) {
            GPUBitmapParams fill;
            fill.textureSource = sources[i];
            fill.translucent = 1;
            const auto x = static_cast<float>(4 + 12 * i);
            fill.setFloatMatrix({1.0f, 0.0f, 0.0f, 1.0f, x, 8.0f});
            EXPECT_TRUE(r.drawTexturedQuad(GPURenderRecord{}, fill, x, 8.0f, x + static_cast<float>(sources[i]->width()),
                                           8.0f + static_cast<float>(sources[i]->height())));
        }
        r.endTarget();
        frame.calls = batchDrawCalls() - before;
        frame.pixels = d.readBack();
        return frame;
    };
    std::vector<GPUTextureSource*> own;
    std::vector<GPUTextureSource*> copied;
    for (size_t i = 0; i < copies.size(); ++i) {
        ASSERT_NE(copies[i], nullptr);
        own.push_back(pictures[i].get());
        copied.push_back(copies[i].get());
    }
    const BatchDrawnFrame fromPictures = place(own);
    const BatchDrawnFrame fromAtlas = place(copied);
    EXPECT_EQ(fromAtlas.pixels, fromPictures.pixels);
    EXPECT_EQ(fromPictures.calls, copies.size());
    EXPECT_EQ(fromAtlas.calls, 1u);
    // The pages go with the renderer's resources: the copies answer that they have none.
    r.releaseAll();
    SRECT onPage;
    for (const std::unique_ptr<GPUTextureSource>& copy : copies) EXPECT_EQ(copy->pageOf(onPage), nullptr);
}

// A picture drawn anew keeps its place in the atlas, its copy showing the new texels: a cache redrawn
// every frame beside one that stays would otherwise fill every page (the space of a page comes back
// only once all its copies go) and lose its copy.
TEST(TexturedQuadBatch, APictureDrawnAnewIsCopiedIntoItsOwnPlace) {
    RendererDevice d(kBatchFrameSize, kBatchFrameSize);
    LUMIO_REQUIRE_RENDERER(d);
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kBatchFrameSize, 0, kBatchFrameSize};
    constexpr int32_t kSide = GLPictureAtlas::kLargestSide;
    std::unique_ptr<GPUPictureTexture> still = r.createPictureTexture();
    std::unique_ptr<GPUPictureTexture> redrawn = r.createPictureTexture();
    ASSERT_TRUE(still->allocate(kSide, kSide));
    ASSERT_TRUE(redrawn->allocate(kSide, kSide));
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
    ASSERT_TRUE(r.drawIntoPicture(*still, 0xff000000, [] {}));
    std::unique_ptr<GPUTextureSource> stillCopy = r.copyIntoAtlas(*still, nullptr);
    std::unique_ptr<GPUTextureSource> copy;
    SRECT first{};
    // More redraws than the pages hold copies of this size.
    const size_t redraws = GLPictureAtlas::kMostPages * (GLPictureAtlas::kPageSide / (kSide + 1)) *
                           (GLPictureAtlas::kPageSide / (kSide + 1)) + 8;
    for (size_t i = 0; i < redraws; ++i) {
        const uint32_t argb = 0xff000000u | static_cast<uint32_t>(i % 251) << 8;
        ASSERT_TRUE(r.drawIntoPicture(*redrawn, argb, [] {}));
        copy = r.copyIntoAtlas(*redrawn, std::move(copy));
        ASSERT_NE(copy, nullptr) << "redraw " << i;
        SRECT onPage;
        ASSERT_NE(copy->pageOf(onPage), nullptr);
        if (i == 0) first = onPage;
        EXPECT_EQ(onPage.xmin, first.xmin);
        EXPECT_EQ(onPage.ymin, first.ymin);
    }
    r.endTarget();
    // The copy shows the last drawing.
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
    GPUBitmapParams fill;
    fill.textureSource = copy.get();
    fill.translucent = 1;
    fill.setFloatMatrix({1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(r.drawTexturedQuad(GPURenderRecord{}, fill, 0.0f, 0.0f, 8.0f, 8.0f));
    r.endTarget();
    const uint32_t last = 0xff000000u | static_cast<uint32_t>((redraws - 1) % 251) << 8;
    EXPECT_EQ(d.readBack()[static_cast<size_t>(4 * kBatchFrameSize + 4)], last);
}

}  // namespace
}  // namespace lumio::test
