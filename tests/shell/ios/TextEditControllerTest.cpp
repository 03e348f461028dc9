/*
 * Drives TextEditController with a real RichEdit on one side and a recording player on the other,
 * then compares the field, the native editor and the player's counters. A typical test prepares
 * the field, begins a session, acts on the editor the controller hands out and checks both ends.
 * The preparation comes before beginSession because the editor takes its text, caret, style and
 * frame from the field at that point. Edits travel from the editor to the field and are reported
 * through the player, while selections and scroll positions travel both ways.
 */
#include "shell/ios/TextEditController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/host/support/MonospaceTextLayout.h"
#include "text/classic/RichEdit.h"
#include "text/classic/TextUnits.h"

namespace ios {
namespace {

using lumio::classic::RichEdit;

// Answers the controller's questions from plain members that a test sets beforehand and counts its
// notifications, so an unwanted or doubled call shows up as a wrong number.
class RecordingPlayerSide final : public TextEditPlayerSide {
public:
    // The field argument is ignored, so the editor's frame starts from `place`, whatever the
    // field's own frame rectangle says.
    FieldPlace placeOf(const RichEdit&) override { return place; }
    void fieldTextChanged() override { ++changes; }
    void invalidateField() override { ++invalidations; }
    // Applies the selection as well as counting it: the controller hands its selections to the
    // player, and if this only counted, the field would keep its old one.
    void showSelection(RichEdit& field, int64_t begin, int64_t end) override {
        field.setSelection(begin, end);
        ++selectionsShown;
    }
    // Null is recorded too and marks the editor being taken away, so `shown` keeps the order in
    // which sessions started and ended.
    void showEditor(const host::HostTextEditor* editor) override { shown.push_back(editor); }
    void returnPressed() override { ++returns; }
    bool preventsChange() override { return resigning; }
    bool textInputCancelled(std::u16string_view text) override {
        // The view is copied into an owned string before the hook runs, so the record does not
        // depend on what the hook does.
        textInputs.emplace_back(text);
        // Calling an empty std::function throws, hence the check. The answer is read after the
        // hook, so a hook can still change it.
        if (duringTextInput) duringTextInput();
        return cancelTextInput;
    }

