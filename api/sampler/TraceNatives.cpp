// The natives of lumio.trace.Trace: the attached debugger's trace levels and listener. Without a
// debugger the setters do nothing and the getters answer 0 and null.
#include "api_glue.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/ObjectModelHooks.h"
#include "vm/core/VmCore.h"
#include "vm/debugger/Debugger.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// Targets below the listener's are the console's.
constexpr int32_t kListenerTarget = 2;

}  // namespace

Atom Trace_static_setLevel(MethodEnv* env, ClassClosure* /*cls*/, int32_t level, int32_t target) {
    if (Debugger* debugger = env->core()->debugger()) {
        if (target < kListenerTarget) {
            debugger->setConsoleTraceLevel(level);
        } else {
            debugger->setListenerTraceLevel(level);
        }
    }
    return kUndefinedAtom;
}

int32_t Trace_static_getLevel(MethodEnv* env, ClassClosure* /*cls*/, int32_t target) {
    const Debugger* debugger = env->core()->debugger();
    if (debugger == nullptr) return 0;
    return target < kListenerTarget ? debugger->consoleTraceLevel() : debugger->listenerTraceLevel();
}

Atom Trace_static_setListener(MethodEnv* env, ClassClosure* /*cls*/, Atom listener) {
    const bool none = isNullOrUndefinedAtom(listener);
    if (!none && (!isObjectAtom(listener) || !env->core()->requireObjectModel().isFunction(atomObject(listener)))) {
        env->toplevel()->throwArgumentError(ErrorId::InvalidArgument, "Function");
    }
    if (Debugger* debugger = env->core()->debugger()) debugger->setListener(none ? kNullObjectAtom : listener);
    return kUndefinedAtom;
}

Atom Trace_static_getListener(MethodEnv* env, ClassClosure* /*cls*/) {
    const Debugger* debugger = env->core()->debugger();
    return debugger != nullptr ? debugger->listener() : kNullObjectAtom;
}

}  // namespace vexcore
