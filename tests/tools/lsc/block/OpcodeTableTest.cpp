/*
 * Pins the facts of the instruction table that decoding and stack accounting rest on. One test
 * compares whole rows for a sample of valid codes, a second covers codes that are not valid
 * instructions, and a third covers operand kinds, byte encodings, control flow and scope effects.
 * The tests share no state and only read the table through opcodeInfo, either by raw byte or by
 * enumerator.
 */
#include <gtest/gtest.h>

#include <string>

#include "vm/format/Opcode.h"

namespace {

using vexcore::ControlFlow;
using vexcore::Opcode;
using vexcore::OpcodeStatus;
using vexcore::OperandKind;

struct Row {
  int code;
  const char* mnemonic;
  int operandCount;
  bool mayThrow;
  // Holds only the fixed part of the effect; pops that depend on an operand are left out. The row
  // for call has -1 because it pops a function and a receiver and pushes one result, whatever its
  // argument count.
  int stackEffect;
};

TEST(OpcodeTableTest, SpotChecksOfTheInstructionTable) {
  const Row rows[] = {
      {0x01, "bkpt", 0, false, 0},          {0x03, "throw", 0, true, -1},
      {0x08, "kill", 1, false, 0},          {0x10, "jump", 1, false, 0},
      {0x11, "iftrue", 1, false, -1},       {0x19, "ifstricteq", 1, false, -2},
      {0x1B, "lookupswitch", 2, false, -1}, {0x24, "pushbyte", 1, false, 1},
      {0x32, "hasnext2", 2, true, 1},       {0x41, "call", 1, true, -1},
      {0x43, "callmethod", 2, true, 0},     {0x46, "callproperty", 2, true, 0},
      {0x4F, "callpropvoid", 2, true, -1},  {0x55, "newobject", 1, true, 1},
      {0x61, "setproperty", 1, true, -2},   {0x65, "getscopeobject", 1, false, 1},
      {0x6F, "setglobalslot", 1, true, -1}, {0x87, "astypelate", 0, true, -1},
      {0x95, "typeof", 0, false, 0},        {0xB4, "in", 0, true, -1},
      {0xC7, "multiply_i", 0, true, -1},    {0xD7, "setlocal3", 0, false, -1},
      {0xEF, "debug", 4, true, 0},          {0xF2, "bkptline", 1, false, 0},
      {0xF3, "timestamp", 0, false, 0},
  };
  for (const Row& row : rows) {
    const vexcore::OpcodeInfo& info = vexcore::opcodeInfo(static_cast<std::uint8_t>(row.code));
    // Names the row in a failure message, since all rows share the expectations in this loop.
    SCOPED_TRACE(row.mnemonic);
    EXPECT_STREQ(info.mnemonic, row.mnemonic);
    EXPECT_EQ(info.operandCount, row.operandCount);
    EXPECT_EQ(info.mayThrow, row.mayThrow);
    EXPECT_EQ(info.stackEffect, row.stackEffect);
  }
}

TEST(OpcodeTableTest, CodesWithoutAnInstructionAreNamedAndMarked) {
  struct Invalid {
    int code;
    const char* mnemonic;
    OpcodeStatus status;
    bool mayThrow;
  };
  // An unassigned code is named by its own hex value, while internal and disabled codes have a
  // word as their name. An invalid code can still be marked as throwing, as the 0xF5 row shows.
  const Invalid rows[] = {
      {0x00, "0x00", OpcodeStatus::Unassigned, false},
      {0x3F, "0x3F", OpcodeStatus::Unassigned, false},
      {0xFF, "0xFF", OpcodeStatus::Unassigned, false},
      {0x33, "lix8", OpcodeStatus::Internal, false},
      {0x5B, "findpropglobalstrict", OpcodeStatus::Internal, false},
      {0xF5, "restarg", OpcodeStatus::Internal, true},
      {0x22, "DISABLED_pushfloat", OpcodeStatus::Disabled, false},
      {0x7B, "DISABLED_convert_f4", OpcodeStatus::Disabled, false},
  };
  for (const Invalid& row : rows) {
    const vexcore::OpcodeInfo& info = vexcore::opcodeInfo(static_cast<std::uint8_t>(row.code));
    SCOPED_TRACE(row.mnemonic);
    EXPECT_STREQ(info.mnemonic, row.mnemonic);
    // The count of -1 keeps these codes apart from real instructions without operands, such as
    // throw, whose count is 0.
    EXPECT_EQ(info.operandCount, -1);
    EXPECT_FALSE(info.isValid());
    EXPECT_EQ(info.status, row.status);
    EXPECT_EQ(info.mayThrow, row.mayThrow);
  }
  // The first test expects a full row for this code, yet its status is not Emittable, so a valid
  // description alone does not mean that the instruction may be written.
  EXPECT_EQ(vexcore::opcodeInfo(Opcode::CallMethod).status, OpcodeStatus::NeverEmitted);
}

TEST(OpcodeTableTest, OperandEncodingsAndFlow) {
  const auto& lookupswitch = vexcore::opcodeInfo(Opcode::LookupSwitch);
  EXPECT_EQ(lookupswitch.operands[0], OperandKind::BranchOffset);
  // The variable-length case list counts as one operand, which is why the first test expects two
  // for this instruction.
  EXPECT_EQ(lookupswitch.operands[1], OperandKind::SwitchCases);
  EXPECT_EQ(lookupswitch.flow, ControlFlow::Switch);

  const auto& debug = vexcore::opcodeInfo(Opcode::Debug);
  // Widths alternate between one byte and a variable-length number. A wrong width here would move
  // the start of the instructions that follow a debug.
  EXPECT_EQ(vexcore::operandEncoding(debug.operands[0]), vexcore::OperandEncoding::Byte);
  EXPECT_EQ(vexcore::operandEncoding(debug.operands[1]), vexcore::OperandEncoding::U30);
  EXPECT_EQ(vexcore::operandEncoding(debug.operands[2]), vexcore::OperandEncoding::Byte);
  EXPECT_EQ(vexcore::operandEncoding(debug.operands[3]), vexcore::OperandEncoding::U30);

  EXPECT_EQ(vexcore::opcodeInfo(Opcode::CallProperty).operands[0], OperandKind::MultinameIndex);
  EXPECT_EQ(vexcore::opcodeInfo(Opcode::CallProperty).operands[1], OperandKind::ArgCount);
  EXPECT_EQ(vexcore::opcodeInfo(Opcode::NewObject).operands[0], OperandKind::PropertyCount);
  EXPECT_EQ(vexcore::opcodeInfo(Opcode::PushByte).operands[0], OperandKind::SignedByte);

  // Every branch from ifnlt to ifstrictne takes one s24; only jump never falls through.
  for (int code = 0x0C; code <= 0x1A; ++code) {
    const auto& info = vexcore::opcodeInfo(static_cast<std::uint8_t>(code));
    EXPECT_EQ(info.operands[0], OperandKind::BranchOffset) << info.mnemonic;
    EXPECT_EQ(info.flow, code == 0x10 ? ControlFlow::Jump : ControlFlow::Branch) << info.mnemonic;
  }
  EXPECT_EQ(vexcore::opcodeInfo(Opcode::ReturnValue).flow, ControlFlow::Exit);
  EXPECT_EQ(vexcore::opcodeInfo(Opcode::PushScope).scopeEffect, 1);
  EXPECT_EQ(vexcore::opcodeInfo(Opcode::PushWith).scopeEffect, 1);
  EXPECT_EQ(vexcore::opcodeInfo(Opcode::PopScope).scopeEffect, -1);
}

}  // namespace
