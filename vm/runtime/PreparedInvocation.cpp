#include "vm/runtime/PreparedInvocation.h"

#include "vm/runtime/Invokers.h"

namespace vexcore {

Atom PreparedInvocation::invokeThroughEnvironment(Atom* argv) {
    // The call checks the count (a count the method refuses throws here), so every entry it leaves
    // takes it.
    const Atom result = env_->invoke(argc_, argv);
    // The entry the call left (a first call prepares the method and installs its invoker).
    const MethodInfo::InvokeEntry entry = method_->invokeEntry();
    const bool typed = entry == &Invokers::invokeInterpretedTyped;
    const bool interpreted = typed || entry == &Invokers::invokeInterpreted;
    interpreterEntry_ = interpreted ? entry : nullptr;
    otherEntry_ = interpreted ? nullptr : entry;
    signature_ = env_->resolvedSignature();
    coercedCount_ = typed ? signature_->declaredArgumentCount(argc_) : 0;
    AotBridge::prepareCall(env_, argc_, compiled_);
    return result;
}

Atom PreparedInvocation::invokeOtherwise(Atom* argv) {
    const MethodInfo::InvokeEntry entry = method_->invokeEntry();
    if (entry == interpreterEntry_) {
        Invokers::coerceArguments(env_, signature_, argc_, argv);
        return interpret(env_, signature_, argc_, argv, &keptState_);
    }
    if (entry == otherEntry_) return entry(env_, argc_, argv);
    return invokeThroughEnvironment(argv);
}

}  // namespace vexcore
