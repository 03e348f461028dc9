#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HeapTestSupport.h"
#include "platform/gc/AbortUnwindObject.h"
#include "platform/gc/DeferredFreeQueue.h"
#include "platform/gc/EnterFrame.h"
#include "platform/gc/FixedMalloc.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCObject.h"
#include "platform/gc/GCOwnerScope.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/OOMListener.h"
#include "platform/gc/SystemAlloc.h"

namespace pelgc {
namespace {

// Notes the order in which an abort undoes it; optionally stays registered to test the fallback.
class NotingUnwind : public AbortUnwindObject {
public:
    NotingUnwind(std::vector<int>& order, int id, bool unregisters = true) : order_(order), id_(id), unregisters_(unregisters) {}
    void unwind() override {
        order_.push_back(id_);
        if (unregisters_) owningFrame()->removeAbortUnwindObject(this);
    }

private:
    std::vector<int>& order_;
    int id_;
    bool unregisters_;
};

class StatusListener : public OOMListener {
public:
    void memoryStatusChanged(MemoryStatus oldStatus, MemoryStatus newStatus) override {
        if (oldStatus == MemoryStatus::abort && newStatus == MemoryStatus::abort) ++abortsAnnounced;
        if (oldStatus == MemoryStatus::freeMemoryRequest) ++freeRequests;
    }
    int abortsAnnounced = 0;
    int freeRequests = 0;
};

class OutOfMemoryAbortTest : public testing::HeapTest {
protected:
    void SetUp() override {
        GCHeapSettings settings = testing::cleanSettings();
        settings.hardLimitPages = 128;
        startHeap(settings);
    }

    // Allocates until the hard limit forces the abort.
    static void exhaustTheHeap() {
        for (;;) (void)GCHeap::instance()->allocPages(16);
    }
};

TEST_F(OutOfMemoryAbortTest, AbortLandsInTheFrameAfterUnwinding) {
    StatusListener listener;
    heap().addOOMListener(&listener);
    std::vector<int> order;
    bool workEnded = false;
    // Registered objects are undone newest first; one that stays registered is dropped. They live
    // outside the work, whose frames the abort skips.
    NotingUnwind first(order, 1);
    NotingUnwind stubborn(order, 2, false);
    NotingUnwind second(order, 3);

    ::testing::internal::CaptureStdout();
    const bool completed = runInsideHeap([&] {
        EnterFrame::current()->addAbortUnwindObject(&first);
        EnterFrame::current()->addAbortUnwindObject(&stubborn);
        EnterFrame::current()->addAbortUnwindObject(&second);
        EnterFrame::current()->addAbortUnwindObject(&second);  // already registered: nothing
        // A block freed during the entry waits in the entry's deferred-free queue.
        heap().fixedMalloc().free(heap().fixedMalloc().alloc(64));
        EXPECT_EQ(GCHeap::currentDeferredFreeQueue()->count(), 1u);
        exhaustTheHeap();
        workEnded = true;
    });
    const std::string log = ::testing::internal::GetCapturedStdout();

    EXPECT_FALSE(completed);
    EXPECT_FALSE(workEnded);
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(GCHeap::currentDeferredFreeQueue(), nullptr);
    EXPECT_NE(log.find("error: out of memory\n"), std::string::npos);
    EXPECT_EQ(listener.abortsAnnounced, 1);
    EXPECT_GE(listener.freeRequests, 1);
    // The last frame out after the abort tears the heap down (no player instance is alive).
    EXPECT_EQ(GCHeap::instance(), nullptr);
    EXPECT_EQ(EnterFrame::current(), nullptr);
}

TEST_F(OutOfMemoryAbortTest, ThreadWithoutAFrameIsRefusedAfterAnAbort) {
    heap().playerInstanceCreated();  // keeps the heap alive after the abort
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(runInsideHeap([] { exhaustTheHeap(); }));
    (void)::testing::internal::GetCapturedStdout();
    ASSERT_EQ(GCHeap::instance(), &heap());
    EXPECT_EQ(heap().status(), MemoryStatus::abort);

    EXPECT_TRUE(GCHeap::entryRefused());
    bool ran = false;
    EXPECT_FALSE(runInsideHeap([&] { ran = true; }));
    EXPECT_FALSE(ran);

    // The heap goes once the last player instance is released.
    heap().playerInstanceReleased();
    EXPECT_EQ(GCHeap::instance(), nullptr);
}

TEST_F(OutOfMemoryAbortTest, TooLargeFixedMallocRequestAborts) {
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(runInsideHeap([] { (void)fixedMalloc(0xFFFFF000u); }));
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Implementation limit exceeded: attempting to allocate too-large object\n"), std::string::npos);
}

TEST_F(OutOfMemoryAbortTest, SystemAllocAsksForMemoryOnceThenAborts) {
    EXPECT_EQ(systemAlloc(SIZE_MAX / 2, kSystemAllocCanFail), nullptr);
    StatusListener listener;
    heap().addOOMListener(&listener);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(runInsideHeap([] { (void)systemAlloc(SIZE_MAX / 2); }));
    (void)::testing::internal::GetCapturedStdout();
    EXPECT_EQ(listener.freeRequests, 1);
}

// Traces many objects at once, so that its scan pushes them all on the mark stack.
struct WideHolder : GCObject {
    bool trace(GC* gc, std::size_t) override {
        for (void* child : children) gc->traceObject(child);
        return false;
    }
    std::vector<void*> children;
};

TEST_F(OutOfMemoryAbortTest, AbortDuringADrainLeavesTheNextMarkComplete) {
    // A root reaches a large object that points to the holder; marking scans the holder inside a drain,
    // and its 6000 children (each the head of a chain of two) need new mark-stack segments.
    constexpr int kChildren = 6000;
    constexpr uint32_t kFlags = GC::kContainsPointers | GC::kZero;
    heap().settings().hardLimitPages = 4096;
    heap().playerInstanceCreated();  // keeps the heap alive after the abort
    GCConfig config;
    config.initialPages = 100000;
    config.stress = false;
    config.verifyMarking = true;
    auto gc = std::make_unique<GC>(heap(), config);
    auto* holder = new (gc.get()) WideHolder;
    std::vector<const void*> objects{holder};
    for (int i = 0; i < kChildren; ++i) {
        auto* child = static_cast<void**>(gc->alloc(2 * sizeof(void*), kFlags));
        *child = gc->alloc(2 * sizeof(void*), kFlags);
        holder->children.push_back(child);
        objects.insert(objects.end(), {child, *child});
    }
    auto* large = static_cast<void**>(gc->alloc(4000, kFlags));
    *large = holder;
    objects.push_back(large);
    void* slots[] = {large};
    auto root = std::make_unique<GCRoot>(gc.get(), slots, sizeof slots);

    // Far over the hard limit: the first page the collection takes aborts it.
    heap().settings().hardLimitPages = heap().pressurePages() / 2;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(runInsideHeap([&] {
        GCOwnerScope scope(gc.get());
        gc->collect(false);
    }));
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("error: out of memory\n"), std::string::npos);
    heap().settings().hardLimitPages = 1u << 20;

