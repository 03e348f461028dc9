#include "platform/host/HostFullScreen.h"
#include "platform/host/NotificationCenter.h"
#include "shell/ios/CTAppController.h"
#include "shell/ios/CTStandaloneViewController.h"
#include "shell/ios/CTViewRotationContext.h"
#include "shell/ios/StageOrientationNames.h"
#include "player/core/URLRequest.h"
#include "api/events/EventDispatcherObject.h"
#include "player/view/PlayerStage.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "tests/player/support/EngineScriptCompiler.h"
#include "tests/shell/ios/ShellPlayerFixture.h"
#include "vm/core/ScriptException.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/StringUtf8Buffer.h"

#include <cmath>
#include <string>

namespace ios::testing {
namespace {

class StandaloneViewControllerTest : public ShellPlayerFixture {
protected:
    // A controller over a 640 x 480 stage view (landscape right) whose stage has loaded.
    CTStandaloneViewController& loadedController() {
        CTStageView& view = makeView();
        controller_ = std::make_unique<CTStandaloneViewController>(view, loop_, true);
        EXPECT_TRUE(view.loadMovieWithUrl("app:/Main.lmv"));
        host::NotificationCenter::defaultCenter().post(CTStageView::kDidLoadNotification);
        runFrame();
        return *controller_;
    }
    // Drops the controller, its view and the runtime with its player, for the next load to start afresh.
    void unload() {
        controller_.reset();
        views_.clear();
        NimbraRuntime::destroyInstance();
        NimbraRuntime::instance().setPlayerFactory([this](lumio::ProcessGlobals& globals) {
            return std::make_unique<CTPlayer>(globals, gc(), nullptr);
        });
    }
    void TearDown() override {
        controller_.reset();
        ShellPlayerFixture::TearDown();
    }
    std::unique_ptr<CTStandaloneViewController> controller_;
};

// The stage view is hidden from its player's first stage on until the run-loop turn after that
// player's first frame, when it shows and the stage is drawn again in full; a root movie the same
// player replaces shows at once; the next player, after an unload, hides it again until its own
// first frame.
TEST_F(StandaloneViewControllerTest, TheStageViewShowsTheTurnAfterItsPlayersFirstFrame) {
    CTStageView& view = makeView();
    controller_ = std::make_unique<CTStandaloneViewController>(view, loop_, true);
    CTAppController app(view, loop_, nullptr, {"lumio"});
    for (const char* player : {"first", "next"}) {
        SCOPED_TRACE(player);
        ASSERT_TRUE(app.enterVM());
        EXPECT_TRUE(view.isHidden());
        std::vector<bool> redrawn;
        std::vector<bool> hidden;
        for (int frame = 0; frame < 3; ++frame) {
            redrawn.push_back(runFrameSeeingFullRedraw(view));
            hidden.push_back(view.isHidden());
        }
        EXPECT_EQ(hidden, (std::vector<bool>{true, false, false}));
        EXPECT_EQ(redrawn, (std::vector<bool>{false, true, false}));
        EXPECT_TRUE(controller_->isStageLoaded());
        lumio::URLRequest replacement;
        replacement.url = "app:/Main.lmv";
        ASSERT_TRUE(view.existingPlayer()->replaceRootMovie(replacement));
        runFrame();
        EXPECT_FALSE(view.isHidden());
        view.unloadMovie();
    }
}

TEST_F(StandaloneViewControllerTest, SupportedOrientationsFollowAspectAndAutoOrients) {
    CTStandaloneViewController& controller = loadedController();
    ASSERT_TRUE(controller.isStageLoaded());
    EXPECT_EQ(controller.orientation(), 3);
    struct Case {
        int32_t aspect;
        bool autoOrients;
        int32_t mask;
    };
    // A single orientation is the current one (landscape right, 8).
    for (const Case c : {Case{kAspectRatioAny, true, 30}, Case{kAspectRatioAny, false, 8}, Case{kAspectRatioLandscape, true, 24},
                         Case{kAspectRatioLandscape, false, 8}, Case{kAspectRatioPortrait, true, 6},
                         Case{kAspectRatioPortrait, false, 8}, Case{0, true, 0}}) {
        controller.setAspectRatio(c.aspect);
        controller.setAutoOrients(c.autoOrients);
        EXPECT_EQ(controller.supportedInterfaceOrientations(), c.mask) << c.aspect << " " << c.autoOrients;
    }
}

TEST_F(StandaloneViewControllerTest, TheDeviceTurnsTheInterfaceOnlyWhenTheContentFollowsIt) {
    CTStandaloneViewController& controller = loadedController();
    int rotations = 0;
    const auto observer = host::NotificationCenter::defaultCenter().observe(CTStandaloneViewController::kDidRotateNotification,
                                                                            [&] { ++rotations; });
    controller.deviceDidRotate(1);
    EXPECT_EQ(controller.orientation(), 3);
    EXPECT_EQ(CTStandaloneViewController::deviceOrientation(), 1);
    controller.setAutoOrients(true);
    controller.deviceDidRotate(1);
    EXPECT_EQ(controller.orientation(), 1);
    // Device landscape left shows the interface landscape right; a portrait aspect refuses it.
    controller.setAspectRatio(kAspectRatioPortrait);
    controller.deviceDidRotate(3);
    EXPECT_EQ(controller.orientation(), 1);
    controller.setAspectRatio(kAspectRatioAny);
    controller.deviceDidRotate(3);
    EXPECT_EQ(controller.orientation(), 4);
    EXPECT_FALSE(controller.isReorienting());
    EXPECT_EQ(rotations, 2);
    host::NotificationCenter::defaultCenter().stopObserving(observer);
}

TEST_F(StandaloneViewControllerTest, AScriptRotationEndsAfterItsAnimationAndFullScreenWaitsForIt) {
    CTStandaloneViewController& controller = loadedController();
    CTStageView& view = *views_.back();
    // Before the stage loads, and with 0 or the current orientation, only the pending one changes.
    controller.setOrientation(0);
    EXPECT_FALSE(controller.isReorienting());
    controller.setOrientation(1);
    EXPECT_TRUE(controller.isReorienting());
    EXPECT_EQ(controller.pendingOrientation(), 1);
    controller.setFullScreen(false);
    EXPECT_TRUE(controller.isFullScreen());
    runFrame();  // the bounds turn at once
    EXPECT_EQ(view.frame(), (ViewSize{480, 640}));
    for (int frame = 0; frame < 8; ++frame) runFrame();  // a quarter turn takes 0.3 s
    EXPECT_FALSE(controller.isReorienting());
    EXPECT_EQ(controller.orientation(), 1);
    EXPECT_EQ(view.currentOrientation(), 1);
    controller.setFullScreen(false);
    EXPECT_FALSE(controller.isFullScreen());
}

// A controller dropped in the middle of a rotation takes its timers off the loop, which outlives it.
TEST_F(StandaloneViewControllerTest, AControllerDroppedWhileTurningCancelsItsTimers) {
    CTStandaloneViewController& controller = loadedController();
    // The steps the load scheduled have run: what stays on the loop is the view's.
    for (int frame = 0; frame < 3; ++frame) runFrame();
    const size_t before = loop_.pendingTimers();
    controller.setOrientation(1);
    ASSERT_TRUE(controller.isReorienting());
    EXPECT_GT(loop_.pendingTimers(), before);
    controller_.reset();
    EXPECT_EQ(loop_.pendingTimers(), before);
    for (int frame = 0; frame < 10; ++frame) runFrame();
}

// The host's window follows the full-screen changes, held back like them while the stage turns, but not
// the state the application launches in (a hidden status bar the host does not show); the stage's frame
// keeps its size either way.
TEST_F(StandaloneViewControllerTest, TheHostWindowFollowsFullScreenChangesOnly) {
    struct RecordingControl final : host::FullScreenControl {
        std::vector<bool> calls;
        void setHostFullScreen(bool fullScreen) override { calls.push_back(fullScreen); }
    } control;
    host::setHostFullScreen(true);  // left by an earlier run
    CTStandaloneViewController& controller = loadedController();
    EXPECT_TRUE(controller.isFullScreen());
    EXPECT_FALSE(host::hostFullScreen());
    host::setFullScreenControl(&control);
    controller.setFullScreen(false);
    controller.setFullScreen(false);  // no change: nothing to tell
    controller.setOrientation(1);
    controller.setFullScreen(true);  // waits for the turn
    EXPECT_EQ(control.calls, (std::vector<bool>{false}));
    for (int frame = 0; frame < 10; ++frame) runFrame();
    controller.setFullScreen(true);
    EXPECT_EQ(control.calls, (std::vector<bool>{false, true}));
    EXPECT_TRUE(host::hostFullScreen());
    EXPECT_EQ(views_.back()->frame(), (ViewSize{480, 640}));
    host::setFullScreenControl(nullptr);
    host::setHostFullScreen(false);
}

// Stage listeners that write "type before after cancelable" lines to the global log and prevent the
// default of a change to the vetoed orientation.
constexpr const char* kOrientationListenerScript = R"(
package {
import lumio.events.StageOrientationEvent;
public var log:Array = [];
public function watch(stage:Object, vetoed:String):void {
  var heard:Function = function(e:StageOrientationEvent):void {
    log.push(e.type + " " + e.beforeOrientation + " " + e.afterOrientation + " " + e.cancelable);
    if (e.afterOrientation == vetoed) e.preventDefault();
  };
  stage.addEventListener(StageOrientationEvent.ORIENTATION_CHANGING, heard);
  stage.addEventListener(StageOrientationEvent.ORIENTATION_CHANGE, heard);
}
}
)";

// The device turns from landscape right to portrait under content of each API version, with and
// without a listener vetoing portrait: up to 23 the cancelable "orientationChanging" asks first and a
// veto keeps the stage where it was; at 24 nothing asks; from 25 it is announced and its outcome
// ignored. Every turn that goes ahead ends with one "orientationChange".
TEST_F(StandaloneViewControllerTest, OrientationEventsFollowTheContentApiVersion) {
    struct Case {
        int32_t apiVersion;
        bool veto;
        const char* log;
        int64_t orientation;
    };
    constexpr const char* kAsked = "orientationChanging rotatedRight default true";
    constexpr const char* kChanged = "orientationChange rotatedRight default false";
    const std::string askedAndChanged = std::string(kAsked) + "|" + kChanged;
    const Case cases[] = {
        {20, false, askedAndChanged.c_str(), 1}, {20, true, kAsked, 3},
        {23, false, askedAndChanged.c_str(), 1}, {23, true, kAsked, 3},
        {24, false, kChanged, 1},                {24, true, kChanged, 1},
        {25, false, askedAndChanged.c_str(), 1}, {25, true, askedAndChanged.c_str(), 1},
    };
    const std::vector<uint8_t> block = lumio::testing::compileAgainstEngine(kOrientationListenerScript);
    ASSERT_FALSE(block.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "API " << c.apiVersion << (c.veto ? " vetoing" : ""));
        CTStandaloneViewController& controller = loadedController();
        CTPlayer* player = views_.back()->existingPlayer();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(player->stage(), nullptr);
        lumio::PlayerVmCore* core = player->vmCore();
        player->apiVersion = c.apiVersion;
        vexcore::ScriptObject* global = nullptr;
        ASSERT_EQ(core->runBlock(block, nullptr, &global), nullptr);
        const auto property = [&](const char* name) {
            return core->engineToplevel()->getPublicProperty(global->toAtom(), core->internConstantStringLatin1(name));
        };
        ASSERT_EQ(core->runScriptEntry([&] {
            vexcore::Atom arguments[3] = {global->toAtom(), player->stage()->stageObject()->toAtom(),
                                          vexcore::stringAtom(core->internConstantStringLatin1(c.veto ? "default" : "none"))};
            (void)vexcore::atomObject(property("watch"))->call(2, arguments);
        }), nullptr);

        controller.setAutoOrients(true);
        controller.deviceDidRotate(1);
        for (int frame = 0; frame < 10; ++frame) runFrame();
        EXPECT_EQ(controller.orientation(), c.orientation);
        EXPECT_FALSE(controller.isReorienting());
        std::string log;
        ASSERT_EQ(core->runScriptEntry([&] {
            vexcore::ScriptObject* lines = vexcore::atomObject(property("log"));
            for (uint32_t i = 0; i < lines->getLength(); ++i) {
                if (i > 0) log += "|";
                log += vexcore::StringUtf8Buffer(vexcore::atomString(lines->getUintProperty(i))).c_str();
            }
        }), nullptr);
        EXPECT_EQ(log, c.log);
        unload();
    }
}

