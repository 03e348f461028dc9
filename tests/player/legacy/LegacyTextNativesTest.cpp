// The legacy TextField, TextFormat and StyleSheet natives by method code, over real timelines whose
// text fields get engines from the test runtime (device text measured by a monospaced stand-in).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "display/list/SObject.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyTextFieldCreation.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "text/classic/RichEdit.h"
#include "text/classic/TextFormatRecord.h"
#include "tests/player/legacy/LegacyNativeCallFixture.h"

namespace lumio::testing {
namespace {

// Natives are called by a class number and a method code; these are the class numbers.
constexpr uint32_t kTextField = 104;
constexpr uint32_t kTextFormat = 110;
constexpr uint32_t kStyleSheet = 113;

// Getter and setter codes of the properties the tests use: 2i + 1 and 2i + 2 at list position i.
constexpr int32_t getter(int32_t position) { return 2 * position + 1; }
// Position 7 is read with code 15 and written with code 16. Codes therefore start at 1, which
// leaves 0 to the constructor calls.
constexpr int32_t setter(int32_t position) { return 2 * position + 2; }

// Calls natives directly by class and code, without running script. Created fields become children
// of level 0's root clip, so a test can check both what a native answers and what happened to the
// node in the display list.
class LegacyTextNativesTest : public LegacyNativeCallFixture {
protected:
    void SetUp() override {
        LegacyNativeCallFixture::SetUp();
        root_ = loadLevel(0, clipsMovie(8));
    }

    // createTextField(name, depth, 10, 20, 100, 50) on the level's root clip.
    ScriptAtom createField(const char* fieldName, int32_t depth) {
        // Position and size are given in pixels; the node's matrix then holds twips, so x 10
        // becomes 200 and y 20 becomes 400.
        return callNative(kTextField, 200, objectValue(object("0")),
                          {text(fieldName), number(depth), number(10), number(20), number(100), number(50)}, false,
                          root_);
    }
    ScriptAtom onField(ScriptAtom field, int32_t code, const std::vector<ScriptAtom>& args = {}) {
        return callNative(kTextField, code, field, args, false, root_);
    }
    ScriptAtom newTextFormat(const std::vector<ScriptAtom>& args = {}) {
        // Code 0 with the constructing flag set runs the constructor on a fresh object. Arguments
        // left out or passed as null leave their property unset, which reads back as null.
        return callNative(kTextFormat, 0, objectValue(newObject()), args, true, root_);
    }
    ScriptAtom onFormat(ScriptAtom format, int32_t code, const std::vector<ScriptAtom>& args = {}) {
        return callNative(kTextFormat, code, format, args, false, root_);
    }
    std::string member(ScriptAtom value, const char* memberName) {
        ScriptObject* object = NativeCallRecord::objectOfValue(value);
        if (object == nullptr) return "<no object>";
        ScriptVariable* slot = object->findSlotExact(name(memberName));
        return slot != nullptr ? textOf(slot->value.unwrapped()) : "<none>";
    }
    // Searches only the direct children of the root clip. Null means that no such field was placed
    // or that it has been removed, and the tests use it for both.
    SObject* fieldNode(const char* fieldName) {
        for (SObject* child = clipNode(*root_)->firstChild(); child != nullptr; child = child->nextSibling())
            if (child->name == fieldName) return child;
        return nullptr;
    }
    static SObject* clipNode(ScriptThread& clip) { return clip.rootObject(); }
    // An HTML field "f" at depth 1 showing a new style sheet whose "p" style is red; answers the
    // field and the sheet, and the sheet's styles object through styles.
    std::pair<ScriptAtom, ScriptAtom> fieldWithRedParagraphs(ScriptObject** styles = nullptr) {
        // List positions, to be passed through setter(): html is written with code 32, the sheet
        // with code 60.
        constexpr int32_t kHtml = 15, kStyleSheetProperty = 29;
        const ScriptAtom field = createField("f", 1);
        (void)onField(field, setter(kHtml), {ScriptAtom::boolean(true)});
        const ScriptAtom sheet = callNative(kStyleSheet, 0, objectValue(newObject()), {}, true);
        // The styles object is filled before the sheet goes to the field, so the field finds the
        // red style from the start. The color is the third constructor argument, hence the two
        // nulls ahead of it.
        ScriptObject* held = newObject();
        (void)NativeCallRecord::objectOfValue(sheet)->setVariable(name("_styles"), objectValue(held), 0);
        (void)held->setVariable(name("p"), newTextFormat({ScriptAtom::null(), ScriptAtom::null(), number(0xFF0000)}), 0);
        (void)onField(field, setter(kStyleSheetProperty), {sheet});
        // The caller gets the styles object itself and can later swap a style in place behind the
        // sheet's back.
        if (styles != nullptr) *styles = held;
        return {field, sheet};
    }

