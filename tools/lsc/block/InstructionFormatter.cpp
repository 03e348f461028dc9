/*
 * Turns a decoded instruction into one line of trace text. format() picks the path by decode
 * status: whole instructions go to formatWhole(), cut case tables to lookupSwitch(), and the other
 * failures give the mnemonic with a reason. formatWhole() then chooses by the display class of the
 * opcode and looks indices up in the block, the name formatter or the method names. The block is
 * held by reference and must outlive the formatter.
 */
#include "tools/lsc/block/InstructionFormatter.h"

#include "tools/lsc/block/NumberText.h"
#include "vm/format/OperandDisplay.h"

namespace lsc::block {

using vexcore::Opcode;
using vexcore::OperandDisplay;

namespace {

std::string number(std::int64_t value) { return std::to_string(value); }

}  // namespace

std::string InstructionFormatter::format(const DecodedInstruction& decoded) const {
  const Instruction& instruction = decoded.instruction;
  // info() is called before the status is looked at, so it has to give a mnemonic for invalid
  // opcodes too.
  const std::string mnemonic = instruction.info().mnemonic;
  switch (decoded.status) {
    case DecodeStatus::Ok:
      return formatWhole(instruction);
    case DecodeStatus::CaseTableTruncated:
      // The case offsets read before the cut are still printed, since the decoder keeps them.
      return lookupSwitch(instruction, true);
    case DecodeStatus::InvalidOpcode:
      return mnemonic + " (not a valid instruction)";
    case DecodeStatus::Truncated:
      return mnemonic + " (runs past the end of the code)";
    case DecodeStatus::BadOperand:
      return mnemonic + " (operand longer than 5 bytes)";
  }
  // Reached only by a status value outside the enumerators; the switch has no default.
  return mnemonic;
}

std::string InstructionFormatter::formatWhole(const Instruction& instruction) const {
  const vexcore::OpcodeInfo& info = instruction.info();
  const std::string mnemonic = info.mnemonic;
  const auto& operands = instruction.operands;
  switch (vexcore::operandDisplay(instruction.opcode)) {
    case OperandDisplay::kName:
      return mnemonic + " " + names_.multiname(static_cast<std::uint32_t>(operands[0]));
    case OperandDisplay::kNameAndCount:
      return mnemonic + " " + names_.multiname(static_cast<std::uint32_t>(operands[0])) + " " + number(operands[1]);
    case OperandDisplay::kMethod:
      return method(instruction);
    case OperandDisplay::kClass:
      // Nothing at all is written for a class index out of range.
      if (static_cast<std::uint64_t>(operands[0]) >= block_.classes.size()) return "";
      // The name comes from the instance entry with the same index as the class, with "$"
      // appended.
      return mnemonic + " " + methods_.classTraitsName(static_cast<std::uint32_t>(operands[0]));
    case OperandDisplay::kSwitch:
      return lookupSwitch(instruction, false);
    case OperandDisplay::kSignedByte:
      return mnemonic + " " + number(operands[0]);
    case OperandDisplay::kConstant:
      return constant(instruction);
    case OperandDisplay::kString: {
      const auto index = static_cast<std::uint64_t>(operands[0]);
      // Index 0 is refused although the pool may have an entry there. With three strings, only
      // indices 1 and 2 are printed as text.
      if (index == 0 || index >= block_.pools.strings.size()) return mnemonic + " invalid string index=" + number(operands[0]);
      return mnemonic + " \"" + block_.pools.strings[index] + "\"";
    }
    case OperandDisplay::kBranchTarget:
      // Branch targets count from the end of the branch instruction.
      return mnemonic + " " + number(instruction.offset + instruction.length + operands[0]);
    case OperandDisplay::kNumbers:
      break;
  }
  // Operands without a special display are printed as plain numbers. Counts other than 1 and 2
  // print the mnemonic alone.
  switch (info.operandCount) {
    case 1:
      return mnemonic + " " + number(operands[0]);
    case 2:
      return mnemonic + " " + number(operands[0]) + " " + number(operands[1]);
    default:
      return mnemonic;
  }
}

// Works in two passes over the opcode: the first finds the size of the pool it reads, the second
// fetches the value once the index is known to be in range. Opcodes other than the three number
// pushes are treated as namespace constants, so a new constant opcode needs a case in both
// switches.
std::string InstructionFormatter::constant(const Instruction& instruction) const {
  const std::string mnemonic = instruction.info().mnemonic;
  const auto index = static_cast<std::uint64_t>(instruction.operands[0]);
  const auto& pools = block_.pools;
  std::size_t count = 0;
  switch (instruction.opcode) {
    case Opcode::PushInt:
      count = pools.ints.size();
      break;
    case Opcode::PushUint:
      count = pools.uints.size();
      break;
    case Opcode::PushDouble:
      count = pools.doubles.size();
      break;
    default:
      count = pools.namespaces.size();
      break;
  }
  // An empty pool has count 0 and so refuses every index. A pool of three entries accepts 1 and 2.
  if (index == 0 || index >= count) {
    // The label for doubles is spelled with an underscore, unlike the others; text that is
    // compared with traces depends on this difference.
    const char* label = instruction.opcode == Opcode::PushDouble ? " invalid_index=" : " invalid index=";
    return mnemonic + label + std::to_string(index);
  }
  switch (instruction.opcode) {
    case Opcode::PushInt:
      return mnemonic + " " + std::to_string(pools.ints[index]);
    case Opcode::PushUint:
      return mnemonic + " " + std::to_string(pools.uints[index]);
    case Opcode::PushDouble:
      return mnemonic + " " + numberText(pools.doubles[index]);
    default:
      return mnemonic + " " + names_.namespaceUri(static_cast<std::uint32_t>(index));
  }
}

// Unlike pool constants, method index 0 is valid here. An index out of range is still printed,
// marked "invalid" and without a name, while a static call to method 7 with two arguments reads
// "method_id=7 argc=2" followed by the display name.
std::string InstructionFormatter::method(const Instruction& instruction) const {
  const auto index = static_cast<std::uint64_t>(instruction.operands[0]);
  const bool valid = index < block_.methods.size();
  std::string text = instruction.info().mnemonic;
  if (!valid) text += " invalid";
  text += " method_id=" + std::to_string(index);
  if (instruction.opcode == Opcode::CallStatic) text += " argc=" + number(instruction.operands[1]);
  if (valid) text += " " + methods_.name(static_cast<std::uint32_t>(index));
  return text;
}

std::string InstructionFormatter::lookupSwitch(const Instruction& instruction, bool truncated) const {
  // Switch targets count from the lookupswitch opcode itself.
  const std::int64_t base = instruction.offset;
  // Operand 0 is the default offset and operand 1 the highest case number, which is one less than
  // the number of offsets in a complete table. With the opcode at 20, a default offset of 30 gives
  // "default:50".
  std::string text = std::string(instruction.info().mnemonic) + " default:" + number(base + instruction.operands[0]) +
                     " maxcase:" + number(instruction.operands[1] & 0x3FFFFFF);
  // The base is a signed 64-bit value, so backward offsets work: with the opcode at 20, offsets 12
  // and -8 print 32 and 12.
  for (std::int32_t offset : instruction.caseOffsets) text += " " + number(base + offset);
  if (truncated) text += " invalid";
  return text;
}

}  // namespace lsc::block
