// Graphics.drawGraphicsData of 10,000 drawing objects (solid fills, strokes and paths in turn) from
// compiled script (bench/graphics_data_bench/drawing.ls) beside the same drawing made by compiled
// script calling beginFill, lineStyle and drawPath directly with the same values, one run each, in a
// player's VM. Goal: the drawing data within 1.5x of the direct calls.
#include <benchmark/benchmark.h>

#include "bench/CompiledScriptScene.h"
#include "platform/gc/EnterFrame.h"
#include "platform/gc/GCOwnerScope.h"

namespace vexcore::aot {
const CompiledBlock& compiledBlock_graphics_data_bench_drawing();
}  // namespace vexcore::aot

namespace {

// Runs the named script function as the benchmark's step, inside the heap; the scene is made once.
void runDrawing(benchmark::State& state, const char* function) {
    pelgc::GC& gc = lumio::bench::compiledSceneHeap();
    const bool ran = pelgc::runInsideHeap([&] {
        const pelgc::GCOwnerScope scope(&gc);
        static lumio::bench::CompiledScriptScene* scene = nullptr;
        static bool started = false;
        if (scene == nullptr) {
            scene = new lumio::bench::CompiledScriptScene();
            started = scene->start(gc, vexcore::aot::compiledBlock_graphics_data_bench_drawing()) &&
                      scene->call("prepare");
        }
        if (!started) {
            state.SkipWithError("the drawing script did not start");
            return;
        }
        for (auto _ : state) {
            if (!scene->call(function)) state.SkipWithError("the drawing failed");
        }
    });
    if (!ran) state.SkipWithError("the heap could not be entered");
}

void BM_DrawGraphicsData10000(benchmark::State& state) { runDrawing(state, "drawFromData"); }
BENCHMARK(BM_DrawGraphicsData10000)->Unit(benchmark::kMillisecond);

void BM_DirectGraphicsCalls10000(benchmark::State& state) { runDrawing(state, "drawDirectly"); }
BENCHMARK(BM_DirectGraphicsCalls10000)->Unit(benchmark::kMillisecond);

}  // namespace
