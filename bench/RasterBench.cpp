// The CPU rasteriser beside cairo (and pixman for blend modes) on the same scenes at 1024 x 768:
// polygons, stars, curves, 1,000 random curved shapes, a full-screen gradient and a rotated bilinear
// bitmap, 50 stroked polylines; ours single-threaded and banded over worker threads, at factor 4
// unless named.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <random>

#include "display/paths/EdgeSink.h"
#include "display/paths/StrokeBuilder.h"
#include "render/software/BitmapFill.h"
#include "render/software/BlendModes.h"
#include "render/software/GradientFill.h"
#include "tests/render/software/support/CairoOracle.h"
#include "tests/render/software/support/ThreadWorkerPool.h"

namespace {

using namespace lumio;
using namespace lumio::test;

constexpr int32_t kWidth = 1024, kHeight = 768;

std::vector<FilledPath> polygonScene() {
    std::vector<FilledPath> shapes;
    for (int i = 0; i < 12; ++i) {
        const double x = 60 + 80 * i, y = 100 + 40 * (i % 5);
        shapes.push_back({polygonPath({{x, y}, {x + 300, y + 80}, {x + 120, y + 420}, {x - 40, y + 260}}), 0xff2000c0u + 0x100000u * i});
        shapes.push_back({starPath(x + 100, y + 300, 180, 7, i % 2 == 0), 0xc0c00020u + 0x0a0000u * i});
    }
    return shapes;
}

std::vector<FilledPath> curvedShapes() {
    std::mt19937 random(42);
    std::uniform_real_distribution<double> x(0, kWidth), y(0, kHeight), r(4, 60);
    std::vector<FilledPath> shapes;
    for (int i = 0; i < 1000; ++i) {
        ScenePath path;
        const double cx = x(random), cy = y(random);
        path.moveTo(cx + r(random), cy);
        path.quadTo(cx + r(random), cy + r(random), cx, cy + r(random));
        path.quadTo(cx - r(random), cy + r(random), cx - r(random), cy);
        path.quadTo(cx - r(random), cy - r(random), cx, cy - r(random));
        path.quadTo(cx + r(random), cy - r(random), cx + r(random), cy);
        shapes.push_back({path, 0x80000000u | (static_cast<uint32_t>(random()) & 0xff00ff)});
    }
    return shapes;
}

// Paints `count` solid shapes over a white background, shape i in `colorOf(i)` (ARGB) with the
// edges `build(i, fill, edges)` adds; the edges are built inside the timing, as a frame would.
template <typename ColorOf, typename Build>
void paintSolidShapes(size_t count, BitmapSurface& surface, RasterHost* host, int32_t factor, ColorOf&& colorOf,
                      Build&& build) {
    Rasterizer rasterizer(host);
    rasterizer.setTarget(&surface, nullptr, factor);
    rasterizer.reset();
    const uint8_t white[3] = {255, 255, 255};
    rasterizer.setBackground(white, false);
    std::vector<std::unique_ptr<RColor>> fills;
    std::vector<REdgeList> edges(count);
    for (size_t i = 0; i < count; ++i) {
        auto fill = std::make_unique<RColor>();
        const uint32_t c = colorOf(i);
        fill->setSolid(nullptr, static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 24));
        fill->order = 1;
        fill->prepare(&rasterizer);
        build(i, fill.get(), edges[i]);
        rasterizer.addShapeEdges(edges[i].head(), fill.get());
        fills.push_back(std::move(fill));
    }
    rasterizer.paintAll();
}

void paintOurs(const std::vector<FilledPath>& shapes, BitmapSurface& surface, RasterHost* host, int32_t factor) {
    paintSolidShapes(
        shapes.size(), surface, host, factor, [&](size_t i) { return shapes[i].color; },
        [&](size_t i, RColor* fill, REdgeList& edges) { addPathEdges(shapes[i].path, factor, fill, edges); });
}