    int changes = 0;
    int invalidations = 0;
    int selectionsShown = 0;
    std::vector<const host::HostTextEditor*> shown;
    int returns = 0;
    bool resigning = false;
    std::vector<std::u16string> textInputs;
    bool cancelTextInput = false;
    std::function<void()> duringTextInput;
    // The edges are twips in the order left, right, top, bottom. At the default scale 200 to 2200
    // and 100 to 900 become a frame at 10, 5 that is 100 by 40 points.
    FieldPlace place{lumio::SRECT{200, 2200, 100, 900}, {}, 1, 2, 2};
};

// Device fonts whose every unit is as wide as a line is high: a field over them lays out lines.
class SquareDeviceFonts final : public lumio::classic::DeviceFontProvider {
public:
    lumio::classic::DeviceFontMetrics metrics(const lumio::classic::DeviceFontRequest&) override { return {8, 2}; }
    double measureRun(const lumio::classic::DeviceFontRequest&, const uint16_t*, int32_t count) override {
        return 10.0 * count;
    }
    void measurePrefixes(const lumio::classic::DeviceFontRequest&, const uint16_t*, int32_t count,
                         std::vector<double>& out) override {
        out.clear();
        // There is one more entry than there are units, starting with 0: three units give 0, 10,
        // 20, 30.
        for (int32_t i = 0; i <= count; ++i) out.push_back(10.0 * i);
    }
};

// A field 200 by 100 points in size. Text and selection tests need no fonts; the scroll tests pass
// a provider, declared before the field so that it outlives it.
struct EditedField {
    explicit EditedField(bool multiline, lumio::classic::DeviceFontProvider* fonts = nullptr)
        : field(nullptr, fonts, 10) {
        field.setFlag(RichEdit::kMultiline, multiline);
        field.setFrameRect(lumio::SRECT{0, 4000, 0, 2000});
    }
    // Line breaks come out as '|', so an expected string shows whether a break was kept, dropped
    // or added.
    [[nodiscard]] std::string text() const { return lumio::classic::utf16ToUtf8(field.plainText(0, field.length(), u'|')); }
    RichEdit field;
};

// Plain typing is taken or refused whole. With maxChars at 5, inserting "ef" would make six
// characters, so none of it goes in; over the selected "d" it makes 3 + 2 = 5 and is taken.
TEST(TextEditControllerTest, EditsReachTheFieldWithOneChangePerRealChange) {
    struct Case {
        const char* name;
        bool multiline;
        // Zero sets no limit: the typing case grows four characters to six under it.
        int32_t maxChars;
        const char16_t* restrict;
        std::function<void(host::HostTextEditor&)> input;
        std::string text;
        // Counts edits that altered the text, not calls. "1x" followed by "12" gives 1, because
        // the x makes the restriction refuse the first edit together with its digit.
        int changes;
        int returns;
    };
    // Every field holds "abcd" with the caret at 2.
    const std::vector<Case> cases{
        {"typing", false, 0, nullptr, [](host::HostTextEditor& e) { e.insertText(u"x"), e.insertText(u"y"); }, "abxycd", 2, 0},
        {"the same text again sends nothing", false, 0, nullptr,
         [](host::HostTextEditor& e) { e.select(0, 1), e.insertText(u"a"); }, "abcd", 0, 0},
        {"inserting past maxChars is refused", false, 5, nullptr, [](host::HostTextEditor& e) { e.insertText(u"ef"); },
         "abcd", 0, 0},
        {"replacing within maxChars is taken", false, 5, nullptr,
         [](host::HostTextEditor& e) { e.select(3, 4), e.insertText(u"ef"); }, "abcef", 1, 0},
        {"the restriction refuses a whole edit", false, 0, u"a-d0-9",
         [](host::HostTextEditor& e) { e.insertText(u"1x"), e.insertText(u"12"); }, "ab12cd", 1, 0},
        {"the editor shows the case the restriction kept", false, 0, u"a-z",
         [](host::HostTextEditor& e) {
             // Checked inside the step, right after the insertion: the field turned Q into q to
             // fit a-z, and the editor has to take that over or the two texts would differ.
             e.insertText(u"Q");
             EXPECT_EQ(e.text(), u"abqcd");
         },
         "abqcd", 1, 0},
        {"backspace", false, 0, nullptr, [](host::HostTextEditor& e) { e.deleteBackward(); }, "acd", 1, 0},
        {"Return ends a line's session", false, 0, nullptr, [](host::HostTextEditor& e) { e.insertText(u"!"), e.pressReturn(); },
         "ab!cd", 1, 1},
        {"Return breaks a multi-line text", true, 0, nullptr, [](host::HostTextEditor& e) { e.pressReturn(); }, "ab|cd", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedField f(c.multiline);
        f.field.setText("abcd", false);
        f.field.setMaxChars(c.maxChars);
        if (c.restrict != nullptr) f.field.setRestrict(std::u16string(c.restrict));
        f.field.setSelection(2, 2);
        RecordingPlayerSide player;
        TextEditController controller(player);
        controller.beginSession(f.field);
        host::HostTextEditor* editor = controller.activeEditor();
        // Leaves the whole test when there is no editor, since the lines below go through the
        // pointer; the remaining cases do not run then.
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->multiline(), c.multiline);
        c.input(*editor);
        EXPECT_EQ(f.text(), c.text);
        EXPECT_EQ(player.changes, c.changes);
        EXPECT_EQ(player.returns, c.returns);
        // One comparison checks both directions: Return in a single-line field must end the
        // session, and every other input, including Return in a multi-line field, must leave it
        // open.
        EXPECT_EQ(controller.activeEditor() == nullptr, c.returns > 0);
    }
}

// While text is marked the field shows it but no change is reported; the one report, if any, comes
// with the commit. The player is asked first, then its answer, maxChars and the restriction decide
// what stays.
TEST(TextEditControllerTest, MarkedTextShowsInTheFieldUntilTextInputCommitsIt) {
    struct Case {
        const char* name;
        bool cancel;
        // A commit is cut to fit where plain typing is refused whole: four characters under a
        // limit of 6 leave room for two, so XYZ becomes XY.
        int32_t maxChars;
        const char16_t* restrict;
        bool endSession;  // the textInput listener ends the session
        std::string text;
        std::u16string editorText;
        int changes;
    };
    const Case cases[] = {
        {"committed", false, 0, nullptr, false, "abXYZcd", u"abXYZcd", 1},
        // A cancelled textInput removes the marked text and inserts nothing.
        {"cancelled", true, 0, nullptr, false, "abcd", u"abcd", 0},
        // The field keeps what maxChars lets in; the editor shows it.
        {"cut by maxChars", false, 6, nullptr, false, "abXYcd", u"abXYcd", 1},
        // A commit the restriction refuses leaves the text as it was before the composition: no change.
        {"refused by the restriction", false, 0, u"0-9", false, "abcd", u"abcd", 0},
        // The session ending in the listener still ends the field's composition with the final text.
        {"the listener ends the session", false, 0, nullptr, true, "abXYZcd", u"abXYZcd", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedField f(false);
        f.field.setText("abcd", false);
        f.field.setMaxChars(c.maxChars);
        f.field.setSelection(2, 2);
        RecordingPlayerSide player;
        player.cancelTextInput = c.cancel;
        if (c.restrict != nullptr) f.field.setRestrict(std::u16string(c.restrict));
        TextEditController controller(player);
        // Set only once the controller exists, because the lambda captures it. It runs inside
        // insertText, when the player is asked about the text and the marked characters are still
        // to be settled.
        if (c.endSession) player.duringTextInput = [&] { controller.endSession(); };
        controller.beginSession(f.field);
        host::HostTextEditor& editor = *controller.activeEditor();
        // The selection inside marked text counts from its own start, so 1 means index 2 + 1 = 3
        // in the field.
        editor.setMarkedText(u"xy", 1, 1);
        // This holds for the "0-9" case as well: marked text is shown although the restriction
        // will refuse the commit.
        EXPECT_EQ(f.text(), "abxycd");
        EXPECT_EQ(f.field.compositionRange(), (std::pair<int64_t, int64_t>{2, 4}));
        EXPECT_EQ(f.field.selectionEnd(), 3);  // the caret between the marked characters
        EXPECT_EQ(player.changes, 0);
        editor.insertText(u"XYZ");
        // The player sees the full text exactly once, before maxChars or the restriction has
        // touched it.
        EXPECT_EQ(player.textInputs, std::vector<std::u16string>{u"XYZ"});
        EXPECT_EQ(f.text(), c.text);
        EXPECT_FALSE(f.field.composing());
        EXPECT_EQ(editor.text(), c.editorText);
        EXPECT_EQ(static_cast<int64_t>(editor.caret()), f.field.selectionEnd());
        EXPECT_EQ(player.changes, c.changes);
    }
}

// The same presses run with both answers to textInput, as a cancelled commit must still end the
// composition and unmark the editor, only without leaving text or reporting a change.
TEST(TextEditControllerTest, PressesOnTheFieldCommitTheMarkedTextOrMoveTheEditorsCaret) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "committed");
        EditedField f(false);
        EditedField other(false);
        f.field.setText("abcd", false);
        f.field.setSelection(2, 2);
        RecordingPlayerSide player;
        player.cancelTextInput = cancel;
        TextEditController controller(player);
        controller.beginSession(f.field);
        host::HostTextEditor& editor = *controller.activeEditor();
        editor.setMarkedText(u"xy", 1, 1);
        // Presses on another field reach nothing.
        controller.setCompositionSelection(other.field, 4, 0);
        // False says that nothing was committed; the marked text of the session's own field has to
        // survive the call.
        EXPECT_FALSE(controller.finishComposition(other.field));
        EXPECT_EQ(editor.caret(), 3U);
        EXPECT_TRUE(f.field.composing());
        // A press inside: the editor's caret goes where the field's went, the text still marked.
        controller.setCompositionSelection(f.field, 4, 0);
        // Index 4 is the end of the marked range 2 to 4, which still counts as inside.
        EXPECT_EQ(editor.caret(), 4U);
        EXPECT_TRUE(editor.hasMarkedText());
        // A press outside commits the marked text through "textInput".
        EXPECT_TRUE(controller.finishComposition(f.field));
        EXPECT_EQ(player.textInputs, std::vector<std::u16string>{u"xy"});
        EXPECT_FALSE(f.field.composing());
        EXPECT_FALSE(editor.hasMarkedText());
        EXPECT_EQ(f.text(), cancel ? "abcd" : "abxycd");
        EXPECT_EQ(editor.text(), cancel ? u"abcd" : u"abxycd");
        EXPECT_EQ(player.changes, cancel ? 0 : 1);
        // Nothing is left to commit.
        EXPECT_FALSE(controller.finishComposition(f.field));
        // A second entry would mean that a listener was offered the same characters twice.
        EXPECT_EQ(player.textInputs.size(), 1U);
    }
}

