/*
 * Turns one row list into both the Opcode enum and a 256-row constexpr table indexed by the opcode
 * byte, so the two cannot disagree on a code. A byte leads through opcodeInfo to its row, and each
 * operand kind in that row leads through operandEncoding to its form in the byte stream. The
 * static_asserts at the end walk the finished table at compile time, so a misplaced or miscounted
 * row stops the build.
 */
#pragma once

// The opcode enum and the information table, both expanded from Opcodes.def.

#include <array>
#include <cstdint>

namespace vexcore {

enum class Opcode : std::uint8_t {
#define LUMIO_OPCODE(code, identifier, mnemonic, count, mayThrow, stack, scope, flow, status, o1, o2, o3, o4) \
  identifier = code,
#include "vm/format/Opcodes.def"
};

// What an operand means; its byte encoding follows from the kind (see operandEncoding).
enum class OperandKind : std::uint8_t {
  None,
  MultinameIndex,
  StringIndex,
  IntIndex,
  UintIndex,
  DoubleIndex,
  NamespaceIndex,
  MethodIndex,
  ClassIndex,
  ExceptionIndex,
  Register,
  ArgCount,
  ElementCount,
  PropertyCount,
  SlotIndex,
  ScopeIndex,
  OuterScopeIndex,
  DispatchId,
  BranchOffset,
  SwitchCases,
  SignedByte,
  ShortImmediate,
  DebugKind,
  DebugRegister,
  LineNumber,
  DebugExtra,
};

enum class OperandEncoding : std::uint8_t { None, U30, S24, Byte, CaseTable };

enum class ControlFlow : std::uint8_t { Next, Branch, Jump, Switch, Exit };

enum class OpcodeStatus : std::uint8_t { Emittable, NeverEmitted, Internal, Disabled, Unassigned };

// Matches the o1 to o4 columns of the row macro, so a wider instruction needs another column in
// the macro as well as a larger number here.
inline constexpr int kMaxOperands = 4;

struct OpcodeInfo {
  std::uint8_t code;
  const char* mnemonic;
  std::int8_t operandCount;  // -1: not a valid instruction in a block
  bool mayThrow;
  std::int8_t stackEffect;
  std::int8_t scopeEffect;
  ControlFlow flow;
  OpcodeStatus status;
  // Unused places hold None, which the consistency check relies on when it compares the listed
  // kinds with operandCount.
  std::array<OperandKind, kMaxOperands> operands;

  [[nodiscard]] constexpr bool isValid() const { return operandCount >= 0; }
  // A Branch counts because it may not be taken; after Jump, Switch or Exit the next instruction
  // is not reached from this one.
  [[nodiscard]] constexpr bool fallsThrough() const {
    return flow == ControlFlow::Next || flow == ControlFlow::Branch;
  }
};

// Rows land in list order, not by their code, so the list must hold all 256 bytes in ascending
// order. A short list would leave zeroed rows at the end, whose code 0 fails rowsAreConsistent.
inline constexpr std::array<OpcodeInfo, 256> kOpcodeTable = {{
#define LUMIO_OPCODE(code, identifier, mnemonic, count, mayThrow, stack, scope, flow, status, o1, o2, o3, o4) \
  {code,                                                                                                   \
   mnemonic,                                                                                               \
   count,                                                                                                  \
   mayThrow != 0,                                                                                          \
   stack,                                                                                                  \
   scope,                                                                                                  \
   ControlFlow::flow,                                                                                      \
   OpcodeStatus::status,                                                                                   \
   {OperandKind::o1, OperandKind::o2, OperandKind::o3, OperandKind::o4}},
#include "vm/format/Opcodes.def"
}};

[[nodiscard]] constexpr const OpcodeInfo& opcodeInfo(Opcode opcode) {
  return kOpcodeTable[static_cast<std::uint8_t>(opcode)];
}

// Needs no bounds check, since a byte cannot exceed 255. Bytes that are no valid instruction still
// get a row, so test isValid before using operandCount.
[[nodiscard]] constexpr const OpcodeInfo& opcodeInfo(std::uint8_t byte) { return kOpcodeTable[byte]; }

[[nodiscard]] constexpr OperandEncoding operandEncoding(OperandKind kind) {
  switch (kind) {
    case OperandKind::None:
      return OperandEncoding::None;
    case OperandKind::BranchOffset:
      return OperandEncoding::S24;
    case OperandKind::SwitchCases:
      return OperandEncoding::CaseTable;
    case OperandKind::SignedByte:
    case OperandKind::DebugKind:
    case OperandKind::DebugRegister:
      return OperandEncoding::Byte;
    // A new kind becomes U30 unless it gets a case above. Register is U30, for example, while
    // DebugRegister takes a single byte.
    default:
      return OperandEncoding::U30;
  }
}

namespace opcode_table_checks {

constexpr int countWithStatus(OpcodeStatus status) {
  int count = 0;
  for (const OpcodeInfo& info : kOpcodeTable) count += info.status == status ? 1 : 0;
  return count;
}

constexpr int countValid() {
  int count = 0;
  for (const OpcodeInfo& info : kOpcodeTable) count += info.isValid() ? 1 : 0;
  return count;
}

// Every row sits at the index of its own byte, and the listed operands match the count.
constexpr bool rowsAreConsistent() {
  for (std::size_t i = 0; i < kOpcodeTable.size(); ++i) {
    const OpcodeInfo& info = kOpcodeTable[i];
    if (info.code != i) return false;
    int listed = 0;
    for (OperandKind kind : info.operands) listed += kind == OperandKind::None ? 0 : 1;
    // A row with count 2 must list two kinds and two None; an invalid row, with count -1, must
    // list none.
    if (listed != (info.isValid() ? info.operandCount : 0)) return false;
    if (!info.isValid() && (info.status == OpcodeStatus::Emittable || info.status == OpcodeStatus::NeverEmitted))
      return false;
  }
  return true;
}

}  // namespace opcode_table_checks

static_assert(opcode_table_checks::rowsAreConsistent());
// Equals the Emittable and NeverEmitted counts below, 166 + 1. As rowsAreConsistent makes all of
// those valid, no row of another status can be.
static_assert(opcode_table_checks::countValid() == 167);
static_assert(opcode_table_checks::countWithStatus(OpcodeStatus::Emittable) == 166);
static_assert(opcode_table_checks::countWithStatus(OpcodeStatus::NeverEmitted) == 1);
static_assert(opcode_table_checks::countWithStatus(OpcodeStatus::Internal) == 8);
static_assert(opcode_table_checks::countWithStatus(OpcodeStatus::Disabled) == 7);
// The five status counts add up to 256. Turning an Unassigned byte into an Emittable one changes
// three numbers: 74 to 73, 166 to 167, and the valid count from 167 to 168.
static_assert(opcode_table_checks::countWithStatus(OpcodeStatus::Unassigned) == 74);

}  // namespace vexcore
