#pragma once

// How instruction listings (the VM's instruction trace and the compiler's disassembler) show an
// instruction's operands, derived from the opcode table's flow and operand kinds so that both
// listings and the table agree on which operands name pool entries.

#include <cstdint>

#include "vm/format/Opcode.h"

namespace vexcore {

enum class OperandDisplay : std::uint8_t {
  kNumbers,       // each operand as its number
  kBranchTarget,  // the code offset the branch reaches
  kSwitch,        // lookupswitch: the default and case targets
  kName,          // a pool name
  kNameAndCount,  // a pool name and an argument count
  kMethod,        // a pool method (and, for callstatic, the argument count)
  kClass,         // a pool class
  kSignedByte,    // the signed immediate byte
  kConstant,      // a pool int, uint, double or namespace
  kString,        // a pool string
};

// Instructions whose pool-index operand the listings show as the bare index rather than the entry
// it names; the listing format (and every dump and trace written in it) keeps them so.
[[nodiscard]] constexpr bool showsBarePoolIndex(Opcode opcode) {
  return opcode == Opcode::GetLex || opcode == Opcode::GetDescendants || opcode == Opcode::ConstructProp ||
         opcode == Opcode::Dxns;
}

[[nodiscard]] constexpr OperandDisplay operandDisplay(Opcode opcode) {
  const OpcodeInfo& info = opcodeInfo(opcode);
  if (info.flow == ControlFlow::Switch) return OperandDisplay::kSwitch;
  if (info.flow == ControlFlow::Branch || info.flow == ControlFlow::Jump) return OperandDisplay::kBranchTarget;
  if (showsBarePoolIndex(opcode)) return OperandDisplay::kNumbers;
  switch (info.operands[0]) {
    case OperandKind::MultinameIndex:
      return info.operands[1] == OperandKind::ArgCount ? OperandDisplay::kNameAndCount : OperandDisplay::kName;
    case OperandKind::MethodIndex: return OperandDisplay::kMethod;
    case OperandKind::ClassIndex: return OperandDisplay::kClass;
    case OperandKind::SignedByte: return OperandDisplay::kSignedByte;
    case OperandKind::IntIndex:
    case OperandKind::UintIndex:
    case OperandKind::DoubleIndex:
    case OperandKind::NamespaceIndex: return OperandDisplay::kConstant;
    case OperandKind::StringIndex: return OperandDisplay::kString;
    default: return OperandDisplay::kNumbers;
  }
}

// The listings' forms pinned: a row whose operand kinds change moves its instruction to another form.
static_assert(operandDisplay(Opcode::GetProperty) == OperandDisplay::kName);
static_assert(operandDisplay(Opcode::CallPropVoid) == OperandDisplay::kNameAndCount);
static_assert(operandDisplay(Opcode::CallStatic) == OperandDisplay::kMethod);
static_assert(operandDisplay(Opcode::PushDouble) == OperandDisplay::kConstant);
static_assert(operandDisplay(Opcode::DebugFile) == OperandDisplay::kString);
static_assert(operandDisplay(Opcode::LookupSwitch) == OperandDisplay::kSwitch);
static_assert(operandDisplay(Opcode::IfStrictNe) == OperandDisplay::kBranchTarget);
static_assert(operandDisplay(Opcode::GetLex) == OperandDisplay::kNumbers);

}  // namespace vexcore
