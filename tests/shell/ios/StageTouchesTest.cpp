/*
 * Drives the touch handlers with made-up fingers and compares what they report, then checks
 * gesture recognition and the full-screen coordinate maths on their own. In the touch tests,
 * update stamps the fingers with the fixture's time and hands them to CTStageTouches, which calls
 * back into a recording client. wait advances the run loop and that time together, so the results
 * depend on the order of update and wait calls. The gesture tests skip the handlers and feed
 * CTTransform values straight to CTGestureState.
 */
#include "platform/host/HostTouch.h"
#include "platform/host/RunLoop.h"
#include "platform/host/VirtualClock.h"
#include "shell/ios/CTGestureState.h"
#include "shell/ios/CTPlayer.h"
#include "shell/ios/CTStageTouches.h"
#include "shell/ios/CTTouchInfo.h"
#include "shell/ios/StageCoordinates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ios::testing {
namespace {

// Writes every call of the touch handlers as one line: touches "touch ID STAGE primary", the mouse
// "down X Y", gestures "TYPE PHASE X Y".
class RecordingTouchClient final : public CTTouchClient {
public:
    // Runs the body within the call, so whatever it logs is already in the log when enterPlayer
    // returns.
    void enterPlayer(const std::function<void()>& body) override { body(); }
    // Doubling makes a scaled point differ from the view point it came from: a finger at 10 has to
    // show up as 20, so a point left unscaled or scaled twice fails the comparison.
    host::ViewPoint scaledPoint(host::ViewPoint p) override { return {p.x * 2, p.y * 2}; }
    double boundsHeight() const override { return 480; }
    void onTouch(lumio::TouchRecord& r) override {
        // The id is logged relative to firstId, which keeps the expected lines independent of how
        // many ids were taken before. The phase is the raw number: the tests expect 3 for a start,
        // 1 for a move and 4 for an end or a cancel.
        log.push_back("touch " + std::to_string(r.touchPointID - firstId) + " " + std::to_string(r.phase) +
                      (r.isPrimaryTouchPoint != 0 ? " primary" : ""));
    }
    void onMouseEvent(MouseAction action, host::ViewPoint p) override {
        // Indexed by the value of MouseAction, so the order here has to match the enum's.
        const char* names[] = {"down", "up", "move"};
        log.push_back(std::string(names[static_cast<int>(action)]) + " " + point(p));
    }
    void onDoubleClick(host::ViewPoint p) override { log.push_back("double " + point(p)); }
    void onGesture(const char* type, lumio::GestureRecord& r) override {
        log.push_back(std::string(type) + " " + std::to_string(r.phase) + " " + std::to_string(r.stageX) + " " +
                      std::to_string(r.stageY));
        velocity = r.velocity;
    }
    bool touchMayHover(const host::HostTouch&) override { return hovers; }
    void touchDidHover(const host::HostTouch&) override { log.emplace_back("hovered"); }

    static std::string point(host::ViewPoint p) {
        // Cuts off fractions. The 64-bit type has room for the far points used below, where 1e12
        // doubles to 2e12.
        return std::to_string(static_cast<long long>(p.x)) + " " + std::to_string(static_cast<long long>(p.y));
    }

    std::vector<std::string> log;
    uint32_t firstId = 0;
    bool hovers = false;
    // Speed of the latest gesture. It starts at -1, which lets a test tell a gesture reported with
    // speed 0 from no gesture at all. takeLog does not reset it.
    double velocity = -1;
};

class StageTouchesTest : public ::testing::Test {
protected:
    // Uses up one id from the static counter, so the next touch gets firstId and is logged as 0.
    StageTouchesTest() { client_.firstId = static_cast<uint32_t>(CTTouchInfo::takeNextTouchId()) + 1; }

