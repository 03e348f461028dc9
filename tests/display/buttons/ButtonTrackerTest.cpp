/*
 * Drives ButtonTracker with pointer samples and compares what it asks of its host. A sample is a
 * node or null, a pressed flag and a pointer number; the tracker turns it into state changes and
 * transitions, which RecordingTrackingHost writes to one log in the order they arrive. The host's
 * sets and version steer the tracker's decisions, and tests change them between updates to model
 * buttons that are disabled or torn down while tracked.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "display/buttons/ButtonTracker.h"

namespace lumio {
namespace {

// Stand-ins for buttons: the tracker only compares and hands back node addresses.
struct TrackerTestNodes {
    // No SObject is ever built here: the blocks only supply three distinct, aligned addresses, so
    // nothing may read through the pointers that node() returns.
    alignas(16) unsigned char storage[3][16]{};
    SObject* node(int i) { return reinterpret_cast<SObject*>(storage[i]); }
};

// Records what the tracker asks the stage to do, as "state:N" and "t:N" entries.
class RecordingTrackingHost : public ButtonTrackingHost {
public:
    bool canTrack() override { return true; }
    // The sets name the exceptions: with all of them empty, each button is enabled, live and not a
    // menu button.
    bool buttonEnabled(SObject& node) override { return disabled.count(&node) == 0; }
    bool tracksAsMenu(SObject& node) override { return menus.count(&node) != 0; }
    int32_t contentVersion() override { return version; }
    // States and transitions share one log, so a test also catches a transition that runs before
    // its state is set.
    void setButtonState(SObject& /*node*/, int32_t state) override { log.push_back("state:" + std::to_string(state)); }
    void runButtonTransition(SObject& /*node*/, ButtonTransition t) override {
        log.push_back("t:" + std::to_string(static_cast<int>(t)));
    }
    bool isLive(SObject& node) override { return tornDown.count(&node) == 0; }

    std::set<SObject*> disabled, menus, tornDown;
    int32_t version = 10;
    std::vector<std::string> log;
};

struct PointerStep {
    int target;  // node index, -1 for none
    bool down;
};

TEST(ButtonTrackerTest, PointerSequencesRunTransitionsInOrder) {
    struct Case {
        const char* what;
        std::vector<PointerStep> steps;
        std::vector<std::string> log;
        int32_t finalState;
        bool menu = false;
    };
    // State 2 means the pointer is over the button, 3 pressed on it, 4 pressed but dragged off,
    // and 1 idle. When the pointer moves straight to another button, the old one is left first
    // (state:1, t:1) and the new one entered after it (state:2, t:0).
    const Case cases[] = {
        {"press and release over a button", {{0, false}, {0, true}, {0, false}},
         {"state:2", "t:0", "state:3", "t:2", "state:2", "t:3"}, kButtonOver},
        {"drag out and release outside", {{0, false}, {0, true}, {-1, true}, {-1, false}},
         {"state:2", "t:0", "state:3", "t:2", "state:4", "t:4", "state:1", "t:6"}, kButtonIdle},
        {"drag out and back in", {{0, false}, {0, true}, {-1, true}, {0, true}},
         {"state:2", "t:0", "state:3", "t:2", "state:4", "t:4", "state:3", "t:5"}, kButtonDown},
        {"moving straight from one button to another", {{0, false}, {1, false}},
         {"state:2", "t:0", "state:1", "t:1", "state:2", "t:0"}, kButtonOver},
        {"a press carried onto a plain button is not taken", {{-1, true}, {0, true}}, {}, kButtonIdle},
        {"a press carried onto a menu button is", {{-1, true}, {0, true}, {1, true}},
         {"state:3", "t:7", "state:1", "t:8", "state:3", "t:7"}, kButtonDown, true},
    };
    for (const Case& c : cases) {
        // The tracker remembers its button and state between updates, so each case starts with a
        // fresh tracker and an empty log.
        TrackerTestNodes nodes;
        RecordingTrackingHost host;
        if (c.menu) host.menus = {nodes.node(0), nodes.node(1)};
        ButtonTracker tracker(host);
        for (const PointerStep& step : c.steps) tracker.update(step.target < 0 ? nullptr : nodes.node(step.target), step.down, 0);
        EXPECT_EQ(host.log, c.log) << c.what;
        EXPECT_EQ(tracker.state(0), c.finalState) << c.what;
    }
}

TEST(ButtonTrackerTest, ADisabledButtonStaysIdleAndRunsNothing) {
    TrackerTestNodes nodes;
    RecordingTrackingHost host;
    host.disabled = {nodes.node(0)};
    ButtonTracker tracker(host);
    EXPECT_FALSE(tracker.update(nodes.node(0), false, 0));
    EXPECT_FALSE(tracker.update(nodes.node(0), true, 0));
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(tracker.state(0), kButtonIdle);
    // Disabled while tracked: the next transition leaves it in state 1.
    host.disabled.clear();
    // The button is entered while still enabled, so that the channel already holds it when it is
    // disabled on the next line.
    tracker.update(nodes.node(0), false, 0);
    host.disabled = {nodes.node(0)};
    host.log.clear();
    // Although a press is asked for, the log gets state:1 and no transition entry, and the channel
    // lets go of the button.
    tracker.setTracked(*nodes.node(0), ButtonTransition::OverUpToOverDown, 0);
    EXPECT_EQ(host.log, std::vector<std::string>{"state:1"});
    EXPECT_EQ(tracker.tracked(0), nullptr);
}

