// AMF3 writing and reading of a large object graph (typed objects with an alias, anonymous objects,
// arrays, repeated strings, dates, shared references), the same graph in AMF0, and ByteArray typed
// reads against a plain C++ loop over the same bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "builtin_glue.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "tools/lsc/block/BlockReader.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/compiler/Compiler.h"
#include "vm/bytearray/Amf0ScriptReader.h"
#include "vm/bytearray/Amf0ScriptWriter.h"
#include "vm/bytearray/Amf3Reader.h"
#include "vm/bytearray/Amf3Writer.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ToplevelStreamHost.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/CodeContext.h"
#include "vm/core/NativeBlockGlue.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/engine/VmEngineCore.h"
#include "vm/runtime/Toplevel.h"

namespace {

using namespace vexcore;

// 20,000 records: a typed object with an alias, a nested anonymous object, an array of numbers, a
// date and strings drawn from a small set, every tenth record shared by its neighbour.
const char* const kGraphSource = R"(
package {
  public var result:*;
}
import lumio.net.registerClassAlias;
class Record {
  public var id:int;
  public var name:String;
  public var price:Number;
  public var tags:Array;
  public var when:Date;
  public var extra:Object;
}
registerClassAlias("bench.Record", Record);
var colours:Array = ["red", "green", "blue", "cyan", "magenta"];
var records:Array = [];
for (var i:int = 0; i < 20000; i++) {
  var r:Record = new Record();
  r.id = i;
  r.name = "record " + (i % 500);
  r.price = i * 1.25;
  r.tags = [colours[i % 5], colours[(i + 2) % 5], i];
  r.when = new Date(1600000000000 + i * 1000);
  r.extra = {depth: i % 7, label: colours[i % 3], flag: (i & 1) == 0};
  records.push(r);
  if (i % 10 == 9) records.push(records[i - 1]);
}
result = records;
)";

// The engine core needs an embedder to answer its hooks. A timeout or a stack overflow is thrown
// as a script error here, so it surfaces through catchScriptException like an error from the
// script itself.
class BenchCore final : public VmEngineCore {
public:
    explicit BenchCore(pelgc::GC* gc) : VmEngineCore(gc, 0) {}
    int32_t defaultApiVersion() override { return ApiVersions::kHighestVersion; }
    void interrupt(InterpreterToplevel* toplevel, int32_t) override { toplevel->throwError(ErrorId::ScriptTimeout); }
    void stackOverflow(InterpreterToplevel* toplevel) override { toplevel->throwError(ErrorId::StackOverflow); }
};

class BenchContext final : public CodeContext {
public:
    // Answers the same version as BenchCore::defaultApiVersion; change the two together, or the
    // core's default and the contexts disagree.
    explicit BenchContext(const CompatibilityFlags* flags) : CodeContext(flags) {}
    [[nodiscard]] int32_t apiVersion() const override { return ApiVersions::kHighestVersion; }
};

// Compiles source to serialised block bytes, the form prepareBlock takes. The builtin block
// embedded in the runtime's glue record is read back and added as a dependency, so that names such
// as Array, Date and registerClassAlias can be resolved. Any failing stage aborts, since there
// would be no graph to measure.
std::vector<uint8_t> compileAgainstBuiltins(const char* source) {
    const CompiledBlockRecord* record = glue::builtinGlue().record;
    auto builtin = lsc::block::BlockReader::read({record->blockBytes, static_cast<std::size_t>(record->blockLength)});
    if (!builtin.ok()) std::abort();
    lsc::compiler::Compiler compiler;
    compiler.addDependency(std::move(builtin.value()));
    compiler.addSource("graph.ls", source);
    auto block = compiler.compile();
    if (!block) std::abort();
    auto bytes = lsc::block::BlockWriter::write(*block, lsc::block::InstructionCheck::None);
    if (!bytes.ok()) std::abort();
    return bytes.value();
}

