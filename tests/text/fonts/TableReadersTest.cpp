/*
 * Feeds hand-built bytes to the readers for metrics, kerning and names and checks what they
 * return. Most tables go through the MemoryTable fixture, which keeps bytes, allocator and reader
 * alive together, while names are read straight from a pointer and a size. The tests keep two
 * outcomes apart: data absent from a well-formed table gives a default, zero or null and leaves
 * the status at 0, while a read past the bytes records a code. A recorded code stays until the
 * test clears it.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/text/fonts/FontBytes.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/KernTable.h"
#include "text/fonts/MetricTables.h"
#include "text/fonts/NameTable.h"

namespace lumio::fonts {
namespace {

using testing::Bytes;
using testing::TestAllocator;

// A reader over bytes kept by the fixture.
struct MemoryTable {
    // The bytes are moved in before the table is made, because the table points at them. The
    // destructor's body releases the table while bytes and allocator still exist, as members are
    // destroyed only after it.
    explicit MemoryTable(std::vector<uint8_t> data) : bytes(std::move(data)) {
        table = SfntTable::createMemoryTable(allocator, &status, bytes.data(), bytes.size());
    }
    ~MemoryTable() { table->release(); }
    TestAllocator allocator;
    FontStatus status = 0;
    std::vector<uint8_t> bytes;
    SfntTable* table = nullptr;
};

TEST(MetricTables, AdvancesAndSideBearingsPastTheFullRecords) {
    // Two full records (500, 10), (600, -20), then the side bearings of glyphs 2-5.
    MemoryTable hmtx(Bytes().u16(500).s16(10).u16(600).s16(-20).s16(1).s16(2).s16(3).s16(4).data());
    FontStatus status = 0;
    // The last argument is the number of full 4-byte records. Later glyphs share the last record's
    // advance and take their bearing from the 2-byte list: glyph 5 is at 2 * 4 + (5 - 2) * 2 = 14,
    // the value 4.
    MetricsTable* metrics = createMetricsTable(hmtx.allocator, &status, hmtx.table, 2);
    ASSERT_NE(metrics, nullptr);
    struct Case {
        uint32_t glyph;
        int32_t advance, sideBearing;
    } cases[] = {{0, 500, 10}, {1, 600, -20}, {2, 600, 1}, {5, 600, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(advanceOf(&status, *metrics, c.glyph), c.advance) << c.glyph;
        EXPECT_EQ(sideBearingOf(&status, *metrics, c.glyph), c.sideBearing) << c.glyph;
    }
    EXPECT_EQ(status, 0);
    // Glyph 6 would start at byte 16, which is the table's length.
    EXPECT_EQ(sideBearingOf(&status, *metrics, 6), 0);
    EXPECT_EQ(status, 9699846);
    releaseMetricsTable(metrics);
    status = 0;
    // Without a full record there is no last advance to fall back on, so the result is 0.
    MetricsTable* empty = createMetricsTable(hmtx.allocator, &status, hmtx.table, 0);
    EXPECT_EQ(advanceOf(&status, *empty, 0), 0);
    releaseMetricsTable(empty);
}

TEST(MetricTables, Os2FieldsOfLaterVersionsOnly) {
    Bytes version1;
    version1.u16(1).zeros(84).s16(500).s16(700).zeros(6);
    MemoryTable os2(version1.data());
    FontStatus status = 0;
    // The 500 is present at byte 86, but version 1 does not define the field: the version decides,
    // not the table's length.
    EXPECT_EQ(xHeight(&status, *os2.table), 0);
    Bytes version2 = version1;
    version2.patch16(0, 2);
    MemoryTable os2v2(version2.data());
    EXPECT_EQ(xHeight(&status, *os2v2.table), 500);
    EXPECT_EQ(capHeight(&status, *os2v2.table), 700);
    EXPECT_EQ(status, 0);
}

TEST(MetricTables, VerticalOriginsAndDeviceAdvances) {
    MemoryTable vorg(Bytes().u16(1).u16(0).s16(880).u16(3).u16(2).s16(900).u16(5).s16(910).u16(9).s16(-5).data());
    FontStatus status = 0;
    struct Case {
        uint32_t glyph;
        int16_t origin;
    } cases[] = {{2, 900}, {5, 910}, {9, -5}, {1, 880}, {6, 880}, {10, 880}};
    // Glyphs 1, 6 and 10 lie before, between and after the listed ones and take the default 880,
    // so the search has to cope with a miss at either end.
    for (const Case& c : cases) EXPECT_EQ(verticalOrigin(&status, vorg.table, c.glyph), c.origin) << c.glyph;
    EXPECT_EQ(status, 0);
    // A missing table is a recorded error here, unlike a glyph missing from the table.
    EXPECT_EQ(verticalOrigin(&status, nullptr, 1), 0);
    EXPECT_EQ(status, 2431491);
    // Two records of size 8 (pixel size, maximum, widths of glyphs 0-5) for sizes 12 and 16.
    MemoryTable hdmx(Bytes().u16(0).s16(2).u32(8).u8(12).u8(9).u8(1).u8(2).u8(3).u8(4).u8(5).u8(6)
                         .u8(16).u8(12).u8(7).u8(8).u8(9).u8(10).u8(11).u8(12).data());
    // Widths start 2 bytes into a record. The record for size 12 begins at 8, so glyph 1 is at 8 +
    // 2 + 1 = 11, the value 2.
    EXPECT_EQ(deviceAdvance(*hdmx.table, 1, 12), 2u);
    EXPECT_EQ(deviceAdvance(*hdmx.table, 5, 16), 12u);
    // A record of 8 bytes has 8 - 2 = 6 widths, so glyph 6 is outside it. Size 13 has no record,
    // and no nearby size is used in its place.
    EXPECT_EQ(deviceAdvance(*hdmx.table, 6, 16), kNoDeviceAdvance);
    EXPECT_EQ(deviceAdvance(*hdmx.table, 1, 13), kNoDeviceAdvance);
}

// A kerning table of the version-0 form with the given subtables.
std::vector<uint8_t> kernTable(const std::vector<std::vector<uint8_t>>& subtables) {
    Bytes kern;
    kern.u16(0).u16(static_cast<uint32_t>(subtables.size()));
    for (const auto& sub : subtables) kern.append(sub);
    return kern.data();
}

// A format 0 subtable with the coverage word and (left, right, value) pairs.
std::vector<uint8_t> formatZero(uint32_t coverage, const std::vector<std::array<int32_t, 3>>& pairs) {
    Bytes sub;
    // 14 bytes of headers plus 6 per pair, so three pairs give 32. A wrong length would misplace
    // the subtables after this one.
    sub.u16(0).u16(static_cast<uint32_t>(14 + 6 * pairs.size())).u16(coverage);
    sub.u16(static_cast<uint32_t>(pairs.size())).u16(0).u16(0).u16(0);
    for (const auto& p : pairs) sub.u16(p[0]).u16(p[1]).s16(p[2]);
    return sub.data();
}

TEST(KernTable, SubtablesSumAndSkipWhatTheyCannotUse) {
    // Format 0 horizontal, a cross-stream one (skipped, its length still counts), a format 2.
    Bytes format2;
    // Header at p: version, length 38, coverage (format 2, horizontal), then row width, the left
    // class table at 14, the right one at 22 and the array at 30.
    format2.u16(0).u16(38).u16(0x0201).u16(4).u16(14).u16(22).u16(30);
    // Class values are byte offsets that add up to a position from the subtable's start, the right
    // ones already including the array's 30: glyphs 11 and 21 give 4 + 32 = 36, the fourth value,
    // 6.
    format2.u16(10).u16(2).u16(0).u16(4);   // left: glyphs 10-11, rows at 0 and 4
    format2.u16(20).u16(2).u16(30).u16(32); // right: glyphs 20-21 at 30 and 32
    format2.s16(-7).s16(-9).s16(4).s16(6);  // the values
    // If the cross-stream subtable were added in, pair (1, 2) would give -1050 instead of -50. If
    // its 20 bytes were not stepped over, the format 2 subtable would not be found.
    MemoryTable kern(kernTable({formatZero(0x0001, {{1, 2, -50}, {1, 3, 20}, {4, 5, 7}}),
                                formatZero(0x0005, {{1, 2, -1000}}), format2.data()}));
    FontStatus status = 0;
    KernTable* table = createKernTable(kern.allocator, &status, *kern.table);
    ASSERT_NE(table, nullptr);
    struct Case {
        uint32_t left, right;
        int32_t value;
    } cases[] = {{1, 2, -50}, {1, 3, 20}, {4, 5, 7}, {2, 1, 0}, {10, 20, -7}, {11, 21, 6}, {10, 22, 0}, {9, 20, 0}};
    for (const Case& c : cases) EXPECT_EQ(kernValue(&status, *table, c.left, c.right), c.value) << c.left << "," << c.right;
    EXPECT_EQ(status, 0);
    releaseKernTable(table);

    // The only subtable has format 1 and is passed over. Nothing usable remains, which gives null
    // without a code.
    MemoryTable formatOne(kernTable({Bytes().u16(0).u16(6).u16(0x0101).data()}));
    EXPECT_EQ(createKernTable(formatOne.allocator, &status, *formatOne.table), nullptr);
    EXPECT_EQ(status, 0);
    MemoryTable tooManySubtables(Bytes().u16(0).u16(60000).data());
    EXPECT_EQ(createKernTable(tooManySubtables.allocator, &status, *tooManySubtables.table), nullptr);
}

std::vector<uint8_t> names() {
    Bytes table;
    // Strings begin at 42, after 6 header bytes and 3 records of 12. A record ends with its
    // string's length and offset from there, so the third would end at 6 + 9 = 15, past the 7
    // bytes stored.
    table.u16(0).u16(3).u16(42);
    table.u16(3).u16(1).u16(1033).u16(1).u16(4).u16(0);  // "AB" in UTF-16
    table.u16(1).u16(0).u16(0).u16(1).u16(3).u16(4);     // Mac "a" 0x8E (e acute) "c"
    table.u16(3).u16(1).u16(1033).u16(4).u16(9).u16(6);  // ends beyond the table
    table.u16(0x41).u16(0x42).u8('a').u8(0x8E).u8('c');
    return table.data();
}

// Returning 1 lets the walk go on, which is why two records can be counted.
int countRecord(const NameRecord&, void* context) {
    ++*static_cast<int*>(context);
    return 1;
}

TEST(NameTable, WalksFindsAndDecodes) {
    std::vector<uint8_t> bytes = names();
    NameBytes table{bytes.data(), bytes.size()};
    FontStatus status = 0;
    int count = 0;
    // The damaged third record has name id 4, so it is filtered out before its range matters.
    EXPECT_EQ(forEachName(&status, table, 1, countRecord, &count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(status, 0);
    count = 0;
    (void)forEachName(&status, table, kAnyNameId, countRecord, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(status, 9063687);
    status = 0;
    uint16_t length = 0;
    const uint8_t* mac = findName(table, &status, 1, 0, 0, 1, &length);
    ASSERT_NE(mac, nullptr);
    uint16_t units[8];
    ASSERT_EQ(decodeNameString(mac, length, true, units, 8), 3u);
    EXPECT_EQ(units[1], 0x00E9);
    // The same damaged record gives another code here than in the walk.
    EXPECT_EQ(findName(table, &status, 3, 1, 1033, 4, &length), nullptr);
    EXPECT_EQ(status, 7);
    // An odd UTF-16 length drops the last byte; a result that does not fit is only counted.
    const uint8_t odd[5] = {0, 'x', 0, 'y', 0};
    EXPECT_EQ(decodeNameString(odd, 5, false, units, 8), 2u);
    EXPECT_EQ(units[1], 'y');
    // Cleared so that a partial write would show: two units do not fit a capacity of 1, and not
    // even the first is stored.
    units[0] = 0;
    EXPECT_EQ(decodeNameString(odd, 5, false, units, 1), 2u);
    EXPECT_EQ(units[0], 0);
    status = 0;
    // One record is announced, yet only 2 of its 12 bytes follow. The walk still returns 1, so the
    // status is what reveals the failure.
    const uint8_t truncated[8] = {0, 0, 0, 1, 0, 18, 0, 3};
    EXPECT_EQ(forEachName(&status, NameBytes{truncated, 8}, 1, countRecord, &count), 1);
    EXPECT_EQ(status, 5852423);
}

}  // namespace
}  // namespace lumio::fonts
