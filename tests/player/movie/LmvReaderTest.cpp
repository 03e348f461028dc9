/*
 * Checks the reading of bytes, bit fields and records from a bounded run of memory. The tests lay
 * out a few bytes by hand and compare the values read and often the position afterwards, since a
 * right value at a wrong position would spoil the next read. Bit reads load bytes ahead of need,
 * and record reads must give the unused ones back. Running out of data raises a flag that stays
 * set and yields zeros or null, so callers may read several fields and ask failed() once.
 */
#include "player/movie/LmvReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace lumio {
namespace {

// A reader over a copy of bytes, bounded by their count.
struct Reading {
    explicit Reading(std::vector<uint8_t> data) : bytes(std::move(data)) {
        reader.attach(bytes.data(), 0, static_cast<int32_t>(bytes.size()));
    }
    // Declared before the reader, so it is destroyed after the reader that was given its address.
    // Its contents must not be resized while the reader is in use.
    std::vector<uint8_t> bytes;
    LmvReader reader;
};

TEST(LmvReaderTest, SignedBitFieldsExtendTheirTopBit) {
    struct Case { uint8_t byte; int32_t bits; int32_t value; };
    // The field sits in the top bits of the byte.
    for (const Case& c : {Case{0b10000000, 5, -16}, Case{0b01111000, 5, 15}, Case{0xFF, 1, -1}, Case{0x00, 0, 0}}) {
        Reading r({c.byte, 0, 0, 0});
        EXPECT_EQ(r.reader.getSignedBits(c.bits), c.value) << int(c.byte);
        EXPECT_FALSE(r.reader.failed());
    }
}

TEST(LmvReaderTest, BitRefillLoadsFourBytesAndReturnsTheUnusedOnes) {
    Reading r({0xAB, 0xCD, 0xEF, 0x12, 0x34});
    EXPECT_EQ(r.reader.getBits(12), 0xABCu);
    // All four loaded bytes count as passed, although only 12 of their 32 bits were used.
    EXPECT_EQ(r.reader.position(), 4);
    r.reader.returnUnusedBits();
    // 20 unused bits: two whole bytes go back, 4 bits stay.
    EXPECT_EQ(r.reader.position(), 2);
    // A 32-bit read spanning two refills.
    Reading wide({0x12, 0x34, 0x56, 0x78, 0x9A, 0, 0, 0});
    EXPECT_EQ(wide.reader.getBits(4), 0x1u);
    // 28 bits are left from the first load and give 2345678; the last 4 come from the next load,
    // whose first digit is 9.
    EXPECT_EQ(wide.reader.getBits(32), 0x23456789u);
}

TEST(LmvReaderTest, RectsAndMatricesOfSmallFieldSizes) {
    // RECT with nbits 0: four zero fields from five bits; the position ends one byte after the start.
    Reading rect({0x00, 0x77});
    SRECT bounds;
    rect.reader.readRect(bounds);
    EXPECT_EQ(bounds, (SRECT{0, 0, 0, 0}));
    EXPECT_EQ(rect.reader.position(), 1);

    // nbits 2: 00010 | 01 11 01 10 = xmin 1, xmax -1, ymin 1, ymax -2.
    Reading small({0b00010011, 0b10110000});
    small.reader.readRect(bounds);
    EXPECT_EQ(bounds, (SRECT{1, -1, 1, -2}));
    // 5 + 4 * 2 = 13 bits, rounded up to two whole bytes.
    EXPECT_EQ(small.reader.position(), 2);

    // MATRIX with neither scale nor rotate and translate size 0: one byte.
    Reading identity({0x00, 0x55});
    MATRIX matrix;
    // A wrong value set beforehand proves that a missing scale is written as 1.0, which is 0x10000
    // in 16.16 fixed point, and not left as it was.
    matrix.fixed.a = 7;
    identity.reader.readMatrix(matrix);
    EXPECT_EQ(matrix.fixed.a, 0x10000);
    EXPECT_EQ(matrix.fixed.d, 0x10000);
    EXPECT_EQ(matrix.fixed.b, 0);
    EXPECT_EQ(matrix.tx, 0);
    EXPECT_EQ(identity.reader.position(), 1);
    EXPECT_FALSE(identity.reader.failed());

    // Translate only, 3 bits: 0 0 00011 011 101 -> tx 3, ty -3.
    Reading moved({0b00000110, 0b11101000});
    moved.reader.readMatrix(matrix);
    EXPECT_EQ(matrix.tx, 3);
    // 101 in three signed bits is 5 - 8 = -3.
    EXPECT_EQ(matrix.ty, -3);
}

TEST(LmvReaderTest, ColourTransformReadsMultipliersBeforeOffsets) {
    // flags 11, nbits 10: red, green, blue multipliers 256, 128, 0 (alpha multiplier 64), offsets 1, 2, 3, 4.
    const uint32_t fields[] = {256, 128, 0, 64, 1, 2, 3, 4};
    std::vector<uint8_t> bytes(12, 0);
    uint32_t bit = 0;
    // Appends the low width bits of value, highest bit first, filling each byte from its top bit.
    // The bytes must start as zeros because bits are only ever set.
    auto put = [&](uint32_t value, uint32_t width) {
        for (uint32_t i = 0; i < width; ++i, ++bit)
            if ((value >> (width - 1 - i)) & 1) bytes[bit / 8] |= uint8_t(0x80 >> (bit % 8));
    };
    put(3, 2);
    put(10, 4);
    for (uint32_t value : fields) put(value, 10);
    Reading r(bytes);
    ColorTransform transform;
    r.reader.readColorTransform(transform, true);
    EXPECT_EQ(transform.flags, 3);
    EXPECT_EQ(transform.channels.red.multiply, 256);
    EXPECT_EQ(transform.channels.green.multiply, 128);
    EXPECT_EQ(transform.channels.alpha.multiply, 64);
    EXPECT_EQ(transform.channels.blue.add, 3);
    EXPECT_EQ(transform.channels.alpha.add, 4);
    // 2 + 4 + 8 * 10 = 86 bits, so the position is 93 / 8 = 11: the padding bits of the last byte
    // are dropped.
    EXPECT_EQ(r.reader.position(), int32_t((bit + 7) / 8));
}

TEST(LmvReaderTest, TagHeaders) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t limit;
        int expected;
        int32_t positionAfter;
        int32_t length;
    };
    // A header is 16 bits, low byte first, with the code above a 6-bit length. 0x0043 is code 1
    // with length 3. 0x0FBF is code 62 with length 63, which announces a separate 4-byte length.
    // An incomplete tag puts the position back to 0, while a damaged one leaves it after the
    // header, as no further bytes could mend it.
    const Case cases[] = {
        {"short ShowFrame", {0x40, 0x00}, 2, 1, 2, 0},
        {"short tag with body", {0x43, 0x00, 1, 2, 3}, 5, 1, 2, 3},
        {"body not yet present", {0x43, 0x00, 1, 2}, 4, LmvReader::kTagIncomplete, 0, -1},
        {"one header byte", {0x40}, 1, LmvReader::kTagIncomplete, 0, -1},
        {"long form", {0xBF, 0x0F, 2, 0, 0, 0, 9, 9}, 8, 62, 6, 2},
        {"long length split", {0xBF, 0x0F, 2, 0}, 4, LmvReader::kTagIncomplete, 0, -1},
        {"negative long length", {0x3F, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, 6, LmvReader::kTagDamaged, 6, -1},
    };
    for (const Case& c : cases) {
        Reading r(c.bytes);
        // Still -1 afterwards unless the reader stored a length, which it does for complete tags
        // alone.
        int32_t length = -1;
        EXPECT_EQ(r.reader.readTagHeader(c.limit, &length), c.expected) << c.what;
        EXPECT_EQ(r.reader.position(), c.positionAfter) << c.what;
        EXPECT_EQ(length, c.length) << c.what;
        if (c.expected >= 0) {
            // The end now bounds the body: for the 3-byte tag it is 2 + 3 = 5.
            EXPECT_EQ(r.reader.end(), c.positionAfter + c.length) << c.what;
        }
    }
}

