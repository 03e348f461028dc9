/*
 * Runs the native methods of script buttons, by class and method number, against a small movie
 * loaded as a level, and checks both what a script would read back and what lands in the display
 * node. Each test takes a button's script object from its node, calls a getter or setter on it
 * with the level's thread as caller, then compares the answer or the node's auxiliary data. Nodes
 * are looked up by name afresh each time, because some tests remove them halfway. Script depths
 * are internal depths less 16384, so the two placed buttons sit at -16381 and 0.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "display/list/Placement.h"
#include "display/list/SObject.h"
#include "display/list/SObjectAuxiliaryData.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyPointerFlags.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyButtonNatives.h"
#include "player/legacy/natives/LegacyMovieClipNatives.h"
#include "player/movie/ScriptThread.h"
#include "tests/player/legacy/LegacyButtonMovie.h"
#include "tests/player/legacy/LegacyGeometryFixture.h"

namespace lumio::testing {
namespace button_natives_test {

using Method = LegacyButtonMethod;
// The class number handed to callNative; together with a LegacyButtonMethod value it selects the
// native under test.
constexpr uint32_t kButtonClass = 105;
constexpr uint16_t kUpShape = 20;
constexpr uint16_t kButtonId = 30;

// A movie of the version whose first frame places a button "b" at internal depth 3 and the same
// button "z" at internal depth 16384 (script depth 0). The button shows one shape in all its states.
std::vector<uint8_t> buttonMovie(uint8_t version) {
    // The shape is defined before the button whose record names it by id 20, and both definitions
    // come before the placements. Placing id 30 twice gives two instances of one definition, which
    // lets a test show that a property set on one does not reach the other.
    MovieBuilder movie(version, false);
    movie.defineShape(kUpShape);
    movie.tag(kDefineButton2Code, oneRecordButton(kButtonId, kUpShape));
    movie.place(kButtonId, 3, "b").place(kButtonId, 16384, "z").showFrame();
    return movie.bytes();
}

// GoogleTest builds a new fixture for each test, so a button removed or changed in one test is
// back in its initial state in the next.
class LegacyButtonNativesTest : public LegacyGeometryFixture {
protected:
    void SetUp() override {
        LegacyGeometryFixture::SetUp();
        // Version 8 is the lowest at which the scaling grid works, so level 1 suits every method
        // tested here; the version 7 case loads a level of its own.
        level1_ = loadLevel(1, buttonMovie(8));
    }

    // The node of the level's child of that name (null when gone).
    SObject* node(const char* childName, int32_t level = 1) {
        // Searches the direct children of the level's root on every call and keeps no pointer, so
        // after a removal the answer is null rather than a stale node.
        return childNamed(*clip(std::to_string(level))->rootObject(), childName);
    }
    // The button's own object, made a Button by the class's constructor.
    ScriptObject* button(const char* childName, int32_t level = 1) {
        // Dereferences the node, so the named button must still be on the display list. Tests that
        // remove a button fetch its object beforehand.
        ScriptObject* object = clipObjectOfNode(runtime(), *node(childName, level));
        (void)callNative(kButtonClass, static_cast<int32_t>(Method::kConstructor), objectValue(object), {}, true);
        return object;
    }
    // Calls as a plain method, not as a constructor, with level 1's thread as the caller. A test
    // for another level has to use callNative with that level's thread.
    ScriptAtom call(ScriptObject* self, Method method, const std::vector<ScriptAtom>& args) {
        return callNative(kButtonClass, static_cast<int32_t>(method), objectValue(self), args, false, level1_);
    }
    // Undefined is answered before textOf is asked, so the expected strings do not depend on how
    // textOf writes an undefined value.
    std::string shownOf(ScriptAtom value) {
        if (value.isUndefined()) return "undefined";
        return textOf(value);
    }

    // Set by SetUp before each test body and passed by call() as the calling thread; this class
    // does not delete it.
    ScriptThread* level1_ = nullptr;
};

TEST_F(LegacyButtonNativesTest, TheConstructorMakesOnlyPlainObjectsButtons) {
    ScriptObject* self = newObject();
    // Not constructing: nothing; and a method on an object of no kind does nothing.
    (void)callNative(kButtonClass, static_cast<int32_t>(Method::kConstructor), objectValue(self), {}, false);
    EXPECT_EQ(self->kind(), ScriptObjectKind::kObject);
    EXPECT_TRUE(call(self, Method::kGetDepth, {}).isUndefined());
    (void)callNative(kButtonClass, static_cast<int32_t>(Method::kConstructor), objectValue(self), {}, true);
    EXPECT_EQ(self->kind(), ScriptObjectKind::kButton);
    EXPECT_TRUE(call(self, Method::kGetDepth, {}).isUndefined()) << "no button node holds it";
    // Internal depth 3 reads as 3 - 16384 = -16381.
    EXPECT_EQ(numberOf(call(button("b"), Method::kGetDepth, {})), -16381);
    EXPECT_EQ(numberOf(call(button("z"), Method::kGetDepth, {})), 0) << "script depth 0";
    // A clip's object is no button.
    EXPECT_TRUE(call(object("1"), Method::kGetDepth, {}).isUndefined());
}

TEST_F(LegacyButtonNativesTest, ANamedButtonIsAButtonOfItsOwn) {
    // Emptied first so that the list compared below holds just what the member lookup sets, not
    // what loading the movie may have set.
    stageRuntime().classesSet.clear();
    RCScriptAtom found;
    ASSERT_TRUE(getMemberCaseSensitive(runtime(), *object("1"), name("b"), found, 0, nullptr));
    EXPECT_EQ(stageRuntime().classesSet, std::vector<std::string>{"Button"}) << "never made a MovieClip";
    ScriptObject* self = NativeCallRecord::objectOfValue(found);
    ASSERT_NE(self, nullptr);
    EXPECT_NE(self, object("1")) << "a button has an object of its own";
    // Asking for the node's object again must give the same pointer as the lookup did; a second
    // object would lose whatever a script had stored on the first.
    EXPECT_EQ(self, clipObjectOfNode(runtime(), *node("b"))) << "made once";
    EXPECT_EQ(self->kind(), ScriptObjectKind::kButton);
    EXPECT_EQ(numberOf(call(self, Method::kGetDepth, {})), -16381);
    // The clip finds the button at its depth, not itself.
    const ScriptAtom atDepth = callNative(900, static_cast<int32_t>(LegacyMovieClipMethod::kGetInstanceAtDepth),
                                          objectValue(object("1")), {number(3 - 16384)}, false, level1_);
    EXPECT_EQ(NativeCallRecord::objectOfValue(atDepth), self);
}

TEST_F(LegacyButtonNativesTest, TabIndexStoresTruncatedNumbersAndClearsOnNullOrUndefined) {
    ScriptObject* self = button("b");
    // The rows run in order on one button. Truncation goes toward zero, so -2.9 gives -2 and not
    // -3, and 1e12 is held at the largest 32-bit value. The 5 between undefined and null puts a
    // number back, so the last row proves that null itself clears it.
    const struct {
        ScriptAtom value;
        const char* read;
    } cases[] = {
        {number(3.7), "3"},
        {number(-2.9), "-2"},
        {text("12"), "12"},
        {number(1e12), "2147483647"},
        {number(std::numeric_limits<double>::quiet_NaN()), "0"},
        {ScriptAtom::undefined(), "undefined"},
        {number(5), "5"},
        {ScriptAtom::null(), "undefined"},
    };
    for (const auto& each : cases) {
        (void)call(self, Method::kSetTabIndex, {each.value});
        EXPECT_EQ(shownOf(call(self, Method::kGetTabIndex, {})), each.read) << textOf(each.value);
    }
    // No argument changes nothing.
    (void)call(self, Method::kSetTabIndex, {number(4)});
    (void)call(self, Method::kSetTabIndex, {});
    // Reads the stored field rather than the getter: the 4 from the call before must survive a
    // call with no argument, which is thus different from passing undefined.
    EXPECT_EQ(node("b")->auxiliary().tabIndex, 4);
}

TEST_F(LegacyButtonNativesTest, TheScalingGridReadsWholePixelsAndIsForLmv8AndLater) {
    defineGeometryClasses();
    ScriptObject* self = button("b");
    EXPECT_TRUE(call(self, Method::kGetScale9Grid, {}).isUndefined()) << "no grid";
    // Each part is truncated on its own: width (2419 - 210) / 20 = 110, height (799 - 400) / 20 = 19.
    node("b")->setScale9Grid(SRECT{210, 2419, 400, 799});
    EXPECT_EQ(recordedArgs(call(self, Method::kGetScale9Grid, {})), "10,20,110,19");
    (void)call(self, Method::kSetScale9Grid,
               {objectValue(numbers({{"x", 1}, {"y", 2}, {"width", 3.5}, {"height", 4}}))});
    // Setting keeps fractions that reading would drop: the right edge is (1 + 3.5) * 20 = 90 twips
    // and the bottom edge (2 + 4) * 20 = 120.
    EXPECT_EQ(node("b")->auxiliary().scale9Grid, (SRECT{20, 90, 40, 120}));
    (void)call(self, Method::kSetScale9Grid, {number(7)});
    EXPECT_TRUE(node("b")->auxiliary().scale9Grid.isEmpty()) << "a non-rectangle empties the grid";

    ScriptThread* level2 = loadLevel(2, buttonMovie(7));
    ScriptObject* older = button("b", 2);
    // The grid is put straight into the node, so the undefined answer below comes from the version
    // and not from a missing grid.
    node("b", 2)->setScale9Grid(SRECT{0, 200, 0, 200});
    EXPECT_TRUE(
        callNative(kButtonClass, static_cast<int32_t>(Method::kGetScale9Grid), objectValue(older), {}, false, level2)
            .isUndefined());
    (void)callNative(kButtonClass, static_cast<int32_t>(Method::kSetScale9Grid), objectValue(older),
                     {objectValue(numbers({{"x", 1}, {"y", 1}, {"width", 1}, {"height", 1}}))}, false, level2);
    // The version 7 setter call left the grid as it was, neither replaced nor emptied.
    EXPECT_EQ(node("b", 2)->auxiliary().scale9Grid, (SRECT{0, 200, 0, 200}));
}

TEST_F(LegacyButtonNativesTest, DisplayPropertiesRoundTrip) {
    ScriptObject* self = button("b");
    // Order matters: the misspelt "Multiply" has to leave the mode set by the row before it, so it
    // still reads "subtract".
    const struct {
        Method setter;
        Method getter;
        ScriptAtom value;
        const char* read;
    } cases[] = {
        {Method::kSetBlendMode, Method::kGetBlendMode, text("multiply"), "multiply"},
        {Method::kSetBlendMode, Method::kGetBlendMode, number(9), "subtract"},
        {Method::kSetBlendMode, Method::kGetBlendMode, text("Multiply"), "subtract"},  // names keep their case
        {Method::kSetCacheAsBitmap, Method::kGetCacheAsBitmap, ScriptAtom::boolean(true), "true"},
        {Method::kSetCacheAsBitmap, Method::kGetCacheAsBitmap, number(0), "false"},
    };
    for (const auto& each : cases) {
        (void)call(self, each.setter, {each.value});
        EXPECT_EQ(shownOf(call(self, each.getter, {})), each.read) << textOf(each.value);
    }
    (void)call(self, Method::kSetFilters, {objectValue(newArray({}))});
    EXPECT_EQ(elementsOf(call(self, Method::kGetFilters, {})), "[]");
    // Still the 9 from the second row, which confirms that the unknown name did not touch the
    // stored mode.
    EXPECT_EQ(node("b")->auxiliary().blendMode, 9);
    EXPECT_EQ(node("z")->auxiliary().blendMode, 1) << "the other instance keeps its own";
}

TEST_F(LegacyButtonNativesTest, ConversionsThatRemoveTheButtonLeaveItAlone) {
    ScriptObject* self = button("b");
    // Takes away the button "b", placed at internal depth 3, while a setter is still converting
    // its argument.
    const auto removeButton = [this] { (void)Placement::removeObjectAtDepth(*clip("1")->rootObject(), 3); };
    // A tab index whose conversion removes the button.
    stageRuntime().duringMethodCall = [&] {
        stageRuntime().duringMethodCall = nullptr;
        removeButton();
    };
    // Converting an object to a number calls its script methods, which fires the hook above. The
    // setter must therefore cope with the node having gone between the start of the call and the
    // store.
    EXPECT_TRUE(call(self, Method::kSetTabIndex, {objectValue(newObject())}).isUndefined());
    EXPECT_EQ(node("b"), nullptr);
    EXPECT_TRUE(call(self, Method::kGetDepth, {}).isUndefined()) << "a gone button answers nothing";

    // A grid rectangle whose getter removes the other button.
    ScriptObject* other = button("z");
    // Here x is left out and added as a getter, so merely reading the rectangle's parts runs code
    // that removes "z" in the middle of the setter.
    ScriptObject* rectangle = numbers({{"y", 0}, {"width", 10}, {"height", 10}});
    addGetter(
        rectangle, "x", [this] { (void)Placement::removeObjectAtDepth(*clip("1")->rootObject(), 16384); }, 1);
    EXPECT_TRUE(call(other, Method::kSetScale9Grid, {objectValue(rectangle)}).isUndefined());
    EXPECT_EQ(node("z"), nullptr);
}

// The pointer flags are plain members of the node's legacy object, a button's own or a clip's: unset
// (or undefined) they leave the default to the reader, else their truth value counts.
TEST_F(LegacyButtonNativesTest, PointerFlagsAreReadFromTheNodesLegacyObject) {
    SObject& clipNode = *clip("1")->rootObject();
    // Has to come before any use of button("b"), which would create the very object whose absence
    // is checked next.
    EXPECT_EQ(legacyPointerFlag(runtime(), *node("b"), LegacyBoolean::Enabled), std::nullopt)
        << "no object made for the read";
    EXPECT_EQ(node("b")->scriptObject(), nullptr);
    // An empty node name stands for the level's own clip. An empty optional means unset and
    // differs from false: the fourth row writes undefined over the false of the first, and the
    // flag goes back to having no value.
    const struct {
        const char* node;
        LegacyBoolean flag;
        ScriptAtom written;
        std::optional<bool> read;
    } cases[] = {
        {"b", LegacyBoolean::Enabled, ScriptAtom::boolean(false), false},
        {"b", LegacyBoolean::UseHandCursor, number(0), false},
        {"b", LegacyBoolean::TrackAsMenu, text("yes"), true},
        {"b", LegacyBoolean::Enabled, ScriptAtom::undefined(), std::nullopt},
        {"", LegacyBoolean::Enabled, ScriptAtom::boolean(false), false},
        {"", LegacyBoolean::TrackAsMenu, number(1), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.node) + " " + legacyPointerFlagName(c.flag));
        SObject& target = c.node[0] != '\0' ? *node(c.node) : clipNode;
        ScriptObject* owner = c.node[0] != '\0' ? button(c.node) : object("1");
        (void)owner->setVariable(name(legacyPointerFlagName(c.flag)), c.written, 0);
        EXPECT_EQ(legacyPointerFlag(runtime(), target, c.flag), c.read);
    }
    // A value on the class's prototype counts as a script reads it.
    ScriptObject* prototype = newObject();
    (void)prototype->setVariable(name("useHandCursor"), ScriptAtom::boolean(false), 0);
    (void)button("z")->setVariable(name("__proto__"), objectValue(prototype), 0);
    // The flag was never written on "z" itself, so false can come only through the prototype
    // chain; a lookup limited to own members would give no value.
    EXPECT_EQ(legacyPointerFlag(runtime(), *node("z"), LegacyBoolean::UseHandCursor), false);
}

}  // namespace button_natives_test
}  // namespace lumio::testing
