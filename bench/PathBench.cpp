#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "display/paths/EdgePathReader.h"
#include "display/paths/StrokeBuilder.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/RColor.h"
#include "render/software/REdgeList.h"
#include "render/software/Rasterizer.h"

#if defined(LUMIO_HAVE_CAIRO)
#include <cairo.h>
#endif

// Vector path costs: stroking 50 polylines on a 1024×768 stage at supersampling factor 4 (our
// outline builder into the rasteriser's edge list, then also painted single-threaded by the
// rasteriser, beside cairo stroking the same polylines into an image), and rebuilding paths from
// 10,000 captured edges.

namespace {

using namespace lumio;

constexpr int kPolylines = 50;
constexpr int kPointsPerPolyline = 24;
constexpr int kFactor = 4;
constexpr double kLineWidthPixels = 4.0;

// Polylines in device pixels, the same for every run.
const std::vector<std::vector<std::pair<double, double>>>& polylines() {
    static const auto lines = [] {
        std::mt19937 random(5);
        std::uniform_real_distribution<double> x(0, 1024), y(0, 768), step(-60, 60);
        std::vector<std::vector<std::pair<double, double>>> out(kPolylines);
        for (auto& line : out) {
            double px = x(random), py = y(random);
            for (int i = 0; i < kPointsPerPolyline; ++i) {
                line.emplace_back(px, py);
                px += step(random);
                py += step(random);
            }
        }
        return out;
    }();
    return lines;
}

struct EdgeListSink : EdgeSink {
    REdgeList& list;
    explicit EdgeListSink(REdgeList& target) : list(target) {}
    void addEdge(const QuadCurve& curve, const EdgeStyle& style) override {
        list.addCurve(curve, style.fill0, style.fill1, EdgeRule::NonZero);
    }
};

void addOutlines(REdgeList& edges, RColor* fill, uint16_t lineFlags) {
    EdgeListSink sink(edges);
    StrokeBuilder builder(sink, {.factor = kFactor}, lineFlags, 768);
    builder.setFill(fill);
    for (const auto& line : polylines()) {
        builder.beginStroke(static_cast<int32_t>(kLineWidthPixels * kFactor));
        SPOINT previous{};
        for (size_t i = 0; i < line.size(); ++i) {
            const SPOINT p{static_cast<int32_t>(line[i].first * kFactor), static_cast<int32_t>(line[i].second * kFactor)};
            if (i > 0) builder.addCurve(curveFromLine(previous, p));
            previous = p;
        }
        builder.endStroke();
    }
}

// The edge list is reused from run to run, as a render target keeps its own.
void strokeOutlines(benchmark::State& state, uint16_t lineFlags) {
    REdgeList edges;
    for (auto _ : state) {
        edges.clear();
        addOutlines(edges, reinterpret_cast<RColor*>(16), lineFlags);
        benchmark::DoNotOptimize(edges.size());
    }
}

void strokePaint(benchmark::State& state, uint16_t lineFlags) {
    auto surface = MemoryBitmapSurface::create(1024, 768, 2);
    Rasterizer rasterizer;
    rasterizer.setTarget(surface.get(), nullptr, kFactor);
    REdgeList edges;
    for (auto _ : state) {
        rasterizer.reset();
        RColor fill;
        fill.setSolid(nullptr, 50, 100, 200, 255);
        fill.order = 1;
        fill.prepare(&rasterizer);
        edges.clear();
        addOutlines(edges, &fill, lineFlags);
        rasterizer.addShapeEdges(edges.head(), &fill);
        rasterizer.paintAll();
    }
}

constexpr uint16_t kRound = line_flags::kJointRound;
constexpr uint16_t kMiterSquare = line_flags::kJointMiter | line_flags::kCapsSquare;
void BM_StrokeOutlinesRound(benchmark::State& state) { strokeOutlines(state, kRound); }
void BM_StrokeOutlinesMiter(benchmark::State& state) { strokeOutlines(state, kMiterSquare); }
void BM_StrokePaintRound(benchmark::State& state) { strokePaint(state, kRound); }
void BM_StrokePaintMiter(benchmark::State& state) { strokePaint(state, kMiterSquare); }
BENCHMARK(BM_StrokeOutlinesRound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrokeOutlinesMiter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrokePaintRound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrokePaintMiter)->Unit(benchmark::kMicrosecond);

#if defined(LUMIO_HAVE_CAIRO)
void cairoStroke(benchmark::State& state, cairo_line_join_t join, cairo_line_cap_t cap) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.8, 1.0);
    cairo_set_line_width(cr, kLineWidthPixels);
    cairo_set_line_join(cr, join);
    cairo_set_line_cap(cr, cap);
    cairo_set_miter_limit(cr, 3.0);
    for (auto _ : state) {
        for (const auto& line : polylines()) {
            cairo_move_to(cr, line[0].first, line[0].second);
            for (size_t i = 1; i < line.size(); ++i) cairo_line_to(cr, line[i].first, line[i].second);
            cairo_stroke(cr);
        }
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
void BM_CairoStrokeRound(benchmark::State& state) { cairoStroke(state, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_CAP_ROUND); }
void BM_CairoStrokeMiter(benchmark::State& state) { cairoStroke(state, CAIRO_LINE_JOIN_MITER, CAIRO_LINE_CAP_SQUARE); }
BENCHMARK(BM_CairoStrokeRound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoStrokeMiter)->Unit(benchmark::kMicrosecond);
#endif

// A grid of cells, each its own fill, every inner edge shared by two fills: about 10,000 edges.
struct CellGrid {
    static constexpr int kCells = 70;
    std::vector<CapturedEdge> edges;
    std::vector<OrderedFill> fills;

    CellGrid() {
        auto cell = [](int row, int column) -> RColor* {
            if (row < 0 || column < 0 || row >= kCells || column >= kCells) return nullptr;
            return reinterpret_cast<RColor*>(static_cast<uintptr_t>(16 * (1 + row * kCells + column)));
        };
        for (int row = 0; row < kCells; ++row) {
            for (int column = 0; column < kCells; ++column) fills.push_back({cell(row, column), row * kCells + column});
        }
        auto line = [](SPOINT a, SPOINT b, RColor* f0, RColor* f1) {
            return CapturedEdge{a, {(a.x + b.x) >> 1, (a.y + b.y) >> 1}, b, true, f0, f1};
        };
        for (int row = 0; row <= kCells; ++row) {
            for (int column = 0; column < kCells; ++column) {
                edges.push_back(line({column * 200, row * 200}, {column * 200 + 200, row * 200}, cell(row, column),
                                     cell(row - 1, column)));
            }
        }
        for (int column = 0; column <= kCells; ++column) {
            for (int row = 0; row < kCells; ++row) {
                edges.push_back(line({column * 200, row * 200}, {column * 200, row * 200 + 200}, cell(row, column - 1),
                                     cell(row, column)));
            }
        }
    }
};

void BM_ReadBack10000Edges(benchmark::State& state) {
    static const CellGrid grid;
    for (auto _ : state) {
        EdgePathReader reader{MATRIX{}};
        reader.collectEdges(grid.edges, grid.fills);
        RebuiltPaths out;
        reader.readPaths(out);
        benchmark::DoNotOptimize(out.commands.size());
    }
    state.counters["edges"] = static_cast<double>(grid.edges.size());
}
BENCHMARK(BM_ReadBack10000Edges)->Unit(benchmark::kMillisecond);

}  // namespace
