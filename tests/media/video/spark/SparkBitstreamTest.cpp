// The bit reader and writer, the code tables and the picture and coefficient syntax.

#include <gtest/gtest.h>

#include <vector>

#include "media/video/spark/SparkBitstream.h"
#include "media/video/spark/SparkCodeTables.h"
#include "media/video/spark/SparkPictureHeader.h"

namespace lumio {
namespace {

// A stream of bits given as text ('0' and '1', spaces ignored), padded with zeros to whole bytes.
std::vector<uint8_t> bitsOf(const char* text) {
    // Only the bits are counted, so spaces may group the fields freely: "10 1" gives the single
    // byte 0xA0. Callers that must not see the zero padding pass the exact bit count to attach.
    std::vector<uint8_t> bytes;
    int32_t count = 0;
    for (const char* c = text; *c != 0; ++c) {
        if (*c == ' ') continue;
        if (count % 8 == 0) bytes.push_back(0);
        // The first character goes to the top bit of the byte, the order in which SparkBitstream
        // reads.
        if (*c == '1') bytes.back() |= uint8_t(0x80 >> (count % 8));
        ++count;
    }
    return bytes;
}

class SparkCodeTablesTest : public ::testing::Test {
protected:
    // Each acquire is matched by the release in TearDown. DecodingTreesAreSharedAndCounted expects
    // exact counts, so a reference left over here would make it fail when it runs in the same
    // process.
    void SetUp() override { trees_ = acquireSparkDecodingTrees(); }
    void TearDown() override { releaseSparkDecodingTrees(); }
    const SparkDecodingTrees* trees_ = nullptr;
};

// Every code of every table, written by the writer and read back through the decoding tree, each
// after a few bits that put it at another bit offset.
TEST_F(SparkCodeTablesTest, EveryCodeReadsBackThroughItsTree) {
    // Each row pairs a code list, used for writing, with the tree that must decode it.
    const struct {
        const SparkCodeList& list;
        const SparkCodeTree& tree;
    } tables[] = {{sparkIntraMcbpcCodes(), trees_->intraMcbpc}, {sparkInterMcbpcCodes(), trees_->interMcbpc},
                  {sparkCbpyCodes(), trees_->cbpy},               {sparkMvdCodes(), trees_->mvd},
                  {sparkCoefficientCodes(), trees_->coefficients}};
    for (const auto& table : tables) {
        for (int32_t value = table.list.firstValue; value < table.list.firstValue + table.list.count; ++value) {
            // The buffer starts as all ones, so a zero bit of a code reads back right only if the
            // writer really clears it.
            std::vector<uint8_t> buffer(8, 0xFF);
            SparkBitstream out;
            out.attach(buffer.data(), 8, 64, 0);
            // The offset runs from 0 to 7 bits with the value; the mask gives this range for
            // negative values too, for example -1 & 7 = 7.
            if ((value & 7) != 0) out.writeBits(5, value & 7);
            out.writeCode(table.list, value);
            ASSERT_EQ(out.takeError(), VideoCodecStatus::kOk);
            SparkBitstream in;
            // The reader's limit is exactly what was written, so no bits left below means that the
            // tree used the code's full length and no more.
            in.attach(buffer.data(), 8, out.position(), 0);
            if ((value & 7) != 0) in.readBits(value & 7);
            EXPECT_EQ(in.readCode(table.tree), value);
            EXPECT_EQ(in.bitsLeft(), 0u) << value;
            EXPECT_EQ(in.takeError(), VideoCodecStatus::kOk);
        }
    }
}

TEST_F(SparkCodeTablesTest, ImpossibleAndCutCodes) {
    // Ten zero bits are no motion vector difference; a cut one leaves the data ended.
    const std::vector<uint8_t> zeros = bitsOf("0000000000000000");
    SparkBitstream bits;
    bits.attach(zeros.data(), uint32_t(zeros.size()));
    // A failed read returns 0, so the result alone does not show the failure; the status comes
    // from takeError. The position stays where the code began.
    EXPECT_EQ(bits.readCode(trees_->mvd), 0);
    EXPECT_EQ(bits.takeError(), VideoCodecStatus::kInvalidData);
    EXPECT_EQ(bits.position(), 0u);
    // +32 ("0000000000100") has no code.
    const std::vector<uint8_t> plus32 = bitsOf("0000000000100");
    // Attaching again starts at the first bit of the new data. The 13 bits are padded to 16, so
    // the refusal comes from the code itself and not from the end of the data.
    bits.attach(plus32.data(), uint32_t(plus32.size()));
    bits.readCode(trees_->mvd);
    EXPECT_EQ(bits.takeError(), VideoCodecStatus::kInvalidData);
    // The escape "0000011" cut after six bits.
    std::vector<uint8_t> escape = bitsOf("0000011");
    // One byte is attached but only six of its bits are within the limit, so the seventh bit of
    // the escape may not be read although it is in memory.
    bits.attach(escape.data(), 1, 6, 0);
    bits.readCode(trees_->coefficients);
    EXPECT_EQ(bits.takeError(), VideoCodecStatus::kDataEnded);
    // Seven bits are asked for where at most six are left. The read gives 0 and sets the error
    // anew, since takeError above has already cleared the first one.
    EXPECT_EQ(bits.readBits(7), 0u);
    EXPECT_EQ(bits.takeError(), VideoCodecStatus::kDataEnded);
}

TEST_F(SparkCodeTablesTest, CoefficientEvents) {
    struct Case {
        const char* bits;
        int32_t version;
        SparkCoefficientEvent event;
    };
    // After a table code comes one sign bit, 1 for negative. After the escape, version 0 has last
    // (1 bit), run (6) and a signed level (8). Version 1 puts one more bit first, which chooses an
    // 11-bit level (1) or a 7-bit one (0): 10000000000 is -1024 and 0111111 is 63.
    const Case cases[] = {
        {"10 1", 0, {false, 0, -1}},                                   // first row, negative
        {"0111 0", 0, {true, 0, 1}},                                   // first last row
        {"0000011 0 000011 11111111", 0, {false, 3, -1}},              // version 0 escape, 8-bit level
        {"0000011 1 1 111111 10000000000", 1, {true, 63, -1024}},      // version 1, long form
        {"0000011 0 0 000001 0111111", 1, {false, 1, 63}},             // version 1, short form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const std::vector<uint8_t> bytes = bitsOf(c.bits);
        SparkBitstream bits;
        // Without a bit limit the zero padding is readable too, so this test checks values only;
        // the exact end is left to CoefficientEventsAtTheLimit.
        bits.attach(bytes.data(), uint32_t(bytes.size()));
        SparkCoefficientEvent event;
        ASSERT_TRUE(readCoefficientEvent(bits, trees_->coefficients, c.version, event));
        EXPECT_EQ(event.last, c.event.last);
        EXPECT_EQ(event.run, c.event.run);
        EXPECT_EQ(event.level, c.event.level);
    }
}

// An event that ends at the limit is read whole; cut by one bit, it is not and the data has ended.
TEST_F(SparkCodeTablesTest, CoefficientEventsAtTheLimit) {
    struct Case {
        const char* bits;
        int32_t version;
        SparkCoefficientEvent event;
    };
    const Case cases[] = {
        {"10 1", 0, {false, 0, -1}},                               // the shortest code
        {"000001010000 1", 1, {false, 1, -6}},                     // the longest code and its sign
        {"0000011 0 000011 11111111", 0, {false, 3, -1}},          // version 0 escape
        {"0000011 1 1 111111 10000000000", 1, {true, 63, -1024}},  // version 1, long form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        std::vector<uint8_t> bytes = bitsOf(c.bits);
        uint32_t length = 0;
        // Counts the bits without the spaces: "10 1" gives 3, which keeps the five padding bits of
        // its byte out of reach.
        for (const char* bit = c.bits; *bit != 0; ++bit) length += *bit != ' ' ? 1 : 0;
        SparkBitstream bits;
        bits.attach(bytes.data(), uint32_t(bytes.size()), length, 0);
        SparkCoefficientEvent event;
        ASSERT_TRUE(readCoefficientEvent(bits, trees_->coefficients, c.version, event));
        EXPECT_EQ(event.last, c.event.last);
        EXPECT_EQ(event.run, c.event.run);
        EXPECT_EQ(event.level, c.event.level);
        EXPECT_EQ(bits.bitsLeft(), 0u);
        // The same bytes with the last bit out of reach. For "10 1" the code itself is still whole
        // and only the sign is missing, and that must fail as well.
        bits.attach(bytes.data(), uint32_t(bytes.size()), length - 1, 0);
        EXPECT_FALSE(readCoefficientEvent(bits, trees_->coefficients, c.version, event));
        EXPECT_EQ(bits.takeError(), VideoCodecStatus::kDataEnded);
    }
}

// The writer's forms: a table code where there is one, else the short or the long escape.
TEST_F(SparkCodeTablesTest, WrittenEventsReadBack) {
    // The events lie at the borders between the forms. In the H.263 coefficient table, run 0 ends
    // at level 12, and runs end at 26, or at 40 for a last event, so level 13 and run 41 need an
    // escape. Levels 63 and 64 part the short escape from the long one, and -1024 and 1023 are the
    // ends of 11 bits.
    const SparkCoefficientEvent events[] = {{false, 0, 12},  {false, 0, 13}, {true, 40, -3}, {true, 41, 1},
                                            {false, 26, 1},  {false, 0, 63}, {false, 5, 64}, {true, 0, -65},
                                            {false, 63, -1024}, {true, 2, 1023}};
    std::vector<uint8_t> buffer(64);
    SparkBitstream out;
    // The bit limit of 0 binds readers only; the writer is held back by the size of the buffer.
    out.attach(buffer.data(), uint32_t(buffer.size()), 0, 0);
    for (const SparkCoefficientEvent& event : events) writeCoefficientEvent(out, event);
    ASSERT_EQ(out.takeError(), VideoCodecStatus::kOk);
    SparkBitstream in;
    in.attach(buffer.data(), uint32_t(buffer.size()), out.position(), 0);
    for (const SparkCoefficientEvent& event : events) {
        SparkCoefficientEvent read;
        // Version 1 is needed here, because the written escapes carry the bit that gives the size
        // of the level.
        ASSERT_TRUE(readCoefficientEvent(in, trees_->coefficients, 1, read));
        EXPECT_EQ(read.last, event.last);
        EXPECT_EQ(read.run, event.run);
        EXPECT_EQ(read.level, event.level);
    }
    EXPECT_EQ(in.bitsLeft(), 0u);
    // Level 63 takes the 7-bit escape and 64 the 11-bit one: 7 + 1 + 1 + 6 + 7 and 7 + 1 + 1 + 6 + 11.
    SparkBitstream sized;
    sized.attach(buffer.data(), uint32_t(buffer.size()), 0, 0);
    writeCoefficientEvent(sized, {false, 0, 63});
    EXPECT_EQ(sized.position(), 22u);
    writeCoefficientEvent(sized, {false, 0, 64});
    EXPECT_EQ(sized.position(), 22u + 26u);
}

TEST(SparkPictureHeaderTest, ReadsHeaders) {
    struct Case {
        const char* bits;
        VideoCodecStatus status;
        int32_t width, height, codedWidth, codedHeight;
        uint32_t headerBits;
    };
    // start code, version, temporal reference, size code [size], type, deblocking, quantiser, extra
    const Case cases[] = {
        {"00000000000000001 00001 00000011 001 0000000110010000 0000000100101100 01 1 00101 0", VideoCodecStatus::kOk,
         400, 300, 400, 304, 17 + 5 + 8 + 3 + 32 + 2 + 1 + 5 + 1},
        {"00000000000000001 00000 00000000 011 00 0 01000 1 10101010 1 11111111 1 00000000 0", VideoCodecStatus::kOk,
         176, 144, 176, 144, 17 + 5 + 8 + 3 + 8 + 28},
        {"00000000000000001 00000 00000000 110 00 0 01000 0", VideoCodecStatus::kOk, 160, 120, 160, 128, 17 + 5 + 8 + 3 + 9},
        {"00000000000000001 00000 00000000 000 00000000 00010000 00 0 01000 0", VideoCodecStatus::kInvalidData, 0, 0, 0, 0, 0},
        {"00000000000000001 00000 00000000 111 00 0 01000 0", VideoCodecStatus::kInvalidData, 0, 0, 0, 0, 0},
        {"00000000000000001 00010 00000000 011 00 0 01000 0", VideoCodecStatus::kInvalidData, 0, 0, 0, 0, 0},
        {"00000000000000010 00000 00000000 011 00 0 01000 0", VideoCodecStatus::kInvalidData, 0, 0, 0, 0, 0},
        {"0000000000000000", VideoCodecStatus::kInvalidData, 0, 0, 0, 0, 0},
        {"00000000000000001 00000 00000000 000 0000", VideoCodecStatus::kDataEnded, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const std::vector<uint8_t> bytes = bitsOf(c.bits);
        SparkBitstream bits;
        bits.attach(bytes.data(), uint32_t(bytes.size()));
        SparkPictureHeader header;
        // The start code and version are read first, and the rest only if they are good, so either
        // step may give the status compared below.
        VideoCodecStatus status = readPictureStart(bits, header);
        if (status == VideoCodecStatus::kOk) status = readPictureHeader(bits, header);
        // Refused as invalid are a width of 0, size code 7, version 2 and a start code that is one
        // bit off. Sixteen zero bits are too few for the 17-bit start code and count as invalid
        // too, while data that stops after a good start gives kDataEnded.
        ASSERT_EQ(status, c.status);
        // A refused case has only zeros in its other columns, and they are not compared.
        if (status != VideoCodecStatus::kOk) continue;
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
        EXPECT_EQ(header.codedWidth, c.codedWidth);
        EXPECT_EQ(header.codedHeight, c.codedHeight);
        EXPECT_EQ(bits.position(), c.headerBits);
    }
}

TEST(SparkPictureHeaderTest, WrittenHeadersReadBack) {
    struct Case {
        int32_t width;
        int32_t height;
        uint32_t sizeCode;
    };
    // Three of the sizes have a code of their own. The others are written out, with 8 bits a side
    // where both fit (176x120, code 0) and 16 bits otherwise: 256 is one too many for 8 bits,
    // hence code 1.
    const Case cases[] = {{176, 144, 3}, {176, 120, 0}, {176, 256, 1}, {352, 288, 2}, {160, 120, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width * 1000 + c.height);
        SparkPictureHeader header;
        header.width = c.width;
        header.height = c.height;
        // Too large for the field on purpose: only the low 8 bits are written, 300 & 0xFF = 44.
        header.temporalReference = 300;
        header.type = 2;
        header.deblocking = true;
        header.quantiser = 9;
        std::vector<uint8_t> buffer(16);
        SparkBitstream out;
        out.attach(buffer.data(), uint32_t(buffer.size()), 0, 0);
        writePictureHeader(out, header);
        ASSERT_EQ(out.takeError(), VideoCodecStatus::kOk);
        SparkBitstream in;
        in.attach(buffer.data(), uint32_t(buffer.size()), out.position(), 0);
        SparkPictureHeader read;
        ASSERT_EQ(readPictureStart(in, read), VideoCodecStatus::kOk);
        // readPictureStart stops right after the version, so the temporal reference and the size
        // code are the next fields and can be checked raw.
        EXPECT_EQ(in.readBits(8), 300u & 0xFF);
        EXPECT_EQ(in.readBits(3), c.sizeCode);
        // Those raw reads moved the position, so the reader goes back to the start to parse the
        // whole header.
        in.attach(buffer.data(), uint32_t(buffer.size()), out.position(), 0);
        ASSERT_EQ(readPictureStart(in, read), VideoCodecStatus::kOk);
        ASSERT_EQ(readPictureHeader(in, read), VideoCodecStatus::kOk);
        EXPECT_EQ(read.version, 1);
        EXPECT_EQ(read.width, c.width);
        EXPECT_EQ(read.height, c.height);
        EXPECT_EQ(read.type, 2);
        EXPECT_TRUE(read.deblocking);
        EXPECT_EQ(read.quantiser, 9);
        EXPECT_EQ(in.bitsLeft(), 0u);
    }
}

TEST(SparkBitstreamTest, WriterKeepsItsReserveAndReaderItsLimit) {
    std::vector<uint8_t> buffer(4, 0xAA);
    SparkBitstream out;
    // Three of the four bytes are held in reserve, which leaves room for just 8 bits.
    out.attach(buffer.data(), 4, 0, 0);
    out.writeBits(0x5, 3);
    // Three bits are used, so five zero bits fill the byte, and 101 becomes 10100000.
    EXPECT_EQ(out.alignToByte(), 5);
    EXPECT_EQ(buffer[0], 0xA0);  // bits set and cleared one by one over the old contents
    out.writeBits(1, 1);         // the last three bytes are never written
    EXPECT_EQ(out.takeError(), VideoCodecStatus::kOutOfRoom);
    EXPECT_EQ(buffer[1], 0xAA);
    // The table has no value 16. That is reported as kValueNotCoded even though there is no room
    // left either.
    out.writeCode(sparkCbpyCodes(), 16);
    EXPECT_EQ(out.takeError(), VideoCodecStatus::kValueNotCoded);

    const uint8_t bytes[5] = {0x12, 0x34, 0x56, 0x78, 0x9A};
    SparkBitstream in;
    in.attach(bytes, 5);
    EXPECT_EQ(in.readBits(4), 0x1u);
    // Starts four bits into the data, so the 32 bits are gathered from all five bytes.
    EXPECT_EQ(in.readBits(32), 0x23456789u);
    EXPECT_EQ(in.readBits(5), 0u);  // only four bits are left
    EXPECT_EQ(in.takeError(), VideoCodecStatus::kDataEnded);
    // The refused read took nothing, so the last four bits are still there. takeError cleared the
    // error, and this read ends with kOk.
    EXPECT_EQ(in.readBits(4), 0xAu);
    EXPECT_EQ(in.takeError(), VideoCodecStatus::kOk);
}

TEST(SparkBitstreamTest, DecodingTreesAreSharedAndCounted) {
    // The counts below hold only if nobody else has the trees at this point. Release returns the
    // number of holders that remain, 1 and then 0.
    const SparkDecodingTrees* first = acquireSparkDecodingTrees();
    const SparkDecodingTrees* second = acquireSparkDecodingTrees();
    EXPECT_EQ(first, second);
    EXPECT_EQ(releaseSparkDecodingTrees(), 1);
    EXPECT_EQ(releaseSparkDecodingTrees(), 0);
}

}  // namespace
}  // namespace lumio
