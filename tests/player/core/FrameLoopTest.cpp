#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

#include "player/core/FrameGrid.h"
#include "player/core/FrameStages.h"
#include "player/core/RunningAverage.h"
#include "tests/support/player/RecordingTelemetry.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

using FrameLoopTest = PlayerFixture;

TEST_F(FrameLoopTest, FramesNeverComeFasterThanSixtyPerSecond) {
    struct Case {
        double declaredRate;
        int32_t expectedFramesPerSecond;
    };
    for (const Case& c : {Case{240, 60}, Case{120, 60}, Case{60, 60}, Case{30, 30}, Case{24, 24}}) {
        TestContent* content = nullptr;
        TestPlayer& player = startedPlayer(c.declaredRate, &content);
        tickFor(player, 1000);
        // One frame more may fall on the last millisecond of the second.
        EXPECT_GE(content->advances, c.expectedFramesPerSecond) << c.declaredRate;
        EXPECT_LE(content->advances, c.expectedFramesPerSecond + 1) << c.declaredRate;
    }
}

TEST_F(FrameLoopTest, TheGridReanchorsAfterAJumpKeepingItsPhase) {
    // A 25 fps movie: the grid steps by 40 ms.
    struct Case {
        const char* name;
        int32_t jumpMs;
    };
    for (const Case& c : {Case{"stall", 1000}, Case{"clock went back", -1000}, Case{"long sleep", 3600000}}) {
        TestContent* content = nullptr;
        TestPlayer& player = startedPlayer(25, &content);
        tickFor(player, 200);
        const double phase = std::fmod(player.nextFrameTime() - VirtualClock::kStart, 40.0);
        const int32_t framesBefore = content->advances;

        clock_.advance(c.jumpMs);
        player.doPlay(true);
        // No catch-up burst: one frame runs, and the next is due within one interval of now.
        EXPECT_EQ(content->advances - framesBefore, 1) << c.name;
        const double lead = player.nextFrameTime() - clock_.now();
        EXPECT_GE(lead, 0) << c.name;
        EXPECT_LT(lead, 40.0) << c.name;
        EXPECT_DOUBLE_EQ(std::fmod(player.nextFrameTime() - VirtualClock::kStart + 40.0 * 1e6, 40.0), phase) << c.name;

        // Re-anchored on a grid point, the next frame is due at once; then the rate holds.
        const int32_t framesAfterJump = content->advances;
        tickFor(player, 400);
        EXPECT_GE(content->advances - framesAfterJump, 10) << c.name;
        EXPECT_LE(content->advances - framesAfterJump, 11) << c.name;
    }
}

TEST_F(FrameLoopTest, FramesKeepTheirRateAcrossTheClockWrap) {
    TestContent* content = nullptr;
    clock_.set(INT32_MAX - 500);
    TestPlayer& player = startedPlayer(25, &content);
    tickFor(player, 2000);
    // The wrap re-anchors the grid once, which may add one frame.
    EXPECT_GE(content->advances, 50);
    EXPECT_LE(content->advances, 52);
}

TEST_F(FrameLoopTest, NextFrameBaseSteps) {
    struct Case {
        double base, interval;
        int32_t frames;
        double now, expected;
    };
    const Case cases[] = {
        {1000, 40, 1, 1000, 1040},           // on time
        {1000, 40, 3, 1080, 1120},           // three frames at once
        {1000, 5, 1, 1000, 1000 + kMinFrameInterval},  // 200 fps runs at the floor
        {1000, 40, 1, 1115, 1040},           // less than two intervals late: no re-anchoring
        {1000, 40, 1, 1130, 1160},           // more: re-anchored after now, phase kept
        {1000, 40, 1, 900, 920},             // early by more than two intervals
        {1000, 40, 1, 1200, 1200},           // re-anchored on a grid point: due at once
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(nextFrameBase(c.base, c.interval, c.frames, c.now), c.expected)
            << c.base << " " << c.interval << " " << c.frames << " " << c.now;
    }
}

TEST_F(FrameLoopTest, RunningAverageFillsOnItsFirstSampleAndIgnoresStalls) {
    RunningAverage average;
    EXPECT_TRUE(average.isEmpty());
    average.add(40);
    EXPECT_EQ(average.sum(), 320u);
    EXPECT_EQ(average.average(), 40);
    average.add(30001);
    EXPECT_EQ(average.sum(), 320u);
    average.add(-5);
    EXPECT_EQ(average.sum(), 320u);
    average.add(48);
    EXPECT_EQ(average.sum(), 328u);
    EXPECT_EQ(average.eightAverages(), 328);
}