    // The clip the calls are made from, and the parent of the created fields. Set by SetUp for
    // each test.
    ScriptThread* root_ = nullptr;
};

TEST_F(LegacyTextNativesTest, TextFormatSettersFollowTheContentVersion) {
    constexpr int32_t kFont = 0, kSize = 1, kAlign = 8, kLeftMargin = 9, kIndent = 11, kDisplay = 16,
                      kKerning = 17;
    struct Row {
        int32_t version;
        int32_t position;
        ScriptAtom value;
        const char* reads;
    };
    // Halves go to the even neighbour: 12.5 reads 12, but 13.5 reads 14. A negative left margin
    // becomes 0 while an indent keeps its sign. Keywords match by exact case, so "CENTER" leaves
    // the alignment null and "NONE" ends as "block". Kerning exists from version 8 on and reads
    // undefined in version 7.
    const Row rows[] = {
        {7, kSize, number(12.5), "12"},          {8, kSize, number(12.5), "12"},
        {8, kSize, number(13.5), "14"},          {8, kLeftMargin, number(-5), "0"},
        {8, kIndent, number(-5), "-5"},          {8, kDisplay, text("NONE"), "block"},
        {8, kDisplay, text("inline"), "inline"}, {8, kAlign, text("center"), "center"},
        {8, kAlign, text("CENTER"), "null"},     {8, kAlign, ScriptAtom::null(), "null"},
        {8, kFont, ScriptAtom::undefined(), "null"}, {8, kKerning, ScriptAtom::boolean(true), "true"},
        {7, kKerning, ScriptAtom::boolean(true), "undefined"},
    };
    for (const Row& row : rows) {
        runtime().version = row.version;
        // A new format for each row keeps the rows independent. It starts with a font, so the row
        // that sets the font to undefined shows an existing value being cleared.
        const ScriptAtom format = newTextFormat({text("Arial")});
        (void)onFormat(format, setter(row.position), {row.value});
        EXPECT_EQ(textOf(onFormat(format, getter(row.position))), row.reads)
            << "version " << row.version << ", property " << row.position;
    }
}

TEST_F(LegacyTextNativesTest, TabStopsAreReadFromArrayLikeObjects) {
    constexpr int32_t kTabStops = 14;
    // Null and an empty array mean different things here: null unsets the stops and reads "null",
    // an empty array reads "[]". Fractions are rounded, so 20.6 becomes 21.
    const ScriptAtom format = newTextFormat();
    (void)onFormat(format, setter(kTabStops), {objectValue(newArray({number(10), number(20.6)}))});
    EXPECT_EQ(elementsOf(onFormat(format, getter(kTabStops))), "[10,21]");
    // A length below 1 empties the stops and keeps them set.
    (void)onFormat(format, setter(kTabStops), {objectValue(newArray({}))});
    EXPECT_EQ(elementsOf(onFormat(format, getter(kTabStops))), "[]");
    (void)onFormat(format, setter(kTabStops), {ScriptAtom::null()});
    EXPECT_EQ(textOf(onFormat(format, getter(kTabStops))), "null");
}

TEST_F(LegacyTextNativesTest, TextFormatConstructorArgumentsInOrder) {
    // The size loses its fraction here, 12.7 giving 12, whereas the version 8 size setter rounds
    // 13.5 up to 14.
    const ScriptAtom format =
        newTextFormat({text("Arial"), number(12.7), number(0xFF0000), ScriptAtom::boolean(true), ScriptAtom::null(),
                       ScriptAtom::undefined(), text("http://a"), text("_blank"), text("right"), number(1), number(2),
                       number(-3), number(4), number(1.5), ScriptAtom::boolean(true)});
    // Listed by property position, which is not the argument order. The link address and its
    // target are arguments seven and eight but sit at positions 3 and 4, which moves bold, italic
    // and underline to 5, 6 and 7. The color 0xFF0000 reads in decimal as 16711680.
    const std::vector<std::string> expected = {"Arial", "12", "16711680", "http://a", "_blank", "true", "null", "null",
                                               "right", "1", "2", "-3", "4"};
    for (int32_t position = 0; position < static_cast<int32_t>(expected.size()); ++position)
        EXPECT_EQ(textOf(onFormat(format, getter(position))), expected[static_cast<size_t>(position)]) << position;
    EXPECT_EQ(textOf(onFormat(format, getter(17))), "true");  // kerning
    EXPECT_EQ(textOf(onFormat(format, getter(18))), "1.5");   // letterSpacing
    EXPECT_NE(member(format, "getTextExtent"), "<none>");
}

TEST_F(LegacyTextNativesTest, TextExtentsByVersion) {
    const ScriptAtom format = newTextFormat({text("_typewriter"), number(12)});
    // Empty text measures as zero throughout, without even the four pixels that a field adds
    // around its text.
    const ScriptAtom empty = onFormat(format, 43, {text("")});
    EXPECT_EQ(member(empty, "width") + " " + member(empty, "height") + " " + member(empty, "textFieldWidth") + " " +
                  member(empty, "textFieldHeight"),
              "0 0 0 0");
    const ScriptAtom line = onFormat(format, 43, {text("abcdefgh abcdefgh abcdefgh")});
    // The second argument fixes the field's width. The text has to wrap inside it, so its height
    // exceeds that of the same text on one line.
    const ScriptAtom wrapped = onFormat(format, 43, {text("abcdefgh abcdefgh abcdefgh"), number(100)});
    EXPECT_EQ(member(wrapped, "textFieldWidth"), "100");
    EXPECT_GT(std::stod(member(wrapped, "height")), std::stod(member(line, "height")));
    // Without a given width the field is its text plus four pixels: a text 150 wide needs a field
    // of 154.
    EXPECT_EQ(std::stod(member(line, "textFieldWidth")), std::stod(member(line, "width")) + 4);
    // The temporary field has gone again.
    EXPECT_EQ(fieldNode("tempMetrics"), nullptr);
    EXPECT_GT(std::stod(member(line, "ascent")), 0);
    EXPECT_GT(std::stod(member(line, "descent")), 0);
    // Version 7 content measures on a field too, in whole pixels.
    runtime().version = 7;
    // A decimal point in the printed number would betray a fraction, so looking for '.' is enough
    // to check for whole pixels.
    const ScriptAtom whole = onFormat(format, 43, {text("abc")});
    for (const char* measure : {"width", "height", "ascent", "descent"})
        EXPECT_EQ(member(whole, measure).find('.'), std::string::npos) << measure << " " << member(whole, measure);
    EXPECT_NE(member(whole, "textFieldHeight"), "<none>");
    // Older content measures on a stand-alone engine and reports only the two sizes.
    runtime().version = 6;
    const ScriptAtom old = onFormat(format, 43, {text("abc")});
    EXPECT_NE(member(old, "width"), "0");
    // The member is absent altogether in version 6, not zero or undefined.
    EXPECT_EQ(member(old, "textFieldWidth"), "<none>");
    // Called without any text, the measure answers undefined and builds no result object.
    EXPECT_TRUE(onFormat(format, 43).isUndefined());
}

TEST_F(LegacyTextNativesTest, AMeasureWithoutItsFieldLeavesTheMeasuringDepthAlone) {
    // A script depth: creation adds 16384, so the field "kept" lands on the internal depth
    // 2130706416, where the measure puts its temporary field.
    constexpr int32_t kMeasuringDepth = 2130706416 - 16384;
    (void)createField("kept", kMeasuringDepth);
    // The script fields' character id now names a character of another kind: no temporary field.
    root_->movie().dictionary().find(kScriptTextFieldCharacterId)->kind = CharacterKind::Sprite;
    // The order matters. "kept" had to be created while the dictionary entry still named a text
    // field; only after the change does creating the temporary field fail.
    const ScriptAtom format = newTextFormat({text("_typewriter"), number(12)});
    // With no field to measure on, the width is 0. The cleanup afterwards must not clear the
    // measuring depth by number alone, or it would take "kept" with it.
    EXPECT_EQ(member(onFormat(format, 43, {text("abc")}), "width"), "0");
    EXPECT_NE(fieldNode("kept"), nullptr);
}

TEST_F(LegacyTextNativesTest, StyleSheetReadersByTable) {
    struct Row {
        int32_t version;
        int32_t code;
        const char* input;
        const char* selector;  // for CSS: the selector whose members are read
        const char* reads;
    };
    // Code 101 reads CSS, 102 a font list and 103 a color. A comma gives both selectors the same
    // members, while "a b" without one, or a block left open, makes the whole result null.
    // Comments are accepted from version 8 on. Generic font names are mapped in any case, SERIF to
    // _serif. A color needs exactly six hex digits: #aBcDeF is 11259375, and five or seven digits
    // give null.
    const Row rows[] = {
        {8, 101, "a, b { color: #FF0000; font-size : 12px }", "a", "#FF0000|12px "},
        {8, 101, "a, b { color: #FF0000; font-size : 12px }", "b", "#FF0000|12px "},
        {8, 101, "a b { color: red }", nullptr, "null"},
        {8, 101, "P { /* note */ color: red }", "P", "red |<none>"},
        {7, 101, "P { /* note */ color: red }", nullptr, "null"},
        {8, 101, "a { color: red", nullptr, "null"},
        {8, 102, "\"Arial\", SERIF, Mono", nullptr, "Arial,_serif,_typewriter"},
        {8, 102, "\"\"", nullptr, ""},
        {8, 103, "#aBcDeF", nullptr, "11259375"},
        {8, 103, "#abcde", nullptr, "null"},
        {8, 103, "#abcdef0", nullptr, "null"},
    };
    for (const Row& row : rows) {
        runtime().version = row.version;
        const ScriptAtom sheet = callNative(kStyleSheet, 0, objectValue(newObject()), {}, true);
        const ScriptAtom result = callNative(kStyleSheet, row.code, sheet, {text(row.input)});
        std::string reads = textOf(result);
        if (row.selector != nullptr) {
            const std::string selectorValue = member(result, row.selector);
            ScriptObject* css = NativeCallRecord::objectOfValue(result);
            // For CSS the result is an object of selectors, each holding an object of properties.
            // A selector that is missing becomes null here, and both members then read "<no
            // object>" instead of crashing the test.
            ScriptVariable* slot = css != nullptr ? css->findSlotExact(name(row.selector)) : nullptr;
            const ScriptAtom properties = slot != nullptr ? ScriptAtom(slot->value.unwrapped()) : ScriptAtom::null();
            // The trailing space in the name is deliberate: in "font-size : 12px }" the blank
            // before the colon stays part of the property name, and the blank before the brace
            // stays part of the value, so "12px " is expected. The color ends at a semicolon and
            // has no such blank.
            reads = member(properties, "color") + "|" + member(properties, "fontSize ");
        }
        EXPECT_EQ(reads, row.reads) << row.input;
    }
    // Kept out of the table because the answer is read by its elements and not as text.
    EXPECT_EQ(elementsOf(callNative(kStyleSheet, 101, callNative(kStyleSheet, 0, objectValue(newObject()), {}, true),
                                    {text("")})),
              "[]");
}

TEST_F(LegacyTextNativesTest, CreatedFieldsAtScriptDepthsAndTheirProperties) {
    const ScriptAtom field = createField("f", 5);
    SObject* node = fieldNode("f");
    ASSERT_NE(node, nullptr);
    // Script depths sit 16384 above zero internally, so 5 is stored as 16389. Code 106 takes the
    // offset off again and answers 5.
    EXPECT_EQ(node->depth, 5 + 16384);
    EXPECT_EQ(node->matrix.tx, 200);
    EXPECT_EQ(node->matrix.ty, 400);
    EXPECT_EQ(textOf(onField(field, 106)), "5");
    constexpr int32_t kAutoSize = 6, kText = 7, kType = 8, kMaxChars = 13, kBorder = 16, kSelectable = 21,
                      kLength = 22, kTabIndex = 5;
    EXPECT_EQ(textOf(onField(field, getter(kType))), "dynamic");
    struct Row {
        int32_t position;
        ScriptAtom value;
        const char* reads;
    };
    // All rows act on one field, so their order matters. Type "static" is refused and leaves the
    // "input" of the row before, and a null tab index clears the 3 set just ahead of it. The
    // length can't be written: setting 99 still reads 7, the size of "one\rtwo", whose line feed
    // was stored as a carriage return. A character limit of 0 means none and reads null.
    const Row rows[] = {
        {kAutoSize, ScriptAtom::boolean(true), "left"}, {kAutoSize, text("CENTER"), "center"},
        {kAutoSize, text("middle"), "none"},           {kType, text("INPUT"), "input"},
        {kType, text("static"), "input"},              {kMaxChars, number(0), "null"},
        {kMaxChars, number(7), "7"},                   {kBorder, ScriptAtom::boolean(true), "true"},  {kBorder, number(0), "false"},
        {kBorder, objectValue(newObject()), "true"},
        {kSelectable, ScriptAtom::boolean(false), "false"}, {kTabIndex, number(3), "3"},
        {kTabIndex, ScriptAtom::null(), "undefined"},  {kText, text("one\ntwo"), "one\rtwo"},
        {kLength, number(99), "7"},
    };
    for (const Row& row : rows) {
        (void)onField(field, setter(row.position), {row.value});
        EXPECT_EQ(textOf(onField(field, getter(row.position))), row.reads) << row.position;
    }
    // The depths above the highest level scripts may use are refused.
    EXPECT_TRUE(createField("reserved", 2130706429 - 16384).isUndefined());
    // Answering undefined is not enough; the refused call must not leave a node behind either.
    EXPECT_EQ(fieldNode("reserved"), nullptr);
    // So are negative internal depths outside version 5 code, as for new clips.
    EXPECT_TRUE(createField("below", -16385).isUndefined());
    // Script depth -16385 is -1 internally, the first value below zero.
    EXPECT_EQ(fieldNode("below"), nullptr);
    // Older content gets no new field back.
    const std::vector<uint8_t> bytes = clipsMovie(7);
    // The movie itself is version 7 and its clip makes the call, unlike the other tests, which
    // change the runtime's version.
    ScriptThread* level7 = loadLevel(7, bytes);
    EXPECT_TRUE(callNative(kTextField, 200, objectValue(runtime().legacyObjectOf(*level7)),
                           {text("g"), number(1), number(0), number(0), number(10), number(10)}, false, level7)
                    .isUndefined());
}

TEST_F(LegacyTextNativesTest, HtmlTextSelectionReplacementAndFormatRanges) {
    const ScriptAtom field = createField("f", 1);
    constexpr int32_t kText = 7, kHtmlText = 9, kHtml = 15;
    (void)onField(field, setter(kHtml), {ScriptAtom::boolean(true)});
    (void)onField(field, setter(kHtmlText), {text("<p>ab<b>cd</b></p>")});
    EXPECT_EQ(textOf(onField(field, getter(kText))), "abcd");
    // The export is compared with itself after another import, not with the input, since its
    // markup need not match what was written.
    const std::string html = textOf(onField(field, getter(kHtmlText)));
    EXPECT_NE(html.find("<B>cd</B>"), std::string::npos) << html;
    // The exported markup reads back as the same text and formats.
    (void)onField(field, setter(kHtmlText), {text(html.c_str())});
    EXPECT_EQ(textOf(onField(field, getter(kHtmlText))), html);

    // Bold over 2..4 only: the whole range is mixed (null), each part is not.
    constexpr int32_t kBold = 5;
    // With no range given, the format covers all of "abcd". Characters 0 and 1 are plain and 2 and
    // 3 bold, so no single value fits and bold reads null.
    EXPECT_EQ(textOf(onFormat(onField(field, 101), getter(kBold))), "null");
    EXPECT_EQ(textOf(onFormat(onField(field, 101, {number(2), number(4)}), getter(kBold))), "true");
    // A lone index means one character, here the range 0 to 1.
    EXPECT_EQ(textOf(onFormat(onField(field, 101, {number(0)}), getter(kBold))), "false");
    // setTextFormat over one character, then over a range.
    const ScriptAtom italic = newTextFormat({ScriptAtom::null(), ScriptAtom::null(), ScriptAtom::null(),
                                             ScriptAtom::null(), ScriptAtom::boolean(true)});
    (void)onField(field, 102, {number(1), italic});
    constexpr int32_t kItalic = 6;
    EXPECT_EQ(textOf(onFormat(onField(field, 101, {number(1)}), getter(kItalic))), "true");
    // Only character 1 was made italic, so the range 0 to 2 is mixed and reads null until the next
    // call covers all four characters.
    EXPECT_EQ(textOf(onFormat(onField(field, 101, {number(0), number(2)}), getter(kItalic))), "null");
    (void)onField(field, 102, {number(0), number(4), italic});
    EXPECT_EQ(textOf(onFormat(onField(field, 101), getter(kItalic))), "true");
    // A format argument that is no TextFormat changes nothing.
    (void)onField(field, 102, {number(0), number(4), objectValue(newObject())});
    EXPECT_EQ(textOf(onFormat(onField(field, 101), getter(kItalic))), "true");

    // replaceText keeps the selection; replaceSel replaces it.
    (void)onField(field, setter(kText), {text("hello world")});
    (void)onField(field, 107, {number(0), number(5), text("HELLO")});
    EXPECT_EQ(textOf(onField(field, getter(kText))), "HELLO world");
    (void)onField(field, 107, {number(5), number(2), text("x")});  // end before begin
    (void)onField(field, 107, {number(-1), number(2), text("x")});
    // A range whose end lies before its begin, such as 5 to 2, or whose begin is negative, is
    // ignored as a whole and not clamped.
    EXPECT_EQ(textOf(onField(field, getter(kText))), "HELLO world");
    (void)onField(field, 100, {text("!")});
    // The selection is still empty at the very start, so replacing it inserts the text in front.
    // Had replaceText moved it, the mark would show up elsewhere.
    EXPECT_EQ(textOf(onField(field, getter(kText))), "!HELLO world");
    // The new-text format.
    (void)onField(field, 105, {newTextFormat({text("Mono"), number(30)})});
    // Code 105 sets the format for new text and 104 reads it back; position 1 is the size.
    EXPECT_EQ(textOf(onFormat(onField(field, 104), getter(1))), "30");
}

TEST_F(LegacyTextNativesTest, AFieldShowsItsStyleSheetAndIsRestyledWithIt) {
    constexpr int32_t kText = 7, kHtmlText = 9, kStyleSheetProperty = 29, kColor = 2;
    ScriptObject* styles = nullptr;
    // Named values, not a structured binding: the lambda below captures the field.
    const auto fieldAndSheet = fieldWithRedParagraphs(&styles);
    const ScriptAtom field = fieldAndSheet.first, sheet = fieldAndSheet.second;
    // Compares identity: the field hands back the same sheet object, not a copy.
    EXPECT_TRUE(onField(field, getter(kStyleSheetProperty)) == sheet);
    (void)onField(field, setter(kHtmlText), {text("<p>hi</p>")});
    // Reads the color of the first character afresh on each call, so one lambda serves before and
    // after the restyling.
    const auto colour = [&] { return textOf(onFormat(onField(field, 101, {number(0)}), getter(kColor))); };
    EXPECT_EQ(colour(), "16711680");
    // Text-changing methods leave a styled field alone.
    (void)onField(field, 100, {text("x")});
    (void)onField(field, 107, {number(0), number(1), text("x")});
    // Both calls would have changed the text, so "hi" proves that they were refused while a sheet
    // is attached.
    EXPECT_EQ(textOf(onField(field, getter(kText))), "hi");
    // The sheet's refresh restyles every field that shows it.
    (void)styles->setVariable(name("p"), newTextFormat({ScriptAtom::null(), ScriptAtom::null(), number(0x00FF00)}), 0);
    (void)callNative(kStyleSheet, 100, sheet, {});
    // 0x00FF00 is 65280. The HTML was not set again: the refresh alone applies the swapped style
    // to text already shown.
    EXPECT_EQ(colour(), "65280");
    // Anything but an object takes the sheet away.
    (void)onField(field, setter(kStyleSheetProperty), {number(1)});
    EXPECT_TRUE(onField(field, getter(kStyleSheetProperty)).isUndefined());
    (void)onField(field, 100, {text("x")});
    // With the sheet gone the same call takes effect again, which ties the earlier refusal to the
    // sheet.
    EXPECT_NE(textOf(onField(field, getter(kText))), "hi");
}

TEST_F(LegacyTextNativesTest, AFieldsEngineOutlivesItsCollectedObjectAndItsSheet) {
    // The field's object, its sheet and their styles are held by the node only.
    (void)fieldWithRedParagraphs();
    SObject* node = fieldNode("f");
    // The engine is looked up by node and not by script object, so it can outlast the collection
    // below.
    classic::RichEdit* engine = stageRuntime().textFieldEngine(*node);
    ASSERT_TRUE(engine->styleSheetAttached());
    // Cuts the node's link to the field object before collecting; while it stood, the object and
    // the sheet could not be collected.
    node->setScriptObject(nullptr);
    gc().collect();
    // The engine restyles with no sheet to look in: the text keeps the field's own colour.
    ASSERT_TRUE(engine->setText("<p>hi</p>", true));
    // The mask drops the top byte and leaves the RGB part. Black, 0, shows that the red of the
    // collected style is not used.
    EXPECT_EQ(classic::TextFormatRecord::fromRange(*engine, 0, 1).color & 0xFFFFFF, 0u);
}

TEST_F(LegacyTextNativesTest, RenderingSettingsAndFiltersByVersion) {
    struct Row {
        int32_t version;
        int32_t setCode;
        ScriptAtom value;
        const char* reads;
    };
    // Each set code has its getter one below it, so 305 is read with 304. The numeric settings are
    // limited from version 9 on: 500 reads 200 and -500 reads -400, while version 8 keeps both.
    // Even 1e300, far beyond any integer, ends at the limit. Keywords need exact case, and a wrong
    // one leaves the earlier value.
    const Row rows[] = {
        {9, 301, text("pixel"), "pixel"},     {9, 301, text("PIXEL"), "none"},
        {9, 301, text("subpixel"), "subpixel"}, {9, 303, text("advanced"), "advanced"},
        {9, 303, text("Advanced"), "normal"}, {9, 305, number(500), "200"},
        {8, 305, number(500), "500"},         {9, 307, number(-500), "-400"},
        {8, 307, number(-500), "-500"},       {9, 305, number(1e300), "200"},
    };
    int32_t depth = 0;
    for (const Row& row : rows) {
        runtime().version = row.version;
        // The depth grows with each row, so every row gets a new field and no setting carries over
        // from the row before.
        const ScriptAtom field = createField("f", ++depth);
        // Grid fit starts unset (read as none here); the renderer as the field's record says.
        if (row.setCode == 301) (void)onField(field, 301, {text("none")});
        (void)onField(field, row.setCode, {row.value});
        EXPECT_EQ(textOf(onField(field, row.setCode - 1)), row.reads) << row.setCode << " " << textOf(row.value);
    }
    runtime().version = 8;
    const ScriptAtom field = createField("g", 40);
    const ScriptAtom blur = callNative(1102, 0, objectValue(newObject()), {}, true);
    (void)onField(field, 309, {objectValue(newArray({blur}))});
    // Filters go in and come out as an array; the single blur has to be counted when read back.
    ScriptObject* filters = NativeCallRecord::objectOfValue(onField(field, 308));
    ASSERT_NE(filters, nullptr);
    EXPECT_EQ(filters->getLength(), 1);
}

TEST_F(LegacyTextNativesTest, RemovalOnlyOfScriptDepths) {
    const ScriptAtom field = createField("f", 0);
    // Depth -1 is 16383 internally, just below the first script depth, while "f" at 0 sits exactly
    // on it. The pair tests both sides of the border for removal by code 103.
    const ScriptAtom low = createField("low", -1);
    (void)onField(low, 103);
    EXPECT_NE(fieldNode("low"), nullptr);
    // Kept only as a key for the engine lookup at the end. The pointer must not be followed once
    // the field has been removed.
    SObject* removed = fieldNode("f");
    (void)onField(field, 103);
    EXPECT_EQ(fieldNode("f"), nullptr);
    // Calls on the removed field do nothing; its engine has gone with its node.
    EXPECT_TRUE(onField(field, 106).isUndefined());
    (void)createField("g", 0);
    // Looked up only after "g" was created, because the engine of a removed field may linger until
    // an engine is next asked for.
    EXPECT_EQ(stageRuntime().fieldEngines.count(removed), 0u);
}

TEST_F(LegacyTextNativesTest, MeasuresThroughAHugeDeviceMatrixSaturate) {
    constexpr int32_t kText = 7, kTextWidth = 24, kTextHeight = 25;
    const ScriptAtom field = createField("f", 1);
    (void)onField(field, setter(kText), {text("wide")});
    MATRIX huge;
    huge.setScaleFloat(1e9F, 1e9F);
    // Set after the text, so the factor of a billion applies to the measuring below. The scaled
    // sizes exceed 32 bits and must stop at 2147483647, the largest signed value, without wrapping
    // to a negative one.
    stageRuntime().deviceMatrix = huge;
    for (const int32_t position : {kTextWidth, kTextHeight})
        EXPECT_EQ(textOf(onField(field, getter(position))), "2147483647") << position;
}

TEST_F(LegacyTextNativesTest, TheFontListLeavesOutHiddenNamesEmptiesLongOnesAndSorts) {
    // The list's arrays sort with the Array class's own sortOn; an over-long name reads empty.
    constexpr uint32_t kArray = 252;
    constexpr int32_t kSortOn = 12;
    // The font list sorts by calling sortOn on its own array, so the test runtime's arrays need
    // that member. The function passes the array and a copy of the arguments on to the Array
    // class's native.
    stageRuntime().arrayMembers["sortOn"] = newFunction([this](ScriptObject& self, const ScriptAtom* arguments, int count) {
        return callNative(kArray, kSortOn, objectValue(&self), std::vector<ScriptAtom>(arguments, arguments + count));
    });
    stageRuntime().fontFamilies = {"Zeta", ".Hidden", std::string(257, 'x'), "Alpha"};
    // Four names become three: the one starting with a dot is left out, and the one of 257
    // characters turns into an empty string, which sorts ahead of "Alpha".
    EXPECT_EQ(elementsOf(callNative(kTextField, 201, objectValue(newObject()), {})), "[,Alpha,Zeta]");
}

// Converting an object argument runs script, and that script may remove the very field the native
// is working on. The native must notice this after the conversion and change nothing.
TEST_F(LegacyTextNativesTest, AGetterRemovingTheFieldLeavesTheCallWithoutEffect) {
    constexpr int32_t kAutoSize = 6, kText = 7;
    // The two setters become codes 16 and 14; the rest are replaceSel, replaceText and
    // setTextFormat.
    const std::vector<int32_t> codes = {setter(kText), setter(kAutoSize), 100, 107, 102};
    for (const int32_t code : codes) {
        const ScriptAtom field = createField("f", 2);
        (void)onField(field, setter(kAutoSize), {ScriptAtom::boolean(true)});
        (void)onField(field, setter(kText), {text("kept")});
        // Fetched while the field exists, since a removed field can't be asked for its engine any
        // more.
        classic::RichEdit* engine = stageRuntime().textFieldEngine(*fieldNode("f"));
        ASSERT_NE(engine, nullptr);
        // The HTML covers both text and formats, and the auto size is appended because the markup
        // does not show it, so one string is enough to compare.
        const auto state = [&] { return engine->htmlText(0, engine->length()) + std::to_string(engine->autoSize()); };
        const std::string before = state();
        // The hook fires when the native converts the object argument, and removes the field with
        // code 103 at that moment.
        stageRuntime().duringMethodCall = [&] { (void)onField(field, 103); };
        ScriptObject* sneaky = newObject();
        const ScriptAtom argument = objectValue(sneaky);
        // For 107 and 102 the object stands in for the begin index, so the removal happens while
        // the range is still being read. The other codes take it as their only argument.
        if (code == 107) {
            (void)onField(field, code, {argument, number(1), text("x")});
        } else if (code == 102) {
            (void)onField(field, code, {argument, number(1), newTextFormat()});
        } else {
            (void)onField(field, code, {argument});
        }
        // Unhooked before the next round: the lambda refers to this round's field by reference and
        // would be left dangling.
        stageRuntime().duringMethodCall = nullptr;
        // Proves that the conversion really ran and removed the field; otherwise an unchanged
        // state would say nothing.
        EXPECT_EQ(fieldNode("f"), nullptr) << code;
        // The removed field's engine is read before anything asks for an engine again.
        EXPECT_EQ(state(), before) << code;
    }
}

}  // namespace
}  // namespace lumio::testing
