// The binary-trees workload (build and drop complete binary trees of many depths beside one long-lived
// tree) on our incremental collector and on a conservative stop-the-world collector, in one run. Each
// variant runs in a child process of its own so that its peak resident memory is its own; the counters
// give the run time, the processor time, the peak resident memory and the longest single pause of the
// mutator in collection work (for the other collector, its longest collection, from the start to the
// end event it reports: it stops the world for each), and for our collector the longest incremental
// mark slice and the longest final step, with the longest final mark and the longest sweep within such
// steps. A second variant of ours makes the long-lived tree permanent once it is built, as an engine does
// with its classes and methods: no mark scans it again.

#include <benchmark/benchmark.h>
#include <gc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/GCOwnerScope.h"
#include "platform/gc/GCRoot.h"
#include "platform/os/Clocks.h"

#include "bench/ChildProcessRun.h"

namespace {

constexpr int kMinDepth = 4;

struct TreeNode {
    TreeNode* left;
    TreeNode* right;
};

// What a child process reports back.
struct Outcome {
    double seconds;
    double longestPauseMillis;
    double longestSliceMillis;
    double longestFinishMillis;
    double longestFinalMarkMillis;
    double longestSweepMillis;
    long checksum;
};

// The workload over an allocator of nodes: make(left, right) answers a node holding both.
template <typename Make, typename Anchor>
long binaryTrees(int maxDepth, Make make, Anchor anchor) {
    auto bottomUp = [&](auto& self, int depth) -> TreeNode* {
        if (depth <= 0) return make(nullptr, nullptr);
        TreeNode* left = self(self, depth - 1);
        TreeNode* right = self(self, depth - 1);
        return make(left, right);
    };
    auto check = [](auto& self, const TreeNode* node) -> long {
        return node->left == nullptr ? 1 : 1 + self(self, node->left) + self(self, node->right);
    };
    // The loop below calls the builder and the checker out of line, so that no register or spill slot
    // of its own frame still holds a finished tree while the next one is built: a conservative stack
    // scan, whichever collector runs it, would have to keep that tree alive (compiled inline, the
    // loop's frame kept one or both halves of the last depth-20 tree through the first half of the
    // next). Inside them the compiler may still inline the recursion as it likes.
    auto buildTree = [&](int depth) __attribute__((noinline)) { return bottomUp(bottomUp, depth); };
    auto checkTree = [&](const TreeNode* tree) __attribute__((noinline)) { return check(check, tree); };
    long checksum = checkTree(buildTree(maxDepth + 1));
    TreeNode* volatile longLived = buildTree(maxDepth);
    anchor(longLived);
    for (int depth = kMinDepth; depth <= maxDepth; depth += 2) {
        const long iterations = 1L << (maxDepth - depth + kMinDepth);
        for (long i = 0; i < iterations; ++i) checksum += checkTree(buildTree(depth));
    }
    return checksum + checkTree(longLived);
}

Outcome runOurs(int maxDepth, bool permanentLongLived) {
    pelgc::GCHeap::initInstanceLock();
    // Like the other collector, keep free pages committed rather than giving them back after every sweep.
    pelgc::GCHeapSettings settings;
    settings.releaseFreePages = false;
    pelgc::GCHeap* heap = pelgc::GCHeap::init(settings);
    pelgc::GCConfig config;
    config.oneMillisecondSlices = true;
    auto* gc = new pelgc::GC(*heap, config);
    Outcome outcome{};
    {
        pelgc::GCOwnerScope scope(gc);
        // The long-lived tree hangs off a root, as engine data does, so that marking it is incremental.
        TreeNode* longLived = nullptr;
        pelgc::GCRoot root(gc, &longLived, sizeof longLived);
        const auto start = std::chrono::steady_clock::now();
        outcome.checksum = binaryTrees(maxDepth, [gc](TreeNode* left, TreeNode* right) {
            auto* node = static_cast<TreeNode*>(gc->alloc(sizeof(TreeNode), pelgc::GC::kContainsPointers));
            gc->writeBarrier(node, &node->left, left);
            gc->writeBarrier(node, &node->right, right);
            return node;
        }, [&longLived, gc, permanentLongLived](TreeNode* tree) {
            longLived = tree;
            if (permanentLongLived) gc->makeLiveObjectsPermanent();
        });
        outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    outcome.longestPauseMillis = gc->longestCollectionWorkMillis();
    outcome.longestSliceMillis = gc->longestSliceMillis();
    outcome.longestFinishMillis = gc->longestFinishMillis();
    const auto millis = [gc](pelgc::GCPolicy::Phase phase) {
        return static_cast<double>(gc->policy().maxTicks(phase)) * 1000.0 / static_cast<double>(platform::tickFrequency());
    };
    outcome.longestFinalMarkMillis = millis(pelgc::GCPolicy::Phase::finalMarkStart);
    outcome.longestSweepMillis = millis(pelgc::GCPolicy::Phase::sweepStart);
    return outcome;
}

// The other collector's longest collection so far, measured from its start and end events.
struct BoehmPauses {
    static inline std::chrono::steady_clock::time_point started;
    static inline double longestMillis = 0;

    static void onEvent(GC_EventType event) {
        const auto now = std::chrono::steady_clock::now();
        if (event == GC_EVENT_START) started = now;
        if (event == GC_EVENT_END) {
            longestMillis = std::max(longestMillis, std::chrono::duration<double, std::milli>(now - started).count());
        }
    }
};

Outcome runBoehm(int maxDepth) {
    GC_INIT();
    GC_set_on_collection_event(BoehmPauses::onEvent);
    Outcome outcome{};
    const auto start = std::chrono::steady_clock::now();
    outcome.checksum = binaryTrees(maxDepth, [](TreeNode* left, TreeNode* right) {
        auto* node = static_cast<TreeNode*>(GC_MALLOC(sizeof(TreeNode)));
        node->left = left;
        node->right = right;
        return node;
    }, [](TreeNode*) {});
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.longestPauseMillis = BoehmPauses::longestMillis;
    return outcome;
}

// Runs one variant in a child process; its peak resident memory comes back through wait4.
template <typename Run>
void runInChild(benchmark::State& state, Run run) {
    const int maxDepth = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const auto child = lumio::bench::runInChildProcess(state, [&] { return run(maxDepth); });
        if (!child) return;
        const Outcome& outcome = child->outcome;
        state.SetIterationTime(outcome.seconds);
        state.counters["peak_rss_MB"] = static_cast<double>(child->usage.ru_maxrss) / 1024.0;
        // Processor time of the whole child, every thread's: the other collector marks in parallel.
        state.counters["cpu_s"] = lumio::bench::secondsOf(child->usage.ru_utime) + lumio::bench::secondsOf(child->usage.ru_stime);
        state.counters["checksum"] = static_cast<double>(outcome.checksum);
        state.counters["longest_pause_ms"] = outcome.longestPauseMillis;
        if (outcome.longestSliceMillis > 0) {
            state.counters["longest_slice_ms"] = outcome.longestSliceMillis;
            state.counters["longest_final_mark_and_sweep_ms"] = outcome.longestFinishMillis;
            state.counters["longest_final_mark_ms"] = outcome.longestFinalMarkMillis;
            state.counters["longest_sweep_ms"] = outcome.longestSweepMillis;
        }
    }
}

void BM_BinaryTreesOurCollector(benchmark::State& state) {
    runInChild(state, [](int maxDepth) { return runOurs(maxDepth, false); });
}
void BM_BinaryTreesOurCollectorLongLivedPermanent(benchmark::State& state) {
    runInChild(state, [](int maxDepth) { return runOurs(maxDepth, true); });
}
void BM_BinaryTreesBoehm(benchmark::State& state) { runInChild(state, runBoehm); }

BENCHMARK(BM_BinaryTreesOurCollector)->Arg(16)->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryTreesOurCollectorLongLivedPermanent)
    ->Arg(16)
    ->Arg(20)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryTreesBoehm)->Arg(16)->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
