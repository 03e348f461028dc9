// One event to 1, 8 and 64 compiled listeners (a typed creation call: the event is made, run through
// the target phase and dropped) of a dispatcher held by the native stack only and of one held by a
// script variable, beside a C++ loop over as many std::function callbacks and Node.js's
// EventTarget with as many listeners (dispatch_bench.js); and a creation call that nobody listens to,
// which must make nothing.
#include <benchmark/benchmark.h>

#include <chrono>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "api_glue.h"
#include "lsrun_glue.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCAllocationCounter.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "player/core/EngineHost.h"
#include "api/events/EventDispatcherObject.h"
#include "tools/lsbuild/CompiledHost.h"
#include "tools/lsrun/LsrunCore.h"
#include "tools/lsrun/LsrunEventHost.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/TryFrame.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore::aot {
const CompiledBlock& compiledBlock_events_bench_listeners();
}

namespace {

using lumio::lsrun::LsrunCore;
using vexcore::EventDispatcherObject;

// Runs body with a dispatcher that has count compiled listeners, in a core over the compiled engine
// blocks and the listener block; a script variable holds the dispatcher too when scriptHeld.
void withDispatcher(int count, bool scriptHeld, const std::function<void(LsrunCore&, EventDispatcherObject&)>& body) {
    static const bool heapReady = [] {
        pelgc::GCHeap::initInstanceLock();
        (void)pelgc::GCHeap::init(pelgc::GCHeapSettings{});
        return true;
    }();
    (void)heapReady;
    lumio::lsrun::LsrunOptions options;
    options.sampler = false;
    const lumio::lsbuild::CompiledBlockSource source({&vexcore::aot::compiledBlock_events_bench_listeners()});
    const std::vector<uint8_t> bytes = lumio::lsbuild::blockBytes({&vexcore::aot::compiledBlock_events_bench_listeners()})[0];
    (void)lumio::lsrun::withLsrunCore(options, [&](LsrunCore& core) {
        lumio::lsrun::LsrunCodeContext context(core.defaultCompatibilityFlags());
        lumio::lsrun::LsrunEventHost events(core);
        (void)vexcore::catchScriptException(
            core,
            [&] {
                source.loadBuiltinPool(core);
                vexcore::Toplevel* toplevel =
                    core.initBuiltinClasses([](vexcore::DomainEnv*, const vexcore::CompatibilityFlags* flags) {
                        return std::make_unique<lumio::lsrun::LsrunCodeContext>(flags);
                    });
                source.prepareEngineBlock(core, toplevel, context, vexcore::glue::lsrunGlue())->initGlobal();
                vexcore::ScriptEnv* api = source.prepareEngineBlock(core, toplevel, context, vexcore::glue::apiGlue());
                api->initGlobal();
                core.engineHost().apiClasses().resolve(*toplevel, api->blockEnv());
                vexcore::ScriptObject* global = source.prepareProgramBlock(core, toplevel, context, bytes)->initGlobal();
                const vexcore::Atom make =
                    toplevel->getPublicProperty(global->toAtom(), core.internConstantStringLatin1("dispatcherWith"));
                vexcore::Atom argv[3] = {global->toAtom(), core.intToAtom(count),
                                         vexcore::atomFromBool(scriptHeld)};
                auto* dispatcher =
                    static_cast<EventDispatcherObject*>(vexcore::atomObject(vexcore::atomObject(make)->call(2, argv)));
                body(core, *dispatcher);
            },
            [&](vexcore::ScriptException*) { std::abort(); });
    });
}

// The counter every variant reports alike, Node's too: plain nanoseconds per listener call, from the
// wall time of the timed loop.
void setNanosecondsPerListener(benchmark::State& state, std::chrono::steady_clock::duration elapsed, int count) {
    const double nanoseconds = std::chrono::duration<double, std::nano>(elapsed).count();
    state.counters["ns_per_listener"] = nanoseconds / (static_cast<double>(state.iterations()) * count);
}

void dispatchToCompiledListeners(benchmark::State& state, bool scriptHeld) {
    const int count = static_cast<int>(state.range(0));
    withDispatcher(count, scriptHeld, [&](LsrunCore& core, EventDispatcherObject& dispatcher) {
        vexcore::String* tick = core.internConstantStringLatin1("tick");
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) benchmark::DoNotOptimize(dispatcher.dispatchSimpleEvent(tick, false, false));
        setNanosecondsPerListener(state, std::chrono::steady_clock::now() - start, count);
    });
}

// Held by the native stack only, the dispatcher goes back to the zero-count table on every dispatch.
void CompiledListeners(benchmark::State& state) { dispatchToCompiledListeners(state, false); }
BENCHMARK(CompiledListeners)->Arg(1)->Arg(8)->Arg(64);

// Held by a script variable, as scripts hold their dispatchers.
void CompiledListenersScriptHeld(benchmark::State& state) { dispatchToCompiledListeners(state, true); }
BENCHMARK(CompiledListenersScriptHeld)->Arg(1)->Arg(8)->Arg(64);

void CppCallbacks(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    int calls = 0;
    std::vector<std::function<void(int&)>> callbacks;
    for (int i = 0; i < count; ++i) callbacks.emplace_back([](int& total) { ++total; });
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const auto& callback : callbacks) callback(calls);
        benchmark::DoNotOptimize(calls);
    }
    setNanosecondsPerListener(state, std::chrono::steady_clock::now() - start, count);
}
BENCHMARK(CppCallbacks)->Arg(1)->Arg(8)->Arg(64);

// Node.js's EventTarget, one run of dispatch_bench.js per count: the time per dispatch it measures
// itself (its start-up is not counted).
void NodeEventTarget(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string command = "node " EVENTS_BENCH_NODE_SCRIPT " " + std::to_string(count);
    double nanoseconds = 0;
    for (auto _ : state) {
        FILE* node = popen(command.c_str(), "r");
        const bool read = node != nullptr && std::fscanf(node, "%lf", &nanoseconds) == 1;
        if (node == nullptr || pclose(node) != 0 || !read) {
            state.SkipWithError("node did not run dispatch_bench.js");
            return;
        }
        state.SetIterationTime(nanoseconds * 1e-9);
    }
    state.counters["ns_per_listener"] = nanoseconds / count;
}
BENCHMARK(NodeEventTarget)->Arg(1)->Arg(8)->Arg(64)->UseManualTime()->Iterations(1);

// Nobody listens for "progress": only the chain test runs (the listener block's dispatcher listens
// for "tick" only), and nothing is allocated (the allocations counter).
void ProgressNobodyListens(benchmark::State& state) {
    withDispatcher(1, false, [&](LsrunCore& core, EventDispatcherObject& dispatcher) {
        vexcore::String* progress = core.internConstantStringLatin1("progress");
        uint64_t loaded = 0;
        pelgc::GCAllocationCounter counter(*core.gc());
        for (auto _ : state) benchmark::DoNotOptimize(dispatcher.dispatchProgressEvent(progress, false, false, ++loaded, 100));
        state.counters["allocations"] = static_cast<double>(counter.allocations);
    });
}
BENCHMARK(ProgressNobodyListens);

}  // namespace
