// The mouse dispatch's event sequences. No independent tool produces these sequences: the cases are
// the behaviour the player's pointer rules give, written out as tables.
#include "player/view/MouseDispatch.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/player/view/PointerTestStage.h"

namespace lumio::testing {
namespace {

constexpr uint32_t kMove = 1, kRecheck = 2, kPress = 3, kRelease = 4, kLeave = 5, kRightPress = 6, kRightRelease = 7,
                   kMiddlePress = 8, kMiddleRelease = 9, kHostDoubleClick = 10, kLockedMove = 11;

struct MousePoint {
    int32_t x;
    int32_t y;
};
// Points over A, B, C1 and C2 (children of the container P), P alone, and the empty stage.
constexpr MousePoint kOverA{50, 50}, kOverB{250, 50}, kOverC1{50, 250}, kOverC2{150, 250}, kOverP{300, 300},
    kOverNothing{500, 500};

class MouseDispatchTest : public ::testing::Test {
protected:
    MouseDispatchTest() {
        a = stage.add("A", nullptr, SRECT{0, 100, 0, 100});
        b = stage.add("B", nullptr, SRECT{200, 300, 0, 100});
        p = stage.add("P", nullptr, SRECT{0, 400, 200, 400});
        c1 = stage.add("C1", p, SRECT{0, 100, 200, 300});
        c2 = stage.add("C2", p, SRECT{100, 200, 200, 300});
    }
    bool send(uint32_t kind, MousePoint at, int32_t clickCount = -1, bool* pressResult = nullptr) {
        return dispatch.dispatch(kind, at.x, at.y, clickCount, pressResult);
    }
    // A press and release at one point, the release detecting double clicks by time.
    void clickAt(MousePoint at) {
        send(kPress, at, 1);
        send(kRelease, at, -1);
    }

