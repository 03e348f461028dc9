// Traits::resolveActivations: what the activation objects of a type's methods need before the first
// one is made.

#include "vm/core/CompiledBlockRecord.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ScopeTypeList.h"
#include "vm/runtime/Traits.h"
#include "vm/runtime/TraitsEntryReader.h"

namespace vexcore {

namespace {

// One entry of a compiled block's per-method extras table: the activation-slot initialiser the
// translator compiled for the method, when methodIndex is not -1.
struct CompiledActivationInitializer {
    int32_t methodIndex;
    int32_t padding;
    uintptr_t function;
};
static_assert(sizeof(CompiledActivationInitializer) == 16, "the record's extras entries are 16 bytes");

[[nodiscard]] const CompiledActivationInitializer* compiledActivationInitializer(const PoolObject* pool,
                                                                                 int32_t methodId) {
    const CompiledBlockRecord* record = pool->compiledRecord();
    if (record == nullptr || record->methodExtras == nullptr || methodId < 0 ||
        static_cast<uint64_t>(methodId) >= record->methodCount) {
        return nullptr;
    }
    const auto* entry = static_cast<const CompiledActivationInitializer*>(record->methodExtras) + methodId;
    return entry->methodIndex < 0 || entry->function == 0 ? nullptr : entry;
}

}  // namespace

void Traits::resolveActivations() {
    const auto prepare = [this](MethodInfo* method) {
        if (method == nullptr || !method->needsActivation()) return;
        Traits* activation = method->activationTraits();
        if (activation == nullptr) return;
        // 1. A compiled block may carry the activation's slot initialiser as ready code.
        if (activation->init() == nullptr) {
            if (const auto* compiled = compiledActivationInitializer(pool_, method->methodId())) {
                activation->setInit(MethodInfo::createWithEntry(activation, compiled->function, 0, compiled->methodIndex));
            }
        }
        // 2. The activation's scopes are those of the method's declaring type, with the activation as
        //    owner. A function closure's activation gets them when the closure is made; a type whose
        //    own scopes are not known yet (a class before it is set up) leaves them to the verifier.
        if (method->activationScope() != nullptr || method->declaringScope() != nullptr) return;
        Traits* declarer = method->hasDeclaringTraits() ? method->declaringTraits() : this;
        const auto* outer = static_cast<const ScopeTypeList*>(declarer->declaringScope());
        auto* scope = static_cast<ScopeTypeList*>(activation->declaringScope());
        if (scope == nullptr) {
            if (outer == nullptr && declarer->kind() != TraitsKind::kScript) return;
            scope = ScopeTypeList::create(pool_->gc(), activation, outer, nullptr, 0, nullptr, nullptr);
            activation->setDeclaringScope(scope);
        }
        method->setActivationScope(scope, activation);
    };

    prepare(init_);
    const uint32_t listPos = traitListPos();
    if (listPos == 0) return;
    TraitsEntryReader entries(BlockByteReader(pool_->blockBytes(), pool_->blockLength(), listPos, nullptr));
    TraitsEntry entry;
    while (entries.next(entry)) {
        if (entry.isMethodKind() && entry.methodIndex < pool_->methodCount()) prepare(pool_->getMethod(entry.methodIndex));
    }
}

}  // namespace vexcore
