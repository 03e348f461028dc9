/*
 * Puts one page heap per test under limits, external memory and entry frames, and reads the
 * outcome from its status, its page counts and a listener's log. The fixture's SetUp starts an
 * unlimited heap of 64 pages; a test that needs limits replaces that heap before it allocates or
 * registers anything. Listeners are locals registered by address, so each test that adds one also
 * removes it before returning. The later tests run work through runInsideHeap and check the
 * per-thread frame, then destroy the heap early to read what it reports as leaked.
 */
#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "HeapTestSupport.h"
#include "platform/gc/EnterFrame.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/OOMListener.h"

namespace pelgc {
namespace {

using Call = std::pair<int, int>;

// Records every call; on a free-memory request it can give back pages it was handed.
class RecordingListener : public OOMListener {
public:
    void memoryStatusChanged(MemoryStatus oldStatus, MemoryStatus newStatus) override {
        // Logged before the early return below, so requests for memory appear in the log as well
        // as changes of status.
        calls.emplace_back(static_cast<int>(oldStatus), static_cast<int>(newStatus));
        if (oldStatus != MemoryStatus::freeMemoryRequest) return;
        for (void* pages : releasable) GCHeap::instance()->freePages(pages);
        // Emptied so that a second request does not free the same pages again.
        releasable.clear();
    }
    // A request for memory is logged as {0, 0}, the same status on both sides, which no real
    // change of status can produce. Each comparison adds 1 or 0.
    [[nodiscard]] int freeRequests() const {
        int count = 0;
        for (const Call& call : calls) count += call == Call{0, 0};
        return count;
    }
    // Looks for the pair anywhere in the log, whatever its position or number of occurrences. In
    // these tests {1, 2} is normal to soft limit exceeded and {2, 1} is the way back.
    [[nodiscard]] bool saw(Call call) const {
        for (const Call& seen : calls) {
            if (seen == call) return true;
        }
        return false;
    }

