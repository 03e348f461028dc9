/*
 * Runs one table of variable-length integers through three readers: the checked one, the unchecked
 * one, and the block reader that turns bad input into error 1107. An integer holds seven bits per
 * byte, lowest group first, and ends at a byte without the high bit or at the fifth byte. Rows cut
 * off by the end of the data go only to the readers that know where the data ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/vm/core/BlockTestSupport.h"
#include "vm/core/BlockByteReader.h"
#include "vm/format/VarInt.h"

namespace vexcore::testing {
namespace {

struct VarIntCase {
    const char* name;
    std::vector<uint8_t> bytes;
    VarIntStatus status;
    uint64_t value;
    std::size_t length;
};

// For 80 01 the first byte adds 0 and the second 1 << 7, which is 128. In the continued row the
// fifth byte, 0x81, adds 1 << 28; its high bit asks for more, but reading stops there, so the
// length is 5 and the sixth byte is left alone.
const VarIntCase kCases[] = {
    {"zero", {0x00}, VarIntStatus::kOk, 0, 1},
    {"one group", {0x7F}, VarIntStatus::kOk, 0x7F, 1},
    {"two groups", {0x80, 0x01}, VarIntStatus::kOk, 128, 2},
    {"the largest u30", {0xFF, 0xFF, 0xFF, 0xFF, 0x03}, VarIntStatus::kOk, 0x3FFFFFFF, 5},
    {"all 32 bits", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, VarIntStatus::kOk, 0xFFFFFFFF, 5},
    // The fifth byte's bits above 32 are kept in the wide value for callers that refuse them.
    {"bits beyond 32", {0x80, 0x80, 0x80, 0x80, 0x10}, VarIntStatus::kOk, uint64_t{1} << 32, 5},
    {"a continued fifth byte", {0x80, 0x80, 0x80, 0x80, 0x81, 0x01}, VarIntStatus::kUnterminated, 0x10000000, 5},
    {"nothing left", {}, VarIntStatus::kTruncated, 0, 0},
    {"cut after one byte", {0x80}, VarIntStatus::kTruncated, 0, 1},
    {"cut after four bytes", {0xFF, 0xFF, 0xFF, 0xFF}, VarIntStatus::kTruncated, 0x0FFFFFFF, 4},
};

TEST(VarIntTest, CheckedReadsStopAtTheEnd) {
    for (const VarIntCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const VarIntRead read = readVarInt(c.bytes.data(), c.bytes.data() + c.bytes.size());
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.length, c.length);
        // The partial value of a truncated read is not part of what is promised, so it is not
        // compared.
        if (c.status != VarIntStatus::kTruncated) {
            EXPECT_EQ(read.value, c.value);
        }
    }
}

TEST(VarIntTest, UncheckedReadsAgreeWithCheckedOnesOverWholeIntegers) {
    for (const VarIntCase& c : kCases) {
        // The unchecked reader is given no end, so a cut-off integer would make it run past the
        // vector.
        if (c.status == VarIntStatus::kTruncated) continue;
        SCOPED_TRACE(c.name);
        const VarIntRead checked = readVarInt(c.bytes.data(), c.bytes.data() + c.bytes.size());
        const uint8_t* p = c.bytes.data();
        // The call advances p past the integer, which is how the next check gets the length.
        EXPECT_EQ(readVarIntUnchecked(p), checked.u32());
        EXPECT_EQ(static_cast<std::size_t>(p - c.bytes.data()), checked.length);
    }
}

class BlockByteReaderTest : public BlockTest {};

TEST_F(BlockByteReaderTest, IntegersCutOffByTheEndOfTheBlockAreCorrupt) {
    for (const VarIntCase& c : kCases) {
        if (c.status != VarIntStatus::kTruncated) continue;
        SCOPED_TRACE(c.name);
        // One reader serves both calls. This works because the refused u32 does not move the
        // position, so u30 starts from the same byte.
        BlockByteReader reader(c.bytes.data(), c.bytes.size(), 0, reporter_.get());
        EXPECT_EQ(errorOf([&] { (void)reader.u32(); }), 1107);
        EXPECT_EQ(errorOf([&] { (void)reader.u30(); }), 1107);
        EXPECT_EQ(reader.position(), 0u) << "a refused integer leaves the position where it was";
    }
}

TEST_F(BlockByteReaderTest, AFifthByteEndsTheIntegerAndU30RefusesHighBits) {
    for (const VarIntCase& c : kCases) {
        if (c.status == VarIntStatus::kTruncated) continue;
        SCOPED_TRACE(c.name);
        BlockByteReader wide(c.bytes.data(), c.bytes.size(), 0, reporter_.get());
        EXPECT_EQ(wide.u32(), static_cast<uint32_t>(c.value));
        EXPECT_EQ(wide.position(), c.length);
        BlockByteReader narrow(c.bytes.data(), c.bytes.size(), 0, reporter_.get());
        // The limit applies after narrowing to 32 bits. So 1 << 32 becomes 0 and u30 accepts it,
        // while 0xFFFFFFFF is refused with 1107.
        EXPECT_EQ(errorOf([&] { (void)narrow.u30(); }), static_cast<uint32_t>(c.value) >= kU30Limit ? 1107 : 0);
    }
}

}  // namespace
}  // namespace vexcore::testing
