#pragma once

// Walks the code of a method body one instruction at a time, never reading past its end.

#include <cstdint>
#include <span>

#include "tools/lsc/block/Instruction.h"

namespace lsc::block {

enum class DecodeStatus : std::uint8_t {
  Ok,
  InvalidOpcode,        // a byte that is not a valid instruction
  Truncated,            // the instruction runs past the end of the code
  CaseTableTruncated,   // lookupswitch whose case table runs past the end (cases read so far kept)
  BadOperand,           // a variable-length operand longer than 5 bytes
};

struct DecodedInstruction {
  DecodeStatus status = DecodeStatus::Ok;
  Instruction instruction;  // opcode and offset always set; operands as far as they were read
};

class InstructionDecoder {
 public:
  explicit InstructionDecoder(std::span<const std::uint8_t> code) : code_(code) {}

  [[nodiscard]] bool atEnd() const { return offset_ >= code_.size(); }
  [[nodiscard]] std::uint32_t offset() const { return offset_; }

  // Decodes the instruction at the current offset and moves past it. After a status other
  // than Ok the decoder is at the end of the code.
  [[nodiscard]] DecodedInstruction next();

 private:
  std::span<const std::uint8_t> code_;
  std::uint32_t offset_ = 0;
};

}  // namespace lsc::block
