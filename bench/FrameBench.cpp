// The stage window's frame at 1024 x 768, factor 4: 200 moving sprites, a frame whose changes cover
// 5% of the stage, a full repaint of the same scene, and cairo redrawing the whole scene. The goal:
// the 5% frame costs at most 15% of a full repaint, and the full repaint beats cairo. Beside them, the
// hand-off alone of a banded paint: an empty job posted to each band worker and waited for, which the
// 5% frame pays in full on the worker threads, as its area is large enough to be cut into a band per
// worker.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <random>

#include "render/software/RasterTables.h"
#include "tests/render/software/support/CairoOracle.h"
#include "tests/render/software/support/ThreadWorkerPool.h"
#include "tests/render/window/support/StandInTree.h"
#include "tests/render/window/support/WindowFakes.h"

namespace {

using namespace lumio;
using namespace lumio::test;

constexpr int32_t kFrameBenchWidth = 1024, kFrameBenchHeight = 768;
constexpr int32_t kSprites = 200;
// The block whose sprites move in the 5% frame: 256 x 154 pixels, 5% of the stage.
constexpr double kBlockWidth = 256, kBlockHeight = 154;

// The player's band workers: up to 15 threads.
PooledRasterHost& frameBenchWorkers() {
    static PooledRasterHost host(15);
    return host;
}

// A window with 200 sprites (a disc and a triangle each) placed at random, painted on the calling
// thread alone or in bands over the worker pool.
struct FrameBenchStage {
    explicit FrameBenchStage(bool banded)
        : context(kFrameBenchWidth, kFrameBenchHeight), window(&player, banded ? &frameBenchWorkers() : nullptr) {
        window.setTree(&tree);
        window.setView(&view);
        window.setDisplayContext(&context);
        window.bindRootPlayer();
        window.setBackgroundColor(0xf4f0e8, -1);
        window.setStageMatrix({0, kFrameBenchWidth * 20, 0, kFrameBenchHeight * 20}, view.viewRect(), 2,
                              kScaleModeShowAll);
        std::mt19937 random(11);
        std::uniform_real_distribution<double> x(0, kFrameBenchWidth - 40), y(0, kFrameBenchHeight - 40);
        for (int i = 0; i < kSprites; ++i) {
            StandInNode& sprite = tree.add();
            const uint32_t color = 0xff000000u | (static_cast<uint32_t>(random()) & 0xffffff);
            sprite.shapes.push_back({ellipsePath(16, 16, 15, 12), color});
            sprite.shapes.push_back({polygonPath({{4, 30}, {34, 22}, {20, 38}}), 0xb0000000u | (color ^ 0xffffff)});
            // Every tenth sprite sits in the block that moves.
            if (i % 10 == 0) {
                sprite.moveTo(std::fmod(x(random), kBlockWidth - 40), std::fmod(y(random), kBlockHeight - 40));
            } else {
                sprite.moveTo(x(random), y(random));
            }
            positions.push_back({sprite.matrix.tx / 20.0, sprite.matrix.ty / 20.0});
        }
        frame();
    }
    void frame() {
        window.requestCalc();
        window.render();
        window.clearCompositorDirty();
    }
    // Jiggles the sprites of the block by a pixel and back.
    void moveBlock(int32_t step) {
        for (int i = 0; i < kSprites; i += 10) {
            tree.node(static_cast<size_t>(i)).moveTo(positions[static_cast<size_t>(i)].first + (step & 1),
                                                     positions[static_cast<size_t>(i)].second);
        }
    }

    FakePlayer player;
    FakeView view{{0, kFrameBenchWidth, 0, kFrameBenchHeight}};
    FakeContext context;
    StandInTree tree;
    DisplayList window;
    std::vector<std::pair<double, double>> positions;
};

void BM_FivePercentFrame(benchmark::State& state) {
    FrameBenchStage stage(state.range(0) != 0);
    int32_t step = 0;
    int64_t painted = 0;
    for (auto _ : state) {
        stage.moveBlock(++step);
        stage.window.requestCalc();
        stage.window.render();
        for (int32_t i = 0; i < stage.window.compositorDirty().count(); ++i) {
            painted += rectArea(stage.window.compositorDirty().rect(i));
        }
        stage.window.clearCompositorDirty();
    }
    state.counters["painted_share"] =
        static_cast<double>(painted) / static_cast<double>(state.iterations()) / (kFrameBenchWidth * kFrameBenchHeight);
}
BENCHMARK(BM_FivePercentFrame)->ArgName("banded")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FullRepaint(benchmark::State& state) {
    FrameBenchStage stage(state.range(0) != 0);
    for (auto _ : state) {
        stage.window.invalidateAll();
        stage.window.render();
        stage.window.clearCompositorDirty();
    }
}
BENCHMARK(BM_FullRepaint)->ArgName("banded")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BandHandOff(benchmark::State& state) {
    RasterWorkerPool* pool = frameBenchWorkers().workerPool();
    RasterWorker* threads[kMaxRasterWorkers];
    const int32_t acquired = pool->acquireWorkers(kMaxRasterWorkers, threads);
    for (auto _ : state) {
        for (int32_t i = 0; i < acquired; ++i) threads[i]->start([] {});
        for (int32_t i = 0; i < acquired; ++i) threads[i]->waitUntilDone();
    }
    pool->releaseWorkers(threads, acquired);
    state.counters["workers"] = acquired;
}
BENCHMARK(BM_BandHandOff)->Unit(benchmark::kMillisecond);

void BM_CairoFullRedraw(benchmark::State& state) {
    FrameBenchStage stage(false);
    const std::vector<FilledPath> paths = devicePaths(stage.tree.nodes(), stage.window.stageMatrix(), 4);
    CairoCanvas canvas(kFrameBenchWidth, kFrameBenchHeight, 0xf4f0e8);
    cairo_t* cr = canvas.context();
    for (auto _ : state) {
        cairoColor(cr, 0xfff4f0e8);
        cairo_paint(cr);
        for (const FilledPath& shape : paths) {
            cairo_new_path(cr);
            cairoPath(cr, shape.path);
            cairoColor(cr, shape.color);
            cairo_fill(cr);
        }
        cairo_surface_flush(cairo_get_target(cr));
    }
}
BENCHMARK(BM_CairoFullRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
