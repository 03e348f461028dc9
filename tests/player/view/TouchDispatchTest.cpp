// The touch and gesture dispatch's event sequences. No independent tool produces these sequences:
// the cases are the behaviour the player's touch rules give, written out as tables.
#include "player/view/TouchDispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/player/view/PointerTestStage.h"

namespace lumio::testing {
namespace {

// One touch record to send and the events it must cause, written event@target. On a move between
// objects the name after "<" is the one on the other side: going from A to B gives touchOut@A<B,
// then touchRollOver@B<A. An empty string means that the record must cause no event.
struct TouchStep {
    uint32_t id;
    uint8_t phase;
    float x;
    float y;
    const char* expected;
};

// Points over A, B and the empty stage.
constexpr float kTouchAx = 50.7f, kTouchBx = 250.2f, kTouchNothingX = 500.0f, kTouchY = 50.0f;

// Two objects side by side, A over x 0 to 100 and B over x 200 to 300, both over y 0 to 100, so a
// touch can move from one to the other or land past both at x 500.
class TouchDispatchTest : public ::testing::Test {
protected:
    TouchDispatchTest() {
        stage.add("A", nullptr, SRECT{0, 100, 0, 100});
        stage.add("B", nullptr, SRECT{200, 300, 0, 100});
    }
    // Sends a single record and returns the dispatcher's answer. Touches count as primary unless
    // the caller passes 0.
    bool touch(uint32_t id, uint8_t phase, float x, float y, uint8_t primary = 1) {
        TouchRecord record;
        record.touchPointID = id;
        record.phase = phase;
        record.stageX = x;
        record.stageY = y;
        record.isPrimaryTouchPoint = primary;
        return dispatch.dispatchTouch(record);
    }
    // Takes the stage's log after each record, so a step's string covers that step alone. Every
    // record must also be answered with true, even one that causes no event.
    void runSteps(const std::vector<TouchStep>& steps) {
        for (const TouchStep& step : steps) {
            SCOPED_TRACE(step.expected);
            EXPECT_TRUE(touch(step.id, step.phase, step.x, step.y));
            EXPECT_EQ(stage.take(), step.expected);
        }
    }

