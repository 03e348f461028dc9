#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "player/legacy/ScriptAccessorRecord.h"
#include "player/legacy/ScriptObject.h"
#include "tests/player/legacy/LegacyRuntimeFixture.h"
#include "tests/player/legacy/StandInContexts.h"

namespace lumio {
namespace {

class LegacyAssignTest : public testing::LegacyRuntimeFixture {
protected:
    // The stored value of an own property, undefined when absent.
    [[nodiscard]] ScriptAtom valueOf(ScriptObject* object, const char* property) {
        ScriptVariable* slot = object->findSlot(name(property));
        return slot != nullptr ? ScriptAtom(slot->value.unwrapped()) : ScriptAtom::undefined();
    }
    [[nodiscard]] ScriptObject* newArray(int32_t length) {
        ScriptObject* array = runtime().newArrayObject();
        for (int32_t i = 0; i < length; ++i) array->push(integer(i * 10), 0);
        return array;
    }
    // An object with the prototype stored in "__proto__".
    [[nodiscard]] ScriptObject* newObjectWithPrototype(ScriptObject* prototype) {
        ScriptObject* object = newObject();
        EXPECT_TRUE(object->setPrototype(objectValue(prototype), 0));
        return object;
    }
};

TEST_F(LegacyAssignTest, ArrayLengthFollowsElementAndLengthWrites) {
    struct Case {
        int32_t version;
        const char* property;
        int32_t value;
        int32_t expectedLength;
        std::vector<int32_t> present;  // indices 0-9 that still exist
    } cases[] = {
        {10, "7", 70, 8, {0, 1, 2, 7}},
        {10, "length", 1, 1, {0}},
        {10, "length", 3, 3, {0, 1, 2}},  // the current length deletes nothing
        {10, "length", -2, -2, {}},
        {10, "07", 5, 3, {0, 1, 2}},      // newer content counts canonical index names only
        {6, "07", 5, 8, {0, 1, 2}},       // older content reads any decimal text
        {6, " 5th", 5, 6, {0, 1, 2}},     // leniently: leading spaces, digits up to the first other character
        {6, "x5", 5, 3, {0, 1, 2}},       // no leading digit: no element
        {10, "2", 20, 3, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        runtime().version = 10;
        ScriptObject* array = newArray(3);
        runtime().version = c.version;
        ASSERT_NE(array->setVariable(name(c.property), integer(c.value), 0), nullptr) << c.property;
        EXPECT_EQ(array->getLength(), c.expectedLength) << c.version << " " << c.property;
        for (int32_t i = 0; i < 10; ++i) {
            const bool expected = std::find(c.present.begin(), c.present.end(), i) != c.present.end();
            EXPECT_EQ(array->findSlot(name(std::to_string(i).c_str())) != nullptr, expected)
                << c.version << " " << c.property << " element " << i;
        }
    }
    // A plain object keeps its own count: push and pop maintain it.
    ScriptObject* plain = newObject();
    plain->push(integer(4), 0);
    plain->push(integer(5), 0);
    EXPECT_EQ(plain->getLength(), 2);
    RCScriptAtom popped;
    plain->pop(popped);
    EXPECT_EQ(popped, integer(5));
    EXPECT_EQ(plain->findSlot(name("1")), nullptr);
    popped.release();
}

TEST_F(LegacyAssignTest, ElementOperationsShiftAndMove) {
    ScriptObject* array = newArray(3);  // 0, 10, 20
    array->shiftElements(2);
    EXPECT_EQ(array->getLength(), 5);
    const ScriptAtom up[] = {ScriptAtom::undefined(), ScriptAtom::undefined(), integer(0), integer(10), integer(20)};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(valueOf(array, std::to_string(i).c_str()), up[i]) << i;
    array->shiftElements(-3);
    EXPECT_EQ(array->getLength(), 2);
    EXPECT_EQ(valueOf(array, "0"), integer(10));
    EXPECT_EQ(valueOf(array, "1"), integer(20));
    EXPECT_EQ(array->findSlot(name("2")), nullptr);
    RCScriptAtom element;
    array->getElement(5, element);
    EXPECT_TRUE(element.isUndefined());
    array->getElementFast(1, element);
    EXPECT_EQ(element, integer(20));
    element.release();
}

TEST_F(LegacyAssignTest, ReadOnlySlotsNeedForce) {
    ScriptObject* object = newObject();
    ASSERT_NE(object->setVariable(name("fixed"), integer(1), kReadOnly), nullptr);
    EXPECT_EQ(object->setVariable(name("fixed"), integer(2), 0), nullptr);
    EXPECT_EQ(valueOf(object, "fixed"), integer(1));
    EXPECT_NE(object->setVariable(name("fixed"), integer(3), kForce), nullptr);
    EXPECT_EQ(valueOf(object, "fixed"), integer(3));
    // Empty names and objects the script may not touch are refused.
    EXPECT_EQ(object->setVariable(name(""), integer(1), 0), nullptr);
    runtime().refused = object;
    EXPECT_EQ(object->setVariable(name("other"), integer(1), 0), nullptr);
}

TEST_F(LegacyAssignTest, WatchSeesNameOldNewAndUserDataAndItsResultIsStored) {
    ScriptObject* prototype = newObject();
    ASSERT_NE(prototype->setVariable(name("x"), integer(7), 0), nullptr);
    ScriptObject* object = newObjectWithPrototype(prototype);
    std::vector<std::vector<ScriptAtom>> calls;
    const ScriptAtom callback = newFunction([&](ScriptObject& self, const ScriptAtom* arguments, int count) {
        EXPECT_EQ(&self, object);
        calls.emplace_back(arguments, arguments + count);
        ScriptAtom doubled;
        doubled.makeInt(arguments[2].integerValue() * 2, runtime());
        return doubled;
    });
    ASSERT_TRUE(object->watch(name("x"), callback, integer(99), true));
    ASSERT_NE(object->setVariable(name("x"), integer(5), 0), nullptr);
    ASSERT_EQ(calls.size(), 1u);
    // A property not yet own: the old value is the prototype's.
    EXPECT_EQ(calls[0], (std::vector<ScriptAtom>{name("x"), integer(7), integer(5), integer(99)}));
    EXPECT_EQ(valueOf(object, "x"), integer(10));

    // Deleting the property keeps the watch; the next write calls it again.
    EXPECT_TRUE(object->deleteVariable(name("x")));
    ASSERT_NE(object->setVariable(name("x"), integer(1), 0), nullptr);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(valueOf(object, "x"), integer(2));

    // After unwatch the value goes in as given.
    EXPECT_TRUE(object->unwatch(name("x")));
    EXPECT_EQ(object->findSlot(name("x"))->getFlags() & kHasAccessorRecord, 0);
    ASSERT_NE(object->setVariable(name("x"), integer(4), 0), nullptr);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(valueOf(object, "x"), integer(4));
    EXPECT_FALSE(object->unwatch(name("x")));
    // Only function objects watch.
    EXPECT_FALSE(object->watch(name("x"), integer(1), integer(0), true));
}

TEST_F(LegacyAssignTest, ArrayLengthWatchIsCalledByUpkeepAndByTheAssignment) {
    ScriptObject* array = newArray(3);
    std::vector<ScriptAtom> newValues;
    ASSERT_TRUE(array->watch(name("length"), newFunction([&](ScriptObject&, const ScriptAtom* arguments, int) {
        newValues.push_back(arguments[2]);
        ScriptAtom answer;
        answer.makeInt(2, runtime());
        return answer;
    }), ScriptAtom::undefined(), true));
    ASSERT_NE(array->setVariable(name("length"), integer(1), 0), nullptr);
    // The upkeep passes the new length (its answer ignored: elements 1 and 2 go); the assignment then
    // stores the watch's answer.
    EXPECT_EQ(newValues, (std::vector<ScriptAtom>{integer(1), integer(1)}));
    EXPECT_EQ(array->findSlot(name("1")), nullptr);
    EXPECT_EQ(valueOf(array, "length"), integer(2));
}

TEST_F(LegacyAssignTest, WatchDoesNotReenterItselfBeyondItsVersionLimit) {
    struct Case {
        int32_t version;
        int expectedCalls;
    } cases[] = {{6, 1}, {10, ScriptAccessorRecord::kMaxDepth + 1}};
    for (const Case& c : cases) {
        runtime().version = c.version;
        ScriptObject* object = newObject();
        int calls = 0;
        ASSERT_TRUE(object->watch(name("n"), newFunction([&](ScriptObject& self, const ScriptAtom* arguments, int) {
            ++calls;
            (void)self.setVariable(name("n"), arguments[2], 0);
            return arguments[2];
        }), ScriptAtom::undefined(), true));
        ASSERT_NE(object->setVariable(name("n"), integer(1), 0), nullptr);
        EXPECT_EQ(calls, c.expectedCalls) << c.version;
    }
}

// A script error ending a watch or a setter (an exception through the call) must leave its record
// callable again: content before version 7 would otherwise never call it again.
TEST_F(LegacyAssignTest, AWatchOrSetterEndedByAScriptErrorCanRunAgain) {
    runtime().version = 6;
    bool fail = true;
    int calls = 0;
    const ScriptAtom callback = newFunction([&](ScriptObject&, const ScriptAtom* arguments, int count) {
        ++calls;
        if (fail) throw std::runtime_error("script error");
        return count == 4 ? arguments[2] : ScriptAtom::undefined();
    });
    ScriptObject* watched = newObject();
    ASSERT_TRUE(watched->watch(name("w"), callback, ScriptAtom::undefined(), true));
    ScriptObject* prototype = newObject();
    ScriptObject* object = newObjectWithPrototype(prototype);
    const ScriptAtom getter = newFunction([](ScriptObject&, const ScriptAtom*, int) { return ScriptAtom::undefined(); });
    ASSERT_TRUE(prototype->addProperty(name("s"), getter, callback, 0));

    EXPECT_THROW((void)watched->setVariable(name("w"), integer(1), 0), std::runtime_error);
    EXPECT_THROW((void)object->setVariable(name("s"), integer(1), 0), std::runtime_error);
    fail = false;
    calls = 0;
    EXPECT_NE(watched->setVariable(name("w"), integer(2), 0), nullptr);
    EXPECT_NE(object->setVariable(name("s"), integer(2), 0), nullptr);
    EXPECT_EQ(calls, 2) << "the watch and the setter are called again";
}

TEST_F(LegacyAssignTest, InheritedSetterTakesTheValueWithoutAnOwnSlot) {
    ScriptObject* prototype = newObject();
    ScriptObject* object = newObjectWithPrototype(prototype);
    std::vector<ScriptAtom> received;
    const ScriptAtom getter = newFunction([](ScriptObject&, const ScriptAtom*, int) { return ScriptAtom::undefined(); });
    const ScriptAtom setter = newFunction([&](ScriptObject& self, const ScriptAtom* arguments, int count) {
        EXPECT_EQ(&self, object);
        EXPECT_EQ(count, 1);
        received.push_back(arguments[0]);
        return ScriptAtom::undefined();
    });
    ASSERT_TRUE(prototype->addProperty(name("size"), getter, setter, 0));
    EXPECT_NE(prototype->flags() & ScriptObject::kHasAccessorProperties, 0);
    EXPECT_NE(object->setVariable(name("size"), integer(3), 0), nullptr);
    EXPECT_EQ(received, (std::vector<ScriptAtom>{integer(3)}));
    EXPECT_EQ(object->findSlot(name("size")), nullptr);
    // kNoProtoWalk skips the inherited setter: the value becomes an own property.
    EXPECT_NE(object->setVariable(name("size"), integer(4), kNoProtoWalk), nullptr);
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(valueOf(object, "size"), integer(4));

    // The getter must be a function, the setter null or a function.
    EXPECT_FALSE(prototype->addProperty(name("bad"), integer(1), ScriptAtom::null(), 0));
    EXPECT_FALSE(prototype->addProperty(name("bad"), getter, integer(1), 0));
    EXPECT_TRUE(prototype->addProperty(name("readOnly"), getter, ScriptAtom::null(), 0));
    // A property with a getter cannot be unwatched.
    EXPECT_FALSE(prototype->unwatch(name("readOnly")));
}

TEST_F(LegacyAssignTest, AccessorsOfNewerContentAreDroppedWhenOlderActionsWrite) {
    struct Case {
        uint16_t hidden;
        int32_t actionVersion;
        bool setterRuns;
    } cases[] = {
        {kFromVersion8, 7, false}, {kFromVersion8, 8, true}, {kFromVersion9, 8, false},
        {kFromVersion10, 9, false}, {kFromVersion10, 10, true}, {0, 5, true},
    };
    for (const Case& c : cases) {
        ScriptObject* object = newObject();
        int setterCalls = 0;
        const ScriptAtom getter = newFunction([](ScriptObject&, const ScriptAtom*, int) { return ScriptAtom::undefined(); });
        const ScriptAtom setter = newFunction([&](ScriptObject&, const ScriptAtom*, int) {
            ++setterCalls;
            return ScriptAtom::undefined();
        });
        ASSERT_TRUE(object->addProperty(name("p"), getter, setter, c.hidden));
        runtime().actionVersion = c.actionVersion;
        ScriptVariable* slot = object->setVariable(name("p"), integer(1), 0);
        runtime().actionVersion = LegacyRuntime::kNewestActionVersion;
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(setterCalls, c.setterRuns ? 1 : 0) << c.hidden << " " << c.actionVersion;
        // A dropped accessor leaves a plain property.
        EXPECT_EQ((slot->getFlags() & kHasAccessorRecord) != 0, c.setterRuns) << c.hidden << " " << c.actionVersion;
    }
}

TEST_F(LegacyAssignTest, NativeAccessorsAreInstalledOnThePrototypeOnce) {
    ScriptObject* prototype = newObject();
    ScriptObject* object = newObjectWithPrototype(prototype);
    auto* protoContext = testing::standInContext(0x1000);
    prototype->setBaseSecurityContext(protoContext);
    const AuxiliaryData::NativeDispatcher dispatcher = +[](NativeCallRecord*) {};
    ASSERT_TRUE(object->addNativeProperties("width\0height\0", dispatcher, 4));
    EXPECT_NE(prototype->flags() & ScriptObject::kNativeAccessorsInstalled, 0);
    EXPECT_EQ(object->findSlot(name("width")), nullptr);
    const struct {
        const char* property;
        intptr_t getterIndex;
    } expected[] = {{"width", 4}, {"height", 6}};
    for (const auto& e : expected) {
        ScriptAccessorRecord* record = prototype->findAccessorRecord(name(e.property));
        ASSERT_NE(record, nullptr) << e.property;
        ScriptObject* getter = record->getter.objectValue();
        ScriptObject* setter = record->setter.objectValue();
        EXPECT_TRUE(getter->isFunction() && setter->isFunction());
        EXPECT_EQ(reinterpret_cast<intptr_t>(getter->getNativeData()), e.getterIndex) << e.property;
        EXPECT_EQ(reinterpret_cast<intptr_t>(setter->getNativeData()), e.getterIndex + 1) << e.property;
        // Made inside the prototype's security context, which is left again afterwards.
        EXPECT_EQ(getter->getSecurityContext(), protoContext);
        EXPECT_NE(prototype->findSlot(name(e.property))->getFlags() & kHasAccessorRecord, 0);
    }
    EXPECT_EQ(runtime().currentSecurityContext(), nullptr);
    EXPECT_FALSE(object->addNativeProperties("depth\0", dispatcher, 8));
    EXPECT_EQ(prototype->findAccessorRecord(name("depth")), nullptr);
}

TEST_F(LegacyAssignTest, OldContentWritingRestoresVisibility) {
    struct Case {
        int32_t version;
        uint16_t hidden;
        uint16_t remaining;
    } cases[] = {
        {5, kFromVersion6 | kFromVersion7, 0},
        {6, kFromVersion6 | kFromVersion7, kFromVersion6 | kFromVersion7},
        {7, kFromVersion8 | kFromVersion10, 0},
        {10, kFromVersion8 | kFromVersion10, kFromVersion8 | kFromVersion10},
    };
    for (const Case& c : cases) {
        ScriptObject* object = newObject();
        runtime().version = 10;
        ASSERT_NE(object->setVariable(name("v"), integer(1), c.hidden), nullptr);
        runtime().version = c.version;
        ScriptVariable* slot = object->setVariable(name("v"), integer(2), 0);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->getFlags() & c.hidden, c.remaining) << c.version;
    }
}

TEST_F(LegacyAssignTest, SpecialNamesAndDeletion) {
    ScriptObject* object = newObject();
    ScriptObject* prototype = newObject();
    ASSERT_TRUE(object->setPrototype(objectValue(prototype), 0));
    EXPECT_EQ(object->getPrototype(), prototype);
    EXPECT_EQ(object->prototypeLink(), prototype);
    ASSERT_NE(object->setVariable(name("__proto__"), integer(3), 0), nullptr);
    EXPECT_EQ(object->getPrototype(), nullptr);
    EXPECT_EQ(object->prototypeLink(), nullptr);
    // The prototype slot cannot be deleted.
    EXPECT_FALSE(object->deleteVariable(name("__proto__")));
    EXPECT_FALSE(object->deleteVariable(name("absent")));

    ASSERT_NE(object->setVariable(name("__resolve"), objectValue(newObject()), 0), nullptr);
    EXPECT_NE(object->flags() & ScriptObject::kHasResolveObject, 0);
    EXPECT_TRUE(object->deleteVariable(name("__resolve")));
    EXPECT_EQ(object->flags() & ScriptObject::kHasResolveObject, 0);

    struct Case {
        const char* handler;
        uint32_t bit;
    } cases[] = {{"onEnterFrame", 1u << 1}, {"onConstruct", 1u << 18}, {"onDragOut", 1u << 16}, {"onChanged", 0}};
    for (const Case& c : cases) {
        const int noted = runtime().clipEventHandlersNoted;
        ASSERT_NE(object->setVariable(name(c.handler), integer(1), 0), nullptr);
        EXPECT_EQ(object->eventMask(), c.bit) << c.handler;
        EXPECT_EQ(runtime().clipEventHandlersNoted, noted + (c.bit != 0 ? 1 : 0)) << c.handler;
        EXPECT_TRUE(object->deleteVariable(name(c.handler)));
        EXPECT_EQ(object->eventMask(), 0u) << c.handler;
    }
    // Where names ignore case, a handler name in another case counts too.
    runtime().caseSensitive = false;
    ASSERT_NE(object->setVariable(name("onenterframe"), integer(1), 0), nullptr);
    EXPECT_EQ(object->eventMask(), 1u << 1);
}

TEST_F(LegacyAssignTest, ClipEventMaskJoinsThePrototypesAndFollowsTheCharacterType) {
    auto* clip = new (&gc()) ScriptClipObject(standInTimeline(), runtime());
    clip->setBaseSecurityContext(testing::standInContext(0x1000));
    ScriptObject* prototype = newObject();
    ASSERT_TRUE(clip->setPrototype(objectValue(prototype), 0));
    ASSERT_NE(prototype->setVariable(name("onKeyDown"), integer(1), 0), nullptr);
    ASSERT_NE(clip->setVariable(name("onPress"), integer(1), 0), nullptr);
    ASSERT_NE(clip->setVariable(name("onLoad"), integer(1), 0), nullptr);
    const uint32_t all = (1u << 0) | (1u << 6) | (1u << 10);
    struct Case {
        int32_t version;
        int32_t type;
        uint32_t expected;
    } cases[] = {
        {5, 97, 0}, {6, 97, all}, {6, 0, all}, {6, 6, all}, {6, 2, (1u << 6) | (1u << 10)}, {6, 4, 1u << 10},
    };
    for (const Case& c : cases) {
        runtime().clipVersion = c.version;
        runtime().clipType = c.type;
        EXPECT_EQ(clip->computeEventMask(), c.expected) << c.version << " " << c.type;
    }
    // Plain objects have no clip events.
    EXPECT_EQ(prototype->computeEventMask(), 0u);
    clip->detachClip();
}

TEST_F(LegacyAssignTest, AnObjectClearedByItsWatchEndsTheAssignment) {
    ScriptObject* object = newObject();
    ASSERT_TRUE(object->watch(name("w"), newFunction([](ScriptObject& self, const ScriptAtom* arguments, int) {
        self.clear();
        return arguments[2];
    }), ScriptAtom::undefined(), true));
    EXPECT_EQ(object->setVariable(name("w"), integer(1), 0), nullptr);
    EXPECT_EQ(object->slotCount(), 0u);
}

}  // namespace
}  // namespace lumio
