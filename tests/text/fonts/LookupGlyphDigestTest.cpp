#include <gtest/gtest.h>

#include <vector>

#include "tests/text/fonts/FontBytes.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/layout/LookupGlyphDigest.h"

namespace lumio::fonts {
namespace {

using testing::Bytes;
using testing::TestAllocator;

struct DigestCase {
    const char* name;
    std::vector<uint8_t> coverage;  // at offset 4 of the table, after four bytes of padding
    std::vector<uint32_t> named, unnamed;
};

std::vector<uint8_t> glyphList(const std::vector<uint32_t>& glyphs) {
    Bytes c;
    c.u16(1).u16(static_cast<uint32_t>(glyphs.size()));
    for (uint32_t g : glyphs) c.u16(g);
    return c.data();
}

std::vector<uint8_t> ranges(const std::vector<std::vector<uint32_t>>& records) {
    Bytes c;
    c.u16(2).u16(static_cast<uint32_t>(records.size()));
    for (const auto& r : records) c.u16(r[0]).u16(r[1]).u16(r[2]);
    return c.data();
}

// Every glyph a coverage names may start a match; others are refused unless they share a bit
// (ids 512 apart); a coverage that cannot be read refuses nothing.
TEST(LookupGlyphDigest, NamesEveryCoveredGlyphAndEverythingWhenUnread) {
    const DigestCase cases[] = {
        {"glyph list", glyphList({3, 700, 1023}), {3, 700, 1023, 515}, {4, 701, 0, 1022}},
        {"ranges", ranges({{10, 20, 0}, {600, 601, 11}}), {10, 15, 20, 600, 601, 522}, {9, 21, 599, 602}},
        {"range reversed", ranges({{30, 20, 0}, {40, 40, 0}}), {40}, {20, 25, 30}},
        {"empty", glyphList({}), {}, {0, 1, 511}},
        {"range of 512 glyphs", ranges({{100, 611, 0}}), {0, 99, 612, 65535}, {}},
        {"unknown format", Bytes().u16(3).u16(1).u16(7).data(), {0, 8, 65535}, {}},
        {"list past the table's end", Bytes().u16(1).u16(5).u16(7).u16(9).data(), {7, 9, 100}, {}},
        {"ranges past the table's end", Bytes().u16(2).u16(2).u16(1).u16(2).u16(0).data(), {1, 50}, {}},
    };
    for (const DigestCase& c : cases) {
        TestAllocator allocator;
        const std::vector<uint8_t> bytes = Bytes().u32(0).append(c.coverage).data();
        FontStatus status = 0;
        SfntTable* table = SfntTable::createMemoryTable(allocator, &status, bytes.data(), bytes.size());
        ASSERT_NE(table, nullptr);
        LookupGlyphDigest digest;
        digest.addCoverage(*table, 4);
        for (uint32_t g : c.named) EXPECT_TRUE(digest.mayCover(g)) << c.name << " " << g;
        for (uint32_t g : c.unnamed) EXPECT_FALSE(digest.mayCover(g)) << c.name << " " << g;
        EXPECT_EQ(status, 0) << c.name;
        table->release();
    }
}

// Coverages add up; a digest with every bit set stays so.
TEST(LookupGlyphDigest, CoveragesAddUp) {
    TestAllocator allocator;
    const std::vector<uint8_t> bytes = Bytes().append(glyphList({5})).append(glyphList({9})).data();
    FontStatus status = 0;
    SfntTable* table = SfntTable::createMemoryTable(allocator, &status, bytes.data(), bytes.size());
    ASSERT_NE(table, nullptr);
    LookupGlyphDigest digest;
    digest.addCoverage(*table, 0);
    digest.addCoverage(*table, 6);
    EXPECT_TRUE(digest.mayCover(5));
    EXPECT_TRUE(digest.mayCover(9));
    EXPECT_FALSE(digest.mayCover(7));
    digest.addAll();
    digest.addCoverage(*table, 0);
    EXPECT_TRUE(digest.mayCover(7));
    table->release();
}

}  // namespace
}  // namespace lumio::fonts
