// Graphics.drawGraphicsData of 10,000 drawing objects (solid fills, strokes and paths in turn) from
// compiled script (bench/graphics_data_bench/drawing.ls) beside the same drawing made by compiled
// script calling beginFill, lineStyle and drawPath directly with the same values, one run each, in a
// player's VM. Goal: the drawing data within 1.5x of the direct calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <span>

#include "api_glue.h"
#include "builtin_glue.h"
#include "platform/gc/EnterFrame.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/GCOwnerScope.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/vm/CorePlayerVmOwner.h"
#include "player/vm/PlayerMovieContent.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/aot/AotBlock.h"
#include "vm/core/ScriptObject.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore::aot {
const CompiledBlock& compiledBlock_builtin();
const CompiledBlock& compiledBlock_api();
const CompiledBlock& compiledBlock_graphics_data_bench_drawing();
}  // namespace vexcore::aot

namespace {

pelgc::GC& drawingBenchHeap() {
    static pelgc::GC* gc = [] {
        pelgc::GCHeap::initInstanceLock();
        return new pelgc::GC(*pelgc::GCHeap::init(pelgc::GCHeapSettings{}), pelgc::GCConfig{});
    }();
    return *gc;
}

// A player with the engine's compiled blocks and the benchmark's block run, its drawing prepared.
class DrawingScene {
public:
    [[nodiscard]] bool start(pelgc::GC& gc) {
        static lumio::ProcessGlobals globals;
        player_ = std::make_unique<lumio::CorePlayer>(globals, gc, nullptr);
        owner_ = std::make_unique<lumio::CorePlayerVmOwner>(*player_);
        const lumio::EngineBlocks blocks{&vexcore::glue::builtinGlue(), &vexcore::glue::apiGlue(),
                                         &vexcore::aot::compiledBlock_builtin(), &vexcore::aot::compiledBlock_api()};
        lumio::PlayerVmCore::StartResult started = lumio::PlayerVmCore::create(*owner_, &gc, blocks, {});
        if (started.core == nullptr) return false;
        core_ = started.core.get();
        player_->setContent(std::make_unique<lumio::PlayerMovieContent>(*player_, core_, "bench.lmv"));
        player_->setVm(std::move(started.core));
        const vexcore::aot::CompiledBlock& block = vexcore::aot::compiledBlock_graphics_data_bench_drawing();
        const std::span<const uint8_t> bytes(block.record->blockBytes, block.record->blockLength);
        return core_->runBlock(bytes, &block, &global_) == nullptr && call("prepare");
    }

    [[nodiscard]] bool call(const char* name) {
        const vexcore::Atom function =
            core_->engineToplevel()->getPublicProperty(global_->toAtom(), core_->internConstantStringLatin1(name));
        if (!vexcore::isObjectAtom(function)) return false;
        vexcore::Atom argv[1] = {global_->toAtom()};
        return core_->runScriptEntry([&] { (void)vexcore::atomObject(function)->call(0, argv); }) == nullptr;
    }

private:
    std::unique_ptr<lumio::CorePlayer> player_;
    std::unique_ptr<lumio::CorePlayerVmOwner> owner_;
    lumio::PlayerVmCore* core_ = nullptr;
    vexcore::ScriptObject* global_ = nullptr;
};

// Runs the named script function as the benchmark's step, inside the heap; the scene is made once.
void runDrawing(benchmark::State& state, const char* function) {
    pelgc::GC& gc = drawingBenchHeap();
    const bool ran = pelgc::runInsideHeap([&] {
        const pelgc::GCOwnerScope scope(&gc);
        static DrawingScene* scene = nullptr;
        static bool started = false;
        if (scene == nullptr) {
            scene = new DrawingScene();
            started = scene->start(gc);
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