    // Applies one screen update: the fingers' changes, all of one phase, reach the handlers together.
    void update(host::TouchPhase phase, std::vector<std::pair<int, host::ViewPoint>> fingers) {
        std::vector<const host::HostTouch*> changed;
        // The changes share one timestamp, seconds_, so fingers of one update count as
        // simultaneous.
        for (auto [finger, at] : fingers) changed.push_back(touches_.change(finger, phase, at, seconds_));
        switch (phase) {
            case host::TouchPhase::began:
                stage_.touchesBegan(changed);
                break;
            case host::TouchPhase::moved:
                stage_.touchesMoved(changed);
                break;
            case host::TouchPhase::ended:
                stage_.touchesEnded(changed);
                break;
            default:
                stage_.touchesCancelled(changed);
                break;
        }
        // Comes after the handlers because changed holds plain pointers obtained from touches_.
        touches_.release();
    }
    // Moves time on by the seconds (the clock ticks each millisecond), firing the timers due meanwhile.
    void wait(double seconds) {
        // frame_ is a running total in milliseconds, not a step: wait(0.6) and then wait(0.25)
        // pass 600 and 850 to runFrame. Rounding keeps a product just below a whole number from
        // losing a millisecond. seconds_ is derived from the same total, so touch times stay in
        // step with the timers.
        frame_ += static_cast<uint64_t>(std::llround(seconds * 1000));
        loop_.runFrame(frame_, [](uint64_t) {});
        seconds_ = static_cast<double>(frame_) / 1000;
    }
    std::vector<std::string> takeLog() { return std::exchange(client_.log, {}); }

    // Declaration order matters from here on: the loop is built on the clock, and the stage on the
    // client and the loop, so each has to be constructed before its user and destroyed after it.
    host::VirtualClock clock_{1000};
    host::RunLoop loop_{clock_};
    RecordingTouchClient client_;
    CTStageTouches stage_{client_, loop_};
    host::HostTouches touches_;
    double seconds_ = 0;
    uint64_t frame_ = 0;
};

using Phase = host::TouchPhase;
using Log = std::vector<std::string>;

TEST_F(StageTouchesTest, TheFirstFingerPlaysTheMouseAndASecondNeverDoes) {
    update(Phase::began, {{1, {10, 10}}});
    update(Phase::began, {{2, {100, 10}}});
    EXPECT_EQ(takeLog(), (Log{"down 20 20", "touch 0 3 primary", "touch 1 3"}));
    update(Phase::ended, {{1, {10, 10}}});
    // The first finger lifted: the second's moves and end send no mouse events (and, lifting later than
    // the tap time, no two-finger tap).
    wait(0.6);
    update(Phase::moved, {{2, {105, 10}}});
    update(Phase::ended, {{2, {105, 10}}});
    EXPECT_EQ(takeLog(), (Log{"up 20 20", "touch 0 4 primary", "touch 1 1", "touch 1 4"}));
    // Ids keep increasing across gestures; a cancel ends exactly as an end does.
    update(Phase::began, {{1, {10, 10}}});
    update(Phase::cancelled, {{1, {10, 10}}});
    EXPECT_EQ(takeLog(), (Log{"down 20 20", "touch 2 3 primary", "up 20 20", "touch 2 4 primary"}));
    EXPECT_EQ(stage_.trackedCount(), 0u);
}

TEST_F(StageTouchesTest, FingersOfOneUpdateBecomeRecordsInTimeOrder) {
    // Calls change directly because update would give both fingers the same time. Finger 1 is
    // listed first but began later, at 2.0 against 1.0, so finger 2 becomes touch 0, takes the
    // primary role and presses the mouse at 60 doubled, 120.
    std::vector<const host::HostTouch*> changed{touches_.change(1, Phase::began, {50, 50}, 2.0),
                                                touches_.change(2, Phase::began, {60, 60}, 1.0)};
    stage_.touchesBegan(changed);
    EXPECT_EQ(takeLog(), (Log{"down 120 120", "touch 0 3 primary", "touch 1 3"}));
}

TEST_F(StageTouchesTest, ADoubleTapDoublesTheClickAtTheSecondUp) {
    update(Phase::began, {{1, {30, 30}}});
    update(Phase::ended, {{1, {30, 30}}});
    wait(0.2);
    update(Phase::began, {{1, {32, 31}}});
    update(Phase::ended, {{1, {32, 31}}});
    // The second tap lands 2 and 1 points away from the first and still counts. The double click
    // carries the second tap's point and falls between the mouse up and the touch end.
    EXPECT_EQ(takeLog(), (Log{"down 60 60", "touch 0 3 primary", "up 60 60", "touch 0 4 primary", "down 64 62",
                              "touch 1 3 primary", "up 64 62", "double 64 62", "touch 1 4 primary"}));
}

TEST_F(StageTouchesTest, AHoveringTouchPressesAtItsEndOrNeverOnceItHovered) {
    client_.hovers = true;
    update(Phase::began, {{1, {5, 5}}});
    wait(0.5);
    update(Phase::ended, {{1, {5, 5}}});
    // No press is sent while the finger may still turn out to hover. Lifted after 0.5 s without
    // hovering, it sends down and up together at its end.
    EXPECT_EQ(takeLog(), (Log{"touch 0 3 primary", "down 10 10", "up 10 10", "touch 0 4 primary"}));
    wait(1.0);
    update(Phase::began, {{1, {5, 5}}});
    wait(0.8);
    update(Phase::moved, {{1, {6, 5}}});
    update(Phase::ended, {{1, {6, 5}}});
    // After 0.8 s the touch has hovered: its move reaches the mouse, and its end sends an up that
    // no down came before.
    EXPECT_EQ(takeLog(), (Log{"touch 1 3 primary", "hovered", "move 12 10", "touch 1 1 primary", "up 12 10",
                              "touch 1 4 primary"}));
}

TEST_F(StageTouchesTest, TwoFingersLiftingWithinTheTapTimeTapOnce) {
    struct Case {
        double gap;  // seconds between the two lifts
        bool taps;
    };
    for (const Case c : {Case{0, true}, Case{0.3, true}, Case{0.6, false}}) {
        update(Phase::began, {{1, {100, 100}}, {2, {200, 140}}});
        wait(1.0);  // however long they stay down
        if (c.gap == 0) {
            update(Phase::ended, {{1, {100, 100}}, {2, {200, 140}}});
        } else {
            update(Phase::ended, {{1, {100, 100}}});
            wait(c.gap);
            update(Phase::ended, {{2, {200, 140}}});
        }
        const Log log = takeLog();
        // The tap is reported midway between the fingers: (100, 100) and (200, 140) give (150,
        // 120), doubled to 300 240. Comparing the count with exactly 1 also catches a tap sent at
        // both lifts.
        EXPECT_EQ(std::count(log.begin(), log.end(), "gestureTwoFingerTap 8 300 240"), c.taps ? 1 : 0) << c.gap;
    }
    // Three fingers down mark no tap.
    update(Phase::began, {{1, {100, 100}}, {2, {200, 140}}, {3, {300, 140}}});
    update(Phase::ended, {{1, {100, 100}}, {2, {200, 140}}, {3, {300, 140}}});
    const Log log = takeLog();
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("gesture"); }), 0);
}

