/*
 * Checks the two layers that turn bytecode into instructions: a reader that pulls variable-length
 * and three-byte integers from a byte sequence, and a decoder that turns the bytes at an offset
 * into operands, a displacement and a length. Reader tests compare status, value and position
 * after each read. Decoder tests encode each valid row of the opcode table, decode it whole and
 * cut short, then pin down field placement, rejected opcodes, oversized operands and case table
 * sizes. Both layers report failure through a status, so the tests also check what position or
 * length a failed call leaves.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "vm/core/InstructionDecoder.h"
#include "vm/core/InstructionReader.h"

namespace vexcore {
namespace {

using Status = InstructionReader::Status;

// The value is compared unless the status is kPastEnd, so a kOutOfRange row must still deliver its
// number. consumed is the reader's position afterwards, and 0 means a cut-off read did not move
// it.
struct U30Case {
    std::vector<uint8_t> bytes;
    Status status;
    uint32_t value;
    std::size_t consumed;
};

TEST(InstructionReaderTest, VariableLengthIntegers) {
    // Each byte gives seven bits, lowest group first, and its high bit asks for another byte:
    // 0x80, 0x01 is 0 + (1 << 7) = 128. In the row with six bytes the fifth, 0x81, adds 1 << 28;
    // its high bit is ignored and the sixth byte stays unread.
    const U30Case cases[] = {
        {{0x00}, Status::kOk, 0, 1},
        {{0x80, 0x01}, Status::kOk, 128, 2},                                   // two groups
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x03}, Status::kOk, 0x3FFFFFFF, 5},          // the largest u30
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, Status::kOutOfRange, 0xFFFFFFFF, 5},  // fits 32 bits, not 30
        {{0x80, 0x80, 0x80, 0x80, 0x81, 0x01}, Status::kOk, 0x10000000, 5},  // a fifth byte ends it
        {{0x80}, Status::kPastEnd, 0, 0},                                      // cut off by the end
        {{}, Status::kPastEnd, 0, 0},
    };
    for (const U30Case& c : cases) {
        InstructionReader reader(c.bytes);
        uint32_t value = 0;
        EXPECT_EQ(reader.readU30(value), c.status);
        if (c.status != Status::kPastEnd) {
            EXPECT_EQ(value, c.value);
        }
        EXPECT_EQ(reader.position(), c.consumed);
    }
}

TEST(InstructionReaderTest, UnlimitedFieldAcceptsAll32Bits) {
    const std::vector<uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
    InstructionReader reader(bytes);
    uint32_t value = 0;
    // The same bytes are kOutOfRange under the default limit, so only the second argument makes
    // the difference.
    EXPECT_EQ(reader.readU30(value, InstructionReader::kNoLimit), Status::kOk);
    EXPECT_EQ(value, 0xFFFFFFFFu);
}

TEST(InstructionReaderTest, SignedThreeByteOffsets) {
    const std::vector<uint8_t> bytes = {0xFC, 0xFF, 0xFF, 0x10, 0x00};
    InstructionReader reader(bytes);
    int32_t value = 0;
    EXPECT_EQ(reader.readS24(value), Status::kOk);
    // The low byte comes first, so the bytes form 0xFFFFFC, and extending the sign from bit 23
    // gives -4.
    EXPECT_EQ(value, -4);
    // Two bytes are left where three are needed; the failed read must leave the position at 3.
    EXPECT_EQ(reader.readS24(value), Status::kPastEnd);
    EXPECT_EQ(reader.position(), 3u);
}

// A valid encoding of every instruction, built from the operand kinds of its table row.
std::vector<uint8_t> encode(const OpcodeInfo& info) {
    std::vector<uint8_t> code = {info.code};
    for (int i = 0; i < info.operandCount; ++i) {
        switch (operandEncoding(info.operands[i])) {
            case OperandEncoding::Byte: code.push_back(0x7F); break;
            case OperandEncoding::S24: code.insert(code.end(), {0x02, 0x00, 0x00}); break;
            case OperandEncoding::U30: code.insert(code.end(), {0x81, 0x01}); break;  // 129
            // The leading 1 is the highest case index, not a count, so two three-byte
            // displacements follow, 1 and 2.
            case OperandEncoding::CaseTable: code.insert(code.end(), {0x01, 1, 0, 0, 2, 0, 0}); break;
            case OperandEncoding::None: break;
        }
    }
    return code;
}

TEST(InstructionDecoderTest, DecodesEveryValidOpcodeWholeAndRejectsItsTruncations) {
    int decoded = 0;
    for (const OpcodeInfo& info : kOpcodeTable) {
        if (!info.isValid()) continue;
        const std::vector<uint8_t> code = encode(info);
        InstructionDecoder decoder(code);
        DecodedInstruction instruction;
        ASSERT_EQ(decoder.decode(0, instruction), DecodeStatus::kOk) << info.mnemonic;
        // The encoder and the decoder must agree on the size, or the prefixes below would not be
        // true truncations.
        EXPECT_EQ(instruction.length, code.size()) << info.mnemonic;
        // Every shorter prefix is cut off and never read past.
        for (std::size_t length = 1; length < code.size(); ++length) {
            InstructionDecoder shorter(std::span<const uint8_t>(code.data(), length));
            EXPECT_EQ(shorter.decode(0, instruction), DecodeStatus::kTruncated) << info.mnemonic << " " << length;
            EXPECT_LE(instruction.length, length);
        }
        ++decoded;
    }
    // Keeps the loop from passing by skipping rows: a change in the number of valid opcodes must
    // be matched here.
    EXPECT_EQ(decoded, 167);
}

TEST(InstructionDecoderTest, OperandsLandInTheirFields) {
    // firstByte is the raw byte after the opcode, whatever its encoding. For pushbyte and the
    // debug kind it is the only field holding the value, so debug's name and register land in
    // operand1 and operand2.
    struct Case {
        std::vector<uint8_t> code;
        uint32_t operand1;
        uint32_t operand2;
        int32_t displacement;
        uint8_t firstByte;
    };
    const Case cases[] = {
        {{0x24, 0xFF}, 0, 0, 0, 0xFF},                        // pushbyte -1
        {{0x25, 0xFF, 0xFF, 0x03}, 0xFFFF, 0, 0, 0xFF},       // pushshort
        {{0x10, 0xFC, 0xFF, 0xFF}, 0, 0, -4, 0xFC},           // jump -4
        {{0x46, 0x05, 0x02}, 5, 2, 0, 0x05},                  // callproperty name 5, 2 arguments
        {{0xEF, 0x01, 0x07, 0x03, 0x09}, 7, 3, 0, 0x01},      // debug kind 1, name 7, register 3
        {{0x32, 0x04, 0x05}, 4, 5, 0, 0x04},                  // hasnext2 registers 4 and 5
    };
    for (const Case& c : cases) {
        InstructionDecoder decoder(c.code);
        DecodedInstruction instruction;
        ASSERT_EQ(decoder.decode(0, instruction), DecodeStatus::kOk);
        EXPECT_EQ(instruction.operand1, c.operand1);
        EXPECT_EQ(instruction.operand2, c.operand2);
        EXPECT_EQ(instruction.displacement, c.displacement);
        EXPECT_EQ(instruction.firstByte, c.firstByte);
        EXPECT_EQ(instruction.length, c.code.size());
    }
}

TEST(InstructionDecoderTest, InvalidOpcodesAndOversizedOperands) {
    DecodedInstruction instruction;
    for (uint8_t byte : {0x00, 0x33, 0x4B, 0xF5, 0xFF}) {
        // The zero bytes leave room for operands, so the status comes from the opcode and not from
        // a lack of bytes.
        const std::vector<uint8_t> code = {byte, 0, 0, 0};
        EXPECT_EQ(InstructionDecoder(code).decode(0, instruction), DecodeStatus::kInvalidOpcode);
    }
    // getlocal 2^30: over the u30 limit; the instruction is still measured whole.
    const std::vector<uint8_t> large = {0x62, 0x80, 0x80, 0x80, 0x80, 0x04};
    EXPECT_EQ(InstructionDecoder(large).decode(0, instruction), DecodeStatus::kOperandTooLarge);
    // One opcode byte and five operand bytes; the last one, 0x04, adds 4 << 28 = 2^30, one above
    // the limit.
    EXPECT_EQ(instruction.length, 6u);
    // Nothing at or after the end of the code is read.
    EXPECT_EQ(InstructionDecoder(large).decode(6, instruction), DecodeStatus::kTruncated);
}

TEST(InstructionDecoderTest, LookupSwitchCaseTableMustFitWithoutOverflow) {
    DecodedInstruction instruction;
    // default 0, highest case 1, two cases.
    const std::vector<uint8_t> whole = {0x1B, 0, 0, 0, 0x01, 3, 0, 0, 0xFE, 0xFF, 0xFF};
    InstructionDecoder decoder(whole);
    ASSERT_EQ(decoder.decode(0, instruction), DecodeStatus::kOk);
    EXPECT_EQ(instruction.caseCount(), 2u);
    EXPECT_EQ(decoder.caseDisplacement(instruction, 0), 3);
    EXPECT_EQ(decoder.caseDisplacement(instruction, 1), -2);
    // 1 opcode byte + 3 for the default + 1 for the highest index + 2 * 3 for the cases = 11.
    EXPECT_EQ(instruction.length, whole.size());
    // One case byte short.
    const std::vector<uint8_t> shortTable(whole.begin(), whole.end() - 1);
    EXPECT_EQ(InstructionDecoder(shortTable).decode(0, instruction), DecodeStatus::kTruncated);
    // A highest case index of 0xFFFFFFFF (count + 1 wraps to 0 in 32 bits, times 3 to a small
    // number in some widths) never passes as a short table.
    const std::vector<uint8_t> huge = {0x1B, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0, 0, 0};
    EXPECT_EQ(InstructionDecoder(huge).decode(0, instruction), DecodeStatus::kTruncated);
    const std::vector<uint8_t> wraps = {0x1B, 0, 0, 0, 0xD5, 0xAA, 0xD5, 0xAA, 0x05, 0, 0, 0};  // 0x55555555
    // The count is 0x55555556, and times 3 that is 0x100000002, which 32 bits would cut to 2,
    // fewer than the three bytes left. The size must therefore be compared without wrapping. The
    // index also exceeds the u30 limit, yet the status is kTruncated.
    EXPECT_EQ(InstructionDecoder(wraps).decode(0, instruction), DecodeStatus::kTruncated);
}

}  // namespace
}  // namespace vexcore
