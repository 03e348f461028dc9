/*
 * Sends keys to a KeyboardInput through its down, press and up handlers and compares what reaches
 * the recording host. The three calls belong together: a key down leaves a prevented mark for the
 * press that follows it, a count of keys held and a location for the key up. Expected logs are
 * exact and ordered, so they also fix which receiver hears a key first. Where a case depends on
 * the content version or needs a clean count, it builds its own host and input.
 */
#include "player/view/KeyboardInput.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/player/view/KeyFocusTestHost.h"

// No independent tool reproduces this key dispatch; the cases are the dispatch rules' own examples.
namespace lumio::testing {
namespace {

using Names = std::vector<std::string>;

// A character key's number is its char code, while a special key's is an identifier that
// charCode() translates: special 18 gives 9, special 6 gives 127 and special 1 gives 0.
LumioKey characterKey(int32_t character) { return LumioKey(character); }
LumioKey specialKey(int32_t identifier) { return LumioKey(identifier, true, false, false, false, false, false, 0); }

class KeyboardInputTest : public ::testing::Test {
protected:
    // Down, press and up, as the host reports one key.
    void typeKey(LumioKey key) {
        // The press is not told of this result. The KeyboardInput remembers it by itself, so the
        // press is sent here even after a prevented key down.
        bool prevented = false;
        int32_t handled = 0;
        keys.handleKeyDown(key, prevented);
        keys.handleKeyPress(key, false, handled);
        keys.handleKeyUp(key);
    }

