/*
 * Pins down how many entries a list's storage holds as it is created, grown, reserved and cleared,
 * and where growth aborts. Capacity follows from the block the allocator hands back, not from the
 * count requested, so the exact figures depend on the allocator's size classes and on the bytes
 * each list keeps ahead of its entries. A change to either one shifts these numbers. Storage
 * pointers are compared before and after a call to tell a kept block from a replaced one.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/gc/FixedMalloc.h"
#include "tests/vm/core/ListTestSupport.h"
#include "vm/core/AtomValueList.h"
#include "vm/core/DataList.h"
#include "vm/core/GCList.h"
#include "vm/core/UnmanagedPointerList.h"

namespace vexcore {
namespace {

using testing::intAtom;
using ListGrowthTest = testing::ListTest;
using ListGrowthDeathTest = testing::ListTest;

TEST_F(ListGrowthTest, TracedStorageHoldsAtLeastFourEntriesAndUsesTheAllocatorsSlack) {
    struct Case {
        uint32_t requested;
        uint32_t capacity;  // 16 bytes of header and guard, then 8-byte entries, in the class that fits
    };
    // A request for 15 needs 16 + 15 * 8 = 136 bytes and lands in a 144-byte block, which has room
    // for 16. Requests for 5, 8 and 14 fill their blocks exactly, and those below 4 are raised to
    // 4.
    for (const Case& c : {Case{0, 4}, Case{1, 4}, Case{4, 4}, Case{5, 5}, Case{8, 8}, Case{14, 14}, Case{15, 16}}) {
        AtomValueList list(gc(), c.requested);
        EXPECT_EQ(list.capacity(), c.capacity) << "requested " << c.requested;
        EXPECT_EQ(list.length(), 0u);
    }
}

TEST_F(ListGrowthTest, DataStorageCapacityComesFromTheRealBlockSize) {
    // A 4-entry request of a 32-bit list is 20 bytes and gets a 24-byte block: capacity 5.
    for (uint32_t requested = 0; requested <= 4; ++requested) {
        EXPECT_EQ(DataList<int32_t>(gc(), requested).capacity(), 5u) << requested;
    }
    // Four 8-byte entries and the guard fill the 40-byte class exactly.
    EXPECT_EQ(DataList<double>(gc(), 4).capacity(), 4u);
    EXPECT_EQ(UnmanagedPointerList<int*>(gc(), 4).capacity(), 4u);
    // 503 entries of 4 bytes still come from the 2016-byte class; 504 need a large block.
    DataList<int32_t> largestSmall(gc(), 503);
    // 4 + 503 * 4 is exactly 2016. One more entry makes 2020, and the 4096-byte block then yields
    // (4096 - 4) / 4 = 1023 entries.
    EXPECT_EQ(pelgc::FixedMalloc::instance()->size(largestSmall.storage()), 2016u);
    EXPECT_EQ(largestSmall.capacity(), 503u);
    DataList<int32_t> firstLarge(gc(), 504);
    EXPECT_EQ(pelgc::FixedMalloc::instance()->size(firstLarge.storage()), 4096u);
    EXPECT_EQ(firstLarge.capacity(), 1023u);
}

TEST_F(ListGrowthTest, AnAppendToAFullListAsksForOneMoreAndHalfOfThat) {
    for (uint32_t start : {4u, 5u, 13u, 40u, 250u, 600u}) {
        AtomValueList list(gc(), start);
        // The real capacity may exceed the requested start, so the fill runs to what the list
        // reports; otherwise the next add might not grow it.
        const uint32_t full = list.capacity();
        for (uint32_t i = 0; i < full; ++i) list.add(intAtom(i));
        EXPECT_EQ(list.capacity(), full) << "filling never grows";
        list.add(intAtom(full));
        const uint32_t needed = full + 1;
        // A lower bound only, since rounding up to a size class can add entries. From 4 full
        // entries, 5 are needed and 5 + 2 = 7 requested.
        EXPECT_GE(list.capacity(), needed + needed / 2) << "from " << full;
        for (uint32_t i = 0; i <= full; ++i) ASSERT_EQ(list.get(i), intAtom(i));
    }
    DataList<double> numbers(gc(), 0);
    for (int i = 0; i < 6; ++i) numbers.add(i);
    // Capacity 4 full at the fifth add: 5 + 2 entries asked, a 64-byte block holds 7.
    EXPECT_EQ(numbers.capacity(), 7u);
}

TEST_F(ListGrowthTest, EnsureCapacityGrowsOnlyWhenTheRequestExceedsTheCapacity) {
    AtomValueList list(gc(), 8);
    const auto* before = list.storage();
    list.ensureCapacity(8);
    EXPECT_EQ(list.storage(), before);
    list.ensureCapacity(20);
    EXPECT_NE(list.storage(), before);
    // An explicit request gets the same headroom as an append: 20 + 20 / 2 = 30.
    EXPECT_GE(list.capacity(), 30u);
}

TEST_F(ListGrowthTest, ReserveExactLeavesNoSlackWhereTheAllocatorAllowsIt) {
    DataList<double> list(gc(), 0);
    for (int i = 0; i < 3; ++i) list.add(i);
    list.reserveExact(9);  // 80 bytes: an exact class
    EXPECT_EQ(list.capacity(), 9u);
    EXPECT_EQ(list.length(), 3u);
    EXPECT_EQ(list.get(2), 2.0);
    const auto* exact = list.storage();
    list.reserveExact(9);
    EXPECT_EQ(list.storage(), exact) << "a block of exactly that size is kept";

    AtomValueList values(gc(), 0);
    values.add(intAtom(1));
    values.reserveExact(2);  // at least 4
    EXPECT_EQ(values.capacity(), 4u);
    EXPECT_EQ(values.get(0), intAtom(1));
}

TEST_F(ListGrowthTest, ClearKeepsMinimumStorageAndShrinksLargerStorage) {
    GCList<void> small(gc(), 4);
    small.add(block());
    const auto* kept = small.storage();
    small.clear();
    EXPECT_EQ(small.storage(), kept);
    EXPECT_EQ(small.length(), 0u);

    GCList<void> large(gc(), 30);
    large.add(block());
    const auto* replaced = large.storage();
    large.clear();
    EXPECT_NE(large.storage(), replaced);
    EXPECT_EQ(large.capacity(), 4u);
    // The guard holds the length XORed with the cookie, so length 0 leaves the cookie itself.
    EXPECT_EQ(replaced->lengthGuard, listCookie()) << "the given-up block records length 0";
}

// EXPECT_DEATH runs each block in a child process and matches the message against its standard
// error, hence the redirect inside every block. The limit is exclusive: a length of exactly 2^27
// already aborts.
TEST_F(ListGrowthDeathTest, ReachingTheLengthLimitByAnyRouteIsTheTooLargeAbort) {
    const char* message = "Implementation limit exceeded: attempting to allocate too-large object";
    constexpr uint32_t kLimit = uint32_t{1} << 27;
    EXPECT_DEATH(
        {
            testing::sendOutputToStandardError();
            DataList<int32_t> list(gc(), 0);
            list.resize(kLimit);
        },
        message);
    // One existing entry plus 2^27 - 1 inserted ones reaches the limit, though the inserted count
    // alone stays below it.
    EXPECT_DEATH(
        {
            testing::sendOutputToStandardError();
            AtomValueList list(gc(), 0);
            list.add(intAtom(1));
            list.insert(0, intAtom(2), kLimit - 1);
        },
        message);
    EXPECT_DEATH(
        {
            testing::sendOutputToStandardError();
            GCList<void> list(gc(), 0);
            list.setLength(kLimit);
        },
        message);
    EXPECT_DEATH(
        {
            testing::sendOutputToStandardError();
            DataList<double> list(gc(), 0);
            list.splice(0, kLimit, 0, nullptr);
        },
        message);
}

// These are capacities, with no entry stored, so the byte size is what overflows. The first needs
// 16 + (2^29 + 1) * 8 = 2^32 + 24 bytes; the next two, guard included, come to exactly 2^32, which
// would wrap to 0 in 32 bits.
TEST_F(ListGrowthDeathTest, StorageOfFourGigabytesOrMoreIsTheTooLargeAbort) {
    const char* message = "Implementation limit exceeded";
    EXPECT_DEATH(
        {
            testing::sendOutputToStandardError();
            AtomValueList list(gc(), (uint32_t{1} << 29) + 1);
        },
        message);
    EXPECT_DEATH(
        {
            testing::sendOutputToStandardError();
            DataList<double> list(gc(), (uint32_t{1} << 29) - 1);
        },
        message);
    EXPECT_DEATH(
        {
            testing::sendOutputToStandardError();
            DataList<uint32_t> list(gc(), (uint32_t{1} << 30) - 1);
        },
        message);
    EXPECT_DEATH(
        {
            testing::sendOutputToStandardError();
            // Growth to n + n / 2 that does not fit in 32 bits.
            DataList<int32_t> list(gc(), 0);
            list.ensureCapacity(0xF0000000u);
        },
        message);
}

}  // namespace
}  // namespace vexcore
