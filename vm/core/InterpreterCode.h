#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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
//
// The slot forms replace a getproperty or setproperty of a complete name that the verifier bound to a
// declared slot of the receiver's class (Number, int or object storage; a variable for a write, and
// for an object slot a value the verifier typed as the slot's class or a subclass of it): the slot
// lies at the same place in every instance of the class and of its subclasses, and its byte offset is
// in the slot table that follows the code in the copy (see slotSiteOffset). A null receiver, and a
// written value the slot would have to convert, take the original's code. A Number slot read whose
// result the method keeps in its stack slot's box (see FrameNumberBoxes) takes the boxed read form,
// which puts the double there without asking the box facts; so does a Vector.<Number> element read's
// boxed form.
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
    kGetNumberSlot = 0x9C,
    kSetNumberSlot = 0x9D,
    kGetIntSlot = 0x9E,
    kSetIntSlot = 0x9F,
    kGetObjectSlot = 0x8D,
    kSetObjectSlot = 0x8E,
    kGetNumberSlotBoxed = 0x8F,
    kGetNumberVectorElementBoxed = 0xB7,
};

// The slot table of a copy of codeLength code bytes: codeLength bytes after the code, where the byte
// offset of a slot form's slot lies as 16 bits (unaligned) at the distance codeLength from the form's
// operands. Every slot form is two bytes or more, so no two offsets overlap, and another instruction
// follows it (a verified body never falls off its end), so the table ends within codeLength bytes.
constexpr std::size_t interpreterCodeBytes(std::size_t codeLength, bool withSlotTable) {
    return withSlotTable ? 2 * codeLength : codeLength;
}
[[gnu::always_inline]] inline uint32_t slotSiteOffset(const uint8_t* operands, uint32_t codeLength) {
    uint16_t offset;
    std::memcpy(&offset, operands + codeLength, sizeof offset);
    return offset;
}
inline void setSlotSiteOffset(uint8_t* code, uint32_t codeLength, uint32_t pc, uint16_t offset) {
    std::memcpy(code + codeLength + pc + 1, &offset, sizeof offset);
}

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
              takesUnassignedCode(SpecialisedOpcode::kGetStringLength) &&
              takesUnassignedCode(SpecialisedOpcode::kGetNumberSlot) &&
              takesUnassignedCode(SpecialisedOpcode::kSetNumberSlot) &&
              takesUnassignedCode(SpecialisedOpcode::kGetIntSlot) &&
              takesUnassignedCode(SpecialisedOpcode::kSetIntSlot) &&
              takesUnassignedCode(SpecialisedOpcode::kGetObjectSlot) &&
              takesUnassignedCode(SpecialisedOpcode::kSetObjectSlot) &&
              takesUnassignedCode(SpecialisedOpcode::kGetNumberSlotBoxed) &&
              takesUnassignedCode(SpecialisedOpcode::kGetNumberVectorElementBoxed));

}  // namespace vexcore