// The field breaks lines with \r and the editor with \n, one unit each, so in a multi-line session
// an index names the same place in both.
TEST(TextEditControllerTest, SelectionsFollowEachOtherBothWays) {
    EditedField f(true);
    f.field.setText("one\rtwo", false);
    f.field.setSelection(1, 1);
    RecordingPlayerSide player;
    TextEditController controller(player);
    controller.beginSession(f.field);
    host::HostTextEditor& editor = *controller.activeEditor();
    EXPECT_EQ(editor.text(), u"one\ntwo");
    EXPECT_EQ(editor.caret(), 1u);
    editor.select(6, 2);  // from the editor: the field's selection, ordered, shown through the player
    EXPECT_EQ(f.field.selectionBegin(), 2);
    EXPECT_EQ(f.field.selectionEnd(), 6);
    EXPECT_EQ(player.selectionsShown, 1);
    f.field.setSelection(0, 3);  // from the field
    // Makes the controller read the field's new range. That range must not be sent back to the
    // player: the count below rises by one only, for the insertion.
    controller.fieldSelectionChanged();
    EXPECT_EQ(editor.selectionStart(), 0u);
    EXPECT_EQ(editor.selectionEnd(), 3u);
    // "one" is selected on both sides by now, so the insertion replaces it and the caret lands at
    // 1.
    editor.insertText(u"1");  // the field's caret follows the editor's after a write-back, shown so too
    EXPECT_EQ(f.text(), "1|two");
    EXPECT_EQ(f.field.selectionEnd(), 1);
    EXPECT_EQ(player.selectionsShown, 2);
    EXPECT_EQ(player.changes, 1);
}

