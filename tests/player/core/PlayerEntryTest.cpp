#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "player/core/PlayerEntry.h"
#include "player/core/PlayerInstanceList.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

// A heap of its own with a hard limit, so that a test can run it out of memory; the fixture holds one
// player instance of its own so that the aborted heap outlives the test's player and collector.
class PlayerEntryAbortTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    void TearDown() override {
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
    EXPECT_EQ(content.advances, 1);
    EXPECT_FALSE(frameEnded);
    EXPECT_EQ(player->doPlayDepth(), 0);
    EXPECT_EQ(pelgc::EnterFrame::current(), nullptr);
    EXPECT_EQ(heap_->status(), pelgc::MemoryStatus::abort);
    ASSERT_TRUE(player->isShutdownPending());

    // The next entry from outside the heap closes the player instead of ticking.
    content.onAdvance = nullptr;
    player->doPlay(false);
    EXPECT_EQ(content.advances, 1);
    EXPECT_TRUE(player->isClosed());
    EXPECT_TRUE(player->isClosing());
    EXPECT_FALSE(PlayerInstanceList::contains(*player));
    // A closed player is entered normally.
    EXPECT_FALSE(player->isShutdownPending());
    delete player;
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

}  // namespace
}  // namespace lumio::testing
