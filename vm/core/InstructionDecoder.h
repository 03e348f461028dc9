#pragma once

#include <cstdint>
#include <span>

#include "vm/format/Opcode.h"

namespace vexcore {

enum class DecodeStatus : uint8_t {
    kOk,
    kInvalidOpcode,    // a byte whose table row is not a valid instruction in a block
    kTruncated,        // the instruction (or lookupswitch's case table) runs past the end of the code
    kOperandTooLarge,  // a variable-length operand at or above 2^30 (pushshort's immediate excepted)
};

// One instruction of a method body as the interpreter, the verifier and the traces read it.
struct DecodedInstruction {
    Opcode opcode = Opcode::Nop;
    uint32_t offset = 0;  // of the opcode byte in the code
    // Bytes of the whole instruction, lookupswitch's case table included; for an instruction that
    // could not be decoded whole, the bytes read before the failure.
    uint32_t length = 0;
    // The first u30 operand; debug: its name index.
    uint32_t operand1 = 0;
    // The second u30 operand; lookupswitch: its highest case index; debug: its register byte.
    uint32_t operand2 = 0;
    // Debug's last u30.
    uint32_t operand3 = 0;
    // Branches: the s24 displacement from the end of the instruction; lookupswitch: the default
    // displacement from the lookupswitch opcode itself.
    int32_t displacement = 0;
    // The byte right after the opcode, when there is one: pushbyte's value, debug's kind, and the
    // first byte of any other operand.
    uint8_t firstByte = 0;
    // Lookupswitch: the code offset of the first case displacement.
    uint32_t caseTableOffset = 0;

    [[nodiscard]] const OpcodeInfo& info() const { return opcodeInfo(opcode); }
    [[nodiscard]] uint32_t nextOffset() const { return offset + length; }
    // Branch target: the offset of the next instruction plus the displacement (may lie outside the code).
    [[nodiscard]] int64_t branchTarget() const { return int64_t{nextOffset()} + displacement; }
    // Lookupswitch: the number of case displacements after the default one.
    [[nodiscard]] uint64_t caseCount() const { return uint64_t{operand2} + 1; }
};

// Decodes single instructions of a method's code; never reads outside the code it is given.
class InstructionDecoder {
public:
    explicit InstructionDecoder(std::span<const uint8_t> code) : code_(code) {}

    [[nodiscard]] std::span<const uint8_t> code() const { return code_; }

    // Decodes the instruction at offset into out (opcode and offset are always set).
    [[nodiscard]] DecodeStatus decode(uint32_t offset, DecodedInstruction& out) const;

    // Case displacement i (0 <= i < caseCount) of a lookupswitch decoded whole, from the lookupswitch
    // opcode.
    [[nodiscard]] int32_t caseDisplacement(const DecodedInstruction& instruction, uint32_t index) const;

    // Whether opcode's branch operand is an s24 displacement (the conditional branches, jump and
    // lookupswitch's default).
    [[nodiscard]] static constexpr bool hasDisplacement(Opcode opcode) {
        const auto code = static_cast<uint8_t>(opcode);
        return code >= 0x0C && code <= 0x1B;
    }

private:
    std::span<const uint8_t> code_;
};

}  // namespace vexcore
