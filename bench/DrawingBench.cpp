// Drawing data of command lists beside cairo: 1,000 random closed paths of cubic curves, recorded
// once as Graphics calls; ours builds their edges and fill records (cubic flattening, edge
// splitting) and paints them with the CPU rasteriser at factor 4 (single-threaded and banded),
// cairo fills the same cubics into an ARGB32 surface. One frame per iteration, 1024 x 768.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <random>
#include <vector>

#include "display/drawing/DrawingEdges.h"
#include "display/drawing/GraphicsCalls.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/Rasterizer.h"
#include "tests/render/software/support/ThreadWorkerPool.h"

namespace {

using namespace lumio;

// Two benchmarks fill the same scene, which randomCubicShapes makes from a fixed seed, so
// geometry, colours and painting order agree. Ours reads it through recordedShapes, which keeps
// one command list for the whole process; cairo walks the plain vector. Scene, list, surface and
// workers are set up before the timed loops, so an iteration pays for edge building and painting,
// not for recording. Each iteration starts from a white background, as the surfaces are reused.
constexpr int32_t kDrawingWidth = 1024, kDrawingHeight = 768;

struct CubicShape {
    uint32_t color;
    double alpha;
    double start[2];
    std::vector<std::array<double, 6>> cubics;
};

std::vector<CubicShape> randomCubicShapes() {
    // The seed is constant, so each call returns the same shapes; the two benchmarks rely on this,
    // since they call it separately.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, kDrawingWidth), y(0, kDrawingHeight), r(-80, 80), a(0.3, 1);
    std::vector<CubicShape> shapes(1000);
    for (CubicShape& s : shapes) {
        s.color = static_cast<uint32_t>(random()) & 0xFFFFFF;
        s.alpha = a(random);
        const double cx = x(random), cy = y(random);
        s.start[0] = cx;
        s.start[1] = cy;
        double px = cx, py = cy;
        for (int i = 0; i < 3; ++i) {
            // The third curve ends at the start point, which closes the path. The other ends lie
            // within 80 of the start and control points within 80 of a curve end, so a shape
            // reaches at most 160 from its start and can cross the surface's border.
            const double ex = i == 2 ? cx : cx + r(random), ey = i == 2 ? cy : cy + r(random);
            s.cubics.push_back({px + r(random), py + r(random), ex + r(random), ey + r(random), ex, ey});
            px = ex;
            py = ey;
        }
    }
    return shapes;
}

GraphicsCommandList& recordedShapes() {
    // The library may call a benchmark function several times while it settles the iteration
    // count; the static list and its flag keep the shapes from being recorded again.
    static GraphicsCommandList list(nullptr);
    static bool recorded = false;
    if (!recorded) {
        for (const CubicShape& s : randomCubicShapes()) {
            (void)graphicsBeginFill(list, s.color, s.alpha);
            (void)graphicsMoveTo(list, s.start[0], s.start[1]);
            for (const auto& c : s.cubics) (void)graphicsCubicCurveTo(list, c[0], c[1], c[2], c[3], c[4], c[5]);
            (void)graphicsEndFill(list);
        }
        recorded = true;
    }
    return list;
}

void BM_OursCubicCommandList(benchmark::State& state) {
    GraphicsCommandList& list = recordedShapes();
    static test::PooledRasterHost bandedHost(7);
    auto surface = MemoryBitmapSurface::create(kDrawingWidth, kDrawingHeight, 2);
    for (auto _ : state) {
        // Argument 0 passes no host, so nothing is banded. Building the rasteriser is part of the
        // timed work.
        Rasterizer rasterizer(state.range(0) != 0 ? &bandedHost : nullptr);
        rasterizer.setTarget(surface.get(), nullptr, 4);
        rasterizer.reset();
        const uint8_t white[3] = {255, 255, 255};
        rasterizer.setBackground(white, false);
        DrawingContext context;
        context.matrix.form = MATRIX::kFloatForm;
        context.matrix.setValues(0, 0, 0.2, 0, 0, 0.2);
        context.rasterizer = &rasterizer;
        context.renderScale = 4;
        // The rasteriser is given the heads of lists held in data, so data has to stay in scope
        // until paintAll returns.
        DrawingData data;
        buildCommandEdges(list, context, {}, data);
        rasterizer.addShapeEdges(data.edges().head(), data.fillHead());
        rasterizer.paintAll();
        benchmark::DoNotOptimize(surface.get());
    }
}

void BM_CairoCubicShapes(benchmark::State& state) {
    const std::vector<CubicShape> shapes = randomCubicShapes();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kDrawingWidth, kDrawingHeight);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        // Cairo's default is the winding rule, which would fill self-overlapping paths
        // differently.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        for (const CubicShape& s : shapes) {
            cairo_move_to(cr, s.start[0], s.start[1]);
            for (const auto& c : s.cubics) cairo_curve_to(cr, c[0], c[1], c[2], c[3], c[4], c[5]);
            cairo_close_path(cr);
            // Splits 0xRRGGBB into fractions: 0x336699 gives 51, 102 and 153, so 0.2, 0.4 and 0.6.
            cairo_set_source_rgba(cr, ((s.color >> 16) & 255) / 255.0, ((s.color >> 8) & 255) / 255.0,
                                  (s.color & 255) / 255.0, s.alpha);
            // cairo_fill also clears the current path, so the next shape starts empty.
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(surface);
    }
    cairo_surface_destroy(surface);
}

}  // namespace

BENCHMARK(BM_OursCubicCommandList)->ArgName("banded")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoCubicShapes)->Unit(benchmark::kMillisecond);
