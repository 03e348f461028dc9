#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "player/core/ASyncManager.h"
#include "player/core/NetworkASync.h"
#include "base/containers/HashTable.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

// Counts what happens to the messages of one test: deliveries and deletions.
struct MessageLedger {
    std::atomic<int32_t> delivered{0};
    std::atomic<int32_t> deleted{0};
    std::atomic<int32_t> deliveredAfterClose{0};
};

class CountedMessage final : public NetworkASyncMessageImpl {
public:
    CountedMessage(MessageLedger& ledger, std::function<void()> onDeliver = nullptr)
        : ledger_(ledger), onDeliver_(std::move(onDeliver)) {}
    ~CountedMessage() override { ++ledger_.deleted; }
    void deliver(NetworkASync& receiver) override {
        ++ledger_.delivered;
        if (receiver.isClosed()) ++ledger_.deliveredAfterClose;
        if (onDeliver_) onDeliver_();
    }

private:
    MessageLedger& ledger_;
    std::function<void()> onDeliver_;
};

// What happened to one receiver; kept outside it, since the registry deletes receivers.
struct ReceiverCalls {
    int32_t cancels = 0;
    int32_t closes = 0;
};

class TestReceiver final : public NetworkASync {
public:
    TestReceiver(ASyncManager& manager, CorePlayer* player, ReceiverCalls& calls)
        : NetworkASync(manager, player), calls_(calls) {}
    void cancel() override { ++calls_.cancels; }
    void close() override { ++calls_.closes; }
    void waitUntilDone(int32_t remainingMs, int32_t) override {
        if (onWait) onWait(remainingMs);
    }
    std::function<void(int32_t)> onWait;

private:
    ReceiverCalls& calls_;
};

class MessageBridgeTest : public PlayerFixture {
protected:
    ASyncManager& manager() { return globals_.asyncManager(); }
    TestReceiver& receiverOf(CorePlayer& player, ReceiverCalls* calls = nullptr) {
        return *new TestReceiver(manager(), &player, calls != nullptr ? *calls : unwatched_);
    }
    void post(TestReceiver& receiver, std::function<void()> onDeliver = nullptr) {
        receiver.postMessage(std::make_unique<CountedMessage>(ledger_, std::move(onDeliver)));
    }

    MessageLedger ledger_;
    ReceiverCalls unwatched_;
};

// A receiver with a load behind it (or, without a stream, the owner key of its query); it records
// what was asked of it. Like every receiver it belongs to the registry once made.
class LoadReceiver final : public NetworkASync {
public:
    LoadReceiver(ASyncManager& manager, CorePlayer* player, bool stream, const void* owner, bool completed)
        : NetworkASync(manager, player), stream_(stream), owner_(owner), completed_(completed) {}
    [[nodiscard]] bool hasStream() const override { return stream_; }
    [[nodiscard]] const void* streamLoaderOwner() const override { return stream_ ? owner_ : nullptr; }
    [[nodiscard]] bool streamLoadCompleted() const override { return completed_; }
    void abortStreamLoader() override {
        ++aborts;
        if (onAbort) onAbort();
    }
    [[nodiscard]] uint64_t ownerKey() const override { return stream_ ? 0 : ASyncManager::ownerKeyOf(owner_); }
    void cancelOwnerQuery() override { ++queryCancels; }

    int32_t aborts = 0;
    int32_t queryCancels = 0;
    std::function<void()> onAbort;

private:
    bool stream_;
    const void* owner_;
    bool completed_;
};