// Before system 8, content up to API version 20 turns to any orientation whatever its aspect; later
// content, or any content on a later system, keeps to its aspect.
TEST_F(StandaloneViewControllerTest, OnOldSystemsEarlyContentTurnsWhateverItsAspect) {
    struct Case {
        int32_t apiVersion;
        const char* systemVersion;
        bool landscapeAllowed;
    };
    for (const Case c : {Case{20, "7.1", true}, Case{21, "7.1", false}, Case{20, "8.0", false}}) {
        SCOPED_TRACE(::testing::Message() << "API " << c.apiVersion << " system " << c.systemVersion);
        AppBundle bundle = CTAppDescriptor::activeDescriptor().bundle();
        bundle.device.systemVersion = c.systemVersion;
        CTAppDescriptor::installBundle(bundle);
        CTStandaloneViewController& controller = loadedController();
        views_.back()->existingPlayer()->apiVersion = c.apiVersion;
        controller.setAutoOrients(true);
        controller.setAspectRatio(kAspectRatioPortrait);
        EXPECT_EQ(controller.shouldAutorotateToInterfaceOrientation(4), c.landscapeAllowed);
        EXPECT_TRUE(controller.shouldAutorotateToInterfaceOrientation(1));
        unload();
    }
}

TEST(RotationContextTest, TurnsTimesTransformsAndBounds) {
    struct Case {
        int64_t before, after;
        int32_t delta;
        double time;
        double angle;  // of the new transform, degrees
        ViewRect bounds;
    };
    const ViewRect view{0, 0, 768, 1024};
    const Case cases[] = {
        {1, 3, 90, 0.3, 90, {0, 0, 1024, 768}},
        {3, 1, -90, 0.3, -90, {0, 0, 1024, 768}},
        {1, 4, 270, 0.3, -90, {0, 0, 1024, 768}},
        {1, 2, 180, 0.6, 180, view},
        {0, 1, 0, 0, 0, view},
    };
    for (const Case& c : cases) {
        const CTViewRotationContext context(view, ViewTransform{}, c.before, c.after, ViewRect{}, ViewRect{});
        EXPECT_EQ(context.rotationDelta(), c.delta);
        EXPECT_DOUBLE_EQ(context.rotationTime(), c.time);
        EXPECT_NEAR(std::atan2(context.newTransform().b, context.newTransform().a) * 180 / M_PI,
                    c.angle == 270 ? -90 : c.angle, 1e-9)
            << c.before << " " << c.after;
        EXPECT_EQ(context.newBounds(), c.bounds);
    }
    // A status bar 20 high, on its top edge before and after a quarter turn.
    // A status bar 20 high along the top before, and along the side (turned to the top) after.
    const CTViewRotationContext withBar(view, ViewTransform{}, 1, 3, ViewRect{0, 0, 768, 20}, ViewRect{0, 0, 20, 1024});
    EXPECT_NEAR(withBar.newBounds().width, 1044, 1e-9);
    EXPECT_NEAR(withBar.newBounds().height, 748, 1e-9);
    EXPECT_NEAR(withBar.newTransform().tx, -10, 1e-9);
    EXPECT_NEAR(withBar.newTransform().ty, -10, 1e-9);  // the translation is in the turned frame
}

TEST(StageOrientationNamesTest, NamesOfInterfaceAndDeviceOrientations) {
    const char* interface[] = {"unknown", "default", "upsideDown", "rotatedRight", "rotatedLeft", "default"};
    const char* device[] = {"unknown", "default", "upsideDown", "rotatedLeft", "rotatedRight", "default"};
    for (int64_t o = 0; o < 6; ++o) {
        EXPECT_STREQ(stageNameOfInterfaceOrientation(o), interface[o]);
        EXPECT_STREQ(stageNameOfDeviceOrientation(o), device[o]);
    }
    EXPECT_EQ(interfaceOrientationOfStageName("rotatedLeft"), 4);
    EXPECT_EQ(interfaceOrientationOfStageName("unknown"), 0);
}

}  // namespace
}  // namespace ios::testing