// cairo draws into one canvas kept from run to run, as ours draws into one surface: a new image
// per run would time the page faults of its memory.
void paintCairo(const std::vector<FilledPath>& shapes, CairoCanvas& canvas) {
    cairo_t* cr = canvas.context();
    cairoColor(cr, 0xffffffff);
    cairo_paint(cr);
    cairoFillShapes(cr, shapes, 4);
    cairo_surface_flush(cairo_get_target(cr));
}

PooledRasterHost& bandedHost() {
    static PooledRasterHost host(15);
    return host;
}

void runOurs(benchmark::State& state, const std::vector<FilledPath>& shapes) {
    auto surface = MemoryBitmapSurface::create(kWidth, kHeight, 2);
    RasterHost* host = state.range(1) ? &bandedHost() : nullptr;
    for (auto _ : state) paintOurs(shapes, *surface, host, static_cast<int32_t>(state.range(0)));
}

void BM_OursPolygons(benchmark::State& state) { runOurs(state, polygonScene()); }
void BM_CairoPolygons(benchmark::State& state) {
    const auto shapes = polygonScene();
    CairoCanvas canvas(kWidth, kHeight, std::nullopt);
    for (auto _ : state) paintCairo(shapes, canvas);
}
void BM_OursCurvedShapes(benchmark::State& state) { runOurs(state, curvedShapes()); }
void BM_CairoCurvedShapes(benchmark::State& state) {
    const auto shapes = curvedShapes();
    CairoCanvas canvas(kWidth, kHeight, std::nullopt);
    for (auto _ : state) paintCairo(shapes, canvas);
}

// 50 random polylines of 12 points each, 3 pixels wide, with round caps and joints.
struct Polyline {
    std::vector<std::pair<double, double>> points;
    uint32_t color;
};
std::vector<Polyline> polylines() {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, kWidth), y(0, kHeight), step(-80, 80);
    std::vector<Polyline> lines;
    for (int i = 0; i < 50; ++i) {
        Polyline line{{{x(random), y(random)}}, 0xff000000u | (static_cast<uint32_t>(random()) & 0xffffff)};
        for (int k = 1; k < 12; ++k) {
            line.points.push_back({std::clamp(line.points.back().first + step(random), 0.0, double{kWidth}),
                                   std::clamp(line.points.back().second + step(random), 0.0, double{kHeight})});
        }
        lines.push_back(line);
    }
    return lines;
}
constexpr double kPolylineWidth = 3;

// The stroke builder's outline edges into one shape's edge list, by the non-zero rule.
struct StrokeEdgeSink : EdgeSink {
    REdgeList& list;
    explicit StrokeEdgeSink(REdgeList& target) : list(target) {}
    void addEdge(const QuadCurve& curve, const EdgeStyle& style) override {
        list.addCurve(curve, style.fill0, style.fill1, EdgeRule::NonZero);
    }
};

void paintOursPolylines(const std::vector<Polyline>& lines, BitmapSurface& surface, RasterHost* host, int32_t factor) {
    const auto device = [factor](const std::pair<double, double>& p) {
        return SPOINT{static_cast<int32_t>(p.first * factor), static_cast<int32_t>(p.second * factor)};
    };
    paintSolidShapes(
        lines.size(), surface, host, factor, [&](size_t i) { return lines[i].color; },
        [&](size_t i, RColor* fill, REdgeList& edges) {
            StrokeEdgeSink sink(edges);
            StrokeBuilder stroke(sink, {.factor = factor}, line_flags::kJointRound, 10 * 256);
            stroke.setFill(fill);
            stroke.beginStroke(static_cast<int32_t>(kPolylineWidth * factor));
            for (size_t k = 1; k < lines[i].points.size(); ++k) {
                stroke.addCurve(curveFromLine(device(lines[i].points[k - 1]), device(lines[i].points[k])));
            }
            stroke.endStroke();
        });
}

