#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "vm/runtime/CodeWriter.h"
#include "vm/runtime/IntegerValueTracker.h"

namespace vexcore {

class MethodInfo;
class ScopeTypeList;
class VerifierEnvironment;
struct DecodedInstruction;

// The link the interpreter's preparation puts in the verifier's emit pass that makes the
// interpreter's copy of the method's code (see InterpreterCode.h): it notes every instruction that a
// specialised form may take (an element access or arithmetic by the verifier's types, arithmetic by
// the bounds of the int atoms it follows along each block as well, see IntegerValueTracker; a
// register access by its operand, a property access the verifier bound to a declared slot, a getlex
// of an int constant or of a captured scope's slot or the global object's, a findpropstrict of a name
// of the global object, a call of a method the verifier bound with arguments of its declared types)
// and, at the end of the body, gives the method the copy with those forms and the local sequence
// forms found on them (see InterpreterLocalSequences.h) when there is at least one. An instruction
// the pass reaches more than once (a block's first, also reached at the end of the block that falls
// into it) is specialised only when every visit gives it the same form (and the same slot). Every
// operation then goes on to the next link.
class InterpreterCodeSpecialiser final : public CodeWriter {
public:
    InterpreterCodeSpecialiser(MethodInfo* method, CodeWriter& next) : CodeWriter(&next), method_(method) {}

    void writePrologue(const VerifierState& state, const uint8_t* codeStart, Verifier& verifier) override;
    void writeInstructionStart(const VerifierState& state, uint32_t pc) override;
    void writeOp(const VerifierState& state, uint32_t pc, Opcode opcode, Traits* type) override;
    void writeOp1(const VerifierState& state, uint32_t pc, Opcode opcode, uint32_t operand, Traits* type) override;
    void writeMethodCall(const VerifierState& state, uint32_t pc, Opcode opcode, MethodInfo* method,
                         uint32_t dispatchIndex, uint32_t argc, Traits* resultType) override;
    void writeOpcodeVerified(const VerifierState& state, uint32_t pc, Opcode opcode) override;
    void writeBlockStart(const VerifierState& state) override;
    void writeEpilogue(const VerifierState& state) override;

private:
    // The form of the instruction decoded as instruction for the operand types of state (0: none;
    // kAwaitsBinding: a slot form may follow from the binding the verifier reports).
    [[nodiscard]] uint8_t formFor(const VerifierState& state, const DecodedInstruction& instruction) const;
    // The same for a getlocal (by the instruction after it), an arithmetic instruction (its boxed form,
    // kept only where the box facts keep its result) and an element access.
    [[nodiscard]] uint8_t localReadForm(const DecodedInstruction& instruction) const;
    [[nodiscard]] static uint8_t numberArithmeticForm(const VerifierState& state, Opcode opcode);
    // The form of the one-byte register read at pc by the forms after it, chosen when every other form
    // is settled: a register slot read form, a register arithmetic form, or the register read form.
    [[nodiscard]] uint8_t registerReadForm(std::size_t pc) const;
    // The integer arithmetic form of an add, subtract, multiply or divide of two values the tracker
    // bounds (0: none).
    [[nodiscard]] uint8_t integerArithmeticForm(const VerifierState& state, Opcode opcode) const;
    [[nodiscard]] uint8_t elementAccessForm(const VerifierState& state, const DecodedInstruction& instruction) const;
    // The length read form of a getproperty of a vector's or a String's native length getter.
    [[nodiscard]] uint8_t lengthReadForm(const VerifierState& state, const DecodedInstruction& instruction) const;
    // Whether the instruction's name has no run-time part: a getproperty or setproperty of such a name
    // may take a slot form once the verifier tells its binding.
    [[nodiscard]] bool hasCompleteName(const DecodedInstruction& instruction) const;
    // The slot form of the access the verifier bound to slot of the receiver's type (writes: reads
    // false), with the slot's byte offset; 0 when its storage has none.
    [[nodiscard]] uint8_t slotForm(const VerifierState& state, bool reads, uint32_t slot, uint16_t& offset) const;
    // The int constant form of a getlex whose search the verifier bound to a scope object and then to
    // slot of it, an int constant whose value no code changes (Traits::fixedConstantValue) and fits
    // in 16 bits, which goes in value; 0 otherwise.
    [[nodiscard]] uint8_t intConstantForm(const VerifierState& state, uint32_t slot, uint16_t& value) const;
    // The captured scope slot form of a getlex whose search the verifier bound to captured scope
    // lexOuterScope_ (not the global object) and then to a placed slot of it, whose word goes in
    // word; 0 otherwise.
    [[nodiscard]] uint8_t outerScopeSlotForm(const VerifierState& state, uint32_t slot, uint16_t& word) const;
    // Whether the getlex being verified, bound to the method's bottom scope, finds the script's global
    // object there under scopes that cannot hold the name (see globalSlotForm).
    [[nodiscard]] bool findsGlobalScopeFirst(const VerifierState& state) const;
    // The global slot form of a getlex whose search the verifier bound to the script's global object
    // at the bottom of the method's scopes (findsGlobalScopeFirst) and then to a placed slot of it,
    // whose descriptor goes in descriptor (the global int slot form of an int slot: its byte offset);
    // 0 otherwise.
    [[nodiscard]] uint8_t globalSlotForm(const VerifierState& state, uint32_t slot, uint16_t& descriptor) const;
    // The descriptor of slot of the object on top of the verified stack, when that object's type has
    // the slot and places it; none otherwise.
    [[nodiscard]] static std::optional<uint32_t> placedSlotOfStackTop(const VerifierState& state, uint32_t slot);
    // The typed-arguments call form of a callproperty or callpropvoid (original) that the verifier bound
    // to method, when every argument the instruction found (argumentTypes_) passes the method's check
    // of it unchanged by its type alone; 0 otherwise.
    [[nodiscard]] uint8_t typedCallForm(Opcode original, MethodInfo* method, uint32_t argc) const;
    // Notes the types of the arguments of the call instruction at the top of state, before the verifier
    // converts them to the callee's.
    void noteCallArguments(const VerifierState& state, uint32_t pc);
    // Notes whether the instruction at pc takes two values the verifier typed as int on top of the
    // stack (an arithmetic instruction or a branch on two register reads may then take a local
    // sequence form, see InterpreterLocalSequences.h).
    void noteIntOperands(const VerifierState& state, uint32_t pc);
    // Takes form (0: none) with slot offset for the visit of the instruction at pc.
    void settle(uint32_t pc, uint8_t form, uint16_t offset);

