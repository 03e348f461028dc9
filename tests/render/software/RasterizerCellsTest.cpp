// Supersampled paints of solid colours resolve through per-row colour sums; every other paint
// records coverage runs. Both resolves must give the same pixels: a gradient square hidden under
// an opaque one sends a paint of the same shapes down the run resolve without changing what shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <tuple>

#include "render/software/GradientFill.h"
#include "support/RasterTestSupport.h"
#include "support/ThreadWorkerPool.h"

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

std::unique_ptr<RColor> solidFill(uint32_t argb) {
    auto fill = std::make_unique<RColor>();
    fill->setSolid(nullptr, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
                   static_cast<uint8_t>(argb >> 24));
    return fill;
}

// A gradient: in a paint it sends every stack down the run resolve.
std::unique_ptr<RColor> gradientFill() {
    auto gradient = std::make_unique<RColor>();
    GradientStops stops;
    stops.count = 2;
    stops.ratios = {0, 255};
    stops.colors = {0xffff0000, 0xff0000ff};
    const MATRIX m = fixedPlacement(0.01, 0.01, 0, 4, 4);
    gradient->setGradient(ColorTransform{}, false, kSpreadPad, 0, m, stops);
    gradient->data<GradientFill>().inverse = gradientDeviceInverse(m);
    return gradient;
}

constexpr int32_t kCellsTargetSize = 48;
// What the last pass of `paintTwice` did: its runs came from the colour sums, its band count; and
// what a pass with nothing pending after it reports of the sums.
struct CellsPaintSeen {
    bool fromSums = false;
    int32_t bands = 0;
    bool fromSumsAfterIdlePass = false;
};
// How `paintTwice` paints: optionally with the hidden gradient, on a background, within a clip,
// into a square target of `size` pixels whose bytes all start as `startByte` (0: transparent). The
// background may erase, the paint may read the target, the clip may be replaced by
// `clipAfterBackground` once the background is set, and `resetAfterBackground` drops the
// background's edges again before the shapes go in.
struct CellsPaint {
    uint32_t format;
    int32_t factor;
    bool hiddenGradient;
    bool background = false;
    std::optional<SRECT> clip = std::nullopt;
    uint8_t startByte = 0;
    int32_t size = kCellsTargetSize;
    CellsPaintSeen* seen = nullptr;
    RasterHost* host = nullptr;  // one with band workers bands large paints
    bool erase = false;
    std::optional<bool> readsTarget = std::nullopt;  // set on the rasteriser each pass when given
    std::optional<SRECT> clipAfterBackground = std::nullopt;
    bool resetAfterBackground = false;
};

// Paints the shapes, each of its own order, in two passes (without a background the second
// composites over the first), optionally with the hidden gradient below an opaque square.
std::vector<uint32_t> paintTwice(const std::vector<FilledPath>& shapes, const CellsPaint& paint) {
    const int32_t factor = paint.factor;
    auto surface = MemoryBitmapSurface::create(paint.size, paint.size, paint.format);
    if (!surface->lock()) {
        ADD_FAILURE() << "the target cannot be locked";
        return {};
    }
    std::fill(surface->lockedBits(), surface->lockedBits() + static_cast<ptrdiff_t>(surface->rowBytes()) * paint.size,
              paint.startByte);
    surface->unlock();
    Rasterizer rasterizer(paint.host);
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
    for (int32_t pass = 0; pass < 2; ++pass) {
        // Each pass sets its background within the first clip.
        rasterizer.setTarget(surface.get(), paint.clip ? &*paint.clip : nullptr, factor);
        rasterizer.reset();
        const uint8_t bgr[3] = {0x30, 0x90, 0xe0};
        if (paint.background) rasterizer.setBackground(bgr, paint.erase);
        if (paint.readsTarget) rasterizer.setReadsTarget(*paint.readsTarget);
        if (paint.clipAfterBackground) rasterizer.setTarget(surface.get(), &*paint.clipAfterBackground, factor);
        if (paint.resetAfterBackground) rasterizer.reset();
        if (paint.hiddenGradient) add(polygonPath({{1, 1}, {6, 1}, {6, 6}, {1, 6}}), gradientFill());
        add(polygonPath({{0, 0}, {7, 0}, {7, 7}, {0, 7}}), solidFill(0xff808080));
        for (const FilledPath& shape : shapes) add(shape.path, solidFill(shape.color));
        rasterizer.paintAll();
    }
    if (paint.seen) {
        *paint.seen = {rasterizer.cellRunsFromSums(), rasterizer.lastBandCount()};
        rasterizer.paintAll();
        paint.seen->fromSumsAfterIdlePass = rasterizer.cellRunsFromSums();
    }
    return surfaceArgb(*surface);
}

