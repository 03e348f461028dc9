#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "tests/vm/core/CoreTestSupport.h"
#include "tests/vm/workers/AggregateTestSupport.h"
#include "tests/vm/workers/WorkerTestSupport.h"
#include "vm/workers/WorkerThread.h"

namespace vexcore {
namespace {

using testing::Latch;

// A worker thread object run by hand (the group normally makes and files it).
class WorkerThreadTest : public testing::AggregateFixture {
protected:
    // A started thread running a new worker whose body is the given function.
    std::unique_ptr<WorkerThread> startThread(std::function<void()> body) {
        factory_.body = [body](testing::ScriptedWorker&) { body(); };
        context_ = group_->newWorker(nullptr);
        auto thread = std::make_unique<WorkerThread>(*context_);
        // The thread's reference, which run() takes over.
        context_->addRef();
        EXPECT_TRUE(thread->start());
        return thread;
    }

    FixedHeapRef<WorkerContext> context_;
};

TEST_F(WorkerThreadTest, DestroyingTheObjectWaitsForItsBody) {
    Latch entered;
    Latch release;
    std::atomic<bool> finished{false};
    std::unique_ptr<WorkerThread> thread = startThread([&] {
        entered.open();
        release.wait();
        finished.store(true);
    });
    entered.wait();
    EXPECT_FALSE(thread->start());
    std::thread destroyer([&] { thread.reset(); });
    // The body is still running: the object is not gone until it has ended.
    release.open();
    destroyer.join();
    EXPECT_TRUE(finished.load());
}

TEST_F(WorkerThreadTest, JoinOnAFinishedOrNeverStartedThreadReturnsAtOnce) {
    std::unique_ptr<WorkerThread> thread = startThread([] {});
    thread->join();
    thread->join();
    EXPECT_FALSE(thread->start());
    FixedHeapRef<WorkerContext> idle = group_->newWorker(nullptr);
    WorkerThread neverStarted(*idle);
    neverStarted.join();
    EXPECT_STRNE(neverStarted.name(), thread->name());
}

}  // namespace
}  // namespace vexcore
