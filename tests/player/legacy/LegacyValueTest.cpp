/*
 * Checks how a legacy value is packed into one word and how values stored in object slots keep
 * their targets alive. The first tests read words, tags and kinds. The next ones follow the
 * reference counts that slot stores add and take away, and then run reaps, a full collection and
 * an incremental mark, with runtime().objectsGone as the tally of finalized objects. The last
 * group writes values into a byte buffer and compares them by word or by target. Objects that a
 * test needs across a reap get a count by hand first.
 */
#include <cmath>
#include <limits>

#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "player/core/ByteOutputBuffer.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptBoundValue.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptVariableArray.h"
#include "tests/player/legacy/LegacyRuntimeFixture.h"

namespace lumio {
namespace {

using Kind = ScriptAtom::Kind;

class LegacyValueTest : public testing::LegacyRuntimeFixture {};

TEST_F(LegacyValueTest, IntegersAndNumbersTakeTheIntegerFormOnlyWhenExact) {
    // The integer form covers -268435456 to 268435455, which is -2^28 to 2^28 - 1. One step
    // outside it, or with a fraction, the value is held as a double. Negative zero takes the
    // integer form and loses its sign.
    struct Case {
        double value;
        bool integer;
    } cases[] = {
        {268435455, true}, {268435456, false}, {-268435456, true},    {-268435457, false},       {3.0, true},
        {-0.0, true},      {0.5, false},       {std::nan(""), false}, {4294967296.0 + 3, false},  // would truncate to 3
                                                                                                  // if converted
                                                                                                  // without a range
                                                                                                  // check
        {-1e300, false},
    };
    for (const Case& c : cases) {
        ScriptAtom number;
        number.makeNumber(runtime(), c.value);
        EXPECT_EQ(number.kind(), c.integer ? Kind::kInteger : Kind::kNumber) << c.value;
        if (c.integer) {
            EXPECT_EQ(number.integerValue(), static_cast<int32_t>(c.value));
        } else if (!std::isnan(c.value)) {
            EXPECT_EQ(number.numberValue(), c.value);
        }
        // The cast to int32_t is defined only for values in its range, hence the limit, and NaN
        // fails the first comparison. makeInt must pick the same form as makeNumber: 268435456
        // fits an int32_t and still becomes kNumber.
        if (c.value == std::trunc(c.value) && std::fabs(c.value) < 2147483648.0) {
            ScriptAtom integer;
            integer.makeInt(static_cast<int32_t>(c.value), runtime());
            EXPECT_EQ(integer.kind(), number.kind()) << c.value;
        }
    }
    ScriptAtom zero;
    zero.makeNumber(runtime(), -0.0);
    EXPECT_EQ(zero.word(), 0u);
}

TEST_F(LegacyValueTest, SpecialWordsAndTheirKinds) {
    ScriptAtom truth;
    truth.makeBoolean(true);
    // The four words share the low three bits 010 and differ above them; true is the word of false
    // plus 0x20.
    struct Case {
        ScriptAtom value;
        uint64_t word;
        Kind kind;
    } cases[] = {
        {ScriptAtom::undefined(), 0x02, Kind::kUndefined},
        {ScriptAtom::null(), 0x0a, Kind::kNull},
        {ScriptAtom::boolean(false), 0x12, Kind::kBoolean},
        {truth, 0x32, Kind::kBoolean},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.word(), c.word);
        EXPECT_EQ(c.value.kind(), c.kind);
        // These words are not addresses, so nothing may follow them or count through them as if
        // they were.
        EXPECT_FALSE(c.value.carriesPointer());
    }
    EXPECT_TRUE(truth.booleanValue());
    EXPECT_FALSE(ScriptAtom::boolean(false).booleanValue());
}

TEST_F(LegacyValueTest, StringsFromCTextFollowTheNullRuleOfTheVersion) {
    // Starting from null makes the two rules visible: at version 5 a null text leaves the atom as
    // it was, at version 6 it replaces it with a string.
    ScriptAtom before = ScriptAtom::null();
    before.makeString(runtime(), nullptr, 5);
    EXPECT_EQ(before, ScriptAtom::null());
    ScriptAtom after = ScriptAtom::null();
    after.makeString(runtime(), nullptr, 6);
    EXPECT_EQ(after.kind(), Kind::kString);
    char* text = after.toUTF8();
    EXPECT_STREQ(text, "");
    pelgc::systemFree(text);
    EXPECT_TRUE(name("a").isName());
    EXPECT_FALSE(name("").isName());
    EXPECT_FALSE(after.isName());
}

TEST_F(LegacyValueTest, ABoundValueReportsWhatItHolds) {
    ScriptObject* object = newObject();
    ScriptVariable* slot = object->addSlot(name("v"), 0);
    ScriptAtom held;
    held.makeNumber(runtime(), 2.5);
    ScriptAtom::assignInObject(&gc(), &slot->value, held);
    // Binding wraps what the slot holds at that moment, so the value is stored first. Afterwards
    // the slot has the bound tag, while kind() and pointer() look through the holder to the number
    // inside.
    ScriptAtom::bindName(&gc(), &slot->value, name("_level0:v"));
    ASSERT_EQ(slot->value.tag(), ScriptAtom::kBoundTag);
    EXPECT_EQ(slot->value.kind(), Kind::kNumber);
    EXPECT_EQ(slot->value.pointer(), held.untagged());
    EXPECT_EQ(slot->value.boundName(), name("_level0:v"));
    EXPECT_EQ(held.boundName(), ScriptAtom::undefined());
    // Binding again never nests holders.
    ScriptAtom::bindName(&gc(), &slot->value, name("_level0:w"));
    // The holder still contains the number itself and not the first holder, and its one count is
    // the slot's.
    EXPECT_EQ(slot->value.boundValue()->value(), held);
    EXPECT_EQ(slot->value.boundValue()->count(), 1u);
}

TEST_F(LegacyValueTest, CountedHoldersCountObjectValuesButNotClipValues) {
    auto* clipObject = new (&gc()) ScriptClipObject(standInTimeline(), runtime());
    ScriptObject* plain = newObject();
    ScriptObject* holder = newObject();
    // This count stands in for an owner, so the holder is not at zero while its slot is in use.
    holder->incrementRef();
    ScriptVariable* slot = holder->addSlot(name("o"), 0);
    slot->value.setObject(clipObject);
    EXPECT_EQ(slot->value.tag(), ScriptAtom::kMovieClipTag);
    // The clip is held under its own tag, which the slot does not count; the plain object stored
    // next does get a count.
    EXPECT_EQ(clipObject->count(), 0u);
    slot->value.setObject(plain);
    EXPECT_EQ(plain->count(), 1u);
    // A null pointer is stored as undefined, and the store gives back the count on the object it
    // replaces.
    slot->value.setObject(nullptr);
    EXPECT_EQ(slot->value, ScriptAtom::undefined());
    EXPECT_EQ(plain->count(), 0u);
    slot->value.setCString(runtime(), nullptr, 5);
    EXPECT_EQ(slot->value, ScriptAtom::undefined());
    slot->value.setCString(runtime(), "text", 7);
    char* text = slot->value.toCString();
    EXPECT_STREQ(text, "text");
    pelgc::systemFree(text);
}

TEST_F(LegacyValueTest, MakeObjectRefusesWhatTheScriptMayNotAccess) {
    ScriptObject* object = newObject();
    ScriptAtom value;
    value.makeObject(object);
    EXPECT_EQ(value, ScriptAtom::tagged(object, ScriptAtom::kObjectTag));
    runtime().refused = object;
    // A refusal overwrites the atom: it held this very object a moment ago and now holds
    // undefined, so no stale reference stays behind.
    value.makeObject(object);
    EXPECT_EQ(value, ScriptAtom::undefined());
    value.makeObject(nullptr);
    EXPECT_EQ(value, ScriptAtom::undefined());
}

// Counts live in the objects' count words; the zero-count table and the reaps are the collector's.
TEST_F(LegacyValueTest, CountedHoldersCountObjectsAndBoundValuesOnly) {
    ScriptObject* object = newObject();
    ScriptObject* holder = newObject();
    holder->incrementRef();  // held by the test
    ScriptVariable* slot = holder->addSlot(name("o"), 0);
    ScriptAtom value;
    value.makeObject(object);

    slot->value.assign(value);
    EXPECT_EQ(object->count(), 1u);
    // With a count of one the object must not be in the table, or the reap below could take it.
    EXPECT_FALSE(object->inZct());
    slot->value.assign(value);  // the same word again
    EXPECT_EQ(object->count(), 1u);
    slot->value.setObject(object);  // the held object stored again: it is not let go on the way
    EXPECT_EQ(object->count(), 1u);
    EXPECT_FALSE(object->inZct());
    gc().reap(false);
    EXPECT_EQ(runtime().objectsGone, 0);
    // Replacing the object with a boolean drops its last count. It is not freed at once but listed
    // in the table, where it would wait for a reap.
    RCScriptAtom::storeWithBarrier(&gc(), holder->slotArray(), &slot->value, ScriptAtom::boolean(true));
    EXPECT_EQ(object->count(), 0u);
    EXPECT_TRUE(object->inZct());

    // Counted 254 times it becomes sticky, and no release lowers it again.
    for (int i = 0; i < 254; ++i) RCScriptAtom::countTarget(value);
    EXPECT_TRUE(object->isSticky());
    // There are more releases than the 254 counts, so an ordinary count would have reached zero
    // and the reap would take the object.
    for (int i = 0; i < 300; ++i) RCScriptAtom::uncountTarget(value);
    EXPECT_TRUE(object->isSticky());
    gc().reap(false);
    EXPECT_EQ(runtime().objectsGone, 0);
}

TEST_F(LegacyValueTest, AnObjectWhoseLastCountGoesIsReapedWithWhatItHeld) {
    ScriptObject* holder = newObject();
    holder->incrementRef();
    ScriptVariable* slot = holder->addSlot(name("child"), 0);
    {
        ScriptObject* child = newObject();
        ScriptObject* grandchild = newObject();
        child->addSlot(name("inner"), 0)->value.setObject(grandchild);
        slot->value.setObject(child);
    }
    // Child and grandchild each have one count from a slot, so this first reap must leave both
    // alone.
    gc().reap(false);
    EXPECT_EQ(runtime().objectsGone, 0);
    // This drops the child's count to zero. The single reap that follows has to finalize it,
    // release its slot and pick up the grandchild as well, which is why the tally is 2 and not 1.
    slot->value.release();
    gc().reap(false);
    // The child goes, and with its slots released, its own child too.
    EXPECT_EQ(runtime().objectsGone, 2);
}

TEST_F(LegacyValueTest, ObjectsOfOldContentStayOutOfTheZeroCountTable) {
    runtime().setCurrentSecurityContext(testing::standInContext(1));
    runtime().version = 8;
    ScriptObject* old = newObject();
    EXPECT_FALSE(old->inZct());
    runtime().version = 9;
    ScriptObject* recent = newObject();
    EXPECT_TRUE(recent->inZct());
    gc().reap(false);
    // Neither object has a count, but only the one made under version 9 is in the table, so the
    // reap does not touch the older one.
    EXPECT_EQ(runtime().objectsGone, 1);
    runtime().setCurrentSecurityContext(nullptr);
}

// Counting never frees a cycle: the sweep does, finalizing objects whose slot arrays, records and
// handles die in the same sweep.
TEST_F(LegacyValueTest, DeadCyclesGoWithTheSweep) {
    [this] {
        for (int i = 0; i < 50; ++i) {
            ScriptObject* a = newObject(i % 2 == 0 ? 4 : 12);
            ScriptObject* b = newObject();
            // The two stores make the pair hold each other, so both counts stay at one and the
            // reap after the loop finds nothing. Fifty pairs give the 100 objects that the
            // collection must finalize.
            a->addSlot(name("b"), 0)->value.setObject(b);
            b->addSlot(name("a"), kReadOnly)->value.setObject(a);
            ScriptAtom::bindName(&gc(), &b->slot(0)->value, name("_level0:a"));
            (void)a->getHandle();
            a->setDebugName("cycle");
        }
    }();
    gc().reap(false);
    EXPECT_EQ(runtime().objectsGone, 0);
    gc().collect(false);
    EXPECT_EQ(runtime().objectsGone, 100);
}

// While the collector marks incrementally, a black container that gains a pointer to a white object
// turns grey again; without the barrier the new object would be swept while still referenced.
TEST_F(LegacyValueTest, StoresIntoMarkedContainersKeepTheirValuesAlive) {
    ScriptObject* slotsRoot[1] = {newObject()};
    pelgc::GCRoot root(&gc(), slotsRoot, sizeof slotsRoot);
    ScriptObject* container = slotsRoot[0];
    container->incrementRef();  // the root holds no count
    container->addSlot(name("kept"), 0);
    container->addSlot(name("number"), 0);
    gc().reap(false);
    ASSERT_EQ(runtime().objectsGone, 0);

    gc().startIncrementalMark();
    // Draining the mark stack first means the container has been marked before the stores below.
    // The slice limit keeps the test from hanging if the stack never empties.
    for (int slice = 0; slice < 1000 && !gc().marker().markStackEmpty(); ++slice) gc().incrementalMarkSlice();
    // If marking were already over, the stores would need no barrier and the test would prove
    // nothing.
    ASSERT_TRUE(gc().isMarking());
    [this, container] {
        ScriptObject* fresh = newObject();
        fresh->incrementRef();  // counted by the store below instead
        ScriptAtom value;
        value.makeObject(fresh);
        ScriptAtom::assignInObject(&gc(), &container->slot(0)->value, value);
        // The count taken by hand is given back only after the slot has its own, so the object
        // does not fall to zero in between.
        pelgc::RCObject::decrementRef(fresh);
        ScriptAtom number;
        // 0.25 has no integer form, so the atom points to a double, which needs the barrier just
        // as the object does.
        number.makeNumber(runtime(), 0.25);
        ScriptAtom::assignInObject(&gc(), &container->slot(1)->value, number);
    }();
    // By now the fresh object is reachable only through the container's slot, so finishing the
    // mark would lose it had the store gone unnoticed.
    gc().finishIncrementalMark(false, true);
    EXPECT_EQ(runtime().objectsGone, 0);
    EXPECT_EQ(container->slot(0)->value.kind(), Kind::kObject);
    EXPECT_EQ(container->slot(1)->value.numberValue(), 0.25);
}

// Legacy values in the engine's byte messages.
class ByteOutputBufferLegacyTest : public testing::LegacyRuntimeFixture {
protected:
    // A bound value (in a slot of a held object) that holds the value.
    ScriptAtom boundValueOf(ScriptAtom value) {
        ScriptObject* object = newObject();
        // The object is never stored anywhere, so this count keeps its slot and the bound value
        // alive after the helper returns.
        object->incrementRef();
        ScriptVariable* slot = object->addSlot(name("v"), 0);
        ScriptAtom::assignInObject(&gc(), &slot->value, value);
        ScriptAtom::bindName(&gc(), &slot->value, name("_level0:v"));
        return slot->value;
    }
};

// Legacy values: string and name values (also held by a bound value) write their text, other kinds one
// zero byte.
TEST_F(ByteOutputBufferLegacyTest, LegacyTextValuesGoOutWithTheirZeroByte) {
    ScriptAtom number;
    number.makeInt(7, runtime());
    ScriptAtom text;
    text.makeString(runtime(), "ab", 6);
    ByteOutputBuffer buffer;
    for (const ScriptAtom value : {boundValueOf(name("_x")), number, text, ScriptAtom::undefined()}) {
        putScriptAtomText(buffer, value);
    }
    // The text is built with its length because it contains zero bytes: three for "_x", one for
    // the number, three for "ab" and one for undefined make 8.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()), buffer.length()),
              std::string("_x\0\0ab\0\0", 8));
}

