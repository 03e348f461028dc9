// Supersampled paints of solid colours resolve through per-row colour sums; every other paint
// records coverage runs. Both resolves must give the same pixels: a gradient square hidden under
// an opaque one sends a paint of the same shapes down the run resolve without changing what shows.
#include <gtest/gtest.h>

#include "render/software/GradientFill.h"
#include "support/RasterTestSupport.h"

namespace lumio::test {
namespace {

std::vector<FilledPath> blobs(uint32_t seed, int32_t count, double extent) {
    return randomBlobs(seed, count, extent, 0.3, extent / 4, 0x70);
}

struct CellsScene {
    const char* name;
    std::vector<FilledPath> shapes;
};

std::vector<CellsScene> cellsScenes() {
    return {
        {"translucent stars and polygons",
         {{polygonPath({{3.3, 1.7}, {40.2, 9.1}, {17.6, 45.5}, {0.4, 30.2}}), 0xc02000c0},
          {starPath(24, 24, 21.7, 7, true), 0xa0c00020},
          {starPath(20, 28, 17.3, 5, false), 0x9000c040}}},
        {"curved blobs", blobs(11, 30, 48)},
        // One pixel wide or less, and rectangles on and off the pixel grid.
        {"slivers and rectangles",
         {{polygonPath({{5, 2}, {5.4, 2}, {44.4, 46}, {44, 46}}), 0xff106030},
          {polygonPath({{8, 8}, {24, 8}, {24, 24}, {8, 24}}), 0x80ff4000},
          {polygonPath({{10.3, 12.6}, {37.8, 12.6}, {37.8, 40.1}, {10.3, 40.1}}), 0xff2040f0},
          {polygonPath({{30, 3}, {30.2, 3}, {30.2, 44}, {30, 44}}), 0x60000000}}},
    };
}

// Paints the shapes, each of its own order, in two passes over a transparent target (the second
// composites over the first), optionally with the hidden gradient below an opaque square.
std::vector<uint32_t> paintTwice(const std::vector<FilledPath>& shapes, uint32_t format, int32_t factor, bool hiddenGradient) {
    constexpr int32_t kSize = 48;
    auto surface = MemoryBitmapSurface::create(kSize, kSize, format);
    Rasterizer rasterizer;
    rasterizer.setTarget(surface.get(), nullptr, factor);
    rasterizer.setDither(true);
    std::vector<std::unique_ptr<RColor>> fills;
    std::vector<std::unique_ptr<REdgeList>> edgeLists;
    int32_t order = 0;
    const auto add = [&](const ScenePath& path, std::unique_ptr<RColor> fill) {
        fill->order = ++order;
        fill->prepare(&rasterizer);
        auto edges = std::make_unique<REdgeList>();
        addPathEdges(path, factor, fill.get(), *edges);
        rasterizer.addShapeEdges(edges->head(), fill.get());
        fills.push_back(std::move(fill));
        edgeLists.push_back(std::move(edges));
    };
    const auto solid = [](uint32_t argb) {
        auto fill = std::make_unique<RColor>();
        fill->setSolid(nullptr, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
                       static_cast<uint8_t>(argb >> 24));
        return fill;
    };
    for (int32_t pass = 0; pass < 2; ++pass) {
        rasterizer.reset();
        if (hiddenGradient) {
            auto gradient = std::make_unique<RColor>();
            GradientStops stops;
            stops.count = 2;
            stops.ratios = {0, 255};
            stops.colors = {0xffff0000, 0xff0000ff};
            const MATRIX m = fixedPlacement(0.01, 0.01, 0, 4, 4);
            gradient->setGradient(ColorTransform{}, false, kSpreadPad, 0, m, stops);
            gradient->data<GradientFill>().inverse = gradientDeviceInverse(m);
            add(polygonPath({{1, 1}, {6, 1}, {6, 6}, {1, 6}}), std::move(gradient));
        }
        add(polygonPath({{0, 0}, {7, 0}, {7, 7}, {0, 7}}), solid(0xff808080));
        for (const FilledPath& shape : shapes) add(shape.path, solid(shape.color));
        rasterizer.paintAll();
    }
    return surfaceArgb(*surface);
}

TEST(RasterizerCellsTest, SolidPaintsResolveAsCoverageRunsDo) {
    for (const CellsScene& scene : cellsScenes()) {
        for (const uint32_t format : {2u, 1u, 0u}) {
            for (const int32_t factor : {2, 4, 8, 16}) {
                SCOPED_TRACE(std::string(scene.name) + ", format " + std::to_string(format) + ", factor " + std::to_string(factor));
                const auto runs = paintTwice(scene.shapes, format, factor, true);
                const auto cells = paintTwice(scene.shapes, format, factor, false);
                ASSERT_EQ(cells, runs);
            }
        }
    }
}

}  // namespace
}  // namespace lumio::test
