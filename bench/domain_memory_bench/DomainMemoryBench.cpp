// A 16 MiB domain memory read end to end, one run each: compiled fast memory loads summing every u8,
// u16 and s32, ByteArray.readInt summing every int of the same bytes, and a C++ loop summing the
// same s32 values straight from the bytes (vectorised, and one word at a time). Every run checks its
// sum against the loop's. Goal: each compiled load at most 2x the C++ loop.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "api_glue.h"
#include "lsrun_glue.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "player/core/EngineHost.h"
#include "tools/lsbuild/CompiledHost.h"
#include "tools/lsrun/LsrunCore.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/TryFrame.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore::aot {
const CompiledBlock& compiledBlock_domain_memory_bench_reads();
}

namespace {

using lumio::lsrun::LsrunCore;

constexpr int32_t kMemorySize = 16 << 20;

// The same pseudo-random bytes for every run.
void fillMemory(uint8_t* bytes) {
    uint32_t state = 0x9E3779B9u;
    for (int32_t i = 0; i < kMemorySize; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = static_cast<uint8_t>(state >> 24);
    }
}

// Every little-endian s32 of the bytes, summed with wrap-around as script ints do. Inlined into each
// C++ loop below, whose own options decide whether it is vectorised.
[[gnu::always_inline]] inline int32_t addS32Words(const uint8_t* bytes) {
    uint32_t sum = 0;
    for (int32_t at = 0; at < kMemorySize; at += 4) {
        int32_t value;
        std::memcpy(&value, bytes + at, 4);
        sum += static_cast<uint32_t>(value);
    }
    return static_cast<int32_t>(sum);
}

// The C++ loop, which the C++ compiler vectorises.
int32_t sumS32(const uint8_t* bytes) { return addS32Words(bytes); }

// Calls the reader block's public function name with one argument.
vexcore::Atom callReader(LsrunCore& core, vexcore::Toplevel& toplevel, vexcore::ScriptObject& global, const char* name,
                         vexcore::Atom argument) {
    const vexcore::Atom function = toplevel.getPublicProperty(global.toAtom(), core.internConstantStringLatin1(name));
    vexcore::Atom argv[2] = {global.toAtom(), argument};
    return vexcore::atomObject(function)->call(1, argv);
}

// The reader block's global object, with a filled 16 MiB ByteArray installed as its domain memory.
struct MemoryReaders {
    LsrunCore& core;
    vexcore::Toplevel& toplevel;
    vexcore::ScriptObject& global;
    vexcore::ByteArrayObject& memory;

    [[nodiscard]] vexcore::Atom call(const char* name, vexcore::Atom argument) const {
        return callReader(core, toplevel, global, name, argument);
    }
};

void withReaders(const std::function<void(const MemoryReaders&)>& body) {
    static const bool heapReady = [] {
        pelgc::GCHeap::initInstanceLock();
        (void)pelgc::GCHeap::init(pelgc::GCHeapSettings{});
        return true;
    }();
    (void)heapReady;
    lumio::lsrun::LsrunOptions options;
    options.sampler = false;
    const auto* block = &vexcore::aot::compiledBlock_domain_memory_bench_reads();
    const lumio::lsbuild::CompiledBlockSource source({block});
    const std::vector<uint8_t> bytes = lumio::lsbuild::blockBytes({block})[0];
    (void)lumio::lsrun::withLsrunCore(options, [&](LsrunCore& core) {
        lumio::lsrun::LsrunCodeContext context(core.defaultCompatibilityFlags());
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
                vexcore::ScriptEnv* program = source.prepareProgramBlock(core, toplevel, context, bytes);
                vexcore::ScriptObject* global = program->initGlobal();
                const vexcore::Atom made =
                    callReader(core, *toplevel, *global, "newMemory", core.intToAtom(kMemorySize));
                auto* memory = vexcore::ByteArrayObject::fromAtom(made);
                fillMemory(memory->array().dataForWrite());
                if (!program->blockEnv()->domainEnv()->setGlobalMemory(&memory->array(), memory)) std::abort();
                body(MemoryReaders{core, *toplevel, *global, *memory});
            },
            [&](vexcore::ScriptException*) { std::abort(); });
    });
}

// Runs the named reader once per iteration with argument, checking its sum against expected.
void runReader(benchmark::State& state, const char* name, bool passBytes, const std::function<int32_t(const uint8_t*)>& expected) {
    withReaders([&](const MemoryReaders& readers) {
        const int32_t want = expected(readers.memory.array().data());
        const vexcore::Atom argument = passBytes ? readers.memory.toAtom() : readers.core.intToAtom(kMemorySize);
        for (auto _ : state) {
            const vexcore::Atom sum = readers.call(name, argument);
            if (readers.core.atomToNumber(sum) != want) state.SkipWithError("the sum differs from the C++ loop's");
        }
    });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kMemorySize);
}

int32_t sumWidth(const uint8_t* bytes, int width) {
    uint32_t sum = 0;
    for (int32_t at = 0; at < kMemorySize; at += width) {
        sum += width == 1 ? bytes[at] : static_cast<uint32_t>(bytes[at] | (bytes[at + 1] << 8));
    }
    return static_cast<int32_t>(sum);
}

void CompiledLoadU8(benchmark::State& state) {
    runReader(state, "sumU8", false, [](const uint8_t* bytes) { return sumWidth(bytes, 1); });
}
BENCHMARK(CompiledLoadU8)->Iterations(1)->Unit(benchmark::kMillisecond);

void CompiledLoadU16(benchmark::State& state) {
    runReader(state, "sumU16", false, [](const uint8_t* bytes) { return sumWidth(bytes, 2); });
}
BENCHMARK(CompiledLoadU16)->Iterations(1)->Unit(benchmark::kMillisecond);

void CompiledLoadS32(benchmark::State& state) { runReader(state, "sumS32", false, sumS32); }
BENCHMARK(CompiledLoadS32)->Iterations(1)->Unit(benchmark::kMillisecond);

void ByteArrayReadInt(benchmark::State& state) { runReader(state, "sumReadInt", true, sumS32); }
BENCHMARK(ByteArrayReadInt)->Iterations(1)->Unit(benchmark::kMillisecond);

// One run of a C++ loop over the same bytes as the scripts read.
void runCppLoop(benchmark::State& state, int32_t (*sum)(const uint8_t*)) {
    std::vector<uint8_t> bytes(kMemorySize);
    fillMemory(bytes.data());
    for (auto _ : state) benchmark::DoNotOptimize(sum(bytes.data()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kMemorySize);
}

void CppLoopS32(benchmark::State& state) { runCppLoop(state, sumS32); }
BENCHMARK(CppLoopS32)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same loop one word at a time, as compiled script code runs it (its counted loops read their
// in-range words without bounds tests, polling for interrupts between runs of them, unvectorised).
[[gnu::noinline, gnu::optimize("no-tree-vectorize")]] int32_t sumS32Scalar(const uint8_t* bytes) {
    return addS32Words(bytes);
}

void CppScalarLoopS32(benchmark::State& state) { runCppLoop(state, sumS32Scalar); }
BENCHMARK(CppScalarLoopS32)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
