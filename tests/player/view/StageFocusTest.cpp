/*
 * Drives StageFocus through a host double: objects are placed as rectangles, the focus is moved by
 * tab, arrows, pointer or direct calls, and the host's log shows which events were raised and in
 * what order. Settings on the host, such as its content version and the set of prevented events,
 * decide whether a change is asked about and whether it goes through. The tab focus and the
 * keyboard focus are separate fields that usually move together, so many cases read both. Tests
 * that compare events after a set-up step clear the log first.
 */
#include "player/view/StageFocus.h"

#include <gtest/gtest.h>

#include "tests/player/view/KeyFocusTestHost.h"

// No independent tool reproduces these focus rules; the cases below are the rules' own examples.
namespace lumio::testing {
namespace {

using Names = std::vector<std::string>;

class StageFocusTest : public ::testing::Test {
protected:
    KeyFocusTestHost host;
    // Bound to an object the host holds, so host must stay declared above it: members are
    // initialised in declaration order.
    StageFocus& focus = *host.focus;
};

TEST_F(StageFocusTest, BuildsTheTabOrderByPositionOrByExplicitIndex) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; all they change
        // is the host they are given.
        void (*arrange)(KeyFocusTestHost&);
        Names expected;
    };
    const Case cases[] = {
        {"position: two times ymin plus xmin / 3; a row lower but 7 pixels left comes first",
         [](KeyFocusTestHost& h) {
             // By the rule, right gets 2 x 10 + 9 / 3 = 23, lowerLeft 2 x 11 + 2 / 3, which is
             // below 23, and below 2 x 40 = 80.
             h.sprite("right", 9, 10);
             h.sprite("lowerLeft", 2, 11);
             h.sprite("below", 0, 40);
         },
         {"lowerLeft", "right", "below"}},
        {"equal keys keep the traversal order",
         [](KeyFocusTestHost& h) {
             // Both keys are 23: 2 x 10 + 9 / 3 and 2 x 11 + 3 / 3. Only the order of adding is
             // left to decide.
             h.sprite("first", 9, 10);
             h.sprite("second", 3, 11);
         },
         {"first", "second"}},
        {"one explicit index drops every object without one, before and after it",
         [](KeyFocusTestHost& h) {
             // By position this one would lead with key 0. It is met before any index is known, so
             // it has to be dropped afterwards, while plainAfter must not get in at all. Index 2
             // then puts early before late although it lies lower, at 90 against 50.
             h.sprite("plainBefore", 0, 0);
             h.sprite("late", 0, 50)->setTabIndex(7);
             h.sprite("early", 0, 90)->setTabIndex(2);
             h.sprite("plainAfter", 0, 5);
         },
         {"early", "late"}},
        {"sprites need tabEnabled or an index; buttons take part unless tabEnabled is false",
         [](KeyFocusTestHost& h) {
             // child() gives no tabEnabled setting, so this sprite stays out, whereas objects from
             // sprite() take part without an index.
             h.child(h.stageRoot(), "plainSprite", CharacterKind::Sprite, SRECT{0, 10, 0, 10});
             h.child(h.stageRoot(), "button", CharacterKind::Button, SRECT{0, 10, 20, 30});
             SObject* off = h.child(h.stageRoot(), "offButton", CharacterKind::Button, SRECT{0, 10, 30, 40});
             // An explicit false differs from no entry: the button above has none and takes part.
             h.tabEnabledSettings[off] = false;
             h.child(h.stageRoot(), "field", CharacterKind::EditText, SRECT{0, 10, 40, 50});
             h.child(h.stageRoot(), "shape", CharacterKind::Shape, SRECT{0, 10, 50, 60});
         },
         {"button", "field"}},
        {"invisible objects, closed containers and button contents stay out",
         [](KeyFocusTestHost& h) {
             h.sprite("hidden", 0, 0)->clear(SObjectFlag::Visible);
             // The container has no tabEnabled setting and is not listed itself, but its children
             // are still searched, so inner is found.
             SObject* open = h.child(h.stageRoot(), "open", CharacterKind::Sprite, SRECT{0, 100, 10, 100});
             SObject* inner = h.child(open, "inner", CharacterKind::Sprite, SRECT{0, 10, 10, 20});
             h.tabEnabledSettings[inner] = true;
             // Closing a container shuts out its children only; closed keeps its own place in the
             // order. The same goes for the button below and the sprite inside it.
             SObject* closed = h.sprite("closed", 0, 30);
             h.closedContainers.insert(closed);
             h.tabEnabledSettings[h.child(closed, "shut", CharacterKind::Sprite, SRECT{0, 5, 31, 35})] = true;
             SObject* button = h.child(h.stageRoot(), "button", CharacterKind::Button, SRECT{0, 10, 60, 70});
             h.tabEnabledSettings[h.child(button, "inButton", CharacterKind::Sprite, SRECT{0, 5, 61, 65})] = true;
         },
         {"inner", "closed", "button"}},
    };
    for (const Case& c : cases) {
        // A host of its own for each case, so objects from earlier rows do not pile up in the
        // order.
        KeyFocusTestHost h;
        c.arrange(h);
        EXPECT_EQ(h.names(h.focus->buildTabOrder()), c.expected) << c.what;
    }
}

