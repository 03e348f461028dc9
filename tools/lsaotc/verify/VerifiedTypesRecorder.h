#pragma once

// The last link of the verifier's writer chain while lsaotc loads a block: for every method of the
// block's pool that the verifier's emit pass walks, the native form of each register and stack
// value before and after each instruction.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "tools/lsaotc/translator/VerifiedTypes.h"
#include "tools/lsaotc/verify/LeadingSlotStores.h"
#include "vm/runtime/CodeWriter.h"

namespace vexcore {
class PoolObject;
}  // namespace vexcore

namespace lsaotc {

class VerifiedTypesRecorder final : public vexcore::CodeWriter {
public:
    explicit VerifiedTypesRecorder(VerifiedBlock& out) : out_(out) {}

    // Methods of other pools are not recorded, but for the small ones of the dependencies' pools.
    void setPool(const vexcore::PoolObject* pool) { pool_ = pool; }
    // A dependency's pool, the next in load order: calls of its methods name them, and, when
    // recordsBodies, its bodies of at most kCopiedBodyBytes go to the next block of dependencies
    // (when given).
    void addDependencyPool(const vexcore::PoolObject* pool, bool recordsBodies) {
        dependencyPools_.push_back(pool);
        recordedDependencies_.push_back(recordsBodies);
    }
    void setDependencyTypes(VerifiedDependencies* dependencies) { dependencies_ = dependencies; }

    void writePrologue(const vexcore::VerifierState& state, const uint8_t* codeStart, vexcore::Verifier& verifier) override;
    void writeInstructionStart(const vexcore::VerifierState& state, uint32_t pc) override;
    void writeOpcodeVerified(const vexcore::VerifierState& state, uint32_t pc, vexcore::Opcode opcode) override;
    void writeOp(const vexcore::VerifierState& state, uint32_t pc, vexcore::Opcode opcode, vexcore::Traits* type) override;
    void writeOp1(const vexcore::VerifierState& state, uint32_t pc, vexcore::Opcode opcode, uint32_t operand,
                  vexcore::Traits* type) override;
    void writeMethodCall(const vexcore::VerifierState& state, uint32_t pc, vexcore::Opcode opcode,
                         vexcore::MethodInfo* method, uint32_t dispatchIndex, uint32_t argc,
                         vexcore::Traits* resultType) override;
    void writeConstruct(const vexcore::VerifierState& state, uint32_t pc, vexcore::Traits* classType, uint32_t classSlot,
                        uint32_t argc) override;
    void writeSlotCall(const vexcore::VerifierState& state, uint32_t pc, vexcore::Opcode opcode, uint32_t slot,
                       uint32_t argc) override;
    void writeNullCheck(const vexcore::VerifierState& state, int32_t valueIndex) override;
    void writeEpilogue(const vexcore::VerifierState& state) override;
    void cleanup() override;

private:
    VerifiedBlock& out_;
    const vexcore::PoolObject* pool_ = nullptr;
    std::vector<const vexcore::PoolObject*> dependencyPools_;
    std::vector<bool> recordedDependencies_;  // by dependency: whether its bodies are recorded
    VerifiedDependencies* dependencies_ = nullptr;
    // By offset in the method recorded, the fixed shifts of a Vector.<C> of a class C: C.
    std::map<uint32_t, vexcore::Traits*> shiftedElements_;
    // The record a method of the given pool goes to (null: not recorded).
    [[nodiscard]] VerifiedBlock* recordOf(const vexcore::MethodInfo* method) const;
    // The place of a dependency's pool in load order, or -1.
    [[nodiscard]] std::int32_t dependencyOf(const vexcore::PoolObject* pool) const;
    // A findproperty at pc resolved to opcode (a scope object or a script's global).
    void recordScope(uint32_t pc, vexcore::Opcode opcode, uint32_t operand);
    // A constructsuper at pc with argc arguments in a constructor whose base's constructor is a method
    // of the pool (baseConstructor_): that constructor as a bound call.
    void recordSuperConstruct(uint32_t pc, uint32_t argc);

    // The call of method (at dispatchIndex) with the argc arguments on top of the operand stack;
    // fixedCallee: the slot holds that method whatever the receiver, so the call may leave out
    // parameters with defaults.
    [[nodiscard]] BoundCall boundCallOf(vexcore::MethodInfo* method, uint32_t dispatchIndex, uint32_t argc,
                                        bool fixedCallee) const;
    // The same for a call that reaches exactly method whatever the receiver (a super call or the
    // base constructor's), marked exact when the callee is one of the block's methods.
    [[nodiscard]] BoundCall exactCallOf(vexcore::MethodInfo* method, uint32_t dispatchIndex, uint32_t argc) const;
    // Slot index of objectType read (or stored, stores) in form; nothing when the type has no such slot.
    // provenStore: the stored value is proven of the slot's class type or null.
    [[nodiscard]] static std::optional<BoundSlot> boundSlotOf(vexcore::Traits* objectType, uint32_t index, TypedForm form,
                                                              bool stores, bool provenStore);

    // The type of the operand-stack value depth from the top when the current instruction started,
    // before the verifier coerced its operands (null when there is none).
    [[nodiscard]] vexcore::Traits* startType(int32_t depth) const;

    VerifiedMethod* method_ = nullptr;
    vexcore::Traits* returnType_ = nullptr;  // the recorded method's declared result type
    bool baseIsObject_ = false;              // the recorded method is a constructor of a class based on Object
    vexcore::MethodInfo* baseConstructor_ = nullptr;  // of the recorded constructor's base, a class of the pool
    const uint8_t* code_ = nullptr;
    uint32_t methodIndex_ = 0;
    std::vector<vexcore::Traits*> startTypes_;  // from the bottom
    LeadingSlotStores leadingStores_;            // of the recorded method
};

}  // namespace lsaotc
