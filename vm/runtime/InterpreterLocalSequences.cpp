#include "vm/runtime/InterpreterLocalSequences.h"

#include <initializer_list>
#include <optional>

#include "vm/core/InstructionDecoder.h"
#include "vm/format/Opcode.h"

namespace vexcore {

namespace {

using Operands = LocalSequenceOperands;

// The instruction at offset, when it decodes within code.
std::optional<DecodedInstruction> instructionAt(std::span<const uint8_t> code, uint32_t offset) {
    DecodedInstruction instruction;
    if (offset >= code.size() || InstructionDecoder(code).decode(offset, instruction) != DecodeStatus::kOk) {
        return std::nullopt;
    }
    return instruction;
}

// The register of a getlocal0-3 or one-byte getlocal (a setlocal0-3 or one-byte setlocal: the one it
// writes), or kNoRegister.
uint8_t registerOperand(const DecodedInstruction& instruction, Opcode shortFirst, Opcode general) {
    const auto opcode = static_cast<uint8_t>(instruction.opcode);
    const auto first = static_cast<uint8_t>(shortFirst);
    if (opcode >= first && opcode < first + 4) return static_cast<uint8_t>(opcode - first);
    if (instruction.opcode == general && instruction.length == 2) return instruction.firstByte;
    return Operands::kNoRegister;
}
uint8_t readRegister(const DecodedInstruction& instruction) {
    return registerOperand(instruction, Opcode::GetLocal0, Opcode::GetLocal);
}
uint8_t writtenRegister(const DecodedInstruction& instruction) {
    return registerOperand(instruction, Opcode::SetLocal0, Opcode::SetLocal);
}

bool isForm(uint8_t chosen, SpecialisedOpcode form) { return chosen == static_cast<uint8_t>(form); }

// Where a sequence that starts with first goes on: at offset (see LocalSequenceOperands).
void continueAt(const DecodedInstruction& first, uint32_t offset, Operands& operands) {
    const uint8_t firstRead = first.length == 2 ? Operands::kTwoByteFirstRead : 0;
    // (The continuation counts from the form's operands, one byte past the sequence's start.)
    operands.continuation = static_cast<uint8_t>(firstRead | (offset - first.offset - 1));
}

// The end of an optional coerce_i at offset.
uint32_t pastCoerceToInt(std::span<const uint8_t> code, uint32_t offset) {
    const std::optional<DecodedInstruction> coerce = instructionAt(code, offset);
    return coerce && coerce->opcode == Opcode::CoerceI ? coerce->nextOffset() : offset;
}

// Past an int element read's optional coerce_i and setlocal after it at offset, whose register goes in
// operands.third.
uint32_t pastElementStore(std::span<const uint8_t> code, uint32_t offset, Operands& operands) {
    const uint32_t end = pastCoerceToInt(code, offset);
    const std::optional<DecodedInstruction> store = instructionAt(code, end);
    if (!store || writtenRegister(*store) == Operands::kNoRegister) return end;
    operands.third = writtenRegister(*store);
    return store->nextOffset();
}

// Past the reads of the registers at offset, when they are those of registers in order; 0 otherwise.
uint32_t pastReads(std::span<const uint8_t> code, uint32_t offset, std::initializer_list<uint8_t> registers) {
    for (const uint8_t expected : registers) {
        const std::optional<DecodedInstruction> read = instructionAt(code, offset);
        if (!read || readRegister(*read) != expected) return 0;
        offset = read->nextOffset();
    }
    return offset;
}

// Past the int element write at offset (forms: its form), or 0.
uint32_t pastIntElementWrite(std::span<const uint8_t> code, std::span<const uint8_t> forms, uint32_t offset) {
    const std::optional<DecodedInstruction> write = instructionAt(code, offset);
    return write && isForm(forms[write->offset], SpecialisedOpcode::kSetIntVectorElement) ? write->nextOffset() : 0;
}

// Past a swap's two writes at offset, after the int element read of the vector register
// operands.first at the key register operands.second into the register operands.third (v[j]
// copied to v[i], then the register written at j), with j in operands.fourth; 0 when they are not
// there. The register read into is none of the others, which the swap reads only once.
uint32_t pastSwapWrites(std::span<const uint8_t> code, std::span<const uint8_t> forms, uint32_t offset,
                        Operands& operands) {
    const uint8_t vector = operands.first;
    const uint8_t held = operands.third;
    if (held == Operands::kNoRegister || held == vector || held == operands.second) return 0;
    const uint32_t sourceKeyAt = pastReads(code, offset, {vector, operands.second, vector});
    const std::optional<DecodedInstruction> sourceKey =
        sourceKeyAt != 0 ? instructionAt(code, sourceKeyAt) : std::nullopt;
    const uint8_t otherKey = sourceKey ? readRegister(*sourceKey) : Operands::kNoRegister;
    if (otherKey == Operands::kNoRegister || otherKey == held) return 0;
    const std::optional<DecodedInstruction> read = instructionAt(code, sourceKey->nextOffset());
    if (!read || !isForm(forms[read->offset], SpecialisedOpcode::kGetIntVectorElement)) return 0;
    const uint32_t copied = pastIntElementWrite(code, forms, read->nextOffset());
    const uint32_t heldWriteAt = copied != 0 ? pastReads(code, copied, {vector, otherKey, held}) : 0;
    const uint32_t end = heldWriteAt != 0 ? pastIntElementWrite(code, forms, heldWriteAt) : 0;
    if (end != 0) operands.fourth = otherKey;
    return end;
}

// The form of a sequence that starts with the reads first and second (0: none), with its operands:
// operands.third and sequence.operandBytes are set where the form reads them.
uint8_t twoReadsForm(std::span<const uint8_t> code, std::span<const uint8_t> forms,
                     std::span<const uint8_t> operatesOnInts, const DecodedInstruction& first,
                     const DecodedInstruction& second, LocalSequenceForm& sequence) {
    Operands& operands = sequence.operands;
    operands.second = readRegister(second);
    auto continueAt = [&](uint32_t offset) { vexcore::continueAt(first, offset, operands); };
    const std::optional<DecodedInstruction> third = instructionAt(code, second.nextOffset());
    if (!third) return 0;
    const uint8_t thirdForm = forms[third->offset];
    if (isForm(thirdForm, SpecialisedOpcode::kGetIntVectorElement)) {
        const uint32_t stored = pastElementStore(code, third->nextOffset(), operands);
        if (const uint32_t swapped = pastSwapWrites(code, forms, stored, operands); swapped != 0) {
            continueAt(swapped);
            sequence.operandBytes = 5;
            return static_cast<uint8_t>(SpecialisedOpcode::kSwapIntVectorElementsOfLocals);
        }
        continueAt(stored);
        return static_cast<uint8_t>(SpecialisedOpcode::kGetIntVectorElementOfLocals);
    }
    if (isForm(thirdForm, SpecialisedOpcode::kGetNumberVectorElementBoxed)) {
        continueAt(third->nextOffset());
        return static_cast<uint8_t>(SpecialisedOpcode::kGetNumberVectorElementOfLocalsBoxed);
    }
    const bool onInts = operatesOnInts[third->offset] != 0;
    if (const uint8_t outcomes = intBranchOutcomes(third->opcode); onInts && outcomes != 0) {
        operands.third = outcomes;
        continueAt(third->offset + 1);
        return static_cast<uint8_t>(SpecialisedOpcode::kBranchOnIntLocals);
    }
    if (onInts && (third->opcode == Opcode::Add || third->opcode == Opcode::Subtract)) {
        continueAt(third->nextOffset());
        sequence.operandBytes = 3;
        return static_cast<uint8_t>(third->opcode == Opcode::Add ? SpecialisedOpcode::kAddIntLocals
                                                                 : SpecialisedOpcode::kSubtractIntLocals);
    }
    if (const uint8_t value = readRegister(*third); value != Operands::kNoRegister) {
        const std::optional<DecodedInstruction> fourth = instructionAt(code, third->nextOffset());
        if (fourth && isForm(forms[fourth->offset], SpecialisedOpcode::kSetIntVectorElement)) {
            operands.third = value;
            continueAt(fourth->nextOffset());
            return static_cast<uint8_t>(SpecialisedOpcode::kSetIntVectorElementOfLocals);
        }
        // An element copy: the source vector, its key, the read and the write.
        const uint8_t key = fourth ? readRegister(*fourth) : Operands::kNoRegister;
        const auto read = key != Operands::kNoRegister ? instructionAt(code, fourth->nextOffset()) : std::nullopt;
        const auto write = read && isForm(forms[read->offset], SpecialisedOpcode::kGetIntVectorElement)
                               ? instructionAt(code, read->nextOffset())
                               : std::nullopt;
        if (write && isForm(forms[write->offset], SpecialisedOpcode::kSetIntVectorElement)) {
            operands.third = value;
            operands.fourth = key;
            sequence.operandBytes = 5;
            continueAt(write->nextOffset());
            return static_cast<uint8_t>(SpecialisedOpcode::kCopyIntVectorElementOfLocals);
        }
    }
    // (Two one-byte getlocals, and a getlocal with a getlocal0-3 after it, are paired already.) The
    // pair form reads its first register alone from the side table.
    if (first.length == 1 && second.length == 2) {
        continueAt(second.nextOffset());
        sequence.operandBytes = 1;
        return static_cast<uint8_t>(SpecialisedOpcode::kGetLocalPair);
    }
    return 0;
}

// The form of a sequence that starts with the read first and the pushbyte second: an int element
// read (pushed or stored) or a branch on the two.
uint8_t readAndConstantForm(std::span<const uint8_t> code, std::span<const uint8_t> forms,
                            std::span<const uint8_t> operatesOnInts, const DecodedInstruction& first,
                            const DecodedInstruction& second, LocalSequenceForm& sequence) {
    Operands& operands = sequence.operands;
    operands.second = second.firstByte;
    const std::optional<DecodedInstruction> third = instructionAt(code, second.nextOffset());
    if (!third) return 0;
    if (isForm(forms[third->offset], SpecialisedOpcode::kGetIntVectorElement)) {
        continueAt(first, pastElementStore(code, third->nextOffset(), operands), operands);
        return static_cast<uint8_t>(SpecialisedOpcode::kGetIntVectorElementOfLocalAndConstant);
    }
    if (const uint8_t outcomes = intBranchOutcomes(third->opcode); outcomes != 0 && operatesOnInts[third->offset]) {
        operands.third = outcomes;
        continueAt(first, third->offset + 1, operands);
        return static_cast<uint8_t>(SpecialisedOpcode::kBranchOnIntLocalAndConstant);
    }
    return 0;
}

// The form of a register read first with an optional coerce_i and a setlocal after it: the register
// copied into the other (the coerce_i's int proven at run time).
uint8_t registerCopyForm(std::span<const uint8_t> code, const DecodedInstruction& first, LocalSequenceForm& sequence) {
    const uint32_t end = pastCoerceToInt(code, first.nextOffset());
    const std::optional<DecodedInstruction> store = instructionAt(code, end);
    if (!store || writtenRegister(*store) == Operands::kNoRegister) return 0;
    sequence.operands.second = writtenRegister(*store);
    continueAt(first, store->nextOffset(), sequence.operands);
    sequence.operandBytes = 3;
    return static_cast<uint8_t>(end == first.nextOffset() ? SpecialisedOpcode::kCopyLocal
                                                          : SpecialisedOpcode::kCopyIntLocal);
}

// The form of a pushbyte first with an optional coerce_i and a setlocal after it: the constant stored
// (the pushbyte's own operand), with the register alone as its operand in the side table.
uint8_t constantStoreForm(std::span<const uint8_t> code, const DecodedInstruction& first, LocalSequenceForm& sequence) {
    const std::optional<DecodedInstruction> store = instructionAt(code, pastCoerceToInt(code, first.nextOffset()));
    if (!store || writtenRegister(*store) == Operands::kNoRegister) return 0;
    sequence.operands.first = writtenRegister(*store);
    sequence.operands.second = static_cast<uint8_t>(store->nextOffset() - first.offset - 1);
    sequence.operandBytes = 2;
    return static_cast<uint8_t>(SpecialisedOpcode::kStoreIntConstant);
}

bool isIntStep(const DecodedInstruction& instruction) {
    return (instruction.opcode == Opcode::IncLocalI || instruction.opcode == Opcode::DecLocalI) &&
           instruction.length == 2;
}

// The outcomes of the branch on ints at offset (0: none there).
uint8_t intBranchOutcomesAt(std::span<const uint8_t> code, std::span<const uint8_t> operatesOnInts, uint32_t offset,
                            uint32_t& operandsAt) {
    const std::optional<DecodedInstruction> branch = instructionAt(code, offset);
    if (!branch || !operatesOnInts[branch->offset]) return 0;
    operandsAt = branch->offset + 1;
    return intBranchOutcomes(branch->opcode);
}

// The form of an int increment or decrement of a one-byte register first followed by another (and
// maybe by a branch on the two registers in their order: a loop's steps and test), or (an increment)
// by a branch on two int registers or on the register and an int constant (a loop's step and test).
uint8_t intStepForm(std::span<const uint8_t> code, std::span<const uint8_t> forms,
                    std::span<const uint8_t> operatesOnInts, const DecodedInstruction& first,
                    LocalSequenceForm& sequence) {
    Operands& operands = sequence.operands;
    const std::optional<DecodedInstruction> second = instructionAt(code, first.nextOffset());
    if (!second) return 0;
    uint32_t branchOperands = 0;
    if (isIntStep(*second)) {
        operands.first = first.firstByte;
        operands.second = second->firstByte;
        operands.third = static_cast<uint8_t>((first.opcode == Opcode::DecLocalI ? 1 : 0) |
                                              (second->opcode == Opcode::DecLocalI ? 2 : 0));
        operands.continuation = static_cast<uint8_t>(second->nextOffset() - first.offset - 1);
        sequence.operandBytes = 4;
        const uint32_t readsEnd = pastReads(code, second->nextOffset(), {operands.first, operands.second});
        const uint8_t outcomes =
            readsEnd != 0 ? intBranchOutcomesAt(code, operatesOnInts, readsEnd, branchOperands) : 0;
        if (outcomes == 0) return static_cast<uint8_t>(SpecialisedOpcode::kStepIntLocals);
        operands.third = static_cast<uint8_t>(operands.third | outcomes << 2);
        operands.continuation = static_cast<uint8_t>(branchOperands - first.offset - 1);
        return static_cast<uint8_t>(SpecialisedOpcode::kStepIntLocalsAndBranch);
    }
    const std::optional<DecodedInstruction> third = instructionAt(code, second->nextOffset());
    if (first.opcode != Opcode::IncLocalI || !third || readRegister(*second) == Operands::kNoRegister) return 0;
    // The register against an int constant (a getlex of one, whose value the form reads from its
    // side table: the second operand is the distance to the getlex's operands).
    if (isForm(forms[third->offset], SpecialisedOpcode::kGetIntConstant) && readRegister(*second) == first.firstByte) {
        const uint8_t outcomes = intBranchOutcomesAt(code, operatesOnInts, third->nextOffset(), branchOperands);
        if (outcomes == 0) return 0;
        operands.first = first.firstByte;
        operands.second = static_cast<uint8_t>(third->offset - first.offset);
        operands.third = outcomes;
        operands.continuation = static_cast<uint8_t>(branchOperands - first.offset - 1);
        sequence.operandBytes = 4;
        return static_cast<uint8_t>(SpecialisedOpcode::kIncrementAndBranchOnIntLocalAndConstant);
    }
    if (readRegister(*third) == Operands::kNoRegister) return 0;
    const uint8_t outcomes = intBranchOutcomesAt(code, operatesOnInts, third->nextOffset(), branchOperands);
    if (outcomes == 0) return 0;
    operands.first = readRegister(*second);
    operands.second = readRegister(*third);
    operands.third = outcomes;
    operands.fourth = first.firstByte;
    operands.continuation = static_cast<uint8_t>(branchOperands - first.offset - 1);
    sequence.operandBytes = 5;
    return static_cast<uint8_t>(SpecialisedOpcode::kIncrementAndBranchOnIntLocals);
}

// The form of the sequence that starts with first (0: none), with its operands.
uint8_t sequenceForm(std::span<const uint8_t> code, std::span<const uint8_t> forms,
                     std::span<const uint8_t> operatesOnInts, const DecodedInstruction& first,
                     LocalSequenceForm& sequence) {
    if (first.opcode == Opcode::PushByte) return constantStoreForm(code, first, sequence);
    if (isIntStep(first)) return intStepForm(code, forms, operatesOnInts, first, sequence);
    sequence.operands.first = readRegister(first);
    if (sequence.operands.first == Operands::kNoRegister) return 0;
    sequence.operands.third = Operands::kNoRegister;
    sequence.operandBytes = 4;
    const std::optional<DecodedInstruction> second = instructionAt(code, first.nextOffset());
    if (!second) return 0;
    if (readRegister(*second) != Operands::kNoRegister) {
        return twoReadsForm(code, forms, operatesOnInts, first, *second, sequence);
    }
    if (second->opcode == Opcode::PushByte)
        return readAndConstantForm(code, forms, operatesOnInts, first, *second, sequence);
    // A register added to or subtracted from the value on top by an integer arithmetic form, which
    // found both bounded.
    if (const uint8_t arithmetic = forms[second->offset];
        isForm(arithmetic, SpecialisedOpcode::kAddIntegers) || isForm(arithmetic, SpecialisedOpcode::kSubtractIntegers)) {
        continueAt(first, second->nextOffset(), sequence.operands);
        sequence.operandBytes = 3;
        return static_cast<uint8_t>(isForm(arithmetic, SpecialisedOpcode::kAddIntegers)
                                        ? SpecialisedOpcode::kAddLocalToIntegers
                                        : SpecialisedOpcode::kSubtractLocalFromIntegers);
    }
    return registerCopyForm(code, first, sequence);
}

}  // namespace

std::vector<LocalSequenceForm> findLocalSequenceForms(std::span<const uint8_t> code, std::span<const uint8_t> forms,
                                                      std::span<const uint8_t> operatesOnInts, uint8_t refusedForm) {
    // The side table bytes taken so far: a slot form's two after its opcode, then the sequences'.
    std::vector<bool> taken(code.size() + 2, false);
    for (std::size_t pc = 0; pc < forms.size(); ++pc) {
        if (forms[pc] != refusedForm && hasSideTableWord(forms[pc])) taken[pc + 1] = taken[pc + 2] = true;
    }
    auto takes = [&](uint32_t pc, uint32_t bytes) {
        if (pc + 1 + bytes > code.size()) return false;
        for (uint32_t byte = pc + 1; byte < pc + 1 + bytes; ++byte) {
            if (taken[byte]) return false;
        }
        for (uint32_t byte = pc + 1; byte < pc + 1 + bytes; ++byte) taken[byte] = true;
        return true;
    };
    std::vector<LocalSequenceForm> sequences;
    for (std::optional<DecodedInstruction> first = instructionAt(code, 0); first;
         first = instructionAt(code, first->nextOffset())) {
        LocalSequenceForm sequence{first->offset, 0, {}, 0};
        sequence.form = sequenceForm(code, forms, operatesOnInts, *first, sequence);
        if (sequence.form != 0 && takes(first->offset, sequence.operandBytes)) sequences.push_back(sequence);
    }
    return sequences;
}

}  // namespace vexcore
