#include <gtest/gtest.h>

#include <vector>

#include "platform/gc/IterableList.h"

namespace pelgc {
namespace {

std::vector<int*> walk(IterableList<int>& list, int* removeOnVisit = nullptr, int* addOnVisit = nullptr) {
    std::vector<int*> visited;
    auto it = list.beginIteration();
    while (int* entry = list.next(it)) {
        visited.push_back(entry);
        if (entry == removeOnVisit) list.remove(entry);
        if (addOnVisit && visited.size() == 1) {
            EXPECT_TRUE(list.add(addOnVisit));
        }
    }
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
    EXPECT_EQ(walk(list), (std::vector<int*>{&b, &c}));
}

TEST(IterableListTest, EntriesAddedDuringAWalkAreVisited) {
    int a = 0, b = 0, late = 0;
    IterableList<int> list;
    EXPECT_TRUE(list.add(&a));
    EXPECT_TRUE(list.add(&b));
    EXPECT_EQ(walk(list, nullptr, &late), (std::vector<int*>{&a, &b, &late}));
}

}  // namespace
}  // namespace pelgc