TEST(RasterizerCellsTest, SolidPaintsResolveAsCoverageRunsDo) {
    for (const CellsScene& scene : cellsScenes()) {
        for (const uint32_t format : {2u, 1u, 0u}) {
            for (const int32_t factor : {2, 4, 8, 16}) {
                SCOPED_TRACE(std::string(scene.name) + ", format " + std::to_string(format) + ", factor " + std::to_string(factor));
                const auto runs = paintTwice(scene.shapes, {format, factor, true});
                const auto cells = paintTwice(scene.shapes, {format, factor, false});
                ASSERT_EQ(cells, runs);
            }
        }
    }
}

// On the background a 32-bit paint writes its runs of equal sums straight into the row, a short run
// as a store of four pixels: what lies past the clip on either side, or below it, stays as it was.
// The small target paints in one band, the large one in bands.
TEST(RasterizerCellsTest, SolidPaintsOnTheBackgroundWriteOnlyTheirClip) {
    struct Target {
        int32_t size;
        SRECT clip;
        bool banded;
    };
    const Target targets[] = {{kCellsTargetSize, {5, 37, 3, 41}, false}, {96, {5, 91, 3, 93}, true}};
    constexpr uint8_t kPoisonByte = 0x5a;
    PooledRasterHost host(3);
    for (const Target& target : targets) {
        const SRECT& clip = target.clip;
        for (const CellsScene& scene : cellsScenes()) {
            for (const uint32_t format : {2u, 1u}) {
                for (const int32_t factor : {2, 4, 8, 16}) {
                    SCOPED_TRACE(std::string(scene.name) + ", size " + std::to_string(target.size) + ", format " +
                                 std::to_string(format) + ", factor " + std::to_string(factor));
                    CellsPaint paint{format, factor, true, true, clip, kPoisonByte, target.size, nullptr, &host};
                    const auto runs = paintTwice(scene.shapes, paint);
                    CellsPaintSeen seen;
                    paint.hiddenGradient = false;
                    paint.seen = &seen;
                    const auto cells = paintTwice(scene.shapes, paint);
                    ASSERT_TRUE(seen.fromSums);
                    ASSERT_FALSE(seen.fromSumsAfterIdlePass);
                    ASSERT_EQ(seen.bands, target.banded ? 4 : 1);
                    ASSERT_EQ(cells, runs);
                    const uint32_t poison = 0x01010101u * kPoisonByte;
                    for (int32_t y = 0; y < target.size; ++y) {
                        for (int32_t x = 0; x < target.size; ++x) {
                            const bool inside = x >= clip.xmin && x < clip.xmax && y >= clip.ymin && y < clip.ymax;
                            ASSERT_EQ(cells[static_cast<size_t>(y) * target.size + x] == poison, !inside) << x << ", " << y;
                        }
                    }
                }
            }
        }
    }
}

