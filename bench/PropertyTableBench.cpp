// Dynamic property reads and writes: the VM's Atom table against std::unordered_map over the same
// keys (interned name Atoms), in one run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "vm/core/AtomTable.h"
#include "vm/core/VmCore.h"

namespace {

using vexcore::Atom;

// Each benchmark interns its property names through one shared World, then times either the VM's
// AtomTable or a std::unordered_map on those same Atoms. Lookup runs fill their table before
// timing starts; fill runs build and tear down a table in every iteration. BenchCore supplies the
// overrides needed to create a core, and its interrupt and stack overflow handlers abort, so a run
// that reached them would stop rather than report a time.
class BenchCore final : public vexcore::VmCore {
public:
    explicit BenchCore(pelgc::GC* gc) : VmCore(gc, 0) {}
    int32_t defaultApiVersion() override { return 0; }
    void interrupt(vexcore::InterpreterToplevel*, int32_t) override { std::abort(); }
    void stackOverflow(vexcore::InterpreterToplevel*) override { std::abort(); }
};

// One collector and core for the whole run, and n interned property names.
struct World {
    // The order matters: the heap comes after its instance lock, the collector is built on the
    // heap, and the core on the collector.
    World() {
        pelgc::GCHeap::initInstanceLock();
        heap = pelgc::GCHeap::init(pelgc::GCHeapSettings{});
        pelgc::GCConfig config;
        config.initialPages = 200000;
        gc.reset(new pelgc::GC(*heap, config));
        core.reset(new BenchCore(gc.get()));
    }
    // Names count up from property0, so a longer list begins with the same names as a shorter one,
    // and interning gives equal text the same Atom across benchmarks.
    std::vector<Atom> names(int count) {
        std::vector<Atom> keys;
        for (int i = 0; i < count; ++i) {
            const std::string text = "property" + std::to_string(i);
            keys.push_back(vexcore::stringAtom(core->internStringLatin1(text.c_str())));
        }
        return keys;
    }
    pelgc::GCHeap* heap = nullptr;
    std::unique_ptr<pelgc::GC> gc;
    std::unique_ptr<BenchCore> core;
};

World& world() {
    // Allocated once and never deleted, so the collector and core outlast all the benchmarks and
    // no teardown runs at exit.
    static World* instance = new World();
    return *instance;
}

void atomTableGet(benchmark::State& state) {
    const std::vector<Atom> keys = world().names(static_cast<int>(state.range(0)));
    vexcore::AtomTable table;
    table.init(world().gc.get(), 2, vexcore::AtomTable::kEnumerabilityInKeys);
    for (std::size_t i = 0; i < keys.size(); ++i) table.put(keys[i], vexcore::integerAtom(static_cast<int64_t>(i)));
    // One iteration looks up the whole key set, so raw times grow with the argument; the item rate
    // set below is what compares across sizes.
    for (auto _ : state) {
        for (Atom key : keys) benchmark::DoNotOptimize(table.get(key));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
    table.destroy();
}

void unorderedMapGet(benchmark::State& state) {
    const std::vector<Atom> keys = world().names(static_cast<int>(state.range(0)));
    std::unordered_map<Atom, Atom> map;
    for (std::size_t i = 0; i < keys.size(); ++i) map[keys[i]] = vexcore::integerAtom(static_cast<int64_t>(i));
    for (auto _ : state) {
        // Every key was inserted above, so find never returns end here and the result can be
        // dereferenced directly.
        for (Atom key : keys) benchmark::DoNotOptimize(map.find(key)->second);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

// A fresh table filled from empty each iteration: growth included.
void atomTableSet(benchmark::State& state) {
    const std::vector<Atom> keys = world().names(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        vexcore::AtomTable table;
        table.init(world().gc.get(), 2, vexcore::AtomTable::kEnumerabilityInKeys);
        for (std::size_t i = 0; i < keys.size(); ++i) table.put(keys[i], vexcore::integerAtom(static_cast<int64_t>(i)));
        benchmark::DoNotOptimize(table.size());
        // Teardown is timed here, matching the map version, whose destructor runs at the end of
        // each iteration.
        table.destroy();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

// The same table made at once, as object literals and JSON.parse make theirs (beyond the largest
// batch it is filled one by one).
void atomTableBatch(benchmark::State& state) {
    const std::vector<Atom> keys = world().names(static_cast<int>(state.range(0)));
    std::vector<Atom> values;
    // The values are prepared before timing, so the loop measures building the table and not
    // making the Atoms.
    for (std::size_t i = 0; i < keys.size(); ++i) values.push_back(vexcore::integerAtom(static_cast<int64_t>(i)));
    for (auto _ : state) {
        vexcore::AtomTable table;
        // The two arrays run in parallel: values[i] belongs to keys[i], and the count covers both.
        table.initWithEntries(world().gc.get(), 2, vexcore::AtomTable::kEnumerabilityInKeys, keys.data(), values.data(),
                              static_cast<int32_t>(keys.size()));
        benchmark::DoNotOptimize(table.size());
        table.destroy();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

void unorderedMapSet(benchmark::State& state) {
    const std::vector<Atom> keys = world().names(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::unordered_map<Atom, Atom> map;
        for (std::size_t i = 0; i < keys.size(); ++i) map[keys[i]] = vexcore::integerAtom(static_cast<int64_t>(i));
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

BENCHMARK(atomTableGet)->Arg(8)->Arg(64)->Arg(1024);
BENCHMARK(unorderedMapGet)->Arg(8)->Arg(64)->Arg(1024);
// Size 3 is run for both ways of filling the Atom table, which compares one-by-one puts with a
// batch on a very small object; the map has no run at that size.
BENCHMARK(atomTableSet)->Arg(3)->Arg(8)->Arg(64)->Arg(1024);
BENCHMARK(atomTableBatch)->Arg(3)->Arg(8)->Arg(64)->Arg(1024);
BENCHMARK(unorderedMapSet)->Arg(8)->Arg(64)->Arg(1024);

}  // namespace
