// The glyph atlas: packing rules, placement order, uploads and draws per page (dispatch counts,
// and the tracer's for a few frames), page merging at frame end, glyph quads against CPU compositing of the same coverage, and a
// batch larger than 16-bit indices reach.
#include <gtest/gtest.h>

#include "render/gpu/renderer/GlyphAtlas.h"
#include "../gl/support/GLCallCounts.h"
#include "support/RendererDevice.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <set>
#include <vector>

namespace lumio::test {
namespace {

// Glyph images made here, with the uses the atlas holds counted.
struct TestGlyphs final : GlyphImageOwner {
    struct Glyph {
        uint16_t width, height;
        std::vector<uint8_t> pixels;  // bottom row first
    };
    std::vector<Glyph> glyphs;
    std::map<const void*, int> uses;
    std::set<const void*> letGo;  // images nothing but the atlas keeps

    void retain(const void* key) override { ++uses[key]; }
    void release(const void* key) override { --uses[key]; }
    void collectUnkept(std::vector<const void*>& unkept) override {
        unkept.insert(unkept.end(), letGo.begin(), letGo.end());
    }

    size_t add(uint16_t w, uint16_t h, uint32_t seed) {
        Glyph g{w, h, std::vector<uint8_t>(size_t{w} * h)};
        for (size_t i = 0; i < g.pixels.size(); ++i) g.pixels[i] = static_cast<uint8_t>((i * 37 + seed * 91) % 256);
        glyphs.push_back(std::move(g));
        return glyphs.size() - 1;
    }
    [[nodiscard]] GlyphImage image(size_t i) const {
        const Glyph& g = glyphs[i];
        return {&g, g.width, g.height, g.pixels.data()};
    }
    [[nodiscard]] int liveUses() const {
        int n = 0;
        for (const auto& [key, count] : uses) n += count;
        return n;
    }
};

SRECT at(int32_t x, int32_t y, const GlyphImage& image) { return {x, x + image.width, y, y + image.height}; }

// Texel uploads: every TexImage2D or TexSubImage2D but the storage allocation of a new texture name.
uint64_t uploads() {
    return gl().calls(GLCall::TexSubImage2D) + gl().calls(GLCall::TexImage2D) - gl().calls(GLCall::GenTextures);
}

TEST(AtlasPacker, SplitsStripsAndStaysInsideItsExtentAfterPruning) {
    AtlasPacker packer;
    packer.reset(512, 512);
    // The full-width page keeps the strip below: the first glyph leaves a 502-wide strip at its
    // right and a full-width strip under it.
    const auto a = packer.allocate(10, 20);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->x, 0);
    EXPECT_EQ(a->y, 0);
    ASSERT_EQ(packer.freeRects().size(), 2u);
    EXPECT_EQ(packer.freeRects()[0].width, 512) << "largest first";
    EXPECT_EQ(packer.freeRects()[0].y, 20);
    EXPECT_EQ(packer.freeRects()[1].x, 10);
    EXPECT_EQ(packer.freeRects()[1].height, 20);
    // The smallest fitting rectangle is taken: a 6-high glyph goes right of the first, and the
    // strip of 14 below it is kept while a 3-wide remainder would not be.
    const auto b = packer.allocate(499, 6);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->x, 10);
    EXPECT_EQ(b->y, 0);
    EXPECT_EQ(packer.usedWidth(), 509);
    EXPECT_EQ(packer.usedHeight(), 20);
    // Pruning forgets what touches the extent's far edges: the strip below and the right-hand one.
    packer.pruneToExtent();
    for (const AtlasRect& r : packer.freeRects()) {
        EXPECT_LT(r.x + r.width, packer.usedWidth());
        EXPECT_LT(r.y + r.height, packer.usedHeight());
    }
    EXPECT_FALSE(packer.allocate(1, 1).has_value()) << "nothing left strictly inside 509 x 20";
    EXPECT_FALSE(packer.allocate(513, 1).has_value());
}

