#include "platform/system/CriticalSectionLock.h"

#include "InstanceHeapTestSupport.h"
#include "platform/system/PlatformCriticalSection.h"
#include "platform/system/Monitor.h"
#include "platform/system/TMutex.h"

#include "platform/gc/EnterFrame.h"
#include "platform/gc/GCHeap.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <thread>

namespace platform {
namespace {

using pelgc::EnterFrame;
using pelgc::GCHeap;

class CriticalSectionTest : public testing::ProcessHeapTest {};

// Whether another thread can enter and leave the section within a second.
bool freeForOtherThreads(CriticalSection& section) {
    auto other = std::async(std::launch::async, [&] {
        section.enter();
        section.leave();
    });
    return other.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
}

TEST_F(CriticalSectionTest, RecursiveEntriesRegisterOnceAndLeaveInOrder) {
    PlatformCriticalSection section;
    ASSERT_TRUE(section.isInitialised());
    EXPECT_TRUE(pelgc::runInsideHeap([&] {
        EnterFrame* frame = EnterFrame::current();
        section.enter();
        {
            CriticalSectionLock nested(section);
            EXPECT_EQ(section.enterCount(), 2u);
            EXPECT_EQ(frame->abortUnwindHead(), &section);
        }
        EXPECT_EQ(section.enterCount(), 1u);
        section.leave();
        EXPECT_EQ(section.enterCount(), 0u);
        EXPECT_EQ(frame->abortUnwindHead(), nullptr);
    }));
    EXPECT_TRUE(freeForOtherThreads(section));
}

TEST_F(CriticalSectionTest, AbortLeavesEveryLevelOfEverySection) {
    PlatformCriticalSection first;
    TMutex second;
    bool finished = pelgc::runInsideHeap([&] {
        for (int i = 0; i < 3; ++i) first.enter();
        second.enter();
        GCHeap::abortOutOfMemory();
    });
    EXPECT_FALSE(finished);
    EXPECT_EQ(first.enterCount(), 0u);
    EXPECT_EQ(second.enterCount(), 0u);
    EXPECT_EQ(first.owningFrame(), nullptr);
    EXPECT_TRUE(freeForOtherThreads(first));
    EXPECT_TRUE(freeForOtherThreads(second));
}

TEST_F(CriticalSectionTest, EntriesOutsideTheHeapAreNotCounted) {
    PlatformCriticalSection section;
    section.enter();
    EXPECT_EQ(section.enterCount(), 0u);
    EXPECT_EQ(section.owningFrame(), nullptr);
    section.leave();
    EXPECT_TRUE(freeForOtherThreads(section));
}

TEST_F(CriticalSectionTest, DestroyingAnEnteredSectionTakesItOffTheUnwindList) {
    EXPECT_TRUE(pelgc::runInsideHeap([] {
        EnterFrame* frame = EnterFrame::current();
        auto* plain = new PlatformCriticalSection;
        plain->enter();
        plain->enter();
        auto* owned = new TMutex;
        owned->enter();
        delete plain;
        delete owned;
        EXPECT_EQ(frame->abortUnwindHead(), nullptr);
    }));
}

TEST_F(CriticalSectionTest, DestroyedMutexAcceptsEnterAndLeaveWithoutEffect) {
    EXPECT_TRUE(pelgc::runInsideHeap([] {
        TMutex mutex;
        mutex.enter();
        mutex.enter();
        mutex.unwind();
        EXPECT_EQ(mutex.destroyMutex(), 0);  // free again, so the mutex is really destroyed
        EXPECT_FALSE(mutex.isInitialised());
        mutex.enter();  // a destroyed mutex accepts enter and leave without effect
        mutex.leave();
    }));
}

TEST_F(CriticalSectionTest, MonitorWaiterSeesEveryPublishedStateItWaitsFor) {
    Monitor<int> queue(0);
    // The waiter wants the third state; the publisher sets them one by one, after the waiter sleeps.
    auto waiter = std::async(std::launch::async, [&] { return queue.waitUntil([](int state) { return state == 3; }); });
    for (int state = 1; state <= 3; ++state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        queue.publish(state);
    }
    ASSERT_EQ(waiter.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(waiter.get());
    EXPECT_EQ(queue.state(), 3);
    EXPECT_TRUE(freeForOtherThreads(queue.mutex()));
}

TEST_F(CriticalSectionTest, MonitorWaitEndsAtItsTimeOutWithTheMutexFree) {
    Monitor<int> queue(0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(queue.waitUntil([](int state) { return state == 1; }, 30));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    // A state that already holds needs no wait, even with no time left.
    EXPECT_TRUE(queue.waitUntil([](int state) { return state == 0; }, 0));
    EXPECT_TRUE(freeForOtherThreads(queue.mutex()));
}

// A section without a mutex would let every thread in at once, so a failed creation stops the process
// and says which step failed.
TEST(CriticalSectionDeathTest, FailedMutexCreationStopsTheProcess) {
    EXPECT_DEATH(stopOnMutexCreationFailure("pthread_mutex_init", EAGAIN),
                 "cannot create a recursive mutex: pthread_mutex_init failed: .*\\(11\\)");
}

}  // namespace
}  // namespace platform