    // Marking again finds every object: none is left grey in the queue of the cut-short drain.
    Marker& marker = gc->marker();
    marker.markRoots(false, 0);
    marker.drain();
    while (marker.overflowed()) {
        marker.clearOverflow();
        marker.rescanMarked();
    }
    EXPECT_EQ(gc->verifyMarking(), 0u);
    int unmarked = 0;
    for (const void* object : objects) {
        unmarked += (GC::objectBits(object) & ObjectBits::kFreeSlot) != ObjectBits::kMarked;
    }
    EXPECT_EQ(unmarked, 0);
    gc->abandonCollection();
    root.reset();
    gc.reset();
    heap().playerInstanceReleased();
}

using OutOfMemoryAbortDeathTest = OutOfMemoryAbortTest;

TEST_F(OutOfMemoryAbortDeathTest, AbortWithoutAFrameEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exhaustTheHeap(), ::testing::KilledBySignal(SIGABRT), "");
}

TEST_F(OutOfMemoryAbortDeathTest, AbortExitCodeEndsTheProcessWithIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    heap().settings().abortExitCode = 128;
    EXPECT_EXIT(runInsideHeap([] { exhaustTheHeap(); }), ::testing::ExitedWithCode(128), "");
}

TEST_F(OutOfMemoryAbortDeathTest, FailedFirstExpansionEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GCHeapSettings settings = testing::cleanSettings();
    settings.hardLimitPages = 10;  // below the start size: the first expansion fails with the limit code
    auto startHeapOnPlayerPath = [&] {
        (void)GCHeap::destroy();
        settings.abortExitCode = 128;
        (void)GCHeap::init(settings);
    };
    auto startHeapOnLaunchPath = [&] {
        (void)GCHeap::destroy();
        settings.abortExitCode = 0;
        settings.startPages = 256;
        (void)GCHeap::init(settings);
    };
    EXPECT_EXIT(startHeapOnPlayerPath(), ::testing::ExitedWithCode(128), "");
    EXPECT_EXIT(startHeapOnLaunchPath(), ::testing::KilledBySignal(SIGABRT), "");
}

TEST_F(OutOfMemoryAbortTest, FailedFirstExpansionLogsItsCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GCHeapSettings settings = testing::cleanSettings();
    settings.hardLimitPages = 10;
    settings.abortExitCode = 128;
    // The child's standard output is not seen by the death test: send it to standard error.
    auto start = [&] {
        (void)GCHeap::destroy();
        dup2(2, 1);
        (void)GCHeap::init(settings);
    };
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(128), "error: failed to create initial heap: 7 0");
}

}  // namespace
}  // namespace pelgc
