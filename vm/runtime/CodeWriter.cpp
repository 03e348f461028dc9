/*
 * Passes each verifier event down a singly linked chain of writers by virtual calls, so the next
 * link's override runs, and that override decides whether the event goes further. An override that
 * leaves out its base call cuts off the links behind it, and the place of that call sets whether
 * later links act before or after it. All links get the same state by reference, and the null test
 * on next_ ends the walk. The chain does not own its links, so a next writer must outlive the one
 * that points to it.
 */
#include "vm/runtime/CodeWriter.h"

namespace vexcore {

void CodeWriter::writePrologue(const VerifierState& state, const uint8_t* codeStart, Verifier& verifier) {
    if (next_ != nullptr) next_->writePrologue(state, codeStart, verifier);
}

void CodeWriter::writeInstructionStart(const VerifierState& state, uint32_t pc) {
    if (next_ != nullptr) next_->writeInstructionStart(state, pc);
}

void CodeWriter::writeOp(const VerifierState& state, uint32_t pc, Opcode opcode, Traits* type) {
    if (next_ != nullptr) next_->writeOp(state, pc, opcode, type);
}

void CodeWriter::writeOp1(const VerifierState& state, uint32_t pc, Opcode opcode, uint32_t operand, Traits* type) {
    if (next_ != nullptr) next_->writeOp1(state, pc, opcode, operand, type);
}

void CodeWriter::writeOp2(const VerifierState& state, uint32_t pc, Opcode opcode, uint32_t operand1,
                          uint32_t operand2, Traits* type) {
    if (next_ != nullptr) next_->writeOp2(state, pc, opcode, operand1, operand2, type);
}

void CodeWriter::writeMethodCall(const VerifierState& state, uint32_t pc, Opcode opcode, MethodInfo* method,
                                 uint32_t dispatchIndex, uint32_t argc, Traits* resultType) {
    if (next_ != nullptr) next_->writeMethodCall(state, pc, opcode, method, dispatchIndex, argc, resultType);
}

void CodeWriter::writeConstruct(const VerifierState& state, uint32_t pc, Traits* classType, uint32_t classSlot,
                                uint32_t argc) {
    if (next_ != nullptr) next_->writeConstruct(state, pc, classType, classSlot, argc);
}

void CodeWriter::writeSlotCall(const VerifierState& state, uint32_t pc, Opcode opcode, uint32_t slot, uint32_t argc) {
    if (next_ != nullptr) next_->writeSlotCall(state, pc, opcode, slot, argc);
}

void CodeWriter::writeNip(const VerifierState& state, uint32_t pc, uint32_t argc) {
    if (next_ != nullptr) next_->writeNip(state, pc, argc);
}

// No pc comes with this event, so a link that needs the position must keep the one from
// writeInstructionStart.
void CodeWriter::writeNullCheck(const VerifierState& state, int32_t valueIndex) {
    if (next_ != nullptr) next_->writeNullCheck(state, valueIndex);
}

// A null type is passed on unchanged, since it stands for a real target type, not for a missing
// coercion.
void CodeWriter::writeCoerce(const VerifierState& state, int32_t valueIndex, Traits* type) {
    if (next_ != nullptr) next_->writeCoerce(state, valueIndex, type);
}

void CodeWriter::writeBlockStart(const VerifierState& state) {
    if (next_ != nullptr) next_->writeBlockStart(state);
}

void CodeWriter::writeOpcodeVerified(const VerifierState& state, uint32_t pc, Opcode opcode) {
    if (next_ != nullptr) next_->writeOpcodeVerified(state, pc, opcode);
}

void CodeWriter::writeEpilogue(const VerifierState& state) {
    if (next_ != nullptr) next_->writeEpilogue(state);
}

void CodeWriter::cleanup() {
    if (next_ != nullptr) next_->cleanup();
}

}  // namespace vexcore
