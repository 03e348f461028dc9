/*
 * Checks bounds-checked reads and spans over one font table, and the lookup of tables through a
 * memory-backed source that can hold a collection of faces. Calls take a FontStatus pointer that
 * starts at 0: the first failure writes its code there and later failures leave it alone, so a
 * status is cleared or recreated before another code is expected. Tables, spans and sources are
 * released by hand. Where allocator.live() is checked, this comes after the last release, so a
 * count other than 0 means a leak.
 */
#include <gtest/gtest.h>

#include "tests/text/fonts/FontBytes.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/FontTag.h"
#include "text/fonts/SfntHeader.h"
#include "text/fonts/SfntTable.h"

namespace lumio::fonts {
namespace {

using testing::Bytes;
using testing::TestAllocator;

// Code left by a 2-byte read that does not fit. The other widths tried here leave other codes, so
// a status tells which kind of read failed first.
constexpr FontStatus kU16Bounds = 9699846;

// Reads at the edges of an 8-byte table: each read either fits and gives its value, or records
// its own bounds code and gives 0.
TEST(SfntTable, ReadsStayInsideTheTable) {
    // High bits are set where signed values are read, so a missing sign extension would show: 0x80
    // is -128, 0xFFFE is -2, and 0xFFFEFDFC less 2^32 is -66052.
    const uint8_t bytes[8] = {0x80, 0x01, 0x02, 0x03, 0xFF, 0xFE, 0xFD, 0xFC};
    struct Case {
        const char* read;
        // 64 bits wide so that the largest offset can be tried: ~0 + 2 wraps to 1, and a check
        // written as offset + 2 <= 8 would accept that read.
        uint64_t offset;
        int64_t value;
        FontStatus status;
    } cases[] = {
        {"u8", 7, 0xFC, 0},           {"u8", 8, 0, 7864838},          {"s8", 0, -128, 0},
        {"u16", 6, 0xFDFC, 0},        {"u16", 7, 0, kU16Bounds},      {"s16", 4, -2, 0},
        {"u24", 5, 0xFEFDFC, 0},      {"u24", 6, 0, 13632006},        {"u32", 4, 0xFFFEFDFC, 0},
        {"u32", 5, 0, 15401478},      {"s32", 4, -66052, 0},          {"u16", ~uint64_t{0}, 0, kU16Bounds},
    };
    TestAllocator allocator;
    for (const Case& c : cases) {
        // A code left by one case would hide the next one's, so the status starts again at 0.
        FontStatus status = 0;
        SfntTable* table = SfntTable::createMemoryTable(allocator, &status, bytes, sizeof(bytes));
        ASSERT_NE(table, nullptr);
        // Held as std::string because == on two const char pointers would compare addresses.
        std::string read = c.read;
        int64_t value = 0;
        if (read == "u8") value = table->readU8(&status, c.offset);
        if (read == "s8") value = table->readS8(&status, c.offset);
        if (read == "u16") value = table->readU16(&status, c.offset);
        if (read == "s16") value = table->readS16(&status, c.offset);
        if (read == "u24") value = table->readU24(&status, c.offset);
        if (read == "u32") value = table->readU32(&status, c.offset);
        if (read == "s32") value = table->readS32(&status, c.offset);
        EXPECT_EQ(value, c.value) << c.read << " at " << c.offset;
        EXPECT_EQ(status, c.status) << c.read << " at " << c.offset;
        table->release();
    }
    EXPECT_EQ(allocator.live(), 0);
}

// A request longer than the table is shortened, not refused: offset 2 with length 100 gives 6 - 2
// = 4 bytes. Offset 6, the very end, gives an empty span without a code, while 7 is an error.
// Nothing is held in either of these two.
TEST(SfntTable, SpansAreCutToTheTable) {
    const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    struct Case {
        uint64_t offset, length;
        uint64_t expectedLength;
        bool held;
        FontStatus status;
    } cases[] = {
        {0, ~uint64_t{0}, 6, true, 0}, {2, 100, 4, true, 0}, {6, ~uint64_t{0}, 0, false, 0},
        {7, 1, 0, false, 21299718},    {1, 2, 2, true, 0},
    };
    TestAllocator allocator;
    for (const Case& c : cases) {
        FontStatus status = 0;
        SfntTable* table = SfntTable::createMemoryTable(allocator, &status, bytes, sizeof(bytes));
        TableSpan span{nullptr, c.length, c.offset, nullptr};
        table->acquireSpan(&status, span);
        EXPECT_EQ(span.length, c.expectedLength) << c.offset;
        EXPECT_EQ(span.held != nullptr, c.held) << c.offset;
        EXPECT_EQ(table->heldSpans(), c.held ? 1u : 0u) << c.offset;
        if (c.held) {
            // The span points into the caller's array and not at a copy, so the array must outlive
            // the table and its spans.
            EXPECT_EQ(span.data, bytes + c.offset);
        }
        EXPECT_EQ(status, c.status) << c.offset;
        // Also called for spans that hold nothing; the count must then stay at 0.
        table->releaseSpan(span);
        EXPECT_EQ(table->heldSpans(), 0u);
        table->release();
    }
}

// Two faces in a collection: face 0 lists "AAAA" twice, face 1 has no tables.
std::vector<uint8_t> collection() {
    // Offsets are counted by hand from the file's start: the header takes 4 + 4 + 4 + 2 * 4 = 20
    // bytes, face 0 takes 12 + 3 * 16 = 60 up to 80, and face 1 takes 12 up to 92. Adding a record
    // or a face shifts what follows, and the constants must move with it.
    Bytes file;
    file.tag("ttcf").u32(0x00010000).u32(2).u32(20).u32(80);
    // Face 0 at 20: two records for "AAAA" (the first wins) and one for "BBBB".
    file.u32(0x00010000).u16(3).u16(0).u16(0).u16(0);
    file.tag("AAAA").u32(0).u32(92).u32(2);
    file.tag("AAAA").u32(0).u32(94).u32(2);
    file.tag("BBBB").u32(0).u32(96).u32(2);
    // Face 1 at 80: no tables.
    file.tag("OTTO").u16(0).u16(0).u16(0).u16(0);
    // The tables' bytes at 92.
    file.u16(0x1111).u16(0x2222).u16(0x3333);
    return file.data();
}

TEST(SfntTable, CollectionsResolveEachFace) {
    std::vector<uint8_t> bytes = collection();
    TestAllocator allocator;
    // Shared by the calls up to the check near the end, so the face index past the end must not
    // record a code either.
    FontStatus status = 0;
    uint32_t faces = 0;
    MemoryFontSource* source = MemoryFontSource::create(allocator, &status, bytes.data(), bytes.size(), 0, &faces);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(faces, 2u);
    EXPECT_TRUE(source->isCollection());

    SfntHeader second = parseSfntHeader(&status, *source, 1);
    EXPECT_EQ(second.version, fontTag("OTTO"));
    EXPECT_EQ(second.faceIndex, 1u);
    // A face index equal to the face count reads "ttcf" as its version, which is not accepted.
    SfntHeader beyond = parseSfntHeader(&status, *source, 2);
    // The face count is still reported while the other fields are 0. As the status stays 0, the
    // zero version is the sign of refusal.
    EXPECT_EQ(beyond.faceCount, 2u);
    EXPECT_EQ(beyond.faceIndex, 0u);
    EXPECT_EQ(beyond.version, 0u);
    EXPECT_EQ(beyond.tableCount, 0u);

    SfntTable* first = source->openTable(allocator, &status, 0, fontTag("AAAA"));
    ASSERT_NE(first, nullptr);
    // 0x1111 lies at 92, where the first AAAA record points; the second record would give 0x2222
    // from 94.
    EXPECT_EQ(first->readU16(&status, 0), 0x1111);
    first->release();
    // A table the directory does not list: null, and no status.
    EXPECT_EQ(source->openTable(allocator, &status, 1, fontTag("AAAA")), nullptr);
    EXPECT_EQ(status, 0);
    source->release();
    EXPECT_EQ(allocator.live(), 0);
}

TEST(SfntTable, TheFirstFailureStaysAndLoadedTablesStillRead) {
    std::vector<uint8_t> bytes = collection();
    TestAllocator allocator;
    FontStatus status = 0;
    MemoryFontSource* source = MemoryFontSource::create(allocator, &status, bytes.data(), bytes.size(), 0, nullptr);
    SfntTable* loaded = source->openTable(allocator, &status, 0, fontTag("AAAA"));
    // Opened while the status is still 0, but not read until after the failure below.
    SfntTable* unloaded = source->openTable(allocator, &status, 0, fontTag("BBBB"));
    EXPECT_EQ(loaded->readU16(&status, 0), 0x1111);
    // The table has 2 bytes, so a 2-byte read at offset 1 needs one too many.
    EXPECT_EQ(loaded->readU16(&status, 1), 0);
    EXPECT_EQ(status, kU16Bounds);
    EXPECT_EQ(loaded->readU32(&status, 0), 0u);
    EXPECT_EQ(status, kU16Bounds);
    // A set status does not stop reads of loaded bytes, so callers have to check the status and
    // cannot expect 0 after a failure.
    EXPECT_EQ(loaded->readU16(&status, 0), 0x1111);
    // A table not yet loaded cannot load once the status is set.
    EXPECT_EQ(unloaded->readU16(&status, 0), 0);
    EXPECT_EQ(status, kU16Bounds);
    loaded->release();
    unloaded->release();
    source->release();
}

// A source that is not a MemoryFontSource. It claims to have any table asked for, so the null
// below is not due to a missing one. Its release does nothing because the object lives on the
// test's stack.
class PlatformSource final : public FontSource {
public:
    PlatformSource() : FontSource(1) {}
    const uint8_t* loadTable(FontStatus*, uint32_t, uint32_t, uint64_t*) override { return nullptr; }
    bool hasTable(FontStatus*, uint32_t, uint32_t) override { return true; }
    uint64_t tableLength(FontStatus*, uint32_t, uint32_t) override { return 0; }
    SfntTable* openTable(FontAllocator&, FontStatus*, uint32_t, uint32_t) override { return nullptr; }
    void release() override {}
};

TEST(SfntTable, OnlyMemorySourcesHandOutTableReaders) {
    TestAllocator allocator;
    PlatformSource source;
    FontStatus status = 0;
    EXPECT_EQ(SfntTable::openSourceTable(allocator, &status, source, 0, fontTag("head")), nullptr);
    EXPECT_EQ(status, 25625091);
    // Without this the refused source's code would remain and hide that of the failed allocation.
    status = 0;
    allocator.failFrom(0);
    EXPECT_EQ(SfntTable::createMemoryTable(allocator, &status, nullptr, 0), nullptr);
    EXPECT_EQ(status, 30212609);
}

}  // namespace
}  // namespace lumio::fonts