    MethodInfo* method_;
    // The verifier's environment, which answers the bindings of names in the receiver's class.
    VerifierEnvironment* environment_ = nullptr;
    // The scopes the method captured, as the verifier types them (null: none).
    const ScopeTypeList* declaringScope_ = nullptr;
    std::span<const uint8_t> code_;
    // The bounds of the int atoms on the stack along the straight code being verified.
    IntegerValueTracker integerValues_;
    // Per code offset: the specialised opcode chosen (0: none yet), or kRefused.
    std::vector<uint8_t> forms_;
    // Per code offset: the byte offset of a slot form's slot, or the int constant form's value.
    std::vector<uint16_t> slotOffsets_;
    // Per code offset: whether every visit found two ints on top of the stack.
    std::vector<uint8_t> intOperands_;
    static constexpr uint8_t kUnseen = 0;
    static constexpr uint8_t kInts = 1;
    static constexpr uint8_t kNotInts = 2;
    // The access being verified whose form waits for its binding (kNoAccess: none), and the slot
    // form its binding gave; for a write, the type of the value before the verifier converts it.
    uint32_t bindingAccess_ = kNoAccess;
    Traits* writtenType_ = nullptr;
    uint8_t boundForm_ = 0;
    uint16_t boundOffset_ = 0;
    // Whether the access is a getlex (or a findpropstrict, which searches as it does), and whether
    // the verifier bound its search to a scope object (one of the method's scopes or its captured
    // scopes, or the script's own global object).
    bool bindsLex_ = false;
    bool lexScopeBound_ = false;
    // Whether the verifier bound the getlex's search to the script's global object at the bottom of the
    // method's scopes, under scopes that cannot hold the name (see findsGlobalScopeFirst).
    bool lexGlobalScopeBound_ = false;
    // The captured scope the verifier bound the getlex's search to (kNoOuterScope: none, or one of
    // the method's own scopes or the script's global object).
    uint32_t lexOuterScope_ = kNoOuterScope;
    static constexpr uint32_t kNoOuterScope = UINT32_MAX;
    // The opcode of the call being verified whose form waits for its binding (Nop: none), and its
    // arguments' types as it found them, first first.
    Opcode bindingCall_ = Opcode::Nop;
    std::vector<Traits*> argumentTypes_;
    static constexpr uint32_t kNoAccess = UINT32_MAX;
    static constexpr uint8_t kRefused = 0xFF;
    // formFor's answer for an access whose form its binding decides (see writeOp1).
    static constexpr uint8_t kAwaitsBinding = 0xFE;
    // The same for a getlex (see writeOp1).
    static constexpr uint8_t kAwaitsLexBinding = 0xFD;
    // The same for a call whose form the method the verifier binds it to decides (see writeMethodCall).
    static constexpr uint8_t kAwaitsCallBinding = 0xFC;
};

}  // namespace vexcore
