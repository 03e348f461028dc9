#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "player/core/DeferredCall.h"
#include "player/core/DoActionsManager.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

// A platform manager whose thread is a std::thread, started only when the test asks.
class ThreadedActionsManager final : public DoActionsManager {
public:
    explicit ThreadedActionsManager(CorePlayer& player) : DoActionsManager(player) {}
    ~ThreadedActionsManager() override {
        if (threadRunning()) quit();
        if (thread_.joinable()) thread_.join();
    }

    bool startOwnThread() { return start(); }

    // A step with kSuspendingStep suspends for a trust dialog, as content raising one would.
    static constexpr int32_t kSuspendingStep = 42;
    std::atomic<bool> stepAnswer{false};
    std::atomic<bool> stepSawManagerThread{false};

private:
    void stepBody(int32_t a) override {
        if (a == kSuspendingStep) {
            stepSawManagerThread = isOnManagerThread();
            stepAnswer = suspend(kTrustDialog);
        }
        DoActionsManager::stepBody(a);
    }
    bool startThread() override {
        thread_ = std::thread([this] {
            setThreadId(currentThreadId());
            threadLoop();
        });
        return true;
    }
    bool stopThread(uint32_t) override {
        if (thread_.joinable()) thread_.join();
        return true;
    }
    [[nodiscard]] uintptr_t currentThreadId() const override {
        return std::hash<std::thread::id>{}(std::this_thread::get_id());
    }

    std::thread thread_;
};

// A deferred call that counts its runs.
class CountedCall final : public DeferredCall {
public:
    explicit CountedCall(int& runs) : DeferredCall(Kind::LegacyFunction), runs_(runs) {}
    void run(int32_t) override { ++runs_; }

private:
    int& runs_;
};

using DoActionsManagerTest = PlayerFixture;

TEST_F(DoActionsManagerTest, WithoutItsThreadTheManagerActsDirectly) {
    TestPlayer& player = makePlayer();
    ThreadedActionsManager manager(player);
    EXPECT_TRUE(manager.isThreaded());
    EXPECT_FALSE(manager.isOnManagerThread());
    EXPECT_TRUE(manager.suspend(DoActionsManager::kDebuggerHalt));
    EXPECT_TRUE(player.isSuspended());
    // A call that fell due meanwhile is handled as the player resumes.
    int runs = 0;
    player.debuggerKeepsDeferredCalls = true;
    player.deferCall(std::make_unique<CountedCall>(runs));
    manager.resume(1, DoActionsManager::kDebuggerHalt);
    EXPECT_FALSE(player.isSuspended());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(player.deferredCallCount(), 0u);
    // A step runs on the calling thread and resumes the player.
    player.setSuspended(true);
    manager.runStep(0);
    EXPECT_FALSE(player.isSuspended());
    EXPECT_EQ(player.checkModalDialog(), 0);
}

TEST_F(DoActionsManagerTest, ASuspensionOnTheManagersThreadWaitsForItsOwnReason) {
    TestPlayer& player = makePlayer();
    ThreadedActionsManager manager(player);
    ASSERT_TRUE(manager.startOwnThread());
    EXPECT_FALSE(manager.isOnManagerThread());
    // The step suspends on the manager's thread and hands control back here.
    manager.runStep(ThreadedActionsManager::kSuspendingStep);
    EXPECT_TRUE(manager.stepSawManagerThread);
    EXPECT_TRUE(player.isSuspended());
    // A resume for another reason is consumed and the wait goes on; the dialog's own resume ends it.
    manager.post(DoActionsManager::Code::resume, 0, DoActionsManager::kDebuggerHalt);
    manager.resume(1, DoActionsManager::kTrustDialog);
    // Each pass of the suspended wait signals the step event: wait for the step to finish.
    while (player.isSuspended()) std::this_thread::yield();
    EXPECT_TRUE(manager.stepAnswer);
    EXPECT_FALSE(player.isSuspended());
    manager.quit();
    EXPECT_FALSE(manager.threadRunning());
}

TEST_F(DoActionsManagerTest, StepsRunOnTheManagersThreadAndQuitEndsIt) {
    TestPlayer& player = makePlayer();
    ThreadedActionsManager manager(player);
    ASSERT_TRUE(manager.startOwnThread());
    player.setSuspended(true);
    manager.runStep(0);
    EXPECT_FALSE(player.isSuspended());
    manager.quit();
    EXPECT_FALSE(manager.threadRunning());
    // Quitting again, with the thread gone, returns at once.
    manager.quit();
}

}  // namespace
}  // namespace lumio::testing