TEST_F(StageFocusTest, ExplicitKeysAreRenumberedInOrder) {
    // Both objects share one position, so the index alone orders them: a with 5 comes first and
    // gets key 0, b with 40 gets key 1.
    host.sprite("b", 0, 0)->setTabIndex(40);
    host.sprite("a", 0, 0)->setTabIndex(5);
    std::vector<int32_t> keys;
    for (const TabEntry& e : focus.buildTabOrder()) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<int32_t>{0, 1}));
}

TEST_F(StageFocusTest, TabWalksTheOrderAndWrapsOrReportsTheWrap) {
    host.sprite("a", 0, 0);
    host.sprite("b", 0, 20);
    host.sprite("c", 0, 40);
    Names forward;
    // Four steps over three objects: the first one, with no focus yet, takes a, and the fourth
    // wraps from c to a.
    for (int i = 0; i < 4; ++i) {
        focus.tabNavigate(false);
        forward.push_back(host.focusName(focus.tabFocus()));
    }
    EXPECT_EQ(forward, (Names{"a", "b", "c", "a"}));
    Names backward;
    // Starts from a, so the first step back wraps to c.
    for (int i = 0; i < 2; ++i) {
        focus.tabNavigate(true);
        backward.push_back(host.focusName(focus.tabFocus()));
    }
    EXPECT_EQ(backward, (Names{"c", "b"}));

    // With wrap reporting, moving past either end reports the direction and keeps the focus.
    focus.tabNavigate(false);
    // Neither direction reports 7, so a call that left the value alone would show up. The focus is
    // on c here, the last in the order.
    int32_t wrap = 7;
    focus.tabNavigate(false, &wrap);
    EXPECT_EQ(wrap, 1);
    EXPECT_EQ(host.focusName(focus.tabFocus()), "c");
    // Two steps without reporting go from c over b to a; the third, from the first object, is the
    // one that reports.
    focus.tabNavigate(true);
    focus.tabNavigate(true);
    focus.tabNavigate(true, &wrap);
    EXPECT_EQ(wrap, -1);
    EXPECT_EQ(host.focusName(focus.tabFocus()), "a");
}

TEST_F(StageFocusTest, AnEmptyOrderClearsTheFocusAndReportsTheWrap) {
    int32_t wrap = 0;
    // With no object to land on, the direction alone decides the report: backward gives -1.
    focus.tabNavigate(true, &wrap);
    EXPECT_EQ(wrap, -1);
    EXPECT_EQ(focus.tabFocus(), nullptr);
}

TEST_F(StageFocusTest, TabRaisesKeyFocusChangeThenFocusOutThenFocusIn) {
    host.sprite("a", 0, 0);
    host.sprite("b", 0, 20);
    // This record shows up as the 9 at the end of the logged question; tests that set no record
    // log 0 there.
    host.keyRecord = LumioKey::shellSpecial(18);
    focus.tabNavigate(false);
    EXPECT_EQ(host.log, (Names{"focusIn:a"})) << "nothing had the focus to be asked";
    host.log.clear();
    focus.tabNavigate(false);
    EXPECT_EQ(host.log, (Names{"keyFocusChange:a>b:9", "focusOut:a", "focusIn:b"}));
    EXPECT_EQ(host.focusName(focus.keyboardFocus()), "b");
    // The rectangle follows the focus: b was placed at (0, 20) with size 10, written as xmin,
    // xmax, ymin, ymax.
    EXPECT_EQ(focus.tabFocusRect(), (SRECT{0, 10, 20, 30}));
    EXPECT_EQ(host.pointerState, -1);
}