// A single-line editor drops line breaks, so its indexes no longer match the field's. Inserting at
// the editor's 4 directly in the field would give "ab\rcxd"; replacing the whole text gives
// "abcdx", without the break.
TEST(TextEditControllerTest, ALineEditorOverLineBreaksRewritesTheWholeField) {
    EditedField f(false);
    f.field.setText("ab\rcd", false);
    f.field.setSelection(5, 5);
    RecordingPlayerSide player;
    TextEditController controller(player);
    controller.beginSession(f.field);
    host::HostTextEditor& editor = *controller.activeEditor();
    EXPECT_EQ(editor.text(), u"abcd");  // the editor's end is 4, the field's 5
    editor.insertText(u"x");
    EXPECT_EQ(f.text(), "abcdx");
    EXPECT_EQ(f.field.selectionEnd(), 5);
    EXPECT_EQ(player.changes, 1);
}

// Follows two sessions on one controller, checking that nothing of the first field reaches the
// second and that each editor shown is also taken away.
TEST(TextEditControllerTest, SessionsEndCleanlyAndAResigningAppTakesNoEdit) {
    EditedField first(false);
    EditedField second(true);
    first.field.setText("ab", false);
    RecordingPlayerSide player;
    TextEditController controller(player);
    first.field.paraFormat().leftMargin = 40;
    player.place.matrixScaleX = 2;  // an 80-twip margin: 4 points in
    controller.beginSession(first.field);
    // Kept for its address only: once the second session begins it is compared, not dereferenced.
    const host::HostTextEditor* lineEditor = controller.activeEditor();
    EXPECT_EQ(player.shown, (std::vector<const host::HostTextEditor*>{lineEditor}));  // shown over the field
    // The place gives 10, 5, 100 by 40. A line editor sits 2 further right and 1 lower, and the
    // margin of 40 twips times 2 adds 4 points: x is 16, y is 6, and the width and height shrink
    // by the same amounts to 94 and 39.
    EXPECT_EQ(controller.activeEditor()->frame(), (EditorFrame{16, 6, 94, 39}));
    EXPECT_FALSE(controller.activeEditor()->secure());
    second.field.setFlag(RichEdit::kPassword, true);
    // No endSession call precedes this, so the null between the two editors in `shown` comes from
    // beginSession itself.
    controller.beginSession(second.field);  // a new field ends the first session
    EXPECT_TRUE(controller.activeEditor()->secure());
    EXPECT_EQ(controller.activeEditor()->text(), u"");  // the second field's text, not "ab"
    EXPECT_EQ(controller.activeEditor()->multiline(), true);
    EXPECT_EQ(player.shown,
              (std::vector<const host::HostTextEditor*>{lineEditor, nullptr, controller.activeEditor()}));
    player.resigning = true;
    // preventsChange now answers true; the refusal has to reach the caller as false and leave the
    // field's text alone.
    EXPECT_FALSE(controller.activeEditor()->insertText(u"x"));
    EXPECT_EQ(second.text(), "");
    controller.endSession();
    EXPECT_EQ(controller.activeEditor(), nullptr);
    EXPECT_EQ(player.shown.back(), nullptr);
    EXPECT_EQ(player.changes, 0);
}

