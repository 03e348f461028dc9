#include "platform/gc/ScratchStack.h"

#include <gtest/gtest.h>

#include <new>
#include <thread>

#include "platform/gc/DeferredFreeQueue.h"
#include "platform/gc/DeferredFreeScope.h"
#include "platform/gc/FixedMalloc.h"
#include "platform/gc/GC.h"
#include "tests/platform/gc/CollectorFixture.h"
#include "tests/platform/gc/TestObjects.h"

namespace pelgc {
namespace {

class ScratchStackTest : public testing::CollectingFixture {
protected:
    int deaths = 0;
};

TEST_F(ScratchStackTest, LargeRequestPushesASegmentOfItsOwnAndTheGuardPopsIt) {
    ScratchStack& stack = gc().scratchStack();
    EXPECT_EQ(stack.segmentCount(), 1u);
    EXPECT_EQ(stack.currentSegmentSize(), 1000u);
    char* before = stack.top();
    {
        ScratchGuard guard;
        void* memory = gc().stackAllocPush(5000, guard);
        EXPECT_NE(memory, nullptr);
        EXPECT_EQ(stack.segmentCount(), 2u);
        EXPECT_EQ(stack.currentSegmentSize(), 5000u);
    }
    EXPECT_EQ(stack.segmentCount(), 1u);
    EXPECT_EQ(stack.top(), before);
}

TEST_F(ScratchStackTest, ReleaseAcrossSegmentsRestoresTheEarliestTop) {
    ScratchStack& stack = gc().scratchStack();
    char* before = stack.top();
    {
        ScratchGuard outer;
        (void)gc().stackAllocPush(600, outer);
        ScratchGuard a;
        (void)gc().stackAllocPush(800, a);
        ScratchGuard b;
        (void)gc().stackAllocPush(2000, b);
        EXPECT_EQ(stack.segmentCount(), 3u);
        stack.release(outer.savedTop);
        EXPECT_EQ(stack.segmentCount(), 1u);
        EXPECT_EQ(stack.top(), before);
        a.gc = b.gc = outer.gc = nullptr;
    }
}

TEST_F(ScratchStackTest, ScratchContentsAreRoots) {
    ScratchGuard guard;
    auto** slots = static_cast<testing::Node**>(gc().stackAllocPush(3 * sizeof(void*), guard));
    slots[2] = testing::buildTree(gc(), 4, &deaths);
    gc().collect(false);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(testing::countNodes(slots[2]), 31);
    // Counted objects referenced from scratch memory are pinned through reaps.
    auto* counted = new (&gc()) testing::Counted(&deaths);
    slots[0] = reinterpret_cast<testing::Node*>(counted);
    gc().reap(false);
    EXPECT_EQ(deaths, 0);
    slots[0] = nullptr;
    gc().reap(false);
    EXPECT_EQ(deaths, 1);
    slots[2] = nullptr;
}

// Released scratch memory keeps its old words; only the allocated part of each segment is a root, in
// the current segment and below a newer one.
TEST_F(ScratchStackTest, ReleasedScratchMemoryKeepsNothingAlive) {
    ScratchGuard older;
    auto** kept = static_cast<testing::Node**>(gc().stackAllocPush(2 * sizeof(void*), older));
    kept[0] = testing::buildTree(gc(), 1, &deaths);
    {
        ScratchGuard released;
        auto** slots = static_cast<testing::Node**>(gc().stackAllocPush(4 * sizeof(void*), released));
        slots[3] = testing::buildTree(gc(), 2, &deaths);
    }
    ScratchGuard newer;
    (void)gc().stackAllocPush(5000, newer);
    EXPECT_EQ(gc().scratchStack().segmentCount(), 2u);
    gc().collect(false);
    EXPECT_EQ(deaths, 7);
    EXPECT_EQ(testing::countNodes(kept[0]), 3);
    kept[0] = nullptr;
}

TEST_F(ScratchStackTest, StackOfACallerThatGivesTheCollectorUpStaysARoot) {
    testing::Node* volatile local = testing::buildTree(gc(), 3, &deaths);
    struct Work {
        GC* gc;
    } work{&gc()};
    gc().callWithStackRooted([](void* data) { static_cast<Work*>(data)->gc->collect(false); }, &work);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(testing::countNodes(local), 15);
}

class DeferredFreeTest : public testing::CollectorFixture {};

TEST_F(DeferredFreeTest, BlocksFreedInsideAScopeWaitForTheScopeToClose) {
    FixedMalloc& fixed = heap().fixedMalloc();
    const std::size_t before = fixed.bytesInUse();
    {
        DeferredFreeScope scope;
        void* block = fixed.alloc(100);
        fixed.free(block);
        fixed.free(block);  // twice: released once
        EXPECT_EQ(fixed.bytesInUse(), before + 104);
        EXPECT_EQ(GCHeap::currentDeferredFreeQueue()->count(), 2u);
    }
    EXPECT_EQ(fixed.bytesInUse(), before);
    // Without a scope, at once.
    void* block = fixed.alloc(100);
    fixed.free(block);
    EXPECT_EQ(fixed.bytesInUse(), before);
}

TEST_F(DeferredFreeTest, FlushKeepsBlocksThatTheStackStillPointsInto) {
    FixedMalloc& fixed = heap().fixedMalloc();
    const std::size_t before = fixed.bytesInUse();
    {
        DeferredFreeScope scope;
        void* volatile kept = fixed.alloc(64);
        fixed.free(kept);
        for (int i = 0; i < 3; ++i) fixed.free(fixed.alloc(64));
        DeferredFreeQueue* queue = GCHeap::currentDeferredFreeQueue();
        EXPECT_EQ(queue->count(), 4u);
        // The local keeps its block queued through any number of flushes (a stale copy of another
        // pointer in this frame may keep one more).
        for (int flush = 0; flush < 3; ++flush) {
            queue->flush();
            EXPECT_GE(queue->count(), 1u);
            EXPECT_LE(queue->count(), 2u);
            EXPECT_GE(fixed.bytesInUse(), before + 64);
        }
        (void)kept;
    }
    EXPECT_EQ(fixed.bytesInUse(), before);
}

// Frees its block when its thread ends, after the thread's deferred-free queue has gone (it is made
// before the queue, so it goes after it).
struct FreedAtThreadEnd {
    FixedMalloc* fixed = nullptr;
    void* block = nullptr;
    ~FreedAtThreadEnd() {
        if (block != nullptr) fixed->free(block);
    }
};
thread_local FreedAtThreadEnd freedAtThreadEnd;

// A thread that ends inside a scope, as a process that exits from inside the engine does: the queue
// releases what it holds as it goes, and a block freed on the thread after that is released at once
// rather than queued in the gone queue.
TEST_F(DeferredFreeTest, AThreadEndingInsideAScopeReleasesWhatItFreesAfterItsQueueWent) {
    FixedMalloc& fixed = heap().fixedMalloc();
    const std::size_t before = fixed.bytesInUse();
    // The scope is never closed: its storage outlives the thread.
    alignas(DeferredFreeScope) static unsigned char scopeStorage[sizeof(DeferredFreeScope)];
    std::thread([&fixed] {
        freedAtThreadEnd.fixed = &fixed;
        freedAtThreadEnd.block = fixed.alloc(100);
        (void)new (scopeStorage) DeferredFreeScope;
        fixed.free(fixed.alloc(100));
        EXPECT_EQ(GCHeap::currentDeferredFreeQueue()->count(), 1u);
    }).join();
    EXPECT_EQ(fixed.bytesInUse(), before);
}

}  // namespace
}  // namespace pelgc