    // Declared before keys, which is constructed with a reference to it; members are initialised
    // in the order of their declaration.
    KeyFocusTestHost host;
    KeyboardInput keys{host};
};

TEST_F(KeyboardInputTest, CharCodesFollowTheKeyKind) {
    struct Case {
        LumioKey key;
        int32_t charCode;
    };
    const Case cases[] = {
        {characterKey('a'), 'a'}, {characterKey(233), 233}, {specialKey(6), 127}, {specialKey(8), 8},
        {specialKey(13), 13},     {specialKey(32), 32},     {specialKey(18), 9},  {specialKey(19), 27},
        {specialKey(1), 0},       {specialKey(41), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key.charCode(), c.charCode) << c.key.key;
}

TEST_F(KeyboardInputTest, KeysGoToTheFocusOrTheStageThenToLegacyListeners) {
    // The location travels in the upper 32 bits of the last argument, so 3 shifted by 32 is logged
    // as location 3.
    LumioKey located('q', false, false, false, false, false, false, uint64_t{3} << 32);
    // Starts as true to show that the handler writes the result even when nothing was prevented.
    bool prevented = true;
    keys.handleKeyDown(located, prevented);
    EXPECT_FALSE(prevented);
    // This key has no location of its own; the 3 in its log entry was kept from the key down.
    keys.handleKeyUp(characterKey('q'));
    EXPECT_EQ(host.log, (Names{"keyDown:stage:113:81:3", "clipEvent:64", "Key.onKeyDown", "keyUp:stage:113:81:3:fixed",
                               "clipEvent:128", "Key.onKeyUp"}))
        << "key up carries the key-down location";
    EXPECT_EQ(host.spans, (Names{".player.key.down", ".player.key.up"}));

    SObject* box = host.sprite("box", 0, 0);
    host.focus->setFocus(box, false, FocusReason::Script);
    host.log.clear();
    bool ignored = false;
    keys.handleKeyDown(specialKey(1), ignored);
    // An arrow-like key without a character still reports: its char code is 0 and its key code 37.
    // The focused box is now the target in place of the stage.
    EXPECT_EQ(host.log.front(), "keyDown:box:0:37:0");
    EXPECT_TRUE(host.keyRecord.flag8) << "set while the key is down";
    keys.handleKeyUp(specialKey(1));
    EXPECT_FALSE(host.keyRecord.flag8);
}

TEST_F(KeyboardInputTest, APreventedKeyDownSuppressesThePressUnlessForced) {
    host.sprite("box", 0, 0);
    host.focus->setFocus(host.stageRoot()->firstChild(), false, FocusReason::Script);
    host.prevent.insert("keyDown");
    // The first round is suppressed and the second is forced through. Both presses use up the
    // prevented mark, so it can't silence a later key that was not prevented.
    for (bool force : {false, true}) {
        host.log.clear();
        LumioKey key = characterKey('x');
        bool prevented = false;
        int32_t handled = 0;
        keys.handleKeyDown(key, prevented);
        EXPECT_TRUE(prevented);
        keys.handleKeyPress(key, force, handled);
        EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "textInput:box:120"), force ? 1 : 0) << force;
        EXPECT_FALSE(keys.keyDownPrevented());
    }
}

TEST_F(KeyboardInputTest, EscapeInFullScreenLeavesFullScreenOnly) {
    host.fullScreen = true;
    LumioKey escape = specialKey(19);
    int32_t handled = 0;
    // The press is taken before any script entry is run, which is why there is neither a span nor
    // a text event.
    EXPECT_TRUE(keys.handleKeyPress(escape, false, handled));
    EXPECT_EQ(host.log, (Names{"leaveFullScreen"}));
    EXPECT_TRUE(host.spans.empty());
}

TEST_F(KeyboardInputTest, AnUnpairedKeyUpIsDroppedFromVersion8) {
    struct Case {
        int32_t version;
        bool delivered;
        int32_t keysDownAfter;
    };
    // With no key down before it, the key up finds a count of 0. Version 8 drops it and leaves the
    // count alone; version 7 delivers it and counts down to -1, as the count is not held at zero.
    for (const Case c : {Case{8, false, 0}, Case{7, true, -1}}) {
        KeyFocusTestHost h;
        KeyboardInput k(h);
        h.version = c.version;
        k.handleKeyUp(characterKey('a'));
        EXPECT_EQ(!h.log.empty(), c.delivered) << c.version;
        EXPECT_EQ(k.keysDown(), c.keysDownAfter) << c.version;
    }
}

TEST_F(KeyboardInputTest, OnlyTheEnterKeyDownCountsAsUserInitiatedButEveryKeyUp) {
    bool prevented = false;
    keys.handleKeyDown(characterKey('a'), prevented);
    keys.handleKeyDown(characterKey(13), prevented);
    keys.handleKeyUp(characterKey('a'));
    // Each handler call sets the mark for its dispatch and clears it afterwards, so three calls
    // leave three pairs: the key down of 'a' is false, Enter's is true, and the key up of 'a' is
    // true.
    EXPECT_EQ(host.userInitiated, (std::vector<bool>{false, false, true, false, true, false}));
}

TEST_F(KeyboardInputTest, TypingGoesToAFocusedObjectAsTextInput) {
    host.sprite("box", 0, 0);
    host.focus->setFocus(host.stageRoot()->firstChild(), false, FocusReason::Script);
    host.log.clear();
    typeKey(characterKey('a'));
    EXPECT_EQ(host.log, (Names{"keyDown:box:97:65:0", "clipEvent:64", "Key.onKeyDown", "textInput:box:97",
                               "keyUp:box:97:65:0:fixed", "clipEvent:128", "Key.onKeyUp"}));

    struct Case {
        LumioKey key;
        // Whether the press logs one event, and next to it what handleKeyPress returns. The two
        // are independent: special key 1 logs nothing and yet returns true.
        bool sent;
        bool result;
    };
    LumioKey modified('a', false, false, false, false, true, false, 0);
    const Case cases[] = {
        {specialKey(13), true, false},                                  // Enter and Space are typed
        {specialKey(32), true, false},   {specialKey(1), false, true},  // other special keys only report
        {specialKey(77), false, false},  {modified, false, false},      // modified keys are not typed
        {characterKey(0), false, false},
    };
    for (Case c : cases) {
        host.log.clear();
        int32_t handled = 0;
        EXPECT_EQ(keys.handleKeyPress(c.key, false, handled), c.result) << c.key.key;
        EXPECT_EQ(host.log.size(), c.sent ? 1u : 0u) << c.key.key;
    }
    // Below version 10 an interactive object gets no textInput.
    host.version = 9;
    // The same 'a' that was typed at version 10 now leaves the log empty, so the version is read
    // at the press and not when the input was made.
    host.log.clear();
    LumioKey a = characterKey('a');
    int32_t handled = 0;
    keys.handleKeyPress(a, false, handled);
    EXPECT_TRUE(host.log.empty());
}

TEST_F(KeyboardInputTest, TabAndShiftTabMoveTheFocus) {
    host.sprite("a", 0, 0);
    host.sprite("b", 0, 20);
    std::vector<std::string> focused;
    LumioKey shiftTab(18, true, true, false, false, false, false, 0);
    // From no focus the first Tab lands on a, the second moves on to b, and Shift+Tab returns to
    // a.
    for (const LumioKey& key : {specialKey(18), specialKey(18), shiftTab}) {
        typeKey(key);
        focused.push_back(host.focusName(host.focus->keyboardFocus()));
    }
    EXPECT_EQ(focused, (Names{"a", "b", "a"}));
    // The key focus change carries the tab key's code.
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), "keyFocusChange:a>b:9"), host.log.end());
}