TEST_F(StageFocusTest, APreventedFocusChangeKeepsEveryFocusField) {
    host.sprite("a", 0, 0);
    host.sprite("b", 0, 20);
    host.sprite("c", 0, 40);
    focus.tabNavigate(false);
    host.prevent.insert("keyFocusChange");
    host.log.clear();
    // As each refusal leaves the focus on a, both steps start there: forward asks for b, backward
    // wraps and asks for c. The arrow down then asks for b again.
    for (bool backward : {false, true}) focus.tabNavigate(backward);
    focus.moveFocus(FocusDirection::Down);
    EXPECT_EQ(host.log, (Names{"keyFocusChange:a>b:0", "keyFocusChange:a>c:0", "keyFocusChange:a>b:0"}));
    EXPECT_EQ(host.focusName(focus.tabFocus()), "a");
    EXPECT_EQ(host.focusName(focus.keyboardFocus()), "a");
    EXPECT_EQ(focus.tabFocusRect(), (SRECT{0, 10, 0, 10}));
}

TEST_F(StageFocusTest, ContentBeforeVersion9IsNotAsked) {
    host.version = 8;
    host.sprite("a", 0, 0);
    host.sprite("b", 0, 20);
    // Would stop the second tab if the question were put, so reaching b shows that version 8
    // content is not asked.
    host.prevent.insert("keyFocusChange");
    focus.tabNavigate(false);
    focus.tabNavigate(false);
    EXPECT_EQ(host.focusName(focus.tabFocus()), "b");
    EXPECT_EQ(host.log, (Names{"focusIn:a", "focusOut:a", "focusIn:b"}));
}

TEST_F(StageFocusTest, ArrowsPreferAnObjectOverlappingAcrossTheDirection) {
    struct Case {
        FocusDirection direction;
        const char* expected;
    };
    // From the centre: "near" lies diagonally close, "far" lies straight on in each direction.
    host.sprite("centre", 100, 100, 20);
    // The centre spans 100 to 120 both ways. upNear is only 5 above it but spans x 125 to 135,
    // outside that range; upFar is 60 above and spans x 100 to 120, so it wins.
    host.sprite("upNear", 125, 85, 10);
    host.sprite("upFar", 100, 20, 20);
    host.sprite("downNear", 80, 125, 10);
    // A partial overlap is enough: x 105 to 125 shares 105 to 120 with the centre.
    host.sprite("downFar", 105, 200, 20);
    host.sprite("rightNear", 125, 125, 10);
    host.sprite("rightFar", 200, 100, 20);
    host.sprite("leftNear", 85, 75, 10);
    host.sprite("leftFar", 20, 105, 10);
    const Case cases[] = {
        {FocusDirection::Up, "upFar"},
        {FocusDirection::Down, "downFar"},
        {FocusDirection::Right, "rightFar"},
        {FocusDirection::Left, "leftFar"},
    };
    SObject* centre = host.stageRoot()->firstChild();
    for (const Case& c : cases) {
        // Each move leaves the focus on its target, so it has to be put back on the centre before
        // the next direction.
        focus.setFocusObject(centre, FocusReason::Key);
        focus.moveFocus(c.direction);
        EXPECT_EQ(host.focusName(focus.tabFocus()), c.expected) << static_cast<int>(c.direction);
    }
}

TEST_F(StageFocusTest, ArrowsTakeTheNearestWhenNothingOverlaps) {
    host.sprite("from", 0, 0);
    // Neither candidate shares any of the y range 0 to 10 with from, so distance decides:
    // nearRight starts 20 to the right of its edge, farRight 90.
    host.sprite("farRight", 100, 40);
    host.sprite("nearRight", 30, 40);
    focus.setFocusObject(host.stageRoot()->firstChild(), FocusReason::Key);
    focus.moveFocus(FocusDirection::Right);
    EXPECT_EQ(host.focusName(focus.tabFocus()), "nearRight");
    // Nothing further down: the focus stays.
    focus.moveFocus(FocusDirection::Down);
    // farRight covers the same y range, 40 to 50, so it does not count as lower.
    EXPECT_EQ(host.focusName(focus.tabFocus()), "nearRight");
}

TEST_F(StageFocusTest, ActivationPressesAndClicksOnlyButtons) {
    SObject* plain = host.sprite("plain", 0, 0);
    SObject* button = host.sprite("button", 0, 20);
    host.buttonModeSprites.insert(button);
    focus.setFocusObject(plain, FocusReason::Key);
    // Having the focus is not enough: a sprite that is not in button mode answers false.
    EXPECT_FALSE(focus.activateFocus());
    focus.setFocusObject(button, FocusReason::Key);
    // Drops the focus events of the set-up, so the click is all that activation itself adds.
    host.log.clear();
    EXPECT_TRUE(focus.activateFocus());
    EXPECT_EQ(host.log, (Names{"click:button"}));
    EXPECT_EQ(host.pointerState, -1);
}

