/*
 * Decodes bytecode one instruction per call to next(), starting at a stored offset. The operand
 * kinds listed for the opcode decide how many bytes are read and how they are widened. The exits
 * inside the try block and its catch go through one lambda, which records status and length and
 * moves the offset. A failure moves the offset to the end of the code, so a loop on atEnd() stops
 * after the first bad instruction.
 */
#include "tools/lsc/block/InstructionDecoder.h"

#include "tools/lsc/block/BlockFormatError.h"
#include "tools/lsc/block/ByteReader.h"

namespace lsc::block {

using vexcore::OperandEncoding;
using vexcore::OperandKind;

DecodedInstruction InstructionDecoder::next() {
  DecodedInstruction decoded;
  Instruction& instruction = decoded.instruction;
  instruction.offset = offset_;
  ByteReader reader(code_.subspan(offset_));
  const auto finish = [&](DecodeStatus status) {
    decoded.status = status;
    offset_ = status == DecodeStatus::Ok ? offset_ + static_cast<std::uint32_t>(reader.position())
                                         : static_cast<std::uint32_t>(code_.size());
    instruction.length = static_cast<std::uint32_t>(reader.position());
    return decoded;
  };
  try {
    instruction.opcode = static_cast<vexcore::Opcode>(reader.u8());
    const vexcore::OpcodeInfo& info = instruction.info();
    if (!info.isValid()) return finish(DecodeStatus::InvalidOpcode);
    for (int i = 0; i < info.operandCount; ++i) {
      const OperandKind kind = info.operands[i];
      switch (vexcore::operandEncoding(kind)) {
        case OperandEncoding::Byte: {
          const std::uint8_t byte = reader.u8();
          // The byte 0xFE becomes -2 for a SignedByte operand and 254 for another byte kind.
          instruction.operands[i] = kind == OperandKind::SignedByte ? static_cast<std::int8_t>(byte) : byte;
          break;
        }
        case OperandEncoding::S24:
          instruction.operands[i] = reader.s24();
          break;
        case OperandEncoding::U30:
          instruction.operands[i] = reader.u32();
          break;
        case OperandEncoding::CaseTable: {
          const std::uint32_t highestCase = reader.u32();
          instruction.operands[i] = highestCase;
          // highestCase + 1 offsets follow; read them while whole ones remain.
          for (std::uint64_t c = 0; c <= highestCase; ++c) {
            // Checking before the read keeps the offsets already collected and reports a cut table
            // apart from other truncation.
            if (reader.remaining() < 3) return finish(DecodeStatus::CaseTableTruncated);
            instruction.caseOffsets.push_back(reader.s24());
          }
          break;
        }
        case OperandEncoding::None:
          break;
      }
    }
    return finish(DecodeStatus::Ok);
  } catch (const BlockFormatError& failure) {
    return finish(failure.error().reason == BlockErrorReason::U30TooLong ? DecodeStatus::BadOperand
                                                                         : DecodeStatus::Truncated);
  }
}

}  // namespace lsc::block
