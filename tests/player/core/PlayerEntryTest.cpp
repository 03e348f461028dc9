#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "player/core/ASyncManager.h"
#include "player/core/DoActionsManager.h"
#include "player/core/NetworkASync.h"
#include "player/core/PlayerClient.h"
#include "player/core/PlayerEntry.h"
#include "player/core/PlayerInstanceList.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

// A heap of its own with a hard limit, so that a test can run it out of memory; the fixture holds one
// player instance of its own so that the aborted heap outlives the test's player and collector.
class PlayerEntryAbortTest : public ::testing::Test {
protected:
    void SetUp() override { startHeap(); }
    void TearDown() override { stopHeap(); }

    void startHeap() {
        unsetenv("PELGC_HEAP_LIMIT");
        unsetenv("PELGC_HEAP_SOFT_LIMIT");
        pelgc::GCHeap::initInstanceLock();
        (void)pelgc::GCHeap::destroy();
        pelgc::GCHeapSettings settings;
        settings.startPages = 64;
        settings.hardLimitPages = 1024;
        heap_ = pelgc::GCHeap::init(settings);
        heap_->playerInstanceCreated();
        pelgc::GCConfig config;
        config.stress = false;
        gc_ = std::make_unique<pelgc::GC>(*heap_, config);
    }
    void stopHeap() {
        gc_.reset();
        if (pelgc::GCHeap* heap = pelgc::GCHeap::instance()) heap->playerInstanceReleased();
        (void)pelgc::GCHeap::destroy();
    }

    static void exhaustTheHeap() {
        for (;;) (void)pelgc::GCHeap::instance()->allocPages(16);
    }

    pelgc::GCHeap* heap_ = nullptr;
    std::unique_ptr<pelgc::GC> gc_;
    ProcessGlobals globals_;
    VirtualClock clock_;
};

TEST_F(PlayerEntryAbortTest, AnAbortLandsInTheEntryAndTheNextEntryClosesThePlayer) {
    // The next call from outside the heap, a tick or a close, shuts the player down instead.
    const std::pair<const char*, void (*)(CorePlayer&)> nextEntries[] = {
        {"tick", [](CorePlayer& p) { p.doPlay(false); }},
        {"close", [](CorePlayer& p) { p.close(); }},
    };
    for (const auto& [name, nextEntry] : nextEntries) {
        if (name != nextEntries[0].first) startHeap();
        auto* player = new TestPlayer(globals_, *gc_, clock_);
        auto owned = std::make_unique<TestContent>(30);
        TestContent& content = *owned;
        player->setContent(std::move(owned));
        player->setRootMovieStarted(true);
        player->startPlayback();
        bool frameEnded = false;
        content.onAdvance = [&] {
            exhaustTheHeap();
            frameEnded = true;
        };

        ::testing::internal::CaptureStdout();
        player->doPlay(true);
        (void)::testing::internal::GetCapturedStdout();
        // The tick ended at the abort, and left the player as it found it.
        EXPECT_EQ(content.advances, 1) << name;
        EXPECT_FALSE(frameEnded) << name;
        EXPECT_EQ(player->doPlayDepth(), 0) << name;
        EXPECT_EQ(pelgc::EnterFrame::current(), nullptr) << name;
        EXPECT_EQ(heap_->status(), pelgc::MemoryStatus::abort) << name;
        ASSERT_TRUE(player->isShutdownPending()) << name;

        // The entry closes the player, which drops its content: count on the test's side.
        int32_t laterAdvances = 0;
        content.onAdvance = [&] { ++laterAdvances; };
        nextEntry(*player);
        EXPECT_EQ(laterAdvances, 0) << name;
        EXPECT_TRUE(player->isClosed()) << name;
        EXPECT_TRUE(player->isClosing()) << name;
        EXPECT_FALSE(PlayerInstanceList::contains(*player)) << name;
        // A closed player is entered normally.
        EXPECT_FALSE(player->isShutdownPending()) << name;
        delete player;
        stopHeap();
    }
}

using PlayerEntryTest = PlayerFixture;

TEST_F(PlayerEntryTest, AnEntryOpensTheCollectorScopeAndAFrameForItsBody) {
    TestPlayer& player = makePlayer();
    bool ran = false;
    std::thread platformThread([&] {
        PlayerEntry entry(&player);
        const PlayerEntry::Outcome outcome = entry.run([&] {
            ran = true;
            EXPECT_NE(pelgc::EnterFrame::current(), nullptr);
            EXPECT_EQ(pelgc::GC::current(), &gc());
        });
        EXPECT_EQ(outcome, PlayerEntry::Outcome::ran);
    });
    platformThread.join();
    EXPECT_TRUE(ran);
}

