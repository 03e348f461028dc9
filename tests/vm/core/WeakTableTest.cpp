/*
 * Checks how weak references behave in a weak-key and a weak-value table when the objects behind
 * them are collected. A test makes a rooted table, fills it with kept objects, which must survive,
 * and doomed ones, which must not, then forces a collection and compares what the table answers
 * with the death counters. Kept pointers share one array that a single root covers for the whole
 * test. The order of steps matters: a dead entry stays in the table until a lookup, an enumeration
 * or a put that would grow removes it, so checks on raw entries come before those calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gc/GCRoot.h"
#include "tests/vm/core/AtomTableTestSupport.h"
#include "vm/core/WeakAtom.h"
#include "vm/core/WeakKeyTable.h"
#include "vm/core/WeakValueTable.h"

namespace vexcore::testing {
namespace {

// A quiet collector (collections happen only where the test asks) and a root over the objects the
// test keeps. Kept counted objects also hold a count, so that a reap of the zero-count table does not
// take them; everything else dies at the next collection that does not scan the stack.
class WeakTableTest : public QuietCoreTest {
protected:
    // The base goes first because the root is made on its collector. The root spans the whole
    // array, so pointers that keep() stores later are covered without registering them again.
    void SetUp() override {
        QuietCoreTest::SetUp();
        root_ = std::make_unique<pelgc::GCRoot>(&gc(), kept_, sizeof(kept_));
    }
    // The root is given up before the base is torn down, the reverse of SetUp.
    void TearDown() override {
        root_.reset();
        QuietCoreTest::TearDown();
    }

    // Slots are never reused, so a test has 64 in all, tables included. A failed ASSERT leaves
    // only this function: the test would run on with the pointer not rooted.
    void keep(void* pointer) {
        ASSERT_LT(keptCount_, kMaxKept);
        kept_[keptCount_++] = pointer;
    }
    // Hands out an object held twice, by a count of one and by a root slot. Deaths are counted
    // through the pointer, if one is given.
    [[nodiscard]] Atom keptObject(int* deaths = nullptr) {
        auto* thing = new (&gc()) CountedThing(deaths);
        thing->incrementRef();
        keep(thing);
        return pointerAtom(thing, kObjectTag);
    }
    [[nodiscard]] Atom keptString(const char* text) {
        String* string = latin1(text);
        string->incrementRef();
        keep(string);
        return stringAtom(string);
    }
    // The object starts with a count of zero and gets no root slot, so the Atom in the test's
    // local does not save it from collect().
    [[nodiscard]] Atom doomedObject(int* deaths) { return pointerAtom(new (&gc()) CountedThing(deaths), kObjectTag); }
    // The cast is unchecked: pass only an Atom whose pointer is a counted object, not an integer
    // or a boxed number.
    [[nodiscard]] static uint32_t countOf(Atom counted) {
        return static_cast<pelgc::RCObject*>(atomPointer(counted))->count();
    }
    // A table gets a root slot but no count, unlike the objects and strings above.
    template <typename Table>
    [[nodiscard]] Table* keptTable(int32_t capacity) {
        Table* table = Table::create(&gc(), capacity);
        keep(table);
        return table;
    }
    // False leaves the stack unscanned, so that stale locals cannot keep a doomed object alive and
    // make the death counts vary.
    void collect() { gc().collect(false); }
    // Interned names: the same text is the same key.
    [[nodiscard]] Atom key(const char* text) { return stringAtom(core().internStringLatin1(text)); }

    static constexpr int kMaxKept = 64;
    // Slots not yet used stay null while the root already covers them.
    void* kept_[kMaxKept] = {};
    int keptCount_ = 0;
    std::unique_ptr<pelgc::GCRoot> root_;
};

TEST_F(WeakTableTest, OnlyPointerAtomsHaveAWeakForm) {
    // These have no object to refer to, so both calls hand them back unchanged, the typed nulls
    // included.
    for (const Atom atom : {kNoAtom, kNullObjectAtom, kNullStringAtom, kNullNamespaceAtom, kUndefinedAtom, kTrueAtom,
                            kFalseAtom, integerAtom(-7)}) {
        EXPECT_EQ(WeakAtom::makeWeak(&gc(), atom), atom) << atom;
        EXPECT_EQ(WeakAtom::resolve(atom), atom) << atom;
    }
    // One object, one weak word; it reads back as the Atom of its kind.
    const Atom object = keptObject();
    const Atom text = keptString("not interned");
    const Atom ns = namespaceAtom(core().publicNamespace());
    const Atom number = boxed(2.5);
    // A boxed number is held by its root slot alone.
    keep(atomPointer(number));
    for (const Atom atom : {object, text, ns, number}) {
        const Atom weak = WeakAtom::makeWeak(&gc(), atom);
        EXPECT_TRUE(WeakAtom::isWeak(weak));
        // Asking again must give the identical word, so that two weak forms of one object compare
        // equal.
        EXPECT_EQ(WeakAtom::makeWeak(&gc(), atom), weak);
        EXPECT_FALSE(WeakAtom::isDead(weak));
        EXPECT_EQ(WeakAtom::resolve(weak), atom);
    }
}

TEST_F(WeakTableTest, WeakKeyTableNeitherCountsNorKeepsItsKeysButKeepsItsValues) {
    int keyDeaths = 0;
    int valueDeaths = 0;
    auto* table = keptTable<WeakKeyTable>(2);
    EXPECT_TRUE(table->weakKeys());
    EXPECT_FALSE(table->weakValues());

    const Atom key = doomedObject(&keyDeaths);
    const Atom value = doomedObject(&valueDeaths);
    table->put(key, value);
    // The put leaves the key's count at 0 and raises the value's from 0 to 1: the table owns a
    // share of the value only.
    EXPECT_EQ(countOf(key), 0u);
    EXPECT_EQ(countOf(value), 1u);
    EXPECT_EQ(table->get(key), value);
    EXPECT_TRUE(table->contains(key));

    collect();
    EXPECT_EQ(keyDeaths, 1);
    EXPECT_EQ(valueDeaths, 0) << "values are held strongly while their entry exists";
    // This reads the inner table, which still shows the stored weak word. It has to come before
    // nextIndex, which deletes the entry.
    EXPECT_TRUE(WeakAtom::isDead(table->table().keyAt(1)));

    // Enumeration deletes the dead entry, which gives its value up.
    EXPECT_EQ(table->nextIndex(0), 0);
    EXPECT_EQ(table->table().liveCount(), 0);
    // Deleting the entry only gave up the count; it takes this second collection to destroy the
    // value.
    collect();
    EXPECT_EQ(valueDeaths, 1);
}

TEST_F(WeakTableTest, WeakKeyTableFindsLiveKeysOfEveryKindAfterACollection) {
    auto* table = keptTable<WeakKeyTable>(2);
    const Atom object = keptObject();
    const Atom text = keptString("key text");
    const Atom number = boxed(-0.5);
    keep(atomPointer(number));
    const Atom keys[] = {object, text, number, integerAtom(3), kTrueAtom, kNullObjectAtom};
    // Six entries in a table made for two pairs force it to grow, so the weak words must also be
    // found after a move. Three of the keys are pointers and go in weak, three go in as they are.
    for (int i = 0; i < 6; ++i) table->put(keys[i], integerAtom(i));
    collect();
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(table->contains(keys[i])) << i;
        EXPECT_EQ(table->get(keys[i]), integerAtom(i)) << i;
    }
    // Enumeration gives back the keys themselves, integers first.
    std::vector<Atom> seen;
    // Index 0 both starts the walk and ends it, so it never names an entry.
    for (int32_t i = table->nextIndex(0); i != 0; i = table->nextIndex(i)) seen.push_back(table->keyAt(i));
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0], integerAtom(3));
    for (const Atom key : keys) EXPECT_NE(std::find(seen.begin(), seen.end(), key), seen.end()) << key;

    EXPECT_EQ(table->remove(object), integerAtom(0));
    EXPECT_FALSE(table->contains(object));
    // An index past the end is answered, not asserted: a null string for the key, undefined for
    // the value.
    EXPECT_EQ(table->keyAt(99), kNullStringAtom);
    EXPECT_EQ(table->valueAt(99), kUndefinedAtom);
}

TEST_F(WeakTableTest, EnumerationPassesOverKeysThatDieWhileItRuns) {
    int deaths = 0;
    auto* table = keptTable<WeakKeyTable>(16);
    const Atom first = keptObject();
    table->put(first, integerAtom(1));
    for (int i = 0; i < 5; ++i) table->put(doomedObject(&deaths), integerAtom(100 + i));
    const Atom last = keptObject();
    table->put(last, integerAtom(2));

    // The index is taken before the collection, so the walk goes on from a position found while
    // all seven keys were alive.
    int32_t index = table->nextIndex(0);
    ASSERT_NE(index, 0);
    collect();
    ASSERT_EQ(deaths, 5);
    std::vector<Atom> seen;
    for (; index != 0; index = table->nextIndex(index)) seen.push_back(table->keyAt(index));
    // Every live key is met once, no dead one is; the first key read may be dead already.
    std::erase(seen, kUndefinedAtom);
    // Both lists are sorted because the order of enumeration is not under test, only that each
    // live key turns up once.
    std::sort(seen.begin(), seen.end());
    std::vector<Atom> expected = {first, last};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
}

// Dead keys are pruned before a put that would grow: the growth then only purges them.
TEST_F(WeakTableTest, DeadKeysArePurgedInsteadOfGrowing) {
    int deaths = 0;
    auto* table = keptTable<WeakKeyTable>(8);
    const Atom survivor = keptObject();
    table->put(survivor, integerAtom(1));
    // Fill to just below the growth point: 80 % of 8 pairs is 6.4 entries.
    for (int i = 0; i < 5; ++i) table->put(doomedObject(&deaths), integerAtom(i));
    ASSERT_EQ(table->table().pairCapacity(), 8u);
    collect();
    ASSERT_EQ(deaths, 5);

    const Atom newcomer = keptObject();
    // The table still holds six entries, five of them dead. A seventh would pass 6.4, so this put
    // prunes first, which leaves the survivor and the newcomer in the same 8 pairs.
    table->put(newcomer, integerAtom(2));
    EXPECT_EQ(table->table().pairCapacity(), 8u);
    EXPECT_EQ(table->table().size(), 2);
    EXPECT_EQ(table->get(survivor), integerAtom(1));
    EXPECT_EQ(table->get(newcomer), integerAtom(2));
}

TEST_F(WeakTableTest, WeakValueTableResolvesLiveValuesAndDropsDeadOnes) {
    int deaths = 0;
    auto* table = keptTable<WeakValueTable>(2);
    EXPECT_FALSE(table->weakKeys());
    EXPECT_TRUE(table->weakValues());

    const Atom liveValue = keptObject();
    const Atom liveNumber = boxed(1.25);
    // Without this slot the box would die at the collection and its entry would read as absent.
    keep(atomPointer(liveNumber));
    const Atom doomedValue = doomedObject(&deaths);
    table->put(key("live"), liveValue);
    table->put(key("number"), liveNumber);
    table->put(key("doomed"), doomedValue);
    table->put(key("plain"), integerAtom(5));
    EXPECT_EQ(countOf(doomedValue), 0u) << "values are not counted";
    EXPECT_EQ(table->get(key("doomed")), doomedValue);

    collect();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(table->get(key("live")), liveValue);
    EXPECT_EQ(table->get(key("number")), liveNumber);
    EXPECT_EQ(table->get(key("plain")), integerAtom(5));
    // A dead value reads as absent and its entry goes at once.
    EXPECT_FALSE(table->contains(key("doomed")));
    EXPECT_EQ(table->get(key("doomed")), kUndefinedAtom);
    // Four puts less the doomed entry, which the lookups above removed.
    EXPECT_EQ(table->table().liveCount(), 3);

    // The removed value comes back as the object's own Atom, not as its weak word; a second remove
    // finds nothing and answers undefined.
    EXPECT_EQ(table->remove(key("live")), liveValue);
    EXPECT_EQ(table->remove(key("live")), kUndefinedAtom);
}

TEST_F(WeakTableTest, WeakValueEnumerationStartsWithoutDeadValues) {
    int deaths = 0;
    auto* table = keptTable<WeakValueTable>(16);
    const Atom keptValue = keptObject();
    table->put(integerAtom(1), doomedObject(&deaths));
    table->put(integerAtom(2), keptValue);
    table->put(integerAtom(3), doomedObject(&deaths));
    collect();
    ASSERT_EQ(deaths, 2);

    // Keys 1 and 3 lost their values, and starting the walk drops both entries. Key 2 is then met
    // at index 1: the index is a position, not the key.
    const int32_t index = table->nextIndex(0);
    ASSERT_EQ(index, 1);
    EXPECT_EQ(table->keyAt(index), integerAtom(2));
    EXPECT_EQ(table->valueAt(index), keptValue);
    EXPECT_EQ(table->nextIndex(index), 0);
}

TEST_F(WeakTableTest, DeadValuesArePurgedInsteadOfGrowing) {
    int deaths = 0;
    auto* table = keptTable<WeakValueTable>(8);
    for (int i = 0; i < 6; ++i) table->put(integerAtom(i), doomedObject(&deaths));
    ASSERT_EQ(table->table().pairCapacity(), 8u);
    collect();
    ASSERT_EQ(deaths, 6);
    // Six entries fit below 6.4 and the seventh does not, so the put prunes all six dead ones and
    // only the new pair remains.
    table->put(integerAtom(100), integerAtom(1));
    EXPECT_EQ(table->table().pairCapacity(), 8u);
    EXPECT_EQ(table->table().size(), 1);
}

// The weak words themselves stay valid while the table lives: a table that is only reachable from
// the root survives many collections with its live entries intact.
TEST_F(WeakTableTest, RootedTablesKeepTheirWeakWordsAcrossCollections) {
    // Both tables start at two pairs and grow to twenty entries. With the twenty objects they take
    // 22 of the 64 root slots.
    auto* keys = keptTable<WeakKeyTable>(2);
    auto* values = keptTable<WeakValueTable>(2);
    std::vector<Atom> objects;
    for (int i = 0; i < 20; ++i) objects.push_back(keptObject());
    // Later rounds put the same pairs again. If a collection changed an object's weak word, the
    // key table would add entries instead of replacing them, and the final count would exceed 20.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 20; ++i) {
            keys->put(objects[i], integerAtom(i));
            values->put(integerAtom(i), objects[i]);
        }
        collect();
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(keys->get(objects[i]), integerAtom(i));
            EXPECT_EQ(values->get(integerAtom(i)), objects[i]);
        }
    }
    EXPECT_EQ(keys->table().liveCount(), 20);
    EXPECT_EQ(values->table().liveCount(), 20);
}

}  // namespace
}  // namespace vexcore::testing
