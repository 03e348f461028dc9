// Legacy text fields bound to clip variables on a real player: the field shows the variable's value,
// its text becomes the variable's, a field made before its variable makes it, script reads and sets
// the variable name, a removed field leaves the player's table, a renamed clip's fields bind again
// under its new name, events show what was assigned, typed text reaches the variable, and a deleted
// variable empties its fields until one of its path is made again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/drawing/NodeTextContent.h"
#include "display/list/ActionList.h"
#include "display/list/TimelineRegistry.h"
#include "net/security/SecurityContextTable.h"
#include "net/url/UrlResolution.h"
#include "platform/gc/GCOwnerScope.h"
#include "platform/gc/GCRoot.h"
#include "player/core/CorePlayer.h"
#include "player/core/LegacyNames.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyPlayerState.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyTextFieldNatives.h"
#include "player/vm/LegacyEditTextEngine.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/player/legacy/LegacyBoundFieldMovie.h"
#include "tests/player/legacy/LegacyClipFixture.h"
#include "text/classic/RichEdit.h"

namespace lumio::testing {
namespace {

constexpr uint32_t kTextFieldClass = 104;
constexpr int64_t kCreateTextField = 200;
constexpr int64_t kRemoveTextField = 103;
// Property accessor codes: 2i + 1 reads and 2i + 2 sets the property at list position i.
constexpr int64_t kGetText = 2 * 7 + 1;
constexpr int64_t kSetText = 2 * 7 + 2;
constexpr int64_t kGetVariable = 2 * 10 + 1;
constexpr int64_t kSetVariable = 2 * 10 + 2;
constexpr int32_t kNameProperty = 13;
// A second instance of the fixture's sprite, at depth 3.
constexpr const char* kOtherClip = "other";

// A stage's focus as the player's stage keeps it: a node torn down is no script focus.
class FieldFocusStages final : public FrameStages {
public:
    void renderStages() override {}
    void applyRenderMode(uint32_t) override {}
    [[nodiscard]] SObject* scriptFocus() override { return focus != nullptr && !focus->finalized() ? focus : nullptr; }
    [[nodiscard]] bool focusIsOn(const SObject& node) override { return focus == &node; }
    void setScriptFocus(SObject* node) override { focus = node; }

