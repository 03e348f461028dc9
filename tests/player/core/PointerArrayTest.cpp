/*
 * Checks the growth rule and list operations of a pointer array, through the typed wrapper and
 * through the untyped storage. The list test runs as one sequence, where each result depends on
 * the calls before it. The growth tests look at capacity and count separately, since a resize may
 * change one without the other.
 */
#include "base/containers/PointerArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumio {
namespace {

TEST(PointerArrayTest, GrowsInStepsOfTwiceTheCapacity) {
    struct Case {
        uint32_t n;
        uint32_t capacity;
    };
    // From the new array's capacity of 8.
    for (const Case& c : {Case{8, 8}, Case{9, 16}, Case{16, 32}, Case{17, 32}, Case{40, 48}, Case{0, 8}}) {
        // A new array per row, because capacity never goes down. The grown capacity is the
        // multiple of 16 strictly above n: 40 / 16 = 2, and (2 + 1) * 16 = 48. For the same reason
        // 16 gives 32, while 8 still fits and leaves the capacity alone.
        PointerArray<int> array;
        EXPECT_EQ(array.capacity(), 8u);
        EXPECT_EQ(array.count(), 0u);
        array.resize(c.n);
        EXPECT_EQ(array.capacity(), c.capacity) << c.n;
        EXPECT_EQ(array.count(), c.n);
    }
    PointerArrayStorage fresh;
    fresh.resize(5);  // an empty array grows to exactly what is asked
    EXPECT_EQ(fresh.capacity(), 5u);
}

TEST(PointerArrayTest, ListOperationsKeepOrderAndRefuseBadIndexes) {
    int a = 0, b = 0, c = 0, d = 0;
    PointerArray<int> array;
    EXPECT_EQ(array.append(&a), 0);
    EXPECT_EQ(array.append(&c), 1);
    EXPECT_TRUE(array.insert(1, &b));
    EXPECT_TRUE(array.insert(3, &d));   // at the end
    EXPECT_FALSE(array.insert(5, &d));  // past the end
    EXPECT_FALSE(array.insert(-1, &d));
    EXPECT_EQ(std::vector<int*>(array.begin(), array.end()), (std::vector<int*>{&a, &b, &c, &d}));
    EXPECT_EQ(array.get(2), &c);
    EXPECT_EQ(array.get(4), nullptr);
    EXPECT_EQ(array.get(-1), nullptr);
    EXPECT_EQ(array.set(0, &d), &a);
    EXPECT_EQ(array.set(9, &a), nullptr);
    // &d now stands at 0 and 3, and the lowest index is reported.
    EXPECT_EQ(array.indexOf(&d), 0);
    EXPECT_EQ(array.indexOf(&a), -1);
    EXPECT_EQ(array.removeAt(1), &b);
    EXPECT_EQ(array.removeAt(7), nullptr);
    // The list is {&d, &c, &d} here; only the first match goes, so the last &d remains.
    EXPECT_TRUE(array.remove(&d));
    EXPECT_FALSE(array.remove(&b));
    EXPECT_EQ(std::vector<int*>(array.begin(), array.end()), (std::vector<int*>{&c, &d}));
}

TEST(PointerArrayTest, GrowthKeepsTheItems) {
    std::vector<int> values(100);
    for (bool copyWhole : {true, false}) {
        PointerArrayStorage storage(copyWhole);
        for (int& value : values) ASSERT_TRUE(storage.insertSlot(storage.count(), &value));
        for (size_t i = 0; i < values.size(); ++i) ASSERT_EQ(storage.items()[i], &values[i]);
        storage.resize(3);
        EXPECT_GE(storage.capacity(), 100u);  // never shrinks
    }
}

TEST(PointerArrayTest, ReserveGrowsToExactlyWhatIsAsked) {
    int a = 0;
    PointerArray<int> array;
    array.append(&a);
    array.reserve(5);
    EXPECT_EQ(array.capacity(), 8u);  // already room
    array.reserve(100);
    EXPECT_EQ(array.capacity(), 100u);
    EXPECT_EQ(array.count(), 1u);
    EXPECT_EQ(array.get(0), &a);
    EXPECT_DEATH(array.reserve(uint32_t{1} << 29), "");
}

}  // namespace
}  // namespace lumio
