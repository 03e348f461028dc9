/*
 * Checks size-class arithmetic without creating a collector or sharing state between tests.
 * Requests are mapped to classes, class sizes to a block layout, and byte offsets to item indexes.
 * Loops cover the whole request range and every item-area offset, while literal values pin chosen
 * results.
 */
#include "platform/gc/SizeClasses.h"

#include <gtest/gtest.h>

namespace pelgc {
namespace {

TEST(SizeClassesTest, EveryRequestGetsTheSmallestClassThatHoldsIt) {
    for (uint32_t request = 1; request <= SizeClasses::kLargestSize; ++request) {
        const uint32_t sizeClass = SizeClasses::classFor(request);
        ASSERT_GE(SizeClasses::kSizes[sizeClass], request) << request;
        // Class 0 has no smaller neighbour, and the unsigned index would wrap.
        if (sizeClass > 0) {
            ASSERT_LT(SizeClasses::kSizes[sizeClass - 1], request) << request;
        }
    }
}

TEST(SizeClassesTest, NamedRequests) {
    EXPECT_EQ(SizeClasses::kSizes[SizeClasses::classFor(129)], 144u);
    EXPECT_EQ(SizeClasses::classFor(1968), SizeClasses::kCount - 1);
    EXPECT_EQ(SizeClasses::kSizes[SizeClasses::classFor(1)], 8u);
}

TEST(SizeClassesTest, BlockLayoutOfEveryClass) {
    for (const uint32_t size : SizeClasses::kSizes) {
        const uint32_t items = SizeClasses::itemsPerBlock(size);
        EXPECT_EQ(items, 4008u / size) << size;
        // The items end exactly at the page end and start after the 88-byte header.
        EXPECT_EQ(SizeClasses::firstItemOffset(size) + items * size, 4096u) << size;
        EXPECT_GE(SizeClasses::firstItemOffset(size), 88u) << size;
        // Every item owns one bits byte: 2^shift <= size < 2^(shift+1).
        const uint32_t shift = SizeClasses::bitsShift(size);
        // Items lie at least 2^shift bytes apart, so no two starts share a bits byte. Size 24
        // gives shift 4 and 4096 >> 4 = 256 bytes.
        EXPECT_LE(1u << shift, size);
        EXPECT_GT(2u << shift, size);
        EXPECT_EQ(SizeClasses::bitsLength(size), 4096u >> shift);
    }
    EXPECT_EQ(SizeClasses::itemsPerBlock(8), 501u);
    EXPECT_EQ(SizeClasses::itemsPerBlock(1968), 2u);
    EXPECT_EQ(SizeClasses::bitsShift(8), 3u);
    EXPECT_EQ(SizeClasses::bitsShift(24), 4u);
    EXPECT_EQ(SizeClasses::bitsShift(1968), 10u);
}

TEST(SizeClassesTest, MultiplyAndShiftFindsTheItemOfEveryOffset) {
    const auto eight = SizeClasses::indexMultiplier(8);
    EXPECT_EQ(eight.multiplier, 4097u);
    EXPECT_EQ(eight.shift, 15u);
    for (const uint32_t size : SizeClasses::kSizes) {
        const auto [multiplier, shift] = SizeClasses::indexMultiplier(size);
        // Offsets stay below 4008, so this bound keeps each product under 2^25.
        EXPECT_LT(multiplier, 8192u);
        const uint32_t area = SizeClasses::itemsPerBlock(size) * size;
        // The last offset for size 8 is tightest: 4007 * 4097 = 16416679, 89 short of 501 << 15,
        // so the index stays 500.
        for (uint32_t offset = 0; offset < area; ++offset) {
            ASSERT_EQ((uint64_t{offset} * multiplier) >> shift, offset / size) << size << " @" << offset;
        }
    }
}

}  // namespace
}  // namespace pelgc
