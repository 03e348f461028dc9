/*
 * Checks SortedIntMap, a map from int32_t keys to raw pointers that keeps its entries in key order
 * and can also be read by index. The first tests pin small cases by hand: replacement, floor and
 * ceiling lookups, indexes outside the entries and growth from no capacity. The last one runs the
 * same random sets against std::map and compares each answer, then walks both in order. The
 * pointers are plain numbers in disguise and are never dereferenced.
 */
#include "base/containers/SortedIntMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

namespace lumio {
namespace {

void* asValue(intptr_t n) { return reinterpret_cast<void*>(n); }

TEST(SortedIntMapTest, OutOfOrderInsertsSortAndReplacingKeepsTheCount) {
    SortedIntMap map;
    EXPECT_EQ(map.set(5, asValue(50)), nullptr);
    EXPECT_EQ(map.set(3, asValue(30)), nullptr);
    EXPECT_EQ(map.set(4, asValue(40)), nullptr);
    EXPECT_EQ(map.set(4, asValue(41)), asValue(40));
    ASSERT_EQ(map.size(), 3);
    EXPECT_EQ(map.keyAt(0), 3);
    EXPECT_EQ(map.keyAt(1), 4);
    EXPECT_EQ(map.keyAt(2), 5);
    EXPECT_EQ(map.valueAt(1), asValue(41));
}

TEST(SortedIntMapTest, FloorAndCeilingAroundTwoKeys) {
    SortedIntMap map;
    map.set(10, asValue(1));
    map.set(20, asValue(2));
    struct Case { int32_t key; int32_t floor; int32_t ceiling; };
    // With keys 10 and 20 at indexes 0 and 1, key 15 has floor 0 and ceiling 1. Below the first
    // key the floor is -1; above the last the ceiling is 2, the size. A stored key is its own
    // floor and ceiling.
    for (const Case& c : {Case{15, 0, 1}, Case{5, -1, 0}, Case{25, 1, 2}, Case{10, 0, 0}, Case{20, 1, 1}}) {
        EXPECT_EQ(map.floorIndex(c.key), c.floor) << c.key;
        EXPECT_EQ(map.ceilingIndex(c.key), c.ceiling) << c.key;
    }
}

TEST(SortedIntMapTest, IndexesOutsideTheEntriesAnswerTheEmptyResults) {
    SortedIntMap map(0);
    EXPECT_EQ(map.capacity(), 0);
    map.set(1, asValue(1));
    EXPECT_EQ(map.capacity(), 4);
    // -1 is also a legal key, so the result alone does not tell a bad index from a stored -1.
    EXPECT_EQ(map.keyAt(-1), -1);
    EXPECT_EQ(map.valueAt(map.size()), nullptr);
    map.clear();
    EXPECT_EQ(map.size(), 0);
    EXPECT_FALSE(map.contains(1));
}

TEST(SortedIntMapDeathTest, ANegativeCapacityIsTheTooLargeAbort) {
    EXPECT_DEATH(SortedIntMap map(-1), "");
}

// Random sets and queries against std::map, over a key range small enough that keys repeat and land
// both between and beyond the stored ones.
TEST(SortedIntMapTest, MatchesStdMapOnRandomOperations) {
    std::mt19937 random(1234);
    for (int32_t capacity : {0, 1, 1024}) {
        // Capacities 0 and 1 make the map grow during the run; 1024 exceeds the 601 possible keys.
        SortedIntMap map(capacity);
        std::map<int32_t, intptr_t> oracle;
        std::uniform_int_distribution<int32_t> keys(-300, 300);
        for (int step = 0; step < 5000; ++step) {
            const int32_t key = keys(random);
            if (random() % 2 == 0) {
                const auto found = oracle.find(key);
                void* expected = found == oracle.end() ? nullptr : asValue(found->second);
                // step + 1 is never zero, so a null answer from set can only mean the key was
                // absent.
                ASSERT_EQ(map.set(key, asValue(step + 1)), expected);
                oracle[key] = step + 1;
            }
            ASSERT_EQ(map.contains(key), oracle.count(key) == 1);
            const auto above = oracle.lower_bound(key);
            const int32_t ceiling = static_cast<int32_t>(std::distance(oracle.begin(), above));
            ASSERT_EQ(map.ceilingIndex(key), ceiling);
            const bool exact = above != oracle.end() && above->first == key;
            ASSERT_EQ(map.floorIndex(key), exact ? ceiling : ceiling - 1);
        }
        ASSERT_EQ(map.size(), static_cast<int32_t>(oracle.size()));
        int32_t index = 0;
        for (const auto& [key, value] : oracle) {
            ASSERT_EQ(map.keyAt(index), key);
            ASSERT_EQ(map.valueAt(index), asValue(value));
            ++index;
        }
    }
}

}  // namespace
}  // namespace lumio