TEST_F(ByteOutputBufferLegacyTest, LegacyValuesCompareByValueOrByTheObjectTheyStandFor) {
    auto* clipObject = new (&gc()) ScriptClipObject(standInTimeline(), runtime());
    clipObject->incrementRef();
    ScriptAtom clip;
    clip.makeObject(clipObject);
    ASSERT_EQ(clip.tag(), ScriptAtom::kMovieClipTag);
    // The same object under another tag gives a different word. Compared by identity it differs
    // from the clip; compared by target the two are equal.
    const ScriptAtom sameObject = ScriptAtom::tagged(clipObject, ScriptAtom::kObjectTag);
    const ScriptAtom slot = boundValueOf(clip);
    ScriptAtom text;
    text.makeString(runtime(), "a", 6);
    const ScriptAtom sameText = text;
    const ScriptAtom nameA = name("a");
    struct Case {
        ScriptAtom a;
        ScriptAtom b;
        bool identityOnly, equal;
    };
    // The bound slot is looked through in both modes. A string and a name with the same text stay
    // unequal even without the identity flag, because the comparison is not one of characters.
    const Case cases[] = {
        {slot, clip, true, true},     {clip, sameObject, false, true}, {clip, sameObject, true, false},
        {text, sameText, true, true}, {text, nameA, false, false},     {slot, sameObject, false, true},
    };
    // The pointer difference prints the index of the failing row.
    for (const Case& c : cases) EXPECT_EQ(compareScriptAtomTargets(c.a, c.b, c.identityOnly), c.equal) << &c - cases;
}

}  // namespace
}  // namespace lumio