TEST(GlyphAtlas, PlacesTallestFirstAndGivesAnImageLargerThanAPageAPageOfItsOwn) {
    RendererDevice d(8, 8);
    LUMIO_REQUIRE_RENDERER(d);
    TestGlyphs glyphs;
    const size_t small = glyphs.add(4, 4, 1), tall = glyphs.add(4, 9, 2), twinA = glyphs.add(6, 6, 3),
                 twinB = glyphs.add(6, 6, 4), page = glyphs.add(512, 512, 5), wide = glyphs.add(513, 1, 6),
                 empty = glyphs.add(0, 3, 7);
    const SRECT whole{0, 8, 0, 8};
    {
        GlyphAtlas atlas(*d.renderer, glyphs);
        ASSERT_TRUE(d.renderer->beginTargetClear(*d.target, &whole, 1, 0xff000000));
        for (size_t i : {small, twinA, twinB, tall, wide, empty}) {
            atlas.drawGlyph(glyphs.image(i), at(0, 0, glyphs.image(i)), 0xffffffff);
        }
        atlas.flush();
        int32_t pageIndex = -1;
        AtlasRect slot;
        ASSERT_TRUE(atlas.placement(&glyphs.glyphs[tall], pageIndex, slot));
        EXPECT_EQ(slot.x, 0) << "the tallest goes first, at the origin";
        EXPECT_EQ(slot.y, 0);
        AtlasRect a, b;
        ASSERT_TRUE(atlas.placement(&glyphs.glyphs[twinA], pageIndex, a));
        ASSERT_TRUE(atlas.placement(&glyphs.glyphs[twinB], pageIndex, b));
        EXPECT_LT(b.x + b.y * 512, a.x + a.y * 512) << "of two equal sizes the later request is placed first";
        EXPECT_EQ(atlas.regionCount(), 5u) << "the empty image is ignored";
        ASSERT_TRUE(atlas.placement(&glyphs.glyphs[wide], pageIndex, slot));
        EXPECT_EQ(atlas.pages()[static_cast<size_t>(pageIndex)].usedWidth, 513) << "on a page of its own";
        EXPECT_EQ(atlas.pages()[static_cast<size_t>(pageIndex)].regionCount, 1);
        // The page was drawn this frame: a new image goes to a new page, and a page-sized one
        // fills a page alone.
        atlas.drawGlyph(glyphs.image(page), at(0, 0, glyphs.image(page)), 0xffffffff);
        atlas.flush();
        d.renderer->endTarget();
        ASSERT_TRUE(atlas.placement(&glyphs.glyphs[page], pageIndex, slot));
        EXPECT_EQ(atlas.pages().size(), 3u);
        EXPECT_EQ(atlas.pages()[static_cast<size_t>(pageIndex)].regionCount, 1);
        EXPECT_EQ(glyphs.liveUses(), 6);
    }
    EXPECT_EQ(glyphs.liveUses(), 0) << "every use given back";
}

TEST(GlyphAtlas, UploadsNewRegionsOnlyAndDrawsOncePerPageThenMergesSmallPages) {
    RendererDevice d(32, 32);
    LUMIO_REQUIRE_RENDERER(d);
    TestGlyphs glyphs;
    const size_t first = glyphs.add(7, 9, 1), second = glyphs.add(5, 8, 2);
    GlyphAtlas atlas(*d.renderer, glyphs);
    const SRECT whole{0, 32, 0, 32};
    auto frame = [&](std::initializer_list<size_t> images, int repeats) {
        ASSERT_TRUE(d.renderer->beginTargetClear(*d.target, &whole, 1, 0xff000000));
        gl().resetCounts();
        for (int r = 0; r < repeats; ++r) {
            for (size_t i : images) atlas.drawGlyph(glyphs.image(i), at(r % 20, r % 20, glyphs.image(i)), 0xffffffff);
        }
        atlas.flush();
        d.renderer->endTarget();
    };
    frame({first}, 50);
    EXPECT_EQ(uploads(), 1u) << "one image drawn 50 times is uploaded once";
    EXPECT_EQ(gl().calls(GLCall::DrawElements), 1u) << "and drawn in one call";
    atlas.endFrame();
    // The first page's texture was allocated at its extent: the new image needs a page of its own.
    frame({first, second}, 3);
    EXPECT_EQ(uploads(), 1u) << "only the new region";
    EXPECT_EQ(gl().calls(GLCall::DrawElements), 2u) << "one draw per page";
    ASSERT_EQ(atlas.pages().size(), 2u);
    // Two small pages merge at the end of the frame; the merged page uploads every region again.
    atlas.endFrame();
    ASSERT_EQ(atlas.pages().size(), 1u);
    EXPECT_EQ(atlas.pages()[0].regionCount, 2);
    frame({first, second}, 3);
    EXPECT_EQ(uploads(), 2u);
    EXPECT_EQ(gl().calls(GLCall::DrawElements), 1u);
    frame({first, second}, 3);
    EXPECT_EQ(uploads(), 0u) << "nothing new";
}

