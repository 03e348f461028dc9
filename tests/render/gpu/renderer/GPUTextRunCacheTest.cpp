// Text runs as textures: each distinct run rasterised once, the cache bounded by the scratch
// surface's area, clipped runs reused only as they were clipped, and runs outside the clip left
// alone.
#include <gtest/gtest.h>

#include "render/gpu/BitmapSurface.h"
#include "render/gpu/renderer/GPUTextRunCache.h"
#include "support/RendererDevice.h"

#include <string>

namespace lumio::test {
namespace {

// Each character a block 5 pixels wide from the ascent to the descent, its coverage taken from
// the character, one block every 6 pixels.
class BlockTextSource final : public GPUTextRunSource {
public:
    static constexpr int32_t kAscent = 10;
    static constexpr int32_t kDescent = 3;
    int rasterised = 0;
    ColorTransform transform;
    // Counts the calls to rasterise made while a transform with any flag set is in force. The
    // colour transform test needs it to stay 0.
    int rasterisedThroughATransform = 0;

    // The key is the same on each call, so the runs in these tests differ by their text, origin
    // and clip, not by font.
    [[nodiscard]] GPUFontKey currentFont() const override { return {"Blocks", 0, 12, 0, 0}; }
    [[nodiscard]] int32_t advance(const GPUTextRun& run) override { return 6 * run.length; }
    [[nodiscard]] int32_t ascent() const override { return kAscent; }
    [[nodiscard]] int32_t descent() const override { return kDescent; }
    [[nodiscard]] ColorTransform colourTransform() const override { return transform; }
    void setColourTransform(const ColorTransform& t) override { transform = t; }
    // Here y is the baseline: with y = 15 the blocks cover rows 5 to 17, and with x = 10 the
    // second character starts at column 16.
    void rasterise(BitmapSurface& surface, int32_t x, int32_t y, const GPUTextRun& run) override {
        ++rasterised;
        if (transform.flags != 0) ++rasterisedThroughATransform;
        for (int32_t i = 0; i < run.length; ++i) {
            const uint32_t c = coverageOf(run.text8[i]);
            for (int32_t row = y - kAscent; row < y + kDescent; ++row) {
                for (int32_t col = x + 6 * i; col < x + 6 * i + 5; ++col) {
                    // A run may be wider than the surface, as "CLIPPING" is on the 32-pixel one.
                    // Without this test its later blocks would be written past the end of the row.
                    if (col < 0 || row < 0 || col >= surface.width() || row >= surface.height()) continue;
                    // The row offset is added in bytes, before the cast, because rowBytes is a
                    // byte stride; the column is added after it, in whole pixels.
                    auto* p = reinterpret_cast<uint32_t*>(surface.lockedBits() + static_cast<ptrdiff_t>(row) * surface.rowBytes()) + col;
                    *p = c << 24 | c << 16 | c << 8 | c;
                }
            }
        }
    }
    // The result lies between 100 and 199, so a block is neither empty nor solid and can be told
    // from its neighbour: 'A' (65) gives 165, 'B' (66) gives 166.
    static uint32_t coverageOf(uint8_t ch) { return 100u + ch % 100u; }
};

// The run borrows the string's bytes. A temporary, as in runOf("AWAY"), lives to the end of the
// full expression, long enough for the drawRun call around it, but the returned run must not be
// kept longer.
GPUTextRun runOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), nullptr, static_cast<int32_t>(text.size())};
}

std::unique_ptr<MemoryBitmapSurface> scratchOf(int32_t w, int32_t h) {
    return MemoryBitmapSurface::create(w, h, static_cast<uint32_t>(SurfaceFormat::Argb32));
}

TEST(GPUTextRunCache, RasterisesEachRunOnceAndDrawsItsCoverage) {
    RendererDevice d(64, 32);
    LUMIO_REQUIRE_RENDERER(d);
    BlockTextSource source;
    GPUTextRunCache cache(source, *d.renderer);
    auto scratch = scratchOf(128, 32);
    // The order is left, right, top, bottom, with right and bottom exclusive.
    const SRECT whole{0, 64, 0, 32};
    const std::string text = "AB";
    ASSERT_TRUE(d.renderer->beginTargetClear(*d.target, &whole, 1, 0xff000000));
    EXPECT_TRUE(cache.drawRun(*scratch, 10, 15, runOf(text), 0xffffffff, whole));
    // Origin and colour both differ from the first draw, so one rasterisation for the two means
    // that neither is baked into the texture.
    EXPECT_TRUE(cache.drawRun(*scratch, 30, 26, runOf(text), 0xffff0000, whole));
    d.renderer->endTarget();
    EXPECT_EQ(source.rasterised, 1) << "the second draw reuses the texture";
    EXPECT_EQ(cache.runCount(), 1u);
    const auto px = d.readBack();
    const uint32_t a = BlockTextSource::coverageOf('A'), b = BlockTextSource::coverageOf('B');
    // 64 is the target's width and must follow the RendererDevice size above.
    auto at = [&](int32_t x, int32_t y) { return px[static_cast<size_t>(y * 64 + x)]; };
    EXPECT_EQ(at(11, 6) & 0xff, a) << "white over black shows the coverage";
    EXPECT_EQ(at(17, 14) & 0xff, b);
    EXPECT_EQ(at(15, 10), 0xff000000u) << "between the blocks";
    // The second run's 'A' covers columns 30 to 34 and rows 16 to 28. The shift binds tighter than
    // the mask, so this reads the red channel.
    EXPECT_EQ(at(32, 20) >> 16 & 0xff, a) << "red at the second place";
    EXPECT_EQ(at(32, 20) & 0xff, 0u);
}

