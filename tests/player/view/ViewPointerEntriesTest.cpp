// The view's pointer, touch and gesture entries: what they refuse, what they keep between calls and
// which dispatch kind they choose. No independent tool produces these sequences; the cases are the
// entries' rules written out as tables.
#include <functional>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/buttons/ButtonTracker.h"
#include "player/view/View.h"
#include "player/view/ViewClient.h"
#include "player/view/ViewDisplayContext.h"
#include "player/view/ViewPointerInput.h"
#include "player/view/ViewStage.h"
#include "render/window/DisplayList.h"
#include "tests/player/view/KeyFocusTestHost.h"
#include "tests/player/view/PointerTestStage.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

class EntriesViewStage final : public ViewStage {
public:
    bool hasScriptStage() const override { return true; }
    void dispatchRenderEvent() override {}
    void dispatchStageVideoAvailability(const char*, const char*, const char*) override {}
    void setVSyncAvailability(bool) override {}
    void updateViewLayout(int32_t) override {}
};

// The button machinery of the stage: every node is an enabled button; transitions are logged as
// "node:from-to" with the transition table's states.
class EntriesButtonHost final : public ButtonTrackingHost {
public:
    explicit EntriesButtonHost(int32_t& version) : version_(version) {}
    bool canTrack() override { return true; }
    bool buttonEnabled(SObject&) override { return true; }
    bool tracksAsMenu(SObject&) override { return false; }
    int32_t contentVersion() override { return version_; }
    void setButtonState(SObject&, int32_t) override {}
    void runButtonTransition(SObject& node, ButtonTransition transition) override {
        transitions.push_back(node.name + ":" + std::to_string(static_cast<int>(transition)));
    }
    std::vector<std::string> transitions;

private:
    int32_t& version_;
};

// A pointer stage that can refuse like a player: paused, suspended, a quit pending, no root movie,
// nobody listening for touches or gestures; it tracks buttons and answers the cursor questions.
class RefusingPointerStage final : public PointerTestStage {
public:
    ButtonTrackingHost* buttonHost() override { return &buttons; }
    bool isEditText(SObject& node) override { return node.name == editTextName; }
    void pressTextField(SObject& field, int32_t, int32_t, int32_t clickCount) override {
        log.push_back("pressText@" + field.name + "#" + std::to_string(clickCount));
    }
    void releaseTextField(SObject& field, int32_t, int32_t) override { log.push_back("releaseText@" + field.name); }
    void pressBesideTextField(SObject& field) override {
        log.push_back("pressBeside@" + field.name);
        focusAtPressBeside = currentFocus ? currentFocus() : nullptr;
    }
    bool actsAsButton(SObject& node) override { return node.name != "A"; }
    bool useHandCursor(SObject&) override { return handCursor; }
    bool hasPanWindow() override { return panWindow; }
    bool onStage(int32_t x, int32_t) override { return x < 1000; }
    bool sendLegacyClipEvent(uint32_t event) override {
        clipEvents.push_back(event);
        return false;
    }
    // The legacy clip events sent, in order.
    std::vector<uint32_t> clipEvents;
    // Asked when a press beside a field reaches it: the keyboard focus at that moment.
    std::function<SObject*()> currentFocus;
    SObject* focusAtPressBeside = nullptr;

    EntriesButtonHost buttons{version};
    std::string editTextName;
    bool handCursor = true;
    bool panWindow = false;
    bool quitPending() override { return quit; }
    bool suspended() override { return isSuspended; }
    bool rootMovieStarted() override { return started; }
    bool hasTouchListeners() override { return touchListeners; }
    bool hasGestureListeners() override { return gestureListeners; }

    bool quit = false;
    bool isSuspended = false;
    bool started = true;
    bool touchListeners = true;
    bool gestureListeners = true;
};

class PointerFullScreenClient final : public ViewClient {
public:
    bool isFullScreen() const override { return true; }
};

class PointerWideViewClient final : public ViewClient {
public:
    void getViewRect(SRECT& out) const override { out = SRECT{0, 1000, 0, 1000}; }
};

class ConsumingPointerListener final : public PointerInputListener {
public:
    bool onPointerPress(int32_t, int32_t) override { return true; }
};

class ViewPointerEntriesTest : public ::testing::Test {
protected:
    ViewPointerEntriesTest() {
        stage.add("A", nullptr, SRECT{0, 100, 0, 100});
        stage.add("B", nullptr, SRECT{200, 300, 0, 100});
        view.setPointerStage(&stage);
    }

