#include "tools/lsaotc/verify/OverriddenMethods.h"

#include <algorithm>
#include <cstdint>

#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"

namespace lsaotc {

namespace {

// The pool's method index of method, or -1 for a method of another pool.
std::int32_t poolIndexOf(const vexcore::MethodInfo* method, const vexcore::PoolObject& pool, std::size_t methodCount) {
    if (method == nullptr || method->pool() != &pool || method->methodId() < 0 ||
        static_cast<std::size_t>(method->methodId()) >= methodCount) {
        return -1;
    }
    return method->methodId();
}

// Adds to into the overrides of method and of their overrides in turn, each once.
void collectOverrides(const MethodOverrides& direct, std::int32_t method, std::vector<std::int32_t>& into) {
    for (const std::int32_t override : direct[static_cast<std::size_t>(method)]) {
        if (std::find(into.begin(), into.end(), override) != into.end()) continue;
        into.push_back(override);
        if (override >= 0) collectOverrides(direct, override, into);
    }
}

}  // namespace

MethodOverrides overriddenMethods(vexcore::PoolObject& pool, vexcore::BlockErrorReporter* errors) {
    const std::size_t methodCount = pool.methodCount();
    MethodOverrides direct(methodCount);
    // A class whose dispatch slot holds another method than its base's slot overrides the base's
    // method there; the base's own base is compared with the base in its turn, so an override
    // anywhere below is reached from the method every class above it inherited.
    for (uint32_t i = 0; i < pool.instanceCount(); ++i) {
        vexcore::Traits* instance = pool.getInstance(i);
        if (instance == nullptr || instance->base() == nullptr) continue;
        instance->resolveSignatures(errors);
        const vexcore::TraitsBindings* own = instance->getTraitsBindings();
        const vexcore::TraitsBindings* inherited = instance->base()->getTraitsBindings();
        for (uint32_t slot = 0; slot < inherited->methodCount() && slot < own->methodCount(); ++slot) {
            if (own->method(slot) == inherited->method(slot)) continue;
            const std::int32_t base = poolIndexOf(inherited->method(slot), pool, methodCount);
            if (base < 0) continue;
            std::vector<std::int32_t>& overrides = direct[static_cast<std::size_t>(base)];
            // An override of another pool's method is still an override: -1 stands for it.
            const std::int32_t override = poolIndexOf(own->method(slot), pool, methodCount);
            if (std::find(overrides.begin(), overrides.end(), override) == overrides.end()) overrides.push_back(override);
        }
    }
    MethodOverrides all(methodCount);
    for (std::size_t method = 0; method < methodCount; ++method) {
        collectOverrides(direct, static_cast<std::int32_t>(method), all[method]);
    }
    return all;
}

void markOverriddenCallees(VerifiedBlock& block, const MethodOverrides& overrides) {
    for (auto& [index, method] : block) {
        for (auto& [offset, instruction] : method.instructions) {
            BoundCall& call = instruction.call;
            if (!instruction.hasCall || call.calleeMethod < 0) continue;
            const auto callee = static_cast<std::size_t>(call.calleeMethod);
            call.calleeOverridden = callee >= overrides.size() || !overrides[callee].empty();
            if (callee < overrides.size()) call.overrides = overrides[callee];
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
            if (instruction.hasCall && !call.interfaceCall && call.objectReceiver && call.calleeOverridden) {
                call.overridesKnown = true;
            }
        }
    }
}

}  // namespace lsaotc
