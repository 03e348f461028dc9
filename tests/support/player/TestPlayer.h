#pragma once

// The shared test player: a CorePlayer on a virtual clock with a recording platform, a content double
// whose rate and frame work a test sets, and a fixture that makes players over a fresh collector. Player
// tests of every area build on it; nothing here reads the real clock or needs the host.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gc/EnterFrame.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameContent.h"
#include "player/core/PlayerVm.h"
#include "player/core/ProcessGlobals.h"
#include "tests/platform/gc/CollectorFixture.h"

namespace lumio::testing {

// A millisecond clock that moves only when the test moves it. It starts at a fixed non-zero time so that
// nothing seeded from it sees zero.
class VirtualClock {
public:
    static constexpr int32_t kStart = 1000000;

    [[nodiscard]] int32_t now() const { return now_; }
    // Moves the clock; the 32-bit reading wraps like the player's clock.
    void advance(int32_t ms) { now_ = static_cast<int32_t>(static_cast<uint32_t>(now_) + static_cast<uint32_t>(ms)); }
    void set(int32_t ms) { now_ = ms; }

private:
    int32_t now_ = kStart;
};

// What the player asked of its platform, in order.
struct PlatformRecord {
    std::vector<std::string> commands;
    int32_t asyncDeliveryRequests = 0;
    int32_t asyncServiceStarts = 0;
    std::vector<int32_t> timerStarts;
    int32_t timerStops = 0;
    std::vector<std::string> summaryLines;
    std::vector<std::string> warnings;
    std::vector<bool> cursorShows;
    // Each navigation handed to the host: "WINDOW URL".
    std::vector<std::string> navigations;
    // The URL of each movie the host was asked to make the root movie, and "(released)" for each ask to
    // let the root movie go.
    std::vector<std::string> rootMovies;
};

// A CorePlayer whose platform hooks record into a PlatformRecord and whose clock is a VirtualClock. Like
// the platform player, it writes the summary line for timer events of kind 2 too.
class TestPlayer final : public CorePlayer {
public:
    TestPlayer(ProcessGlobals& globals, pelgc::GC& gc, VirtualClock& clock, CorePlayer* master = nullptr)
        : CorePlayer(globals, gc, master), clock_(clock) {}

    [[nodiscard]] int32_t getTime() const override { return clock_.now(); }
    [[nodiscard]] bool isActive() const override { return active; }
    // A command with arguments is recorded as "COMMAND ARGS".
    void handleCommand(std::string_view command, std::string_view args) override {
        record.commands.push_back(args.empty() ? std::string(command) : std::string(command) + " " + std::string(args));
    }
    void scheduleAsyncDelivery() override { ++record.asyncDeliveryRequests; }
    void startAsyncService() override { ++record.asyncServiceStarts; }
    bool startTimer(int32_t intervalMs) override {
        record.timerStarts.push_back(intervalMs);
        return true;
    }
    void stopTimer() override { ++record.timerStops; }
    void onTimerEvent(int32_t kind) override {
        if (kind == 1 || kind == 2) record.summaryLines.push_back(summaryLine());
    }
    // The host's message texts: the text of hostMessages, each argument after a space.
    [[nodiscard]] std::string hostMessageText(int32_t id, const std::vector<std::string>& arguments) const override {
        const auto found = hostMessages.find(id);
        if (found == hostMessages.end()) return {};
        std::string text = found->second;
        for (const std::string& argument : arguments) text += " " + argument;
        return text;
    }
    void writeWarning(std::string_view text) override { record.warnings.emplace_back(text); }
    void showHostCursor(bool show) override { record.cursorShows.push_back(show); }
    void navigateWindow(const URLRequest& request) override { record.navigations.push_back(request.window + " " + request.url); }
    bool replaceRootMovie(const URLRequest& request) override {
        record.rootMovies.push_back(request.url);
        if (events != nullptr) events->push_back("root movie " + request.url);
        return true;
    }
    void releaseRootMovie() override {
        record.rootMovies.emplace_back("(released)");
        if (events != nullptr) events->push_back("root movie released");
    }

    PlatformRecord record;
    // An optional event log shared with other test doubles: the root movies asked for are noted there.
    std::vector<std::string>* events = nullptr;
    std::map<int32_t, std::string> hostMessages;
    bool active = true;

private:
    VirtualClock& clock_;
};

// Content with a settable frame rate and hooks for the frame's work; it counts timeline advances and
// renders.
class TestContent final : public FrameContent {
public:
    explicit TestContent(double frameRate = 24.0) : frameRate_(frameRate) {}

