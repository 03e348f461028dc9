#include "tools/lsaotc/verify/OverriddenMethods.h"

#include <cstdint>

#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"

namespace lsaotc {

std::vector<bool> overriddenMethods(vexcore::PoolObject& pool, vexcore::BlockErrorReporter* errors) {
    std::vector<bool> overridden(pool.methodCount(), false);
    const auto mark = [&](const vexcore::MethodInfo* method) {
        if (method != nullptr && method->pool() == &pool && method->methodId() >= 0 &&
            static_cast<uint32_t>(method->methodId()) < overridden.size()) {
            overridden[static_cast<uint32_t>(method->methodId())] = true;
        }
    };
    // A class whose dispatch slot holds another method than its base's slot overrides the base's
    // method there; the base's own base is compared with the base in its turn, so an override
    // anywhere below marks the method every class above it inherited.
    for (uint32_t i = 0; i < pool.instanceCount(); ++i) {
        vexcore::Traits* instance = pool.getInstance(i);
        if (instance == nullptr || instance->base() == nullptr) continue;
        instance->resolveSignatures(errors);
        const vexcore::TraitsBindings* own = instance->getTraitsBindings();
        const vexcore::TraitsBindings* inherited = instance->base()->getTraitsBindings();
        for (uint32_t slot = 0; slot < inherited->methodCount() && slot < own->methodCount(); ++slot) {
            if (own->method(slot) != inherited->method(slot)) mark(inherited->method(slot));
        }
    }
    return overridden;
}

void markOverriddenCallees(VerifiedBlock& block, const std::vector<bool>& overridden) {
    for (auto& [index, method] : block) {
        for (auto& [offset, instruction] : method.instructions) {
            BoundCall& call = instruction.call;
            if (!instruction.hasCall || call.calleeMethod < 0) continue;
            const auto callee = static_cast<std::size_t>(call.calleeMethod);
            call.calleeOverridden = callee >= overridden.size() || overridden[callee];
        }
    }
}

void bindCallsOfClosedHierarchy(VerifiedBlock& block) {
    for (auto& [index, method] : block) {
        for (auto& [offset, instruction] : method.instructions) {
            BoundCall& call = instruction.call;
            if (instruction.hasCall && !call.interfaceCall && call.objectReceiver && call.calleeMethod >= 0 &&
                !call.calleeOverridden) {
                call.exactCallee = true;
            }
        }
    }
}

}  // namespace lsaotc
