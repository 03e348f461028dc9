// "Selection" over the player's focus: indexes of the focused text field, the focused object's path,
// moving the focus by target path by movie version, and bad arguments.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/core/CorePlayer.h"
#include "player/legacy/natives/LegacyNativeClassTable.h"
#include "player/legacy/natives/LegacySelectionNatives.h"
#include "tests/player/legacy/LegacyFocusFixture.h"

namespace lumio {
namespace {

constexpr uint16_t kEditText = 5;
constexpr uint16_t kFieldBox = 6;
constexpr uint16_t kDefineEditText = 37;
constexpr uint16_t kButton = 8;
constexpr uint16_t kDefineButton2 = 34;

class LegacySelectionNativesTest : public testing::LegacyFocusFixture {
protected:
    // A movie of the version: clips "a" (holding "b") and "c" as the stage fixture places them, a
    // clip "box" holding the text field "inner", and a text field "t".
    static std::vector<uint8_t> fieldsMovie(uint8_t version) {
        testing::MovieBuilder inner(version, false);
        inner.place(kEditText, 1, "inner").showFrame();
        const std::vector<uint8_t> innerBytes = inner.bytes();
        // A sprite's body: its id, one frame, its tags (after the 13-byte file header) and End.
        std::vector<uint8_t> box = {kFieldBox, 0, 1, 0};
        box.insert(box.end(), innerBytes.begin() + 13, innerBytes.end());
        testing::MovieBuilder movie(version, false);
        // A text field of no bounds, no flags and no variable.
        movie.defineSprite(kEmptySprite).tag(kDefineEditText, {kEditText, 0, 0x00, 0x00, 0x00, 0x00});
        movie.tag(testing::MovieBuilder::kDefineSprite, box);
        movie.place(kEmptySprite, 1, "a").place(kEmptySprite, 2, "c").place(kFieldBox, 3, "box");
        // A button of no states and no actions.
        movie.tag(kDefineButton2, {kButton, 0, 0x00, 0x00, 0x00, 0x00});
        movie.place(kEditText, 4, "t").place(kButton, 5, "go").showFrame();
        return movie.bytes();
    }
    SObject* child(const std::string& clipPath, const char* childName) {
        for (SObject* each = node(clipPath)->firstChild(); each != nullptr; each = each->nextSibling()) {
            if (each->name == childName) return each;
        }
        return nullptr;
    }
    ScriptAtom selection(int64_t method, std::vector<ScriptAtom> args = {}) {
        return callNative(legacySelectionNative, method, std::move(args), clip("0"));
    }
};

TEST_F(LegacySelectionNativesTest, TheTableNamesTheDispatcher) {
    EXPECT_EQ(legacyNativeClassTable()[scanLegacyNativeClassTable(600)].dispatcher, legacySelectionNative);
}

TEST_F(LegacySelectionNativesTest, IndexesAreTheFocusedFieldsSelectionOrMinusOne) {
    (void)loadLevel(0, fieldsMovie(6));
    SObject* field = child("0", "t");
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->kind(), static_cast<int32_t>(CharacterKind::EditText));
    struct Case {
        bool focused;
        int32_t caret, otherEnd;
        int32_t begin, end, caretIndex;
    };
    for (const Case& c : {Case{false, 0, 0, -1, -1, -1}, Case{true, 4, 4, 4, 4, 4}, Case{true, 7, 2, 2, 7, 7},
                          Case{true, 1, 9, 1, 9, 1}}) {
        stages_->focus = c.focused ? field : nullptr;
        focusRuntime().fieldSelections[field] = {c.caret, c.otherEnd};
        EXPECT_EQ(integerOf(selection(0)), c.begin) << c.caret << "," << c.otherEnd;
        EXPECT_EQ(integerOf(selection(1)), c.end) << c.caret << "," << c.otherEnd;
        EXPECT_EQ(integerOf(selection(2)), c.caretIndex) << c.caret << "," << c.otherEnd;
    }
    // A focused clip is no text field.
    stages_->focus = node("0.a");
    EXPECT_EQ(integerOf(selection(2)), -1);
}

TEST_F(LegacySelectionNativesTest, SetSelectionTakesTwoNumbersModulo32BitsOnAFocusedField) {
    (void)loadLevel(0, fieldsMovie(6));
    SObject* field = child("0", "t");
    focusRuntime().fieldSelections[field] = {0, 0};
    (void)selection(5, {number(1), number(2)});  // no focus
    stages_->focus = field;
    (void)selection(5, {number(3)});  // one argument
    (void)selection(5, {text("2"), number(4294967301.0)});
    ASSERT_EQ(focusRuntime().selectionsSet.size(), 1u);
    EXPECT_EQ(focusRuntime().selectionsSet[0].second, std::make_pair(2, 5));
}

TEST_F(LegacySelectionNativesTest, GetFocusNamesNamedClipsFromVersion6AndBoundFields) {
    (void)loadLevel(0, fieldsMovie(6));
    (void)loadLevel(1, fieldsMovie(5));
    EXPECT_TRUE(selection(3).unwrapped().isNull());
    stages_->focus = node("0.a");
    EXPECT_EQ(textOf(selection(3)), "_level0.a");
    EXPECT_TRUE(callNative(legacySelectionNative, 3, {}).unwrapped().isNull());  // no calling timeline
    stages_->focus = node("1.a");
    EXPECT_TRUE(selection(3).unwrapped().isNull());
    SObject* field = child("0", "t");
    stages_->focus = field;
    EXPECT_TRUE(selection(3).unwrapped().isNull());
    focusRuntime().fieldVariables[field] = "_level0.a.answer";
    EXPECT_EQ(textOf(selection(3)), "_level0.a.answer");
    // A focused button is named by the clip it sits in.
    SObject* button = child("0", "go");
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->kind(), static_cast<int32_t>(CharacterKind::Button));
    stages_->focus = button;
    EXPECT_EQ(textOf(selection(3)), "_level0.go");
}