TEST_F(StageTouchesTest, OneFingerSwipesOncePerTouchPastItsThresholds) {
    struct Case {
        host::ViewPoint to;
        bool swipes;
    };
    // Starting from (50, 50): 64 across with 10 down swipes, 63 across falls short, 64 across with
    // 33 down strays too far sideways, and 64 up with 10 to the left swipes vertically.
    for (const Case c : {Case{{114, 60}, true}, Case{{113, 50}, false}, Case{{114, 83}, false}, Case{{40, -14}, true}}) {
        update(Phase::began, {{1, {50, 50}}});
        wait(0.25);
        update(Phase::moved, {{1, c.to}});
        // A swiping touch that moves on swipes no more.
        if (c.swipes) update(Phase::moved, {{1, {c.to.x + 100, c.to.y}}});
        update(Phase::ended, {{1, c.to}});
        wait(1.0);
        const Log log = takeLog();
        // The gesture carries the point where the touch began, 50 doubled to 100, wherever the
        // finger went.
        EXPECT_EQ(std::count(log.begin(), log.end(), "gestureSwipe 8 100 100"), c.swipes ? 1 : 0) << c.to.x;
    }
}

TEST_F(StageTouchesTest, ASwipeInOneInstantHasNoSpeedAndFarPointsSaturate) {
    update(Phase::began, {{1, {50, 50}}});
    update(Phase::moved, {{1, {150, 50}}});
    update(Phase::ended, {{1, {150, 50}}});
    // The start and the move share one timestamp, so 100 points were covered in zero time. The
    // speed has to come out as 0 rather than the result of a division by zero, and not as the
    // initial -1, which would mean no swipe arrived.
    EXPECT_EQ(client_.velocity, 0);
    wait(1.0);
    // Two fingers far beyond the int range tap at the largest whole pixel.
    update(Phase::began, {{1, {1e12, -1e12}}, {2, {1e12, -1e12}}});
    update(Phase::ended, {{1, {1e12, -1e12}}, {2, {1e12, -1e12}}});
    const Log log = takeLog();
    // Doubled, the points are 2e12 and -2e12. Converting such a double to a 32-bit integer is
    // undefined in C++, so each has to be clamped to the nearer limit first.
    EXPECT_EQ(log.back(), "gestureTwoFingerTap 8 2147483647 -2147483648");
}

