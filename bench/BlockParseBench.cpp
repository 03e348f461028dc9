// Parsing a large bytecode block (thousands of classes, slots, methods and bodies) into a pool, with
// name bindings for every traits, as a player does for a game's block at start.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "tools/lsc/block/Block.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/block/PoolBuilder.h"
#include "vm/core/BlockBindings.h"
#include "vm/core/BlockDomainTable.h"
#include "vm/core/BlockErrorThrower.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/CoreThrowHooks.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ScriptThrower.h"
#include "vm/core/VmCore.h"

namespace {

namespace lb = lsc::block;
using namespace vexcore;

// The smallest concrete core the decoder can run on: the interrupt and stack overflow callbacks do
// nothing, and errors are thrown through the core's own thrower.
class BenchCore final : public VmCore {
public:
    explicit BenchCore(pelgc::GC* gc) : VmCore(gc, 0), hooks(*this), thrower(*this, hooks) {}
    int32_t defaultApiVersion() override { return 78; }
    void interrupt(InterpreterToplevel*, int32_t) override {}
    void stackOverflow(InterpreterToplevel*) override {}
    // Must stay declared before thrower: members are initialised in declaration order, and
    // thrower's constructor is handed hooks.
    CoreThrowHooks hooks;
    ScriptThrower thrower;
};

// Stands in for a script error class: the error value is just the id as an integer atom and the
// message is ignored, so raising one needs no script object.
class IdErrorClass final : public ErrorClass {
public:
    explicit IdErrorClass(ScriptThrower& thrower) : ErrorClass(thrower) {}
    Atom constructError(String*, int32_t id) override { return VmCore::intToAtom(id); }
};

// Builds a block in memory. pools is constructed over block.pools, so block has to be declared
// first.
struct Model {
    lb::Block block;
    lb::PoolBuilder pools{block.pools};
    // Appends an empty method and returns its position. Traits and bodies refer to methods by that
    // index, so entries may only be added at the end.
    uint32_t method() {
        block.methods.push_back({});
        return static_cast<uint32_t>(block.methods.size() - 1);
    }
    // Keeps instances and classes parallel: entry i of both describes one class. Each call also
    // takes two methods, the instance initializer and then the static one, so the first class of
    // an empty model gets 0 and 1, the next 2 and 3. An empty base leaves superName at 0, as for
    // Object.
    void addClass(const std::string& name, const std::string& base, std::vector<lb::Trait> traits) {
        lb::InstanceInfo instance;
        instance.name = pools.publicName(name);
        instance.superName = base.empty() ? 0 : pools.publicName(base);
        instance.initializer = method();
        instance.traits = std::move(traits);
        block.instances.push_back(instance);
        block.classes.push_back({method(), {}});
    }
    std::vector<uint8_t> bytes() const { return lb::BlockWriter::write(block, lb::InstructionCheck::None).value(); }
};

std::vector<uint8_t> builtinBlock() {
    Model model;
    model.addClass("Object", "", {});
    for (const char* name : {"Class", "Function", "Number", "int", "uint", "Boolean", "String", "Namespace"}) {
        model.addClass(name, "Object", {});
    }
    // The script defines every class, which makes them visible through the domain.
    lb::ScriptInfo script{model.method(), {}};
    // Instances and classes share their index, so i serves both for the name and for classIndex.
    for (uint32_t i = 0; i < model.block.instances.size(); ++i) {
        lb::Trait trait;
        trait.kind = lb::TraitKind::Class;
        trait.name = model.block.instances[i].name;
        trait.classIndex = i;
        script.traits.push_back(trait);
    }
    model.block.scripts.push_back(script);
    return model.bytes();
}

// classes classes of 10 slots and 10 methods with bodies each, in inheritance chains of 4.
std::vector<uint8_t> largeBlock(int classes) {
    Model model;
    const char* types[] = {"int", "String", "Number", "Object"};
    for (int c = 0; c < classes; ++c) {
        std::vector<lb::Trait> traits;
        for (int s = 0; s < 10; ++s) {
            // The ten slots cycle through the four types: three int, three String, two Number and
            // two Object.
            traits.push_back(lb::Trait::slot(model.pools.publicName("f" + std::to_string(c) + "_" + std::to_string(s)),
                                             model.pools.publicName(types[s % 4])));
        }
        for (int m = 0; m < 10; ++m) {
            // The index is taken first because the body and the trait must name the same method.
            // Class 0 gets methods 0 to 9 here and its initializers 10 and 11 in addClass, so
            // class 1 starts at 12.
            const uint32_t method = model.method();
            lb::MethodBody body;
            body.method = method;
            body.maxStack = 2;
            body.localCount = 1;
            body.maxScopeDepth = 1;
            body.code = {0xD0, 0x30, 0x47};
            model.block.bodies.push_back(body);
            traits.push_back(lb::Trait::methodOf(lb::TraitKind::Method,
                                                 model.pools.publicName("m" + std::to_string(c) + "_" + std::to_string(m)), method));
        }
        // K0 extends Object, K1 extends K0, up to K3; K4 starts again from Object. A base thus
        // always precedes its subclasses in the block.
        const std::string base = c % 4 == 0 ? "Object" : "K" + std::to_string(c - 1);
        model.addClass("K" + std::to_string(c), base, std::move(traits));
    }
    model.block.scripts.push_back({model.method(), {}});
    return model.bytes();
}

// Times only the binding and decoding of the large block; building both blocks and decoding the
// builtins stay outside the clock.
void BM_ParseLargeBlock(benchmark::State& state) {
    pelgc::GCHeap::initInstanceLock();
    pelgc::GCHeap* heap = pelgc::GCHeap::init(pelgc::GCHeapSettings{});
    auto gc = std::make_unique<pelgc::GC>(*heap, pelgc::GCConfig{});
    const std::vector<uint8_t> builtins = builtinBlock();
    const std::vector<uint8_t> block = largeBlock(static_cast<int>(state.range(0)));
    // Pools of earlier rounds stay on the shared heap and may still be traced, so the non-collected
    // objects they point to (core, loader, domain table) live until the benchmark ends.
    std::vector<std::unique_ptr<BenchCore>> cores;
    std::vector<std::unique_ptr<BlockLoader>> loaders;
    // Locals are destroyed in reverse order: domains, then loaders, then the cores those loaders
    // were made with, and the collector last.
    std::vector<std::unique_ptr<BlockDomainTable>> domains;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<BenchCore> core(new BenchCore(gc.get()));
        IdErrorClass errors(core->thrower);
        BlockErrorThrower reporter(errors, errors);
        std::unique_ptr<BlockLoader> loader(new BlockLoader(*core));
        std::unique_ptr<BlockDomainTable> domain(new BlockDomainTable(gc.get()));
        // The builtins go into the same domain first, since the large block's base classes and
        // slot types name Object, int, String and Number.
        BlockBindings builtinBindings(*loader, nullptr, nullptr, 16, 16);
        (void)loader->decode(builtins.data(), builtins.size(), &reporter, domain.get(), &builtinBindings, 78);
        state.ResumeTiming();

        BlockBindings bindings(*loader, nullptr, nullptr, 0, 0);
        PoolObject* pool = loader->decode(block.data(), block.size(), &reporter, domain.get(), &bindings, 78);
        benchmark::DoNotOptimize(pool);

        state.PauseTiming();
        // Handing the objects over leaves the local pointers empty, so the end of the round
        // destroys none of them; growth of the vectors is not timed.
        domains.push_back(std::move(domain));
        loaders.push_back(std::move(loader));
        cores.push_back(std::move(core));
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(block.size()));
    state.counters["block_bytes"] = static_cast<double>(block.size());
}
// The argument is the class count: 2000 classes give 20,000 slots, 20,000 bodies and 24,001
// methods, counting two initializers a class and the script's own.
BENCHMARK(BM_ParseLargeBlock)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
