// Suspension, deferred calls and content reset. The cases are the player's own rules (no independent
// oracle for these sequences).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/security/SecurityContextTable.h"
#include "player/core/FrameStages.h"
#include "player/core/PlayerVm.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

using ResetLog = std::vector<std::string>;

// A deferred call that notes its runs and its destruction.
class NotedCall final : public DeferredCall {
public:
    NotedCall(ResetLog& log, std::string name, Kind kind, const void* object = nullptr, bool closed = false)
        : DeferredCall(kind, object), log_(log), name_(std::move(name)), closed_(closed) {}
    ~NotedCall() override { log_.push_back(name_ + " dropped"); }
    [[nodiscard]] bool targetClosed() const override { return closed_; }
    void run(int32_t index) override { log_.push_back(name_ + " ran at " + std::to_string(index)); }

private:
    ResetLog& log_;
    std::string name_;
    bool closed_;
};

class ResetRecordingStages final : public FrameStages {
public:
    explicit ResetRecordingStages(ResetLog& log) : log_(log) {}
    void renderStages() override {}
    void applyRenderMode(uint32_t) override {}
    void clearStageVideos() override { log_.push_back("stage videos cleared"); }
    void dropContentState() override { log_.push_back("stage content dropped"); }
    void layOutAfterReset() override { log_.push_back("stage laid out"); }

private:
    ResetLog& log_;
};

// Notes the script-timeout clock's pauses.
class ClockVm final : public QuietVm {
public:
    explicit ClockVm(ResetLog& log) : log_(log) {}
    void setScriptTimeoutPaused(bool paused) override { log_.push_back(paused ? "clock stopped" : "clock restarted"); }
    void dropContentListeners() override { log_.push_back("listeners dropped"); }
    void dropQueuedFrameWork() override { log_.push_back("frame work dropped"); }

private:
    ResetLog& log_;
};

// A timer that notes its destruction.
class NotedTimer final : public IntervalTimer {
public:
    NotedTimer(CorePlayer& player, ResetLog& log) : IntervalTimer(player, true, nullptr, nullptr, 10.0), log_(log) {}
    ~NotedTimer() override { log_.push_back("timer dropped"); }
    void fire() override { log_.push_back("timer fired"); }

private:
    ResetLog& log_;
};

// A repeating timer that asks the player to quit when it fires.
class QuittingTimer final : public IntervalTimer {
public:
    QuittingTimer(CorePlayer& player, double intervalMs)
        : IntervalTimer(player, true, nullptr, nullptr, intervalMs), player_(player) {}
    void fire() override { player_.requestShutdown(); }

private:
    CorePlayer& player_;
};

// A media or input state that notes its release.
template <class State>
class NotedState : public State {
public:
    NotedState(ResetLog& log, std::string name) : log_(log), name_(std::move(name)) {}
    ~NotedState() override { log_.push_back(name_ + " released"); }
    void frameStep() override {}

private:
    ResetLog& log_;
    std::string name_;
};

class NotedSounds final : public NotedState<PlayerSounds> {
public:
    using NotedState::NotedState;
    void setPaused(bool) override {}
};

class NotedMicrophones final : public NotedState<PlayerMicrophones> {
public:
    using NotedState::NotedState;
    void movieContentGone(const ScriptPlayer&) override {}
};

// A function the content offered its container, which notes when it goes.
class NotedCallback final : public ExternalCallbacks::Record {
public:
    NotedCallback(pelgc::GC* gc, const SecurityContext& owner, ResetLog& log) : Record(gc, "ping", &owner), log_(log) {}
    ~NotedCallback() override { log_.push_back("callback dropped"); }

protected:
    std::optional<std::string> invoke(const std::string&) override { return std::nullopt; }

private:
    ResetLog& log_;
};

class ContentResetTest : public PlayerFixture {
protected:
    ResetLog log;
};

