/*
 * Checks that queued glyphs reach the expected pixels by three routes: a GlyphRunScan painting
 * spans of rows, the row blend called alone, and the rasteriser. The tests that build a scan keep
 * one order: glyphs are appended to a GlyphRunFill, sortForPainting runs, and only then is a scan
 * made over the fill and asked for spans. Threads may share one fill, but each makes its own scan.
 * Glyphs queued without a bitmap get one from the renderer handed to the fill. The scan's pixels
 * are then the reference for the rasteriser, and its single-thread output is the reference for its
 * workers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "../../render/software/support/RasterTestSupport.h"
#include "../../render/software/support/ThreadWorkerPool.h"
#include "render/software/REdgeList.h"
#include "text/classic/GlyphRunFill.h"
#include "text/classic/GlyphRunFillSource.h"
#include "text/classic/PlainGlyphBlend.h"

namespace lumio::classic {
namespace {

// A glyph at (left, top) whose bitmap is all `coverage`.
PlacedGlyph solidGlyph(int32_t left, int32_t top, uint16_t width, uint16_t height, uint8_t coverage, uint32_t colour) {
    PlacedGlyph glyph;
    glyph.bitmap = GlyphBitmap::create(width, height);
    std::fill_n(glyph.bitmap->pixels.get(), glyph.bitmap->byteSize(), coverage);
    glyph.left = left;
    // Right and bottom are exclusive: left 2 with width 3 gives right 5, so columns 2 to 4 are
    // covered.
    glyph.right = left + width;
    glyph.top = top;
    glyph.bottom = top + height;
    glyph.colour = colour;
    return glyph;
}

// Paints one row from column 0 over a fresh background, transparent by default. The scan is the
// caller's, so its state carries over from one row to the next.
std::vector<RPixel> paintRow(GlyphRunScan& scan, int32_t y, int32_t width, RPixel background = {}) {
    std::vector<RPixel> line(width, background);
    scan.paintGreyGlyphSpan(y, 0, width, line.data());
    return line;
}

TEST(GlyphRunFill, CompositesGlyphsOntoTheirRowsAndColumns) {
    platform::SpinLock lock;
    GlyphRunFill fill(lock, nullptr);
    fill.appendGlyph(solidGlyph(2, 1, 3, 2, 255, 0xFF0000FF), CSMEntry{});
    // Overlaps the first glyph only at column 4 of row 2; column 5 and row 3 show this glyph
    // alone.
    fill.appendGlyph(solidGlyph(4, 2, 2, 2, 128, 0xFFFF0000), CSMEntry{});
    fill.appendGlyph(solidGlyph(8, 0, 0, 4, 255, 0xFFFFFFFF), CSMEntry{});  // no width: paints nothing
    // Three glyphs queued with equal entries share a single stored style.
    EXPECT_EQ(fill.styles().size(), 1u);
    fill.sortForPainting();
    GlyphRunScan scan(fill);
    EXPECT_EQ(paintRow(scan, 0, 10), std::vector<RPixel>(10));
    const std::vector<RPixel> row1 = paintRow(scan, 1, 10);
    EXPECT_EQ(row1[1], RPixel{});
    // Colours are written as alpha, red, green, blue from the high byte down, while RPixel's
    // braces start with blue: 0xFF0000FF becomes {255, 0, 0, 255}.
    EXPECT_EQ(row1[2], (RPixel{255, 0, 0, 255}));  // full coverage: the colour itself
    EXPECT_EQ(row1[5], RPixel{});
    const std::vector<RPixel> row2 = paintRow(scan, 2, 10);
    // Coverage 128 scales the red glyph's 255 to 127, which leaves 255 - 127 = 128 of the blue
    // below; the alpha adds up to 255 again.
    EXPECT_EQ(row2[4], (RPixel{128, 0, 127, 255}));  // the red glyph at half coverage over blue
    EXPECT_EQ(row2[5], (RPixel{0, 0, 127, 127}));
    EXPECT_EQ(paintRow(scan, 3, 10)[5], (RPixel{0, 0, 127, 127}));
    EXPECT_EQ(paintRow(scan, 4, 10), std::vector<RPixel>(10));
    // Spans starting past the farthest column paint nothing; going back up re-activates rows.
    std::vector<RPixel> far(2);
    scan.paintGreyGlyphSpan(1, 32767, 32769, far.data());
    EXPECT_EQ(far, std::vector<RPixel>(2));
    EXPECT_EQ(paintRow(scan, 1, 10), row1);
}

TEST(GlyphRunFill, GammaBlendOverOpaquePixels) {
    platform::SpinLock lock;
    GlyphRunFill fill(lock, nullptr);
    PlacedGlyph full = solidGlyph(0, 0, 1, 1, 255, 0xFFFFFFFF);
    PlacedGlyph half = solidGlyph(1, 0, 1, 1, 128, 0xFFFFFFFF);
    full.gamma = half.gamma = true;
    fill.appendGlyph(std::move(full), CSMEntry{});
    fill.appendGlyph(std::move(half), CSMEntry{});
    fill.sortForPainting();
    GlyphRunScan scan(fill);
    const std::vector<RPixel> row = paintRow(scan, 0, 2, RPixel{0, 0, 0, 255});
    EXPECT_EQ(row[0], (RPixel{255, 255, 255, 255}));
    // A linear blend of white over black at coverage 128 would give about 128; the gamma path
    // gives the brighter 173.
    EXPECT_EQ(row[1], (RPixel{173, 173, 173, 255}));
    // Queued after a paint without a clear: the list starts anew.
    fill.appendGlyph(solidGlyph(0, 0, 1, 1, 10, 0xFF000000), CSMEntry{8});
    // Had the two painted glyphs stayed in the list, the count would be 3.
    EXPECT_EQ(fill.glyphCount(), 1u);
    EXPECT_EQ(fill.styles().size(), 1u);
}

// Renders a glyph's bitmap when painting first needs it, counting the renders.
class CountingRenderer final : public PlacedGlyphRenderer {
public:
    void renderPlacedGlyph(PlacedGlyph& glyph) override {
        ++renders;
        glyph.bitmap = GlyphBitmap::create(static_cast<uint16_t>(glyph.right - glyph.left),
                                           static_cast<uint16_t>(glyph.bottom - glyph.top));
        // Coverage depends only on the byte's index (1, 38, 75 and so on, modulo 256), so a glyph
        // gets the same image whichever thread renders it.
        for (size_t i = 0; i < glyph.bitmap->byteSize(); ++i) glyph.bitmap->pixels[i] = static_cast<uint8_t>(i * 37 + 1);
    }
    // Atomic because worker threads may reach the renderer through the shared fill.
    std::atomic<int> renders{0};
};

TEST(GlyphRunFill, WorkersPaintTheSameRowsAsOneThread) {
    // Builds the same glyphs afresh on each call, so no rendered bitmap carries over between runs.
    // Zero workers means painting on the calling thread; one worker already goes through a
    // std::thread.
    auto paintAll = [](int workers, int& renders) {
        platform::SpinLock lock;
        CountingRenderer renderer;
        GlyphRunFill fill(lock, &renderer);
        for (int g = 0; g < 40; ++g) {
            PlacedGlyph glyph;
            // The bounds stay inside the 64 by 40 canvas (right at most 57, bottom at most 33), so
            // every glyph is needed by some row and the expected render count is exactly 40.
            glyph.left = (g * 7) % 50;
            glyph.right = glyph.left + 5 + g % 4;
            glyph.top = (g * 3) % 30;
            glyph.bottom = glyph.top + 6;
            glyph.colour = 0xFF000000u | static_cast<uint32_t>(g * 0x050301);
            glyph.gamma = g % 2 == 0;
            glyph.luminanceClass = static_cast<uint8_t>(1 + g % 7);
            fill.appendGlyph(glyph, CSMEntry{});
        }
        fill.sortForPainting();
        std::vector<std::vector<RPixel>> rows(40, std::vector<RPixel>(64, RPixel{10, 20, 30, 200}));
        auto paintRows = [&](int worker, int stride) {
            GlyphRunScan scan(fill);
            // Rows are dealt out by stride, so no two threads write the same one: worker 2 of 15
            // takes rows 2, 17 and 32.
            for (int y = worker; y < 40; y += stride) {
                // Two spans per row, as between the edges of other fills.
                scan.paintGreyGlyphSpan(y, 0, 20, rows[y].data());
                // The pointer addresses the span's first pixel, not the row's, hence the offset of
                // 20. Glyph 2 covers columns 14 to 20, so it is painted partly by each span.
                scan.paintGreyGlyphSpan(y, 20, 64, rows[y].data() + 20);
            }
        };
        if (workers == 0) {
            paintRows(0, 1);
        } else {
            std::vector<std::thread> threads;
            for (int w = 0; w < workers; ++w) threads.emplace_back(paintRows, w, workers);
            for (std::thread& thread : threads) thread.join();
        }
        renders = renderer.renders;
        return rows;
    };
    int rendersAlone = 0, rendersOne = 0, rendersMany = 0;
    const auto alone = paintAll(0, rendersAlone);
    EXPECT_EQ(rendersAlone, 40);
    EXPECT_EQ(paintAll(1, rendersOne), alone);
    EXPECT_EQ(paintAll(15, rendersMany), alone);
    EXPECT_EQ(rendersMany, 40);  // each glyph rendered once, whichever worker reached it first
}

// The plain blend of one word as the scalar formula gives it.
uint32_t plainBlendOfWord(uint32_t word, uint32_t colour, uint32_t coverage, uint32_t alphaBelow) {
    const uint32_t source = scaleArgbWord(colour, coverage);
    return source + scaleArgbWord(word | alphaBelow, 255 - (source >> 24));
}

TEST(GlyphRunFill, VectorRowBlendGivesTheScalarFormulasBytes) {
    // Seeded rows of every length up to 21 (whole blocks of eight and each remainder), coverage
    // mostly clear or full as glyph images are, premultiplied colours and targets, read opaque or not.
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Drops the low eight bits, which repeat with short periods in a generator of this kind;
        // the callers take small remainders and would notice.
        return seed >> 8;
    };
    const auto premultiplied = [&next](uint32_t alpha) {
        // A remainder by alpha + 1 keeps each channel no larger than alpha, as premultiplied
        // colour requires; alpha 0 gives a wholly zero word.
        const auto channel = [&](int shift) { return (next() % (alpha + 1)) << shift; };
        return alpha << 24 | channel(16) | channel(8) | channel(0);
    };
    for (int trial = 0; trial < 3000; ++trial) {
        const auto count = static_cast<int32_t>(trial % 22);
        const uint32_t alphaBelow = trial % 3 == 0 ? 0xFF000000u : 0;
        const uint32_t colour = premultiplied(trial % 5 == 0 ? next() % 256 : 255);
        std::vector<uint8_t> coverage(static_cast<size_t>(count));
        std::vector<uint32_t> words(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t kind = next() % 4;
            coverage[i] = static_cast<uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : next() % 256);
            words[i] = premultiplied(next() % 2 == 0 ? 255 : next() % 256);
        }
        if (trial % 7 == 0) std::fill_n(coverage.begin(), std::min<int32_t>(count, 8), 0);  // a clear block
        std::vector<uint32_t> expected = words;
        int32_t x = 0;
        for (; x + 8 <= count; x += 8) {
            // A block of eight is skipped only if all its coverage is zero. One covered pixel
            // sends the whole block through the formula, so its clear pixels also take on
            // alphaBelow, whereas the remainder loop leaves each clear pixel alone. With 21
            // pixels, the blocks start at 0 and 8 and the last five go one by one.
            if (std::any_of(coverage.begin() + x, coverage.begin() + x + 8, [](uint8_t c) { return c != 0; })) {
                for (int32_t i = x; i < x + 8; ++i) expected[i] = plainBlendOfWord(words[i], colour, coverage[i], alphaBelow);
            }
        }
        for (; x < count; ++x) {
            if (coverage[x] != 0) expected[x] = plainBlendOfWord(words[x], colour, coverage[x], alphaBelow);
        }
        blendPlainGlyphRow(coverage.data(), words.data(), count, colour, alphaBelow);
        ASSERT_EQ(words, expected) << "trial " << trial;
    }
}

// Glyphs of varied coverage spread over a canvas, some overlapping and some crossing its edges.
std::shared_ptr<GlyphRunFill> scatteredGlyphs(platform::SpinLock& lock) {
    auto fill = std::make_shared<GlyphRunFill>(lock, nullptr);
    for (int g = 0; g < 60; ++g) {
        const auto width = static_cast<uint16_t>(4 + g % 9), height = static_cast<uint16_t>(5 + g % 7);
        // Offsets reach -4 and -3, so glyphs can start left of or above the canvas. Glyph 36
        // starts at column -2 with width 4 and shows only columns 0 and 1.
        PlacedGlyph glyph = solidGlyph((g * 37) % 190 - 4, (g * 23) % 110 - 3, width, height, 0, 0);
        for (size_t i = 0; i < glyph.bitmap->byteSize(); ++i) glyph.bitmap->pixels[i] = static_cast<uint8_t>(i * 53 + g);
        const uint32_t alpha = g % 3 == 0 ? 0x80 : 0xFF;
        // Premultiplies a channel by the glyph's alpha: 123 at alpha 0x80 becomes 123 * 128 / 255
        // = 61.
        const auto channel = [alpha](uint32_t v) { return v * alpha / 255; };
        glyph.colour = alpha << 24 | channel((g * 41) & 255) << 16 | channel((g * 89) & 255) << 8 | channel((g * 13) & 255);
        fill->appendGlyph(std::move(glyph), CSMEntry{});
    }
    return fill;
}

// The glyph run painted by the rasteriser as a kind-4 record over the whole canvas.
std::vector<uint32_t> rasterizeGlyphRun(int32_t factor, RasterHost* host) {
    constexpr int32_t kWidth = 200, kHeight = 120;
    platform::SpinLock lock;
    auto surface = MemoryBitmapSurface::create(kWidth, kHeight, 2);
    Rasterizer rasterizer(host);
    rasterizer.setTarget(surface.get(), nullptr, factor);
    rasterizer.reset();
    const uint8_t white[3] = {255, 255, 255};
    rasterizer.setBackground(white, false);
    RColor fill;
    fill.setGlyphRun(std::make_shared<GlyphRunFillSource>(scatteredGlyphs(lock)));
    fill.order = 1;
    fill.prepare(&rasterizer);
    REdgeList edges;
    // The polygon covers the whole canvas, so the glyph fill is asked for every pixel. Its edges
    // take the same factor as the target, or the shape would not match the supersampled canvas.
    test::addPathEdges(test::polygonPath({{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}}), factor, &fill, edges);
    rasterizer.addShapeEdges(edges.head(), &fill);
    rasterizer.paintAll();
    return test::surfaceArgb(*surface);
}

TEST(GlyphRunFill, TheRasterisersKind4RecordPaintsWhatItsScanComposites) {
    platform::SpinLock lock;
    auto fill = scatteredGlyphs(lock);
    fill->sortForPainting();
    GlyphRunScan scan(*fill);
    std::vector<uint32_t> expected;
    for (int32_t y = 0; y < 120; ++y) {
        // White here matches the background set in rasterizeGlyphRun; the two results are
        // comparable only while both agree.
        for (const RPixel& p : paintRow(scan, y, 200, RPixel{255, 255, 255, 255})) {
            expected.push_back(uint32_t{p.alpha} << 24 | uint32_t{p.red} << 16 | uint32_t{p.green} << 8 | p.blue);
        }
    }
    // Guards against a hollow pass: if no glyph were painted, both sides could be plain white and
    // still compare equal.
    ASSERT_NE(expected, std::vector<uint32_t>(expected.size(), 0xFFFFFFFFu));
    EXPECT_EQ(rasterizeGlyphRun(1, nullptr), expected);
    // Supersampled, the resolve composites each pixel's glyph colour: within one level.
    const std::vector<uint32_t> supersampled = rasterizeGlyphRun(4, nullptr);
    int32_t worst = 0;
    for (size_t i = 0; i < expected.size(); ++i) worst = std::max(worst, test::channelDiff(supersampled[i], expected[i]));
    EXPECT_LE(worst, 1);
    // Band workers paint exactly what one thread paints.
    for (const int32_t factor : {1, 4}) {
        const std::vector<uint32_t> single = rasterizeGlyphRun(factor, nullptr);
        for (const int32_t workers : {1, 15}) {
            test::PooledRasterHost host(workers);
            SCOPED_TRACE("factor " + std::to_string(factor) + ", workers " + std::to_string(workers));
            EXPECT_EQ(rasterizeGlyphRun(factor, &host), single);
        }
    }
}

}  // namespace
}  // namespace lumio::classic
