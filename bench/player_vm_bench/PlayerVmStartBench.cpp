// Start-up to a ready core, one run each: a player's VM core (its constant strings, the builtin and
// API blocks bound to their compiled code, the API classes resolved) beside lsrun's core loading the
// same compiled blocks and resolving the same classes. Goal: the player's core at most 1.25x lsrun's.
// Beside them, the cost of one outermost script entry into a ready core on the main thread (an empty
// body: the try frame, the stack base, the exit).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string_view>

#include "api_glue.h"
#include "builtin_glue.h"
#include "platform/gc/EnterFrame.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/GCOwnerScope.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "tools/lsbuild/CompiledHost.h"
#include "tools/lsrun/LsrunCore.h"
#include "vm/aot/AotBlock.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/TryFrame.h"

namespace vexcore::aot {
const CompiledBlock& compiledBlock_builtin();
const CompiledBlock& compiledBlock_api();
}  // namespace vexcore::aot

namespace {

void initHeap() {
    static const bool ready = [] {
        pelgc::GCHeap::initInstanceLock();
        (void)pelgc::GCHeap::init(pelgc::GCHeapSettings{});
        return true;
    }();
    (void)ready;
}

// A player that is not the main player, so no watchdog thread starts (lsrun's core has none either).
class BenchOwner final : public lumio::PlayerVmOwner {
public:
    void traceLine(std::string_view /*line*/) override {}
    [[nodiscard]] int32_t apiVersion() const override { return vexcore::ApiVersions::kHighestVersion; }
    [[nodiscard]] bool isMainPlayer() const override { return false; }
    [[nodiscard]] uint32_t scriptTimeLimitMillis() const override { return 15000; }
    [[nodiscard]] bool watchdogSuspended() const override { return false; }
};

void PlayerVmCoreStart(benchmark::State& state) {
    initHeap();
    BenchOwner owner;
    const lumio::EngineBlocks blocks{&vexcore::glue::builtinGlue(), &vexcore::glue::apiGlue(),
                                     &vexcore::aot::compiledBlock_builtin(), &vexcore::aot::compiledBlock_api()};
    for (auto _ : state) {
        const bool ran = pelgc::runInsideHeap([&] {
            auto* gc = new pelgc::GC(*pelgc::GCHeap::instance(), pelgc::GCConfig{});
            {
                const pelgc::GCOwnerScope scope(gc);
                lumio::PlayerVmCore::StartResult started = lumio::PlayerVmCore::create(owner, gc, blocks, {});
                if (started.core == nullptr) std::abort();
            }
            delete gc;
        });
        if (!ran) std::abort();
    }
}

void LsrunCoreStart(benchmark::State& state) {
    initHeap();
    const lumio::lsbuild::CompiledBlockSource source({});
    lumio::lsrun::LsrunOptions options;
    options.sampler = false;
    for (auto _ : state) {
        (void)lumio::lsrun::withLsrunCore(options, [&](lumio::lsrun::LsrunCore& core) {
            lumio::lsrun::LsrunCodeContext context(core.defaultCompatibilityFlags());
            (void)vexcore::catchScriptException(
                core,
                [&] {
                    source.loadBuiltinPool(core);
                    vexcore::Toplevel* toplevel =
                        core.initBuiltinClasses([](vexcore::DomainEnv*, const vexcore::CompatibilityFlags* flags) {
                            return std::make_unique<lumio::lsrun::LsrunCodeContext>(flags);
                        });
                    vexcore::ScriptEnv* api = source.prepareEngineBlock(core, toplevel, context, vexcore::glue::apiGlue());
                    api->initGlobal();
                    core.engineHost().apiClasses().resolve(*toplevel, api->blockEnv());
                },
                [](vexcore::ScriptException*) { std::abort(); });
        });
    }
}

void PlayerVmScriptEntry(benchmark::State& state) {
    initHeap();
    BenchOwner owner;
    const lumio::EngineBlocks blocks{&vexcore::glue::builtinGlue(), &vexcore::glue::apiGlue(),
                                     &vexcore::aot::compiledBlock_builtin(), &vexcore::aot::compiledBlock_api()};
    const bool ran = pelgc::runInsideHeap([&] {
        auto* gc = new pelgc::GC(*pelgc::GCHeap::instance(), pelgc::GCConfig{});
        {
            const pelgc::GCOwnerScope scope(gc);
            lumio::PlayerVmCore::StartResult started = lumio::PlayerVmCore::create(owner, gc, blocks, {});
            if (started.core == nullptr) std::abort();
            int entered = 0;
            for (auto _ : state) {
                (void)vexcore::catchScriptException(
                    *started.core, [&] { benchmark::DoNotOptimize(++entered); },
                    [](vexcore::ScriptException*) { std::abort(); });
            }
        }
        delete gc;
    });
    if (!ran) std::abort();
}

BENCHMARK(PlayerVmScriptEntry)->Unit(benchmark::kNanosecond);

// One run each: start-up happens once per process in the product.
BENCHMARK(PlayerVmCoreStart)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LsrunCoreStart)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