TEST_F(MessageBridgeTest, AnOwnersLoadsAreAbortedAndItsQueriesCancelledByKey) {
    ASyncManager& manager = globals_.asyncManager();
    const int ownerA = 0;
    const int ownerB = 0;
    LoadReceiver& streamOfA = *new LoadReceiver(manager, nullptr, true, &ownerA, false);
    LoadReceiver& streamOfB = *new LoadReceiver(manager, nullptr, true, &ownerB, false);
    LoadReceiver& queryOfA = *new LoadReceiver(manager, nullptr, false, &ownerA, false);
    struct Case {
        bool byKey;
        int32_t streamOfAAborts;
        int32_t queryOfACancels;
    };
    for (const Case& c : {Case{false, 1, 0}, Case{true, 2, 1}}) {
        manager.cancelForOwner(&ownerA, c.byKey);
        EXPECT_EQ(streamOfA.aborts, c.streamOfAAborts);
        EXPECT_EQ(queryOfA.queryCancels, c.queryOfACancels);
        EXPECT_EQ(queryOfA.aborts, 0);
        EXPECT_EQ(streamOfB.aborts + streamOfB.queryCancels, 0);
    }
    // Without a player nothing closes them for the test.
    streamOfA.destroy();
    streamOfB.destroy();
    queryOfA.destroy();
}

TEST_F(MessageBridgeTest, AbortingAPlayersStreamsSkipsCompletedLoadsAndSurvivesChangesMeanwhile) {
    ASyncManager& manager = globals_.asyncManager();
    TestPlayer& player = makePlayer();
    TestPlayer& other = makePlayer();
    LoadReceiver& first = *new LoadReceiver(manager, &player, true, nullptr, false);
    LoadReceiver& completed = *new LoadReceiver(manager, &player, true, nullptr, true);
    LoadReceiver& otherPlayers = *new LoadReceiver(manager, &other, true, nullptr, false);
    LoadReceiver& last = *new LoadReceiver(manager, &player, true, nullptr, false);
    // An abort that starts a new load and closes another receiver of the player while the lock is free.
    LoadReceiver* startedMeanwhile = nullptr;
    last.onAbort = [&] {
        startedMeanwhile = new LoadReceiver(manager, &player, true, nullptr, false);
        first.destroy();
    };
    manager.abortPlayerStreams(player);
    EXPECT_EQ(last.aborts, 1);
    EXPECT_EQ(completed.aborts, 0);
    EXPECT_EQ(otherPlayers.aborts, 0);
    // The load started during the walk is newer than the walk's place; the closed one was still asked
    // once it was reached, as its loader had not completed.
    ASSERT_NE(startedMeanwhile, nullptr);
    EXPECT_EQ(startedMeanwhile->aborts, 0);
    EXPECT_EQ(first.aborts, 1);
}

TEST_F(MessageBridgeTest, TheGateDrainsWithinAThirdOfTheFrameInterval) {
    // 30 ms frames: a budget of 9 ms. Each delivery takes 2 ms of the clock.
    TestPlayer& player = startedPlayer(1000.0 / 30);
    TestReceiver& receiver = receiverOf(player);
    for (int i = 0; i < 20; ++i) post(receiver, [&] { clock_.advance(2); });
    const int32_t wakeUps = player.record.asyncDeliveryRequests;
    player.doPlay(true);
    // Deliveries start while 9 ms or less have passed: at 0, 2, 4, 6 and 8 ms.
    EXPECT_EQ(ledger_.delivered, 5);
    // The rest stays queued and another drain is asked for.
    EXPECT_EQ(player.record.asyncDeliveryRequests, wakeUps + 1);
    player.processMessages(1000);
    EXPECT_EQ(ledger_.delivered, 20);
    EXPECT_EQ(ledger_.deleted, 20);
}

TEST_F(MessageBridgeTest, TheFirstMessageWakesThePlayerTheWayPlaybackAllows) {
    TestPlayer& player = makePlayer();
    TestReceiver& receiver = receiverOf(player);
    post(receiver);
    post(receiver);
    // Before playback: the one-shot service, once for the empty queue.
    EXPECT_EQ(player.record.asyncServiceStarts, 1);
    EXPECT_EQ(player.record.asyncDeliveryRequests, 0);
    player.processMessages(100);
    player.setRootMovieStarted(true);
    player.startPlayback();
    post(receiver);
    EXPECT_EQ(player.record.asyncDeliveryRequests, 1);
}