TEST(GlyphAtlas, DropsImagesNobodyElseKeepsAtTheFrameEndAndPacksTheirPageAgain) {
    RendererDevice d(8, 8);
    LUMIO_REQUIRE_RENDERER(d);
    TestGlyphs glyphs;
    const size_t kept = glyphs.add(5, 7, 1), gone = glyphs.add(9, 12, 2);
    GlyphAtlas atlas(*d.renderer, glyphs);
    const SRECT whole{0, 8, 0, 8};
    ASSERT_TRUE(d.renderer->beginTargetClear(*d.target, &whole, 1, 0xff000000));
    for (size_t i : {kept, gone}) atlas.drawGlyph(glyphs.image(i), at(0, 0, glyphs.image(i)), 0xffffffff);
    atlas.flush();
    d.renderer->endTarget();
    glyphs.letGo.insert(&glyphs.glyphs[gone]);
    atlas.endFrame();
    EXPECT_EQ(atlas.regionCount(), 1u);
    EXPECT_EQ(glyphs.uses[&glyphs.glyphs[gone]], 0) << "its use given back";
    ASSERT_EQ(atlas.pages().size(), 1u);
    int32_t pageIndex = -1;
    AtlasRect slot;
    ASSERT_TRUE(atlas.placement(&glyphs.glyphs[kept], pageIndex, slot));
    EXPECT_EQ(slot.x + slot.y, 0) << "the page packed again with the image it keeps";
    EXPECT_EQ(atlas.pages()[0].textureWidth, 0) << "its texture made and filled again at the next draw";
    // A page left empty goes.
    glyphs.letGo.insert(&glyphs.glyphs[kept]);
    atlas.endFrame();
    EXPECT_TRUE(atlas.pages().empty());
    EXPECT_EQ(glyphs.liveUses(), 0);
}

TEST(GlyphAtlas, MergesPagesOnlyWhileTheirExtentsSumBelowAPage) {
    struct Case {
        uint16_t w0, h0, w1, h1;
        size_t pagesAfter;
    };
    // Each image fills the extent of its own page; page pairs summing to 511 merge, 512 not.
    const Case cases[] = {{255, 100, 256, 100, 1}, {256, 100, 256, 100, 2}, {100, 255, 100, 256, 1},
                          {100, 256, 100, 256, 2}};
    RendererDevice d(8, 8);
    LUMIO_REQUIRE_RENDERER(d);
    const SRECT whole{0, 8, 0, 8};
    for (const Case& c : cases) {
        TestGlyphs glyphs;
        const size_t a = glyphs.add(c.w0, c.h0, 1), b = glyphs.add(c.w1, c.h1, 2);
        GlyphAtlas atlas(*d.renderer, glyphs);
        ASSERT_TRUE(d.renderer->beginTargetClear(*d.target, &whole, 1, 0xff000000));
        atlas.drawGlyph(glyphs.image(a), at(0, 0, glyphs.image(a)), 0xffffffff);
        atlas.flush();
        atlas.drawGlyph(glyphs.image(b), at(0, 0, glyphs.image(b)), 0xffffffff);
        atlas.flush();
        d.renderer->endTarget();
        ASSERT_EQ(atlas.pages().size(), 2u);
        atlas.endFrame();
        EXPECT_EQ(atlas.pages().size(), c.pagesAfter) << c.w0 << "x" << c.h0 << " + " << c.w1 << "x" << c.h1;
        EXPECT_EQ(atlas.regionCount(), 2u);
    }
}

TEST(GlyphAtlas, QuadsEqualTheCpuCompositingOfTheirCoverage) {
    constexpr int32_t kSize = 48;
    RendererDevice d(kSize, kSize);
    LUMIO_REQUIRE_RENDERER(d);
    TestGlyphs glyphs;
    struct Draw {
        size_t glyph;
        int32_t x, y;
        uint32_t argb;
    };
    // The last glyph is taller than a page: the target shows its bottom rows.
    const size_t g0 = glyphs.add(9, 13, 1), g1 = glyphs.add(5, 6, 2), g2 = glyphs.add(12, 3, 3),
                 g3 = glyphs.add(3, 600, 4);
    const Draw draws[] = {{g0, 1, 2, 0xffffffff}, {g1, 14, 3, 0xff20c040}, {g2, 22, 30, 0x80ff8000},
                          {g0, 30, 10, 0x40102030}, {g1, 3, 30, 0xc00000ff}, {g3, 40, -560, 0xffc08040}};
    constexpr uint32_t kBackground = 0xff304050;
    GlyphAtlas atlas(*d.renderer, glyphs);
    const SRECT whole{0, kSize, 0, kSize};
    ASSERT_TRUE(d.renderer->beginTargetClear(*d.target, &whole, 1, kBackground));
    for (const Draw& draw : draws) atlas.drawGlyph(glyphs.image(draw.glyph), at(draw.x, draw.y, glyphs.image(draw.glyph)), draw.argb);
    atlas.flush();
    d.renderer->endTarget();
    const auto px = d.readBack();
    // The CPU form: premultiplied source over the target, the colour's alpha times the coverage,
    // the top row of the quad showing the image's last row.
    std::vector<uint32_t> expected(kSize * kSize, kBackground);
    for (const Draw& draw : draws) {
        const TestGlyphs::Glyph& g = glyphs.glyphs[draw.glyph];
        for (int32_t row = 0; row < g.height; ++row) {
            const int32_t y = draw.y + g.height - 1 - row;
            if (y < 0 || y >= kSize) continue;
            for (int32_t col = 0; col < g.width; ++col) {
                const double coverage = g.pixels[static_cast<size_t>(row * g.width + col)] / 255.0;
                const double a = (draw.argb >> 24) / 255.0 * coverage;
                uint32_t& dst = expected[static_cast<size_t>(y * kSize + draw.x + col)];
                uint32_t out = 0;
                for (uint32_t shift : {0u, 8u, 16u, 24u}) {
                    const double s = shift == 24 ? a : ((draw.argb >> shift) & 0xff) / 255.0 * a;
                    const double v = s + ((dst >> shift) & 0xff) / 255.0 * (1.0 - a);
                    out |= static_cast<uint32_t>(v * 255.0 + 0.5) << shift;
                }
                dst = out;
            }
        }
    }
    int worst = 0;
    for (size_t i = 0; i < px.size(); ++i) {
        for (uint32_t shift : {0u, 8u, 16u, 24u}) {
            worst = std::max(worst, std::abs(static_cast<int>((px[i] >> shift) & 0xff) -
                                             static_cast<int>((expected[i] >> shift) & 0xff)));
        }
    }
    EXPECT_LE(worst, 1) << "largest channel difference";
}