TEST(ButtonTrackerTest, TwoPointersOverOneButtonShareIt) {
    struct Case {
        int32_t version;
        std::vector<std::string> secondChannelLog;
        int secondChannel;  // the channel the second pointer's updates land on
    };
    const Case cases[] = {
        // Version 9 and later: the second pointer's enter and leave change nothing.
        {10, {}, 1},
        // Up to version 8 there is one channel: the second pointer is the first one.
        {8, {"state:3", "t:2"}, 0},
    };
    for (const Case& c : cases) {
        TrackerTestNodes nodes;
        RecordingTrackingHost host;
        host.version = c.version;
        ButtonTracker tracker(host);
        tracker.update(nodes.node(0), false, 0);
        host.log.clear();
        // In version 8 the second pointer presses, so that its effect shows on the shared channel
        // as an ordinary press of the tracked button (state:3, t:2). In version 10 it just hovers.
        tracker.update(nodes.node(0), c.version > 8 ? false : true, 1);
        // The leave is sent for version 10 alone. With a single channel it would take the first
        // pointer off the button, and the check on tracked(0) below would fail.
        if (c.version > 8) tracker.update(nullptr, false, 1);
        EXPECT_EQ(host.log, c.secondChannelLog) << c.version;
        EXPECT_EQ(tracker.tracked(0), nodes.node(0)) << c.version;
    }
}

TEST(ButtonTrackerTest, ATornDownButtonIsNotHandedOutBeforeTheNextUpdate) {
    TrackerTestNodes nodes;
    RecordingTrackingHost host;
    ButtonTracker tracker(host);
    tracker.update(nodes.node(0), false, 0);
    ASSERT_EQ(tracker.liveTracked(0), nodes.node(0));
    // No update follows the teardown, so the two getters have to disagree: tracked() returns what
    // the channel holds, while liveTracked() also heeds the host's isLive().
    host.tornDown = {nodes.node(0)};
    // The channel still holds it for the collector until the next update drops it.
    EXPECT_EQ(tracker.tracked(0), nodes.node(0));
    EXPECT_EQ(tracker.liveTracked(0), nullptr);
}

TEST(ButtonTrackerTest, AButtonTornDownWhileTrackedLeavesItsChannelIdle) {
    TrackerTestNodes nodes;
    RecordingTrackingHost host;
    ButtonTracker tracker(host);
    tracker.update(nodes.node(0), true, 0);
    host.tornDown = {nodes.node(0)};
    host.log.clear();
    // Neither a release over it nor one outside it runs; the next button is entered as from idle.
    EXPECT_FALSE(tracker.update(nullptr, false, 0));
    EXPECT_EQ(tracker.tracked(0), nullptr);
    EXPECT_EQ(tracker.state(0), kButtonIdle);
    EXPECT_TRUE(host.log.empty());
    EXPECT_TRUE(tracker.update(nodes.node(1), false, 0));
    // A leave of the old button would show here as state:1 and t:1 ahead of these entries.
    EXPECT_EQ(host.log, (std::vector<std::string>{"state:2", "t:0"}));
}

TEST(ButtonTrackerTest, TransitionTableGivesStatesEventsLabelsAndSounds) {
    struct Case {
        ButtonTransition t;
        int32_t state;
        uint32_t event;
        std::string label;
        int32_t sound;
    };
    // Event and sound belong to the transition, not to the state it ends in: the first two rows
    // both end in state 2 but differ in both. States 2 and 4 share the label "_over", so a label
    // does not identify a state.
    const Case cases[] = {
        {ButtonTransition::IdleToOverUp, 2, 0x2000, "_over", 1},
        {ButtonTransition::OverDownToOverUp, 2, 0x800, "_over", 3},
        {ButtonTransition::OverDownToOutDown, 4, 0x10000, "_over", -1},
        {ButtonTransition::OutDownToIdle, 1, 0x1000, "_up", 0},
        {ButtonTransition::IdleToOverDown, 3, 0x8000, "_down", 1},
    };
    for (const Case& c : cases) {
        const ButtonTransitionInfo& info = buttonTransitionInfo(c.t);
        EXPECT_EQ(info.newState, c.state);
        EXPECT_EQ(info.clipEventBit, c.event);
        EXPECT_EQ(info.frameLabel, c.label);
        EXPECT_EQ(info.soundEntry, c.sound);
    }
}

}  // namespace
}  // namespace lumio
