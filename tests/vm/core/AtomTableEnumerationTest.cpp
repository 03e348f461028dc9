/*
 * Walks an AtomTable by index and checks which entries appear, in what order, and what happens
 * when the table changes on the way. A walk starts with nextIndex(0), passes each index back in to
 * get the next, and ends when 0 comes back, so entries are numbered from 1. keyAt and valueAt read
 * the entry of an index. The fixture's table can mark keys as not enumerable, and it starts small
 * enough that most tests make it grow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/vm/core/AtomTableTestSupport.h"

namespace vexcore::testing {
namespace {

class AtomTableEnumerationTest : public AtomTableTest {
protected:
    void SetUp() override {
        AtomTableTest::SetUp();
        // Two pairs fill up on the second key, so growth happens early. The flag is what lets
        // setEnumerable mark a key.
        table.init(&gc(), 2, AtomTable::kEnumerabilityInKeys);
    }
};

TEST_F(AtomTableEnumerationTest, IntegerKeysComeFirstWhateverTheInsertionOrder) {
    table.put(name("b"), integer(1));
    table.put(integer(7), integer(2));
    table.put(name("a"), integer(3));
    table.put(integer(3), integer(4));
    const std::vector<Atom> keys = enumerate();
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_TRUE(isIntegerAtom(keys[0]));
    EXPECT_TRUE(isIntegerAtom(keys[1]));
    EXPECT_TRUE(isStringAtom(keys[2]));
    EXPECT_TRUE(isStringAtom(keys[3]));
    // Checked after the walk, which leaves the cache behind.
    EXPECT_TRUE(table.hasFlag(AtomTable::kHasEnumerationCache));
}

TEST_F(AtomTableEnumerationTest, IndexesAreDenseAndEndWithZero) {
    for (int64_t i = 0; i < 10; ++i) table.put(integer(i), integer(i * 10));
    int32_t expected = 1;
    for (int32_t i = table.nextIndex(0); i != 0; i = table.nextIndex(i)) {
        EXPECT_EQ(i, expected++);
        // An index says nothing about which key it names, so the value is checked against the key
        // read at the same index: key 3 must come with 30.
        EXPECT_EQ(table.valueAt(i), integer(atomIntegerValue(table.keyAt(i)) * 10));
    }
    EXPECT_EQ(expected, 11);
}

TEST_F(AtomTableEnumerationTest, IndexesPastTheEndAnswerNothing) {
    table.put(name("only"), integer(1));
    struct Case {
        int32_t index;
    };
    for (const Case c : {Case{2}, Case{3}, Case{1000}, Case{-1}}) {
        EXPECT_EQ(table.keyAt(c.index), kNullStringAtom) << c.index;
        EXPECT_EQ(table.valueAt(c.index), kUndefinedAtom) << c.index;
        EXPECT_EQ(table.nextIndex(c.index), 0) << c.index;
    }
    // The one valid index must still read correctly after the bad ones.
    EXPECT_EQ(table.keyAt(1), name("only"));
}

TEST_F(AtomTableEnumerationTest, AnEmptyTableEnumeratesNothing) {
    EXPECT_EQ(table.nextIndex(0), 0);
    table.put(name("gone"), integer(1));
    table.remove(name("gone"));
    // A removed entry keeps its slot and still counts in size(), so the walk has to skip it.
    EXPECT_EQ(table.nextIndex(0), 0);
}

TEST_F(AtomTableEnumerationTest, NotEnumerableKeysAreHiddenButStillFound) {
    table.put(name("shown"), integer(1));
    table.put(name("hidden"), integer(2));
    table.put(integer(4), integer(3));
    table.setEnumerable(name("hidden"), false);
    table.setEnumerable(integer(4), false);

    EXPECT_EQ(enumerate(), std::vector<Atom>{name("shown")});
    // Hiding affects enumeration alone; lookup with the unmarked key must still match the marked
    // one.
    EXPECT_TRUE(table.contains(name("hidden")));
    EXPECT_EQ(table.get(integer(4)), integer(3));
    EXPECT_FALSE(table.getEnumerable(name("hidden")));
    EXPECT_TRUE(table.getEnumerable(name("shown")));
    // An absent key answers false, just like a hidden one, so this call cannot tell them apart.
    EXPECT_FALSE(table.getEnumerable(name("absent")));

    // A new value keeps the mark; clearing the mark shows the key again.
    table.put(name("hidden"), integer(5));
    EXPECT_FALSE(table.getEnumerable(name("hidden")));
    table.setEnumerable(name("hidden"), true);
    EXPECT_EQ(enumerate().size(), 2u);
    // Marks survive growth.
    for (int64_t i = 100; i < 140; ++i) table.put(integer(i), integer(i));
    // The table now has 43 entries, and 80 % of 32 pairs is 25.6, so it has grown to 64 pairs and
    // every marked key has been placed anew.
    EXPECT_FALSE(table.getEnumerable(integer(4)));
    EXPECT_EQ(table.get(integer(4)), integer(3));
}

TEST_F(AtomTableEnumerationTest, TablesWithoutTheFlagCannotMarkKeys) {
    AtomTable map;
    map.init(&gc(), 4);
    map.put(name("k"), integer(1));
    map.setEnumerable(name("k"), false);
    EXPECT_TRUE(map.getEnumerable(name("k")));
    map.setEnumerable(name("absent"), false);
    // Marking an absent key must not add it.
    EXPECT_EQ(map.size(), 1);
    map.destroy();
}

TEST_F(AtomTableEnumerationTest, RemoveAtDropsTheEntryOfAnIndex) {
    table.put(integer(1), integer(10));
    table.put(name("s"), integer(20));
    // Integer keys come first, so 1 has index 1 and the name has index 2.
    ASSERT_EQ(table.keyAt(2), name("s"));
    table.removeAt(2);
    EXPECT_FALSE(table.contains(name("s")));
    EXPECT_EQ(table.liveCount(), 1);
    table.removeAt(5);  // no entry: nothing happens
    EXPECT_EQ(table.liveCount(), 1);
}

// Removing the current entry while enumerating neither repeats nor skips the others.
TEST_F(AtomTableEnumerationTest, RemovingDuringEnumerationVisitsEveryOtherEntryOnce) {
    for (int64_t i = 0; i < 12; ++i) table.put(integer(i), integer(i));
    std::vector<Atom> seen;
    for (int32_t i = table.nextIndex(0); i != 0; i = table.nextIndex(i)) {
        seen.push_back(table.keyAt(i));
        // The next step passes in the index of an entry that is already gone, so a removal must
        // not renumber the entries behind it.
        table.removeAt(i);
    }
    // std::unique sees only neighbouring duplicates, hence the sort.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen.size(), 12u);
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(table.liveCount(), 0);
}

// A growth in the middle of an enumeration must not leave the cache naming a slot of the old
// layout: after it, index i reads the i-th entry of the new layout.
TEST_F(AtomTableEnumerationTest, GrowthDuringEnumerationDropsTheCachedPosition) {
    for (int64_t i = 0; i < 5; ++i) table.put(name(("k" + std::to_string(i)).c_str()), integer(i));
    int32_t index = table.nextIndex(0);
    index = table.nextIndex(index);
    ASSERT_EQ(index, 2);
    for (int64_t i = 0; i < 50; ++i) table.put(integer(i), integer(i));  // doubles several times

    // Read before enumerate(), whose own walk would move the cached position and hide a stale one.
    const Atom cachedReading = table.keyAt(index);
    const std::vector<Atom> order = enumerate();
    // Indexes start at 1 and the vector at 0, so index 2 is compared with order[1].
    EXPECT_EQ(cachedReading, order[static_cast<std::size_t>(index) - 1]);
}

}  // namespace
}  // namespace vexcore::testing