    SObject* focus = nullptr;
};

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
    // A field made on the sprite clip and bound to its variable.
    SObject* createBoundFieldIn(ScriptObject& clip, const char* name, int depth, const char* variable) {
        (void)callNative(kCreateTextField, objectAtom(&clip),
                         {text(name), number(depth), number(0), number(0), number(100), number(20)});
        for (SObject* node = clipNode()->firstChild(); node != nullptr; node = node->nextSibling()) {
            if (node->name != name) continue;
            (void)callNative(kSetVariable, fieldObject(*node), {text(variable)});
            return node;
        }
        return nullptr;
    }
    [[nodiscard]] ScriptObject& clipObject() { return *runtime().legacyObjectOf(clipTimeline()); }
    void rename(ScriptObject& clip, const char* name) { runtime().setClipProperty(clip, kNameProperty, text(name)); }
    // The field's object, its toString removing the field.
    [[nodiscard]] ScriptAtom selfRemovingText(SObject& field) {
        ScriptAtom remove;
        EXPECT_TRUE(runtime().makeNativeFunction(kTextFieldClass, kRemoveTextField, false, &remove));
        const ScriptAtom object = fieldObject(field);
        EXPECT_NE(object.objectValue()->setVariable(runtime().internName("toString"), remove, 0), nullptr);
        return object;
    }
    [[nodiscard]] bool boundAt(const char* path) { return player_->editTextTable().firstField(path) != nullptr; }
    // The "onChanged" calls queued for the clip among the frame's actions.
    [[nodiscard]] int queuedChanges(const ScriptThread& clip) {
        int count = 0;
        for (const ActionEntry* entry = runtime().actionRegistry()->actionList(TimelineRegistry::kFrameActions).head();
             entry != nullptr; entry = entry->next.get()) {
            const bool changed = entry->eventIndex >= 0 && kClipEventNames.at(entry->eventIndex) == "onChanged";
            if (changed && entry->timeline.get() == &clip) ++count;
        }
        return count;
    }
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

// Deleting a bound clip variable empties its fields, and what was assigned before the delete is not
// shown after it; the variable made again under its name reaches the fields as before.
TEST_F(LegacyTextFieldBindingTest, ADeletedVariableEmptiesItsFieldsUntilMadeAgain) {
    loadBoundFieldMovie(8, "score", "100");
    SObject* field = child("field");
    ASSERT_NE(field, nullptr);
    setRootVariable("score", number(42));
    ASSERT_TRUE(root().deleteVariable(runtime().internName("score")));
    EXPECT_EQ(fieldText(*field), "");
    LegacyPlayerState::of(*player_).boundFieldsStep();
    EXPECT_EQ(fieldText(*field), "") << "the value assigned before the delete stays unshown";

    setRootVariable("score", number(7));
    LegacyPlayerState::of(*player_).boundFieldsStep();
    EXPECT_EQ(fieldText(*field), "7");
}

// A field bound to a path no clip has yet shows the variable of the clip that takes that name later.
TEST_F(LegacyTextFieldBindingTest, AFieldShowsTheVariableOfAClipNamedAfterItBound) {
    loadMovie(8);
    SObject* field = createField();
    ASSERT_NE(field, nullptr);
    (void)callNative(kSetVariable, fieldObject(*field), {text("renamed.score")});
    ASSERT_TRUE(boundAt("_level0/renamed:score"));

    rename(clipObject(), "renamed");
    ASSERT_NE(clipObject().setVariable(runtime().internName("score"), number(5), 0), nullptr);
    LegacyPlayerState::of(*player_).boundFieldsStep();
    EXPECT_EQ(fieldText(*field), "5");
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

// A field the player's last collection cannot free (held from elsewhere) outlives the legacy runtime:
// it leaves the table as the runtime goes, so that its binding reaches no runtime when it goes later.
TEST_F(LegacyTextFieldBindingTest, AFieldOutlivingTheLegacyRuntimeLeavesTheTableWithIt) {
    loadMovie(8);
    SObject* held[] = {createField()};
    ASSERT_NE(held[0], nullptr);
    (void)callNative(kSetVariable, fieldObject(*held[0]), {text("score")});
    ASSERT_TRUE(boundAt("_level0:score"));
    {
        const pelgc::GCRoot kept(&gc(), held, sizeof held);
        player_->close();
        ASSERT_EQ(player_->legacyRuntime(), nullptr);
        EXPECT_EQ(player_->editTextTable().entryCount(), 0);
    }
    // The field goes after its runtime.
    const pelgc::GCOwnerScope owner(&gc());
    gc().collect(false);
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

// A variable path through a getter that removes the field (the field's own object as "o", its "p" a
// getter removing it): binding, by the variable's name or by the clip's rename, stops once the field
// goes and leaves nothing in the player's table.
TEST_F(LegacyTextFieldBindingTest, AGetterOnTheVariablePathRemovingTheFieldStopsTheBinding) {
    for (const bool byRename : {false, true}) {
        loadMovie(8);
        // Bound by its name, or first without "o" so that the getter runs on the rename.
        SObject* field = createBoundFieldIn(clipObject(), "made", 1, byRename ? "o.p.v" : "");
        ASSERT_NE(field, nullptr);
        const ScriptAtom object = fieldObject(*field);
        ScriptAtom remove;
        ASSERT_TRUE(runtime().makeNativeFunction(kTextFieldClass, kRemoveTextField, false, &remove));
        ASSERT_TRUE(object.objectValue()->addProperty(runtime().internName("p"), remove, ScriptAtom::null(), 0));
        ASSERT_NE(clipObject().setVariable(runtime().internName("o"), object, 0), nullptr);
        if (byRename) {
            rename(clipObject(), "renamed");
        } else {
            (void)callNative(kSetVariable, object, {text("o.p.v")});
        }
        EXPECT_EQ(clipNode()->firstChild(), nullptr) << "by rename " << byRename;
        EXPECT_FALSE(boundAt("_level0/clip/o/p:v")) << "by rename " << byRename;
        EXPECT_FALSE(boundAt("_level0/renamed/o/p:v")) << "by rename " << byRename;
    }
}

// A renamed clip's field binds again under the clip's new path and shows the clip's variable there;
// a later clip taking the old name reads its own variable, not the field's text.
TEST_F(LegacyTextFieldBindingTest, ARenamedClipsFieldsBindUnderTheNewName) {
    loadMovie(8, [](MovieBuilder& movie) { movie.place(MovieBuilder::kSpriteId, 3, kOtherClip); });
    SObject* field = createBoundFieldIn(clipObject(), "made", 1, "score");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(boundAt("_level0/clip:score"));
    (void)callNative(kSetText, fieldObject(*field), {text("typed")});

    rename(clipObject(), "renamed");
    EXPECT_FALSE(boundAt("_level0/clip:score"));
    EXPECT_TRUE(boundAt("_level0/renamed:score"));
    EXPECT_EQ(fieldText(*field), "typed");

    SObject* other = child(kOtherClip);
    ASSERT_NE(other, nullptr);
    ScriptObject& otherObject = *runtime().legacyObjectOf(*dynamic_cast<ScriptThread*>(other->timeline()));
    rename(otherObject, "clip");
    char* stale = runtime().boundFieldText(*dynamic_cast<ScriptThread*>(other->timeline()), runtime().internName("score"));
    EXPECT_EQ(stale, nullptr) << "the clip now named clip has no field";
    pelgc::systemFree(stale);

    ASSERT_NE(clipObject().setVariable(runtime().internName("score"), number(9), 0), nullptr);
    LegacyPlayerState::of(*player_).boundFieldsStep();
    EXPECT_EQ(fieldText(*field), "9") << "the renamed clip's variable shows";
}

// Re-binding reads each field's variable, which may run script code: whichever field binds first
// removes the other through its value's conversion, and the other is passed over, not bound.
TEST_F(LegacyTextFieldBindingTest, ReBindingPassesOverAFieldAnEarlierBindingRemoved) {
    loadMovie(8);
    SObject* first = createBoundFieldIn(clipObject(), "first", 1, "a");
    SObject* second = createBoundFieldIn(clipObject(), "second", 2, "b");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const ScriptAtom removesSecond = selfRemovingText(*second);
    const ScriptAtom removesFirst = selfRemovingText(*first);
    ASSERT_NE(clipObject().setVariable(runtime().internName("a"), removesSecond, 0), nullptr);
    ASSERT_NE(clipObject().setVariable(runtime().internName("b"), removesFirst, 0), nullptr);

    rename(clipObject(), "renamed");
    int fields = 0;
    for (SObject* node = clipNode()->firstChild(); node != nullptr; node = node->nextSibling()) ++fields;
    EXPECT_EQ(fields, 1);
    EXPECT_NE(boundAt("_level0/renamed:a"), boundAt("_level0/renamed:b")) << "only the field left is bound";
    EXPECT_FALSE(boundAt("_level0/clip:a"));
    EXPECT_FALSE(boundAt("_level0/clip:b"));
}

// An event sent to script shows, once handled, what was assigned before it (a load filling variables
// and then telling its object), whether or not a handler exists.
TEST_F(LegacyTextFieldBindingTest, AnEventShowsWhatWasAssignedBeforeIt) {
    loadBoundFieldMovie(8, "score", "100");
    SObject* field = child("field");
    ASSERT_NE(field, nullptr);
    setRootVariable("score", number(42));
    ASSERT_EQ(fieldText(*field), "100");
    callLegacyEvent(runtime(), root(), "onData", nullptr, 0);
    EXPECT_EQ(fieldText(*field), "42");
}

// Typed keys and a committed composition edit a legacy field's own engine, its bound variable takes
// the new text and its clip's "onChanged" is queued; a read-only field takes neither.
TEST_F(LegacyTextFieldBindingTest, TypedAndComposedTextReachesTheVariable) {
    const struct {
        const char* name;
        bool composed;
        bool readOnly;
        const char* expected;
    } rows[] = {{"typed", false, false, "'x100'"},
                {"composed", true, false, "'xy100'"},
                {"typed read-only", false, true, "'100'"},
                {"composed read-only", true, true, "'100'"}};
    for (const auto& row : rows) {
        loadBoundFieldMovie(8, "score", "100");
        SObject* field = child("field");
        ASSERT_NE(field, nullptr);
        LegacyEditTextEngine* engine = LegacyEditTextEngine::of(*field);
        ASSERT_NE(engine, nullptr);
        if (row.readOnly) engine->engine().setFlag(classic::RichEdit::kReadOnly, true);
        engine->engine().setSelection(0, 0);
        if (row.composed) {
            EXPECT_EQ(engine->insertComposed(u"xy"), !row.readOnly) << row.name;
        } else {
            const LegacyEditTextEngine::Typed typed = engine->typeKey('x', 0);
            EXPECT_EQ(typed.taken, !row.readOnly) << row.name;
            EXPECT_EQ(typed.textChanged, !row.readOnly) << row.name;
            if (typed.textChanged) LegacyEditTextEngine::commitTypedText(*field);
        }
        EXPECT_EQ(rootVariable("score"), row.expected) << row.name;
        EXPECT_EQ(queuedChanges(rootTimeline()), row.readOnly ? 0 : 1) << row.name;
    }
}

// A field bound to a member of a plain object ("abc.def") shows the member, follows later values of
// it and writes typed text into it.
TEST_F(LegacyTextFieldBindingTest, AFieldBindsToAPlainObjectsMember) {
    loadMovie(8);
    ScriptObject* abc = runtime().newPlainObject();
    ASSERT_NE(abc, nullptr);
    ASSERT_NE(abc->setVariable(runtime().internName("def"), number(5), 0), nullptr);
    setRootVariable("abc", objectAtom(abc));
    SObject* field = createField();
    ASSERT_NE(field, nullptr);
    (void)callNative(kSetVariable, fieldObject(*field), {text("abc.def")});
    EXPECT_EQ(fieldText(*field), "5");

    ASSERT_NE(abc->setVariable(runtime().internName("def"), number(7), 0), nullptr);
    LegacyPlayerState::of(*player_).boundFieldsStep();
    EXPECT_EQ(fieldText(*field), "7");

    LegacyEditTextEngine* engine = LegacyEditTextEngine::of(*field);
    ASSERT_NE(engine, nullptr);
    engine->engine().setFlag(classic::RichEdit::kReadOnly, false);  // an input field
    engine->engine().setSelection(0, 0);
    EXPECT_TRUE(engine->insertComposed(u"1"));
    ScriptVariable* def = abc->findVariable("def");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(shown(def->value.unwrapped()), "'17'");

    // Deleting the member empties the field, as for a clip's variable.
    ASSERT_TRUE(abc->deleteVariable(runtime().internName("def")));
    EXPECT_EQ(fieldText(*field), "");
}

// Typed text is written in the field's movie, whatever security context runs when it arrives or
// stamped the clip's object: a field bound to "_global.score" writes its movie's global, not the
// running context's.
TEST_F(LegacyTextFieldBindingTest, TypedTextIsWrittenInTheFieldsMovie) {
    SecurityTestHost host;
    SecurityContextTable contexts(host);
    SecurityContext* fieldMovie = contexts.contextForURL(UrlResolution("http://a.test/field.lmv"), 8, true, 1);
    SecurityContext* running = contexts.contextForURL(UrlResolution("http://b.test/other.lmv"), 8, true, 1);
    ASSERT_NE(fieldMovie, nullptr);
    ASSERT_NE(running, nullptr);
    loadBoundFieldMovie(8, "_global.score", "");
    vm_->rootContext = fieldMovie;
    root().setOwnSecurityContext(running);
    SObject* field = child("field");
    ASSERT_NE(field, nullptr);
    LegacyEditTextEngine* engine = LegacyEditTextEngine::of(*field);
    ASSERT_NE(engine, nullptr);

    // Each context's global object, as its movie's first script makes it.
    runtime().setCurrentSecurityContext(fieldMovie);
    ScriptObject* movieGlobal = runtime().getGlobalObject(true);
    runtime().setCurrentSecurityContext(running);
    ScriptObject* runningGlobal = runtime().getGlobalObject(true);
    ASSERT_NE(runningGlobal, movieGlobal);

    EXPECT_TRUE(engine->insertComposed(u"12"));
    runtime().setCurrentSecurityContext(nullptr);
    ScriptVariable* written = movieGlobal->findVariable("score");
    EXPECT_EQ(written != nullptr ? shown(written->value.unwrapped()) : "<none>", "'12'");
    EXPECT_EQ(runningGlobal->findVariable("score"), nullptr) << "nothing written in the running context";
}

// A focused bound field that goes leaves its selection and scroll positions to a field made again at
// its depth for its variable, which takes the focus back; a field of another variable, or made when
// the focus went elsewhere, takes nothing.
TEST_F(LegacyTextFieldBindingTest, AFieldMadeAgainForTheFocusedVariableTakesItsFocusOver) {
    const struct {
        const char* name;
        const char* variableAgain;
        bool focusMovedOn;
        bool restored;
    } rows[] = {{"same variable", "score", false, true},
                {"case differs", "SCORE", false, true},
                {"other variable", "lives", false, false},
                {"focus moved on", "score", true, false}};
    for (const auto& row : rows) {
        loadMovie(6);
        FieldFocusStages focus;
        player_->setStages(&focus);
        SObject* field = createField();
        ASSERT_NE(field, nullptr);
        (void)callNative(kSetVariable, fieldObject(*field), {text("score")});
        (void)callNative(kSetText, fieldObject(*field), {text(std::string(200, 'w').c_str())});
        classic::RichEdit& engine = *runtime().textFieldEngine(*field);
        engine.setSelection(3, 7);
        engine.setScrollH(40);
        const int32_t scrollH = engine.scrollH();
        ASSERT_GT(scrollH, 0);
        focus.focus = field;
        (void)callNative(kRemoveTextField, fieldObject(*field), {});
        if (row.focusMovedOn) focus.focus = clipNode();

        SObject* again = createField();
        ASSERT_NE(again, nullptr);
        (void)callNative(kSetVariable, fieldObject(*again), {text(row.variableAgain)});
        classic::RichEdit& fresh = *runtime().textFieldEngine(*again);
        EXPECT_EQ(focus.focus == again, row.restored) << row.name;
        EXPECT_EQ(fresh.selectionBegin() == 3 && fresh.selectionEnd() == 7, row.restored) << row.name;
        EXPECT_EQ(fresh.scrollH() == scrollH, row.restored) << row.name;
        player_->setStages(&stages_);
    }
}

// A bound field shown by a legacy button's state gets its engine and binds to the variable of the clip
// the button sits in; the copy in the button's hit-test state binds nothing.
TEST_F(LegacyTextFieldBindingTest, AFieldInAButtonStateBindsToItsClipsVariable) {
    constexpr uint16_t kDefineButton2 = 34;
    constexpr uint16_t kButtonId = 30;
    loadMovie(8, [](MovieBuilder& movie) {
        movie.tag(kDefineEditText, boundFieldTag("score", "100"));
        movie.tag(kDefineButton2, {MovieBuilder::lo(kButtonId), MovieBuilder::hi(kButtonId),
                                   0x00,                       // not tracked as a menu
                                   0x00, 0x00,                 // no actions
                                   0x0F, kFieldId, 0,          // the field in every state
                                   0x01, 0x00,                 // at depth 1
                                   0x00, 0x00,                 // identity matrix, no colour transform
                                   0x00});                     // end of records
        movie.place(kButtonId, 5, "button");
    });
    SObject* button = child("button");
    ASSERT_NE(button, nullptr);
    SObject* field = button->firstChild();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(fieldText(*field), "100");
    int bound = 0;
    for (VariableBoundField* at = player_->editTextTable().firstField("_level0:score"); at != nullptr;
         at = at->nextBoundField) {
        ++bound;
    }
    EXPECT_EQ(bound, 1) << "the hit-test state's copy of the field is never shown and binds nothing";
    EXPECT_EQ(rootVariable("score"), "'100'");
    setRootVariable("score", number(3));
    LegacyPlayerState::of(*player_).boundFieldsStep();
    EXPECT_EQ(fieldText(*field), "3");
}

}  // namespace
}  // namespace lumio::testing
