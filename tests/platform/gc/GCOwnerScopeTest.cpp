/*
 * Checks who owns a collector, and how deeply, as scopes nest, compete between threads or are
 * unwound by an abort. Ownership is observed through the nesting count and through the maintenance
 * step counter, which rises at first entry and at last exit. Competing threads hand over by atomic
 * flags, so that each check runs while the other thread is known to hold the collector. The last
 * suite needs no scope: it checks how a configured mode decides reference counting.
 */
#include "platform/gc/GCOwnerScope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/gc/EnterFrame.h"
#include "platform/gc/GC.h"
#include "tests/platform/gc/CollectorFixture.h"

namespace pelgc {
namespace {

using GCOwnerScopeTest = testing::CollectorFixture;

// Runs body on a thread of its own that holds the collector meanwhile; answers when body is done.
template <typename Body>
void whileAnotherThreadOwns(GC& gc, Body body) {
    // The two flags bracket body: it starts only after the owner has entered, and the owner leaves
    // only after body has returned. Body must therefore not wait for the collector, or neither
    // thread would get any further.
    std::atomic<bool> entered{false};
    std::atomic<bool> done{false};
    std::thread owner([&] {
        GCOwnerScope scope(&gc);
        entered = true;
        while (!done) std::this_thread::yield();
    });
    while (!entered) std::this_thread::yield();
    body();
    done = true;
    owner.join();
}

TEST_F(GCOwnerScopeTest, NestedScopesRunMaintenanceOnlyAtFirstEntryAndLastExit) {
    const uint64_t before = gc().maintenanceSteps();
    {
        GCOwnerScope outer(&gc());
        EXPECT_TRUE(outer.entered());
        EXPECT_TRUE(gc().isOwnedByCurrentThread());
        EXPECT_EQ(gc().maintenanceSteps(), before + 1);
        {
            GCOwnerScope inner(&gc());
            // The inner scope enters again because no frame makes this collector current here;
            // inside a frame it would be skipped.
            EXPECT_EQ(gc().ownerNesting(), 2u);
            EXPECT_EQ(gc().maintenanceSteps(), before + 1);
        }
        EXPECT_EQ(gc().ownerNesting(), 1u);
        EXPECT_EQ(gc().maintenanceSteps(), before + 1);
    }
    // One step at the first entry and one at the last exit make two, however many scopes nest
    // between them.
    EXPECT_EQ(gc().maintenanceSteps(), before + 2);
    EXPECT_FALSE(gc().isOwnedByCurrentThread());
    EXPECT_EQ(gc().ownerNesting(), 0u);
}

TEST_F(GCOwnerScopeTest, InsideAnEnterFrameTheScopeIsCurrentAndUnwindable) {
    const bool ran = runInsideHeap([&] {
        EnterFrame* frame = EnterFrame::current();
        {
            GCOwnerScope scope(&gc());
            EXPECT_EQ(GC::current(), &gc());
            EXPECT_EQ(frame->abortUnwindHead(), &scope);
            // Entering the current collector again is skipped altogether.
            GCOwnerScope again(&gc());
            EXPECT_FALSE(again.entered());
            EXPECT_EQ(gc().ownerNesting(), 1u);
        }
        EXPECT_EQ(GC::current(), nullptr);
        EXPECT_EQ(frame->abortUnwindHead(), nullptr);

        // An abort passing the scope gives every level of ownership up.
        GCOwnerScope scope(&gc());
        // Adds a second level that no scope will leave, so the unwind has more than one level to
        // give up.
        ASSERT_TRUE(gc().enter(nullptr, false, false));
        EXPECT_EQ(gc().ownerNesting(), 2u);
        frame->unwindAll();
        // The scope must know it no longer holds the collector, or its destructor would leave a
        // second time.
        EXPECT_FALSE(scope.entered());
        EXPECT_EQ(gc().ownerNesting(), 0u);
        EXPECT_FALSE(gc().isOwnedByCurrentThread());
        EXPECT_EQ(GC::current(), nullptr);
    });
    EXPECT_TRUE(ran);
}

TEST_F(GCOwnerScopeTest, TryModeGivesUpWhileAnotherThreadOwns) {
    whileAnotherThreadOwns(gc(), [&] {
        GCOwnerScope scope(&gc(), true);
        EXPECT_FALSE(scope.entered());
        EXPECT_FALSE(gc().isOwnedByCurrentThread());
    });
    // The same try succeeds now that the other thread has been joined, so it was the ownership
    // that refused it before.
    GCOwnerScope scope(&gc(), true);
    EXPECT_TRUE(scope.entered());
}

TEST_F(GCOwnerScopeTest, WaitingEntryGetsTheCollectorOnceReleased) {
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    std::thread owner([&] {
        GCOwnerScope scope(&gc());
        entered = true;
        while (!release) std::this_thread::yield();
    });
    while (!entered) std::this_thread::yield();
    std::thread waiter([&] {
        GCOwnerScope scope(&gc());
        EXPECT_TRUE(scope.entered());
        EXPECT_TRUE(gc().isOwnedByCurrentThread());
    });
    // The waiter may or may not have reached its scope by now; it must get the collector in either
    // order.
    release = true;
    owner.join();
    waiter.join();
    EXPECT_EQ(gc().ownerNesting(), 0u);
}

TEST_F(GCOwnerScopeTest, FreeMemoryRequestEntersOnlyWhenTheCollectorIsFree) {
    uint64_t before = gc().maintenanceSteps();
    gc().memoryStatusChanged(MemoryStatus::normal, MemoryStatus::softLimitExceeded);
    // Only a request for memory makes the collector act; a change of status alone does not.
    EXPECT_EQ(gc().maintenanceSteps(), before);
    whileAnotherThreadOwns(gc(), [&] {
        // Read again because the other thread's entry has already run a step of its own.
        before = gc().maintenanceSteps();
        gc().memoryStatusChanged(MemoryStatus::freeMemoryRequest, MemoryStatus::freeMemoryRequest);
        EXPECT_EQ(gc().maintenanceSteps(), before);
    });
    before = gc().maintenanceSteps();
    gc().memoryStatusChanged(MemoryStatus::freeMemoryRequest, MemoryStatus::freeMemoryRequest);
    // Two steps show one complete entry and exit made by the request itself.
    EXPECT_EQ(gc().maintenanceSteps(), before + 2);
    EXPECT_FALSE(gc().isOwnedByCurrentThread());
}

struct ModeCase {
    int32_t mode;
    bool askForCounting;
    bool counting;
};

class GCModeTest : public ::testing::TestWithParam<ModeCase> {};

// Builds its own heap and collector for each case instead of using the fixture, as the mode has to
// be set before construction.
TEST_P(GCModeTest, ModeOneForcesReferenceCountingOff) {
    GCHeap::initInstanceLock();
    GCHeap* heap = GCHeap::init(GCHeapSettings{});
    GCConfig config;
    config.mode = GetParam().mode;
    config.referenceCounting = GetParam().askForCounting;
    GC gc(*heap, config);
    EXPECT_EQ(gc.referenceCountingEnabled(), GetParam().counting);
    EXPECT_EQ(gc.isCollectionDisabled(), GetParam().mode == GCConfig::kCollectionDisabled);
    EXPECT_EQ(gc.isGreedy(), GetParam().mode == GCConfig::kGreedy);
    EXPECT_EQ(gc.isIncremental(), GetParam().mode == GCConfig::kIncremental);
}

// The first case asks for counting and is denied it by mode 1; the last shows that the other modes
// do not switch it on unasked.
INSTANTIATE_TEST_SUITE_P(Modes, GCModeTest,
                         ::testing::Values(ModeCase{1, true, false}, ModeCase{2, true, true}, ModeCase{3, true, true},
                                           ModeCase{4, true, true}, ModeCase{3, false, false}));

}  // namespace
}  // namespace pelgc