    // B becomes an edit-text field with the keyboard focus.
    SObject* focusTextField() {
        view.attachKeyInput(focusHost, focusHost);
        stage.editTextName = "B";
        SObject* b = stage.boxes[1].first;
        view.stageFocus()->setFocus(b, false, FocusReason::Script);
        return b;
    }

    RefusingPointerStage stage;
    ProcessGlobals globals;
    VirtualClock clock;
    // Players live in the collector's fixed memory (their root covers their own allocation).
    std::unique_ptr<TestPlayer> player = std::make_unique<TestPlayer>(globals, stage.tree.gc(), clock);
    DisplayList displayList{nullptr};
    EntriesViewStage viewStage;
    KeyFocusTestHost focusHost;
    View view{*player, displayList, viewStage};
};

TEST_F(ViewPointerEntriesTest, MovesToTheSamePointNeedForce) {
    EXPECT_TRUE(view.handleMouseMove(50, 50, false, false));
    stage.take();
    EXPECT_FALSE(view.handleMouseMove(50, 50, false, false));
    EXPECT_EQ(stage.take(), "");
    EXPECT_TRUE(view.handleMouseMove(50, 50, true, false));
    EXPECT_EQ(stage.take(), "mouseMove@A");
    // A locked move carries its movement.
    EXPECT_TRUE(view.handleMouseMove(60, 50, false, true));
    EXPECT_EQ(stage.take(), "mouseMove@A moved");
}