TEST(GlyphAtlas, ATextObjectOfMoreQuadsThanSixteenBitIndicesReachDrawsThemAll) {
    // 70,000 one-texel glyphs, one per pixel: the page's batch is drawn each time it would pass
    // 65,536 vertices, so every pixel turns white.
    constexpr int32_t kW = 280, kH = 250;
    RendererDevice d(kW, kH);
    LUMIO_REQUIRE_RENDERER(d);
    TestGlyphs glyphs;
    glyphs.glyphs.push_back({1, 1, {255}});
    GlyphAtlas atlas(*d.renderer, glyphs);
    const SRECT whole{0, kW, 0, kH};
    ASSERT_TRUE(d.renderer->beginTargetClear(*d.target, &whole, 1, 0xff000000));
    gl().resetCounts();
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) atlas.drawGlyph(glyphs.image(0), SRECT{x, x + 1, y, y + 1}, 0xffffffff);
    }
    atlas.flush();
    d.renderer->endTarget();
    EXPECT_EQ(gl().calls(GLCall::DrawElements), 5u) << "70,000 quads in batches of at most 16,384";
    const auto px = d.readBack();
    EXPECT_EQ(std::count(px.begin(), px.end(), 0xffffffffu), kW * kH);
}

// Run alone under the tracer (apitrace_counts.sh), whose counts must equal the dispatch table's:
// atlas frames upload each new region once and draw once per page.
TEST(GLTraceFrames, AtlasFramesUploadNewRegionsOnlyAndDrawOncePerPage) {
    {
        RendererDevice d(32, 32);
        LUMIO_REQUIRE_RENDERER(d);
        TestGlyphs glyphs;
        const size_t a = glyphs.add(7, 9, 1), b = glyphs.add(5, 8, 2), c = glyphs.add(6, 4, 3);
        GlyphAtlas atlas(*d.renderer, glyphs);
        const SRECT whole{0, 32, 0, 32};
        struct Frame {
            std::initializer_list<size_t> images;
            uint64_t uploads, draws;
        };
        // Two new images, the same again, a third (a page of its own: the first was drawn at its
        // extent), then the two pages merged at the frame's end upload every region once more.
        const Frame frames[] = {{{a, b}, 2, 1}, {{a, b}, 0, 1}, {{a, b, c}, 1, 2}, {{a, b, c}, 3, 1}, {{a, b, c}, 0, 1}};
        for (const Frame& frame : frames) {
            const uint64_t uploadsBefore = uploads();
            const uint64_t drawsBefore = gl().calls(GLCall::DrawElements);
            ASSERT_TRUE(d.renderer->beginTargetClear(*d.target, &whole, 1, 0xff000000));
            for (int r = 0; r < 4; ++r) {
                for (size_t i : frame.images) atlas.drawGlyph(glyphs.image(i), at(r * 5, r * 3, glyphs.image(i)), 0xffffffff);
            }
            atlas.flush();
            d.renderer->endTarget();
            atlas.endFrame();
            EXPECT_EQ(uploads() - uploadsBefore, frame.uploads);
            EXPECT_EQ(gl().calls(GLCall::DrawElements) - drawsBefore, frame.draws);
        }
    }
    // Written once the device is gone, so that its teardown is counted too.
    writeGLCallCountsForTrace();
}

}  // namespace
}  // namespace lumio::test
