// The CPU rasteriser beside cairo (and pixman for blend modes) on the same scenes at 1024 x 768:
// polygons, stars, curves, 1,000 random curved shapes, a full-screen gradient and a rotated bilinear
// bitmap, 50 stroked polylines; ours single-threaded and banded over worker threads, at factor 4
// unless named.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include "bench/RasterScenes.h"
#include "render/software/BlendModes.h"
#include "tests/render/software/support/CairoOracle.h"
#include "tests/render/software/support/ThreadWorkerPool.h"

namespace {

using namespace lumio;
using namespace lumio::test;

// Scenes are built before the timed loop, and each iteration repaints the whole picture into a
// surface or canvas that is reused. Our runs take a factor and a banding flag: the flag picks
// either a null host or one shared worker host, which reaches the painter through SceneTarget. The
// cairo runs take no arguments, so one cairo figure serves as the yardstick for all of our
// variants of that scene. The multiply pair at the end skips scenes and blends flat pixel buffers.
constexpr int32_t kWidth = kSceneWidth, kHeight = kSceneHeight;

// Ours paints over a white background, as cairo's canvas is cleared to white, into one surface
// kept from run to run (the paint is the test support's, its edges built inside the timing).
SceneTarget overWhite(RasterHost* host, int32_t factor) {
    SceneTarget target;
    target.factor = factor;
    target.host = host;
    target.background = 0xffffff;
    return target;
}

// The painter asks for shapes by index through two callbacks, one for the colour and one for the
// edges. The factor goes both to the target and to the edge builder, and the two must agree, since
// edges are built for the factor they will be painted at.
void paintOurs(const std::vector<FilledPath>& shapes, BitmapSurface& surface, RasterHost* host, int32_t factor) {
    paintSolidShapes(
        shapes.size(), surface, overWhite(host, factor), [&](size_t i) { return shapes[i].color; },
        [&](size_t i, RColor* fill, REdgeList& edges) { addPathEdges(shapes[i].path, factor, fill, edges); });
}

// cairo draws into one canvas kept from run to run, as ours draws into one surface: a new image
// per run would time the page faults of its memory.
void paintCairo(const std::vector<FilledPath>& shapes, CairoCanvas& canvas) {
    cairo_t* cr = canvas.context();
    // Opaque white over the whole canvas wipes the previous iteration's picture, so every run
    // starts from the same background.
    cairoColor(cr, 0xffffffff);
    cairo_paint(cr);
    cairoFillShapes(cr, shapes, 4);
    // The flush makes cairo finish any drawing it has put off, so that work falls inside the
    // timing.
    cairo_surface_flush(cairo_get_target(cr));
}

PooledRasterHost& bandedHost() {
    // Built on first use and then shared by every banded run. The callers fetch it before their
    // timed loops, so its construction isn't measured.
    static PooledRasterHost host(15);
    return host;
}

void runOurs(benchmark::State& state, const std::vector<FilledPath>& shapes) {
    auto surface = MemoryBitmapSurface::create(kWidth, kHeight, 2);
    RasterHost* host = state.range(1) ? &bandedHost() : nullptr;
    for (auto _ : state) paintOurs(shapes, *surface, host, static_cast<int32_t>(state.range(0)));
}

// The temporary scene is bound to a const reference and lives until runOurs returns, which covers
// the whole timed loop.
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

void paintOursPolylines(const std::vector<Polyline>& lines, BitmapSurface& surface, RasterHost* host, int32_t factor) {
    // Strokes take the same route as fills: each polyline is turned into edges and painted as a
    // solid shape, so the stroking work is part of the time.
    paintSolidShapes(
        lines.size(), surface, overWhite(host, factor), [&](size_t i) { return lines[i].color; },
        [&](size_t i, RColor* fill, REdgeList& edges) { addPolylineEdges(lines[i], factor, fill, edges); });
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
    // Far finer than cairo's default tolerance of 0.1, so round joins and caps are flattened into
    // more, shorter segments. Painting and stroking leave these settings alone, so setting them
    // once before the loop is enough.
    cairo_set_tolerance(cr, 0.001);
    cairo_set_line_width(cr, kPolylineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (auto _ : state) {
        cairoColor(cr, 0xffffffff);
        cairo_paint(cr);
        for (const Polyline& line : lines) {
            cairo_new_path(cr);
            // Reading the first point without a check means every polyline in the scene must hold
            // at least one.
            cairo_move_to(cr, line.points[0].first, line.points[0].second);
            for (size_t k = 1; k < line.points.size(); ++k) cairo_line_to(cr, line.points[k].first, line.points[k].second);
            cairoColor(cr, line.color);
            cairo_stroke(cr);
        }
        cairo_surface_flush(cairo_get_target(cr));
    }
}

void BM_OursGradient(benchmark::State& state) {
    auto surface = MemoryBitmapSurface::create(kWidth, kHeight, 2);
    RColor fill;
    setSceneGradient(fill);
    RasterHost* host = state.range(1) ? &bandedHost() : nullptr;
    for (auto _ : state) paintFullScreen(fill, *surface, host, static_cast<int32_t>(state.range(0)));
}

void BM_CairoGradient(benchmark::State& state) {
    CairoCanvas canvas(kWidth, kHeight, std::nullopt);
    for (auto _ : state) {
        // The inner circle has radius 0 at x = 4096, a quarter of the outer radius of 16384, so
        // the gradient's focus sits off centre.
        cairo_pattern_t* pattern = cairo_pattern_create_radial(0.25 * 16384, 0, 0, 0, 0, 16384);
        cairo_pattern_add_color_stop_rgb(pattern, 0, 1, 0, 0);
        cairo_pattern_add_color_stop_rgb(pattern, 120 / 256.0, 0, 1, 0);
        // 255 / 256 falls just short of 1, so blue holds over the last sliver before the pattern
        // reflects. The middle stop, 120 / 256, lies at 0.46875.
        cairo_pattern_add_color_stop_rgb(pattern, 255 / 256.0, 0, 0, 1);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REFLECT);
        const MATRIX m = gradientMatrix();
        const MATRIX::FloatLinear l = m.linearAsFloat();
        cairo_matrix_t cm;
        cairo_matrix_init(&cm, l.a, l.b, l.c, l.d, m.tx, m.ty);
        // Cairo's pattern matrix maps from the canvas back to the pattern, the reverse of the
        // scene's matrix. With a scene matrix that doubles sizes, the pattern matrix must halve
        // them.
        cairo_matrix_invert(&cm);
        cairo_pattern_set_matrix(pattern, &cm);
        cairo_set_source(canvas.context(), pattern);
        cairo_paint(canvas.context());
        // The context holds its own reference to its source, so this drops only the local one and
        // the pattern lives until another source replaces it.
        cairo_pattern_destroy(pattern);
        benchmark::DoNotOptimize(canvas.context());
    }
}

void BM_OursRotatedBitmap(benchmark::State& state) {
    auto surface = MemoryBitmapSurface::create(kWidth, kHeight, 2);
    RColor fill;
    setSceneBitmap(fill, sceneBitmap());
    RasterHost* host = state.range(1) ? &bandedHost() : nullptr;
    for (auto _ : state) paintFullScreen(fill, *surface, host, static_cast<int32_t>(state.range(0)));
}

void BM_CairoRotatedBitmap(benchmark::State& state) {
    const auto bitmap = sceneBitmap();
    // Cairo uses these pixels in place without copying, so bitmap must outlive the image; it is
    // declared before the canvas and therefore destroyed after it. The cast is needed because
    // cairo takes a mutable pointer, though the image is only read as a source here. The row
    // stride is 256 pixels of 4 bytes, 1024.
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
        // One row is blended 768 times, which makes 786432 pixels per iteration, as many as
        // pixman's full image. The destination carries over from one pass to the next.
        for (int32_t y = 0; y < kHeight; ++y) blendRun(src.data(), dst.data(), kWidth, static_cast<uint8_t>(BlendMode::Multiply), false, nullptr);
        benchmark::DoNotOptimize(dst.data());
    }
}

void BM_PixmanMultiplyRun(benchmark::State& state) {
    // The same colours as in our run: on a little-endian machine 0xc8785028 lies in memory as 40,
    // 80, 120, 200 and 0xff3264c8 as 200, 100, 50, 255. Pixman works directly on these vectors, so
    // they must outlive both images.
    std::vector<uint32_t> src(kWidth * kHeight, 0xc8785028), dst(kWidth * kHeight, 0xff3264c8);
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, src.data(), kWidth * 4);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, dst.data(), kWidth * 4);
    for (auto _ : state) pixman_image_composite32(PIXMAN_OP_MULTIPLY, s, nullptr, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    pixman_image_unref(s);
    pixman_image_unref(d);
}

// Arguments: factor, banded (0 single-threaded, 1 over the worker pool).
void factorsAndBanding(benchmark::internal::Benchmark* b) {
    // Factor 4 runs both ways; factor 1 runs only single-threaded and factor 16 only banded.
    b->ArgNames({"factor", "banded"})->Args({4, 0})->Args({4, 1})->Args({1, 0})->Args({16, 1})->Unit(benchmark::kMillisecond);
}

// Our scene benchmarks read both arguments through state.range, so each must be registered with
// Apply; the cairo and multiply runs read none.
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