TEST_F(LegacySelectionNativesTest, SetFocusTakesTargetsByTheCallersVersion) {
    (void)loadLevel(0, fieldsMovie(6));
    (void)loadLevel(1, fieldsMovie(5));
    SObject* innerField = child("1.box", "inner");
    ASSERT_NE(innerField, nullptr);
    struct Case {
        const char* caller;
        const char* target;
        const char* focusable;  // the clip that passes the focus test, if any
        SObject* focus;         // what gets the focus (null: nothing moves)
    };
    for (const Case& c : {
             Case{"0", "a", "", nullptr},                       // a sprite that takes no focus
             Case{"0", "a", "0.a", node("0.a")},                // ... unless it passes the test
             Case{"0", "_level0.box", "0.box", node("0.box")},  // version 6 keeps the sprite
             Case{"1", "box", "1.box", innerField},             // version 5 takes the field inside
             Case{"1", "a", "1.a", nullptr},                    // ... and fails without one
             Case{"1", "t", "", child("1", "t")},               // ... or takes the field named
             Case{"0", "go", "", child("0", "go")},             // a button is taken as it is
             Case{"0", "t", "", child("0", "t")},               // ... and so is a text field
             Case{"0", "nothing", "", nullptr},                 // no target, no bound field
         }) {
        stages_->focus = nullptr;
        focusRuntime().focusable.clear();
        if (*c.focusable != '\0') focusRuntime().focusable.insert(node(c.focusable));
        const ScriptAtom moved = callNative(legacySelectionNative, 4, {text(c.target)}, clip(c.caller));
        EXPECT_EQ(moved.unwrapped().booleanValue(), c.focus != nullptr) << c.caller << " " << c.target;
        EXPECT_EQ(stages_->focus, c.focus) << c.caller << " " << c.target;
    }
}

TEST_F(LegacySelectionNativesTest, SetFocusByFocusEnabledOrBoundVariableAndNullClears) {
    (void)loadLevel(0, fieldsMovie(6));
    (void)object("0.c")->setVariable(name("focusEnabled"), ScriptAtom::boolean(true), 0);
    EXPECT_TRUE(selection(4, {text("c")}).unwrapped().booleanValue());
    EXPECT_EQ(stages_->focus, node("0.c"));

    SObject* field = child("0", "t");
    focusRuntime().fieldVariables[field] = "_level0.c.answer";
    EXPECT_TRUE(selection(4, {text("_level0.c.answer")}).unwrapped().booleanValue());
    EXPECT_EQ(stages_->focus, field);

    EXPECT_TRUE(selection(4, {ScriptAtom::null()}).unwrapped().booleanValue());
    EXPECT_EQ(stages_->focus, nullptr);
    stages_->focus = field;
    EXPECT_TRUE(selection(4, {ScriptAtom::undefined()}).unwrapped().booleanValue());
    EXPECT_EQ(stages_->focus, nullptr);
}

TEST_F(LegacySelectionNativesTest, SetFocusRefusesBadCallsAndMarksAKeyDownPass) {
    (void)loadLevel(0, fieldsMovie(6));
    (void)object("0.c")->setVariable(name("focusEnabled"), ScriptAtom::boolean(true), 0);
    const int movesBefore = stages_->moves;
    EXPECT_FALSE(selection(4, {}).unwrapped().booleanValue());
    EXPECT_FALSE(selection(4, {text("c"), text("a")}).unwrapped().booleanValue());
    EXPECT_FALSE(callNative(legacySelectionNative, 4, {text("c")}).unwrapped().booleanValue());
    EXPECT_EQ(stages_->moves, movesBefore);

    CorePlayer& player = runtime().player();
    player.keyDispatchFlags = 0;
    EXPECT_TRUE(selection(4, {text("c")}).unwrapped().booleanValue());
    EXPECT_EQ(player.keyDispatchFlags, 0);
    player.keyDispatchFlags = 1;
    EXPECT_TRUE(selection(4, {text("c")}).unwrapped().booleanValue());
    EXPECT_EQ(player.keyDispatchFlags, 3);
    player.keyDispatchFlags = 1;
    EXPECT_FALSE(selection(4, {text("nothing")}).unwrapped().booleanValue());
    EXPECT_EQ(player.keyDispatchFlags, 1);
    player.keyDispatchFlags = 0;
}

TEST_F(LegacySelectionNativesTest, TheFirstTextFieldIsFoundDepthFirst) {
    (void)loadLevel(0, fieldsMovie(6));
    EXPECT_EQ(firstTextFieldIn(*node("0")), child("0.box", "inner"));
    EXPECT_EQ(firstTextFieldIn(*node("0.a")), nullptr);
    EXPECT_EQ(firstTextFieldIn(*child("0", "t")), child("0", "t"));
}

}  // namespace
}  // namespace lumio
