#include <gtest/gtest.h>

#include <vector>

#include "tests/text/fonts/FontBytes.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/layout/GlyphClasses.h"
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

// Classes come out as classOf reads them, each glyph's again from what the cache kept; a class
// definition that runs past the table's end is reported at every use, as without the cache.
TEST(PreparedLookupCache, KeepsClassesReadWhole) {
    TestAllocator allocator;
    // A format-2 class definition at 0: glyphs 10-20 class 3, 30-30 class 1; at 20, a format-2
    // definition of two ranges whose second lies past the end.
    const std::vector<uint8_t> bytes =
        testing::Bytes().u16(2).u16(2).u16(10).u16(20).u16(3).u16(30).u16(30).u16(1).u32(0).u16(2).u16(2)
            .u16(5).u16(5).u16(2).data();
    FontStatus status = 0;
    SfntTable* table = SfntTable::createMemoryTable(allocator, &status, bytes.data(), bytes.size());
    ASSERT_NE(table, nullptr);
    {
        PreparedLookupCache cache(allocator);
        for (int pass = 0; pass < 2; ++pass) {
            for (uint32_t glyph : {9u, 10u, 15u, 20u, 21u, 30u, 31u}) {
                FontStatus expectedStatus = 0, cachedStatus = 0;
                const uint16_t expected = classOf(*table, &expectedStatus, glyph, 0);
                EXPECT_EQ(cache.classOf(*table, &cachedStatus, glyph, 0), expected) << glyph << " pass " << pass;
                EXPECT_EQ(cachedStatus, 0);
            }
            FontStatus damaged = 0;
            (void)cache.classOf(*table, &damaged, 7, 20);
            EXPECT_NE(damaged, 0) << "pass " << pass;
        }
    }
    table->release();
    EXPECT_EQ(allocator.live(), 0);
}

}  // namespace
}  // namespace lumio::fonts
