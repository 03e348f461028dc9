// Traits::resolveActivations: what the activation objects of a type's methods need before the first
// one is made.

#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ScopeTypeList.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsEntryReader.h"

namespace vexcore {

void Traits::resolveActivations() {
    const auto prepare = [this](MethodInfo* method) {
        if (method == nullptr || !method->needsActivation()) return;
        Traits* activation = method->activationTraits();
        if (activation == nullptr) return;
        // 1. A compiled block may carry the activation's slot initialiser as ready code.
        method->adoptCompiledActivationInitializer();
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
