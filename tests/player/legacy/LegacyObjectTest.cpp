/*
 * Checks the object layer underneath the natives: how a script object stores its properties in an
 * array of slots, when a name index is built over them, and how lookups obey case, version and
 * access rules. Slots are added through addSlot and read back by position or by name, with the
 * case rule, version and refused object taken from the fixture's runtime. Other tests cover the
 * extension record, teardown, reference counts under collection, name tables and size limits.
 * Objects come from the fixture's collector, so tests that collect first root what they still
 * need.
 */
#include <string>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "player/legacy/ScriptBoundValue.h"
#include "player/legacy/ScriptNameHashTable.h"
#include "player/legacy/ScriptNameProbe.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptSlotIndex.h"
#include "player/legacy/ScriptVariableArray.h"
#include "tests/player/legacy/LegacyRuntimeFixture.h"
#include "vm/core/Atom.h"

namespace lumio {
namespace {

// Works on the objects themselves, with no script stack or native call in between.
class LegacyObjectTest : public testing::LegacyRuntimeFixture {
protected:
    // Adds slots "p0", "p1", ... up to count.
    void addSlots(ScriptObject* object, int count) {
        // Names follow slot order, so on a new object p3 sits in slot 3; the tests use this to
        // tell which slots survived.
        for (int i = 0; i < count; ++i) object->addSlot(name(("p" + std::to_string(i)).c_str()), 0);
    }
};

TEST_F(LegacyObjectTest, CapacityAndNameIndexFollowTheSlotCount) {
    // The smallest array has 4 slots. One created with 8 has an index from the start, even while
    // empty, but one that grew from 4 to 8 has none; it gets its index when the ninth slot takes
    // it to 16.
    struct Case {
        uint32_t capacity;
        int slots;
        uint32_t expectedCapacity;
        bool indexed;
    } cases[] = {
        {1, 0, 4, false}, {8, 0, 8, true}, {4, 8, 8, false}, {4, 9, 16, true}, {4, 5, 8, false},
    };
    for (const Case& c : cases) {
        ScriptObject* object = newObject(c.capacity);
        addSlots(object, c.slots);
        EXPECT_EQ(object->slotCapacity(), c.expectedCapacity) << c.capacity << " " << c.slots;
        EXPECT_EQ(object->nameIndex() != nullptr, c.indexed) << c.capacity << " " << c.slots;
        EXPECT_EQ(object->slotCount(), static_cast<uint32_t>(c.slots));
        // The same lookups must succeed with and without an index, for every slot added.
        for (int i = 0; i < c.slots; ++i) {
            ScriptVariable* found = object->findSlot(name(("p" + std::to_string(i)).c_str()));
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->getNameAtom(), name(("p" + std::to_string(i)).c_str()));
        }
    }
}

TEST_F(LegacyObjectTest, AFullTableWithDeletedSlotsIsCompactedInPlace) {
    // Fewer than three quarters live: the array is kept and compacted (the index rebuilt).
    for (const bool indexed : {false, true}) {
        const uint32_t count = indexed ? 8 : 4;
        // Chosen to fall below three quarters: 2 of 4 slots stay live, or 5 of 8. The smaller
        // table is searched without an index, the larger one through its index.
        const std::vector<uint32_t> deleted = indexed ? std::vector<uint32_t>{0, 2, 4} : std::vector<uint32_t>{0, 2};
        const uint32_t live = count - static_cast<uint32_t>(deleted.size());
        ScriptObject* object = newObject(count);
        addSlots(object, static_cast<int>(count));
        // Remembered so that the check after the addition can tell compaction in place from a new
        // array.
        ScriptVariableArray* array = object->slotArray();
        // Gives p1 a value to carry along; it has to move from slot 1 to slot 0 together with its
        // name.
        object->slot(1)->value.setInt(11, runtime());
        // A cleared slot keeps its place in the array until the table runs full, so the table
        // still counts as full for the next addition.
        for (const uint32_t i : deleted) object->slot(i)->clear(&gc());
        object->addSlot(name("added"), kDontEnum | kForce);
        EXPECT_EQ(object->slotArray(), array);
        EXPECT_EQ(object->slotCapacity(), count);
        EXPECT_EQ(object->slotCount(), live + 1);
        // Survivors keep their order (and values) at the front; the new slot follows them.
        EXPECT_EQ(object->slot(0)->getNameAtom(), name("p1"));
        EXPECT_EQ(object->slot(0)->value.integerValue(), 11);
        EXPECT_EQ(object->slot(1)->getNameAtom(), name("p3"));
        EXPECT_EQ(object->findSlot(name("added")), object->slot(live));
        // kForce steers the addition and is not stored; only kDontEnum comes back.
        EXPECT_EQ(object->findSlot(name("added"))->getFlags(), kDontEnum);
        EXPECT_EQ(object->findSlot(name("p0")), nullptr);
        EXPECT_EQ(object->findSlot(name("p3")), object->slot(1));
        // The survivors of the larger table are p1, p3, p5, p6 and p7, which puts p7 in slot 4.
        // The smaller table never had a p7.
        EXPECT_EQ(object->findSlot(name("p7")), indexed ? object->slot(4) : nullptr);
    }
    // Three quarters live or more: the capacity doubles.
    ScriptObject* object = newObject(4);
    addSlots(object, 4);
    // Leaves 3 of 4 slots live, exactly three quarters, which is already enough to grow.
    object->slot(0)->clear(&gc());
    object->addSlot(name("added"), 0);
    EXPECT_EQ(object->slotCapacity(), 8u);
    // Growing drops the deleted slot too: p1, p2 and p3 move to slots 0 to 2 and the new one
    // follows in slot 3.
    EXPECT_EQ(object->slot(3)->getNameAtom(), name("added"));
}

TEST_F(LegacyObjectTest, CaseInsensitiveLookupsFindNamesThatDifferInCase) {
    // Four slots fit either capacity exactly or loosely, so the first round searches the slots one
    // by one and the second goes through the index.
    for (const uint32_t capacity : {4u, 16u}) {
        ScriptObject* object = newObject(capacity);
        addSlots(object, 3);
        object->addSlot(name("Speed"), 0);
        EXPECT_EQ(object->findSlotWithCase(name("speed"), true), nullptr) << capacity;
        EXPECT_EQ(object->findSlotWithCase(name("SPEED"), false), object->findSlotExact(name("Speed"))) << capacity;
        runtime().caseSensitive = false;
        // findVariable takes no case argument; it follows the runtime's case rule at the time of
        // the call.
        EXPECT_NE(object->findVariable("sPeEd"), nullptr);
        runtime().caseSensitive = true;
        EXPECT_EQ(object->findVariable("sPeEd"), nullptr);
        // A script that may not access the object finds nothing; the exact lookup has no access rule.
        runtime().refused = object;
        EXPECT_EQ(object->findSlot(name("Speed")), nullptr);
        EXPECT_NE(object->findSlotExact(name("Speed")), nullptr);
        runtime().refused = nullptr;
    }
}

TEST_F(LegacyObjectTest, NamesThatDifferInCaseKeepTheirOwnSlotsWhenCaselessContentIndexesThem) {
    // Case-sensitive content made "foo" and "Foo" (or only "foo"); content that ignores case then adds
    // a slot that builds the index, compacts the table, or goes into an existing index ("Foo" itself).
    struct Case {
        const char* what;
        uint32_t capacity;
        int slots;
        int deleted;
        const char* addedCaseless;
    } cases[] = {
        {"first index", 4, 6, 0, "added"}, {"compaction", 8, 6, 3, "added"}, {"existing index", 16, 2, 0, "Foo"}};
    for (const Case& c : cases) {
        runtime().caseSensitive = true;
        // The p slots come first, so that the remembered slot (slot 0) is none of the names checked.
        ScriptObject* object = newObject(c.capacity);
        addSlots(object, c.slots);
        object->addSlot(name("foo"), 0);
        if (std::string(c.addedCaseless) != "Foo") object->addSlot(name("Foo"), 0);
        // Only p slots are deleted, so both spellings of foo are still there when the index is
        // rebuilt.
        for (int i = 0; i < c.deleted; ++i) object->findVariable(("p" + std::to_string(i)).c_str())->clear(&gc());
        runtime().caseSensitive = false;
        // The step under test: names enter the index while case is ignored, yet two spellings must
        // not collapse into one slot.
        object->addSlot(name(c.addedCaseless), 0);
        ASSERT_NE(object->nameIndex(), nullptr) << c.what;
        // Either spelling will do for a lookup that ignores case; which of the two is found is
        // left open.
        EXPECT_NE(object->findVariable("FOO"), nullptr) << c.what;
        runtime().caseSensitive = true;
        for (const char* text : {"foo", "Foo", c.addedCaseless}) {
            ScriptVariable* found = object->findVariable(text);
            // A missing slot is compared as undefined, so it fails with its name printed instead
            // of dereferencing null.
            EXPECT_EQ(found != nullptr ? found->getNameAtom() : ScriptAtom::undefined(), name(text))
                << c.what << " " << text;
        }
    }
}

TEST_F(LegacyObjectTest, TheSlotIndexRebuildsBeforeItGetsTooFull) {
    ScriptObject* object = newObject(64);
    addSlots(object, 40);
    // Built by hand beside the object's own index, so that its bucket count can be followed insert
    // by insert. The object only supplies the slots and their names.
    ScriptSlotIndex* index = ScriptSlotIndex::create(&gc(), 16);
    ScriptVariableArray& slots = *object->slotArray();
    for (uint32_t i = 0; i < 12; ++i) index->insert(slots, i);
    EXPECT_EQ(index->bucketCount(), 16u);  // 11 x 5 + 5 < 64 before the 12th
    // An insert rebuilds first when used x 5 + 5 reaches bucket count x 4, about four fifths full.
    // With 12 used that is 65 against 64, and the table doubles.
    index->insert(slots, 12);              // 12 x 5 + 5 >= 64
    EXPECT_EQ(index->bucketCount(), 32u);
    // With five or more deleted buckets the rebuild keeps the size.
    for (uint32_t i = 0; i < 6; ++i) index->remove(slots, slots[i].name(), true);
    // Removed buckets still count as used: 13 after the six removals. Slots 13 to 24 bring it to
    // 25, where 25 x 5 + 5 = 130 passes 128 and the next insert must rebuild.
    for (uint32_t i = 13; index->used() * 5 + 5 < 32 * 4; ++i) index->insert(slots, i);
    index->insert(slots, 30);
    EXPECT_EQ(index->bucketCount(), 32u);
    // The rebuild leaves the six removed buckets behind, which makes enough room without doubling.
    EXPECT_EQ(index->deleted(), 0u);
    for (uint32_t i = 0; i < 31; ++i) {
        // Slots 0 to 5 were removed and 25 to 29 never inserted. All others must be found after
        // both rebuilds, at their original slot numbers.
        const bool present = (i >= 6 && i <= 24) || i == 30;
        EXPECT_EQ(index->find(slots, slots[i].name(), true), present ? static_cast<int32_t>(i) : -1) << i;
    }
    EXPECT_EQ(nameTableRebuiltSize(16, 4), 32u);
    EXPECT_EQ(nameTableRebuiltSize(16, 5), 16u);
}

TEST_F(LegacyObjectTest, PrototypeLinksFlaggedForNewerContentAreHiddenFromOlder) {
    ScriptObject* prototype = newObject();
    // The flags are not plain minimum versions: a link flagged kFromVersion9 is hidden at 8 but
    // visible at 7, and one flagged kFromVersion8 is visible at 6.
    struct Case {
        uint16_t flags;
        int32_t version;
        bool visible;
    } cases[] = {
        {0, 5, true},
        {kFromVersion7, 6, false},
        {kFromVersion7, 7, true},
        {kFromVersion9, 7, true},
        {kFromVersion9, 8, false},
        {kFromVersion9, 9, true},
        {kFromVersion8, 6, true},
        {kFromVersion6, 5, false},
        {kFromVersion10, 9, false},
        {kFromVersion10, 10, true},
    };
    for (const Case& c : cases) {
        ScriptObject* object = newObject();
        ScriptVariable* link = object->addSlot(name("__proto__"), c.flags);
        link->value.setObject(prototype);
        // Set after the link exists, since the flags are weighed when the prototype is read and
        // not when the link is stored.
        runtime().version = c.version;
        EXPECT_EQ(object->getPrototype(), c.visible ? prototype : nullptr) << c.flags << " at " << c.version;
    }
    ScriptObject* plain = newObject();
    plain->addSlot(name("__proto__"), 0)->value.setInt(3, runtime());
    // A link that holds a number is no prototype, whatever its flags.
    EXPECT_EQ(plain->getPrototype(), nullptr);
}

TEST_F(LegacyObjectTest, AttributeBitsLiveInTheNameWordUntilARecordIsNeeded) {
    ScriptObject* object = newObject();
    // These two bits fit beside the name, so no record is allocated.
    ScriptVariable* slot = object->addSlot(name("a"), kDontEnum | kDontDelete);
    EXPECT_FALSE(slot->hasRecord());
    EXPECT_EQ(slot->getFlags(), kDontEnum | kDontDelete);
    // The added bits force a record, which takes over the flags already set. The collector is
    // passed because this may allocate.
    slot->addFlags(&gc(), kReadOnly | kFromVersion8);
    EXPECT_TRUE(slot->hasRecord());
    EXPECT_EQ(slot->getFlags(), kDontEnum | kDontDelete | kReadOnly | kFromVersion8);
    slot->clearFlags(kDontEnum | kReadOnly);
    EXPECT_EQ(slot->getFlags(), kDontDelete | kFromVersion8);
    // The name has to stay readable and findable after its word has changed to hold a record.
    EXPECT_EQ(slot->getNameAtom(), name("a"));
    EXPECT_EQ(object->findSlot(name("a")), slot);
    EXPECT_EQ(slot->getSharedObjectMarks(), 0);
    slot->setSharedObjectMark0(&gc());
    EXPECT_TRUE(slot->isSharedObjectMark0());
    // The two marks are separate bits; setting one leaves the other alone.
    EXPECT_FALSE(slot->isSharedObjectMark1());
}

TEST_F(LegacyObjectTest, TheExtensionRecordBecomesPrivateOnTheFirstRealChange) {
    ScriptObject* object = newObject();
    EXPECT_FALSE(object->hasPrivateAuxiliaryData());
    // These three writes change nothing, so the object goes on using the record it shares with
    // other new objects.
    object->setNativeData(nullptr);
    object->setSharedObjectMark(-1);
    object->setDebugName(nullptr);
    EXPECT_FALSE(object->hasPrivateAuxiliaryData());
    int peer = 0;
    object->setNativeData(&peer);
    EXPECT_TRUE(object->hasPrivateAuxiliaryData());
    // The pointer is kept as given, with no destructor set, so the local variable is never freed.
    EXPECT_EQ(object->getNativeData(), &peer);
    // The shared record is untouched.
    EXPECT_EQ(newObject()->getNativeData(), nullptr);

    SecurityContext* base = testing::standInContext(1);
    SecurityContext* own = testing::standInContext(2);
    object->setBaseSecurityContext(base);
    EXPECT_EQ(object->getSecurityContext(), base);
    object->setOwnSecurityContext(own);
    // The object's own context wins over the base context, which counts while no own one is set.
    EXPECT_EQ(object->getSecurityContext(), own);

    // Only Sound objects keep a play position.
    EXPECT_EQ(object->soundPositionRecord(), nullptr);
    // The kind has to be set before the position, because the record for it exists on Sound
    // objects only.
    object->setKind(static_cast<uint8_t>(ScriptObjectKind::kSound));
    object->setSoundPosition(40);
    // add answers the new position, 40 + 2, and the object reads the same record afterwards.
    EXPECT_EQ(object->soundPositionRecord()->add(2), 42);
    EXPECT_EQ(object->getSoundPosition(), 42);
}

TEST_F(LegacyObjectTest, TeardownRunsTheNativeDestructorOnceAndEmptiesTheObject) {
    // Static because a lambda without captures, which can become a plain function pointer, cannot
    // reach an ordinary local. It is reset below in case the test runs more than once in a
    // process.
    static int destroyed;
    destroyed = 0;
    ScriptObject* object = newObject();
    object->incrementRef();
    int peer = 0;
    object->setNativeData(&peer);
    object->setNativeDataDestructor([](ScriptObject*, void* data) {
        EXPECT_NE(data, nullptr);
        ++destroyed;
    });
    object->addSlot(name("x"), 0)->value.setInt(1, runtime());
    object->clear();
    // The second call must find nothing left to do: the destructor count and the count of objects
    // gone both stay at 1.
    object->clear();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(object->isCleared());
    EXPECT_EQ(object->slotCapacity(), 0u);
    EXPECT_EQ(object->findSlot(name("x")), nullptr);
    // A cleared object takes no new slots, and the caller gets null, which has to be checked
    // before the slot is used.
    EXPECT_EQ(object->addSlot(name("y"), 0), nullptr);
    EXPECT_EQ(runtime().objectsGone, 1);
}

TEST_F(LegacyObjectTest, ADeadCycleSweptAwayGivesBackTheCountsOfTheObjectsItHeld) {
    ScriptObject* kept = newObject();
    kept->incrementRef();  // its holder
    ScriptObject* holders[1] = {kept};
    // Makes the collector scan the array, so kept is reachable while the cycle is not.
    pelgc::GCRoot root(&gc(), holders, sizeof holders);
    ScriptObject* first = newObject();
    ScriptObject* second = newObject();
    // Each object in the cycle also holds the other, so neither count reaches zero by itself.
    first->addSlot(name("kept"), 0)->value.setObject(kept);
    first->addSlot(name("other"), 0)->value.setObject(second);
    second->addSlot(name("other"), 0)->value.setObject(first);
    // One count is its holder's and one comes from the slot in first; the sweep has to return the
    // second and leave the first.
    EXPECT_EQ(kept->count(), 2u);
    // Counting cannot free the cycle; the full collection finds it dead and sweeps it.
    gc().collect(false);
    EXPECT_EQ(runtime().objectsGone, 2);
    EXPECT_EQ(kept->count(), 1u);
}

TEST_F(LegacyObjectTest, NameTablesMapNamesToCountedValues) {
    // Starts with room for 2, so the twenty inserts below force it to grow several times.
    auto* heapTable = new (&gc()) HeapScriptNameHashTable(&gc(), 2);
    ScriptNameHashTable& table = heapTable->table;
    ScriptBoundValue* values[20];
    for (int i = 0; i < 20; ++i) {
        values[i] = ScriptBoundValue::create(&gc(), ScriptAtom::undefined(), ScriptAtom::null());
        values[i]->incrementRef();  // the count the table's owner gives a stored value
        EXPECT_TRUE(table.insert(static_cast<const StringRep16*>(name(("Key" + std::to_string(i)).c_str()).pointer()),
                                 values[i], true));
    }
    // Twenty entries cannot fit 16 buckets, so the next power of two is the least that will do.
    EXPECT_EQ(table.capacity(), 32u);
    void* found = nullptr;
    const auto* lower = static_cast<const StringRep16*>(name("key7").pointer());
    // The stored name is "Key7". Asking for "key7" fails when case counts and succeeds when it
    // does not, so the case rule belongs to each call and not to the table.
    EXPECT_FALSE(table.lookup(lower, &found, true));
    ASSERT_TRUE(table.lookup(lower, &found, false));
    EXPECT_EQ(found, values[7]);
    EXPECT_TRUE(table.remove(lower, false));
    EXPECT_FALSE(table.lookup(lower, &found, false));
    EXPECT_FALSE(table.remove(lower, false));
    table.releaseAll();
    EXPECT_EQ(table.used(), 0u);
    EXPECT_EQ(values[3]->count(), 0u);
    // At zero the value is parked in the collector's zero count table and not freed on the spot,
    // which is why it can still be read here.
    EXPECT_TRUE(values[3]->inZct());
    // The removed entry kept its count: the table's owner drops it.
    EXPECT_EQ(values[7]->count(), 1u);

    // An object whose accessor table has a record for a name marks the slot of that name.
    ScriptObject* object = newObject();
    auto* accessors = new (&gc()) HeapScriptNameHashTable(&gc(), 16);
    (void)accessors->table.insert(static_cast<const StringRep16*>(name("watched").pointer()), values[0], true);
    object->setAccessorTable(accessors);
    // Only the pointer is compared, so a bound value can serve as the record.
    EXPECT_EQ(object->findAccessorRecord(name("watched")), reinterpret_cast<ScriptAccessorRecord*>(values[0]));
    // No flags were asked for; the mark comes from the accessor table, which must be in place
    // before the slot is added.
    EXPECT_EQ(object->addSlot(name("watched"), 0)->getFlags(), kHasAccessorRecord);
    EXPECT_EQ(object->addSlot(name("plain"), 0)->getFlags(), 0);
}

TEST_F(LegacyObjectTest, KindsNameTheirClasses) {
    struct Case {
        uint8_t kind;
        bool function;
        const char* name;
    } cases[] = {
        {0, false, "Object"},  {0, true, "Function"},    {7, true, "Array"},    {21, false, "Object"},
        {39, false, "Object"}, {40, false, "XMLSocket"}, {43, false, "Object"}, {46, false, "LocalConnection"},
        {47, false, "Object"}, {255, false, "Object"},
    };
    // The braces widen the kind to int, since a uint8_t would be printed as a character.
    for (const Case& c : cases) EXPECT_STREQ(scriptObjectKindName(c.kind, c.function), c.name) << int{c.kind};
    static_assert(static_cast<int>(ScriptObjectKind::kSharedObjectData) == 20);
}

TEST_F(LegacyObjectTest, NamelessLookupsAndSuperTargets) {
    ScriptObject* object = newObject();
    // Slot 0 is the remembered slot of a new object and has no name: looking up no name finds nothing.
    EXPECT_EQ(object->findSlotExact(ScriptAtom::undefined()), nullptr);
    EXPECT_EQ(object->findSlot(ScriptAtom::undefined()), nullptr);
    EXPECT_EQ(object->getSuperTarget(), nullptr);
    ScriptObject* target = newObject();
    ScriptAtom value;
    value.makeObject(target);
    object->setSuperTarget(value);
    EXPECT_EQ(object->getSuperTarget(), target);
    // The link to the super target holds a count on it, so the target lives as long as the link
    // does.
    EXPECT_EQ(target->count(), 1u);
}

TEST_F(LegacyObjectTest, NativeDataOfEachKindIsKeptAndTornDown) {
    ScriptObject* object = newObject();
    object->incrementRef();
    ScriptObject* holders[1] = {object};
    pelgc::GCRoot root(&gc(), holders, sizeof holders);
    // Collected native data lives as long as its object.
    [this, object] {
        // The pointer is kept inside the lambda, so once that returns the test reaches the data
        // through its object alone.
        auto* peer = static_cast<double*>(gc().alloc(sizeof(double)));
        *peer = 6.5;
        object->setNativeDataGC(peer);
    }();
    gc().collect(false);
    EXPECT_EQ(*static_cast<double*>(object->getNativeData()), 6.5);
    // A value of the newer machine makes the object its holder; teardown leaves that machine's
    // undefined value in its place.
    const uintptr_t vmInteger = (uintptr_t{21} << 3) | vexcore::kIntegerTag;
    object->setVMValue(vmInteger);
    EXPECT_EQ(object->kind(), ScriptObjectKind::kVmValue);
    // The field holds the tagged value itself and not an address, so it must not be dereferenced
    // for this kind.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(object->getNativeData()), vmInteger);
    // Taken before the teardown, so that the same record can be inspected once the object has been
    // cleared.
    const AuxiliaryData& record = object->auxiliaryData();
    object->clear();
    EXPECT_EQ(record.nativeData, vexcore::kUndefinedAtom);
    EXPECT_EQ(object->kind(), ScriptObjectKind::kObject);
}

TEST_F(LegacyObjectTest, TablesAboveTheirLimitsAbortAsTooLarge) {
    // The death test runs in a child process and matches its standard error, so the collector's
    // output is sent there first.
    EXPECT_DEATH(
        {
            pelgc::testing::sendOutputToStandardError();
            (void)ScriptVariableArray::create(&gc(), ScriptVariableArray::kMaxCapacity + 1);
        },
        "too-large object");
    // The array is asked for one more than its limit, while the name table already aborts when
    // asked for the limit itself.
    EXPECT_DEATH(
        {
            pelgc::testing::sendOutputToStandardError();
            ScriptNameHashTable table(&gc(), ScriptNameHashTable::kMaxCapacity);
        },
        "too-large object");
}

}  // namespace
}  // namespace lumio