TEST(LmvReaderTest, AnIncompleteTagIsReadAgainOnceItsBytesArrive) {
    Reading r({0x43, 0x00, 1, 2, 3});
    // Three bytes hold the header and one of three body bytes. This must not count as a failed
    // read, because a failed reader reports kTagDamaged from then on and the second call could not
    // succeed.
    EXPECT_EQ(r.reader.readTagHeader(3), LmvReader::kTagIncomplete);
    EXPECT_EQ(r.reader.readTagHeader(5), 1);
    EXPECT_EQ(r.reader.end(), 5);
}

TEST(LmvReaderTest, EncodedIntegersAndStrings) {
    struct Case { std::vector<uint8_t> bytes; uint32_t value; int32_t used; bool failed; };
    // Each byte carries 7 bits, lowest group first, and its top bit says that another follows:
    // 0x80 0x01 is 0 + (1 << 7) = 128. Five bytes fill 32 bits with 4 * 7 + 4. The lone 0x80
    // promises a byte that is not there, so the read fails with 0.
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 0xFFFFFFFFu, 5, false},
        {{0x80, 0x01}, 128u, 2, false},
        {{0x05}, 5u, 1, false},
        {{0x80}, 0u, 1, true},
    };
    for (const Case& c : cases) {
        Reading r(c.bytes);
        EXPECT_EQ(r.reader.readEncodedU32(), c.value);
        EXPECT_EQ(r.reader.failed(), c.failed);
    }

    // The NUL may lie past the tag end: strings are bounded by the block only.
    Reading text({'a', 'b', 0, 'c'});
    text.reader.setEnd(1);
    EXPECT_STREQ(text.reader.readString(), "ab");
    EXPECT_EQ(text.reader.position(), 3);
    // The remaining "c" has no NUL before the block ends: the result is null, not a string cut
    // short.
    EXPECT_EQ(text.reader.readString(), nullptr);
    EXPECT_TRUE(text.reader.failed());
}