TEST_F(KeyboardInputTest, PasteOpensTheClipboardForItsDispatchAndSuppressesTextInput) {
    host.sprite("box", 0, 0);
    host.focus->setFocus(host.stageRoot()->firstChild(), false, FocusReason::Script);
    host.log.clear();
    LumioKey paste = specialKey(11);
    int32_t handled = 0;
    EXPECT_FALSE(keys.handleKeyPress(paste, false, handled));
    EXPECT_EQ(host.log, (Names{"paste:box"}));
    // The deadline is the fixed clock plus the read window, 1000 + 15000, set for the dispatch;
    // the -1 after it closes the clipboard again.
    EXPECT_EQ(host.clipboardDeadlines, (std::vector<int32_t>{16000, -1}));
    // A command taken by content ends the press.
    host.prevent.insert("copy");
    // The paste above was not prevented and returned false; the prevented copy returns true, which
    // tells the caller that the key is used up.
    LumioKey copy = specialKey(10);
    EXPECT_TRUE(keys.handleKeyPress(copy, false, handled));
}

TEST_F(KeyboardInputTest, EnterInAnUnchangedFieldRaisesChangeFromVersion9) {
    struct Case {
        int32_t version;
        TextFieldKeyOutcome outcome;
        int32_t key;
        Names expected;
    };
    // The outcome gives whether the field took the key, then whether its text changed. A changed
    // text updates the bound variable before the change event, already at version 8. Enter without
    // a change raises the event from version 9 but leaves the variable alone, and a key not taken
    // raises nothing more.
    const Case cases[] = {
        {9, {true, false}, 13, {"typed:field:13", "change:field"}},
        {8, {true, false}, 13, {"typed:field:13"}},
        {8, {true, true}, 'x', {"typed:field:120", "boundVariable:field", "change:field"}},
        {10, {false, false}, 'x', {"typed:field:120"}},
    };
    for (const Case& c : cases) {
        KeyFocusTestHost h;
        KeyboardInput k(h);
        h.version = c.version;
        h.fieldOutcome = c.outcome;
        SObject* field = h.child(h.stageRoot(), "field", CharacterKind::EditText, SRECT{0, 10, 0, 10});
        h.focus->setFocus(field, false, FocusReason::Script);
        // Focusing the field was logged as well, and the comparison below is with the whole log.
        h.log.clear();
        LumioKey key = characterKey(c.key);
        int32_t handled = 0;
        EXPECT_EQ(k.handleKeyPress(key, false, handled), c.outcome.taken) << c.version << " " << c.key;
        EXPECT_EQ(h.log, c.expected) << c.version << " " << c.key;
    }
}

TEST_F(KeyboardInputTest, APausedPlayerTakesNoKeys) {
    host.paused = true;
    bool prevented = false;
    EXPECT_FALSE(keys.handleKeyDown(characterKey('a'), prevented));
    // A refused key down is reported as prevented, though no content saw it, so the caller needs
    // to look at both results.
    EXPECT_TRUE(prevented);
    LumioKey a = characterKey('a');
    int32_t handled = 0;
    EXPECT_FALSE(keys.handleKeyPress(a, false, handled));
    EXPECT_TRUE(host.log.empty());
    // The count matters beyond the pause, since from version 8 a key up without a counted key down
    // is dropped.
    EXPECT_EQ(keys.keysDown(), 1) << "the key down still counts";
}

}  // namespace
}  // namespace lumio::testing
