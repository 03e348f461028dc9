/*
 * Drives a map of pages over one address range: begin sets the range, add and remove edit it, and
 * holds answers for any address. The addresses are plain integers cast to pointers with no heap
 * behind them, so the map has to work from the number alone.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/gc/DeadBlockMap.h"

namespace pelgc {
namespace {

const void* at(uintptr_t address) { return reinterpret_cast<const void*>(address); }

TEST(DeadBlockMapTest, HoldsTheAddedPagesOfItsRangeUntilRemovedOrCleared) {
    constexpr uintptr_t kLowest = 0x10000000;
    constexpr uintptr_t kPage = 4096;
    constexpr uintptr_t kHighest = kLowest + 200 * kPage;
    DeadBlockMap map;
    map.begin(kLowest, kHighest);
    // Pages 63 and 64 lie on either side of the edge between two 64-page words, and 199 is the
    // last page below kHighest.
    for (const uintptr_t page : {uintptr_t{0}, uintptr_t{63}, uintptr_t{64}, uintptr_t{130}, uintptr_t{199}}) {
        map.add(at(kLowest + page * kPage));
    }
    // The address is 200 bytes into page 130, so remove has to round down to the page.
    map.remove(at(kLowest + 130 * kPage + 200));
    // Addresses outside the range (a block made after the map) are never held; adding one changes nothing.
    map.add(at(kHighest));
    map.add(at(kLowest - kPage));
    struct Case {
        const char* what;
        uintptr_t address;
        bool held;
    };
    const Case cases[] = {
        {"first page, its start", kLowest, true},
        {"first page, an item inside", kLowest + 1000, true},
        {"last page of the first word", kLowest + 63 * kPage + 4095, true},
        {"first page of the second word", kLowest + 64 * kPage + 8, true},
        {"a page never added", kLowest + 65 * kPage, false},
        {"a page removed through an item of its block", kLowest + 130 * kPage, false},
        {"last page of the range", kLowest + 199 * kPage + 64, true},
        {"at the range's end", kHighest, false},
        {"below the range", kLowest - kPage, false},
    };
    for (const Case& entry : cases) EXPECT_EQ(map.holds(at(entry.address)), entry.held) << entry.what;
    map.clear();
    EXPECT_FALSE(map.holds(at(kLowest)));
    // A new range starts empty.
    map.begin(kLowest, kHighest);
    // Pages 0 and 199 were both added before the clear, so a leftover in either the first or the
    // last word would show here.
    EXPECT_FALSE(map.holds(at(kLowest)));
    EXPECT_FALSE(map.holds(at(kLowest + 199 * kPage)));
}

TEST(DeadBlockMapTest, AnEmptyOrUnboundedRangeHoldsNothing) {
    DeadBlockMap map;
    EXPECT_FALSE(map.holds(at(0x10000000)));
    // The end is exclusive, so equal bounds leave no page to hold.
    map.begin(0x10000000, 0x10000000);
    map.add(at(0x10000000));
    EXPECT_FALSE(map.holds(at(0x10000000)));
    // Pages spread over more addresses than the map covers: no map, every drop tests its block.
    map.begin(0x10000000, 0x10000000 + (uintptr_t{1} << 40));
    map.add(at(0x10000000));
    EXPECT_FALSE(map.holds(at(0x10000000)));
}

}  // namespace
}  // namespace pelgc