TEST_F(StageFocusTest, AMovedObjectIsFoundAgainByItsRectangle) {
    SObject* a = host.sprite("a", 0, 0);
    SObject* b = host.sprite("b", 0, 20);
    focus.setFocusObject(a, FocusReason::Key);
    // The rectangle now belongs to b (within the tolerance): the focus follows it.
    a->drawnBounds = SRECT{50, 60, 50, 60};
    // Every edge is at most 1 away from the remembered {0, 10, 0, 10}, while a has moved 50 away.
    b->drawnBounds = SRECT{1, 11, 1, 10};
    focus.syncFocusWithRect();
    EXPECT_EQ(host.focusName(focus.tabFocus()), "b");
    // Nothing matches: the focus moves on from the keyboard focus (still a, now at 50, 50) to b.
    b->drawnBounds = SRECT{300, 310, 300, 310};
    focus.syncFocusWithRect();
    EXPECT_EQ(host.focusName(focus.tabFocus()), "b");
}

TEST_F(StageFocusTest, DeactivationSavesAndClearsTheFocus) {
    SObject* a = host.sprite("a", 0, 0);
    focus.setFocusObject(a, FocusReason::Key);
    focus.saveAndClearForDeactivation();
    EXPECT_EQ(focus.tabFocus(), nullptr);
    EXPECT_EQ(focus.keyboardFocus(), nullptr);
    // The saved fields are separate from the live ones and still hold a and its rectangle after
    // both live fields are null.
    EXPECT_EQ(focus.savedTabFocus(), a);
    EXPECT_EQ(focus.savedTabFocusRect(), (SRECT{0, 10, 0, 10}));
}

TEST_F(StageFocusTest, AContentResetForgetsEveryFocusWithoutEvents) {
    SObject* a = host.sprite("a", 0, 0);
    focus.setFocusObject(a, FocusReason::Key);
    // Fills the saved focus too; without this the check that it is forgotten would pass with
    // nothing to forget.
    focus.saveTabFocus();
    host.log.clear();
    focus.forgetAll();
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(focus.keyboardFocus(), nullptr);
    EXPECT_EQ(focus.tabFocus(), nullptr);
    EXPECT_EQ(focus.savedTabFocus(), nullptr);
    EXPECT_TRUE(focus.tabFocusRect().isEmpty());
    // The next tab starts the order again.
    focus.tabNavigate(false);
    // No question and no focusOut come first, just as when nothing has ever had the focus.
    EXPECT_EQ(host.log, (Names{"focusIn:a"}));
}

TEST_F(StageFocusTest, AFieldTakingThePointerFocusAsksContentFirst) {
    SObject* a = host.sprite("a", 0, 0);
    SObject* field = host.child(host.stageRoot(), "field", CharacterKind::EditText, SRECT{0, 10, 20, 30});
    focus.setFocusObject(a, FocusReason::Key);
    host.log.clear();
    host.prevent.insert("mouseFocusChange");
    // The refusal comes before either focus event: a gets no focusOut and keeps the keyboard
    // focus.
    focus.setFocus(field, true, FocusReason::Pointer);
    EXPECT_EQ(host.log, (Names{"mouseFocusChange:a>field:0"}));
    EXPECT_EQ(host.focusName(focus.keyboardFocus()), "a");
    host.prevent.clear();
    host.log.clear();
    // The same request again: the earlier refusal left a in focus, so the question is repeated and
    // now both events follow it.
    focus.setFocus(field, true, FocusReason::Pointer);
    EXPECT_EQ(host.log, (Names{"mouseFocusChange:a>field:0", "focusOut:a", "focusIn:field"}));
}

TEST_F(StageFocusTest, ATornDownFocusCountsAsAbsent) {
    SObject* a = host.sprite("a", 0, 0);
    focus.setFocusObject(a, FocusReason::Key);
    // The test makes no call on the focus here; the teardown alone must make both getters answer
    // null.
    a->teardown();
    EXPECT_EQ(focus.tabFocus(), nullptr);
    EXPECT_EQ(focus.keyboardFocus(), nullptr);
}

}  // namespace
}  // namespace lumio::testing
