#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "vm/runtime/CodeWriter.h"

namespace vexcore {

class MethodInfo;
class VerifierEnvironment;
struct DecodedInstruction;

// The link the interpreter's preparation puts in the verifier's emit pass that makes the
// interpreter's copy of the method's code (see InterpreterCode.h): it notes every instruction that a
// specialised form may take (an element access or arithmetic by the verifier's types, a register
// access by its operand) and, at the end of the body, gives the method the copy with those forms when there is at
// least one. An instruction the pass reaches more than once is
// specialised only when every visit gives it the same form. Every operation then goes on to the next
// link.
class InterpreterCodeSpecialiser final : public CodeWriter {
public:
    InterpreterCodeSpecialiser(MethodInfo* method, CodeWriter& next) : CodeWriter(&next), method_(method) {}

    void writePrologue(const VerifierState& state, const uint8_t* codeStart, Verifier& verifier) override;
    void writeInstructionStart(const VerifierState& state, uint32_t pc) override;
    void writeEpilogue(const VerifierState& state) override;

private:
    // The form of the instruction at pc for the operand types of state (0: none).
    [[nodiscard]] uint8_t formFor(const VerifierState& state, uint32_t pc) const;
    // The same for a getlocal (by the instruction after it), an arithmetic instruction (its boxed form,
    // kept only where the box facts keep its result) and an element access.
    [[nodiscard]] uint8_t localReadForm(const DecodedInstruction& instruction) const;
    [[nodiscard]] static uint8_t numberArithmeticForm(const VerifierState& state, Opcode opcode);
    [[nodiscard]] uint8_t elementAccessForm(const VerifierState& state, const DecodedInstruction& instruction) const;
    // The length read form of a getproperty of a vector's or a String's native length getter.
    [[nodiscard]] uint8_t lengthReadForm(const VerifierState& state, const DecodedInstruction& instruction) const;

    MethodInfo* method_;
    // The verifier's environment, which answers the bindings of names in the receiver's class.
    VerifierEnvironment* environment_ = nullptr;
    std::span<const uint8_t> code_;
    // Per code offset: the specialised opcode chosen (0: none yet), or kRefused.
    std::vector<uint8_t> forms_;
    static constexpr uint8_t kRefused = 0xFF;
};

}  // namespace vexcore
