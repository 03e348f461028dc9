// The decommit pass at the end of a sweep keeps the free pages the heap's recent demand takes again,
// up to a bound, and gives memory back only once the heap has stayed smaller for a number of sweeps.
// The figures are pages given back to the system and committed again (mappings), counted by the
// page partition.

#include <gtest/gtest.h>

#include <vector>

#include "HeapTestSupport.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/PagePartition.h"
#include "tests/platform/gc/CollectorFixture.h"

namespace pelgc {
namespace {

// Runs of seven pages, the size of a 28 KB object, enough of them to grow the heap well past its start.
constexpr size_t kRunPages = 7;
constexpr size_t kRuns = 64;

class SweepRetentionTest : public testing::HeapTest {
protected:
    void takeRuns() {
        runs_.clear();
        for (size_t i = 0; i < kRuns; ++i) runs_.push_back(heap().allocPages(kRunPages));
    }
    void freeRuns() {
        for (void* run : runs_) heap().freePages(run);
        runs_.clear();
    }
    [[nodiscard]] size_t decommitted() const { return heap_->partition().pagesDecommittedInAll(); }
    [[nodiscard]] size_t recommitted() const { return heap_->partition().pagesRecommittedInAll(); }

    std::vector<void*> runs_;
};

TEST_F(SweepRetentionTest, ASteadyLoadReusesItsFreedRunsWhereTheImmediatePassGivesThemBack) {
    struct Case {
        const char* pass;
        void (GCHeap::*run)();
        bool givesBack;
    };
    for (const Case c : {Case{"after sweep", &GCHeap::decommitAfterSweep, false},
                         Case{"free memory", &GCHeap::decommitPass, true}}) {
        startHeap(testing::cleanSettings());
        takeRuns();
        (heap().*c.run)();
        const size_t heapPages = heap().heapPages();
        for (int cycle = 0; cycle < 20; ++cycle) {
            freeRuns();
            (heap().*c.run)();
            takeRuns();
        }
        if (c.givesBack) {
            EXPECT_GT(decommitted(), 0u) << c.pass;
            EXPECT_GT(recommitted(), 0u) << c.pass;
        } else {
            EXPECT_EQ(decommitted(), 0u) << c.pass;
            EXPECT_EQ(recommitted(), 0u) << c.pass;
            EXPECT_EQ(heap().heapPages(), heapPages) << c.pass;
        }
        freeRuns();
    }
}

TEST_F(SweepRetentionTest, AHeapGivesMemoryBackOnlyOnceItStayedSmallerForTheWholeWindow) {
    for (const int window : {1, 4, 9}) {
        GCHeapSettings settings = testing::cleanSettings();
        settings.sweepsBeforeShrinking = window;
        startHeap(settings);
        takeRuns();
        heap().decommitAfterSweep();
        freeRuns();
        // The sweep after the free still saw the runs handed out; then `window` sweeps of a smaller heap.
        int sweeps = 0;
        while (decommitted() == 0 && sweeps < 40) {
            heap().decommitAfterSweep();
            ++sweeps;
        }
        EXPECT_EQ(sweeps, window + 1) << window;
        EXPECT_GE(heap().heapPages(), heap().settings().startPages) << window;
    }
}

TEST_F(SweepRetentionTest, RetainedPagesAreBounded) {
    struct Case {
        size_t limit;
        bool givesBack;
    };
    for (const Case c : {Case{0, true}, Case{64, true}, Case{kRuns * kRunPages, false}}) {
        GCHeapSettings settings = testing::cleanSettings();
        settings.retainedFreePagesLimit = c.limit;
        startHeap(settings);
        takeRuns();
        heap().decommitAfterSweep();
        freeRuns();
        const size_t heapBefore = heap().heapPages();
        heap().decommitAfterSweep();
        EXPECT_EQ(decommitted() != 0, c.givesBack) << c.limit;
        // What stays free and committed: the retained pages and a quarter of the heap.
        const size_t free = heap().heapPages() - heap().handedOutPages();
        EXPECT_LE(free, c.limit + heapBefore / 4 + PagePartition::kGrowthGranule) << c.limit;
    }
}

TEST_F(SweepRetentionTest, TheLimitsStillTakeEveryFreePageAtOnce) {
    GCHeapSettings settings = testing::cleanSettings();
    settings.softLimitPages = 200;
    startHeap(settings);
    takeRuns();
    heap().decommitAfterSweep();
    freeRuns();
    heap().decommitAfterSweep();
    EXPECT_LE(heap().heapPages(), 200u);
}

// End to end: objects of 28 KB made and dropped under a steady live set, collected by the collector,
// whose sweeps run the pass. Once the heap has grown to the load, nothing is given back or mapped again.
using SweepRetentionCollectorTest = testing::CollectorFixture;

TEST_F(SweepRetentionCollectorTest, ASteadyLoadOfLargeObjectsStopsMappingPages) {
    restartOnFreshHeap(testing::cleanSettings());
    constexpr size_t kObjectBytes = 28 * 1024 - 64;
    constexpr size_t kLive = 48;
    void* live[kLive] = {};
    GCRoot root(&gc(), live, sizeof live);
    auto round = [&](size_t turn) {
        for (size_t i = 0; i < kLive; ++i) live[(i + turn) % kLive] = gc().alloc(kObjectBytes, GC::kZero);
        gc().collect(false);
    };
    for (size_t turn = 0; turn < 4; ++turn) round(turn);
    const size_t decommittedBefore = heap().partition().pagesDecommittedInAll();
    const size_t recommittedBefore = heap().partition().pagesRecommittedInAll();
    for (size_t turn = 4; turn < 40; ++turn) round(turn);
    EXPECT_EQ(heap().partition().pagesDecommittedInAll(), decommittedBefore);
    EXPECT_EQ(heap().partition().pagesRecommittedInAll(), recommittedBefore);
}

}  // namespace
}  // namespace pelgc
