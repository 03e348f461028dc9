// Pause, resume and throttling: the log lines, the throttle events scripts get and the frame timer, in
// the order the player makes them. No independent oracle exists for these sequences; the cases are the
// player's own rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "player/core/PlayerVm.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

// One log: the player's log lines, its throttle events and its timer calls, in order.
using LifecycleLog = std::vector<std::string>;

class LifecyclePlayer final : public CorePlayer {
public:
    LifecyclePlayer(ProcessGlobals& globals, pelgc::GC& gc, LifecycleLog& log) : CorePlayer(globals, gc, nullptr), log_(log) {}
    bool startTimer(int32_t intervalMs) override {
        log_.push_back("timer start " + std::to_string(intervalMs));
        return true;
    }
    void stopTimer() override { log_.push_back("timer stop"); }
    void writeLogLine(std::string_view line) override { log_.emplace_back(line); }

private:
    LifecycleLog& log_;
};

class ThrottleRecordingVm final : public QuietVm {
public:
    explicit ThrottleRecordingVm(LifecycleLog& log) : log_(log) {}
    void dispatchThrottle(ThrottleState state, double frameRate) override {
        static constexpr const char* kNames[] = {"throttle", "pause", "resume"};
        log_.push_back(std::string("event ") + kNames[static_cast<int>(state)] + " " + std::to_string(static_cast<int>(frameRate)));
    }

private:
    LifecycleLog& log_;
};

// The player's sounds as the pause sees them.
class PauseRecordingSounds final : public PlayerSounds {
public:
    explicit PauseRecordingSounds(LifecycleLog& log) : log_(log) {}
    void frameStep() override {}
    void setPaused(bool paused) override { log_.push_back(paused ? "sounds paused" : "sounds resumed"); }

private:
    LifecycleLog& log_;
};

class PauseResumeTest : public PlayerFixture {
protected:
    // A playing player at 30 fps whose root movie has the URL given, with a VM when withVm.
    LifecyclePlayer& playingPlayer(const std::string& url, bool withVm = true) {
        auto owned = std::make_unique<LifecyclePlayer>(globals_, gc(), log);
        LifecyclePlayer& player = *owned;
        lifecyclePlayers_.push_back(std::move(owned));
        auto content = std::make_unique<TestContent>(30);
        content->url = url;
        player.setContent(std::move(content));
        if (withVm) player.setVm(std::make_unique<ThrottleRecordingVm>(log));
        player.setRootMovieStarted(true);
        player.startPlayback();
        log.clear();
        return player;
    }
    void TearDown() override {
        lifecyclePlayers_.clear();
        PlayerFixture::TearDown();
    }

    LifecycleLog log;
    std::vector<std::unique_ptr<LifecyclePlayer>> lifecyclePlayers_;
};

