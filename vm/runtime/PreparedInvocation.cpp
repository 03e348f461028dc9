#include "vm/runtime/PreparedInvocation.h"

#include "vm/runtime/Invokers.h"

namespace vexcore {

Atom PreparedInvocation::invokeThroughEntry(Atom* argv) {
    const Atom result = env_->invoke(argc_, argv);
    // The entry the call left (a first call prepares the method and installs its invoker).
    const MethodInfo::InvokeEntry entry = method_->invokeEntry();
    const bool interpreted = entry == &Invokers::invokeInterpreted || entry == &Invokers::invokeInterpretedTyped;
    ResolvedSignature* signature = env_->resolvedSignature();
    const bool countAccepted = argc_ >= signature->requiredCount() &&
                               (argc_ <= signature->paramCount() || signature->acceptsExtraArguments());
    const bool typed = entry == &Invokers::invokeInterpretedTyped;
    const int32_t coerced = typed ? (argc_ < signature->paramCount() ? argc_ : signature->paramCount()) : 0;
    directEntry_ = interpreted && countAccepted && coerced <= kCheckedArguments ? entry : nullptr;
    signature_ = signature;
    coercedCount_ = coerced <= kCheckedArguments ? coerced : 0;
    for (int32_t i = 0; i < coercedCount_; ++i) checks_[static_cast<std::size_t>(i)] = signature->argumentCheck(i + 1);
    return result;
}

Atom PreparedInvocation::invokeWithCoercions(Atom* argv) {
    if (directEntry_ == nullptr || method_->invokeEntry() != directEntry_) return invokeThroughEntry(argv);
    Invokers::coerceArguments(env_, argc_, argv);
    return interpret(env_, signature_, argc_, argv, &framesRoot_);
}

}  // namespace vexcore
