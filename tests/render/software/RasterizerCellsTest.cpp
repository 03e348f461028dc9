// Supersampled paints of solid colours resolve through per-row colour sums; every other paint
// records coverage runs. Both resolves must give the same pixels: a gradient square hidden under
// an opaque one sends a paint of the same shapes down the run resolve without changing what shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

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

// Full-height strips side by side, in subpixels of the factor: strip i covers columns
// edges[i]..edges[i + 1] - 1 in colours[i % size] (0: left unpainted).
struct Strips {
    std::vector<int32_t> edges;
    std::vector<uint32_t> colours;
};

// Strips of random subpixel widths from x = -5 to past the right edge, with edges also at x = 0
// and on the boundary of pixels 3 and 4, so a step falls there.
Strips randomStrips(uint32_t seed, std::vector<uint32_t> colours, int32_t width, int32_t factor) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> step(1, 3 * factor);
    Strips strips{{0, 4 * factor}, std::move(colours)};
    for (int32_t x = -5 * factor; x < (width + 2) * factor; x += step(random)) strips.edges.push_back(x);
    std::sort(strips.edges.begin(), strips.edges.end());
    strips.edges.erase(std::unique(strips.edges.begin(), strips.edges.end()), strips.edges.end());
    return strips;
}

// A 16-bit store keeps the top 5 bits of each channel, read back widened; alpha reads opaque.
uint32_t as16Bit(uint32_t argb) {
    const auto& widen = rasterTables().expand5;
    uint32_t out = 0xff000000u;
    for (int32_t k = 0; k < 3; ++k) out |= uint32_t{widen[((argb >> (8 * k)) & 0xff) >> 3]} << (8 * k);
    return out;
}

// The image the strips must give; they end one sample row above the bottom, so the last pixel
// row has one uncovered sample row and its sums are not multiples of the factor. `alone(colour,
// format)` is the target painted wholly in one colour (0: left unpainted). A pixel inside one
// strip shows what that strip shows there alone (16-bit solid fills dither whole pixels); any
// other pixel is the truncated mean of its samples: per channel, each strip's 32-bit colour times
// the samples it covers of the pixel, with the uncovered colour for the rest.
template <typename Alone>
std::vector<uint32_t> stripImage(const Strips& strips, int32_t width, int32_t height, int32_t factor, uint32_t format,
                                 Alone&& alone) {
    const auto f = static_cast<uint32_t>(factor);
    const auto channel = [&](uint32_t colour, int32_t k) { return (alone(colour, 2)[0] >> (8 * k)) & 0xff; };
    std::vector<uint32_t> image(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t rows = y == height - 1 ? f - 1 : f;
        for (int32_t p = 0; p < width; ++p) {
            const int32_t left = p * factor, right = left + factor;
            uint32_t sums[4] = {}, whole = 0;
            bool inOneStrip = false;
            for (size_t i = 0; i + 1 < strips.edges.size(); ++i) {
                const uint32_t colour = strips.colours[i % strips.colours.size()];
                const int32_t overlap = std::min(right, strips.edges[i + 1]) - std::max(left, strips.edges[i]);
                if (overlap <= 0) continue;
                // A gap's pixel holds the uncovered colour in every sample row.
                if (overlap == factor && (rows == f || colour == 0)) {
                    inOneStrip = true;
                    whole = colour;
                }
                for (int32_t k = 0; k < 4; ++k) sums[k] += channel(colour, k) * rows * static_cast<uint32_t>(overlap);
            }
            uint32_t mean = 0;
            for (int32_t k = 0; k < 4; ++k) mean |= ((sums[k] + channel(0, k) * (f - rows) * f) / (f * f)) << (8 * k);
            const size_t at = static_cast<size_t>(y) * width + p;
            image[at] = inOneStrip ? alone(whole, format)[at] : format == 0 ? as16Bit(mean) : mean;
        }
    }
    return image;
}

TEST(RasterizerCellsTest, AbuttingStripsGiveTheExactMeanOfTheirCoverage) {
    constexpr int32_t kWidth = 21, kHeight = 2;
    struct Case {
        const char* name;
        uint32_t seed;
        std::vector<uint32_t> colours;
        bool translucent;
    };
    // White beside 0xfefefe fills a 16-bit lane to within 256 of its limit at factor 16.
    const std::vector<Case> cases = {
        {"opaque, white beside 0xfefefe", 1, {0xffffffff, 0xfffefefe, 0xff000000, 0xff80c040, 0xffffffff, 0xff010203}, false},
        {"translucent", 2, {0x80ffffff, 0x80fefefe, 0xc0204080, 0x01ffffff, 0xfe102030, 0xfffefefe}, true},
        {"with unpainted gaps", 3, {0xffffffff, 0, 0xfffefefe, 0x80ff8040, 0, 0x40fefefe}, true},
    };
    for (const Case& c : cases) {
        for (const int32_t factor : {2, 4, 8, 16}) {
            const Strips strips = randomStrips(c.seed, c.colours, kWidth, factor);
            const auto strip = [factor](int32_t x0, int32_t x1, double bottom) {
                const double l = static_cast<double>(x0) / factor, r = static_cast<double>(x1) / factor;
                return polygonPath({{l, -1}, {r, -1}, {r, bottom}, {l, bottom}});
            };
            const double stripsEnd = kHeight - 1.0 / factor;
            std::vector<FilledPath> shapes;
            for (size_t i = 0; i + 1 < strips.edges.size(); ++i) {
                const uint32_t colour = strips.colours[i % strips.colours.size()];
                if (colour != 0) shapes.push_back({strip(strips.edges[i], strips.edges[i + 1], stripsEnd), colour});
            }
            for (const bool background : {false, true}) {
                // A paint with no background that does not read its target composites a translucent
                // fill's whole pixels over the opaque white base layer, while its edge pixels keep their
                // coverage alpha: no mean of one colour holds for both there.
                if (!background && c.translucent) continue;
                SceneTarget target;
                target.width = kWidth;
                target.height = kHeight;
                target.factor = factor;
                target.dither = false;
                if (background) target.background = 0x336699;
                std::map<std::pair<uint32_t, uint32_t>, std::vector<uint32_t>> images;
                const auto alone = [&](uint32_t colour, uint32_t format) -> const std::vector<uint32_t>& {
                    auto [image, added] = images.try_emplace({colour, format});
                    if (added) {
                        SceneTarget whole = target;
                        whole.format = format;
                        std::vector<FilledPath> cover;
                        if (colour != 0) cover.push_back({strip(-factor, (kWidth + 1) * factor, kHeight + 1), colour});
                        image->second = rasterPaint(cover, whole);
                    }
                    return image->second;
                };
                for (const uint32_t format : {2u, 0u}) {
                    SCOPED_TRACE(std::string(c.name) + ", factor " + std::to_string(factor) + ", format " + std::to_string(format) +
                                 (background ? ", background" : ""));
                    target.format = format;
                    ASSERT_EQ(rasterPaint(shapes, target), stripImage(strips, kWidth, kHeight, factor, format, alone));
                }
            }
        }
    }
}

}  // namespace
}  // namespace lumio::test