void BM_OursStrokedPolylines(benchmark::State& state) {
    const auto lines = polylines();
    auto surface = MemoryBitmapSurface::create(kWidth, kHeight, 2);
    RasterHost* host = state.range(1) ? &bandedHost() : nullptr;
    for (auto _ : state) paintOursPolylines(lines, *surface, host, static_cast<int32_t>(state.range(0)));
}

void BM_CairoStrokedPolylines(benchmark::State& state) {
    const auto lines = polylines();
    CairoCanvas canvas(kWidth, kHeight, std::nullopt);
    cairo_t* cr = canvas.context();
    cairo_set_tolerance(cr, 0.001);
    cairo_set_line_width(cr, kPolylineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (auto _ : state) {
        cairoColor(cr, 0xffffffff);
        cairo_paint(cr);
        for (const Polyline& line : lines) {
            cairo_new_path(cr);
            cairo_move_to(cr, line.points[0].first, line.points[0].second);
            for (size_t k = 1; k < line.points.size(); ++k) cairo_line_to(cr, line.points[k].first, line.points[k].second);
            cairoColor(cr, line.color);
            cairo_stroke(cr);
        }
        cairo_surface_flush(cairo_get_target(cr));
    }
}

// A fill over the whole target, bounded by the target's sides.
void paintFullScreen(RColor& fill, BitmapSurface& surface, RasterHost* host, int32_t factor) {
    Rasterizer rasterizer(host);
    rasterizer.setTarget(&surface, nullptr, factor);
    rasterizer.setBitmapFlags(kBitmapFlagSmoothingAllowed);
    rasterizer.reset();
    fill.releaseCache();
    fill.order = 1;
    fill.prepare(&rasterizer);
    REdgeList edges;
    edges.addLine({0, 0}, {0, kHeight * factor}, &fill);
    edges.addLine({kWidth * factor, 0}, {kWidth * factor, kHeight * factor}, &fill);
    rasterizer.addShapeEdges(edges.head(), &fill);
    rasterizer.paintAll();
}

MATRIX gradientMatrix() { return fixedPlacement(0.05, 0.05, 30, 512, 384); }

void BM_OursGradient(benchmark::State& state) {
    auto surface = MemoryBitmapSurface::create(kWidth, kHeight, 2);
    GradientStops stops;
    stops.count = 3;
    stops.ratios = {0, 120, 255};
    stops.colors = {0xffff0000, 0xff00ff00, 0xff0000ff};
    RColor fill;
    fill.setGradient(ColorTransform{}, false, kSpreadReflect, 64, gradientMatrix(), stops);
    fill.data<GradientFill>().inverse = gradientDeviceInverse(gradientMatrix());
    RasterHost* host = state.range(1) ? &bandedHost() : nullptr;
    for (auto _ : state) paintFullScreen(fill, *surface, host, static_cast<int32_t>(state.range(0)));
}

void BM_CairoGradient(benchmark::State& state) {
    CairoCanvas canvas(kWidth, kHeight, std::nullopt);
    for (auto _ : state) {
        cairo_pattern_t* pattern = cairo_pattern_create_radial(0.25 * 16384, 0, 0, 0, 0, 16384);
        cairo_pattern_add_color_stop_rgb(pattern, 0, 1, 0, 0);
        cairo_pattern_add_color_stop_rgb(pattern, 120 / 256.0, 0, 1, 0);
        cairo_pattern_add_color_stop_rgb(pattern, 255 / 256.0, 0, 0, 1);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REFLECT);
        const MATRIX m = gradientMatrix();
        const MATRIX::FloatLinear l = m.linearAsFloat();
        cairo_matrix_t cm;
        cairo_matrix_init(&cm, l.a, l.b, l.c, l.d, m.tx, m.ty);
        cairo_matrix_invert(&cm);
        cairo_pattern_set_matrix(pattern, &cm);
        cairo_set_source(canvas.context(), pattern);
        cairo_paint(canvas.context());
        cairo_pattern_destroy(pattern);
        benchmark::DoNotOptimize(canvas.context());
    }
}