    [[nodiscard]] double frameRate() const override { return frameRate_; }
    [[nodiscard]] double frameInterval() const override { return 1000.0 / frameRate_; }
    [[nodiscard]] int32_t contentVersion() const override { return version; }
    [[nodiscard]] bool isScriptVersion3() const override { return true; }
    [[nodiscard]] std::string rootUrl() const override { return url; }
    [[nodiscard]] int32_t stageWidth() const override { return 550; }
    [[nodiscard]] int32_t stageHeight() const override { return 400; }
    [[nodiscard]] int32_t rootCurrentFrame() const override { return advances; }
    void advanceTimelines() override {
        ++advances;
        if (onAdvance) onAdvance();
    }
    [[nodiscard]] bool mainStageCanDraw() const override { return canDraw; }
    [[nodiscard]] bool usesGpuRendering() const override { return false; }
    void renderStages() override {
        ++renders;
        if (onRender) onRender();
    }
    void purgeCaches() override { ++purges; }
    bool loadLevel(int32_t level, const URLRequest& request) override {
        levelCalls.push_back("load " + std::to_string(level) + " " + request.url);
        return true;
    }
    void unloadLevel(int32_t level) override { levelCalls.push_back("unload " + std::to_string(level)); }
    void unloadLevels() override { levelCalls.push_back("unload levels"); }
    void gotoRootFrame(int32_t frame) override { frameMoves.push_back(frame); }

    int32_t version = 33;
    std::string url = "app:/content/Main.lmv";
    bool canDraw = true;
    int32_t advances = 0;
    int32_t renders = 0;
    int32_t purges = 0;
    // "load LEVEL URL", "unload LEVEL" and "unload levels" (all above the root), in order.
    std::vector<std::string> levelCalls;
    // The frames the root timeline was moved to, in order.
    std::vector<int32_t> frameMoves;
    std::function<void()> onAdvance;
    std::function<void()> onRender;

private:
    double frameRate_;
};

// A VM stand-in that does nothing, for test doubles that override only the calls they note.
class QuietVm : public PlayerVm {
public:
    vexcore::CallStack* callStack() override { return nullptr; }
    [[nodiscard]] bool isScriptCallInProgress() const override { return false; }
    void dispatchEnterFrame() override {}
    void executeQueuedActions() override {}
    void markWorkerTerminating() override {}
    void prepareForShutdown() override {}
};

// A VM stand-in without a call stack: it counts what the frame loop asks of it and notes its frame
// work and shutdown steps in an optional event log shared with other test doubles.
class TestVm final : public PlayerVm {
public:
    explicit TestVm(std::vector<std::string>* log = nullptr) : log_(log) {}
    ~TestVm() override { note("vm destroyed"); }

    vexcore::CallStack* callStack() override { return nullptr; }
    [[nodiscard]] bool isScriptCallInProgress() const override { return inScript; }
    [[nodiscard]] bool isDebuggerActive() const override { return debuggerActive; }
    void traceToDebugger(std::string_view text) override { debuggerTraces.emplace_back(text); }
    void dispatchEnterFrame() override { ++enterFrames; }
    void executeQueuedActions() override {
        ++queuedActionRuns;
        note("vm runs queued actions");
    }
    void dropQueuedFrameWork() override { note("vm drops queued frame work"); }
    void markWorkerTerminating() override { ++terminations; }
    void prepareForShutdown() override { note("vm prepares for shutdown"); }
    void dispatchActivation(bool activated) override { note(activated ? "vm activates" : "vm deactivates"); }

    bool inScript = false;
    bool debuggerActive = false;
    std::vector<std::string> debuggerTraces;
    int32_t enterFrames = 0;
    int32_t queuedActionRuns = 0;
    int32_t terminations = 0;

private:
    void note(const char* event) {
        if (log_ != nullptr) log_->emplace_back(event);
    }
    std::vector<std::string>* log_;
};

// A fresh collector and process globals per test, with helpers that make test players.
class PlayerFixture : public pelgc::testing::CollectorFixture {
protected:
    void TearDown() override {
        players_.clear();
        CollectorFixture::TearDown();
    }

    // A player without content, owned by the fixture.
    TestPlayer& makePlayer(CorePlayer* master = nullptr) {
        players_.push_back(std::make_unique<TestPlayer>(globals_, gc(), clock_, master));
        return *players_.back();
    }

    // A player whose root movie has started at frameRate: playback is armed and the first tick is due.
    TestPlayer& startedPlayer(double frameRate, TestContent** content = nullptr) {
        TestPlayer& player = makePlayer();
        auto owned = std::make_unique<TestContent>(frameRate);
        if (content != nullptr) *content = owned.get();
        player.setContent(std::move(owned));
        player.setRootMovieStarted(true);
        player.startPlayback();
        return player;
    }

    // Ticks every stepMs for durationMs of virtual time, as the display link would.
    void tickFor(CorePlayer& player, int32_t durationMs, int32_t stepMs = 1) {
        for (int32_t passed = 0; passed < durationMs; passed += stepMs) {
            player.doPlay(true);
            clock_.advance(stepMs);
        }
    }

    ProcessGlobals globals_;
    VirtualClock clock_;
    std::vector<std::unique_ptr<TestPlayer>> players_;
};

}  // namespace lumio::testing
