#include <gtest/gtest.h>

#include <vector>

#include "tests/text/fonts/FontBytes.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/layout/LookupContext.h"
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
        {"ranges over several words and past the last bit", ranges({{60, 200, 0}, {500, 530, 141}}),
         {60, 64, 130, 200, 500, 511, 512, 530, 18}, {59, 201, 499, 19, 300}},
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
        uint64_t budget = 100;
        digest.addCoverage(*table, 4, budget);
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
    uint64_t budget = 100;
    digest.addCoverage(*table, 0, budget);
    digest.addCoverage(*table, 6, budget);
    EXPECT_TRUE(digest.mayCover(5));
    EXPECT_TRUE(digest.mayCover(9));
    EXPECT_FALSE(digest.mayCover(7));
    digest.addAll();
    digest.addCoverage(*table, 0, budget);
    EXPECT_TRUE(digest.mayCover(7));
    table->release();
}

// A lookup's coverages are read within the budget, which counts the records read: a coverage its
// subtables share once, none past a digest with every bit set, none of a coverage too large for
// what remains (every bit set instead).
TEST(LookupGlyphDigest, ReadsCoveragesWithinTheBudget) {
    TestAllocator allocator;
    constexpr uint32_t kLarge = 65535;
    Bytes bytes;
    bytes.append(ranges({{0, 511, 0}}));  // every bit, at 0
    bytes.u16(1).u16(kLarge);             // glyph 7 over and over, at 10
    for (uint32_t i = 0; i < kLarge; ++i) bytes.u16(7);
    FontStatus status = 0;
    SfntTable* table = SfntTable::createMemoryTable(allocator, &status, bytes.data().data(), bytes.size());
    ASSERT_NE(table, nullptr);
    std::vector<PreparedSubtable> shared(4000, PreparedSubtable{8, 10, 0, 0xFFFF, 1, 1, SubtableHandler::Single});
    struct Case {
        const char* name;
        std::vector<PreparedSubtable> subtables;
        uint64_t budget;
        uint64_t reads;
        bool names8;
    };
    std::vector<PreparedSubtable> unsupported = shared;
    unsupported[1].handler = SubtableHandler::Unsupported;
    const Case cases[] = {
        {"shared coverage read once", shared, kLarge + 10, kLarge, false},
        {"shared coverage past the budget", shared, kLarge - 1, 0, true},
        {"an unsupported subtable", unsupported, kLarge + 10, 0, true},
    };
    for (const Case& c : cases) {
        LookupGlyphDigest digest;
        uint64_t budget = c.budget;
        digest.addSubtables(*table, c.subtables.data(), static_cast<uint32_t>(c.subtables.size()), budget);
        EXPECT_EQ(c.budget - budget, c.reads) << c.name;
        EXPECT_TRUE(digest.mayCover(7)) << c.name;
        EXPECT_EQ(digest.mayCover(8), c.names8) << c.name;
    }
    // The range naming every glyph first: the large coverage is not read.
    LookupGlyphDigest digest;
    uint64_t budget = kLarge + 10;
    digest.addCoverage(*table, 0, budget);
    digest.addSubtables(*table, shared.data(), static_cast<uint32_t>(shared.size()), budget);
    EXPECT_EQ(budget, kLarge + 9u);
    EXPECT_EQ(status, 0);
    table->release();
}

// The digests by glyph and by group of 32 glyphs together: a glyph alike to a named one in only
// one of them (512 ids apart, or in the same group) is refused; one alike in both may start.
TEST(LookupGlyphDigest, DigestsByGlyphAndGroupTellApartGlyphsOneAloneConfuses) {
    TestAllocator allocator;
    // Four bytes of padding: a coverage at 0 counts as unread.
    const std::vector<uint8_t> bytes =
        Bytes().u32(0).append(glyphList({3, 700})).append(ranges({{40, 45, 0}})).data();
    FontStatus status = 0;
    SfntTable* table = SfntTable::createMemoryTable(allocator, &status, bytes.data(), bytes.size());
    ASSERT_NE(table, nullptr);
    const PreparedSubtable subtables[] = {{0, 4, 0, 0xFFFF, 1, 1, SubtableHandler::Single},
                                          {0, 12, 0, 0xFFFF, 1, 2, SubtableHandler::Single}};
    LookupGlyphDigests digests;
    digests.addSubtables(*table, subtables, 2, 100);
    const std::pair<uint32_t, bool> cases[] = {
        {3, true},     {700, true},    {40, true},  {45, true},
        {515, false},  {1212, false},  {552, false},  // 512 apart: alike by glyph, not by group
        {7, false},    {701, false},   {46, false},   // the same group, not the same glyph
        {16387, true}, {16424, true},                 // 16384 apart: alike in both
    };
    for (const auto& [glyph, named] : cases) EXPECT_EQ(digests.mayCover(glyph), named) << glyph;
    EXPECT_EQ(status, 0);
    table->release();
}

}  // namespace
}  // namespace lumio::fonts