TEST_F(ViewPointerEntriesTest, LegacyClipsHearMovesInsideTheViewOrPressedFromVersion6AndEveryPressAndRelease) {
    view.setViewClient(std::make_unique<PointerWideViewClient>());
    struct Case {
        int32_t version;
        int32_t x;
        std::vector<uint32_t> events;  // mouse move 8, down 16, up 32
    };
    // A move, a press, a move with the pointer down, a release.
    const Case cases[] = {
        {5, 50, {8, 16, 8, 32}},
        {5, 2000, {16, 32}},
        {6, 2000, {16, 8, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version * 10000 + c.x);
        stage.version = c.version;
        stage.clipEvents.clear();
        (void)view.handleMouseMove(c.x, 50, true, false);
        (void)view.handleMouseDown(c.x, 50, 1);
        (void)view.handleMouseMove(c.x + 1, 50, false, false);
        (void)view.handleMouseUp(c.x + 1, 50, 1);
        EXPECT_EQ(stage.clipEvents, c.events);
        stage.log.clear();
    }
}

TEST_F(ViewPointerEntriesTest, RefusalsOfEveryEntry) {
    struct Case {
        const char* what;
        bool paused;
        bool suspended;
        bool quit;
        bool started;
    };
    const Case cases[] = {
        {"paused", true, false, false, true},
        {"suspended", false, true, false, true},
        {"quit pending", false, false, true, true},
        {"root movie not started", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stage.isPaused = c.paused;
        stage.isSuspended = c.suspended;
        stage.quit = c.quit;
        stage.started = c.started;
        EXPECT_FALSE(view.handleMouseMove(10 + static_cast<int32_t>(stage.log.size()), 50, true, false));
        EXPECT_FALSE(view.handleMouseDown(50, 50, 1));
        EXPECT_FALSE(view.handleMouseUp(50, 50, 1));
        // Double clicks, touch begins and gestures do not test for suspension.
        EXPECT_EQ(view.handleDoubleClick(50, 50, 2), c.suspended);
        TouchRecord touch;
        touch.phase = kTouchBegin;
        touch.stageX = 50;
        touch.stageY = 50;
        GestureRecord gesture;
        gesture.phase = kGestureBegin;
        EXPECT_EQ(view.handleTouch(touch), c.suspended);
        EXPECT_EQ(view.handleGesture(gesture), c.suspended);
        stage.log.clear();
        view.pointerInput()->state.clearReferences();
    }
}

TEST_F(ViewPointerEntriesTest, AReleaseWhosePressWasRefusedDispatchesNothing) {
    stage.isPaused = true;
    EXPECT_FALSE(view.handleMouseDown(50, 50, 1));
    stage.isPaused = false;
    EXPECT_FALSE(view.handleMouseUp(50, 50, 1));
    EXPECT_EQ(stage.take(), "");
    // A consuming listener refuses the press as well.
    ConsumingPointerListener listener;
    view.pointerInput()->addListener(&listener);
    EXPECT_FALSE(view.handleMouseDown(50, 50, 1));
    view.pointerInput()->removeListener(&listener);
    EXPECT_FALSE(view.handleMouseUp(50, 50, 1));
    EXPECT_EQ(stage.take(), "");
    // A delivered press pairs with its release, and the process knows a press is due meanwhile.
    EXPECT_TRUE(view.handleMouseDown(50, 50, 1));
    EXPECT_TRUE(globals.globalPointerPressed);
    EXPECT_TRUE(view.handleMouseUp(50, 50, 1));
    EXPECT_FALSE(globals.globalPointerPressed);
    EXPECT_EQ(stage.take(), "mouseDown@A#1 mouseUp@A#1 click@A");
}

TEST_F(ViewPointerEntriesTest, ALockedMousePressesAndReleasesAtTheOrigin) {
    view.setViewClient(std::make_unique<PointerFullScreenClient>());
    view.setMouseLock(true);
    EXPECT_TRUE(view.handleMouseDown(250, 50, 1));
    EXPECT_TRUE(view.handleMouseUp(250, 50, 1));
    EXPECT_EQ(stage.take(), "mouseDown@A#1 mouseUp@A#1 click@A");
}

TEST_F(ViewPointerEntriesTest, TouchAndGestureRecordsNeedListenersOnTheStage) {
    stage.touchListeners = false;
    stage.gestureListeners = false;
    TouchRecord touch;
    touch.phase = kTouchBegin;
    touch.stageX = 50;
    touch.stageY = 50;
    const int32_t hitTests = stage.hitTests;
    EXPECT_FALSE(view.handleTouch(touch));
    EXPECT_FALSE(view.handleGesture(GestureRecord{}));
    // Ignored entirely: no hit test, no state.
    EXPECT_EQ(stage.hitTests, hitTests);
    EXPECT_EQ(view.pointerInput()->state.touchPointCount(), 0u);
    stage.touchListeners = true;
    EXPECT_TRUE(view.handleTouch(touch));
    EXPECT_EQ(stage.take(), "touchBegin@A");
    // A record without any phase bit is no touch.
    touch.phase = 0;
    EXPECT_FALSE(view.handleTouch(touch));
}

TEST_F(ViewPointerEntriesTest, ButtonsFollowThePointerThroughTheEntries) {
    // 0 idle to over, 2 over to down, 3 down to over, 1 over to idle (the transition table's numbers).
    view.handleMouseMove(250, 50, false, false);
    view.handleMouseMove(250, 50, true, false);
    view.handleMouseDown(250, 50, 1);
    view.handleMouseUp(250, 50, 1);
    view.handleMouseMove(500, 50, false, false);
    EXPECT_EQ(stage.buttons.transitions, (std::vector<std::string>{"B:0", "B:2", "B:3", "B:1"}));
    EXPECT_EQ(player->pointerState, 0);
    // The frame's recheck notices a button that came under the resting pointer.
    stage.add("C", nullptr, SRECT{450, 550, 0, 100});
    EXPECT_TRUE(view.recheckPointer());
    EXPECT_EQ(stage.buttons.transitions.back(), "C:0");
}

TEST_F(ViewPointerEntriesTest, OldContentMarksAPointerOffTheStage) {
    stage.version = 5;
    view.trackButtonPoint(50, 50, false, 0);
    EXPECT_EQ(player->pointerState, 0);
    view.trackButtonPoint(1500, 50, true, 0);
    EXPECT_EQ(player->pointerState, -1);
    EXPECT_EQ(view.pointerInput()->pointerPosition, (SPOINT{50, 50}));
    stage.version = 6;
    view.trackButtonPoint(1500, 50, true, 0);
    EXPECT_EQ(player->pointerState, 1);
    EXPECT_EQ(view.pointerInput()->pointerPosition, (SPOINT{1500, 50}));
}

TEST_F(ViewPointerEntriesTest, TheCursorFollowsTheTrackedButtonAndTheTextField) {
    struct Case {
        const char* what;
        int32_t x;
        int32_t cursorOverride;
        bool hidden;
        bool panWindow;
        const char* editText;
        int32_t expected;
    };
    const Case cases[] = {
        {"nothing tracked", 500, 0, false, false, "", 1},
        {"nothing tracked on a stage with a pan window", 500, 0, false, true, "", 3},
        {"a button", 250, 0, false, false, "", 2},
        {"a tracked object that acts as no button", 50, 0, false, false, "", 1},
        {"an override", 250, 3, false, false, "", 3},
        {"a hidden mouse", 250, 3, true, false, "", 0},
        {"an edit-text field", 250, 0, false, false, "B", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewPointerInput& input = *view.pointerInput();
        input.cursorOverride = c.cursorOverride;
        input.mouseHidden = c.hidden;
        stage.panWindow = c.panWindow;
        stage.editTextName = c.editText;
        view.trackButtonPoint(c.x, 50, false, 0);
        EXPECT_EQ(view.computeCursor(), c.expected);
        EXPECT_EQ(view.cursorKind(), c.expected);
    }
}

TEST_F(ViewPointerEntriesTest, UseHandCursorIsReadAgainOnlyWhenTheTrackedObjectChanges) {
    view.trackButtonPoint(250, 50, false, 0);
    EXPECT_EQ(view.computeCursor(), 2);
    stage.handCursor = false;
    EXPECT_EQ(view.computeCursor(), 2);
    // The pointer leaves and comes back: the answer is read again.
    view.trackButtonPoint(500, 50, false, 0);
    EXPECT_EQ(view.computeCursor(), 1);
    view.trackButtonPoint(250, 50, false, 0);
    EXPECT_EQ(view.computeCursor(), 1);
}

TEST_F(ViewPointerEntriesTest, ATouchPointDragsItsNodeWithItsMoves) {
    view.setViewClient(std::make_unique<PointerWideViewClient>());
    ViewPointerInput& input = *view.pointerInput();
    SObject* a = stage.boxes[0].first;
    auto touchAt = [&](uint8_t phase, float x, float y) {
        TouchRecord record;
        record.touchPointID = 1;
        record.phase = phase;
        record.stageX = x;
        record.stageY = y;
        return view.handleTouch(record);
    };
    touchAt(kTouchBegin, 50.9f, 50);
    input.startTouchDrag(1, a, false, false, 0, 0, 0, 0);
    // Another touch point drags nothing.
    EXPECT_FALSE(input.updateTouchDrag(9, SPOINT{70, 70}));
    // Device pixels are twips / 20: the move of (10, 5) pixels from the truncated start moves the node
    // by (200, 100) twips.
    touchAt(kTouchMove, 60, 55);
    EXPECT_EQ((SPOINT{a->matrix.tx, a->matrix.ty}), (SPOINT{200, 100}));
    input.stopTouchDrag(1);
    touchAt(kTouchMove, 90, 90);
    EXPECT_EQ((SPOINT{a->matrix.tx, a->matrix.ty}), (SPOINT{200, 100}));
}

TEST_F(ViewPointerEntriesTest, AContentResetLetsGoOfEveryNode) {
    view.setViewClient(std::make_unique<PointerWideViewClient>());
    ViewPointerInput& input = *view.pointerInput();
    view.handleMouseMove(50, 50, false, false);
    view.handleMouseDown(50, 50, 1);
    input.startDrag(stage.boxes[0].first, false, false, 0, 0, 0, 0);
    TouchRecord touch;
    touch.touchPointID = 4;
    touch.phase = kTouchBegin;
    view.handleTouch(touch);
    view.resetPointerState();
    PointerState& state = input.state;
    for (const WeakNode* field : {&state.overTarget, &state.pressTarget, &state.clickTarget, &state.rightPressTarget,
                                  &state.middlePressTarget, &state.gestureTarget}) {
        EXPECT_EQ(field->get(), nullptr);
    }
    EXPECT_EQ(state.drag.node(), nullptr);
    EXPECT_EQ(state.touchPointCount(), 0u);
    // The release that follows finds no pressed object: no click.
    stage.log.clear();
    view.handleMouseUp(50, 50, 1);
    EXPECT_EQ(stage.take(), "mouseUp@A");
}

TEST_F(ViewPointerEntriesTest, ADoubleClickOnTheFocusedFieldSelectsWithoutASecondRelease) {
    // A release would activate a link under the point a second time: the double click only presses.
    (void)focusTextField();
    EXPECT_TRUE(view.handleDoubleClick(250, 50, 2));
    EXPECT_EQ(stage.take(), "pressText@B#2 doubleClick@B#2");
}

TEST_F(ViewPointerEntriesTest, APressBesideTheFocusedFieldReachesItBeforeTheFocusMoves) {
    SObject* b = focusTextField();
    stage.currentFocus = [&] { return view.stageFocus()->keyboardFocus(); };
    // A press on the field itself is the field's own; one elsewhere reaches it while it still has the focus.
    (void)view.handleMouseDown(250, 50, 1);
    (void)view.handleMouseUp(250, 50, 1);
    EXPECT_EQ(stage.take().find("pressBeside"), std::string::npos);
    (void)view.handleMouseDown(50, 50, 1);
    const std::string log = stage.take();
    EXPECT_NE(log.find("pressBeside@B"), std::string::npos) << log;
    EXPECT_EQ(stage.focusAtPressBeside, b);
    EXPECT_NE(view.stageFocus()->keyboardFocus(), b);
}

}  // namespace
}  // namespace lumio::testing