TEST(GPUTextRunCache, KeepsNoMoreThanTheScratchSurfacesArea) {
    RendererDevice d(64, 32);
    LUMIO_REQUIRE_RENDERER(d);
    BlockTextSource source;
    GPUTextRunCache cache(source, *d.renderer);
    // Each four-character run takes 27 x 21 pixels; three of them pass 64 x 24.
    auto scratch = scratchOf(64, 24);
    const SRECT whole{0, 64, 0, 32};
    ASSERT_TRUE(d.renderer->beginTargetClear(*d.target, &whole, 1, 0xff000000));
    // One run takes 567 pixels, two take 1134 and three would take 1701, over the limit of 1536.
    // So "ijkl" pushes out "abcd", whose return then pushes out another. No run is drawn again
    // while still cached, so this does not tell oldest added from least recently used.
    for (const char* text : {"abcd", "efgh", "ijkl", "abcd"}) {
        EXPECT_TRUE(cache.drawRun(*scratch, 0, 12, runOf(text), 0xffffffff, whole));
        // Checked after each draw, so the limit has to hold within a frame and not just at its
        // end.
        EXPECT_LE(cache.cachedPixels(), 64 * 24);
    }
    d.renderer->endTarget();
    EXPECT_EQ(cache.runCount(), 2u);
    EXPECT_EQ(source.rasterised, 4) << "the oldest run was evicted and drawn again";
}

TEST(GPUTextRunCache, ClippedRunsAreReusedOnlyAsTheyWereClipped) {
    RendererDevice d(64, 32);
    LUMIO_REQUIRE_RENDERER(d);
    BlockTextSource source;
    GPUTextRunCache cache(source, *d.renderer);
    // Eight characters need 51 pixels: wider than the 32-pixel scratch surface.
    auto scratch = scratchOf(32, 24);
    const SRECT whole{0, 64, 0, 32};
    const std::string text = "CLIPPING";
    ASSERT_TRUE(d.renderer->beginTargetClear(*d.target, &whole, 1, 0xff000000));
    EXPECT_TRUE(cache.drawRun(*scratch, 0, 15, runOf(text), 0xffffffff, whole));
    EXPECT_TRUE(cache.drawRun(*scratch, 0, 15, runOf(text), 0xffffffff, whole));
    EXPECT_EQ(source.rasterised, 1) << "the same origin and size";
    // Text, origin and colour are unchanged; just the clip's right edge moves, from 64 to 20.
    EXPECT_TRUE(cache.drawRun(*scratch, 0, 15, runOf(text), 0xffffffff, SRECT{0, 20, 0, 32}));
    EXPECT_EQ(source.rasterised, 2) << "a narrower visible part is rasterised again";
    EXPECT_EQ(cache.runCount(), 1u) << "the stale entry was replaced";
    // A clip that removes the run draws and keeps nothing.
    EXPECT_FALSE(cache.drawRun(*scratch, 0, 15, runOf("AWAY"), 0xffffffff, SRECT{40, 60, 28, 32}));
    d.renderer->endTarget();
    // "AWAY" would cover columns 0 to 22 and rows 5 to 17, apart from its clip in both directions,
    // so it is turned down before anything is rasterised.
    EXPECT_EQ(source.rasterised, 2);
    EXPECT_EQ(cache.runCount(), 1u);
}

