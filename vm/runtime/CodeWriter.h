#pragma once

#include <cstdint>

#include "vm/format/Opcode.h"

namespace vexcore {

class MethodInfo;
class Traits;
class Verifier;
class VerifierState;

// One link of the chain the verifier writes a method to, instruction by instruction, with the
// final types of its emit pass. Each operation forwards to the next link; a writer without a next
// link does nothing, which makes the plain CodeWriter the verifier's do-nothing writer. A writer
// overrides what it needs (the interpreter's preparation, the ahead-of-time translator's C++
// output, the scope-type recorder, the eager-verification collector) and calls the base operation
// to pass it on.
//
// pc values are code offsets (from the first code byte). Every operation is called before the
// state changes, so the state shows the operands the instruction consumes. Value indexes count
// locals first, then the scope stack, then the operand stack (VerifierState).
class CodeWriter {
public:
    explicit CodeWriter(CodeWriter* next = nullptr) : next_(next) {}
    virtual ~CodeWriter() = default;
    CodeWriter(const CodeWriter&) = delete;
    CodeWriter& operator=(const CodeWriter&) = delete;

    [[nodiscard]] CodeWriter* next() const { return next_; }

    // The method's entry state, before any instruction.
    virtual void writePrologue(const VerifierState& state, const uint8_t* codeStart, Verifier& verifier);
    // An instruction starts at pc (before its checks).
    virtual void writeInstructionStart(const VerifierState& state, uint32_t pc);
    // An operation without operands, or one the verifier chose (the specialised forms); type is the
    // result type, null for `*` or none.
    virtual void writeOp(const VerifierState& state, uint32_t pc, Opcode opcode, Traits* type);
    virtual void writeOp1(const VerifierState& state, uint32_t pc, Opcode opcode, uint32_t operand, Traits* type);
    virtual void writeOp2(const VerifierState& state, uint32_t pc, Opcode opcode, uint32_t operand1, uint32_t operand2,
                          Traits* type);
    // An early-bound call of method: callmethod with its dispatch index, callstatic with its method
    // index, an interface call with the instruction's own opcode and index 0, or a callsuper or
    // callsupervoid of a compile-time name bound to a method of the base class, with the instruction's
    // own opcode and the method's dispatch index in the base's table (reported before its writeOp2). A getproperty,
    // setproperty or initproperty bound to a getter or setter of a class is reported as the callmethod
    // of the accessor (argc 0 with the getter's result, or argc 1 and no result).
    virtual void writeMethodCall(const VerifierState& state, uint32_t pc, Opcode opcode, MethodInfo* method,
                                 uint32_t dispatchIndex, uint32_t argc, Traits* resultType);
    // A constructprop whose name the verifier bound to slot classSlot of the receiver's type, a slot
    // that holds the class of classType (reported before the instruction's writeOp2).
    virtual void writeConstruct(const VerifierState& state, uint32_t pc, Traits* classType, uint32_t classSlot,
                                uint32_t argc);
    // A callproperty or callpropvoid whose name the verifier bound to slot slot of the receiver's type:
    // the call of the value the slot holds (reported before the instruction's writeOp2).
    virtual void writeSlotCall(const VerifierState& state, uint32_t pc, Opcode opcode, uint32_t slot, uint32_t argc);
    // Drops the value under the top argc values.
    virtual void writeNip(const VerifierState& state, uint32_t pc, uint32_t argc);
    // The value must not be null (the first time an instruction needs it so).
    virtual void writeNullCheck(const VerifierState& state, int32_t valueIndex);
    // The value is converted to type (null: `*`).
    virtual void writeCoerce(const VerifierState& state, int32_t valueIndex, Traits* type);
    virtual void writeBlockStart(const VerifierState& state);
    virtual void writeOpcodeVerified(const VerifierState& state, uint32_t pc, Opcode opcode);
    virtual void writeEpilogue(const VerifierState& state);
    // Called by the verifier's caller after a failure.
    virtual void cleanup();

private:
    CodeWriter* next_;
};

}  // namespace vexcore
