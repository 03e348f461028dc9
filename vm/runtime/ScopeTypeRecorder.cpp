/*
 * Intercepts NewActivation, NewClass and NewFunction on their way down the writer chain and
 * attaches a ScopeTypeList to the traits or function each one creates. For classes and functions,
 * openScopes copies the scope stack out of the verifier's state, and the list joins that copy to
 * the verifier's own declaring scope. The first list is stored on the traits or function; a class
 * or function met again has its new list compared with the stored one. Whatever was recorded, the
 * instruction is then passed to CodeWriter with its operands unchanged.
 */
#include "vm/runtime/ScopeTypeRecorder.h"

#include "vm/core/BlockErrorReporter.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Verifier.h"
#include "vm/runtime/VerifierEnvironment.h"
#include "vm/runtime/VerifierState.h"

namespace vexcore {

void ScopeTypeRecorder::writeOp(const VerifierState& state, uint32_t pc, Opcode opcode, Traits* type) {
    if (opcode == Opcode::NewActivation && type != nullptr) recordActivation(type);
    CodeWriter::writeOp(state, pc, opcode, type);
}

void ScopeTypeRecorder::writeOp1(const VerifierState& state, uint32_t pc, Opcode opcode, uint32_t operand,
                                 Traits* type) {
    if (opcode == Opcode::NewClass) recordClass(state, operand);
    if (opcode == Opcode::NewFunction) recordFunction(state, operand);
    CodeWriter::writeOp1(state, pc, opcode, operand, type);
}

// Entry i of the result is scope value i of the state: its type together with its with flag. A
// scope depth of 0 gives an empty vector, which the callers pass on as a count of 0.
std::vector<ScopeTypeList::Entry> ScopeTypeRecorder::openScopes(const VerifierState& state) const {
    std::vector<ScopeTypeList::Entry> entries;
    for (int32_t i = 0; i < state.scopeDepth; ++i) {
        entries.push_back({state.scopeValue(i).type, state.scopeValue(i).isWith});
    }
    return entries;
}

void ScopeTypeRecorder::recordActivation(Traits* activation) {
    // An activation that already has a scope keeps it without a comparison: its list takes nothing
    // from the open scopes, just the verifier's declaring scope.
    if (activation->declaringScope() != nullptr) return;
    // An activation's methods see the scopes of the method that made it.
    pelgc::GC* gc = verifier_.pool()->core()->gc();
    activation->setDeclaringScope(
        ScopeTypeList::create(gc, activation, verifier_.declaringScope(), nullptr, 0, nullptr, nullptr));
}

void ScopeTypeRecorder::recordClass(const VerifierState& state, uint32_t classIndex) {
    Traits* classTraits = verifier_.pool()->getClass(classIndex);
    // An index that gives no class records nothing; writeOp1 still passes the instruction on.
    if (classTraits == nullptr) return;
    Traits* instanceTraits = classTraits->instanceTraits();
    pelgc::GC* gc = verifier_.pool()->core()->gc();
    const std::vector<ScopeTypeList::Entry> entries = openScopes(state);
    const auto count = static_cast<int32_t>(entries.size());
    // The class's static code runs inside the open scopes and pushes the class object itself;
    // instance code also sees the class object and pushes the instance.
    ScopeTypeList* classScope =
        ScopeTypeList::create(gc, classTraits, verifier_.declaringScope(), entries.data(), count, nullptr, classTraits);
    storeOrCompare(classTraits, classScope);
    if (instanceTraits != nullptr) {
        ScopeTypeList* instanceScope = ScopeTypeList::create(gc, instanceTraits, verifier_.declaringScope(),
                                                             entries.data(), count, classTraits, instanceTraits);
        storeOrCompare(instanceTraits, instanceScope);
        instanceTraits->resolveSignatures(&verifier_.environment().errors());
    }
    classTraits->resolveSignatures(&verifier_.environment().errors());
    if (verifier_.isVerbose()) {
        verifier_.printScopeTypes("class-scope", classScope);
    }
}

void ScopeTypeRecorder::recordFunction(const VerifierState& state, uint32_t methodIndex) {
    MethodInfo* function = verifier_.pool()->getMethod(methodIndex);
    if (function == nullptr) return;
    pelgc::GC* gc = verifier_.pool()->core()->gc();
    Traits* functionTraits = verifier_.pool()->loader().functionTraits();
    const std::vector<ScopeTypeList::Entry> entries = openScopes(state);
    ScopeTypeList* scope = ScopeTypeList::create(gc, functionTraits, verifier_.declaringScope(), entries.data(),
                                                 static_cast<int32_t>(entries.size()), nullptr, nullptr);
    // The same function can be met more than once, for instance when two NewFunction instructions
    // name one method index. Scopes differing between the two places throw a VerifyError. A method
    // without a scope is made a function only if no traits declare it.
    if (auto* existing = static_cast<ScopeTypeList*>(function->declaringScope())) {
        if (!ScopeTypeList::equals(existing, scope)) {
            verifier_.environment().errors().throwVerifyError(ErrorId::CorruptBlock, nullptr, nullptr, nullptr);
        }
    } else if (function->declaringTraits() == nullptr) {
        function->makeFunction(&verifier_.environment().errors(), scope, functionTraits);
    }
    if (verifier_.isVerbose()) verifier_.printScopeTypes("function-scope", scope);
}

// Each visit builds a new list, so the check goes through equals and not by pointer. On a match
// the stored list stays and the new one is dropped.
void ScopeTypeRecorder::storeOrCompare(Traits* traits, ScopeTypeList* list) {
    auto* existing = static_cast<ScopeTypeList*>(traits->declaringScope());
    if (existing == nullptr) {
        traits->setDeclaringScope(list);
        return;
    }
    if (!ScopeTypeList::equals(existing, list)) {
        verifier_.environment().errors().throwVerifyError(ErrorId::CorruptBlock, nullptr, nullptr, nullptr);
    }
}

}  // namespace vexcore