TEST(GPUTextRunCache, ARunFirstSeenThroughANarrowClipIsDrawnWholeThroughAWiderOne) {
    // Scrolled text: the first draw shows only the run's left part, the next the whole run.
    RendererDevice d(64, 32);
    LUMIO_REQUIRE_RENDERER(d);
    BlockTextSource source;
    GPUTextRunCache cache(source, *d.renderer);
    auto scratch = scratchOf(128, 32);
    const SRECT whole{0, 64, 0, 32};
    ASSERT_TRUE(d.renderer->beginTargetClear(*d.target, &whole, 1, 0xff000000));
    // This draw leaves part of the run on the target, and the next one blends over it. 'C' with
    // coverage 167 ends near 225 after both draws, which is why the first two blocks are not
    // compared below.
    EXPECT_TRUE(cache.drawRun(*scratch, 10, 15, runOf("CLIP"), 0xffffffff, SRECT{0, 20, 0, 32}));
    EXPECT_TRUE(cache.drawRun(*scratch, 10, 15, runOf("CLIP"), 0xffffffff, whole));
    d.renderer->endTarget();
    EXPECT_EQ(source.rasterised, 1) << "the scratch surface held the whole run";
    const auto px = d.readBack();
    // Blocks at 10, 16, 22 and 28: the last two lay outside the first clip and are drawn once.
    for (const auto& [column, ch] : {std::pair{24, 'I'}, std::pair{30, 'P'}}) {
        EXPECT_EQ(px[static_cast<size_t>(10 * 64 + column)] & 0xff, BlockTextSource::coverageOf(static_cast<uint8_t>(ch)))
            << "column " << column;
    }
}

TEST(GPUTextRunCache, TheRenderersColourTransformColoursTheRunNotItsCoverage) {
    RendererDevice d(64, 32);
    LUMIO_REQUIRE_RENDERER(d);
    BlockTextSource source;
    // The flag must be set as well as the multiplier, since rasterise looks at the flags to tell
    // whether a transform is in force.
    source.transform.flags = ColorTransform::kMultiplierBit;
    source.transform.channels.red.multiply = 0;
    GPUTextRunCache cache(source, *d.renderer);
    auto scratch = scratchOf(128, 32);
    const SRECT whole{0, 64, 0, 32};
    ASSERT_TRUE(d.renderer->beginTargetClear(*d.target, &whole, 1, 0xff000000));
    EXPECT_TRUE(cache.drawRun(*scratch, 10, 15, runOf("A"), 0xffffffff, whole));
    d.renderer->endTarget();
    // The cache has to set a transform without flags before it rasterises and put the old one back
    // after; the next check reads the source's own field to see that it did.
    EXPECT_EQ(source.rasterisedThroughATransform, 0) << "coverage is rasterised in plain white";
    EXPECT_EQ(source.transform.channels.red.multiply, 0) << "the renderer's transform is given back";
    const uint32_t pixel = d.readBack()[static_cast<size_t>(10 * 64 + 12)];
    EXPECT_EQ(pixel >> 16 & 0xff, 0u) << "white without red";
    EXPECT_EQ(pixel >> 8 & 0xff, BlockTextSource::coverageOf('A'));
    EXPECT_EQ(pixel & 0xff, BlockTextSource::coverageOf('A'));
}

TEST(GPUTextRunCache, ContextLossDropsTheRunsAndALostRendererDrawsNothing) {
    RendererDevice d(64, 32);
    LUMIO_REQUIRE_RENDERER(d);
    BlockTextSource source;
    GPUTextRunCache cache(source, *d.renderer);
    auto scratch = scratchOf(128, 32);
    const SRECT whole{0, 64, 0, 32};
    ASSERT_TRUE(d.renderer->beginTargetClear(*d.target, &whole, 1, 0xff000000));
    EXPECT_TRUE(cache.drawRun(*scratch, 10, 15, runOf("AB"), 0xffffffff, whole));
    d.renderer->endTarget();
    d.renderer->releaseAll();
    // The entry goes with the renderer's resources, and its pixels leave the total too, or the
    // limit would count textures that no longer exist.
    EXPECT_EQ(cache.runCount(), 0u);
    EXPECT_EQ(cache.cachedPixels(), 0);
    ASSERT_TRUE(d.renderer->beginTargetClear(*d.target, &whole, 1, 0xff000000));
    EXPECT_TRUE(cache.drawRun(*scratch, 10, 15, runOf("AB"), 0xffffffff, whole));
    d.renderer->endTarget();
    EXPECT_EQ(source.rasterised, 2) << "rasterised again after the loss";
    d.target.reset();
    d.renderer.reset();
    // The run drawn after the loss was cached again, so a count of 0 here comes from the
    // renderer's end. The cache outlives the renderer and must still answer calls.
    EXPECT_EQ(cache.runCount(), 0u);
    // With no renderer left the draw answers false.
    EXPECT_FALSE(cache.drawRun(*scratch, 10, 15, runOf("AB"), 0xffffffff, whole));
}

}  // namespace
}  // namespace lumio::test
