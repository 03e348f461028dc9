// Legacy text fields bound to clip variables on a real player: the field shows the variable's value,
// its text becomes the variable's, a field made before its variable makes it, script reads and sets
// the variable name, and a removed field leaves the player's table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/drawing/NodeTextContent.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyPlayerState.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyTextFieldNatives.h"
#include "tests/player/legacy/LegacyClipFixture.h"
#include "text/classic/RichEdit.h"

namespace lumio::testing {
namespace {

constexpr uint16_t kDefineEditText = 37;
constexpr uint16_t kFieldId = 7;
constexpr uint32_t kTextFieldClass = 104;
constexpr int64_t kCreateTextField = 200;
constexpr int64_t kRemoveTextField = 103;
// Property accessor codes: 2i + 1 reads and 2i + 2 sets the property at list position i.
constexpr int64_t kGetText = 2 * 7 + 1;
constexpr int64_t kSetText = 2 * 7 + 2;
constexpr int64_t kGetVariable = 2 * 10 + 1;
constexpr int64_t kSetVariable = 2 * 10 + 2;

// DefineEditText: a 100 x 20 pixel device-font field bound to the variable, with the initial text.
std::vector<uint8_t> boundFieldTag(const std::string& variable, const std::string& initialText) {
    std::vector<uint8_t> body = {kFieldId, 0,
                                 /* RECT 0..2000 x 0..400 twips */ 0x60, 0x00, 0x3E, 0x80, 0x00, 0x0C, 0x80,
                                 /* HasText */ 0x80, 0x00};
    body.insert(body.end(), variable.begin(), variable.end());
    body.push_back(0);
    body.insert(body.end(), initialText.begin(), initialText.end());
    body.push_back(0);
    return body;
}

class LegacyTextFieldBindingTest : public LegacyClipFixture {
protected:
    // A movie whose first frame places "field", bound to the variable, at depth 2.
    void loadBoundFieldMovie(uint8_t version, const std::string& variable, const std::string& initialText) {
        loadMovie(version, [&](MovieBuilder& movie) {
            movie.tag(kDefineEditText, boundFieldTag(variable, initialText)).place(kFieldId, 2, "field");
        });
    }
    [[nodiscard]] SObject* child(const char* name) {
        for (SObject* node = rootTimeline().rootObject()->firstChild(); node != nullptr; node = node->nextSibling())
            if (node->name == name) return node;
        return nullptr;
    }
    [[nodiscard]] std::string fieldText(SObject& field) {
        classic::RichEdit* engine = runtime().textFieldEngine(field);
        if (engine == nullptr) return "<no engine>";
        const std::u16string units = engine->plainText(0, engine->length());
        return {units.begin(), units.end()};
    }
    [[nodiscard]] ScriptObject& root() { return *runtime().legacyObjectOf(rootTimeline()); }
    // The root clip's variable as shown, "<none>" when it has none.
    [[nodiscard]] std::string rootVariable(const char* name) {
        ScriptVariable* slot = root().findVariable(name);
        return slot != nullptr ? shown(slot->value.unwrapped()) : "<none>";
    }
    void setRootVariable(const char* name, ScriptAtom value) {
        ASSERT_NE(root().setVariable(runtime().internName(name), value, 0), nullptr);
    }
    // A native call as script makes it, in the root timeline's context.
    ScriptAtom callNative(int64_t method, ScriptAtom self, const std::vector<ScriptAtom>& args) {
        LumioScriptStack& stack = LegacyPlayerState::of(*player_).actionStack();
        ScriptAtom function;
        EXPECT_TRUE(runtime().makeNativeFunction(kTextFieldClass, static_cast<uint32_t>(method), false, &function));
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
    [[nodiscard]] ScriptAtom objectAtom(ScriptObject* object) {
        ScriptAtom atom;
        atom.makeObject(object);
        return atom;
    }
    [[nodiscard]] ScriptAtom fieldObject(SObject& field) { return objectAtom(legacyTextFieldObject(runtime(), field)); }
    // createTextField("made", 3, ...) on the root clip.
    SObject* createField() {
        (void)callNative(kCreateTextField, objectAtom(&root()),
                         {text("made"), number(3), number(0), number(0), number(100), number(20)});
        return child("made");
    }
    // The field's object, its toString removing the field.
    [[nodiscard]] ScriptAtom selfRemovingText(SObject& field) {
        ScriptAtom remove;
        EXPECT_TRUE(runtime().makeNativeFunction(kTextFieldClass, kRemoveTextField, false, &remove));
        const ScriptAtom object = fieldObject(field);
        EXPECT_NE(object.objectValue()->setVariable(runtime().internName("toString"), remove, 0), nullptr);
        return object;
    }
    [[nodiscard]] bool boundAt(const char* path) { return player_->editTextTable().firstField(path) != nullptr; }
};

// A placed field makes its variable from its text when the clip has none; then what the clip's
// variable is set to shows after the frame's scripts or the next native call, not before.
TEST_F(LegacyTextFieldBindingTest, APlacedFieldMakesItsVariableAndShowsItsLaterValues) {
    const struct {
        uint8_t version;
        bool byNativeCall;
    } rows[] = {{6, false}, {6, true}, {8, false}, {8, true}};
    for (const auto& row : rows) {
        loadBoundFieldMovie(row.version, "score", "100");
        SObject* field = child("field");
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(boundAt("_level0:score"));
        EXPECT_EQ(rootVariable("score"), "'100'") << "version " << int{row.version};

        setRootVariable("score", number(42));
        EXPECT_EQ(fieldText(*field), "100") << "not shown before the update";
        if (row.byNativeCall) {
            (void)callNative(kGetVariable, fieldObject(*createField()), {});
        } else {
            LegacyPlayerState::of(*player_).boundFieldsStep();
        }
        EXPECT_EQ(fieldText(*field), "42") << "version " << int{row.version} << " native " << row.byNativeCall;
    }
}

// Text script sets on a bound field becomes the variable's value, and a read of the field's text
// finds an assignment not yet shown.
TEST_F(LegacyTextFieldBindingTest, TheFieldsTextAndTheVariableFollowEachOther) {
    loadBoundFieldMovie(8, "score", "0");
    SObject* field = child("field");
    ASSERT_NE(field, nullptr);
    (void)callNative(kSetText, fieldObject(*field), {text("17")});
    EXPECT_EQ(rootVariable("score"), "'17'");

    setRootVariable("score", text("typed over"));
    EXPECT_EQ(shown(callNative(kGetText, fieldObject(*field), {})), "'typed over'");
}

// variable reads null until script names one; naming an existing variable shows its value; naming
// another moves the binding; null unbinds.
TEST_F(LegacyTextFieldBindingTest, ScriptReadsAndSetsTheVariableName) {
    loadMovie(8);
    setRootVariable("lives", number(3));
    SObject* field = createField();
    ASSERT_NE(field, nullptr);
    const ScriptAtom object = fieldObject(*field);
    EXPECT_EQ(shown(callNative(kGetVariable, object, {})), "null");

    (void)callNative(kSetVariable, object, {text("lives")});
    EXPECT_EQ(shown(callNative(kGetVariable, object, {})), "'lives'");
    EXPECT_EQ(fieldText(*field), "3");
    EXPECT_TRUE(boundAt("_level0:lives"));

    (void)callNative(kSetVariable, object, {text("level")});
    EXPECT_FALSE(boundAt("_level0:lives"));
    EXPECT_TRUE(boundAt("_level0:level"));
    EXPECT_EQ(rootVariable("level"), "'3'") << "made from the field's text";

    (void)callNative(kSetVariable, object, {ScriptAtom::null()});
    EXPECT_EQ(shown(callNative(kGetVariable, object, {})), "null");
    EXPECT_FALSE(boundAt("_level0:level"));
}

// A removed field leaves the table with its node's teardown: assignments afterwards touch nothing.
TEST_F(LegacyTextFieldBindingTest, ARemovedFieldUnbinds) {
    loadMovie(8);
    SObject* field = createField();
    ASSERT_NE(field, nullptr);
    const ScriptAtom object = fieldObject(*field);
    (void)callNative(kSetVariable, object, {text("score")});
    ASSERT_TRUE(boundAt("_level0:score"));
    (void)callNative(kRemoveTextField, object, {});
    EXPECT_EQ(child("made"), nullptr);
    EXPECT_FALSE(boundAt("_level0:score"));
    setRootVariable("score", number(5));
    LegacyPlayerState::of(*player_).boundFieldsStep();
    EXPECT_EQ(rootVariable("score"), "5");
}

// A field whose engine goes without the node's teardown (a node freed as it stands) leaves the table.
TEST_F(LegacyTextFieldBindingTest, AFieldGoingWithoutTeardownUnbinds) {
    loadMovie(8);
    SObject* field = createField();
    ASSERT_NE(field, nullptr);
    (void)callNative(kSetVariable, fieldObject(*field), {text("score")});
    ASSERT_TRUE(boundAt("_level0:score"));
    field->adoptTextContent(nullptr);
    EXPECT_FALSE(boundAt("_level0:score"));
    setRootVariable("score", number(5));
    LegacyPlayerState::of(*player_).boundFieldsStep();
}

// A value whose conversion removes the field it is shown in: the update and a later binding go on
// without the field.
TEST_F(LegacyTextFieldBindingTest, AConversionRemovingTheFieldLeavesItUnbound) {
    for (const bool byBinding : {false, true}) {
        loadMovie(8);
        SObject* field = createField();
        ASSERT_NE(field, nullptr);
        const ScriptAtom object = fieldObject(*field);
        if (byBinding) {
            setRootVariable("score", selfRemovingText(*field));
            (void)callNative(kSetVariable, object, {text("score")});
        } else {
            (void)callNative(kSetVariable, object, {text("score")});
            setRootVariable("score", selfRemovingText(*field));
            LegacyPlayerState::of(*player_).boundFieldsStep();
        }
        EXPECT_EQ(child("made"), nullptr) << "by binding " << byBinding;
        EXPECT_FALSE(boundAt("_level0:score")) << "by binding " << byBinding;
    }
}

}  // namespace
}  // namespace lumio::testing
