#include "platform/system/TSafeThread.h"

#include "InstanceHeapTestSupport.h"
#include "platform/os/ThreadPrimitives.h"
#include "platform/system/ThreadList.h"

#include "platform/gc/EnterFrame.h"
#include "platform/gc/GCHeap.h"

#include "tests/support/Eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

namespace platform {
namespace {

using lumio::testing::eventually;
using pelgc::GCHeap;

class TSafeThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(testing::startInstanceHeap(), nullptr);
    }
    void TearDown() override {
        if (GCHeap* heap = GCHeap::instance()) {
            while (heap->livePlayerInstances() > 0) heap->playerInstanceReleased();
            (void)GCHeap::destroy();
        }
    }
};

// What a test body does and sees.
struct Body {
    TSafeThread* thread = nullptr;
    std::atomic<bool> ran{false};
    std::atomic<bool> insideHeap{false};
    std::atomic<bool> gateOpen{true};        // while closed, the body ignores stop requests
    std::atomic<int> rounds{0};
};

void runBody(void* argument) {
    auto* body = static_cast<Body*>(argument);
    body->ran = true;
    body->insideHeap = pelgc::EnterFrame::current() != nullptr;
    while (!body->gateOpen) sleepMillis(1);
    while (!body->thread->isStopRequested()) {
        body->thread->checkSuspend();
        body->rounds.fetch_add(1);
        sleepMillis(1);
    }
}

TEST_F(TSafeThreadTest, StopOnARecordThatNeverRanAnswersAtOnce) {
    TSafeThread thread(0x61);
    EXPECT_FALSE(thread.isRunning());
    EXPECT_TRUE(thread.stop(0));
    EXPECT_FALSE(thread.isStopRequested());
}

TEST_F(TSafeThreadTest, BodyRunsInsideTheHeapUntilStopped) {
    TSafeThread thread(0x62);
    Body body;
    body.thread = &thread;
    ASSERT_TRUE(thread.start(runBody, &body, 0, "worker", 0, nullptr));
    EXPECT_TRUE(thread.isRunning());
    EXPECT_TRUE(eventually([&] { return body.rounds > 0; }));
    EXPECT_TRUE(body.insideHeap);
    EXPECT_TRUE(thread.stop(5000));
    EXPECT_FALSE(thread.isRunning());
    EXPECT_FALSE(thread.isStopRequested());
    // The record can run again.
    ASSERT_TRUE(thread.start(runBody, &body, 1, nullptr, 0, nullptr));
    EXPECT_TRUE(thread.stop(5000));
}

// A body that ends a while after it is asked to stop.
void endSlowlyOnStop(void* argument) {
    auto* thread = static_cast<TSafeThread*>(argument);
    while (!thread->isStopRequested()) yieldThread();
    sleepMillis(100);
}