TEST_F(FrameLoopTest, TheGateRefusesFramesButStillServesWhatItShould) {
    struct Case {
        const char* name;
        std::function<void(TestPlayer&)> block;
    };
    const Case cases[] = {
        {"frame block count", [](TestPlayer& p) { p.adjustFrameBlockCount(1); }},
        {"paused", [](TestPlayer& p) { p.setPaused(true); }},
        {"enter-frame block", [](TestPlayer& p) { p.adjustEnterFrameBlockDepth(1); }},
        {"connection callback", [](TestPlayer& p) { p.setInConnectionCallback(true); }},
        {"root movie not started", [](TestPlayer& p) { p.setRootMovieStarted(false); }},
        {"halted", [](TestPlayer& p) { p.adjustHaltCount(1); }},
        {"quit requested", [](TestPlayer& p) { p.requestShutdown(); }},
        {"inactive with a busy stage and no background frames",
         [](TestPlayer& p) {
             p.active = false;
             p.apiVersion = 31;
         }},
    };
    for (const Case& c : cases) {
        TestContent* content = nullptr;
        TestPlayer& player = startedPlayer(30, &content);
        content->canDraw = false;
        c.block(player);
        tickFor(player, 500);
        EXPECT_EQ(content->advances, 0) << c.name;
        EXPECT_EQ(content->renders, 0) << c.name;
    }
}

TEST_F(FrameLoopTest, AnInactivePlayerRunsFramesWhereTheBackgroundAllowsIt) {
    struct Case {
        int32_t apiVersion;
        bool stageCanDraw;
        bool runs;
    };
    for (const Case& c : {Case{32, false, true}, Case{31, true, true}, Case{31, false, false}}) {
        TestContent* content = nullptr;
        TestPlayer& player = startedPlayer(30, &content);
        player.active = false;
        player.apiVersion = c.apiVersion;
        content->canDraw = c.stageCanDraw;
        tickFor(player, 100);
        EXPECT_EQ(content->advances > 0, c.runs) << c.apiVersion << " " << c.stageCanDraw;
    }
}

// Stages that note when the frame loop has a pressed text field scroll.
class ScrollNotingStages final : public FrameStages {
public:
    void renderStages() override {}
    void applyRenderMode(uint32_t /*mode*/) override {}
    void autoScrollPressedTextField() override { onScroll(); }
    std::function<void()> onScroll;
};

TEST_F(FrameLoopTest, EachFrameRunsTagsThenEnterFrameThenFieldScrollThenQueuedActions) {
    TestContent* content = nullptr;
    TestPlayer& player = startedPlayer(30, &content);
    auto vm = std::make_unique<TestVm>();
    TestVm& script = *vm;
    player.setVm(std::move(vm));
    std::vector<std::string> order;
    const auto note = [&](const char* step) {
        order.push_back(step + (" " + std::to_string(script.enterFrames)) + " " + std::to_string(script.queuedActionRuns));
    };
    content->onAdvance = [&] { note("tags"); };
    ScrollNotingStages stages;
    stages.onScroll = [&] { note("scroll"); };
    player.setStages(&stages);
    tickFor(player, 100);
    player.setStages(nullptr);
    ASSERT_GE(order.size(), 6u);
    // Each frame's tags run after the previous frame's enter-frame dispatch and queued actions; the
    // pressed field scrolls between the two.
    const size_t frames = order.size() / 2;
    for (size_t i = 0; i < frames; ++i) {
        EXPECT_EQ(order[2 * i], "tags " + std::to_string(i) + " " + std::to_string(i));
        EXPECT_EQ(order[2 * i + 1], "scroll " + std::to_string(i + 1) + " " + std::to_string(i));
    }
    EXPECT_EQ(script.enterFrames, static_cast<int32_t>(frames));
    EXPECT_EQ(script.queuedActionRuns, static_cast<int32_t>(frames));
}

TEST_F(FrameLoopTest, SlowRenderingSkipsRendersOnlyWhenAdaptationIsOn) {
    // A 10 fps movie whose every render takes 400 ms: frames are four times late.
    for (const bool adapt : {false, true}) {
        globals_.settings().adaptRateEnable = adapt;
        TestContent* content = nullptr;
        TestPlayer& player = startedPlayer(10, &content);
        content->onRender = [&] { clock_.advance(400); };
        constexpr int32_t kTicks = 200;
        for (int32_t i = 0; i < kTicks; ++i) {
            player.doPlay(true);
            clock_.advance(1);
        }
        if (adapt) {
            // Renders are spaced by the chosen interval; the ones left out count as skips.
            EXPECT_GT(player.renderInterval(), 0);
            EXPECT_LT(player.renderSkipLevel(), 8);
            EXPECT_LT(content->renders, kTicks);
            EXPECT_GT(player.skipsTotal(), 0);
        } else {
            EXPECT_EQ(player.renderInterval(), 0);
            EXPECT_EQ(player.renderSkipLevel(), 8);
            EXPECT_EQ(content->renders, kTicks);
        }
    }
}

TEST_F(FrameLoopTest, CachePurgeRunsOnceOnTheNextFrame) {
    TestContent* content = nullptr;
    TestPlayer& player = startedPlayer(30, &content);
    player.requestCachePurge();
    tickFor(player, 100);
    EXPECT_EQ(content->purges, 1);
}