TEST_F(PlayerEntryTest, APlayerJoinsTheListAndLeavesItWhenClosed) {
    TestPlayer& player = makePlayer();
    EXPECT_TRUE(player.isMaster());
    EXPECT_TRUE(PlayerInstanceList::contains(player));
    player.close();
    EXPECT_FALSE(PlayerInstanceList::contains(player));
    EXPECT_TRUE(player.isClosing());
}

// A client still listed when its player is destroyed is told so once (and can drop its pointer); one
// that removed itself first, or was added twice, hears it once or not at all.
TEST_F(PlayerEntryTest, TheClientsLeftAreToldWhenThePlayerGoes) {
    struct CountingClient final : PlayerClient {
        void playerGone() override { ++told; }
        int32_t told = 0;
    };
    CountingClient staying, leaving, twice;
    auto player = std::make_unique<TestPlayer>(globals_, gc(), clock_);
    player->addClient(&staying);
    player->addClient(&leaving);
    player->addClient(&twice);
    player->addClient(&twice);
    player->removeClient(&leaving);
    player->close();
    EXPECT_EQ(staying.told, 0);
    player.reset();
    EXPECT_EQ(staying.told, 1);
    EXPECT_EQ(leaving.told, 0);
    EXPECT_EQ(twice.told, 1);
}

TEST_F(PlayerEntryTest, TimerCountersOfRunningPlayersChooseTheTimerMode) {
    TestPlayer& first = makePlayer();
    TestPlayer& second = makePlayer();
    struct Case {
        int32_t firstA, firstB, secondA, secondB;
        bool secondPaused;
        int32_t mode;
    };
    const Case cases[] = {
        {0, 0, 0, 0, false, 0},
        {0, 1, 0, 0, false, 2},
        {0, 1, 1, 0, false, 1},
        {0, 0, 1, 0, true, 0},  // a paused player does not count
    };
    for (const Case& c : cases) {
        second.setPaused(c.secondPaused);
        first.setTimerCounters(c.firstA, c.firstB);
        second.setTimerCounters(c.secondA, c.secondB);
        EXPECT_EQ(globals_.timerMode(), c.mode) << c.firstA << c.firstB << c.secondA << c.secondB;
    }
}

// Each shutdown step of a test double notes itself and whether the player was still listed then.
class ShutdownLog {
public:
    explicit ShutdownLog(const CorePlayer*& player) : player_(player) {}
    void note(const std::string& event) {
        events.push_back(event + (PlayerInstanceList::contains(*player_) ? " (listed)" : ""));
    }
    std::vector<std::string> events;

private:
    const CorePlayer*& player_;
};

class LoggingActionsManager final : public DoActionsManager {
public:
    LoggingActionsManager(CorePlayer& player, ShutdownLog& log) : DoActionsManager(player), log_(log) {}
    ~LoggingActionsManager() override { log_.note("action manager destroyed"); }

private:
    bool startThread() override { return false; }
    bool stopThread(uint32_t) override { return true; }
    [[nodiscard]] uintptr_t currentThreadId() const override { return 0; }
    ShutdownLog& log_;
};

class LoggingReceiver final : public NetworkASync {
public:
    LoggingReceiver(ASyncManager& manager, CorePlayer& player, ShutdownLog& log)
        : NetworkASync(manager, &player), log_(log) {
        setDone(false);
    }
    void cancel() override { log_.note("receiver cancelled"); }
    void close() override { log_.note("receiver closed"); }
    void waitUntilDone(int32_t, int32_t) override {
        log_.note("receiver finished");
        setDone(true);
    }

private:
    ShutdownLog& log_;
};

TEST_F(PlayerEntryTest, ShutdownReleasesThePlayersServicesInOrderOnce) {
    const CorePlayer* listed = nullptr;
    ShutdownLog log(listed);
    TestPlayer& player = makePlayer();
    listed = &player;
    player.setVm(std::make_unique<TestVm>(&log.events));
    player.setModalDialog(std::make_unique<LoggingActionsManager>(player, log));
    (void)new LoggingReceiver(globals_.asyncManager(), player, log);
    player.setTimerCounters(1, 0);
    EXPECT_EQ(globals_.timerMode(), 1);

    player.close();
    player.close();
    // The player leaves the list first; the VM goes last, after the receivers it may serve.
    EXPECT_EQ(log.events, (std::vector<std::string>{"action manager destroyed", "vm prepares for shutdown",
                                                    "receiver cancelled", "receiver closed", "receiver finished",
                                                    "vm destroyed"}));
    EXPECT_EQ(player.vm(), nullptr);
    EXPECT_EQ(player.modalDialog(), nullptr);
    EXPECT_EQ(globals_.timerMode(), 0);
    // The finished receiver went with the registry's clean-up.
    EXPECT_EQ(globals_.asyncManager().registeredCount(), 0);
}

}  // namespace
}  // namespace lumio::testing
