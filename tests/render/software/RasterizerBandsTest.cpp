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

}  // namespace
}  // namespace lumio::test