// A transform of two fingers from their starting points to their current ones.
struct Stroke {
    // The digit names the finger: from0 and to0 belong to the first, from1 and to1 to the second.
    host::ViewPoint from0, from1, to0, to1;
};

CTTransform transformOf(const Stroke& s, host::HostTouches& touches) {
    host::HostTouch* a = touches.change(1, Phase::began, s.from0, 0);
    host::HostTouch* b = touches.change(2, Phase::began, s.from1, 0);
    // The infos are made while the touches are at their starting points, and the locations are
    // moved only afterwards. Swapping these steps would make start and current point the same and
    // leave no gesture to measure.
    const CTTouchInfo first(*a);
    const CTTouchInfo second(*b);
    a->location = s.to0;
    b->location = s.to1;
    CTTransform transform(first, second, 500);
    // Cancelling both fingers lets the next call begin fingers 1 and 2 anew on the same
    // HostTouches.
    touches.change(1, Phase::cancelled, s.to0, 0);
    touches.change(2, Phase::cancelled, s.to1, 0);
    touches.release();
    return transform;
}

TEST(GestureStateTest, TheFirstTransformPastAThresholdNamesTheGesture) {
    struct Case {
        const char* what;
        Stroke stroke;
        int32_t gesture;
    };
    // The spreads widen a gap of 100 to 117 and to 116, so the zoom limit lies between 16 and 17.
    // The turns keep the fingers 400 apart. At 5.9 degrees each finger has travelled about 20.6
    // points, enough for a pan where a drag of 20 is not. The last stroke grows from 400 to about
    // 451 and turns by about 12.8 degrees, so both flags are set, without pan although each finger
    // moved about 54 points.
    const Case cases[] = {
        {"spread by 17", {{100, 100}, {200, 100}, {91, 100}, {208, 100}}, kZoomGesture},
        {"spread by 16", {{100, 100}, {200, 100}, {92, 100}, {208, 100}}, 0},
        {"turn by 7", {{50, 250}, {450, 250}, {51.49, 225.63}, {448.51, 274.37}}, kRotateGesture},
        {"turn by 5.9 (a pan)", {{50, 250}, {450, 250}, {51.06, 229.44}, {448.94, 270.56}}, kPanGesture},
        {"drag by 30 and 25", {{100, 300}, {200, 300}, {130, 300}, {225, 300}}, kPanGesture},
        {"drag by 20", {{100, 300}, {200, 300}, {120, 300}, {220, 300}}, 0},
        {"turn and spread", {{50, 250}, {450, 250}, {30, 200}, {470, 300}}, kZoomGesture | kRotateGesture},
    };
    host::HostTouches touches;
    for (const Case& c : cases) {
        // A fresh state for each stroke, since a recognised gesture stays in force until the next
        // begin.
        CTGestureState state;
        state.begin();
        state.addTransform(transformOf(c.stroke, touches));
        EXPECT_EQ(state.currentGesture(), c.gesture) << c.what;
    }
}

TEST(GestureStateTest, PhasesRunBeginUpdateEndAndValuesAreDifferences) {
    host::HostTouches touches;
    CTGestureState state;
    state.begin();
    float scale = 0;
    uint8_t stage = 0;
    state.addTransform(transformOf({{100, 100}, {200, 100}, {70, 100}, {230, 100}}, touches));
    ASSERT_TRUE(state.hasZoom(scale, stage));
    EXPECT_EQ(stage, lumio::kGestureBegin);
    // The fingers go from 100 apart to 160, a scale of 1.6.
    EXPECT_FLOAT_EQ(scale, 1.6f);
    state.addTransform(transformOf({{100, 100}, {200, 100}, {50, 100}, {250, 100}}, touches));
    ASSERT_TRUE(state.hasZoom(scale, stage));
    EXPECT_EQ(stage, lumio::kGestureUpdate);
    // Both strokes are measured from the same start, so the total is now 2.0. What is sent is 1
    // plus the change since the last transform, 1 + (2.0 - 1.6) = 1.4, and not the ratio 1.25.
    EXPECT_FLOAT_EQ(scale, 1.4f);
    // An update that changed nothing has nothing to send.
    state.addTransform(transformOf({{100, 100}, {200, 100}, {50, 100}, {250, 100}}, touches));
    EXPECT_FALSE(state.hasZoom(scale, stage));
    state.end();
    ASSERT_TRUE(state.hasZoom(scale, stage));
    EXPECT_EQ(stage, lumio::kGestureEnd);
    // The end phase carries a scale of 1, meaning no further change.
    EXPECT_FLOAT_EQ(scale, 1.0f);
    // Once pan is recognised, zoom and rotate are not until the next begin.
    state.begin();
    state.addTransform(transformOf({{100, 300}, {200, 300}, {130, 300}, {225, 300}}, touches));
    // From 100 apart to about 451, with a turn of about 12.8 degrees: far past the zoom and rotate
    // limits, yet the pan recognised first holds.
    state.addTransform(transformOf({{100, 300}, {200, 300}, {30, 200}, {470, 300}}, touches));
    EXPECT_EQ(state.currentGesture(), kPanGesture);
}

