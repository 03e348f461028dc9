#include "platform/host/ApplicationIconBadge.h"
#include "platform/host/SensorSource.h"
#include "shell/ios/CTAppController.h"
#include "shell/ios/CTApplication.h"
#include "shell/ios/CTWindow.h"
#include "shell/ios/LMVPlayer.h"
#include "shell/ios/LaunchInvoke.h"
#include "shell/ios/NativeApplicationEvents.h"
#include "shell/ios/NimbraRuntime.h"
#include "tests/shell/ios/ShellPlayerFixture.h"

namespace ios::testing {
namespace {

using Arguments = std::vector<std::optional<std::string>>;
using LaunchParameters = CTAppDescriptor::LaunchParameters;

TEST(LaunchInvokeTest, ReasonAndArgumentsFollowTheLaunchAndTheApiVersion) {
    const std::map<std::string, std::string> payload{{"alert", "hi"}};
    struct Case {
        const char* what;
        LaunchParameters launch;
        int32_t apiVersion;
        LaunchInvoke expected;
    };
    const std::vector<Case> cases{
        {"arguments after --", {{"MyApp", "--", "a", "b"}, {}, {}, {}, {}}, 77, {"standard", Arguments{"a", "b"}, {}}},
        {"no --", {{"MyApp", "a"}, {}, {}, {}, {}}, 77, {"standard", {}, {}}},
        {"a URL", {{"MyApp"}, "app://x", "mail", std::nullopt, {}}, 25, {"openUrl", Arguments{"app://x", "mail", std::nullopt}, {}}},
        {"a URL before reasons", {{"MyApp"}, "app://x", "mail", "<a/>", {}}, 24, {"standard", Arguments{"app://x"}, {}}},
        {"a notification", {{"MyApp", "--", "a"}, {}, {}, {}, payload}, 25, {"notification", {}, payload}},
        {"a notification before reasons", {{"MyApp", "--", "a"}, {}, {}, {}, payload}, 24, {"standard", Arguments{"a"}, {}}},
    };
    for (const Case& c : cases) EXPECT_EQ(launchInvokeFor(c.launch, c.apiVersion), c.expected) << c.what;
}

TEST(LaunchInvokeTest, LaunchArgumentsDropTheSystemEventSwitchAndTakeQueuedFiles) {
    using Words = std::vector<std::string>;
    struct Case {
        Words process;
        Words queued;
        Words expected;
    };
    for (const Case& c : {Case{{"MyApp", "-RegisterForSystemEvents", "x"}, {}, {"MyApp", "x"}},
                          Case{{"MyApp", "x", "-RegisterForSystemEvents"}, {}, {"MyApp", "x", "-RegisterForSystemEvents"}},
                          Case{{"MyApp", "x"}, {"/f1", "/f2"}, {"MyApp", "/f1", "/f2"}}, Case{{}, {}, {}}}) {
        EXPECT_EQ(launchArguments(c.process, c.queued), c.expected);
    }
}

TEST(LaunchInvokeTest, LaunchDirectoriesFollowTheCurrentDirectoryAndTheContent) {
    struct Case {
        const char* current;
        const char* content;
        LaunchDirectories expected;
    };
    for (const Case& c : {Case{"/apps/x", "Main.lmv", {"/apps/x", "/apps/x"}},
                          Case{"/apps/x", "sub/Main.lmv", {"/apps/x", "/apps/x/sub"}},
                          Case{"/", "Main.lmv", {"/home/u", "/home/u"}},
                          Case{"/apps/x", "http://example.com/a.lmv", {"/apps/x", "/apps/x/Nimbra.app/TestApps/URL"}}}) {
        EXPECT_EQ(launchDirectories(c.current, "/home/u", c.content), c.expected) << c.current << " " << c.content;
    }
}

// Records what the delegate raises on the native application.
class RecordingApplication final : public NativeApplicationEvents {
public:
    void dispatchPrimaryStatus() override { events.push_back("status"); }
    bool dispatchInvoke(const LaunchInvoke& invoke) override {
        std::string line = "invoke " + invoke.reason;
        for (const auto& argument : invoke.arguments) line += " " + argument.value_or("null");
        events.push_back(line);
        return false;
    }
    bool dispatchExiting(bool cancelable) override {
        events.push_back(cancelable ? "exiting cancelable" : "exiting");
        return cancelable && preventExiting;
    }
    void dispatchSuspend() override { events.push_back("suspend"); }
    std::vector<std::string> events;
    bool preventExiting = false;
};

class AppControllerTest : public ShellPlayerFixture {
protected:
    RecordingApplication application_;
};

TEST_F(AppControllerTest, TheLaunchInvokeFollowsTheFirstFrameAndCarriesAnEarlyUrl) {
    CTStageView& view = makeView();
    CTAppController controller(view, loop_, &application_, {"lumio", "--", "one"});
    EXPECT_EQ(CTApplication::shared().delegate(), &controller);
    CTAppDescriptor::activeDescriptor().setLaunchParameters({});
    controller.openUrl("app://early", "mail", std::nullopt);
    controller.applicationDidFinishLaunching();
    EXPECT_FALSE(controller.haveEnteredVm());
    // The player starts on the loop's next turn; the invoke waits for the first frame of the content.
    for (int frame = 0; frame < 3; ++frame) runFrame();
    EXPECT_TRUE(controller.haveEnteredVm());
    EXPECT_FALSE(controller.rootLoadFailed());
    EXPECT_EQ(application_.events, (std::vector<std::string>{"status", "invoke openUrl app://early mail null"}));
    EXPECT_EQ(CTApplication::shared().platformPlayer(), view.existingPlayer());
    // A URL opened while running is its own invoke.
    controller.openUrl("app://later", std::nullopt, std::nullopt);
    EXPECT_EQ(application_.events.back(), "invoke openUrl app://later null null");
}

// Launching starts the runtime, whose player host makes the platform player and its VM (the launch time
// stamped on it); the player starts on the loop's next turn, when the stage view and the application
// take that same player. Unloading has the host close it, and the application lets go of it; the next
// one the host makes is a fresh one, made by the factory the runtime was given last.
TEST_F(AppControllerTest, TheRuntimesStartMakesThePlayerTheViewAndTheApplicationTakeLater) {
    CTStageView& view = makeView();
    CTAppController controller(view, loop_, &application_, {"lumio"});
    controller.applicationDidFinishLaunching();
    NimbraRuntime& runtime = NimbraRuntime::instance();
    EXPECT_TRUE(runtime.started());
    ASSERT_NE(runtime.playerHost(), nullptr);
    CTPlayer* player = runtime.playerHost()->existingPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(factoryCalls, 1);
    EXPECT_NE(player->vmCore(), nullptr);
    EXPECT_EQ(player->startupTime, controller.launchTime());
    EXPECT_EQ(&runtime.playerHost()->globals(), &CTStageView::initializeGlobals());
    EXPECT_FALSE(controller.haveEnteredVm());
    EXPECT_EQ(view.existingPlayer(), nullptr);
    runFrame();
    EXPECT_TRUE(controller.haveEnteredVm());
    EXPECT_EQ(view.existingPlayer(), player);
    EXPECT_EQ(player->stageView(), &view);
    EXPECT_EQ(CTApplication::shared().platformPlayer(), player);
    EXPECT_EQ(factoryCalls, 1);
    view.unloadMovie();
    EXPECT_EQ(runtime.playerHost()->existingPlayer(), nullptr);
    EXPECT_EQ(CTApplication::shared().platformPlayer(), nullptr);
    EXPECT_NE(runtime.player(), nullptr);
    EXPECT_EQ(factoryCalls, 2);
    runtime.playerHost()->closePlayer();
    int32_t laterCalls = 0;
    runtime.setPlayerFactory([&](lumio::ProcessGlobals& globals) {
        ++laterCalls;
        return std::make_unique<CTPlayer>(globals, gc(), nullptr);
    });
    EXPECT_NE(runtime.player(), nullptr);
    EXPECT_EQ(laterCalls, 1);
    EXPECT_EQ(factoryCalls, 2);
}

TEST_F(AppControllerTest, TerminationRaisesExitingOnceAndEndsTheRun) {
    CTStageView& view = makeView();
    CTAppController controller(view, loop_, &application_, {"lumio"});
    runFrame();
    // The runtime's exit code is the one the application ends with.
    EXPECT_EQ(controller.exitCode(), 0);
    NimbraRuntime::setExitCode(3);
    EXPECT_EQ(controller.exitCode(), 3);
    controller.applicationWillTerminate();
    EXPECT_TRUE(controller.inSystemInitiatedExitSequence());
    controller.applicationWillTerminate();
    EXPECT_EQ(application_.events, (std::vector<std::string>{"exiting"}));
    EXPECT_TRUE(loop_.stopped());
    // The runtime's exit code ends the exit sequence.
    NimbraRuntime::setExitCode(4);
    EXPECT_FALSE(controller.inSystemInitiatedExitSequence());
}

// While the system's exit sequence runs the host window closes at once. Its close asks the application
// about exiting: a prevented "exiting" only ends the sequence (the exit code kept, the run going on);
// otherwise the runtime records exit code 0 and the run ends.
TEST_F(AppControllerTest, AWindowClosedInTheExitSequenceSettlesTheExitThroughTheRuntime) {
    struct Case {
        bool prevent;
        int32_t exitCode;
        bool stopped;
    };
    for (const Case c : {Case{true, 5, false}, Case{false, 0, true}}) {
        application_.events.clear();
        application_.preventExiting = c.prevent;
        CTAppController controller(makeView(), loop_, &application_, {"lumio"});
        ASSERT_TRUE(controller.enterVM());
        CTWindow* window = views_.back()->existingPlayer()->window();
        ASSERT_NE(window, nullptr);
        controller.setExitCode(5);
        controller.setInSystemInitiatedExitSequence(true);
        window->close();
        EXPECT_TRUE(window->isClosed()) << c.prevent;
        EXPECT_EQ(application_.events, std::vector<std::string>{"exiting cancelable"}) << c.prevent;
        EXPECT_FALSE(controller.inSystemInitiatedExitSequence()) << c.prevent;
        EXPECT_EQ(controller.exitCode(), c.exitCode) << c.prevent;
        EXPECT_EQ(loop_.stopped(), c.stopped) << c.prevent;
        views_.clear();
    }
}

TEST_F(AppControllerTest, TheBackgroundSuspendsAndPausesUntilTheApplicationIsActiveAgain) {
    CTStageView& view = makeView();
    CTAppController controller(view, loop_, &application_, {"lumio"});
    ASSERT_TRUE(controller.enterVM());
    CTPlayer& player = *view.existingPlayer();
    // Becoming active without a resignation changes nothing.
    controller.applicationDidBecomeActive();
    EXPECT_TRUE(application_.events.empty());
    controller.applicationWillResignActive();
    controller.applicationDidEnterBackground();
    controller.applicationDidEnterBackground();
    EXPECT_EQ(application_.events, std::vector<std::string>{"suspend"});
    EXPECT_TRUE(player.paused());
    EXPECT_FALSE(player.applicationActive());
    controller.applicationDidBecomeActive();
    controller.applicationDidBecomeActive();
    EXPECT_FALSE(player.paused());
    EXPECT_TRUE(player.applicationActive());
    EXPECT_EQ(application_.events, (std::vector<std::string>{"suspend", "invoke "}));
    // A script that asked to run in the background keeps the player running.
    player.setBackgroundTaskWanted(true);
    controller.applicationDidEnterBackground();
    EXPECT_FALSE(player.paused());
    EXPECT_EQ(application_.events.size(), 2U);
}

TEST_F(AppControllerTest, ThePlayerTimerRunsFramesUntilStopped) {
    CTStageView& view = makeView();
    CTAppController controller(view, loop_, &application_, {"lumio"});
    ASSERT_TRUE(controller.enterVM());
    // The display link is left out: the timer alone drives frames, every 50 ms from the load on.
    view.stopAnimation();
    controller.startPlayerTimer(50);
    controller.startPlayerTimer(50);
    EXPECT_EQ(loop_.pendingTimers(), 2u);  // the player timer and the network timer
    for (int frame = 0; frame < 6; ++frame) runFrame();
    CTPlayer& player = *view.existingPlayer();
    EXPECT_EQ(player.framesAdvancedTotal(), 4);  // at 50, 100, 150 and 200 ms, 208 ms being the last tick
    controller.stopPlayerTimer();
    EXPECT_FALSE(controller.playerTimerRunning());
    for (int frame = 0; frame < 3; ++frame) runFrame();
    EXPECT_EQ(player.framesAdvancedTotal(), 4);
}

TEST_F(AppControllerTest, TheBackgroundPausesByItsPolicyAndTheForegroundResumesOnce) {
    struct Case {
        bool executeInBackground;
        double backgroundSeconds;
        int framesInBackground;
        bool pausedThen;
        std::vector<std::string> events;  // from the background on
    };
    const Case cases[] = {
        {false, 0, 1, true, {"suspend", "invoke "}},
        // A background task ends at once by default, and then pauses as the plain background does.
        {true, 0, 1, true, {"suspend", "invoke "}},
        // With background time it runs until the time is up, or until the foreground ends it.
        {true, 1, 12, false, {"invoke "}},
        {true, 1, 30, true, {"suspend", "invoke "}},
    };
    for (const Case& c : cases) {
        host::DeviceProfile device;
        device.backgroundSeconds = c.backgroundSeconds;
        CTAppDescriptor::installBundle(AppBundle{CTAppDescriptor::activeDescriptor().info(), scratch_.path(),
                                                 scratch_.path() / "Main", device, {}});
        CTStageView& view = makeView();
        CTAppController controller(view, loop_, &application_, {"lumio"});
        ASSERT_TRUE(controller.enterVM());
        CTPlayer& player = *view.existingPlayer();
        player.setExecuteInBackground(c.executeInBackground);
        runFrame();  // the launch invoke
        application_.events.clear();
        controller.applicationDidEnterBackground();
        EXPECT_EQ(controller.isBackgroundTaskRunning(), c.executeInBackground);
        for (int frame = 0; frame < c.framesInBackground; ++frame) runFrame();
        EXPECT_EQ(player.paused(), c.pausedThen) << c.backgroundSeconds << " " << c.framesInBackground;
        // The foreground and the activation that follows it resume once, with one invoke.
        controller.applicationWillEnterForeground();
        controller.applicationDidBecomeActive();
        EXPECT_FALSE(player.paused());
        EXPECT_FALSE(controller.isBackgroundTaskRunning());
        EXPECT_EQ(application_.events, c.events);
        views_.clear();
    }
}

// The process's location source with a sensor listening or not and an authorization, for the life of
// the guard: the source is put back as a fresh process has it (no sensor, status 0) however a case ends.
class LocationSourceState {
public:
    LocationSourceState(int authorization, bool listening) : listening_(listening) {
        host::locationSource().setAuthorization(authorization);
        if (listening_) host::locationSource().addSensor();
    }
    ~LocationSourceState() {
        if (listening_) host::locationSource().removeSensor();
        host::locationSource().setAuthorization(0);
    }
    LocationSourceState(const LocationSourceState&) = delete;
    LocationSourceState& operator=(const LocationSourceState&) = delete;

private:
    bool listening_;
};

// Info.plist's "location" background mode keeps the player running while location updates are on: a
// sensor listens and the user allowed the source, or the system is older than 7, which sends updates
// to a muted source too. "audio" alone does not while no sound plays.
TEST_F(AppControllerTest, LocationUpdatesKeepABackgroundModeApplicationRunning) {
    struct Case {
        std::vector<std::string> modes;
        bool listening;
        int authorization;  // 3 always, 2 denied (the source muted)
        const char* systemVersion;
        bool pausedThen;
    };
    const Case cases[] = {
        {{}, true, 3, "14.0", true},
        {{"location"}, false, 3, "14.0", true},
        {{"location"}, true, 3, "14.0", false},
        {{"location"}, true, 2, "14.0", true},
        {{"location"}, true, 2, "6.1", false},
        {{"audio"}, true, 3, "14.0", true},
        {{"audio", "location"}, true, 3, "14.0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.modes.size() << " modes, listening " << c.listening << ", authorization "
                                          << c.authorization << ", system " << c.systemVersion);
        host::InfoDictionary info = CTAppDescriptor::activeDescriptor().info();
        info.set("UIBackgroundModes", c.modes);
        host::DeviceProfile device;
        device.systemVersion = c.systemVersion;
        CTAppDescriptor::installBundle(AppBundle{info, scratch_.path(), scratch_.path() / "Main", device, {}});
        const LocationSourceState location(c.authorization, c.listening);
        CTStageView& view = makeView();
        CTAppController controller(view, loop_, &application_, {"lumio"});
        ASSERT_TRUE(controller.enterVM());
        CTPlayer& player = *view.existingPlayer();
        runFrame();
        controller.applicationDidEnterBackground();
        runFrame();
        EXPECT_EQ(player.paused(), c.pausedThen);
        EXPECT_FALSE(controller.isBackgroundTaskRunning());
        controller.applicationWillEnterForeground();
        controller.applicationDidBecomeActive();
        EXPECT_FALSE(player.paused());
        views_.clear();
    }
}

// On a third-generation pad each activation has the stage drawn again in full 250 ms later; resigning
// before that drops it. Other machines redraw nothing.
TEST_F(AppControllerTest, ThirdGenerationPadsRedrawInFullAfterActivation) {
    constexpr size_t kFrames = 8;
    for (const char* machine : {"iPad3,4", "iPad8,1"}) {
        SCOPED_TRACE(machine);
        host::DeviceProfile device;
        device.machine = machine;
        CTAppDescriptor::installBundle(AppBundle{CTAppDescriptor::activeDescriptor().info(), scratch_.path(),
                                                 scratch_.path() / "Main", device, {}});
        CTStageView& view = makeView();
        CTAppController controller(view, loop_, &application_, {"lumio"});
        ASSERT_TRUE(controller.enterVM());
        runFrame();
        const auto redrawnFrames = [&] {
            std::vector<bool> redrawn;
            for (size_t frame = 0; frame < kFrames; ++frame) redrawn.push_back(runFrameSeeingFullRedraw(view));
            return redrawn;
        };
        controller.applicationWillResignActive();
        controller.applicationDidBecomeActive();
        controller.applicationWillResignActive();
        EXPECT_EQ(redrawnFrames(), std::vector<bool>(kFrames, false)) << "resigned";
        controller.applicationDidBecomeActive();
        std::vector<bool> expected(kFrames, false);
        // The sixth frame is 6/24 s = 250 ms after the activation.
        if (std::string_view(machine).starts_with("iPad3")) expected[5] = true;
        EXPECT_EQ(redrawnFrames(), expected) << "active";
        views_.clear();
    }
}

TEST_F(AppControllerTest, StoppingToRunInTheBackgroundEndsTheBackgroundTask) {
    host::DeviceProfile device;
    device.backgroundSeconds = 10;
    CTAppDescriptor::installBundle(AppBundle{CTAppDescriptor::activeDescriptor().info(), scratch_.path(),
                                             scratch_.path() / "Main", device, {}});
    CTStageView& view = makeView();
    CTAppController controller(view, loop_, &application_, {"lumio"});
    ASSERT_TRUE(controller.enterVM());
    CTPlayer& player = *view.existingPlayer();
    player.setExecuteInBackground(true);
    controller.applicationDidEnterBackground();
    ASSERT_TRUE(controller.isBackgroundTaskRunning());
    EXPECT_FALSE(player.paused());
    player.setExecuteInBackground(false);
    EXPECT_FALSE(controller.isBackgroundTaskRunning());
    EXPECT_TRUE(player.paused());
}

// A resignation samples the frame's timing before the player goes off screen: what changed since the
// last frame is drawn at once, and the frame-duration average (empty while the frame rate does not
// adapt) holds the sample. A second resignation does nothing.
TEST_F(AppControllerTest, AResignationDrawsTheStageAndSamplesTheFrameTiming) {
    CTStageView& view = makeView();
    CTAppController controller(view, loop_, &application_, {"lumio"});
    ASSERT_TRUE(controller.enterVM());
    runFrame();
    CTPlayer& player = *view.existingPlayer();
    lumio::RenderTarget& target = player.stage()->window().mainTarget();
    target.active = true;
    target.dirty().clear();
    EXPECT_TRUE(player.frameDurationAverage().isEmpty());
    target.invalidateAll();
    ASSERT_GT(target.dirty().count(), 0);
    controller.applicationWillResignActive();
    EXPECT_EQ(target.dirty().count(), 0) << "drawn at the resignation";
    EXPECT_FALSE(player.frameDurationAverage().isEmpty());
    EXPECT_EQ(player.frameDurationAverage().average(), 0) << "the virtual clock stands still within a frame";
    target.invalidateAll();
    controller.applicationWillResignActive();
    EXPECT_GT(target.dirty().count(), 0) << "already resigned";
    views_.clear();
}

// Every activation, after a resignation or not, clears the icon's badge of an application that
// declares push notifications; others keep theirs.
TEST_F(AppControllerTest, ActivationClearsTheBadgeOfAnApplicationWithPushNotifications) {
    for (const bool pushNotifications : {false, true}) {
        SCOPED_TRACE(pushNotifications);
        host::InfoDictionary info = CTAppDescriptor::activeDescriptor().info();
        info.set("CTPushNotificationEnabled", pushNotifications);
        CTAppDescriptor::installBundle(AppBundle{info, scratch_.path(), scratch_.path() / "Main", {}, {}});
        CTStageView& view = makeView();
        CTAppController controller(view, loop_, &application_, {"lumio"});
        ASSERT_TRUE(controller.enterVM());
        const int32_t expected = pushNotifications ? 0 : 5;
        host::setApplicationIconBadgeNumber(5);
        controller.applicationDidBecomeActive();
        EXPECT_EQ(host::applicationIconBadgeNumber(), expected) << "active without a resignation";
        host::setApplicationIconBadgeNumber(5);
        controller.applicationWillResignActive();
        EXPECT_EQ(host::applicationIconBadgeNumber(), 5);
        controller.applicationDidBecomeActive();
        EXPECT_EQ(host::applicationIconBadgeNumber(), expected) << "active again";
        views_.clear();
    }
    host::setApplicationIconBadgeNumber(0);
}

TEST_F(AppControllerTest, AnApplicationThatExitsOnSuspendTerminatesInTheBackground) {
    host::InfoDictionary info = CTAppDescriptor::activeDescriptor().info();
    info.set("UIApplicationExitsOnSuspend", true);
    CTAppDescriptor::installBundle(AppBundle{info, scratch_.path(), scratch_.path() / "Main", {}, {}});
    CTStageView& view = makeView();
    CTAppController controller(view, loop_, &application_, {"lumio"});
    ASSERT_TRUE(controller.enterVM());
    controller.applicationDidEnterBackground();
    EXPECT_EQ(application_.events, (std::vector<std::string>{"exiting"}));
    EXPECT_TRUE(loop_.stopped());
    EXPECT_FALSE(view.existingPlayer()->paused());
}

TEST_F(AppControllerTest, ContentNewerThanTheRuntimeIsNotLoaded) {
    std::string movie = shelltest::minimalMovie();
    movie[3] = 45;  // the file version, above the runtime's 44
    std::ofstream(scratch_.path() / "Main.lmv", std::ios::binary) << movie;
    CTStageView& view = makeView();
    CTAppController controller(view, loop_, &application_, {"lumio"});
    EXPECT_FALSE(controller.enterVM());
    EXPECT_TRUE(controller.rootLoadFailed());
    ASSERT_TRUE(controller.startRefusal().has_value());
    EXPECT_EQ(*controller.startRefusal(), "app:/Main.lmv: the content's version is newer than this runtime plays");
    EXPECT_FALSE(view.existingPlayer()->rootMovieStarted());
}

}  // namespace
}  // namespace ios::testing
