#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/GCOwnerScope.h"
#include "vm/core/OwnText.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"

// The VM's string type against std::string: building a text by repeated concatenation, comparing
// equal texts, and looking names up in the core's intern table against an unordered_set.

namespace {

using vexcore::String;

class BenchCore final : public vexcore::VmCore {
public:
    explicit BenchCore(pelgc::GC* gc) : VmCore(gc, 0) {}
    int32_t defaultApiVersion() override { return 0; }
    void interrupt(vexcore::InterpreterToplevel*, int32_t) override {}
    void stackOverflow(vexcore::InterpreterToplevel*) override {}
};

// One heap, collector and core for the whole run; the benchmarks own the collector in turn.
struct Runtime {
    Runtime() {
        pelgc::GCHeap::initInstanceLock();
        heap = pelgc::GCHeap::init(pelgc::GCHeapSettings{});
        gc = new pelgc::GC(*heap, pelgc::GCConfig{});
        pelgc::GCOwnerScope owner(gc);
        core = new BenchCore(gc);
    }
    pelgc::GCHeap* heap;
    pelgc::GC* gc;
    BenchCore* core;
};

Runtime& runtime() {
    static Runtime instance;
    return instance;
}

std::vector<std::string> sampleNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("property" + std::to_string(i * 7919 % 100003));
    return names;
}

// A text built by appends onto a string nothing else holds, as a join or a script's `text += piece`
// builds it: each append grows the string in place while its buffer has room.
void BM_StringConcat(benchmark::State& state) {
    Runtime& rt = runtime();
    pelgc::GCOwnerScope owner(rt.gc);
    String* piece = rt.core->newStringLatin1("piece-", 6);
    for (auto _ : state) {
        vexcore::OwnText text(*rt.core, rt.core->emptyString());
        for (int i = 0; i < 1000; ++i) text.append(piece);
        benchmark::DoNotOptimize(text.share());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StringConcat);

// The same appends by String::concat, which keeps every shorter text readable: each append that
// grows the buffer in place makes a new string showing the longer text.
void BM_StringConcatKeepingEachText(benchmark::State& state) {
    Runtime& rt = runtime();
    pelgc::GCOwnerScope owner(rt.gc);
    String* piece = rt.core->newStringLatin1("piece-", 6);
    for (auto _ : state) {
        String* text = rt.core->newStringLatin1("", 0);
        for (int i = 0; i < 1000; ++i) text = String::concat(text, piece);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StringConcatKeepingEachText);

void BM_StdStringConcat(benchmark::State& state) {
    const std::string piece = "piece-";
    for (auto _ : state) {
        std::string text;
        for (int i = 0; i < 1000; ++i) text += piece;
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StdStringConcat);

void BM_StringEquals(benchmark::State& state) {
    Runtime& rt = runtime();
    pelgc::GCOwnerScope owner(rt.gc);
    const std::string text(64, 'x');
    String* a = rt.core->newStringLatin1(text.data(), 64);
    String* b = rt.core->newStringLatin1(text.data(), 64);
    for (auto _ : state) benchmark::DoNotOptimize(a->equals(b));
}
BENCHMARK(BM_StringEquals);

void BM_StdStringEquals(benchmark::State& state) {
    const std::string a(64, 'x');
    const std::string b(64, 'x');
    for (auto _ : state) benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_StdStringEquals);

void BM_InternLookup(benchmark::State& state) {
    Runtime& rt = runtime();
    pelgc::GCOwnerScope owner(rt.gc);
    const std::vector<std::string> names = sampleNames(1024);
    for (const std::string& name : names) (void)rt.core->internStringLatin1(name.data(), static_cast<int32_t>(name.size()));
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& name = names[i++ & 1023];
        benchmark::DoNotOptimize(rt.core->internStringLatin1(name.data(), static_cast<int32_t>(name.size())));
    }
}
BENCHMARK(BM_InternLookup);

void BM_UnorderedSetLookup(benchmark::State& state) {
    const std::vector<std::string> names = sampleNames(1024);
    std::unordered_set<std::string> table(names.begin(), names.end());
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(table.find(names[i++ & 1023]));
}
BENCHMARK(BM_UnorderedSetLookup);

}  // namespace
