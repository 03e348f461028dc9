// Text fields of legacy movies on a real player: placed and script-made edit-text nodes get their own
// text engines, drawn by the render walk, measured and reached by the legacy TextField natives.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/list/NodeRenderingState.h"
#include "display/render/RenderWalk.h"
#include "display/render/UpdateWalk.h"
#include "player/legacy/LegacyPlayerState.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/natives/LegacyTextFieldNatives.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "player/movie/display/MovieNodeContent.h"
#include "player/vm/LegacyEditTextEngine.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/Rasterizer.h"
#include "tests/player/legacy/LegacyClipFixture.h"
#include "tests/render/software/support/RasterTestSupport.h"
#include "text/classic/RichEdit.h"

namespace lumio::testing {
namespace {

constexpr uint16_t kDefineEditText = 37;
constexpr uint16_t kFieldId = 7;
constexpr uint8_t kOtherFieldId = 8;
constexpr uint32_t kTextFieldClass = 104;
constexpr uint32_t kTextFormatClass = 110;
constexpr int64_t kCreateTextField = 200;
constexpr int64_t kGetTextExtent = 43;
// Setter codes of the TextField properties: 2i + 2 at list position i.
constexpr int64_t kSetTextColor = 2 * 4 + 2;
constexpr int64_t kSetText = 2 * 7 + 2;
constexpr int64_t kSetStyleSheet = 2 * 29 + 2;
constexpr int64_t kRemoveTextField = 103;
// The canvas the tests draw the root clip into (pixels) and its supersampling factor.
constexpr int32_t kCanvasWidth = 120;
constexpr int32_t kCanvasHeight = 40;
constexpr int32_t kFactor = 4;

// DefineEditText: a 100 x 20 pixel field in device fonts with red text and the initial text given.
std::vector<uint8_t> editTextTag(const std::string& initialText, uint8_t id = kFieldId) {
    std::vector<uint8_t> body = {id, 0,
                                 /* RECT 0..2000 x 0..400 twips */ 0x60, 0x00, 0x3E, 0x80, 0x00, 0x0C, 0x80,
                                 /* HasText | HasTextColor */ 0x84, 0x00,
                                 /* red */ 0xFF, 0x00, 0x00, 0xFF,
                                 /* no variable */ 0x00};
    body.insert(body.end(), initialText.begin(), initialText.end());
    body.push_back(0);
    return body;
}

// The whole text of a field's engine, in UTF-8 (the tests' texts are ASCII).
std::string fieldText(const classic::RichEdit& engine) {
    const std::u16string units = engine.plainText(0, engine.length());
    return {units.begin(), units.end()};
}

// How many pixels are mostly red: the field's red text, nothing else the tests draw is red.
int32_t redPixels(const std::vector<uint32_t>& image) {
    int32_t count = 0;
    for (const uint32_t pixel : image) {
        const int32_t red = static_cast<int32_t>(pixel >> 16 & 0xFF);
        const int32_t green = static_cast<int32_t>(pixel >> 8 & 0xFF);
        if (red - green > 96) ++count;
    }
    return count;
}

class LegacyEditTextEngineTest : public LegacyClipFixture {
protected:
    // A movie of the version whose first frame also places the edit-text field "field" at depth 2.
    void loadFieldMovie(uint8_t version, const std::string& initialText) {
        loadMovie(version, [&](MovieBuilder& movie) {
            movie.tag(kDefineEditText, editTextTag(initialText)).place(kFieldId, 2, "field");
        });
    }
    // The legacy TextField object of a field, as script reaches it.
    [[nodiscard]] ScriptAtom fieldObject(SObject& field) {
        ScriptAtom object;
        object.makeObject(legacyTextFieldObject(runtime(), field));
        return object;
    }
    [[nodiscard]] SObject* child(const char* name) {
        for (SObject* node = rootTimeline().rootObject()->firstChild(); node != nullptr; node = node->nextSibling())
            if (node->name == name) return node;
        return nullptr;
    }
    // The root clip drawn by the software render walk, as the player's CPU frames draw it.
    [[nodiscard]] std::vector<uint32_t> cpuFrame() {
        MovieNodeContent content;
        ClipContext base;
        base.matrix.setScale(0x10000 * kFactor / 20, 0x10000 * kFactor / 20);
        SObject& root = *rootTimeline().rootObject();
        UpdateWalk update(content, [](const SRECT&) {});
        update.updateTree(root, base.matrix);
        test::WhiteCanvas canvas(kCanvasWidth, kCanvasHeight, kFactor);
        RenderWalk walk(content, canvas.rasterizer, SRECT{0, kCanvasWidth * kFactor, 0, kCanvasHeight * kFactor});
        walk.renderNode(root, base, nullptr);
        canvas.rasterizer.paintAll();
        return test::surfaceArgb(*canvas.surface);
    }
    // A native call as script makes it, in the root timeline's context.
    ScriptAtom callNative(uint32_t classId, int64_t method, ScriptAtom self, const std::vector<ScriptAtom>& args) {
        LumioScriptStack& stack = LegacyPlayerState::of(*player_).actionStack();
        ScriptAtom function;
        EXPECT_TRUE(runtime().makeNativeFunction(classId, static_cast<uint32_t>(method), false, &function));
        for (auto arg = args.rbegin(); arg != args.rend(); ++arg) stack.push(*arg);
        EXPECT_TRUE(runtime().callNativeFunction(*function.objectValue(), stack, static_cast<int32_t>(args.size()),
                                                 self, false, &rootTimeline()));
        return stack.pop().unwrapped();
    }
    [[nodiscard]] ScriptAtom number(double value) {
        ScriptAtom atom;
        atom.makeNumber(runtime(), value);
        return atom;
    }
    [[nodiscard]] ScriptAtom rootObject() {
        ScriptAtom atom;
        atom.makeObject(runtime().legacyObjectOf(rootTimeline()));
        return atom;
    }
    [[nodiscard]] std::string member(ScriptAtom value, const char* name) {
        ScriptObject* object = NativeCallRecord::objectOfValue(value);
        if (object == nullptr) return "<no object>";
        return shown(runtime().readMember(*object, runtime().internName(name)).unwrapped());
    }
};

// A field the timeline places shows its definition's text in a CPU frame and the legacy natives reach
// its engine; an empty field draws no text.
TEST_F(LegacyEditTextEngineTest, APlacedFieldShowsItsInitialText) {
    const struct {
        uint8_t version;
        const char* text;
        bool drawsText;
    } rows[] = {{6, "HELLO", true}, {7, "HELLO", true}, {8, "HELLO", true}, {8, "", false}};
    for (const auto& row : rows) {
        loadFieldMovie(row.version, row.text);
        SObject* field = child("field");
        ASSERT_NE(field, nullptr) << "version " << int{row.version};
        ASSERT_NE(field->textContent(), nullptr) << "version " << int{row.version};
        classic::RichEdit* engine = runtime().textFieldEngine(*field);
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(fieldText(*engine), row.text);
        EXPECT_EQ(redPixels(cpuFrame()) > 0, row.drawsText) << "version " << int{row.version} << " '" << row.text << "'";
    }
}

// createTextField makes a field with an engine of its own; setting its text shows it.
TEST_F(LegacyEditTextEngineTest, AScriptMadeFieldShowsTheTextScriptSets) {
    for (const uint8_t version : {6, 7, 8}) {
        loadMovie(version);
        (void)callNative(kTextFieldClass, kCreateTextField, rootObject(),
                         {text("made"), number(3), number(0), number(0), number(100), number(20)});
        SObject* field = child("made");
        ASSERT_NE(field, nullptr) << "version " << int{version};
        ASSERT_NE(runtime().textFieldEngine(*field), nullptr) << "version " << int{version};
        EXPECT_EQ(redPixels(cpuFrame()), 0) << "version " << int{version};

        const ScriptAtom object = fieldObject(*field);
        (void)callNative(kTextFieldClass, kSetTextColor, object, {number(0xFF0000)});
        (void)callNative(kTextFieldClass, kSetText, object, {text("SCORE 10")});
        EXPECT_EQ(fieldText(*runtime().textFieldEngine(*field)), "SCORE 10");
        EXPECT_GT(redPixels(cpuFrame()), 0) << "version " << int{version};
    }
}

// A field whose glyph outlines were too dense to mesh as a clip is tried on the GPU again once its
// text changes.
TEST_F(LegacyEditTextEngineTest, NewTextLetsTheGpuMeshTheFieldsClipAgain) {
    loadFieldMovie(8, "HELLO");
    SObject* field = child("field");
    ASSERT_NE(field, nullptr);
    field->ensureRenderingState().clipOutlinesUnmeshable = true;
    (void)callNative(kTextFieldClass, kSetText, fieldObject(*field), {text("OK")});
    EXPECT_EQ(fieldText(*runtime().textFieldEngine(*field)), "OK");
    EXPECT_FALSE(field->renderingState()->clipOutlinesUnmeshable);
}

// From version 7 getTextExtent measures on a temporary field under the calling timeline, which now
// has an engine: the sizes are no longer 0, and the field goes again.
TEST_F(LegacyEditTextEngineTest, TextExtentsMeasureOnAFieldFromVersionSeven) {
    for (const uint8_t version : {7, 8}) {
        loadMovie(version);
        ScriptAtom format;
        format.makeObject(runtime().newLegacyObject(0));
        ScriptAtom constructor;
        ASSERT_TRUE(runtime().makeNativeFunction(kTextFormatClass, 0, true, &constructor));
        LumioScriptStack& stack = LegacyPlayerState::of(*player_).actionStack();
        stack.push(number(12));
        stack.push(text("_sans"));
        ASSERT_TRUE(runtime().callNativeFunction(*constructor.objectValue(), stack, 2, format, true, &rootTimeline()));
        format = stack.pop().unwrapped();
        const ScriptAtom extent = callNative(kTextFormatClass, kGetTextExtent, format, {text("Measured text")});
        EXPECT_GT(std::stod(member(extent, "width")), 0) << "version " << int{version};
        EXPECT_GT(std::stod(member(extent, "height")), 0) << "version " << int{version};
        EXPECT_GT(std::stod(member(extent, "textFieldWidth")), std::stod(member(extent, "width")));
        EXPECT_EQ(child("tempMetrics"), nullptr);
    }
}

// A field that leaves the list, by its timeline's RemoveObject tag or by script, loses its engine; its
// TextField object stays with script, and setting its text or style sheet then changes nothing.
TEST_F(LegacyEditTextEngineTest, ARemovedFieldLosesItsEngine) {
    for (const bool byScript : {false, true}) {
        loadMovie(8, [&](MovieBuilder& movie) {
            movie.tag(kDefineEditText, editTextTag("HELLO")).place(kFieldId, 2, "field").showFrame().remove(2);
        });
        rootTimeline().stop();
        if (byScript) {
            (void)callNative(kTextFieldClass, kCreateTextField, rootObject(),
                             {text("made"), number(3), number(0), number(0), number(100), number(20)});
        }
        SObject* field = child(byScript ? "made" : "field");
        ASSERT_NE(field, nullptr);
        ASSERT_NE(field->textContent(), nullptr);
        const ScriptAtom object = fieldObject(*field);
        if (byScript) {
            (void)callNative(kTextFieldClass, kRemoveTextField, object, {});
        } else {
            rootTimeline().gotoFrame(1);
        }
        ASSERT_EQ(child(byScript ? "made" : "field"), nullptr) << "by script " << byScript;
        EXPECT_EQ(field->textContent(), nullptr) << "by script " << byScript;
        EXPECT_EQ(runtime().textFieldEngine(*field), nullptr) << "by script " << byScript;
        ScriptAtom sheet;
        sheet.makeObject(runtime().newLegacyObject(0));
        (void)callNative(kTextFieldClass, kSetText, object, {text("LATE")});
        (void)callNative(kTextFieldClass, kSetStyleSheet, object, {sheet});
        EXPECT_EQ(field->textContent(), nullptr) << "by script " << byScript;
        EXPECT_EQ(member(object, "text"), "undefined") << "by script " << byScript;
    }
}

// A script movie's edit-text node gets no engine of the legacy kind: its TextField object holds one.
TEST_F(LegacyEditTextEngineTest, AScriptMoviesFieldHasNoLegacyEngine) {
    loadMovie(10, [&](MovieBuilder& movie) { movie.tag(kDefineEditText, editTextTag("HELLO")).place(kFieldId, 2, "field"); },
              true);
    SObject* field = child("field");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(dynamic_cast<LegacyEditTextEngine*>(field->textContent()), nullptr);
}

// From version 7 a backward goto keeps a field placed the same way, with its engine and the text script
// set on it.
TEST_F(LegacyEditTextEngineTest, ABackwardGotoKeepsTheFieldAndItsText) {
    for (const uint8_t version : {7, 8}) {
        loadMovie(version, [&](MovieBuilder& movie) {
            movie.tag(kDefineEditText, editTextTag("HELLO")).place(kFieldId, 2, "field").showFrame();
        });
        rootTimeline().gotoFrame(1);
        SObject* field = child("field");
        ASSERT_NE(field, nullptr);
        (void)callNative(kTextFieldClass, kSetText, fieldObject(*field), {text("SET")});
        rootTimeline().gotoFrame(0);
        ASSERT_EQ(child("field"), field) << "version " << int{version};
        ASSERT_NE(runtime().textFieldEngine(*field), nullptr);
        EXPECT_EQ(fieldText(*runtime().textFieldEngine(*field)), "SET") << "version " << int{version};
    }
}

// A move that swaps the field for another edit-text character shows the new one's definition.
TEST_F(LegacyEditTextEngineTest, AFieldSwappedForAnotherShowsTheNewDefinition) {
    for (const uint8_t version : {6, 8}) {
        loadMovie(version, [&](MovieBuilder& movie) {
            movie.tag(kDefineEditText, editTextTag("HELLO")).tag(kDefineEditText, editTextTag("OTHER", kOtherFieldId));
            movie.place(kFieldId, 2, "field").showFrame();
            // PlaceObject2 moving depth 2 onto character 8.
            movie.tag(MovieBuilder::kPlaceObject2, {0x03, 2, 0, kOtherFieldId, 0});
        });
        rootTimeline().gotoFrame(1);
        SObject* field = child("field");
        ASSERT_NE(field, nullptr);
        ASSERT_NE(runtime().textFieldEngine(*field), nullptr);
        EXPECT_EQ(fieldText(*runtime().textFieldEngine(*field)), "OTHER") << "version " << int{version};
    }
}

}  // namespace
}  // namespace lumio::testing