// Paints the runs of equal sums must not come from: a background that leaves part of the clip
// uncovered (the clip widened after it was set), a paint that reads the target, a 16-bit target, a
// background dropped by `reset` before the shapes (that paint also matches one without any
// background over the base layer). An erasing background already fails the survey of solid fills; its row checks that
// survey. Each resolves as the coverage runs do, and the poison outside the clip stays.
TEST(RasterizerCellsTest, SolidPaintsOffTheBackgroundRunResolveFromTheirStacks) {
    const SRECT clip{5, 37, 3, 41};
    const SRECT wider{2, 44, 3, 41};
    constexpr uint8_t kPoisonByte = 0x5a;
    struct Case {
        const char* name;
        uint32_t format;
        bool erase, readsTarget, widened, resetAfterBackground;
    };
    const Case cases[] = {{"clip widened after the background", 2, false, false, true, false},
                          {"erasing background, failing the fill survey", 2, true, false, false, false},
                          {"paint reading the target", 2, false, true, false, false},
                          {"16-bit target", 0, false, false, false, false},
                          {"background dropped by reset", 2, false, false, false, true}};
    for (const Case& c : cases) {
        const SRECT& painted = c.widened ? wider : clip;
        for (const CellsScene& scene : cellsScenes()) {
            for (const int32_t factor : {2, 4, 16}) {
                SCOPED_TRACE(std::string(c.name) + ", " + scene.name + ", factor " + std::to_string(factor));
                CellsPaint paint{c.format, factor, true, true, clip, kPoisonByte};
                paint.erase = c.erase;
                paint.readsTarget = c.readsTarget;
                paint.resetAfterBackground = c.resetAfterBackground;
                if (c.widened) paint.clipAfterBackground = wider;
                const auto runs = paintTwice(scene.shapes, paint);
                CellsPaintSeen seen;
                paint.hiddenGradient = false;
                paint.seen = &seen;
                const auto cells = paintTwice(scene.shapes, paint);
                ASSERT_FALSE(seen.fromSums);
                ASSERT_EQ(cells, runs);
                if (c.resetAfterBackground) {
                    // The background left each pass starting from the base layer, not the target.
                    paint.background = paint.resetAfterBackground = false;
                    paint.readsTarget = false;
                    ASSERT_EQ(cells, paintTwice(scene.shapes, paint));
                }
                const uint32_t poison = c.format == 0 ? argbFrom565(0x0101u * kPoisonByte) : 0x01010101u * kPoisonByte;
                for (int32_t y = 0; y < kCellsTargetSize; ++y) {
                    for (int32_t x = 0; x < kCellsTargetSize; ++x) {
                        const bool inside = x >= painted.xmin && x < painted.xmax && y >= painted.ymin && y < painted.ymax;
                        if (!inside) {
                            ASSERT_EQ(cells[static_cast<size_t>(y) * kCellsTargetSize + x], poison) << x << ", " << y;
                        }
                    }
                }
            }
        }
    }
}

// Scenes of lines in subpixels of factor 4 where edges end on the row others start on, at the
// same column: a solid paint's row walks hand the list place of an edge that ends to an edge going
// on from its end point.
struct SceneFill {
    uint32_t argb;  // straight ARGB; 0 for a clip record
    uint32_t order;
    int32_t clip = -1;  // the scene fill that clips it
};
struct SceneLine {
    SPOINT from, to;
    int32_t fill1;
    int32_t fill2 = -1;
    EdgeRule rule = EdgeRule::EvenOdd;
};
struct EdgeScene {
    const char* name;
    std::vector<SceneFill> fills;
    std::vector<std::vector<SceneLine>> shapes;
};

// A shape of a left side that ends and goes on at (x, y) beside a right side at x + 20, and one
// more of `fill2` from row y on with the same sides: in list order the edge going on comes first,
// while a fresh edge would come after those already at its column.
std::vector<std::vector<SceneLine>> sidesGoingOn(int32_t x, int32_t y, SPOINT turn, int32_t fill1, int32_t fill2) {
    return {{{{x, y - 10}, turn, fill1}, {turn, {x, y + 10}, fill1}, {{x + 20, y - 10}, {x + 20, y + 10}, fill1}},
            {{turn, {x, y + 10}, fill2}, {{x + 20, y}, {x + 20, y + 10}, fill2}}};
}