std::shared_ptr<BitmapStore> benchBitmap() {
    std::vector<uint32_t> argb(256 * 256);
    for (uint32_t i = 0; i < argb.size(); ++i) argb[i] = 0xff000000u | (i * 2654435761u >> 8);
    return BitmapStore::fromArgb(256, 256, argb.data(), false);
}

MATRIX bitmapMatrix() { return fixedPlacement(3.3, 3.3, 25, 300, -200); }

void BM_OursRotatedBitmap(benchmark::State& state) {
    auto surface = MemoryBitmapSurface::create(kWidth, kHeight, 2);
    RColor fill;
    fill.setBitmap(nullptr, benchBitmap(), bitmapMatrix(), false, true);
    fill.data<BitmapFill>().inverse = bitmapDeviceInverse(bitmapMatrix());
    RasterHost* host = state.range(1) ? &bandedHost() : nullptr;
    for (auto _ : state) paintFullScreen(fill, *surface, host, static_cast<int32_t>(state.range(0)));
}

void BM_CairoRotatedBitmap(benchmark::State& state) {
    const auto bitmap = benchBitmap();
    cairo_surface_t* image = cairo_image_surface_create_for_data(const_cast<uint8_t*>(bitmap->pixels), CAIRO_FORMAT_ARGB32,
                                                                 256, 256, 1024);
    CairoCanvas canvas(kWidth, kHeight, std::nullopt);
    for (auto _ : state) {
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
        const MATRIX m = bitmapMatrix();
        const MATRIX::FloatLinear l = m.linearAsFloat();
        cairo_matrix_t cm;
        cairo_matrix_init(&cm, l.a, l.b, l.c, l.d, m.tx, m.ty);
        cairo_matrix_invert(&cm);
        cairo_pattern_set_matrix(pattern, &cm);
        cairo_set_source(canvas.context(), pattern);
        cairo_paint(canvas.context());
        cairo_pattern_destroy(pattern);
    }
    cairo_surface_destroy(image);
}

void BM_OursMultiplyRun(benchmark::State& state) {
    std::vector<RPixel> src(kWidth, RPixel{40, 80, 120, 200}), dst(kWidth, RPixel{200, 100, 50, 255});
    for (auto _ : state) {
        for (int32_t y = 0; y < kHeight; ++y) blendRun(src.data(), dst.data(), kWidth, static_cast<uint8_t>(BlendMode::Multiply), false, nullptr);
        benchmark::DoNotOptimize(dst.data());
    }
}

void BM_PixmanMultiplyRun(benchmark::State& state) {
    std::vector<uint32_t> src(kWidth * kHeight, 0xc8785028), dst(kWidth * kHeight, 0xff3264c8);
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, src.data(), kWidth * 4);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, dst.data(), kWidth * 4);
    for (auto _ : state) pixman_image_composite32(PIXMAN_OP_MULTIPLY, s, nullptr, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    pixman_image_unref(s);
    pixman_image_unref(d);
}

// Arguments: factor, banded (0 single-threaded, 1 over the worker pool).
void factorsAndBanding(benchmark::internal::Benchmark* b) {
    b->ArgNames({"factor", "banded"})->Args({4, 0})->Args({4, 1})->Args({1, 0})->Args({16, 1})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_OursPolygons)->Apply(factorsAndBanding);
BENCHMARK(BM_CairoPolygons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursCurvedShapes)->Apply(factorsAndBanding);
BENCHMARK(BM_CairoCurvedShapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursGradient)->Apply(factorsAndBanding);
BENCHMARK(BM_CairoGradient)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursRotatedBitmap)->Apply(factorsAndBanding);
BENCHMARK(BM_CairoRotatedBitmap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursStrokedPolylines)->Apply(factorsAndBanding);
BENCHMARK(BM_CairoStrokedPolylines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursMultiplyRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanMultiplyRun)->Unit(benchmark::kMillisecond);

}  // namespace
