#pragma once

#include <cstdint>

#include "vm/format/Opcode.h"

namespace vexcore {

// The interpreter's own copy of a method's code, made when the method is prepared where the verifier
// proved the operand types of an instruction the interpreter runs faster knowing them: the copy has
// the original's layout byte for byte (every offset, branch and handler range stays), with such an
// instruction's opcode byte replaced by one of the forms below, which no block may hold (the codes
// are unassigned in the instruction set). Each form keeps its original's operands and, when its
// operands are not what it expects at run time, runs the original's code on them.
//
// The element access forms replace a getproperty or setproperty of a run-time name alone (`v[i]`)
// whose receiver the verifier typed as Vector.<int> or Vector.<Number> and whose key as int. The
// register forms replace a getlocal or setlocal whose register operand is one byte (below 128),
// decided from the code alone: the byte is the register, and a getlocal followed by another such
// getlocal pushes both (the second still runs alone when a branch lands on it); a getlocal followed
// by getlocal0 to getlocal3 is left as it is, whose own code pushes both. The boxed arithmetic forms
// replace an add, subtract, multiply or divide of two values the verifier typed as Number whose
// result the method keeps in its stack slot's box (see FrameNumberBoxes): two doubles make the
// result there at once, without asking the box facts. The length read forms replace a getproperty
// of a complete name that the verifier found bound to the native length getter of the receiver's
// type, a vector or String: a vector (which keeps its elements in place) or a string on top answers
// its length at once.
enum class SpecialisedOpcode : uint8_t {
    kGetIntVectorElement = 0x7C,
    kSetIntVectorElement = 0x7D,
    kGetNumberVectorElement = 0x7E,
    kSetNumberVectorElement = 0x7F,
    kGetLocalByte = 0x8A,
    kGetLocalBytePair = 0x8B,
    kSetLocalByte = 0x8C,
    kAddNumbersBoxed = 0x98,
    kSubtractNumbersBoxed = 0x99,
    kMultiplyNumbersBoxed = 0x9A,
    kDivideNumbersBoxed = 0x9B,
    kGetVectorLength = 0xB5,
    kGetStringLength = 0xB6,
};

// Each form takes a code that no block holds.
constexpr bool takesUnassignedCode(SpecialisedOpcode form) {
    return opcodeInfo(static_cast<uint8_t>(form)).status == OpcodeStatus::Unassigned;
}
static_assert(takesUnassignedCode(SpecialisedOpcode::kGetIntVectorElement) &&
              takesUnassignedCode(SpecialisedOpcode::kSetIntVectorElement) &&
              takesUnassignedCode(SpecialisedOpcode::kGetNumberVectorElement) &&
              takesUnassignedCode(SpecialisedOpcode::kSetNumberVectorElement) &&
              takesUnassignedCode(SpecialisedOpcode::kGetLocalByte) &&
              takesUnassignedCode(SpecialisedOpcode::kGetLocalBytePair) &&
              takesUnassignedCode(SpecialisedOpcode::kSetLocalByte) &&
              takesUnassignedCode(SpecialisedOpcode::kAddNumbersBoxed) &&
              takesUnassignedCode(SpecialisedOpcode::kSubtractNumbersBoxed) &&
              takesUnassignedCode(SpecialisedOpcode::kMultiplyNumbersBoxed) &&
              takesUnassignedCode(SpecialisedOpcode::kDivideNumbersBoxed) &&
              takesUnassignedCode(SpecialisedOpcode::kGetVectorLength) &&
              takesUnassignedCode(SpecialisedOpcode::kGetStringLength));

}  // namespace vexcore
