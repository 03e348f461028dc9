/*
 * Exercises the iOS player as a whole: input modes, frame timing, timers, movie loading, URLs, the
 * action manager, screens, display idling and full-screen rules. Most tests take a player or a
 * stage view from the shared fixture, and drive time through its run loop rather than a real
 * clock. The fixture's globals stand for process-wide settings, so tests change them before the
 * call that reads them and then put them back. Small fakes for the idle control, the next
 * responder and the stage view supply the state that a test needs to fix.
 */
#include "player/core/DoActionsManager.h"
#include "player/core/FrameContent.h"
#include "player/core/StageViewService.h"
#include "platform/host/DisplayIdleTimer.h"
#include "shell/ios/CTComponentFactory.h"
#include "shell/ios/CTDatagramSocket.h"
#include "shell/ios/CTPlayerTimerGlue.h"
#include "shell/ios/CTResponder.h"
#include "shell/ios/MovieFiles.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "tests/player/support/EngineScriptCompiler.h"
#include "tests/shell/ios/ShellPlayerFixture.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ScriptException.h"
#include "vm/core/Traits.h"
#include "vm/runtime/AotBridge.h"

#include <cmath>
#include <tuple>

namespace ios::testing {
namespace {

class PlatformPlayerTest : public ShellPlayerFixture {};

TEST_F(PlatformPlayerTest, InputModesOutsideTouchAndGestureAreRefused) {
    CTPlayer& player = makePlayer();
    // The player starts in gesture mode and reports both modes to the process.
    EXPECT_EQ(player.currentInputMode(), kGestureInputMode);
    EXPECT_EQ(player.supportedInputModes(), 3u);
    EXPECT_EQ(globals_.inputModes, 3u);
    struct Case {
        uint32_t mode;
        bool accepted;
        uint32_t modeAfter;
    };
    // The cases share one player and run in order, so a refused mode must leave the last accepted
    // one: 4 is refused after 1 and the mode stays 1. The accepted values 0 to 3 have no bits
    // outside the supported mask 3, while 4 and 8 do.
    for (const Case& c : {Case{0, true, 0}, Case{1, true, 1}, Case{4, false, 1}, Case{3, true, 3}, Case{8, false, 3},
                          Case{2, true, 2}}) {
        EXPECT_EQ(player.setInputMode(c.mode), c.accepted) << c.mode;
        EXPECT_EQ(player.currentInputMode(), c.modeAfter) << c.mode;
    }
}

// The device's gesture list has five gestures, without the shared player's "gesturePressAndTap".
TEST_F(PlatformPlayerTest, TheDeviceGestureListHasFiveGestures) {
    CTPlayer& player = makePlayer();
    EXPECT_TRUE(player.mapTouchToMouse);
    // The comparison is of whole vectors, so the order of the names counts as well as their
    // number.
    EXPECT_EQ(player.copySupportedGestures(), (std::vector<std::string>{"gestureZoom", "gesturePan", "gestureRotate",
                                                                        "gestureTwoFingerTap", "gestureSwipe"}));
}

TEST_F(PlatformPlayerTest, ALoadedMovieRunsOneFrameAtEachTickAndTimesTheIntervals) {
    CTPlayer& player = makePlayer();
    ASSERT_TRUE(player.loadMovie("app:/Main.lmv"));
    EXPECT_EQ(player.content().frameRate(), 24.0);
    EXPECT_EQ(player.content().rootUrl(), "app:/Main.lmv");
    CTPlayerTimerGlue& glue = *player.timerGlue();
    // The first frame has no earlier one to time.
    loop_.runFrame(0, [&](uint64_t) { player.playFromDisplayLink(); });
    EXPECT_EQ(glue.timedFrames(), 0);
    EXPECT_EQ(glue.frameIntervalSum(), 0);
    // Frame numbers go on from the 0 above, so 24 more ticks close 24 intervals. Their sum of 1000
    // ms makes one interval about 41.7 ms, the movie's own rate of 24 frames a second; the
    // tolerance of 1 ms leaves room for rounding.
    for (uint64_t frame = 1; frame <= 24; ++frame) loop_.runFrame(frame, [&](uint64_t) { player.playFromDisplayLink(); });
    EXPECT_EQ(glue.timedFrames(), 24);
    EXPECT_NEAR(glue.frameIntervalSum(), 1000.0, 1.0);
    // The movie's first frame is due one interval after the load: every later tick runs one.
    EXPECT_EQ(player.framesAdvancedTotal(), 24);
}

// The player's core runs the engine's builtin and API blocks compiled: their methods enter through the
// compiled code's bridge.
TEST_F(PlatformPlayerTest, TheEngineBlocksRunBoundToTheirCompiledCode) {
    CTPlayer& player = makePlayer();
    ASSERT_TRUE(player.loadMovie("app:/Main.lmv"));
    lumio::PlayerVmCore& core = *player.vmCore();
    // The API block's pool is reached through one of its classes, Event, since a class's traits
    // know the pool they were defined in.
    vexcore::PoolObject* apiPool = core.apiClasses().get(lumio::ApiClass::Event)->instanceTraits()->pool();
    for (vexcore::PoolObject* pool : {core.builtinPool(), apiPool}) {
        int32_t compiled = 0;
        for (uint32_t i = 0; i < pool->methodCount(); ++i) {
            const vexcore::MethodInfo* method = pool->getMethod(i);
            // A method counts as compiled when its entry is the bridge's own function. A pool slot
            // may be empty, hence the null check.
            if (method != nullptr && method->invokeEntry() == &vexcore::AotBridge::invokeWithAtomReceiver) ++compiled;
        }
        // The bound only has to show that the block as a whole is bound; it is no exact count, so
        // adding or removing a few engine methods does not break the test.
        EXPECT_GT(compiled, 100) << (pool == apiPool ? "API block" : "builtin block");
    }
}

TEST_F(PlatformPlayerTest, TimersAreSingleAndDeadAfterKill) {
    CTPlayer& player = makePlayer();
    CTPlayerTimerGlue& glue = *player.timerGlue();
    // A second load (or start) leaves exactly one network timer.
    ASSERT_TRUE(player.loadMovie("app:/Main.lmv"));
    // The load is repeated on the same player; a timer left over from the first load would show up
    // as a second pending one below.
    ASSERT_TRUE(player.loadMovie("app:/Main.lmv"));
    EXPECT_TRUE(glue.networkTimerRunning());
    EXPECT_EQ(loop_.pendingTimers(), 1u);
    EXPECT_TRUE(glue.startPlayTimer(50));
    EXPECT_TRUE(glue.startPlayTimer(50));
    // One network timer and one play timer: the second start replaced the first play timer or kept
    // it, but did not add another.
    EXPECT_EQ(loop_.pendingTimers(), 2u);
    // The play timer drives frames by itself: it fires at 50 and 100 ms, after the first frame is due.
    for (uint64_t frame = 0; frame <= 3; ++frame) loop_.runFrame(frame, [](uint64_t) {});
    // The ticks above pass an empty callback, so these frames can come only from the play timer.
    // Frame 3 lies at about 125 ms, which takes in the firings at 50 and 100 ms but not the one at
    // 150.
    EXPECT_EQ(player.framesAdvancedTotal(), 2);
    // After the kill nothing runs, even when called directly.
    glue.killTimers();
    EXPECT_EQ(loop_.pendingTimers(), 0u);
    // Both ways into a frame are tried by hand, the timer's and the display link's, because an
    // empty loop alone would not show that they refuse to run.
    glue.doPlay();
    player.playFromDisplayLink();
    EXPECT_EQ(player.framesAdvancedTotal(), 2);
}

TEST_F(PlatformPlayerTest, UnreadableOrDamagedMoviesAreFailedLoads) {
    std::ofstream(scratch_.path() / "text.lmv", std::ios::binary) << "not a movie";
    struct Case {
        const char* url;
        const char* reason;
    };
    // The cases keep bare character pointers, so this string has to outlive the loop that reads
    // them.
    const std::string missing = "cannot read " + (scratch_.path() / "missing.lmv").string();
    for (const Case& c : {Case{"app:/missing.lmv", missing.c_str()},
                          Case{"app:/text.lmv", "not a movie file (bad signature)"},
                          Case{"http://example.com/Main.lmv", "no local file has this URL"}}) {
        // Every case gets a new player, so a failure recorded for one URL cannot be taken for that
        // of the next.
        CTPlayer& player = makePlayer();
        EXPECT_FALSE(player.loadMovie(c.url)) << c.url;
        const auto failure = player.rootMovieFailure();
        // This one has to be an ASSERT, as the next line reads through the optional.
        ASSERT_TRUE(failure.has_value()) << c.url;
        EXPECT_EQ(failure->reason, c.reason) << c.url;
        EXPECT_FALSE(player.rootMovieStarted()) << c.url;
    }
}

TEST_F(PlatformPlayerTest, ApplicationUrlsNameBundleFiles) {
    const std::filesystem::path bundle = "/b";
    struct Case {
        const char* url;
        std::optional<std::filesystem::path> file;
    };
    // Only the app: URLs are placed under the bundle. A file: URL gives its own path, a name
    // without a scheme is returned as it stands, and http has no local file.
    for (const Case& c : {Case{"app:/Main.lmv", bundle / "Main.lmv"}, Case{"app:/sub/A.lmv", bundle / "sub/A.lmv"},
                          Case{"file:///tmp/x.lmv", "/tmp/x.lmv"}, Case{"movies/x.lmv", "movies/x.lmv"},
                          Case{"http://example.com/x.lmv", std::nullopt}}) {
        EXPECT_EQ(localFileOfUrl(c.url, bundle), c.file) << c.url;
    }
}

TEST(PlatformPlayerRequestsTest, NavigationUrlsTakeTheirVariablesOnce) {
    struct Case {
        const char* url;
        std::optional<std::string_view> variables;
        const char* opened;
    };
    // Variables are joined with "?" even when the URL already has a query, as "p?y=2" with "x=1"
    // shows, but are left off when the URL carries them already: "p?x=1" stays as it is. Blanks,
    // tabs and line ends before the URL are dropped.
    for (const Case& c : {Case{" \t\r\nhttp://a.example/p", std::nullopt, "http://a.example/p"},
                          Case{"http://a.example/p", "x=1", "http://a.example/p?x=1"},
                          Case{"http://a.example/p?y=2", "x=1", "http://a.example/p?y=2?x=1"},
                          Case{"http://a.example/p?x=1", "x=1", "http://a.example/p?x=1"}, Case{"  ", "", ""}}) {
        EXPECT_EQ(urlToOpen(c.url, c.variables), c.opened) << c.url;
    }
}

TEST(PlatformPlayerRequestsTest, NotificationStylesMakeATypeMask) {
    using Styles = std::vector<std::string>;
    struct Case {
        Styles styles;
        std::optional<uint32_t> mask;
    };
    // No styles at all means every type, 7. A repeated style sets its bit once, so two badges give
    // 1 and not 2, and one unknown name refuses the whole list even though "alert" is known.
    for (const Case& c : {Case{{}, 7}, Case{{"alert", "sound"}, 6}, Case{{"badge"}, 1}, Case{{"badge", "badge"}, 1},
                          Case{{"alert", "vibrate"}, std::nullopt}}) {
        EXPECT_EQ(notificationTypeMask(c.styles), c.mask) << c.styles.size();
    }
}

TEST_F(PlatformPlayerTest, TheActionManagerHasItsThreadOnlyWithTheDebugConfiguration) {
    const lumio::DoActionsManager* direct = makePlayer().modalDialog();
    ASSERT_NE(direct, nullptr);
    EXPECT_FALSE(direct->threadRunning());
    // The setting is changed between the two makePlayer calls, so the first player is made without
    // it and the second with it.
    globals_.readDebugConfiguration = true;
    CTPlayer& threaded = makePlayer();
    const lumio::DoActionsManager* manager = threaded.modalDialog();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->threadRunning());
    // The test's own thread must not be taken for the manager's, even while that thread is
    // running.
    EXPECT_FALSE(manager->isOnManagerThread());
    // Closing the player ends the thread: the manager goes only after its loop has ended.
    threaded.close();
    EXPECT_EQ(threaded.modalDialog(), nullptr);
    globals_.readDebugConfiguration = false;
}

TEST_F(PlatformPlayerTest, ScreensAreTheStageViewsFrameAtTheDeviceScale) {
    CTStageView& view = makeView();
    CTPlayer* player = view.player();
    ASSERT_NE(player, nullptr);
    const ViewSize frame = view.frame();
    const auto width = static_cast<int32_t>(frame.width);
    const auto height = static_cast<int32_t>(frame.height);
    const std::vector<lumio::ScreenRecord> screens = player->screens();
    ASSERT_EQ(screens.size(), 1U);
    // The bounds are ordered left, right, top, bottom, and not as two corners. The rectangles
    // asked for below use the same order.
    EXPECT_EQ(screens[0].bounds, (std::array<int32_t, 4>{0, width, 0, height}));
    // This rectangle starts one unit past the right edge, so it meets no screen, while the next
    // one lies in the corner of the only screen.
    EXPECT_EQ(player->screensForRect({width + 1, width + 5, 0, 4}).size(), 0U);
    EXPECT_EQ(player->screensForRect({0, 4, 0, 4}).size(), 1U);
}

// The application's idle mode, as its script sets it, keeps the host's display awake or lets it sleep:
// as on the device, the display's idle timer is turned back on first and then off again to keep it
// awake. A mode the setter refuses leaves the display as it was.
TEST_F(PlatformPlayerTest, TheIdleModeKeepsTheHostsDisplayAwake) {
    // Keeps the calls in order, so a step can tell "off, then on" from a single change.
    struct RecordingControl final : host::DisplayIdleControl {
        void setDisplayIdleTimerDisabled(bool disabled) override { settings.push_back(disabled); }
        std::vector<bool> settings;
    };
    CTPlayer& player = makePlayer();
    ASSERT_TRUE(player.loadMovie("app:/Main.lmv"));
    lumio::PlayerVmCore& core = *player.vmCore();
    const std::vector<uint8_t> block = lumio::testing::compileAgainstEngine(R"(
package {
import lumio.desktop.NativeApplication;
public function setIdleMode(mode:String):void { NativeApplication.nativeApplication.systemIdleMode = mode; }
}
)");
    ASSERT_FALSE(block.empty());
    vexcore::ScriptObject* global = nullptr;
    ASSERT_EQ(core.runBlock(block, nullptr, &global), nullptr);
    RecordingControl control;
    // The idle state belongs to the host and not to the player, so it is set to a known value
    // before the recorder is attached.
    host::setDisplayIdleTimerDisabled(false);
    host::setDisplayIdleControl(&control);
    struct Step {
        const char* mode;
        std::vector<bool> settings;
        bool disabled;
    };
    // The steps build on each other. The repeated "keepAwake" must make both calls again, so an
    // unchanged mode is not skipped. "sleepy" records nothing and leaves the timer disabled from
    // the step before, and "normal" needs only the one call that turns it back on.
    for (const Step& step : {Step{"keepAwake", {false, true}, true}, Step{"keepAwake", {false, true}, true},
                             Step{"sleepy", {}, true}, Step{"normal", {false}, false}}) {
        control.settings.clear();
        const vexcore::ScriptException* failed = core.runScriptEntry([&] {
            vexcore::Atom setIdleMode = core.engineToplevel()->getPublicProperty(
                global->toAtom(), core.internConstantStringLatin1("setIdleMode"));
            // The first atom is the receiver and is not counted, which is why the call below
            // passes 1 for two atoms.
            vexcore::Atom arguments[2] = {global->toAtom(), vexcore::stringAtom(core.internConstantStringLatin1(step.mode))};
            (void)vexcore::atomObject(setIdleMode)->call(1, arguments);
        });
        // An empty list of settings marks the refused mode, the one step for which the setter has
        // to throw.
        EXPECT_EQ(failed != nullptr, step.settings.empty()) << step.mode;
        EXPECT_EQ(control.settings, step.settings) << step.mode;
        EXPECT_EQ(host::displayIdleTimerDisabled(), step.disabled) << step.mode;
    }
    // The recorder is a local object, so the host must drop its pointer before the test returns.
    // The loop above uses EXPECT and not ASSERT, so a failed check there still reaches this line.
    host::setDisplayIdleControl(nullptr);
}

// The next responder of a stage view, keeping the aspect ratio the stage view reads.
struct AspectKeeper final : CTResponder {
    [[nodiscard]] int32_t aspectRatio() const override { return aspect; }
    int32_t aspect = kAspectRatioAny;
};

// A view whose state is given: whether its client is changing it and whether it is full screen.
struct FixedStageView final : lumio::StageViewService {
    // The two flags come in the order changing, fullScreen. They alone vary: the other answers are
    // fixed and the setters do nothing, so a call under test cannot alter the view's state.
    FixedStageView(bool changing, bool fullScreen) : changing(changing), fullScreen(fullScreen) {}
    std::string stageOrientation() override { return "default"; }
    void setStageOrientation(const std::string&) override {}
    void setAspectRatio(const std::string&) override {}
    std::string deviceOrientation() override { return "default"; }
    bool autoOrients() override { return false; }
    void setAutoOrients(bool) override {}
    bool isFullScreen() const override { return fullScreen; }
    bool isFullScreenInteractive() const override { return false; }
    void setDisplayState(int32_t, int32_t) override {}
    bool displayStateChanging() const override { return changing; }
    bool changing;
    bool fullScreen;
};

// The platform player's factory: its stage answers for the stage view (its size in the aspect ratio
// kept, the source rectangle up to version 16 only), and its workers' factory makes a stage without a
// window but the same datagram sockets.
TEST_F(PlatformPlayerTest, TheComponentFactoryMakesThePlatformsStageAndItsWorkersOwn) {
    CTStageView& view = makeView();
    CTPlayer* player = view.player();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(dynamic_cast<const CTComponentFactory*>(&player->componentFactory()), nullptr);
    lumio::StageDisplayState& stage = player->stageDisplayState();
    // Asking twice must give the same object, since the checks below hold on to this reference.
    EXPECT_EQ(&stage, &player->stageDisplayState());
    EXPECT_TRUE(stage.platformStage());
    EXPECT_TRUE(stage.setsFullScreenSourceRect(16));
    EXPECT_FALSE(stage.setsFullScreenSourceRect(17));
    AspectKeeper keeper;
    view.setNextResponder(&keeper);
    for (const auto& [aspect, width, height] : {std::tuple{kAspectRatioAny, 640, 480}, std::tuple{kAspectRatioPortrait, 480, 640},
                                                std::tuple{kAspectRatioLandscape, 640, 480}}) {
        // Nothing tells the stage of the change, so the sizes below prove that it asks the
        // responder chain at each call. The view is 640 by 480: portrait swaps the sides to 480 by
        // 640, and landscape and "any" leave them alone.
        keeper.aspect = aspect;
        EXPECT_EQ(stage.fullScreenWidth(), width) << aspect;
        EXPECT_EQ(stage.fullScreenHeight(), height) << aspect;
    }
    // The keeper is a local object and the view outlives it, so the view must let it go here.
    view.setNextResponder(nullptr);

    const std::unique_ptr<lumio::ComponentFactory> workers = player->componentFactory().createWorkerFactory();
    ASSERT_NE(dynamic_cast<const CTWorkerComponentFactory*>(workers.get()), nullptr);
    const std::unique_ptr<lumio::StageDisplayState> workerStage = workers->createPlayerDisplayState(*player);
    EXPECT_FALSE(workerStage->platformStage());
    // Even a return to normal by a privileged caller with user input is refused here, and with a
    // code of its own, whereas the platform's stage refuses with 2152.
    EXPECT_EQ(workerStage->refusal(nullptr, lumio::StageDisplayState::kNormal, {true, true}), 3200);
    EXPECT_EQ(workerStage->fullScreenWidth(), 0);
    // Version 40 is far above the platform stage's limit of 16, so that limit does not apply to a
    // worker's stage.
    EXPECT_TRUE(workerStage->setsFullScreenSourceRect(40));
    lumio::DatagramReceiver* socket = workers->createDatagramReceiver(*player);
    EXPECT_NE(socket, nullptr);
    EXPECT_NE(dynamic_cast<CTDatagramSocket*>(socket), nullptr);
    // The socket comes as a bare pointer and is released through destroy. The checks above are
    // EXPECTs and go on after a failure, so null has to be ruled out here.
    if (socket != nullptr) socket->destroy();
}

// Who may change the platform stage's display state: full screen needs a user's input, the
// administrator's switches bar callers outside the application and trusted sandboxes, and a view
// changing its state takes only a change to where it is going.
TEST_F(PlatformPlayerTest, DisplayStateChangesByCallerAndSwitches) {
    CTPlayer& player = makePlayer();
    const lumio::StageDisplayState& stage = player.stageDisplayState();
    constexpr int32_t kNormal = lumio::StageDisplayState::kNormal;
    constexpr int32_t kFull = lumio::StageDisplayState::kFullScreen;
    constexpr int32_t kInteractive = lumio::StageDisplayState::kFullScreenInteractive;
    struct Case {
        int32_t state;
        bool privileged;
        bool userInitiated;
        bool fullScreenDisabled;
        bool interactiveDisabled;
        // Zero means that the change is allowed.
        int32_t refusal;
    };
    // Each switch bars its own state only: with full screen disabled, interactive full screen
    // still passes, and the other way round. A privileged caller passes a switch that stops
    // others, and going back to normal needs neither privilege nor user input, even with both
    // switches on.
    const Case cases[] = {
        {kNormal, false, false, true, true, 0},
        {kFull, false, false, false, false, 2152},
        {kInteractive, false, false, false, false, 2152},
        {kFull, false, true, false, false, 0},
        {kFull, false, true, true, false, 2152},
        {kFull, true, true, true, false, 0},
        {kFull, false, true, false, true, 0},
        {kInteractive, false, true, false, true, 2152},
        {kInteractive, false, true, true, false, 0},
    };
    // The stage is made once and the settings change under it, so each refusal has to read them
    // afresh.
    lumio::ProcessSettings& settings = globals_.settings();
    for (const Case& c : cases) {
        settings.fullScreenDisabled = c.fullScreenDisabled;
        settings.fullScreenInteractiveDisabled = c.interactiveDisabled;
        EXPECT_EQ(stage.refusal(nullptr, c.state, {c.privileged, c.userInitiated}), c.refusal)
            << c.state << " privileged " << c.privileged << " user " << c.userInitiated;
    }
    // With both switches off and user input given, a refusal below can come only from the view's
    // own state.
    settings.fullScreenDisabled = false;
    settings.fullScreenInteractiveDisabled = false;
    const FixedStageView changingToNormal(true, false);
    EXPECT_EQ(stage.refusal(&changingToNormal, kFull, {false, true}), 2152);
    EXPECT_EQ(stage.refusal(&changingToNormal, kNormal, {false, true}), 0);
    const FixedStageView changingToFull(true, true);
    // Interactive full screen counts as the same destination as plain full screen, so it is
    // accepted while the view is on its way there; normal is not.
    EXPECT_EQ(stage.refusal(&changingToFull, kInteractive, {false, true}), 0);
    EXPECT_EQ(stage.refusal(&changingToFull, kNormal, {false, true}), 2152);
}

TEST_F(PlatformPlayerTest, TheStackLimitLiesBelowTheCallersFrame) {
    const uintptr_t here = vexcore::stackAddress();
    const uintptr_t limit = CTPlayer::stackLimit();
    // The stack grows downwards, so the limit is the lower address. This check also backs the next
    // one: the difference is unsigned, and a limit above the caller would wrap round to a huge
    // number and pass.
    EXPECT_LT(limit, here);
    // Half of 524288 asks for at least 262144 bytes of room, which leaves space for the frames
    // already in use above this one.
    EXPECT_GE(here - limit, uintptr_t{524288} / 2);
}

}  // namespace
}  // namespace ios::testing
