/*
 * Checks that a list of pointers keeps its order and contents when entries are added or removed,
 * including in the middle of a walk. A shared helper runs a whole walk and returns the entries in
 * the order visited, optionally changing the list on the way; one test steps the iterator by hand
 * to pin down slots and the cursor. Entries are compared by address, so the ints' values play no
 * part.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gc/IterableList.h"

namespace pelgc {
namespace {

std::vector<int*> walk(IterableList<int>& list, int* removeOnVisit = nullptr, int* addOnVisit = nullptr) {
    std::vector<int*> visited;
    auto it = list.beginIteration();
    while (int* entry = list.next(it)) {
        // Recorded before the removal below, so an entry removed on its own visit still appears in
        // the result.
        visited.push_back(entry);
        if (entry == removeOnVisit) list.remove(entry);
        // The size check limits this to one add, right after the first visit; a second add of the
        // same pointer is never tried.
        if (addOnVisit && visited.size() == 1) {
            EXPECT_TRUE(list.add(addOnVisit));
        }
    }
    // Needed even though next() has returned null: holes left by removals are compacted when the
    // walk ends.
    list.endIteration(it);
    return visited;
}

TEST(IterableListTest, AddRemoveKeepsOrder) {
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    IterableList<int> list;
    for (int* entry : {&a, &b, &c, &d, &e}) EXPECT_TRUE(list.add(entry));  // grows past four entries
    list.remove(&b);
    EXPECT_EQ(list.size(), 4u);
    EXPECT_FALSE(list.contains(&b));
    EXPECT_EQ(walk(list), (std::vector<int*>{&a, &c, &d, &e}));
}

TEST(IterableListTest, RemovalDuringAWalkLeavesAHole) {
    int a = 0, b = 0, c = 0;
    IterableList<int> list;
    for (int* entry : {&a, &b, &c}) EXPECT_TRUE(list.add(entry));
    EXPECT_EQ(walk(list, &a), (std::vector<int*>{&a, &b, &c}));
    // The second walk shows the removal took effect, since the first still lists a.
    EXPECT_EQ(walk(list), (std::vector<int*>{&b, &c}));
}

TEST(IterableListTest, EntriesAddedDuringAWalkAreVisited) {
    int a = 0, b = 0, late = 0;
    IterableList<int> list;
    EXPECT_TRUE(list.add(&a));
    EXPECT_TRUE(list.add(&b));
    EXPECT_EQ(walk(list, nullptr, &late), (std::vector<int*>{&a, &b, &late}));
}

TEST(IterableListTest, GrowsByFourSlots) {
    int items[5] = {};
    IterableList<int> list;
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(list.add(&items[i]));
    EXPECT_EQ(list.capacity(), 4u);
    ASSERT_TRUE(list.add(&items[4]));
    EXPECT_EQ(list.capacity(), 8u);
    EXPECT_EQ(list.size(), 5u);
}

TEST(IterableListTest, RemovingTheCurrentEntryContinuesWithTheNextAndCompactsAtTheEnd) {
    int a = 0, b = 0, c = 0, d = 0;
    IterableList<int> list;
    for (int* entry : {&a, &b, &c, &d}) ASSERT_TRUE(list.add(entry));
    EXPECT_EQ(walk(list, &b), (std::vector<int*>{&a, &b, &c, &d}));
    EXPECT_FALSE(list.hasHoles());  // the walk's end compacted
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(walk(list), (std::vector<int*>{&a, &c, &d}));
}

TEST(IterableListTest, AddsDuringAWalkFillHolesAboveTheFirstSlot) {
    int a = 0, b = 0, c = 0, late = 0;
    IterableList<int> list;
    for (int* entry : {&a, &b, &c}) ASSERT_TRUE(list.add(entry));
    auto it = list.beginIteration();
    EXPECT_EQ(list.next(it), &a);
    list.remove(&a);  // slot 0: the cursor moves to b
    EXPECT_EQ(list.cursor(), 1u);
    EXPECT_EQ(list.next(it), &b);
    list.remove(&b);  // slot 1: the cursor moves to c
    ASSERT_TRUE(list.add(&late));  // the lowest hole above slot 0
    // Slots are now hole, late, c, with the cursor at 2, so c comes before late.
    EXPECT_EQ(list.next(it), &c);
    EXPECT_EQ(list.next(it), &late);  // it landed behind the cursor, which the walk wraps around to
    EXPECT_EQ(list.next(it), nullptr);
    list.endIteration(it);
    // Four adds less two removals.
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(list.contains(&late));
    EXPECT_FALSE(list.contains(&a));
    // The next walk starts at the cursor's entry (c, compacted to slot 1) and wraps around.
    EXPECT_EQ(walk(list), (std::vector<int*>{&c, &late}));
}

TEST(IterableListTest, RemovingTheOnlyEntryLeavesAnEmptyList) {
    int a = 0;
    IterableList<int> list;
    ASSERT_TRUE(list.add(&a));
    list.remove(&a);
    list.remove(&a);  // absent: nothing
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(walk(list), std::vector<int*>{});
}

}  // namespace
}  // namespace pelgc
