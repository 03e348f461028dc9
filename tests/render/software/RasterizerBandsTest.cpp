// Large paints split into bands on worker threads paint exactly what one thread paints.
#include <gtest/gtest.h>

#include "support/RasterTestSupport.h"
#include "support/ThreadWorkerPool.h"

namespace lumio::test {
namespace {

std::vector<FilledPath> busyScene() {
    std::vector<FilledPath> shapes;
    for (int i = 0; i < 12; ++i) {
        const double x = 20 + 27 * i, y = 30 + 19 * (i % 7);
        shapes.push_back({ellipsePath(x, y, 40 + i, 25 + 2 * i), 0x80000000u | (0x3000a0u + 0x110009u * i)});
        shapes.push_back({starPath(x + 30, y + 60, 50, 5, i % 2 == 0), 0xff000000u | (0xa00020u + 0x07000du * i)});
    }
    return shapes;
}

TEST(RasterizerBandsTest, BandedPaintsEqualSingleThreadedOnes) {
    // 32-bit and dithered 16-bit targets.
    for (const uint32_t format : {2u, 0u}) {
        for (const int32_t factor : {1, 2, 4, 16}) {
            SceneTarget single{360, 280, format, factor, 0xfff0e8};
            single.checksEdgeOrder = true;
            const auto expected = rasterPaint(busyScene(), single);
            for (const int32_t workers : {0, 1, 15}) {
                PooledRasterHost host(workers);
                SceneTarget banded = single;
                banded.host = &host;
                SCOPED_TRACE("format " + std::to_string(format) + ", factor " + std::to_string(factor) + ", workers " +
                             std::to_string(workers));
                EXPECT_EQ(rasterPaint(busyScene(), banded), expected);
            }
        }
    }
}

TEST(RasterizerBandsTest, OnlyLargePaintsAreBanded) {
    // 5000 pixels stay on the calling thread; 5001 over enough rows are split.
    PooledRasterHost host(3);
    const auto bandsFor = [&host](int32_t width, int32_t height) {
        auto surface = MemoryBitmapSurface::create(width, height, 2);
        Rasterizer rasterizer(&host);
        rasterizer.setTarget(surface.get(), nullptr, 1);
        rasterizer.reset();
        const uint8_t white[3] = {255, 255, 255};
        rasterizer.setBackground(white, false);
        rasterizer.paintAll();
        return rasterizer.lastBandCount();
    };
    const int32_t rows = 8 * rasterTables().workerThreadCount;
    EXPECT_EQ(bandsFor((5000 + rows - 1) / rows - 1, rows), 1);
    EXPECT_EQ(bandsFor(5000 / rows + 1, rows), 4);
    EXPECT_EQ(bandsFor(5000, 1), 1);
}

// A record painted in bands keeps its band copies until it is added again: re-added with another
// clip list it paints what one thread paints, clipped or not.
TEST(RasterizerBandsTest, ARecordAddedAgainDropsItsBandCopies) {
    constexpr int32_t kSize = 96;
    constexpr int32_t kFactor = 4;
    struct Case {
        const char* name;
        bool firstClipped, secondClipped;
    };
    for (const Case c : {Case{"clip added", false, true}, Case{"clip removed", true, false}}) {
        SCOPED_TRACE(c.name);
        // Paints a square twice with the same records, clipped by a smaller square as the case says;
        // returns the second paint's pixels and band count.
        const auto paintTwice = [&](RasterHost* host) {
            auto surface = MemoryBitmapSurface::create(kSize, kSize, 2);
            Rasterizer rasterizer(host);
            rasterizer.setTarget(surface.get(), nullptr, kFactor);
            RColor square, clip;
            square.setSolid(nullptr, 0xc0, 0x20, 0x40, 0xff);
            clip.setSolid(nullptr, 0, 0, 0, 0xff);
            clip.setFillKind(FillKind::Clip);
            REdgeList squareEdges, clipEdges;
            addPathEdges(polygonPath({{8, 8}, {88, 8}, {88, 88}, {8, 88}}), kFactor, &square, squareEdges);
            addPathEdges(polygonPath({{30, 20}, {60, 20}, {60, 70}, {30, 70}}), kFactor, &clip, clipEdges);
            for (const bool clipped : {c.firstClipped, c.secondClipped}) {
                rasterizer.reset();
                const uint8_t white[3] = {0xff, 0xff, 0xff};
                rasterizer.setBackground(white, false);
                square.prepare(&rasterizer);
                clip.prepare(&rasterizer);
                clip.order = 1;
                square.order = 2;
                if (clipped) {
                    EXPECT_TRUE(rasterizer.addShapeEdges(clipEdges.head(), &clip));
                }
                EXPECT_TRUE(rasterizer.addShapeEdges(squareEdges.head(), &square, clipped ? &clip : nullptr));
                rasterizer.paintAll();
            }
            return std::pair{surfaceArgb(*surface), rasterizer.lastBandCount()};
        };
        const auto [expected, singleBands] = paintTwice(nullptr);
        ASSERT_EQ(singleBands, 1);
        PooledRasterHost host(3);
        const auto [banded, bands] = paintTwice(&host);
        ASSERT_EQ(bands, 4);
        EXPECT_EQ(banded, expected);
        // The clip shows: inside the clip the square, beside it the background or the square.
        EXPECT_EQ(expected[static_cast<size_t>(45 * kSize + 45)], 0xffc02040u);
        EXPECT_EQ(expected[static_cast<size_t>(45 * kSize + 15)], c.secondClipped ? 0xffffffffu : 0xffc02040u);
    }
}

}  // namespace
}  // namespace lumio::test