TEST_F(FrameLoopTest, AnUpdateAfterEventDrawsTheStagesOnceWhenTheDispatchEnds) {
    TestContent* content = nullptr;
    TestPlayer& player = startedPlayer(24, &content);
    player.renderRequestedUpdate();
    EXPECT_EQ(content->renders, 0);
    player.requestUpdateAfterEvent();
    player.requestUpdateAfterEvent();
    player.renderRequestedUpdate();
    EXPECT_EQ(content->renders, 1);
    EXPECT_FALSE(player.updateAfterEventRequested());
    player.renderRequestedUpdate();
    EXPECT_EQ(content->renders, 1);
}

TEST_F(FrameLoopTest, QuitIsSentOnceAndOnlyOutsideScript) {
    TestContent* content = nullptr;
    TestPlayer& player = startedPlayer(30, &content);
    tickFor(player, 100);
    const int32_t frames = content->advances;

    player.requestShutdown();
    // Interval callbacks finish first: the exit check answers false meanwhile.
    player.setInIntervalCallbacks(true);
    EXPECT_FALSE(player.checkQuit());
    EXPECT_TRUE(player.record.commands.empty());
    player.setInIntervalCallbacks(false);
    EXPECT_TRUE(player.checkQuit());
    EXPECT_EQ(player.record.commands.size(), 1u);
    tickFor(player, 200);
    EXPECT_EQ(player.record.commands, (std::vector<std::string>{"QSCommand:quit"}));
    EXPECT_EQ(content->advances, frames);
}

TEST_F(FrameLoopTest, QuitWaitsForTheRunningScriptCall) {
    TestPlayer& player = makePlayer();
    auto vm = std::make_unique<TestVm>();
    TestVm& script = *vm;
    player.setVm(std::move(vm));
    script.inScript = true;
    player.requestShutdown();
    EXPECT_TRUE(player.checkQuit());
    EXPECT_TRUE(player.record.commands.empty());
    script.inScript = false;
    EXPECT_TRUE(player.checkQuit());
    EXPECT_TRUE(player.checkQuit());
    EXPECT_EQ(player.record.commands, (std::vector<std::string>{"QSCommand:quit"}));
    // The master only notes the request; a worker's player also ends its worker.
    EXPECT_EQ(script.terminations, 0);
}

TEST_F(FrameLoopTest, AWorkersPlayerEndsItsWorkerOnShutdownRequest) {
    TestPlayer& master = makePlayer();
    TestPlayer& worker = makePlayer(&master);
    EXPECT_TRUE(master.isMaster());
    EXPECT_EQ(&worker.masterPlayer(), &master);
    auto vm = std::make_unique<TestVm>();
    TestVm& script = *vm;
    worker.setVm(std::move(vm));
    worker.requestShutdown();
    EXPECT_EQ(script.terminations, 1);
}

TEST_F(FrameLoopTest, StatisticsFeedTheSummaryLine) {
    globals_.settings().fileLogging = 1;
    TestContent* content = nullptr;
    TestPlayer& player = startedPlayer(25, &content);
    tickFor(player, 25000, 5);
    ASSERT_EQ(player.record.summaryLines.size(), 2u);
    const std::string& line = player.record.summaryLines.front();
    EXPECT_EQ(line.rfind("ver=33,mode=cpu,vm=3,w=550,h=400,expfps=25.000000,avgfps=", 0), 0u) << line;
    EXPECT_NE(line.find(",url=\"app:/content/Main.lmv\"\r\n"), std::string::npos) << line;
}

TEST_F(FrameLoopTest, TelemetryHearsTheStartAndEachTicksPhases) {
    std::vector<std::string> log;
    TestPlayer& player = makePlayer();
    player.setTelemetry(std::make_unique<RecordingTelemetry>(log));
    player.setContent(std::make_unique<TestContent>(25));
    player.setRootMovieStarted(true);
    player.startPlayback();
    const std::vector<std::string> start = {
        "begin .lmv.start", ".lmv.name=Main.lmv", ".lmv.rate=40000", ".lmv.vm=3", ".lmv.width=550",
        ".lmv.height=400",  ".lmv.playerversion=IOS 33,1,1,86",     "end .lmv.start",
    };
    EXPECT_EQ(log, start);
    log.clear();
    player.doPlay(true);
    const std::vector<std::string> dueTick = {
        "begin .tlm.doplay", "tick", "end .tlm.doplay", "marker .enter", "begin .exit", ".lmv.frame=0",
        "begin .lmvtags",    "end .lmvtags", "end .exit",
    };
    EXPECT_EQ(log, dueTick);
    log.clear();
    // A tick without a due frame reports no frame.
    player.doPlay(true);
    log.clear();
    clock_.advance(1);
    player.doPlay(true);
    const std::vector<std::string> idleTick = {"begin .tlm.doplay", "tick", "end .tlm.doplay", "marker .enter",
                                               "begin .exit", "end .exit"};
    EXPECT_EQ(log, idleTick);
}

}  // namespace
}  // namespace lumio::testing