std::vector<EdgeScene> edgeScenes() {
    std::vector<EdgeScene> scenes;
    // Two opaque fills of one order: the one whose fill record goes in first lies on top. Rows 150
    // to 170 straddle the split of two bands.
    EdgeScene ties{"fills sharing an order", {{0xffe02020, 5}, {0xff2020e0, 5}, {0x80208020, 5}}, {}};
    for (const auto& [x, y, turn] : {std::tuple{10, 10, SPOINT{10, 10}}, {10, 160, {10, 160}}, {50, 30, {56, 30}}}) {
        for (auto& shape : sidesGoingOn(x, y, turn, 0, 1)) ties.shapes.push_back(shape);
    }
    for (auto& shape : sidesGoingOn(90, 60, {93, 60}, 2, 0)) ties.shapes.push_back(shape);
    scenes.push_back(ties);
    // Non-zero outlines of two fills, drawn both ways, meeting at (50, 60): four edges end there
    // and four start.
    scenes.push_back({"outlines meeting at one vertex",
                      {{0xffc04000, 3}, {0x9000a0c0, 4}},
                      {{{{70, 20}, {50, 60}, 0, -1, EdgeRule::NonZero}, {{50, 60}, {30, 20}, 0, -1, EdgeRule::NonZero}},
                       {{{50, 60}, {70, 100}, 0, -1, EdgeRule::NonZero}, {{30, 100}, {50, 60}, 0, -1, EdgeRule::NonZero}},
                       {{{40, 30}, {50, 60}, 1, -1, EdgeRule::NonZero},
                        {{50, 60}, {40, 90}, 1, -1, EdgeRule::NonZero},
                        {{40, 90}, {20, 60}, 1, -1, EdgeRule::NonZero},
                        {{20, 60}, {40, 30}, 1, -1, EdgeRule::NonZero}}}});
    // Two fills sharing a bent edge that toggles both, and a third fill's bent edge meeting it.
    scenes.push_back({"shared edges toggling both fills",
                      {{0xff30a030, 3}, {0xa0a03070, 4}, {0xff404040, 6}},
                      {{{{100, 20}, {100, 80}, 0},
                        {{120, 20}, {126, 50}, 0, 1, EdgeRule::ToggleBoth},
                        {{126, 50}, {118, 80}, 0, 1, EdgeRule::ToggleBoth},
                        {{150, 20}, {150, 80}, 1}},
                       {{{140, 30}, {126, 50}, 2}, {{126, 50}, {130, 70}, 2}, {{160, 30}, {160, 70}, 2}}}});
    // A clip record's diamond over a clipped fill with a bent side, over a fill reaching past both
    // sides of the target.
    scenes.push_back({"a clip record",
                      {{0, 10}, {0xffd0a000, 6, 0}, {0x80004080, 3}},
                      {{{{200, 20}, {230, 50}, 0}, {{230, 50}, {200, 80}, 0}, {{200, 80}, {170, 50}, 0}, {{170, 50}, {200, 20}, 0}},
                       {{{160, 10}, {164, 50}, 1}, {{164, 50}, {160, 90}, 1}, {{240, 10}, {240, 90}, 1}},
                       {{{-20, 30}, {180, 60}, 2}, {{180, 60}, {-20, 70}, 2}, {{400, 30}, {400, 70}, 2}}}});
    // One-row shapes starting on each of 24 rows change the list on every row, then only slanted
    // sides move (the walks kept for replays stop after a run of changing rows and come back on
    // the steady ones).
    EdgeScene changing{"rows that change, then steady rows",
                       {{0xff2080ff, 8}, {0x90ff8000, 9}, {0xff000000, 7}},
                       {{{{240, 0}, {270, 120}, 1}, {{280, 0}, {310, 120}, 1}},
                        {{{260, 10}, {260, 140}, 2}, {{300, 10}, {300, 140}, 2}}}};
    for (int32_t row = 0; row < 24; ++row) {
        // No side of one row's shape meets a side of the next row's.
        const int32_t x = 250 + 7 * (row % 3), width = 3 + row % 4;
        changing.shapes.push_back({{{x, row}, {x, row + 1}, 0}, {{x + width, row}, {x + width, row + 1}, 0}});
    }
    scenes.push_back(changing);
    return scenes;
}