TEST_F(ContentResetTest, DeferredCallsRunOnResumeOnlyWhenTheDebuggerKeepsThem) {
    const int owner = 0;
    const int other = 0;
    struct Case {
        bool keeps;
        ResetLog expected;
    };
    const Case cases[] = {
        // The interval that fired twice runs twice; the cancelled callback and the closed one do not run.
        {true,
         {"interval ran at 0", "interval ran at 1", "other ran at 3", "interval dropped", "interval dropped",
          "cancelled dropped", "other dropped", "closed dropped"}},
        {false, {"interval dropped", "interval dropped", "cancelled dropped", "other dropped", "closed dropped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keeps ? "kept" : "dropped");
        TestPlayer& player = makePlayer();
        player.debuggerKeepsDeferredCalls = c.keeps;
        log.clear();
        player.deferCall(std::make_unique<NotedCall>(log, "interval", DeferredCall::Kind::LegacyFunction));
        player.deferCall(std::make_unique<NotedCall>(log, "interval", DeferredCall::Kind::LegacyFunction));
        player.deferCall(std::make_unique<NotedCall>(log, "cancelled", DeferredCall::Kind::NativeCallback, &owner));
        player.deferCall(std::make_unique<NotedCall>(log, "other", DeferredCall::Kind::NativeCallback, &other));
        player.deferCall(std::make_unique<NotedCall>(log, "closed", DeferredCall::Kind::NativeCallback, &other, true));
        player.cancelDeferredCalls(&owner);
        player.runDeferredCalls();
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(player.deferredCallCount(), 0u);
    }
}

// Suspensions and modal pauses both hold the script-timeout clock: it stops at the first hold and
// restarts at the last release however the two overlap, and a VM made while the player is held starts
// with its clock stopped.
TEST_F(ContentResetTest, SuspensionsAndModalPausesStopTheScriptTimeoutClockOnce) {
    TestPlayer& player = makePlayer();
    player.setVm(std::make_unique<ClockVm>(log));
    player.setSuspended(true);
    player.setSuspended(true);
    player.beginModalPause();
    player.setSuspended(false);
    player.setSuspended(false);
    player.beginModalPause();
    player.endModalPause();
    EXPECT_EQ(log, (ResetLog{"clock stopped"}));
    player.endModalPause();
    player.endModalPause();
    EXPECT_EQ(log, (ResetLog{"clock stopped", "clock restarted"}));

    log.clear();
    player.beginModalPause();
    player.setVm(std::make_unique<ClockVm>(log));
    player.setSuspended(true);
    player.endModalPause();
    player.setSuspended(false);
    EXPECT_EQ(log, (ResetLog{"clock stopped", "clock stopped", "clock restarted"}));
}

TEST_F(ContentResetTest, AResetEndsPlaybackAndLetsASuspendedPlayerGo) {
    TestContent* content = nullptr;
    TestPlayer& player = startedPlayer(30, &content);
    player.setVm(std::make_unique<ClockVm>(log));
    ResetRecordingStages stages(log);
    player.setStages(&stages);
    player.throttle();
    player.setSuspended(true);
    player.deferCall(std::make_unique<NotedCall>(log, "pending", DeferredCall::Kind::LegacyFunction));
    (void)player.intervals().addTimer(std::make_unique<NotedTimer>(player, log));
    log.clear();
    const size_t timerStopsBefore = player.record.timerStops;
    player.resetContent(false);
    EXPECT_EQ(log, (ResetLog{"stage videos cleared", "clock restarted", "timer dropped", "stage content dropped",
                             "listeners dropped", "frame work dropped", "pending dropped", "stage laid out"}));
    EXPECT_EQ(player.intervals().activeCount(), 0u);
    EXPECT_FALSE(player.isSuspended());
    EXPECT_FALSE(player.isThrottled());
    EXPECT_FALSE(player.rootMovieStarted());
    EXPECT_FALSE(player.playbackStarted());
    EXPECT_FALSE(player.isResetting());
    EXPECT_EQ(player.record.timerStops, timerStopsBefore + 1);
    // No frame runs until a root movie starts again.
    const int32_t advances = content->advances;
    tickFor(player, 200);
    EXPECT_EQ(content->advances, advances);
    // Unloading level 0 is a reset; another level is the content's to take off the stage.
    player.setRootMovieStarted(true);
    player.unloadLevel(3);
    EXPECT_TRUE(player.rootMovieStarted());
    EXPECT_EQ(content->levelCalls, (std::vector<std::string>{"unload levels", "unload 3"}));
    player.unloadLevel(0);
    EXPECT_FALSE(player.rootMovieStarted());
    EXPECT_EQ(content->levelCalls.back(), "unload levels");
    player.setStages(nullptr);
}

// What the content held goes in the reset's order: its container callbacks, timers, media and input
// states, queued requests, stage state, listeners and queued frame work; the quit handshake resets
// once, without laying the stage out again.
TEST_F(ContentResetTest, AResetReleasesWhatTheContentHeldAndTheQuitResetsOnce) {
    TestPlayer& player = startedPlayer(30);
    player.setVm(std::make_unique<ClockVm>(log));
    ResetRecordingStages stages(log);
    player.setStages(&stages);
    SecurityTestHost host;
    SecurityContextTable contexts(host);
    const auto mayScript = [](const SecurityContext&, const SecurityContext*) { return true; };
    ASSERT_EQ(player.externalCallbacks().add(contexts.applicationContext(),
                                             std::make_unique<NotedCallback>(&player.heap(), contexts.applicationContext(), log),
                                             mayScript),
              nullptr);
    (void)player.intervals().addTimer(std::make_unique<NotedTimer>(player, log));
    player.setSounds(std::make_unique<NotedSounds>(log, "sounds"));
    player.setCameras(std::make_unique<NotedState<PlayerCameras>>(log, "cameras"));
    player.setGameInput(std::make_unique<NotedState<PlayerGameInput>>(log, "game input"));
    player.setMicrophones(std::make_unique<NotedMicrophones>(log, "microphones"));
    auto request = std::make_unique<URLRequest>();
    request->url = "http://site.lan/page.html";
    request->window = "_blank";
    ASSERT_TRUE(player.queueURLRequest(std::move(request)));
    player.requestShutdown();
    ASSERT_TRUE(player.checkQuit());
    EXPECT_EQ(log, (ResetLog{"stage videos cleared", "callback dropped", "timer dropped", "sounds released",
                             "cameras released", "game input released", "microphones released",
                             "stage content dropped", "listeners dropped", "frame work dropped"}));
    EXPECT_EQ(player.record.commands, (std::vector<std::string>{CorePlayer::kQuitCommand}));
    EXPECT_TRUE(player.externalCallbacks().records().empty());
    EXPECT_EQ(player.sounds(), nullptr);
    EXPECT_EQ(player.microphones(), nullptr);
    EXPECT_EQ(player.pendingURLRequestCount(), 0u);
    EXPECT_TRUE(player.record.navigations.empty());
    EXPECT_FALSE(player.rootMovieStarted());
    log.clear();
    EXPECT_TRUE(player.checkQuit());
    EXPECT_TRUE(log.empty());
    player.setStages(nullptr);
}

// A quit a timer asks for is answered as the timers' run ends, which resets the content: the tick
// goes no further (nothing of the content is rendered) and later ticks neither reset nor render. Both
// runs: the frame's timers and the fast ones between frames.
TEST_F(ContentResetTest, AQuitAnsweredAsTheTimersEndLeavesNothingToRender) {
    for (const double intervalMs : {1000.0 / 30, 1.0}) {
        SCOPED_TRACE(intervalMs);
        TestContent* content = nullptr;
        TestPlayer& player = startedPlayer(30, &content);
        (void)player.intervals().addTimer(std::make_unique<QuittingTimer>(player, intervalMs));
        int32_t tick = 0;
        for (; tick < 200 && player.record.commands.empty(); ++tick) {
            const int32_t renders = content->renders;
            player.doPlay(true);
            if (!player.record.commands.empty()) {
                EXPECT_EQ(content->renders, renders) << "rendered after the quit";
            }
            clock_.advance(1);
        }
        ASSERT_LT(tick, 200) << "the timer fired";
        EXPECT_EQ(player.record.commands, (std::vector<std::string>{CorePlayer::kQuitCommand}));
        const int32_t renders = content->renders;
        tickFor(player, 100);
        EXPECT_EQ(content->renders, renders);
        EXPECT_EQ(player.record.commands.size(), 1u);
    }
}

}  // namespace
}  // namespace lumio::testing