    // Must stay declared before dispatch, whose initialiser uses both the stage and its state.
    PointerTestStage stage;
    TouchDispatch dispatch{stage, stage.state};
};

TEST_F(TouchDispatchTest, TouchSequences) {
    struct Sequence {
        const char* what;
        std::vector<TouchStep> steps;
    };
    // In the third sequence the begin alone sends no over event; the first move, still at x 50.7,
    // makes A the over target. The move to x 250.2 passes that role to B, and the end on B brings
    // no touchTap because the touch began on A.
    const Sequence sequences[] = {
        {"begin and move in one record: the over sequence without a move event",
         {{1, kTouchBegin | kTouchMove, kTouchAx, kTouchY, "touchBegin@A touchRollOver@A touchOver@A"},
          {1, kTouchEnd, kTouchAx, kTouchY, "touchEnd@A touchTap@A touchOut@A touchRollOut@A<A touchRollOut@stage<A"}}},
        {"a tap: no over target, so no out",
         {{2, kTouchBegin, kTouchAx, kTouchY, "touchBegin@A"},
          {2, kTouchEnd, kTouchAx, kTouchY, "touchEnd@A touchTap@A"}}},
        {"from A onto B: no tap, the end rolls out through the whole chain",
         {{3, kTouchBegin, kTouchAx, kTouchY, "touchBegin@A"},
          {3, kTouchMove, kTouchAx, kTouchY, "touchMove@A touchRollOver@A touchOver@A"},
          {3, kTouchMove, kTouchBx, kTouchY,
           "touchMove@B touchOut@A<B touchRollOut@A<B touchRollOver@B<A touchOver@B<A"},
          {3, kTouchEnd, kTouchBx, kTouchY, "touchEnd@B touchOut@B touchRollOut@B<B touchRollOut@stage<B"}}},
        {"off every object: the stage is the target, never a roll target",
         {{4, kTouchBegin, kTouchAx, kTouchY, "touchBegin@A"},
          {4, kTouchMove, kTouchAx, kTouchY, "touchMove@A touchRollOver@A touchOver@A"},
          {4, kTouchMove, kTouchNothingX, kTouchY, "touchMove@stage touchOut@A touchRollOut@A"},
          {4, kTouchEnd, kTouchNothingX, kTouchY, "touchEnd@stage"}}},
        {"a touch point that never began stops its record",
         {{9, kTouchMove, kTouchAx, kTouchY, ""}, {9, kTouchEnd | kTouchMove, kTouchAx, kTouchY, ""}}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.what);
        runSteps(sequence.steps);
        // The sequences share one stage, so a point left behind by one would carry over into the
        // next.
        EXPECT_EQ(stage.state.touchPointCount(), 0u);
    }
}

// Pen and touch use the same id here, and each touch is primary by default. Moving to B takes the
// proximity off A without rolling it over B, which is why the later proximityEnd@B comes with no
// out events.
TEST_F(TouchDispatchTest, ThePrimaryTouchLeavingThePensObjectLeavesTheProximityToo) {
    runSteps({
        {1, kProximityBegin | kProximityMove, kTouchAx, kTouchY,
         "proximityBegin@A proximityMove@A proximityRollOver@A proximityOver@A"},
        {1, kTouchBegin, kTouchAx, kTouchY, "touchBegin@A"},
        {1, kTouchMove, kTouchAx, kTouchY, "touchMove@A touchRollOver@A touchOver@A"},
        {1, kTouchMove, kTouchBx, kTouchY,
         "touchMove@B proximityOut@A<B touchOut@A<B proximityRollOut@A<B touchRollOut@A<B touchRollOver@B<A "
         "touchOver@B<A"},
        // The pen no longer hovers over anything: its end only reports itself.
        {1, kProximityEnd, kTouchBx, kTouchY, "proximityEnd@B"},
        {1, kProximityMove, kTouchBx, kTouchY, ""},
    });
}

TEST_F(TouchDispatchTest, TouchPointsAreKeptApartById) {
    EXPECT_TRUE(touch(7, kTouchBegin, kTouchAx, kTouchY));
    EXPECT_TRUE(touch(3, kTouchBegin, kTouchBx, kTouchY, 0));
    EXPECT_EQ(stage.state.touchPointCount(), 2u);
    // A begin with a live id replaces its state.
    EXPECT_TRUE(touch(7, kTouchBegin, kTouchBx, kTouchY));
    // Still two: the second begin with id 7 moved that point to B instead of adding a third.
    EXPECT_EQ(stage.state.touchPointCount(), 2u);
    // Drops the begin events so that the last comparison sees only the ends.
    stage.take();
    EXPECT_TRUE(touch(3, kTouchEnd, kTouchBx, kTouchY, 0));
    EXPECT_TRUE(touch(7, kTouchEnd, kTouchBx, kTouchY));
    // Both began on B by now: both tap.
    EXPECT_EQ(stage.take(), "touchEnd@B touchTap@B touchEnd@B touchTap@B");
    EXPECT_EQ(stage.state.touchPointCount(), 0u);
}

// A refused record answers false, unlike one with an unknown id, which answers true and sends
// nothing. Refusal also leaves no touch point behind.
TEST_F(TouchDispatchTest, NothingWhilePausedOrOverAnEditTextKeepingItsEvents) {
    stage.isPaused = true;
    EXPECT_FALSE(touch(1, kTouchBegin, kTouchAx, kTouchY));
    stage.isPaused = false;
    // The pause is lifted first, so this second refusal can come only from the blocking object.
    stage.blockingName = "A";
    EXPECT_FALSE(touch(1, kTouchBegin, kTouchAx, kTouchY));
    EXPECT_EQ(stage.take(), "");
    EXPECT_EQ(stage.state.touchPointCount(), 0u);
}

// The continuing field decides the target: with 1 the record goes to the earlier target wherever
// it lies, with 0 the target is looked up again at the record's point.
TEST_F(TouchDispatchTest, AGestureKeepsTheTargetOfItsFirstRecord) {
    struct Step {
        int32_t x;
        uint8_t phase;
        uint8_t continuing;
        const char* expected;
    };
    // The update at x 250 lies over B but still reports A, as it continues the gesture begun at x
    // 50. Phases combined in one record give one event with their sum: 2, 1 and 4 arrive as phase
    // 7.
    const Step steps[] = {
        {50, kGestureBegin | kGestureUpdate | kGestureEnd, 0, "gesture@A phase 7"},
        {50, kGestureBegin, 0, "gesture@A phase 2"},
        {250, kGestureUpdate, 1, "gesture@A phase 1"},
        {250, kGestureEnd, 1, "gesture@A phase 4"},
        {250, kGestureAll, 0, "gesture@B phase 8"},
        {500, kGestureBegin, 0, "gesture@stage phase 2"},
    };
    for (const Step& step : steps) {
        GestureRecord record;
        record.stageX = step.x;
        record.stageY = 50;
        record.phase = step.phase;
        record.continuing = step.continuing;
        EXPECT_TRUE(dispatch.dispatchGesture(record));
        EXPECT_EQ(stage.take(), step.expected);
    }
}

}  // namespace
}  // namespace lumio::testing