// Paints a scene over a white background on an 80 x 80 target, its coordinates scaled to the
// factor, above an opaque grey square in a corner (with the gradient hidden under it when asked);
// the scene's fills take orders above both.
std::vector<uint32_t> paintEdgeScene(const EdgeScene& scene, int32_t factor, bool hiddenGradient, RasterHost* host) {
    constexpr int32_t kSize = 80;
    auto surface = MemoryBitmapSurface::create(kSize, kSize, 2);
    Rasterizer rasterizer(host);
    rasterizer.setTarget(surface.get(), nullptr, factor);
    rasterizer.reset();
    const uint8_t white[3] = {0xff, 0xff, 0xff};
    rasterizer.setBackground(white, false);
    const int32_t scale = factor / 4;
    std::vector<std::unique_ptr<RColor>> fills;
    std::vector<std::unique_ptr<REdgeList>> edgeLists;
    const auto add = [&](const std::vector<SceneLine>& lines, RColor* clip) {
        auto edges = std::make_unique<REdgeList>();
        for (const SceneLine& l : lines) {
            edges->addLine({l.from.x * scale, l.from.y * scale}, {l.to.x * scale, l.to.y * scale}, fills[static_cast<size_t>(l.fill1)].get(),
                           l.fill2 < 0 ? nullptr : fills[static_cast<size_t>(l.fill2)].get(), l.rule);
        }
        rasterizer.addShapeEdges(edges->head(), fills[static_cast<size_t>(lines[0].fill1)].get(), clip);
        edgeLists.push_back(std::move(edges));
    };
    // The orders are set once every shape is added: adding a shape sets a layer's bits in them.
    std::vector<uint32_t> orders;
    for (const SceneFill& f : scene.fills) {
        fills.push_back(solidFill(f.argb == 0 ? 0xff000000 : f.argb));
        if (f.argb == 0) fills.back()->setFillKind(FillKind::Clip);
        fills.back()->prepare(&rasterizer);
        orders.push_back(f.order);
    }
    const int32_t corner = 300 * scale;
    const auto square = [&](int32_t from, int32_t to, std::unique_ptr<RColor> fill, uint32_t order) {
        fill->prepare(&rasterizer);
        fills.push_back(std::move(fill));
        orders.push_back(order);
        const SceneLine left{{corner + from, corner + from}, {corner + from, corner + to}, static_cast<int32_t>(fills.size() - 1)};
        add({left, {{corner + to, corner + from}, {corner + to, corner + to}, left.fill1}}, nullptr);
    };
    if (hiddenGradient) square(4, 12, gradientFill(), 1);
    square(0, 16, solidFill(0xff808080), 2);
    for (const auto& lines : scene.shapes) {
        const int32_t clip = scene.fills[static_cast<size_t>(lines[0].fill1)].clip;
        add(lines, clip < 0 ? nullptr : fills[static_cast<size_t>(clip)].get());
    }
    for (size_t i = 0; i < fills.size(); ++i) fills[i]->order = orders[i];
    rasterizer.paintAll();
    return surfaceArgb(*surface);
}

TEST(RasterizerCellsTest, EdgesGoingOnFromOthersResolveAsCoverageRunsDo) {
    for (const EdgeScene& scene : edgeScenes()) {
        for (const int32_t factor : {4, 8}) {
            SCOPED_TRACE(std::string(scene.name) + ", factor " + std::to_string(factor));
            const auto runs = paintEdgeScene(scene, factor, true, nullptr);
            ASSERT_EQ(paintEdgeScene(scene, factor, false, nullptr), runs);
            for (const int32_t workers : {1, 3}) {
                PooledRasterHost host(workers);
                ASSERT_EQ(paintEdgeScene(scene, factor, false, &host), runs) << workers << " workers";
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