TEST_F(MessageBridgeTest, LateMessagesToClosedReceiversAreDropped) {
    TestPlayer& player = makePlayer();
    ReceiverCalls calls;
    TestReceiver& receiver = receiverOf(player, &calls);
    post(receiver);
    receiver.destroy();
    // Queued before the close: deleted unread at the drain. Posted after: deleted at once.
    post(receiver);
    EXPECT_EQ(ledger_.deleted, 1);
    player.processMessages(100);
    EXPECT_EQ(ledger_.delivered, 0);
    EXPECT_EQ(ledger_.deleted, 2);
    EXPECT_EQ(calls.closes, 1);
    receiver.destroy();
    EXPECT_EQ(calls.closes, 1);
}

// A content reset deletes the messages of the player's own receivers, keeps those of another player's
// receivers still at work, and leaves the queue open for the next content.
TEST_F(MessageBridgeTest, AContentResetDropsOnlyThePlayersOwnMessages) {
    TestPlayer& player = makePlayer();
    TestPlayer& other = makePlayer();
    TestReceiver& own = receiverOf(player);
    TestReceiver& others = receiverOf(other);
    others.setDone(false);
    post(own);
    others.postMessage(std::make_unique<CountedMessage>(ledger_), &player);
    player.resetContent(false);
    EXPECT_EQ(ledger_.deleted, 1);
    player.processMessages(100);
    EXPECT_EQ(ledger_.delivered, 1);
    post(own);
    player.processMessages(100);
    EXPECT_EQ(ledger_.delivered, 2);
    others.setDone(true);
    own.destroy();
    others.destroy();
}

TEST_F(MessageBridgeTest, ADrainInsideADeliveryReturnsAtOnce) {
    TestPlayer& player = makePlayer();
    TestReceiver& receiver = receiverOf(player);
    std::vector<int> order;
    post(receiver, [&] {
        order.push_back(1);
        player.processMessages(100);
        order.push_back(2);
    });
    post(receiver, [&] { order.push_back(3); });
    player.processMessages(100);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(MessageBridgeTest, IdsAreNeverReusedAndClosedReceiversAreFoundOnlyAsClosed) {
    TestPlayer& player = makePlayer();
    TestReceiver& first = receiverOf(player);
    const int64_t firstId = first.id();
    first.destroy();
    EXPECT_EQ(manager().find(firstId), nullptr);
    EXPECT_EQ(manager().findClosed(firstId), &first);
    manager().serve(&player);
    EXPECT_EQ(manager().findClosed(firstId), nullptr);
    TestReceiver& second = receiverOf(player);
    EXPECT_GT(second.id(), firstId);
    EXPECT_EQ(manager().find(second.id()), &second);
}

TEST_F(MessageBridgeTest, PostingByIdReachesOnlyAReceiverStillRegistered) {
    TestPlayer& player = makePlayer();
    TestReceiver& receiver = receiverOf(player);
    const int64_t id = receiver.id();
    NetworkASync::postMessageIfRegistered(manager(), id, std::make_unique<CountedMessage>(ledger_));
    receiver.destroy();
    manager().serve(&player);
    NetworkASync::postMessageIfRegistered(manager(), id, std::make_unique<CountedMessage>(ledger_));
    EXPECT_EQ(ledger_.deleted, 1);
    player.processMessages(100);
    EXPECT_EQ(ledger_.delivered, 0);
    EXPECT_EQ(ledger_.deleted, 2);
}

TEST_F(MessageBridgeTest, ClosingAllClosesEveryReceiverOnce) {
    TestPlayer& player = makePlayer();
    ReceiverCalls calls;
    TestReceiver& first = receiverOf(player, &calls);
    TestReceiver& second = receiverOf(player, &calls);
    first.destroy();
    manager().closeAll();
    EXPECT_EQ(calls.closes, 2);
    EXPECT_TRUE(second.isClosed());
    EXPECT_FALSE(manager().hasOpenReceiverOf(nullptr));
}

// The number of threads of this process.
int32_t processThreadCount() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("Threads:")) return std::stoi(line.substr(8));
    }
    return -1;
}