TEST_F(TSafeThreadTest, StopReturnsWhenTheBodyEnds) {
    TSafeThread thread(0x67);
    ASSERT_TRUE(thread.start(endSlowlyOnStop, &thread, 0, "slow end", 0, nullptr));
    EXPECT_TRUE(thread.stop(60'000));
    EXPECT_FALSE(thread.isRunning());
    // A stop with nothing running answers true at once.
    EXPECT_TRUE(thread.stop(60'000));
}

// A body that returns at once, naming its system thread, whose end then takes a while: a thread-local
// destructor runs after the body, as the system's own ends of a thread do.
struct SlowThreadEnd {
    ~SlowThreadEnd() { sleepMillis(200); }
};

struct EndingBody {
    std::atomic<pid_t> systemThread{0};
};

void returnWithASlowEnd(void* argument) {
    static thread_local SlowThreadEnd slowEnd;
    (void)&slowEnd;
    static_cast<EndingBody*>(argument)->systemThread = gettid();
}

bool threadExists(pid_t systemThread) {
    return std::filesystem::exists("/proc/self/task/" + std::to_string(systemThread));
}

// No thread of a record outlives what replaces or destroys it: a process that exits after destroying
// its records (the leak checker then scans every thread) has none of them still ending.
TEST_F(TSafeThreadTest, ARecordsThreadHasEndedWhenItStartsAgainOrIsDestroyed) {
    EndingBody first;
    EndingBody second;
    {
        TSafeThread thread(0x68);
        ASSERT_TRUE(thread.start(returnWithASlowEnd, &first, 0, "first", 0, nullptr));
        ASSERT_TRUE(eventually([&] { return first.systemThread != 0 && !thread.isRunning(); }));
        ASSERT_TRUE(thread.start(returnWithASlowEnd, &second, 0, "second", 0, nullptr));
        EXPECT_FALSE(threadExists(first.systemThread));
        ASSERT_TRUE(eventually([&] { return second.systemThread != 0 && !thread.isRunning(); }));
    }
    EXPECT_FALSE(threadExists(second.systemThread));
}

TEST_F(TSafeThreadTest, StartWhileAStopIsPendingCreatesNoThread) {
    TSafeThread thread(0x63);
    Body body;
    body.thread = &thread;
    body.gateOpen = false;
    ASSERT_TRUE(thread.start(runBody, &body, 0, "slow", 0, nullptr));
    EXPECT_FALSE(thread.start(runBody, &body, 0, "slow", 0, nullptr));  // one body per record
    EXPECT_FALSE(thread.stop(0));  // the body ignores the request for now
    EXPECT_TRUE(thread.isStopRequested());
    EXPECT_FALSE(thread.start(runBody, &body, 0, "slow", 0, nullptr));
    EXPECT_FALSE(thread.isRunning());
    // Once the previous body has ended, the record starts again.
    body.gateOpen = true;
    EXPECT_TRUE(eventually([&] { return !thread.isStopRequested(); }));
    ASSERT_TRUE(thread.start(runBody, &body, 0, "again", 0, nullptr));
    EXPECT_TRUE(thread.stop(5000));
}

TEST_F(TSafeThreadTest, SuspendedThreadsWaitUntilResumed) {
    ThreadList list;
    TSafeThread thread(0x64);
    Body body;
    body.thread = &thread;
    ASSERT_TRUE(thread.start(runBody, &body, 0, "suspendable", 0, &list));
    EXPECT_TRUE(list.contains(&thread));
    EXPECT_TRUE(eventually([&] { return body.rounds > 0; }));
    list.markAllSuspend();
    sleepMillis(30);  // the round in progress reaches its safe point
    int suspendedAt = body.rounds;
    sleepMillis(50);
    EXPECT_EQ(body.rounds, suspendedAt);
    list.resumeAll();
    EXPECT_TRUE(eventually([&] { return body.rounds > suspendedAt; }));
    EXPECT_TRUE(thread.stop(5000));
    EXPECT_FALSE(list.contains(&thread));
}

TEST_F(TSafeThreadTest, RefusedEntryNeverRunsTheBody) {
    // The heap is in its abort state (a live player keeps it), and the new thread has no frame yet.
    GCHeap::instance()->playerInstanceCreated();
    EXPECT_FALSE(pelgc::runInsideHeap([] { GCHeap::abortOutOfMemory(); }));
    ASSERT_NE(GCHeap::instance(), nullptr);
    TSafeThread thread(0x65);
    Body body;
    body.thread = &thread;
    ASSERT_TRUE(thread.start(runBody, &body, 0, "refused", 0, nullptr));
    EXPECT_TRUE(eventually([&] { return !thread.isRunning(); }));
    EXPECT_FALSE(body.ran);
}

TEST_F(TSafeThreadTest, WithoutAHeapTheBodyIsRefused) {
    (void)GCHeap::destroy();
    TSafeThread thread(0x66);
    Body body;
    body.thread = &thread;
    ASSERT_TRUE(thread.start(runBody, &body, 0, "no heap", 0, nullptr));
    EXPECT_TRUE(eventually([&] { return !thread.isRunning(); }));
    EXPECT_FALSE(body.ran);
}

TEST_F(TSafeThreadTest, LongNamesAreCut) {
    TSafeThread thread(0);
    Body body;
    body.thread = &thread;
    std::string longName(200, 'n');
    ASSERT_TRUE(thread.start(runBody, &body, 0, longName.c_str(), 0, nullptr));
    EXPECT_EQ(std::string(thread.name()), longName.substr(0, TSafeThread::kMaxNameLength));
    EXPECT_TRUE(thread.stop(5000));
}

TEST(ThreadListTest, HoldsAtMost31ThreadsAndKeepsOrderOnRemoval) {
    ThreadList list;
    TSafeThread* fake = reinterpret_cast<TSafeThread*>(0x1000);
    for (int i = 0; i < ThreadList::kCapacity; ++i) EXPECT_TRUE(list.add(fake + i));
    EXPECT_FALSE(list.add(fake + 99));
    EXPECT_EQ(list.count(), 31);
    list.remove(fake + 3);
    list.remove(fake + 99);  // not listed: nothing happens
    EXPECT_EQ(list.count(), 30);
    EXPECT_FALSE(list.contains(fake + 3));
    EXPECT_TRUE(list.contains(fake + 30));
}

}  // namespace
}  // namespace platform