// A booted builtin toplevel holding the graph (kept reachable from the script's global object).
// The collector is given room enough never to run during a measurement.
struct Amf3Rig {
    // Each step uses the one before: the collector needs the heap, the core needs the collector,
    // the context needs the core's compatibility flags, and the builtin classes need the builtin
    // pool.
    Amf3Rig() {
        pelgc::GCHeap::initInstanceLock();
        pelgc::GCConfig config;
        config.initialPages = 400000;
        gc = std::make_unique<pelgc::GC>(*pelgc::GCHeap::init(pelgc::GCHeapSettings{}), config);
        core = std::make_unique<BenchCore>(gc.get());
        core->initDefaultCompatibilityFlags();
        context = std::make_unique<BenchContext>(core->defaultCompatibilityFlags());
        core->initBuiltinPool(glue::builtinGlue());
        // Held in a member, not a local, so the pointer handed to prepareBlock stays valid after
        // the constructor returns.
        block = compileAgainstBuiltins(kGraphSource);
        // The handler is empty, so a false result is the only trace of a script error; toplevel
        // and graph may then be unset, hence the abort before host dereferences toplevel.
        const bool ran = catchScriptException(
            *core,
            [&] {
                toplevel = core->initBuiltinClasses([](DomainEnv*, const CompatibilityFlags* flags) {
                    return std::make_unique<BenchContext>(flags);
                });
                ScriptEnv* entry = core->prepareBlock(block.data(), block.size(), toplevel, nullptr, context.get());
                ScriptObject* global = entry->initGlobal();
                // Read only after initGlobal, because the script assigns result in its last
                // statement. The array has 22,000 entries for 20,000 distinct records: each tenth
                // step pushes an object already present, for example at i = 9 records[8] goes in
                // again as entry 10.
                graph = toplevel->getPublicProperty(global->toAtom(), core->internStringUTF8("result"));
            },
            [](ScriptException*) {});
        if (!ran) std::abort();
        host = std::make_unique<ToplevelStreamHost>(*toplevel);
    }
    // Tears down users before what they use: the host refers to the toplevel, and the core was
    // built on the collector. Left to reverse member order, context and block would go before the
    // core; here they outlive it.
    ~Amf3Rig() {
        host.reset();
        core.reset();
        gc.reset();
    }

    // Runs work, aborting the benchmark on a script error.
    template <typename Work>
    void run(Work&& work) {
        if (!catchScriptException(*core, work, [](ScriptException*) {})) std::abort();
    }

    std::unique_ptr<pelgc::GC> gc;
    std::unique_ptr<BenchCore> core;
    std::unique_ptr<BenchContext> context;
    std::vector<uint8_t> block;
    Toplevel* toplevel = nullptr;
    Atom graph = kUndefinedAtom;
    std::unique_ptr<ToplevelStreamHost> host;
};

// Built on the first call and shared by the benchmarks that call it. The harness may enter a
// benchmark function several times while it settles the iteration count, and a static keeps the
// boot and the graph script from being repeated.
Amf3Rig& rig() {
    static Amf3Rig* shared = new Amf3Rig();  // torn down with the process
    return *shared;
}