    std::vector<Call> calls;
    // Page runs whose ownership passes to the listener: once a request has come, the test must not
    // free them itself.
    std::vector<void*> releasable;
};

class GCHeapTest : public testing::HeapTest {
protected:
    // Destroys the heap SetUp made and starts another, so pages and listeners of the earlier heap
    // must not be carried over. Both limits count pages, and the new heap again starts with 64.
    GCHeap& startWithLimits(size_t hard, size_t soft) {
        GCHeapSettings settings = testing::cleanSettings();
        settings.hardLimitPages = hard;
        settings.softLimitPages = soft;
        return startHeap(settings);
    }
};

TEST_F(GCHeapTest, DefaultSettingsNeverLeaveTheNormalStatus) {
    RecordingListener listener;
    heap().addOOMListener(&listener);
    std::vector<void*> runs;
    // 40 runs of 50 pages make 2000 pages, far beyond the 64 the heap started with, so it has to
    // grow without any report.
    for (int i = 0; i < 40; ++i) runs.push_back(heap().allocPages(50));
    // 64 << 20 is 67,108,864 bytes of memory held outside the heap; the amount is given in bytes,
    // not pages.
    heap().externalAllocated(size_t{64} << 20);
    EXPECT_EQ(heap().status(), MemoryStatus::normal);
    for (void* run : runs) heap().freePages(run);
    heap().externalReleased(size_t{64} << 20);
    EXPECT_EQ(heap().status(), MemoryStatus::normal);
    EXPECT_TRUE(listener.calls.empty());
    heap().removeOOMListener(&listener);
}

TEST_F(GCHeapTest, SoftLimitChangesTheStatusAndBack) {
    startWithLimits(GCHeapSettings::kNoLimit, 100);
    RecordingListener listener;
    heap().addOOMListener(&listener);

    std::vector<void*> pages;
    // Takes 8 pages at a time until the status flips. The assertion on the count ends the loop at
    // the 100th run, 800 pages, should the limit of 100 pages have no effect.
    while (heap().status() == MemoryStatus::normal) {
        void* page = heap().allocPages(8);
        ASSERT_NE(page, nullptr);
        pages.push_back(page);
        ASSERT_LT(pages.size(), 100u);
    }
    EXPECT_EQ(heap().status(), MemoryStatus::softLimitExceeded);
    EXPECT_GT(heap().pressurePages(), 100u);
    EXPECT_GE(listener.freeRequests(), 1);  // asked for memory before giving up on the limit
    EXPECT_TRUE(listener.saw({1, 2}));

    // A may-fail request is refused while the soft limit is exceeded, even when pages are free.
    EXPECT_EQ(heap().allocPages(1, GCHeap::kExpand | GCHeap::kCanFail), nullptr);

    // Freeing alone keeps the status; the decommit pass brings the heap back under the limit.
    for (void* page : pages) heap().freePages(page);
    EXPECT_EQ(heap().status(), MemoryStatus::softLimitExceeded);
    heap().decommitPass();
    EXPECT_LE(heap().pressurePages(), 100u);
    EXPECT_EQ(heap().status(), MemoryStatus::normal);
    // The way back is announced to listeners too, not only visible in status().
    EXPECT_TRUE(listener.saw({2, 1}));
    heap().removeOOMListener(&listener);
}

TEST_F(GCHeapTest, HardLimitRefusesMayFailGrowth) {
    startWithLimits(128, 0);
    std::vector<void*> runs;
    // Ends at the first null. Eight runs of 16 pages already make 128, so the bound of 20 is
    // reached only if the hard limit does not hold.
    while (void* run = heap().allocPages(16, GCHeap::kExpand | GCHeap::kCanFail)) {
        runs.push_back(run);
        ASSERT_LT(runs.size(), 20u);
    }
    EXPECT_LE(heap().heapPages(), 128u);
    // A refused may-fail request is an ordinary answer and leaves the status alone.
    EXPECT_EQ(heap().status(), MemoryStatus::normal);
    for (void* run : runs) heap().freePages(run);
}

TEST_F(GCHeapTest, FreeMemoryRetryLetsAnAllocationSucceed) {
    startWithLimits(128, 0);
    RecordingListener listener;
    while (void* run = heap().allocPages(16, GCHeap::kExpand | GCHeap::kCanFail)) listener.releasable.push_back(run);
    // Registered only once the heap is full. Had it been there during the filling loop, a request
    // could have made it free runs while they were still being gathered.
    heap().addOOMListener(&listener);
    const int requestsBefore = listener.freeRequests();

    // Not may-fail: the heap asks the listener, which gives its runs back, and the request succeeds.
    void* run = heap().allocPages(16);
    EXPECT_NE(run, nullptr);
    EXPECT_GT(listener.freeRequests(), requestsBefore);
    // Only this run is left to free, since the listener gave back the others.
    heap().freePages(run);
    heap().removeOOMListener(&listener);
}

TEST_F(GCHeapTest, NoOOMHandlingCallsNoListener) {
    startWithLimits(GCHeapSettings::kNoLimit, 80);
    RecordingListener listener;
    heap().addOOMListener(&listener);
    void* run = heap().allocPages(60, GCHeap::kExpand | GCHeap::kNoOOMHandling);
    EXPECT_NE(run, nullptr);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(heap().status(), MemoryStatus::normal);
    // The flag applies to the one call: handling is still switched on for later allocations.
    EXPECT_TRUE(heap().isOOMHandlingEnabled());
    heap().freePages(run);
    heap().removeOOMListener(&listener);
}

TEST_F(GCHeapTest, MemoryWarningAsksEveryListenerOnceWithADecommitAfterEach) {
    RecordingListener first, second;
    heap().addOOMListener(&first);
    heap().addOOMListener(&second);
    std::vector<void*> runs;
    for (int i = 0; i < 4; ++i) runs.push_back(heap().allocPages(120));
    // Hands over all 480 pages, four runs of 120, which is why the test frees none of them
    // afterwards.
    first.releasable = runs;  // the first listener frees, the decommit pass after it releases the pages

    heap().requestFreeMemory(GCHeap::kFreeAsMuchAsPossible);
    // Comparing the whole log proves exactly one request and no change of status beside it.
    EXPECT_EQ(first.calls, (std::vector<Call>{{0, 0}}));
    EXPECT_EQ(second.calls, (std::vector<Call>{{0, 0}}));
    EXPECT_GT(heap().decommittedPages(), 0u);
    // Decommitting stops at the starting size, however much has been freed.
    EXPECT_GE(heap().heapPages(), heap().settings().startPages);
    heap().removeOOMListener(&first);
    heap().removeOOMListener(&second);
}

TEST_F(GCHeapTest, ExternalMemoryCountsAgainstTheSoftLimit) {
    startWithLimits(GCHeapSettings::kNoLimit, 200);
    RecordingListener listener;
    heap().addOOMListener(&listener);
    heap().externalAllocated(200 * GCHeap::kPageSize);
    EXPECT_EQ(heap().status(), MemoryStatus::softLimitExceeded);
    // External bytes count as whole pages on top of the heap's own: with 64 heap pages the
    // pressure would be 264, over the limit of 200.
    EXPECT_EQ(heap().pressurePages(), heap().heapPages() + 200);
    heap().externalReleased(200 * GCHeap::kPageSize);
    // Releasing external memory restores the status at once, whereas freed heap pages need a
    // decommit pass first.
    EXPECT_EQ(heap().status(), MemoryStatus::normal);
    EXPECT_TRUE(listener.saw({1, 2}));
    EXPECT_TRUE(listener.saw({2, 1}));
    heap().removeOOMListener(&listener);
}

TEST_F(GCHeapTest, RemovedListenerIsNotCalled) {
    RecordingListener listener;
    heap().addOOMListener(&listener);
    heap().removeOOMListener(&listener);
    heap().removeOOMListener(&listener);  // a second removal does nothing
    heap().requestFreeMemory(GCHeap::kFreeAsMuchAsPossible);
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(GCHeapTest, EntryRunsWorkInsideAFrame) {
    EXPECT_EQ(EnterFrame::current(), nullptr);
    bool ran = false;
    EXPECT_TRUE(runInsideHeap([&] {
        ran = true;
        EXPECT_NE(EnterFrame::current(), nullptr);
        EXPECT_EQ(heap().enterCount(), 1);
    }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(EnterFrame::current(), nullptr);
    EXPECT_EQ(heap().enterCount(), 0);
}

TEST_F(GCHeapTest, NestedFrameIsInert) {
    EXPECT_TRUE(runInsideHeap([&] {
        EnterFrame* outer = EnterFrame::current();
        {
            // Made while the thread already has a frame, so it only remembers the outer one.
            // Neither its constructor nor its destructor may change the current frame or the enter
            // count.
            EnterFrame nested;
            EXPECT_TRUE(nested.isInert());
            EXPECT_EQ(nested.previous(), outer);
            EXPECT_EQ(EnterFrame::current(), outer);
        }
        EXPECT_EQ(EnterFrame::current(), outer);
        EXPECT_EQ(heap().enterCount(), 1);
    }));
}

TEST_F(GCHeapTest, FramesBelongToTheirThread) {
    EXPECT_TRUE(runInsideHeap([&] {
        EnterFrame* mine = EnterFrame::current();
        EnterFrame* theirs = nullptr;
        bool ran = false;
        std::thread other([&] {
            ran = runInsideHeap([&] { theirs = EnterFrame::current(); });
        });
        // The join comes before the reads below: it makes the other thread's writes to ran and
        // theirs visible without atomics.
        other.join();
        EXPECT_TRUE(ran);
        EXPECT_NE(theirs, nullptr);
        // The outer frame is still alive while the other one exists, so equal addresses could only
        // mean a shared frame.
        EXPECT_NE(theirs, mine);
    }));
}

TEST_F(GCHeapTest, NoHeapRefusesEntry) {
    (void)GCHeap::destroy();
    EXPECT_TRUE(GCHeap::entryRefused());
    bool ran = false;
    EXPECT_FALSE(runInsideHeap([&] { ran = true; }));
    EXPECT_FALSE(ran);
}

TEST_F(GCHeapTest, RemovingTheCurrentCollectorClearsItFromTheFrame) {
    GC* collector = reinterpret_cast<GC*>(&heap());  // only compared, never used
    EXPECT_TRUE(runInsideHeap([&] {
        heap().addCollector(collector);
        EnterFrame::current()->setCurrentGC(collector);
        // Removal has to clear the calling thread's frame as well, or the frame would go on naming
        // a collector the heap no longer knows.
        heap().removeCollector(collector);
        EXPECT_EQ(EnterFrame::current()->currentGC(), nullptr);
    }));
}

TEST_F(GCHeapTest, DestroyReportsLeakedFixedMallocBytes) {
    void* item = heap().fixedMalloc().alloc(100);
    ASSERT_NE(item, nullptr);
    // The 100 bytes asked for are reported as 104, so the leak is measured by the size of the
    // block and not by the request.
    EXPECT_EQ(GCHeap::destroy(), 104u);
    EXPECT_EQ(GCHeap::lastLeakedBytes(), 104u);
    EXPECT_EQ(GCHeap::instance(), nullptr);
}

TEST_F(GCHeapTest, VerboseTeardownNamesBlocksNotFreed) {
    heap().settings().verboseLog = true;
    void* run = heap().allocPages(3);
    ::testing::internal::CaptureStdout();
    (void)GCHeap::destroy();
    const std::string log = ::testing::internal::GetCapturedStdout();
    // Page runs are not FixedMalloc memory: the slice reports 0 bytes although three pages are
    // still allocated.
    EXPECT_NE(log.find("Leaked 0 bytes in FixedMalloc slice 0\n"), std::string::npos);
    // The longest line needs 12 characters before the address, 16 hex digits, 11 after it and the
    // terminator, 40 in all.
    char expected[64];
    std::snprintf(expected, sizeof expected, "[0] Block 0x%lx not freed\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(run)));
    EXPECT_NE(log.find(expected), std::string::npos) << log;
}

}  // namespace
}  // namespace pelgc