TEST(TextEditControllerTest, AMultiLineEditorScrollsFromAndBackToTheFieldsScroll) {
    SquareDeviceFonts fonts;
    EditedField f(true, &fonts);
    // 800 twips are 40 points, the height the editor gets from the player's place.
    f.field.setFrameRect(lumio::SRECT{0, 4000, 0, 800});  // a few of its lines show
    f.field.setText("0\n1\n2\n3\n4\n5\n6\n7\n8\n9", false);
    f.field.setScrollV(3);
    // Stops here if the field did not accept the scroll, as the offsets below are worked out from
    // it.
    ASSERT_EQ(f.field.scrollV(), 3);
    f.field.setSelection(8, 8);  // on the fifth line
    RecordingPlayerSide player;
    host::testing::MonospaceTextLayout layout;
    TextEditController controller(player, &layout);
    controller.beginSession(f.field);
    host::HostTextEditor& editor = *controller.activeEditor();
    // A 40-point frame at rest at the unscaled field's margins, three lines down: the caret's line shows.
    EXPECT_EQ(editor.frame().height, 40);
    EXPECT_DOUBLE_EQ(editor.contentOffsetX(), -1);
    EXPECT_DOUBLE_EQ(editor.contentOffsetY(), 7 + 10 * f.field.scrollV());
    EXPECT_DOUBLE_EQ(editor.scrolledY(), 10 * f.field.scrollV());
    // Down to the last line: the text scrolls to its end (10 lines and both margins under 40 points).
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(editor.moveCaretVertically(1, false));
    EXPECT_EQ(editor.caret(), 18u);
    EXPECT_DOUBLE_EQ(editor.scrolledY(), 64);
    controller.endSession();
    // The field scrolls by whole lines, so 64 over a line height of 10 is rounded to 6.
    EXPECT_EQ(f.field.scrollV(), 6);  // 6.4 lines below the rest
}

