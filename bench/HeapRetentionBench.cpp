// A steady allocation load on the collector: about 32 MB live, made of 28 KB objects and 1 KB ones,
// every new object replacing an old one, so that each collection frees about as much as the load
// allocates until the next. The variants differ in what the decommit pass after each sweep keeps
// committed: nothing beyond a quarter of the heap (every other free page goes back to the system and
// is faulted in again by the next allocations), or the heap's recent demand (the default). Each runs
// in a child process of its own; the counters give its page faults, its kernel and user time and
// the pages the heap gave back and committed again.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/GCOwnerScope.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/PagePartition.h"

#include "bench/ChildProcessRun.h"

namespace {

constexpr std::size_t kLargeBytes = 28 * 1024 - 64;
constexpr std::size_t kSmallBytes = 1024;
constexpr std::size_t kLiveLarge = 1024;  // 28 MB
constexpr std::size_t kLiveSmall = 4096;  // 4 MB
constexpr std::size_t kSteps = 100000;    // each: one large object and four small ones

struct Outcome {
    double seconds;
    double decommittedPages;
    double recommittedPages;
};

Outcome runLoad(std::size_t retainedFreePagesLimit) {
    pelgc::GCHeap::initInstanceLock();
    pelgc::GCHeapSettings settings;
    settings.retainedFreePagesLimit = retainedFreePagesLimit;
    pelgc::GCHeap* heap = pelgc::GCHeap::init(settings);
    auto* gc = new pelgc::GC(*heap, pelgc::GCConfig{});
    Outcome outcome{};
    {
        pelgc::GCOwnerScope scope(gc);
        std::vector<void*> large(kLiveLarge, nullptr);
        std::vector<void*> small(kLiveSmall, nullptr);
        pelgc::GCRoot largeRoot(gc, large.data(), large.size() * sizeof(void*));
        pelgc::GCRoot smallRoot(gc, small.data(), small.size() * sizeof(void*));
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t step = 0; step < kSteps; ++step) {
            large[step % kLiveLarge] = gc->alloc(kLargeBytes, pelgc::GC::kZero);
            for (std::size_t k = 0; k < 4; ++k) small[(4 * step + k) % kLiveSmall] = gc->alloc(kSmallBytes, pelgc::GC::kZero);
        }
        outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    outcome.decommittedPages = static_cast<double>(heap->partition().pagesDecommittedInAll());
    outcome.recommittedPages = static_cast<double>(heap->partition().pagesRecommittedInAll());
    return outcome;
}

void BM_SteadyLoad(benchmark::State& state) {
    const auto limit = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        const auto run = lumio::bench::runInChildProcess(state, [limit] { return runLoad(limit); });
        if (!run) return;
        state.SetIterationTime(run->outcome.seconds);
        state.counters["page_faults"] = static_cast<double>(run->usage.ru_minflt + run->usage.ru_majflt);
        state.counters["sys_s"] = lumio::bench::secondsOf(run->usage.ru_stime);
        state.counters["user_s"] = lumio::bench::secondsOf(run->usage.ru_utime);
        state.counters["decommitted_pages"] = run->outcome.decommittedPages;
        state.counters["recommitted_pages"] = run->outcome.recommittedPages;
    }
}

// 0: nothing kept beyond a quarter of the heap (what every sweep gave back before the retention);
// 65536: the default bound.
BENCHMARK(BM_SteadyLoad)->ArgName("retained_limit")->Arg(0)->Arg(65536)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
