#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "vm/core/Binding.h"
#include "vm/core/ErrorId.h"
#include "vm/core/InstructionDecoder.h"
#include "vm/runtime/VerifierState.h"

namespace vexcore {

class BlockLoader;
class CodeWriter;
class ExceptionHandlerTable;
class MethodInfo;
class Multiname;
class PoolObject;
class ScopeTypeList;
class String;
class TextWriter;
class Traits;
class VerifierEnvironment;
class VmCore;

// Checks one bytecode method body before it first runs on the interpreter: on every path the
// operand stack, scope stack and registers stay within the declared sizes, every branch and handler
// lands on an instruction, operand types fit each instruction, and early-bound accesses are legal.
// It infers a static type and a not-null flag for every value.
//
// Two passes: a type-check pass, a data-flow fixpoint over basic blocks (block states merge at
// joins, widening types to their common base) that writes to a do-nothing writer; then the emit
// pass, one walk in code order over the final block states that writes to the caller's writer
// chain. What stays behind is the method's exception handler table and what the writers record.
// Every failure throws a VerifyError through the environment (after re-running verbosely once so
// the failing method's trace reaches the console).
class Verifier {
public:
    Verifier(MethodInfo* method, VerifierEnvironment& environment, bool secondTry = false);
    ~Verifier();
    Verifier(const Verifier&) = delete;
    Verifier& operator=(const Verifier&) = delete;

    // Runs both passes, the emit pass into writer. Returns normally or throws.
    void verify(CodeWriter& writer);
    // verify, and on failure lets the writer clean up, marks the method as failed and rethrows: the
    // execution policy's way in.
    static void verifyMethod(MethodInfo* method, VerifierEnvironment& environment, CodeWriter& writer);

    [[noreturn]] void verifyFailed(ErrorId id, const String* a1 = nullptr, const String* a2 = nullptr,
                                   const String* a3 = nullptr);

    // ---- What writers may ask --------------------------------------------------------------------------

    [[nodiscard]] MethodInfo* method() const { return method_; }
    [[nodiscard]] PoolObject* pool() const { return pool_; }
    [[nodiscard]] VerifierEnvironment& environment() const { return environment_; }
    [[nodiscard]] std::span<const uint8_t> code() const { return code_; }
    [[nodiscard]] uint32_t tryStart() const { return tryStart_; }
    [[nodiscard]] uint32_t tryEnd() const { return tryEnd_; }
    [[nodiscard]] bool handlersReached() const { return handlersReached_; }
    [[nodiscard]] bool hasBlockState(uint32_t pc) const { return blockStates_.contains(pc); }
    [[nodiscard]] std::size_t blockStateCount() const { return blockStates_.size(); }
    [[nodiscard]] const VerifierState* blockState(uint32_t pc) const;
    [[nodiscard]] bool isEmitPass() const { return emitPass_; }
    [[nodiscard]] bool isVerbose() const { return verbose_; }
    // The declared scopes the method runs inside (null when none).
    [[nodiscard]] const ScopeTypeList* declaringScope() const { return declaringScope_; }
    // "  " label " = [" types "]\n", or "null\n" for no list or an empty one.
    void printScopeTypes(const char* label, const ScopeTypeList* list);

    // The common base class of two types (null: `*`).
    [[nodiscard]] Traits* findCommonBase(Traits* a, Traits* b) const;
    // A Vector.<C> of a class or interface C (its elements are values of C or null).
    [[nodiscard]] static bool isObjectVectorInstance(Traits* type);

private:
    // ---- Driver (Verifier.cpp) ----
    void runPasses(CodeWriter& chain);
    void readBodyHeader();
    void readExceptionHandlers();
    void recomputeTryRange();
    void buildEntryState();
    void loadBlockState(VerifierState& block);
    uint32_t verifyBlock(uint32_t pc);
    void exceptionEdges(uint32_t pc);
    void checkTarget(uint32_t from, int64_t target, bool exceptionEdge);
    void enqueue(VerifierState* block);
    // Merges the current state into a block's; answers whether the block's state changed.
    bool mergeState(VerifierState& target);

    // ---- Instruction rules (VerifierOpcodes.cpp) ----
    // Applies an instruction's rule; false when it ends the block.
    bool applyRule(const DecodedInstruction& instruction);
    // ---- The rules against the opcode table (VerifierStackEffect.cpp) ----
    // The change of the operand stack depth the opcode table gives the instruction: its row's fixed
    // effect, less the values its count operands and the run-time parts of its name consume.
    [[nodiscard]] int64_t tableStackEffect(const DecodedInstruction& instruction);
    // Stops the process when the rule just applied left a depth other than the table's.
    void checkStackEffect(const DecodedInstruction& instruction, int32_t depthBefore);
    void checkStack(int64_t pops, int64_t pushes);
    void checkRegister(uint32_t reg);
    void checkPoolIndex(uint32_t index, uint32_t count);
    void coerceTo(int32_t valueIndex, Traits* type);
    void coerceTop(int32_t depth, Traits* type) { coerceTo(state_->stackIndex(depth), type); }
    void nullCheck(int32_t valueIndex);
    void requireType(const VerifierValue& value, Traits* type);
    void pushResult(Traits* type);
    void branch(const DecodedInstruction& instruction, int32_t pops);
    void lookupSwitch(const DecodedInstruction& instruction);
    void pushScope(bool isWith);
    void binaryNumeric(Opcode opcode, Traits* operandType, Traits* resultType);