void Amf3WriteGraph(benchmark::State& state) {
    Amf3Rig& r = rig();
    uint32_t bytes = 0;
    for (auto _ : state) {
        // A fresh array and writer for each pass, so every pass encodes the whole graph from
        // nothing; growing the output buffer is therefore part of the measured time.
        ByteArray out(*r.host);
        r.run([&] {
            Amf3Writer writer(*r.toplevel, out);
            writer.writeAtom(r.graph);
        });
        bytes = out.length();
    }
    // The size of one encoding, not a sum over passes: bytes is overwritten each time, and the
    // graph does not change.
    state.counters["amf3_bytes"] = bytes;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

void Amf3ReadGraph(benchmark::State& state) {
    Amf3Rig& r = rig();
    ByteArray encoded(*r.host);
    // Encoded once outside the timed loop, so only decoding is measured.
    r.run([&] {
        Amf3Writer writer(*r.toplevel, encoded);
        writer.writeAtom(r.graph);
    });
    for (auto _ : state) {
        // Reading advances the position, so each pass has to rewind or it would start where the
        // last one stopped.
        encoded.setPosition(0);
        r.run([&] {
            Amf3Reader reader(*r.toplevel, encoded);
            benchmark::DoNotOptimize(reader.readAtom());
        });
        // The decoded graph is garbage once the pass ends. Collecting it with the clock stopped
        // keeps such graphs from piling up until a collection falls inside a timed read.
        state.PauseTiming();
        r.gc->collect();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * encoded.length());
}

void Amf0WriteGraph(benchmark::State& state) {
    Amf3Rig& r = rig();
    uint32_t bytes = 0;
    for (auto _ : state) {
        ByteArray out(*r.host);
        r.run([&] {
            Amf0ScriptWriter writer(*r.toplevel, out);
            writer.writeAtom(r.graph);
        });
        bytes = out.length();
    }
    // Meant to be set beside amf3_bytes. AMF0 has no string references, so each of the 500
    // different record names, used 40 times, is written out in full every time.
    state.counters["amf0_bytes"] = bytes;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

void Amf0ReadGraph(benchmark::State& state) {
    Amf3Rig& r = rig();
    ByteArray encoded(*r.host);
    r.run([&] {
        Amf0ScriptWriter writer(*r.toplevel, encoded);
        writer.writeAtom(r.graph);
    });
    for (auto _ : state) {
        encoded.setPosition(0);
        r.run([&] {
            Amf0ScriptReader reader(*r.toplevel, encoded);
            benchmark::DoNotOptimize(reader.readAtom());
        });
        state.PauseTiming();
        r.gc->collect();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * encoded.length());
}

// 1,048,576 values of each type: 4 MiB of integers followed by 8 MiB of doubles, 12 bytes per
// count in all.
constexpr uint32_t kTypedCount = 1u << 20;

// kTypedCount big-endian 32-bit integers and as many doubles.
std::vector<uint8_t> typedBytes() {
    std::vector<uint8_t> bytes;
    bytes.reserve(kTypedCount * 12);
    for (uint32_t i = 0; i < kTypedCount; ++i) {
        // The unsigned product wraps modulo 2^32, which varies all four bytes: i = 1 gives
        // 0x9E3779B1, stored as 9E 37 79 B1, and i = 2 wraps to 0x3C6EF362.
        const uint32_t v = i * 2654435761u;
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
    }
    for (uint32_t i = 0; i < kTypedCount; ++i) {
        const double d = i * 0.5;
        uint64_t bits = 0;
        // Copies the bit pattern so that it can be shifted out high byte first: i = 3 gives 1.5,
        // or 0x3FF8000000000000, stored as 3F F8 and six zero bytes.
        std::memcpy(&bits, &d, sizeof bits);
        for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(bits >> shift));
    }
    return bytes;
}

// The sums of a typed-read loop to the harness as copies: a sum whose own address the harness took
// would be kept in memory through the loop wherever the loop calls out (a read's slow path).
[[gnu::noinline]] void handOver(uint64_t sum, double total) {
    // Were this function inlined, the copies could merge with the caller's own sums, which is why
    // it is kept out of line.
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(total);
}

void ByteArrayTypedReads(benchmark::State& state) {
    Amf3Rig& r = rig();
    const std::vector<uint8_t> source = typedBytes();
    ByteArray bytes(*r.host);
    bytes.write(source.data(), static_cast<uint32_t>(source.size()));
    for (auto _ : state) {
        bytes.setPosition(0);
        uint64_t sum = 0;
        double total = 0;
        // These loops run outside Amf3Rig::run, so nothing here catches a script error; they
        // consume exactly the bytes written, integers first, and never read past the end. The
        // 64-bit sum cannot overflow: 2^20 values below 2^32 stay below 2^52.
        for (uint32_t i = 0; i < kTypedCount; ++i) sum += bytes.readU32();
        for (uint32_t i = 0; i < kTypedCount; ++i) total += bytes.readDouble();
        handOver(sum, total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

// The same reads as a plain loop: bounds check, byte-order swap, advance.
void PlainLoopTypedReads(benchmark::State& state) {
    const std::vector<uint8_t> source = typedBytes();
    for (auto _ : state) {
        std::size_t position = 0;
        uint64_t sum = 0;
        double total = 0;
        for (uint32_t i = 0; i < kTypedCount; ++i) {
            if (position + 4 > source.size()) std::abort();
            uint32_t v = 0;
            // memcpy makes the load valid at any alignment. The swap assumes a little-endian host:
            // 9E 37 79 B1 loads as 0xB179379E and swaps back to 0x9E3779B1.
            std::memcpy(&v, source.data() + position, 4);
            sum += __builtin_bswap32(v);
            position += 4;
        }
        // position carries on from the integers, so the doubles start at byte 4,194,304.
        for (uint32_t i = 0; i < kTypedCount; ++i) {
            if (position + 8 > source.size()) std::abort();
            uint64_t bits = 0;
            std::memcpy(&bits, source.data() + position, 8);
            // Swapped while still an integer; only the restored pattern is viewed as a double.
            bits = __builtin_bswap64(bits);
            double d = 0;
            std::memcpy(&d, &bits, 8);
            total += d;
            position += 8;
        }
        handOver(sum, total);
    }
    // The same byte count per pass as ByteArrayTypedReads, so the two throughputs compare
    // directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

}  // namespace

BENCHMARK(Amf3WriteGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(Amf3ReadGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(Amf0WriteGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(Amf0ReadGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(ByteArrayTypedReads)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainLoopTypedReads)->Unit(benchmark::kMillisecond);