TEST(StageCoordinatesTest, FullScreenPointsScaleByTheSmallerWindowToSourceRatio) {
    struct Case {
        host::ViewPoint pixels;
        FullScreenWindow window;
        double x, y;
    };
    // In the first case the landscape flag exchanges the window's sides: 2048 / 480 = 4.27 is less
    // than 1536 / 320 = 4.8, so 1536 pixels become 360. Results may lie beyond the source, as 360
    // and 640 do against a height of 320: nothing is clamped.
    const Case cases[] = {
        // 768 x 1024 points at scale 2 in a landscape orientation: 2048 x 1536 over 480 x 320.
        {{2048, 1536}, {1536, 2048, true}, 480, 360},
        // The same window upright: the scale is 3.2.
        {{1536, 2048}, {1536, 2048, false}, 480, 640},
        {{16, 8}, {1536, 2048, false}, 5, 2},  // 2.5 rounds to the even 2
    };
    for (const Case& c : cases) {
        const host::ViewPoint p = fullScreenSourcePoint(c.pixels, c.window, 480, 320);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

// The letterboxed full-screen frame: a 4:3 source on a 16:9 window is centred, narrower, at full height;
// a wide source on a tall window keeps the width; before system 8 in landscape the exchanged rectangle
// is letterboxed and exchanged back.
TEST(StageCoordinatesTest, TheFullScreenFrameIsLetterboxedToTheSourceAspect) {
    struct Case {
        ViewRect base;
        double windowWidth, windowHeight;
        int32_t sourceWidth, sourceHeight;
        bool exchanged;
        ViewRect frame;
    };
    // In the first case the scale is the smaller of 1024 / 400 = 2.56 and 576 / 300 = 1.92, giving
    // a width of 768 and a margin of (1024 - 768) / 2 = 128. Sizes are rounded before centring,
    // hence (480 - 213) / 2 = 133.5 in the second. The last case shows that the base's own origin
    // survives the exchange: x stays 10 while the margin of 128 lands on y.
    const Case cases[] = {
        {{0, 0, 1024, 576}, 1024, 576, 400, 300, false, {128, 0, 768, 576}},
        {{0, 0, 320, 480}, 320, 480, 480, 320, false, {0, 133.5, 320, 213}},  // 213.33 rounds down
        {{0, 0, 400, 300}, 400, 300, 800, 600, false, {0, 0, 400, 300}},    // the same aspect: unchanged
        // Read as 1024 x 768 over 480 x 320: sx 2.13 < sy 2.4, a height of 683 centred, then exchanged back.
        {{0, 0, 768, 1024}, 1024, 768, 480, 320, true, {42.5, 0, 683, 1024}},
        {{10, 0, 576, 1024}, 1024, 576, 400, 300, true, {10, 128, 576, 768}},
    };
    for (const Case& c : cases) {
        const ViewRect frame =
            letterboxedFullScreenFrame(c.base, c.windowWidth, c.windowHeight, c.sourceWidth, c.sourceHeight, c.exchanged);
        EXPECT_EQ(frame, c.frame) << c.frame.x << " " << c.frame.y << " " << c.frame.width << " " << c.frame.height
                                  << " got " << frame.x << " " << frame.y << " " << frame.width << " " << frame.height;
    }
}

}  // namespace
}  // namespace ios::testing