TEST_F(PauseResumeTest, PauseAndResumeSequences) {
    struct Case {
        const char* name;
        std::string url;
        std::vector<const char*> calls;
        LifecycleLog expected;
    };
    // The frame timer of a 30 fps movie starts with 200 x 33.3 ms.
    const std::vector<Case> cases{
        // The player's sounds pause with it and resume with it.
        {"pause then resume", "app:/content/Game.lmv", {"pause", "resume"},
         {"event pause 0", "timer stop", "sounds paused", "Player paused [Game.lmv]\r\n", "timer start 6667",
          "sounds resumed", "Player resumed [Game.lmv]\r\n", "event resume 30"}},
        // Two pauses write two lines; one resume is enough and a second does nothing.
        {"pause twice", "app:/content/Game.lmv", {"pause", "pause", "resume", "resume"},
         {"event pause 0", "timer stop", "sounds paused", "Player paused [Game.lmv]\r\n", "event pause 0",
          "sounds paused", "Player paused [Game.lmv]\r\n", "timer start 6667", "sounds resumed",
          "Player resumed [Game.lmv]\r\n", "event resume 30"}},
        {"a URL without a slash is unknown", "Game.lmv", {"pause", "resume"},
         {"event pause 0", "timer stop", "sounds paused", "Player paused [Unknown]\r\n", "timer start 6667",
          "sounds resumed", "Player resumed [Unknown]\r\n", "event resume 30"}},
        {"resume without a pause", "app:/a/b/c.lmv", {"resume"}, {}},
        // Throttling runs the timer at 250 ms and tells scripts 4 fps; a second throttle does nothing.
        {"throttle and unthrottle", "app:/a/b/c.lmv", {"throttle", "throttle", "unthrottle", "unthrottle"},
         {"event throttle 4", "timer stop", "timer start 250", "timer stop", "timer start 6667", "event resume 30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LifecyclePlayer& player = playingPlayer(c.url);
        player.setSounds(std::make_unique<PauseRecordingSounds>(log));
        for (const std::string call : c.calls) {
            if (call == "pause") player.pause();
            if (call == "resume") player.resume();
            if (call == "throttle") player.throttle();
            if (call == "unthrottle") player.unthrottle();
        }
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(PauseResumeTest, SoundsThrottleAnOffscreenPlayerAndBringItBack) {
    LifecyclePlayer& player = playingPlayer("app:/x/Main.lmv");
    player.changeSoundActivity(true);
    player.setOffscreen(true);
    // The last sound stopping throttles to 4 frames per second; a new sound brings the frame rate back.
    player.changeSoundActivity(false);
    EXPECT_TRUE(player.isThrottled());
    player.changeSoundActivity(true);
    EXPECT_FALSE(player.isThrottled());
    EXPECT_EQ(log, (LifecycleLog{"event throttle 4", "timer stop", "timer start 250", "timer stop", "timer start 6667",
                                 "event resume 30"}));
    // On screen, the last sound stopping changes nothing.
    log.clear();
    player.setOffscreen(false);
    player.changeSoundActivity(false);
    EXPECT_TRUE(log.empty());
}

TEST_F(PauseResumeTest, StreamsCapFastMoviesAt20FramesPerSecond) {
    struct Case {
        double frameRate;
        LifecycleLog expected;
    };
    // The timer period is 200 frame intervals: 20 fps gives 10000 ms.
    const Case cases[] = {
        {30, {"timer stop", "timer start 10000", "timer stop", "timer start 6667"}},
        {21, {"timer stop", "timer start 10000", "timer stop", "timer start 9524"}},
        {20.9, {}},  // truncated to 20: no cap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameRate);
        auto owned = std::make_unique<LifecyclePlayer>(globals_, gc(), log);
        LifecyclePlayer& player = *owned;
        lifecyclePlayers_.push_back(std::move(owned));
        player.setContent(std::make_unique<TestContent>(c.frameRate));
        player.setRootMovieStarted(true);
        player.startPlayback();
        log.clear();
        // Two streams start and stop: the cap changes only with the first start and the last stop.
        player.changeStreamActivity(true);
        player.changeStreamActivity(true);
        EXPECT_EQ(player.frameRateCap(), c.expected.empty() ? 0 : 20);
        player.changeStreamActivity(false);
        player.changeStreamActivity(false);
        player.changeStreamActivity(false);  // never below zero
        EXPECT_EQ(player.frameRateCap(), 0);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(PauseResumeTest, WithoutAVmOnlyTheLogAndTheTimerChange) {
    LifecyclePlayer& player = playingPlayer("app:/x/Main.lmv", false);
    player.pause();
    EXPECT_TRUE(player.paused());
    player.resume();
    EXPECT_FALSE(player.paused());
    EXPECT_EQ(log, (LifecycleLog{"timer stop", "Player paused [Main.lmv]\r\n", "timer start 6667",
                                 "Player resumed [Main.lmv]\r\n"}));
}

}  // namespace
}  // namespace lumio::testing