// Opening and closing an editor must not move the field. Fractional line heights are the hard
// case, because an error of less than a point in each line adds up over 25 lines.
TEST(TextEditControllerTest, ASessionThatScrollsNothingLeavesTheFieldsScrollOverFractionalLines) {
    SquareDeviceFonts fonts;
    EditedField f(true, &fonts);
    f.field.setFrameRect(lumio::SRECT{0, 4000, 0, 800});
    std::string text = "0";
    for (int i = 1; i < 30; ++i) text += "\n" + std::to_string(i % 10);
    f.field.setText(text, false);
    f.field.setScrollV(25);
    ASSERT_EQ(f.field.scrollV(), 25);
    // With the caret in view the editor has no reason to scroll on its own, which would alter the
    // offset under test.
    f.field.setSelection(50, 50);  // the start of the 26th line, in view
    RecordingPlayerSide player;
    host::testing::MonospaceTextLayout layout(13.6);
    TextEditController controller(player, &layout);
    controller.beginSession(f.field);
    EXPECT_DOUBLE_EQ(controller.activeEditor()->scrolledY(), 13.6 * 25);
    controller.endSession();
    // The offset of 340 divided by 13.6 is 25 again. With the height rounded to 14 it would be
    // 24.3 and the field would move up a line.
    EXPECT_EQ(f.field.scrollV(), 25);
}

// Style is read when the session begins, so the formats are changed on the field before that.
// Justified text has no match of its own among the expected styles and comes out as left.
TEST(TextEditControllerTest, TheEditorTakesTheFieldsFaceSizeColourAndAlignment) {
    using Style = host::HostTextEditor::Style;
    using Alignment = host::HostTextEditor::Alignment;
    struct Case {
        uint32_t styleFlags;
        int32_t align;
        double screenScale;
        Style expected;
    };
    const Case cases[] = {
        {0, lumio::classic::EParaFormat::kLeft, 1, {"Courier", false, false, 12, 0xFF336699, Alignment::kLeft}},
        {lumio::classic::ECharFormat::kBold | lumio::classic::ECharFormat::kItalic, lumio::classic::EParaFormat::kCenter, 1,
         {"Courier", true, true, 12, 0xFF336699, Alignment::kCenter}},
        // Points are the pixel size over the screen scale, kept whole and rounded half up.
        {0, lumio::classic::EParaFormat::kRight, 2, {"Courier", false, false, 6, 0xFF336699, Alignment::kRight}},
        {0, lumio::classic::EParaFormat::kJustify, 8, {"Courier", false, false, 2, 0xFF336699, Alignment::kLeft}},
    };
    for (const Case& c : cases) {
        EditedField f(false);
        lumio::classic::ECharFormat& format = f.field.charFormat();
        format.setFace("Courier", 10);
        format.size = -240;  // 12 pixels
        format.color = 0xFF336699;
        format.styleFlags = c.styleFlags;
        f.field.paraFormat().align = c.align;
        RecordingPlayerSide player;
        // Divides the 12 pixels: 12 / 2 is 6 points, and 12 / 8 is 1.5, which becomes 2.
        player.place.scale.screenScale = c.screenScale;
        TextEditController controller(player);
        controller.beginSession(f.field);
        // The cases carry no name, so the scale and alignment are printed to tell which one
        // failed.
        EXPECT_EQ(controller.activeEditor()->style(), c.expected) << c.screenScale << " " << c.align;
    }
}

}  // namespace
}  // namespace ios
