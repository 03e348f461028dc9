// The worker group of a player's VM: the main core is its group's primordial worker; a background worker
// runs on a thread of its own with a player and a VM core of its own, playing its code bytes as that
// player's root movie. The worker's document class talks back through its shared properties.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "player/core/NetworkASync.h"
#include "player/core/ProcessGlobals.h"
#include "api/system/MessageItems.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerWorkerGroup.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "tests/support/player/TestPlayer.h"
#include "vm/workers/Aggregate.h"
#include "vm/workers/SharedItem.h"
#include "vm/workers/WorkerContext.h"

namespace lumio::testing {
namespace {

using vexcore::WorkerState;

class PlayerWorkersTest : public PlayerVmFixture {
protected:
    // Runs body with a started core whose player (a test player) is the master of its workers, which
    // run the whole blocks of their movies on the interpreter. Every worker body started must have
    // ended when it returns.
    void withWorkerGroup(const std::function<void(PlayerVmCore&, PlayerWorkerGroup&)>& body) {
        PlayerVmCore::Options options;
        options.interpretMovieBlocks = true;
        EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                      const auto master = std::make_unique<TestPlayer>(globals, gc(), clock);
                      owner.masterPlayer = master.get();
                      ASSERT_NE(core.workerGroup(), nullptr);
                      body(core, *core.workerGroup());
                      owner.masterPlayer = nullptr;
                  },
                  options),
                  "");
    }

    // A new background worker of the main core's worker, with the bytes of the movie at path as code.
    static vexcore::FixedHeapRef<vexcore::WorkerContext> newWorker(PlayerWorkerGroup& workers, const char* path) {
        vexcore::FixedHeapRef<vexcore::WorkerContext> context = workers.group().newWorker(&workers.primordial());
        const std::vector<uint8_t> bytes = blockFile(path);
        context->setCode(bytes.data(), bytes.size());
        return context;
    }

    // Waits (up to ten seconds) until done answers true.
    static bool waitUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // The worker's shared property as text in the main core, "(none)" when it is absent.
    std::string sharedText(PlayerVmCore& core, vexcore::WorkerContext& worker, std::string_view key) {
        return worker.visitSharedProperty(key, [&](vexcore::SharedItem* item) {
            return item != nullptr ? text(core.atomToString(item->toAtom(*core.engineToplevel()))) : std::string("(none)");
        });
    }

    ProcessGlobals globals;
    VirtualClock clock;
};

TEST_F(PlayerWorkersTest, AMainPlayersCoreIsThePrimordialWorkerOfItsOwnGroup) {
    withWorkerGroup([&](PlayerVmCore& core, PlayerWorkerGroup& workers) {
        ASSERT_EQ(core.workerContext(), &workers.primordial());
        EXPECT_TRUE(workers.primordial().isPrimordial());
        EXPECT_EQ(workers.group().stateOf(workers.primordial()), WorkerState::kRunning);
    });
    // A worker's core joins the group its worker belongs to: it makes none of its own.
    PlayerVmCore::Options worker;
    worker.worker = true;
    EXPECT_EQ(withCore(
                  [&](PlayerVmCore& core) {
                      EXPECT_EQ(core.workerGroup(), nullptr);
                      EXPECT_EQ(core.workerContext(), nullptr);
                  },
                  worker),
              "");
}

// A message that records the thread it was delivered on.
class ThreadRecordingMessage final : public NetworkASyncMessageImpl {
public:
    explicit ThreadRecordingMessage(std::atomic<std::thread::id>& deliveredOn) : deliveredOn_(deliveredOn) {}
    void deliver(NetworkASync& /*receiver*/) override { deliveredOn_.store(std::this_thread::get_id()); }

private:
    std::atomic<std::thread::id>& deliveredOn_;
};

// The worker's document class runs on the worker's own core (where it is not the primordial worker),
// reads what the creating worker stored before the start and answers; its movie then plays on (frames
// and timers) until the worker is terminated.
TEST_F(PlayerWorkersTest, ABackgroundWorkerPlaysItsCodeAsItsRootMovieUntilTerminated) {
    withWorkerGroup([&](PlayerVmCore& core, PlayerWorkerGroup& workers) {
        vexcore::FixedHeapRef<vexcore::WorkerContext> worker = newWorker(workers, MOVIE_WORKER);
        worker->setSharedProperty(
            "question", vexcore::MessageItems::makeItem(*core.engineToplevel(), vexcore::stringAtom(core.newStringLatin1("life"))));
        ASSERT_TRUE(workers.group().startWorker(*worker));
        ASSERT_TRUE(waitUntil([&] { return sharedText(core, *worker, "answer") != "(none)"; }));
        EXPECT_EQ(sharedText(core, *worker, "answer"), "answer to life");
        EXPECT_EQ(sharedText(core, *worker, "greeting"), "worker primordial false, supported true");
        EXPECT_EQ(workers.group().stateOf(*worker), WorkerState::kRunning);
        // The worker's run loop plays its movie on: frames follow the first, and its timer ticks.
        ASSERT_TRUE(waitUntil([&] { return sharedText(core, *worker, "played") != "(none)"; }));
        EXPECT_EQ(sharedText(core, *worker, "played"), "frame 3, timer ticked true");

        // The running worker's thread takes messages posted to its receiver and delivers them.
        ASSERT_GE(worker->eventReceiverId(), 0);
        std::atomic<std::thread::id> deliveredOn{};
        NetworkASync::postMessageIfRegistered(globals.asyncManager(), worker->eventReceiverId(),
                                              std::make_unique<ThreadRecordingMessage>(deliveredOn));
        ASSERT_TRUE(waitUntil([&] { return deliveredOn.load() != std::thread::id(); }));
        EXPECT_NE(deliveredOn.load(), std::this_thread::get_id());

        EXPECT_EQ(workers.group().terminate(worker->id(), &core), vexcore::Aggregate::TerminateResult::kTerminated);
        ASSERT_TRUE(waitUntil([&] { return worker->isFinished(); }));
        EXPECT_EQ(workers.group().stateOf(*worker), WorkerState::kTerminated);
        // An ended worker takes no more messages.
        EXPECT_EQ(worker->eventReceiverId(), -1);
    });
}

// A worker whose code throws while its root movie starts ends in the failed state; a worker that has
// no master player to make its own from cannot run either.
TEST_F(PlayerWorkersTest, AWorkerThatCannotRunItsCodeEndsFailed) {
    withWorkerGroup([&](PlayerVmCore&, PlayerWorkerGroup& workers) {
        vexcore::FixedHeapRef<vexcore::WorkerContext> worker = newWorker(workers, MOVIE_FAILING_WORKER);
        ASSERT_TRUE(workers.group().startWorker(*worker));
        ASSERT_TRUE(waitUntil([&] { return worker->isFinished(); }));
        EXPECT_EQ(workers.group().stateOf(*worker), WorkerState::kFailedWithError);

        owner.masterPlayer = nullptr;
        vexcore::FixedHeapRef<vexcore::WorkerContext> orphan = newWorker(workers, MOVIE_WORKER);
        ASSERT_TRUE(workers.group().startWorker(*orphan));
        ASSERT_TRUE(waitUntil([&] { return orphan->isFinished(); }));
        EXPECT_EQ(workers.group().stateOf(*orphan), WorkerState::kFailedWithError);
    });
}

}  // namespace
}  // namespace lumio::testing