TEST(LmvReaderTest, AFailedReadStaysFailedAndYieldsZeros) {
    Reading r({1, 2, 3});
    EXPECT_EQ(r.reader.readU32(), 0u);
    EXPECT_TRUE(r.reader.failed());
    // A byte is there to be read, but the earlier failure wins and the position stays put.
    EXPECT_EQ(r.reader.readU8(), 0u);
    EXPECT_EQ(r.reader.position(), 0);
    // Damaged, not incomplete: waiting for more bytes would not help a failed reader.
    EXPECT_EQ(r.reader.readTagHeader(3), LmvReader::kTagDamaged);

    LmvReader empty;
    EXPECT_EQ(empty.readU16(), 0u);
    EXPECT_TRUE(empty.failed());
}

TEST(LmvReaderTest, SoundInfoKeepsEightEnvelopePoints) {
    // The low four bits of 0x2F announce the in point, out point, loop count and envelope, and the
    // high four are the sync flags, 2. With the envelope's count of 10 this part is 1 + 4 + 4 + 2
    // + 1 = 12 bytes.
    std::vector<uint8_t> bytes = {0x2F, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 10};
    for (int point = 0; point < 10; ++point) {
        const uint8_t p[8] = {uint8_t(point), 0, 0, 0, 1, 0, 2, 0};
        bytes.insert(bytes.end(), p, p + 8);
    }
    Reading r(bytes);
    SoundInfo info;
    r.reader.readSoundInfo(&info);
    EXPECT_FALSE(r.reader.failed());
    EXPECT_EQ(info.syncFlags, 2);
    EXPECT_EQ(info.inPoint, 1u);
    EXPECT_EQ(info.outPoint, 2u);
    EXPECT_EQ(info.loopCount, 3);
    // The count stays as read although only eight points are stored, so it must not be used as the
    // bound when walking the envelope.
    EXPECT_EQ(info.envelopeCount, 10);
    EXPECT_EQ(info.envelope[7].position, 7u);
    // Reading stops after the eighth point, at 76; the last two points, 16 bytes, are not passed
    // over.
    EXPECT_EQ(r.reader.position(), 12 + 8 * 8);

    Reading skipped(bytes);
    skipped.reader.readSoundInfo(nullptr);
    // Without a target all ten points are skipped: 12 + 10 * 8 = 92.
    EXPECT_EQ(skipped.reader.position(), int32_t(bytes.size()));
}

TEST(LmvReaderTest, OffsetTablesMustPointInsideTheTag) {
    struct Case { std::vector<uint8_t> bytes; int32_t count; uint32_t flags; bool valid; };
    // Offsets count from the start of the table. In the first case the table takes 4 of 7 bytes,
    // so 4 and 5 point into the data, while 9 in the second lies past the end. Flag 8 selects
    // 4-byte offsets, and an empty table is valid.
    const Case cases[] = {
        {{4, 0, 5, 0, 0, 0, 0}, 2, 0, true},
        {{4, 0, 9, 0, 0, 0, 0}, 2, 0, false},
        {{0xFE, 0xFF, 0, 0}, 1, 0, false},  // before the data's start
        {{8, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 8, true},
        {{0, 0}, 0, 0, true},
        {{4, 0}, 1, 0, false},
    };
    for (const Case& c : cases) {
        Reading r(c.bytes);
        EXPECT_EQ(r.reader.checkOffsetTable(c.count, c.flags), c.valid);
        // The check only looks ahead, so the caller can still read the table afterwards.
        EXPECT_EQ(r.reader.position(), 0);
    }
}

TEST(LmvReaderTest, SharedBlocksAreCountedAndBoundTheEnd) {
    static const uint8_t bytes[] = {1, 2, 3, 4};
    DataBlock* block = DataBlock::create(bytes, 4);
    {
        LmvReader a;
        LmvReader b;
        a.attachShared(block, 1, -1);
        b.attachShared(block, 0, 2);
        // One reference belongs to the creator and one to each reader.
        EXPECT_EQ(block->references(), 3);
        // An end of -1 stands for the end of the block. The start of 1 makes the first byte read
        // the block's second.
        EXPECT_EQ(a.end(), 4);
        EXPECT_EQ(b.end(), 2);
        EXPECT_EQ(a.readU8(), 2);
    }
    // Both readers gave up their references at the end of the scope. The one left is the test's
    // own and has to be released by hand.
    EXPECT_EQ(block->references(), 1);
    block->release();
}

}  // namespace
}  // namespace lumio
