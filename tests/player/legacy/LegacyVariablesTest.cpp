/*
 * Runs variable lookup and assignment against a small tree of clips on level 0 and checks which
 * object ends up holding each value. Tests about functions install a scope chain in the stage
 * runtime, and the runtime calls then search it together with the target clip. The later tests tie
 * slots to text fields through a shared path such as _level0:score, note changes, and read what
 * the fields were given from the stage's records. Those fields are locals registered by address,
 * so each of these tests unbinds them at its end.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyBoundVariables.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyVariables.h"
#include "player/legacy/ScriptBoundValue.h"
#include "player/legacy/ScriptObjectHandle.h"
#include "player/legacy/ScriptScopeNode.h"
#include "tests/player/legacy/LegacyStageFixture.h"

namespace lumio {
namespace {

class LegacyVariablesTest : public testing::LegacyStageFixture {
protected:
    void SetUp() override {
        LegacyStageFixture::SetUp();
        loadLevel(0, clipsMovie(8));
        stageRuntime().global = newObject();
    }
    // The value sits above three low tag bits that stay zero for an integer, so 7 is stored as 56.
    // Going through an unsigned type keeps the shift defined for negative values.
    static ScriptAtom integer(int32_t value) { return ScriptAtom(static_cast<uint64_t>(value) << 3); }
    // The integer a variable holds where it is found from target, or -1 when it is not found.
    int32_t find(ScriptThread* target, const char* variable) {
        RCScriptAtom value;
        if (!findVariable(runtime(), target, name(variable), value, nullptr, 0)) return -1;
        // A variable that is found but holds no integer gives -2, so a wrong type is not mistaken
        // for a missing variable.
        return value.tag() == ScriptAtom::kIntegerTag ? value.integerValue() : -2;
    }
    // The integer an object holds in its own slot, or -1.
    int32_t own(ScriptObject* object, const char* variable) {
        ScriptVariable* slot = object->findVariable(variable);
        // The tag is read after unwrapping because a slot tied to a path carries its value inside
        // a ScriptBoundValue.
        return slot != nullptr && slot->value.unwrapped().tag() == ScriptAtom::kIntegerTag
                   ? slot->value.unwrapped().integerValue()
                   : -1;
    }
    // Runs a function's scope chain: its variables, the clip it was defined in, the global object.
    ScriptObject* enterFunction(ScriptThread* definedIn) {
        ScriptObject* activation = newObject();
        // The nested calls build the chain from its outer end: the global object's node has no
        // next node, and the activation comes first in a search.
        ScriptScopeNode* chain = ScriptScopeNode::create(
            *activation,
            ScriptScopeNode::create(*runtime().legacyObjectOf(*definedIn),
                                    ScriptScopeNode::create(*stageRuntime().global, nullptr)));
        // This reference belongs to the caller of enterFunction, who gives it up with decrementRef
        // on scopeChain when done with the function.
        chain->incrementRef();
        stageRuntime().scopeChain = chain;
        return activation;
    }
};

TEST_F(LegacyVariablesTest, NamesWithPathsFindClipsAndTheirVariables) {
    ASSERT_TRUE(object("0.a.b")->setVariable(name("v"), integer(7), 0));
    struct Case {
        const char* variable;
        bool version4;
        int32_t expected;
    };
    // Only 0.a.b has v, so ":v" looks on the starting clip itself and fails. Under version 4 a dot
    // does not separate names: "a.b.v" is then one plain name that no clip has, while "a/b:v"
    // still works.
    for (const Case& c : {
             Case{"a/b:v", false, 7},
             Case{"a.b.v", false, 7},
             Case{"a.b:v", false, 7},
             Case{"/a/b:v", false, 7},
             Case{"_level0.a.b.v", false, 7},
             Case{":v", false, -1},
             Case{"a.c.v", false, -1},
             Case{"a/b:v", true, 7},
             Case{"a.b.v", true, -1},
         }) {
        // The flag belongs to the runtime and outlives the lookup, so it is set for every case and
        // put back to false after the loop.
        runtime().version4Code = c.version4;
        EXPECT_EQ(find(clip("0"), c.variable), c.expected) << c.variable << (c.version4 ? " (version 4)" : "");
    }
    // A slash path alone names the clip, with no this.
    runtime().version4Code = false;
    RCScriptAtom value;
    RCScriptAtom self;
    // The search starts at 0.c, which shows that a leading slash goes back to the root of the
    // level and not to the target.
    ASSERT_TRUE(findVariable(runtime(), clip("0.c"), name("/a/b"), value, &self, 0));
    ASSERT_EQ(value.tag(), ScriptAtom::kMovieClipTag);
    // A clip value holds a handle, which has to be resolved before it can be compared with the
    // object.
    EXPECT_EQ(value.handleValue()->resolve(0), object("0.a.b"));
    EXPECT_TRUE(self.isUndefined());
    ASSERT_TRUE(findVariable(runtime(), clip("0"), name("a/b:v"), value, &self, 0));
    // With a variable part in the name, self receives the clip that holds the variable.
    EXPECT_EQ(self.handleValue()->resolve(0), object("0.a.b"));
}

TEST_F(LegacyVariablesTest, AnUndeclaredNameInsideAFunctionLandsOnTheTargetClip) {
    ScriptObject* activation = enterFunction(clip("0.a"));
    ASSERT_TRUE(activation->setVariable(name("local"), integer(1), 0));
    ASSERT_TRUE(stageRuntime().global->setVariable(name("shared"), integer(2), 0));

    // No scope entry has fresh, so it becomes a slot of 0.a. The activation has local, which goes
    // from 1 to 11. Only the global object has shared, so 0.a gets its own 12 and the global keeps
    // 2.
    setVariable(runtime(), clip("0.a"), name("fresh"), integer(10));
    setVariable(runtime(), clip("0.a"), name("local"), integer(11));
    setVariable(runtime(), clip("0.a"), name("shared"), integer(12));
    EXPECT_EQ(own(object("0.a"), "fresh"), 10);
    EXPECT_EQ(own(activation, "fresh"), -1);
    EXPECT_EQ(own(stageRuntime().global, "fresh"), -1);
    EXPECT_EQ(own(activation, "local"), 11) << "the function's own variable";
    EXPECT_EQ(own(object("0.a"), "shared"), 12) << "a global is shadowed, not assigned";
    EXPECT_EQ(own(stageRuntime().global, "shared"), 2);

    // Reads go from the function's variables out to the global object.
    EXPECT_EQ(find(clip("0.a"), "local"), 11);
    EXPECT_EQ(find(clip("0.a"), "fresh"), 10);
    // Set on the global object directly, because an assignment by name would create the variable
    // on the clip, as shared did above.
    ASSERT_TRUE(stageRuntime().global->setVariable(name("onlyGlobal"), integer(3), 0));
    EXPECT_EQ(find(clip("0.a"), "onlyGlobal"), 3);

    // Code now targeting another clip: the defining clip's place in the chain is the target's.
    setVariable(runtime(), clip("0.c"), name("elsewhere"), integer(4));
    EXPECT_EQ(own(object("0.c"), "elsewhere"), 4);
    EXPECT_EQ(own(object("0.a"), "elsewhere"), -1);
    pelgc::RCObject::decrementRef(stageRuntime().scopeChain);
}

TEST_F(LegacyVariablesTest, AssignmentsReachClipPropertiesAndInheritedSetters) {
    setVariable(runtime(), clip("0"), name("a:_alpha"), integer(50));
    setVariable(runtime(), clip("0"), name("_x"), integer(5));
    // Properties are recorded by index in the order of assignment: _alpha through the path gives
    // 6, then _x on the target itself gives 0.
    EXPECT_EQ(stageRuntime().propertiesSet, (std::vector<int32_t>{6, 0}));

    // A setter on a prototype of the function's variables takes the value there.
    ScriptObject* activation = enterFunction(clip("0.a"));
    ScriptObject* prototype = newObject();
    ScriptAtom prototypeValue;
    prototypeValue.makeObject(prototype);
    ASSERT_TRUE(activation->setPrototype(prototypeValue, 0));
    std::vector<int32_t> setterGot;
    const ScriptAtom getter = newFunction([](ScriptObject&, const ScriptAtom*, int) { return ScriptAtom(); });
    const ScriptAtom setter = newFunction([&](ScriptObject&, const ScriptAtom* arguments, int count) {
        // Only a call with exactly one argument is recorded, so a wrong argument count leaves the
        // list empty and fails the check below.
        if (count == 1) setterGot.push_back(arguments[0].integerValue());
        return ScriptAtom();
    });
    // The accessor sits on the prototype alone; the activation has no slot named level, so the
    // assignment must search past own slots to find it.
    ASSERT_TRUE(prototype->addProperty(name("level"), getter, setter, 0));
    setVariable(runtime(), clip("0.a"), name("level"), integer(3));
    EXPECT_EQ(setterGot, std::vector<int32_t>{3});
    // The first scope entry took the value through its inherited setter, so the search ended there
    // and the clip got no slot.
    EXPECT_EQ(own(object("0.a"), "level"), -1);
    pelgc::RCObject::decrementRef(stageRuntime().scopeChain);
}

TEST_F(LegacyVariablesTest, ASetterSearchThroughTooManyPrototypesAbortsAndGoesOn) {
    // These are the two sides of the limit: a chain of 255 prototypes is searched to its end, and
    // one more aborts the search.
    for (const int prototypes : {255, 256}) {
        ScriptObject* activation = enterFunction(clip("0.a"));
        ScriptObject* at = activation;
        // Each new object becomes the prototype of the one before it, which makes a single chain
        // of the wanted length below the activation.
        for (int i = 0; i < prototypes; ++i) {
            ScriptObject* prototype = newObject();
            ScriptAtom value;
            value.makeObject(prototype);
            ASSERT_TRUE(at->setPrototype(value, 0));
            at = prototype;
        }
        setVariable(runtime(), clip("0.a"), name("counted"), integer(prototypes));
        EXPECT_EQ(runtime().scriptsAborted(), prototypes == 256) << prototypes;
        // Even after the abort the assignment completes: the clip holds 255 after the first round
        // and 256 after the second.
        EXPECT_EQ(own(object("0.a"), "counted"), prototypes) << "the next entry takes the value";
        pelgc::RCObject::decrementRef(stageRuntime().scopeChain);
    }
}

TEST_F(LegacyVariablesTest, VariablesAsText) {
    setVariableText(runtime(), clip("0.a"), "score", "12");
    // The text returned is an allocation the caller must give back with systemFree; a null result
    // means there is no such variable and leaves nothing to free.
    char* text = getVariableTextByName(runtime(), clip("0.a"), "score");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "12");
    pelgc::systemFree(text);
    EXPECT_EQ(getVariableTextByName(runtime(), clip("0.a"), "missing"), nullptr);
    // No thread is given here, yet a.score reaches 0.a, so the path starts from the root of level
    // 0.
    text = getVariableTextStrict(runtime(), nullptr, name("a.score"));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "12");
    pelgc::systemFree(text);
}

TEST_F(LegacyVariablesTest, VersionEightBehaviourFollowsTheRunningCodeElseTheRootMovie) {
    // Nothing has set actionVersion yet and the loaded movie is of version 8. Setting 7 below
    // overrules that movie.
    EXPECT_TRUE(isLmv8OrLater(runtime()));
    runtime().actionVersion = 7;
    EXPECT_FALSE(isLmv8OrLater(runtime()));
    runtime().actionVersion = LegacyRuntime::kNewestActionVersion;
    LegacyStageFixture::TearDown();
    // The base SetUp is called by name because this class's own SetUp would load the version 8
    // movie again.
    LegacyStageFixture::SetUp();
    loadLevel(0, clipsMovie(7));
    EXPECT_FALSE(isLmv8OrLater(runtime()));
}

TEST_F(LegacyVariablesTest, BoundVariablesUpdateTheirTextFields) {
    VariableBoundField first;
    VariableBoundField second;
    // The stage labels texts by field: this one appears as "1=" and the second as "2=" in
    // shownTexts.
    stageRuntime().firstField = &first;
    runtime().player().bindTextFieldVariable("_level0:score", &first);
    runtime().player().bindTextFieldVariable("_level0:score", &second);
    ScriptObject* root = object("0");
    ScriptVariable* slot = root->setVariable(name("score"), integer(12), 0);
    ASSERT_NE(slot, nullptr);
    root->bindSlot(*slot, name("_level0:score"));
    // Changes are noted on this bound value, which links the slot to its path, and not on the slot
    // itself.
    ScriptBoundValue* holder = slot->value.boundValue();

    noteBoundVariableChanged(runtime(), *holder);
    noteBoundVariableChanged(runtime(), *holder);
    updateAllBoundTextFields(runtime());
    // Two notes of the same variable count as one pending change, so each field is written once,
    // the field bound later coming first.
    EXPECT_EQ(stageRuntime().shownTexts, (std::vector<std::string>{"2=12", "1=12"}));
    EXPECT_EQ(stageRuntime().focusRefreshes, 1);
    updateAllBoundTextFields(runtime());
    EXPECT_EQ(stageRuntime().shownTexts.size(), 2u) << "nothing changed since";

    // A read of the variable brings the pending change to the fields first.
    noteBoundVariableChanged(runtime(), *holder);
    variableChanged(runtime(), name("_level0:score"));
    // The note was pending, so naming the path writes both fields at once and the count goes from
    // 2 to 4. The second call finds nothing pending.
    EXPECT_EQ(stageRuntime().shownTexts.size(), 4u);
    variableChanged(runtime(), name("_level0:score"));
    EXPECT_EQ(stageRuntime().shownTexts.size(), 4u);

    // What was typed into the field is what a read of the clip's variable finds.
    stageRuntime().fieldText = "typed";
    RCScriptAtom value;
    // The slot still stores 12, but the read asks the bound field first and returns its text.
    ASSERT_TRUE(getMember(runtime(), *root, name("score"), value, 0, nullptr));
    char* text = value.toUTF8();
    EXPECT_STREQ(text, "typed");
    pelgc::systemFree(text);
    stageRuntime().fieldText.clear();

    // The clip's name changes: its variables lose their bindings.
    noteBoundVariableChanged(runtime(), *root->findVariable("score")->value.boundValue());
    unbindVariables(runtime(), *clip("0")->rootObject());
    EXPECT_TRUE(root->findVariable("score")->value.boundName().isUndefined());
    updateAllBoundTextFields(runtime());
    EXPECT_EQ(stageRuntime().shownTexts.size(), 4u) << "the unbound change left the set";
    runtime().player().unbindTextFieldVariable("_level0:score", &first);
    runtime().player().unbindTextFieldVariable("_level0:score", &second);
}

TEST_F(LegacyVariablesTest, AssignmentsMarkBoundVariablesAlsoWhileTheFieldsUpdate) {
    VariableBoundField scoreField;
    VariableBoundField livesField;
    stageRuntime().firstField = &scoreField;
    // The variables are made before the fields register, so that only the assignments below mark them.
    ScriptObject* root = object("0");
    for (const char* variable : {"score", "lives"}) {
        ScriptVariable* slot = root->setVariable(name(variable), integer(0), 0);
        ASSERT_NE(slot, nullptr);
        root->bindSlot(*slot, name((std::string("_level0:") + variable).c_str()));
    }
    runtime().player().bindTextFieldVariable("_level0:score", &scoreField);
    runtime().player().bindTextFieldVariable("_level0:lives", &livesField);
    // Converting the score's value to text runs script code that assigns the other bound variable.
    stageRuntime().duringMethodCall = [&] {
        stageRuntime().duringMethodCall = nullptr;
        ASSERT_NE(root->setVariable(name("lives"), integer(4), 0), nullptr);
    };
    // An object is used because turning it into text needs a method call, which is where the stage
    // runs the code above.
    ScriptAtom scoreValue;
    scoreValue.makeObject(newObject());
    ASSERT_NE(root->setVariable(name("score"), scoreValue, 0), nullptr);
    updateAllBoundTextFields(runtime());
    ASSERT_EQ(stageRuntime().shownTexts.size(), 2u);
    EXPECT_EQ(stageRuntime().shownTexts[0].substr(0, 2), "1=");
    // The assignment made in the middle of the update is shown by that same update and does not
    // wait for the next one.
    EXPECT_EQ(stageRuntime().shownTexts[1], "2=4");
    updateAllBoundTextFields(runtime());
    EXPECT_EQ(stageRuntime().shownTexts.size(), 2u) << "the set is empty after the update";
    runtime().player().unbindTextFieldVariable("_level0:score", &scoreField);
    runtime().player().unbindTextFieldVariable("_level0:lives", &livesField);
}

TEST_F(LegacyVariablesTest, ScrollOfAnObjectWithAVariablePathIsItsFieldsScroll) {
    VariableBoundField field;
    runtime().player().bindTextFieldVariable("_level0:story", &field);
    ScriptObject* text = object("0.c");
    // This ties the object as a whole to the path, where bindSlot ties a single variable.
    text->setBindingName(name("_level0:story"));
    stageRuntime().scroll = 3;
    RCScriptAtom value;
    ASSERT_TRUE(getMember(runtime(), *text, name("scroll"), value, 0, nullptr));
    // Script counts lines from 1 and the field from 0, so the field's 3 reads as 4.
    EXPECT_EQ(value, integer(4));
    ASSERT_TRUE(getMember(runtime(), *text, name("maxscroll"), value, 0, nullptr));
    EXPECT_EQ(value, integer(10));
    struct Case {
        double line;
        int32_t fieldLine;
    };
    // An assignment takes one off: 7 becomes 6. The lowest integer stays as it is, since
    // subtracting from it would overflow.
    for (const Case& c : {Case{7, 6}, Case{-2147483648.0, INT32_MIN}, Case{2147483647.0, 2147483646}}) {
        setVariable(runtime(), clip("0.c"), name("scroll"), runtime().boxNumber(c.line));
        EXPECT_EQ(stageRuntime().scroll, c.fieldLine) << c.line;
    }
    // The assignments went to the field, so the object has no slot of that name.
    EXPECT_EQ(own(text, "scroll"), -1);
    runtime().player().unbindTextFieldVariable("_level0:story", &field);
}

// Version 5 content names a bound path in code-page text; the field table keeps it as UTF-8. A read of
// the field's scroll still brings the path's pending change to the field.
TEST_F(LegacyVariablesTest, AScrollReadFlushesANonAsciiBoundPathOfVersion5Content) {
    runtime().version = 5;
    VariableBoundField field;
    stageRuntime().firstField = &field;
    runtime().player().bindTextFieldVariable("_level0:\xC3\xA9", &field);
    // The single byte E9 and the UTF-8 pair C3 A9 above are the same letter, so the two spellings
    // name one path.
    const ScriptAtom path = name("_level0:\xE9");
    ScriptObject* root = object("0");
    ScriptVariable* slot = root->setVariable(name("\xE9"), integer(12), 0);
    ASSERT_NE(slot, nullptr);
    root->bindSlot(*slot, path);
    noteBoundVariableChanged(runtime(), *slot->value.boundValue());
    ScriptObject* text = object("0.c");
    text->setBindingName(path);
    RCScriptAtom value;
    // The value read is not checked; the read matters for its side effect of writing the pending
    // 12 to the field.
    ASSERT_TRUE(getMember(runtime(), *text, name("scroll"), value, 0, nullptr));
    EXPECT_EQ(stageRuntime().shownTexts, (std::vector<std::string>{"1=12"}));
    runtime().player().unbindTextFieldVariable("_level0:\xC3\xA9", &field);
}

}  // namespace
}  // namespace lumio