// Whether the process's thread count comes down to at most limit within five seconds (a thread that
// was joined may still be counted for a moment while the system reaps it).
bool threadCountFallsTo(int32_t limit) {
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (processThreadCount() <= limit) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The process services live while some player holds the globals: the last one to go closes and deletes
// the receivers still registered, ends the worker pool's threads and drops the loaded extensions; a
// second player in between changes nothing.
TEST_F(MessageBridgeTest, TheLastPlayerTakesTheProcessServicesWithIt) {
    auto first = std::make_unique<TestPlayer>(globals_, gc(), clock_);
    ReceiverCalls calls;
    TestReceiver& unowned = *new TestReceiver(manager(), nullptr, calls);
    BackgroundThreadManager* pool = &globals_.workerPool();
    const int32_t workers = pool->workerCount();
    const int32_t threadsWithPool = processThreadCount();
    globals_.setExtensionTable(std::make_unique<HashTable>(7));
    std::make_unique<TestPlayer>(globals_, gc(), clock_).reset();
    EXPECT_FALSE(unowned.isClosed());
    EXPECT_NE(globals_.extensionTable(), nullptr);
    EXPECT_EQ(&globals_.workerPool(), pool);
    first.reset();
    EXPECT_EQ(calls.closes, 1);
    EXPECT_EQ(manager().registeredCount(), 0);
    EXPECT_EQ(globals_.extensionTable(), nullptr);
    EXPECT_TRUE(threadCountFallsTo(threadsWithPool - workers)) << workers << " workers of " << threadsWithPool;
}

// A background job (a texture parse on a thread of its own) may hand work to the worker pool until it
// ends: the last player's release waits for it before the pool goes.
TEST_F(MessageBridgeTest, TheLastPlayerWaitsForBackgroundJobsBeforeThePoolGoes) {
    auto player = std::make_unique<TestPlayer>(globals_, gc(), clock_);
    const CorePlayer* owner = player.get();
    BackgroundThreadManager& pool = globals_.workerPool();
    manager().beginBackgroundJob(*owner);
    std::atomic<bool> jobEnded{false};
    std::thread job([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_GT(pool.workerCount(), 0);
        jobEnded = true;
        manager().endBackgroundJob(*owner);
    });
    player.reset();
    EXPECT_TRUE(jobEnded);
    job.join();
}

TEST_F(MessageBridgeTest, ServeDeletesOnlyFinishedClosedReceiversOfThePlayer) {
    TestPlayer& player = makePlayer();
    TestPlayer& other = makePlayer();
    TestReceiver& busy = receiverOf(player);
    busy.setDone(false);
    busy.destroy();
    TestReceiver& othersClosed = receiverOf(other);
    othersClosed.destroy();
    TestReceiver& open = receiverOf(player);
    const int32_t before = manager().registeredCount();
    manager().serve(&player);
    EXPECT_EQ(manager().registeredCount(), before);
    busy.setDone(true);
    manager().serve(&player);
    EXPECT_EQ(manager().registeredCount(), before - 1);
    EXPECT_EQ(manager().find(open.id()), &open);
    EXPECT_NE(manager().findClosed(othersClosed.id()), nullptr);
}

TEST_F(MessageBridgeTest, ShutdownStopsBusyReceiversAndGivesUpAfterTheLimit) {
    TestPlayer& player = makePlayer();
    ReceiverCalls neverCalls;
    ReceiverCalls idleCalls;
    TestReceiver& never = receiverOf(player, &neverCalls);
    never.setDone(false);
    std::vector<int32_t> remaining;
    // Each wait lets a quarter of the limit pass on the player's clock.
    never.onWait = [&](int32_t ms) {
        remaining.push_back(ms);
        clock_.advance(ASyncManager::kShutdownWaitLimitMs / 4);
    };
    TestReceiver& idle = receiverOf(player, &idleCalls);
    const int64_t idleId = idle.id();
    post(idle);
    player.close();
    EXPECT_EQ(neverCalls.cancels, 1);
    EXPECT_EQ(idleCalls.cancels, 0);
    EXPECT_EQ(neverCalls.closes, 1);
    EXPECT_EQ(idleCalls.closes, 1);
    EXPECT_EQ(remaining, (std::vector<int32_t>{60000, 45000, 30000, 15000}));
    // The queued message went with the queue; the finished receiver went with the registry's clean-up.
    EXPECT_EQ(ledger_.delivered, 0);
    EXPECT_EQ(ledger_.deleted, 1);
    EXPECT_EQ(manager().findClosed(idleId), nullptr);
    EXPECT_EQ(manager().findClosed(never.id()), &never);
    never.setDone(true);
    manager().serve(nullptr);
}

TEST_F(MessageBridgeTest, WaitingWhileBusyEndsWhenThePlayersBackgroundWorkEnds) {
    TestPlayer& player = makePlayer();
    TestPlayer& other = makePlayer();
    TestReceiver& idle = receiverOf(player);
    TestReceiver& othersBusy = receiverOf(other);
    othersBusy.setDone(false);
    // Another player's busy receiver does not hold this one up; an idle one never does.
    EXPECT_TRUE(manager().waitWhileBusy(player, 0));
    TestReceiver& busy = receiverOf(player);
    busy.setDone(false);
    EXPECT_FALSE(manager().waitWhileBusy(player, 0));
    // The work posts its last report, then marks itself done: the wait sees both.
    std::thread work([&] {
        post(busy);
        busy.setDone(true);
    });
    EXPECT_TRUE(manager().waitWhileBusy(player, 60'000));
    work.join();
    player.processMessages(1000);
    EXPECT_EQ(ledger_.delivered, 1);
    othersBusy.setDone(true);
    (void)idle;
}

TEST_F(MessageBridgeTest, ALastMessageHandsTheWorkOverWithoutAnIdleGapOrALateMark) {
    TestPlayer& player = startedPlayer(60);
    TestReceiver& receiver = receiverOf(player);
    // Each round's work posts its last message; its delivery starts the next round's work at once, as
    // a redirect handed to the player's thread does. The player's thread takes the message either
    // racing the worker or after waiting for background work to end.
    constexpr int32_t kRounds = 400;
    std::atomic<int32_t> doneAtDelivery{0};
    receiver.setDone(false);
    for (int32_t round = 0; round < kRounds; ++round) {
        const int32_t delivered = ledger_.delivered;
        std::thread work([&] {
            receiver.postLastMessage(std::make_unique<CountedMessage>(ledger_, [&] {
                if (receiver.isDone()) ++doneAtDelivery;
                receiver.setDone(false);
            }));
        });
        bool queuedWhenIdle = true;
        if (round % 2 == 0) {
            while (ledger_.delivered == delivered) player.processMessages(1000);
        } else {
            // Not busy means the message is queued: one drain delivers it.
            EXPECT_TRUE(manager().waitWhileBusy(player, 60'000));
            player.processMessages(1000);
            queuedWhenIdle = ledger_.delivered == delivered + 1;
        }
        work.join();
        ASSERT_TRUE(queuedWhenIdle) << "round " << round;
        // The finished work never marks the next one done.
        ASSERT_FALSE(receiver.isDone()) << "round " << round;
    }
    EXPECT_EQ(doneAtDelivery, kRounds);
    receiver.setDone(true);
}

TEST_F(MessageBridgeTest, MessagesFromAnotherThreadAreDeliveredOrDeletedOnceEach) {
    TestPlayer& player = startedPlayer(60);
    TestReceiver& receiver = receiverOf(player);
    constexpr int32_t kMessages = 10000;
    std::thread worker([&] {
        for (int32_t i = 0; i < kMessages; ++i) {
            receiver.postMessage(std::make_unique<CountedMessage>(ledger_));
        }
    });
    // Drain while the worker posts; close the receiver half way through.
    while (ledger_.deleted < kMessages / 2) player.processMessages(1000);
    receiver.destroy();
    worker.join();
    player.processMessages(1000);
    EXPECT_EQ(ledger_.deleted, kMessages);
    EXPECT_EQ(ledger_.deliveredAfterClose, 0);
    EXPECT_GE(ledger_.delivered, kMessages / 2);
    EXPECT_LT(ledger_.delivered, kMessages + 1);
}

}  // namespace
}  // namespace lumio::testing