    PointerTestStage stage;
    MouseDispatch dispatch{stage, stage.state};
    SObject* a = nullptr;
    SObject* b = nullptr;
    SObject* p = nullptr;
    SObject* c1 = nullptr;
    SObject* c2 = nullptr;
};

TEST_F(MouseDispatchTest, ReleaseAwayFromThePressTellsThePressedObjectFromVersion16) {
    struct Case {
        int32_t version;
        const char* expected;
    };
    for (const Case& c : {Case{16, "mouseDown@A#1 mouseUp@B releaseOutside@A"}, Case{15, "mouseDown@A#1 mouseUp@B"},
                          Case{44, "mouseDown@A#1 mouseUp@B releaseOutside@A"}}) {
        SCOPED_TRACE(c.version);
        stage.version = c.version;
        send(kPress, kOverA, 1);
        send(kRelease, kOverB, 1);
        EXPECT_EQ(stage.take(), c.expected);
        EXPECT_EQ(stage.state.pressTarget.get(), nullptr);
    }
}

TEST_F(MouseDispatchTest, TwoClicksDoubleOnlyInsideTheWindowOnAnEnabledObject) {
    struct Case {
        int32_t gapMs;
        bool moveBetween;
        bool doubleClickEnabled;
        const char* secondRelease;
    };
    const Case cases[] = {
        {499, false, true, "mouseUp@A#2 doubleClick@A"},
        {500, false, true, "mouseUp@A click@A"},
        {100, true, true, "mouseUp@A click@A"},
        {100, false, false, "mouseUp@A click@A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gapMs);
        stage.state.clearReferences();
        stage.state.doubleClickTime = 0;
        stage.noDoubleClickName = c.doubleClickEnabled ? "" : "A";
        clickAt(kOverA);
        EXPECT_EQ(stage.take(), "mouseDown@A#1 mouseUp@A click@A");
        stage.now += c.gapMs;
        if (c.moveBetween) {
            send(kMove, MousePoint{kOverA.x + 1, kOverA.y});
            stage.take();
        }
        send(kPress, kOverA, 1);
        stage.log.clear();
        send(kRelease, kOverA, -1);
        EXPECT_EQ(stage.take(), c.secondRelease);
    }
}

TEST_F(MouseDispatchTest, ACallersCountSurvivesOnlyOverThePressedAndClickedObject) {
    clickAt(kOverA);
    stage.take();
    struct Case {
        MousePoint pressAt;
        MousePoint releaseAt;
        int32_t count;
        const char* expected;
    };
    // A count of 2 stands when the release is over the object of the press and of the last click;
    // elsewhere it becomes 1 over the pressed object and 0 away from it.
    const Case cases[] = {
        {kOverA, kOverA, 2, "mouseUp@A#2 doubleClick@A"},
        {kOverB, kOverB, 2, "mouseUp@B#1 click@B"},
        {kOverB, kOverA, 3, "mouseUp@A releaseOutside@B"},
        {kOverA, kOverA, 0, "mouseUp@A click@A"},
    };
    for (const Case& c : cases) {
        send(kPress, c.pressAt, 1);
        stage.log.clear();
        send(kRelease, c.releaseAt, c.count);
        EXPECT_EQ(stage.take(), c.expected);
    }
}

TEST_F(MouseDispatchTest, RollSequencesFollowTheChainsAndTheVersion) {
    struct Case {
        int32_t version;
        MousePoint from;
        uint32_t kind;
        MousePoint to;
        const char* expected;
    };
    const Case cases[] = {
        // From nothing onto a child: its chain up to (not including) the stage, then the over.
        {44, kOverNothing, kMove, kOverC1, "mouseMove@C1 rollOver@C1 rollOver@P mouseOver@C1"},
        // Between siblings: the container is common and hears nothing.
        {44, kOverC1, kMove, kOverC2, "mouseMove@C2 mouseOut@C1<C2 rollOut@C1<C2 rollOver@C2<C1 mouseOver@C2<C1"},
        // Leaving the stage: outward from the object, inward below version 10.
        {10, kOverC1, kLeave, kOverC1, "mouseOut@C1 rollOut@C1 rollOut@P"},
        {9, kOverC1, kLeave, kOverC1, "mouseOut@C1 rollOut@P rollOut@C1"},
        // Across containers: the roll-overs run inward below version 10.
        {10, kOverA, kMove, kOverC1,
         "mouseMove@C1 mouseOut@A<C1 rollOut@A<C1 rollOver@C1<A rollOver@P<A mouseOver@C1<A"},
        {9, kOverA, kMove, kOverC1,
         "mouseMove@C1 mouseOut@A<C1 rollOut@A<C1 rollOver@P<A rollOver@C1<A mouseOver@C1<A"},
        // Onto the empty stage: the stage is the target of the move, never of a roll event.
        {44, kOverA, kMove, kOverNothing, "mouseMove@stage mouseOut@A rollOut@A"},
        // A recheck in place changes nothing; a locked move carries its movement.
        {44, kOverA, kRecheck, kOverA, ""},
        {44, kOverA, kLockedMove, kOverB, "mouseMove@B moved mouseOut@A<B rollOut@A<B rollOver@B<A mouseOver@B<A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        stage.version = c.version;
        stage.state.clearReferences();
        send(kMove, c.from);
        stage.log.clear();
        send(c.kind, c.to);
        EXPECT_EQ(stage.take(), c.expected);
    }
}

TEST_F(MouseDispatchTest, RecheckAfterRemovalRollsOutThroughTheChainSavedAtRemoval) {
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved);
        stage.state.clearReferences();
        if (c1->parent() == nullptr) ChildList::addChildAt(*c1, *p, 0, false);
        send(kMove, kOverC1);
        stage.log.clear();
        // The display list saves the over object's chain as the object leaves the stage.
        if (saved) stage.state.saveOverChain({c1, p, stage.root()});
        stage.remove(*c1);
        send(kRecheck, kOverC1);
        EXPECT_EQ(stage.take(), saved ? "mouseOut@C1<P rollOut@C1<P mouseOver@P<C1"
                                      : "mouseOut@C1<P rollOver@P<C1 mouseOver@P<C1");
        EXPECT_EQ(stage.state.overTarget.get(), p);
        EXPECT_FALSE(stage.state.hasSavedOverChain());
    }
}

TEST_F(MouseDispatchTest, RightAndMiddleButtonsClickOnlyOverTheirPress) {
    struct Case {
        uint32_t press;
        uint32_t release;
        MousePoint releaseAt;
        const char* expected;
    };
    const Case cases[] = {
        {kRightPress, kRightRelease, kOverA, "rightMouseDown@A#1 rightMouseUp@A#1 rightClick@A"},
        {kRightPress, kRightRelease, kOverB, "rightMouseDown@A#1 rightMouseUp@B"},
        {kMiddlePress, kMiddleRelease, kOverA, "middleMouseDown@A#1 middleMouseUp@A#1 middleClick@A"},
        {kMiddlePress, kMiddleRelease, kOverB, "middleMouseDown@A#1 middleMouseUp@B"},
    };
    for (const Case& c : cases) {
        send(c.press, kOverA, 1);
        send(c.release, c.releaseAt, 1);
        EXPECT_EQ(stage.take(), c.expected);
    }
    // The middle press is forgotten at its release; the right press is kept.
    EXPECT_EQ(stage.state.middlePressTarget.get(), nullptr);
    EXPECT_EQ(stage.state.rightPressTarget.get(), a);
}

TEST_F(MouseDispatchTest, CallsThatDispatchNothing) {
    struct Case {
        const char* what;
        uint32_t kind;
        MousePoint at;
        bool paused;
        const char* blocking;
    };
    const Case cases[] = {
        {"kind 0", 0, kOverA, false, ""},
        {"kind 12", 12, kOverA, false, ""},
        {"paused", kPress, kOverA, true, ""},
        {"edit text keeping its events", kPress, kOverA, false, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stage.isPaused = c.paused;
        stage.blockingName = c.blocking;
        EXPECT_FALSE(send(c.kind, c.at, 1));
        EXPECT_EQ(stage.take(), "");
        EXPECT_EQ(stage.state.pressTarget.get(), nullptr);
    }
}

TEST_F(MouseDispatchTest, PressResultAndHostDoubleClick) {
    stage.preventingName = "B";
    bool prevented = false;
    EXPECT_TRUE(send(kPress, kOverB, 1, &prevented));
    EXPECT_TRUE(prevented);
    EXPECT_TRUE(send(kRelease, kOverB, 1, &prevented));
    EXPECT_FALSE(prevented);
    stage.take();
    EXPECT_TRUE(send(kHostDoubleClick, kOverA, 2));
    EXPECT_EQ(stage.take(), "doubleClick@A#2");
    EXPECT_EQ(stage.state.clickTarget.get(), nullptr);
    EXPECT_EQ(stage.state.doubleClickTime, 0);
}

TEST_F(MouseDispatchTest, ATargetWithoutScriptObjectHearsNothingButKeepsThePressState) {
    SObject* bare = stage.add("bare", nullptr, SRECT{600, 700, 0, 100}, false);
    EXPECT_FALSE(dispatch.dispatch(kPress, 650, 50, 1, nullptr));
    EXPECT_EQ(stage.state.pressTarget.get(), bare);
    EXPECT_EQ(stage.take(), "");
}

}  // namespace
}  // namespace lumio::testing
