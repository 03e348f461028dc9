#pragma once

// One decoded instruction of a method body.

#include <array>
#include <cstdint>
#include <vector>

#include "vm/format/Opcode.h"

namespace lsc::block {

struct Instruction {
  std::uint32_t offset = 0;  // of the opcode byte in the code
  std::uint32_t length = 0;  // bytes, opcode included
  vexcore::Opcode opcode = vexcore::Opcode::Nop;
  // Operand values in table order: u30 values, s24 offsets (sign-extended), raw bytes
  // (SignedByte sign-extended). For lookupswitch: the default offset, then the highest
  // case index; the case offsets are in caseOffsets.
  std::array<std::int64_t, vexcore::kMaxOperands> operands{};
  std::vector<std::int32_t> caseOffsets;

  [[nodiscard]] const vexcore::OpcodeInfo& info() const { return vexcore::opcodeInfo(opcode); }
};

}  // namespace lsc::block
