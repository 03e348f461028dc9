#include <gtest/gtest.h>

#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/layout/PreparedLookupCache.h"

namespace lumio::fonts {
namespace {

using testing::TestAllocator;

// Entries are found by table and lookup offset, through growth past the first capacity, and hold
// copies of what they were given; the cache releases everything it allocated.
TEST(PreparedLookupCache, KeepsCopiesByTableAndLookup) {
    TestAllocator allocator;
    alignas(8) static const char tableA[1] = {};
    alignas(8) static const char tableB[1] = {};
    const auto* a = reinterpret_cast<const SfntTable*>(&tableA);
    const auto* b = reinterpret_cast<const SfntTable*>(&tableB);
    {
        PreparedLookupCache cache(allocator);
        EXPECT_EQ(cache.find(a, 10), nullptr);
        for (uint32_t lookup = 0; lookup < 300; ++lookup) {
            PreparedSubtable subtables[2] = {};
            subtables[0].offset = lookup;
            subtables[1].offset = lookup + 1000;
            ASSERT_NE(cache.keep(a, lookup, subtables, 2), nullptr) << lookup;
            subtables[0].offset = 0;  // the cache holds its own copy
            ASSERT_NE(cache.keep(b, lookup, subtables, lookup % 2), nullptr) << lookup;
        }
        for (uint32_t lookup = 0; lookup < 300; ++lookup) {
            const CachedLookup* fromA = cache.find(a, lookup);
            ASSERT_NE(fromA, nullptr) << lookup;
            EXPECT_EQ(fromA->subtableCount, 2u);
            EXPECT_EQ(fromA->subtables[0].offset, lookup);
            EXPECT_EQ(fromA->subtables[1].offset, lookup + 1000);
            const CachedLookup* fromB = cache.find(b, lookup);
            ASSERT_NE(fromB, nullptr) << lookup;
            EXPECT_EQ(fromB->subtableCount, lookup % 2);
            if (lookup % 2 == 1) {
                EXPECT_EQ(fromB->subtables[0].offset, 0u);
            }
        }
        EXPECT_EQ(cache.find(a, 300), nullptr);
    }
    EXPECT_EQ(allocator.live(), 0);
}

// When the allocator refuses, nothing is kept and nothing leaks: lookups are then prepared per run.
TEST(PreparedLookupCache, KeepsNothingWhenItCannotGrow) {
    for (int64_t failing = 0; failing < 3; ++failing) {
        TestAllocator allocator;
        {
            PreparedLookupCache cache(allocator);
            const auto* table = reinterpret_cast<const SfntTable*>(&allocator);
            PreparedSubtable subtable{};
            allocator.failFrom(failing);
            const CachedLookup* kept = cache.keep(table, 4, &subtable, 1);
            EXPECT_EQ(kept == nullptr, failing < 2) << failing;
            EXPECT_EQ(cache.find(table, 4) == nullptr, failing < 2) << failing;
        }
        EXPECT_EQ(allocator.live(), 0) << failing;
    }
}

}  // namespace
}  // namespace lumio::fonts