    // ---- Names, calls and slots (VerifierNames.cpp) ----
    void readName(uint32_t index, Multiname& out);
    // Checks the run-time parts of a name lying under `above` fixed values; answers their count.
    int32_t checkRuntimeName(const Multiname& name, int32_t above);
    // The name of a call (operand 1) over its receiver and operand-2 arguments: reads it, checks its
    // run-time parts and the stack, refuses an attribute name; answers the count of run-time parts.
    int32_t readCallName(const DecodedInstruction& instruction, Multiname& name);
    // VerifyError #1078 naming the instruction when name is an attribute name.
    void refuseAttributeName(const DecodedInstruction& instruction, const Multiname& name);
    [[nodiscard]] Traits* resolved(Traits* type);
    [[nodiscard]] Binding bindingOf(Traits* type, const Multiname& name);
    [[nodiscard]] Traits* typeName(uint32_t index);
    void getProperty(const DecodedInstruction& instruction, const Multiname& name, int32_t parts);
    void setProperty(const DecodedInstruction& instruction);
    void callProperty(const DecodedInstruction& instruction);
    bool tryEarlyCall(const DecodedInstruction& instruction, Traits* receiverType, Binding binding);
    bool tryConversionCall(const DecodedInstruction& instruction, Traits* receiverType, Binding binding);
    [[nodiscard]] bool argumentCountAcceptable(MethodInfo* callee, uint32_t argc);
    void checkArguments(MethodInfo* callee, uint32_t argc);
    void callSuper(const DecodedInstruction& instruction);
    void superAccess(const DecodedInstruction& instruction);
    void constructSuper(const DecodedInstruction& instruction);
    void constructProp(const DecodedInstruction& instruction);
    void callMethod(const DecodedInstruction& instruction);
    void callStatic(const DecodedInstruction& instruction);
    void findProperty(const DecodedInstruction& instruction, Opcode opcode);
    void findDef(const DecodedInstruction& instruction);
    [[nodiscard]] Traits* superType();
    void checkEarlyBinding(Traits* type);
    [[nodiscard]] Traits* slotType(Traits* type, uint32_t slotId);
    void pushGlobalScope(uint32_t pc);
    void slotAccess(const DecodedInstruction& instruction);

    // ---- Verbose output (VerifierTrace.cpp) ----
    [[nodiscard]] TextWriter& console() const;
    void printState(const char* label, uint32_t offset, const VerifierState& state);
    void printValue(const VerifierValue& value);
    void printType(Traits* type);
    void printInstruction(uint32_t pc);
    [[nodiscard]] String* typeNameText(Traits* type);
    [[nodiscard]] String* methodName(MethodInfo* method);
    [[nodiscard]] String* number(int64_t value);

    // ---- Builtin types ----
    [[nodiscard]] Traits* builtin(int type) const;
    [[nodiscard]] Traits* intType() const;
    [[nodiscard]] Traits* uintType() const;
    [[nodiscard]] Traits* numberType() const;
    [[nodiscard]] Traits* booleanType() const;
    [[nodiscard]] Traits* stringType() const;
    [[nodiscard]] Traits* objectType() const;
    [[nodiscard]] Traits* nullType() const;
    [[nodiscard]] bool isNumeric(Traits* type) const;

    MethodInfo* method_;
    PoolObject* pool_;
    VerifierEnvironment& environment_;
    VmCore* core_;
    BlockLoader& loader_;
    const ScopeTypeList* declaringScope_ = nullptr;
    ExceptionHandlerTable* handlers_ = nullptr;

    // The frame sizes and return type of the resolved signature.
    int32_t maxStack_ = 0;
    int32_t localCount_ = 0;
    int32_t scopeRange_ = 0;
    int32_t paramCount_ = 0;
    Traits* returnType_ = nullptr;
    std::vector<Traits*> paramTypes_;

    std::span<const uint8_t> block_;
    std::span<const uint8_t> code_;
    uint32_t codeStartPos_ = 0;
    uint32_t tryStart_ = 0;
    uint32_t tryEnd_ = 0;

    CodeWriter* writer_ = nullptr;
    std::unique_ptr<VerifierState> state_;
    std::map<uint32_t, std::unique_ptr<VerifierState>> blockStates_;
    // Block states waiting to be verified, in ascending pc order (a re-queued block goes first).
    std::vector<VerifierState*> workList_;
    uint32_t pc_ = 0;  // the instruction being verified

    bool emitPass_ = false;
    bool handlersReached_ = false;
    bool verbose_ = false;
    bool secondTry_ = false;
};

}  // namespace vexcore
