#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "vm/runtime/CodeWriter.h"

namespace vexcore {

class MethodInfo;

// The link the interpreter's preparation puts in the verifier's emit pass: it finds where the method
// may keep Numbers in boxes of its own frame (FrameNumberBoxes) and gives the method those facts at the
// end of the body. It follows every value on the operand stack from the instruction that pushes it
// (or the register it is read from) to the instruction that takes it within one block: a value taken
// only as a number (arithmetic, comparisons, branches, conversions, stores into typed Number, int,
// uint or Boolean slots, discarding) does not escape; a value copied into a register escapes when the
// register does; everything else (calls, returns, stores of any other kind, duplication, a value still
// on the stack where a block ends or a branch leaves) makes it escape, and so does every value an
// instruction this finder does not know takes. Every operation then goes on to the next link.
class FrameNumberBoxFinder final : public CodeWriter {
public:
    FrameNumberBoxFinder(MethodInfo* method, CodeWriter& next) : CodeWriter(&next), method_(method) {}

    void writePrologue(const VerifierState& state, const uint8_t* codeStart, Verifier& verifier) override;
    void writeBlockStart(const VerifierState& state) override;
    void writeInstructionStart(const VerifierState& state, uint32_t pc) override;
    void writeOp1(const VerifierState& state, uint32_t pc, Opcode opcode, uint32_t operand, Traits* type) override;
    void writeMethodCall(const VerifierState& state, uint32_t pc, Opcode opcode, MethodInfo* method,
                         uint32_t dispatchIndex, uint32_t argc, Traits* resultType) override;
    void writeOpcodeVerified(const VerifierState& state, uint32_t pc, Opcode opcode) override;
    void writeEpilogue(const VerifierState& state) override;

private:
    // Where a value on the operand stack comes from.
    struct Source {
        enum Kind : uint8_t { kUnknown, kInstruction, kRegister };
        Kind kind = kUnknown;
        // The code offset of the instruction or the register.
        uint32_t index = 0;
    };
    enum Escape : uint8_t { kUnseen, kKept, kEscapes };

    // How an instruction takes the values it pops.
    enum class Taking : uint8_t { kAsNumber, kKeeping, kPassingOn, kIntoRegister };

    void escape(const Source& source);
    // Whether a value read from register reg lies on the stack under its top.
    [[nodiscard]] bool readStillOnStack(uint32_t reg) const;
    // Every value on the stack escapes; the stack then holds depth values of unknown source.
    void forgetStack(int32_t depth);
    // The instruction at pc popped pops values and pushed pushes (taking the popped ones so).
    void apply(uint32_t pc, int32_t pops, int32_t pushes, Taking taking, uint32_t reg);
    // Whether a slot of type holds its value unboxed (Number, int, uint, Boolean).
    [[nodiscard]] bool isUnboxedSlotType(const Traits* type) const;
    // Whether type is Vector.<Number>, Vector.<int> or Vector.<uint>, whose elements are stored unboxed.
    [[nodiscard]] bool isNumberVector(const Traits* type) const;
    // Escapes of registers reach the values copied into them, until nothing changes.
    void propagateRegisterEscapes();

    MethodInfo* method_;
    std::span<const uint8_t> code_;
    std::vector<Source> stack_;
    std::vector<Escape> pushed_;
    std::vector<Escape> registers_;
    // (value, register): a value a setlocal copied into a register.
    std::vector<std::pair<Source, uint32_t>> copies_;
    int32_t depthBefore_ = 0;
    // The instruction just started stores into a declared slot of an unboxed type.
    bool storesUnboxedSlot_ = false;
    // The arguments of the call just started when it is bound to a native method that declares each
    // of them Number, else 0.
    uint32_t numberNativeArguments_ = 0;
    // The types under the top of the stack where a setproperty or initproperty starts (depth 1 to 3),
    // one of which is its receiver.
    std::array<Traits*, 3> receiverTypes_{};
};

}  // namespace vexcore
