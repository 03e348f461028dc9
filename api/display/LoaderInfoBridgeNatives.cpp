// The natives of LoaderInfo's sandbox bridge: whether engine code asks, and the proxy of a bridge for
// the calling movie code's world.

#include "api_glue.h"
#include "api/display/SandboxBridgeProxy.h"
#include "api/system/SandboxBridgeWorlds.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

bool LoaderInfo_static__calledByEngineCode(MethodEnv* env, ClassClosure* /*cls*/) {
    return askingFunctionCalledByEngineCode(*env->core());
}

// A new proxy of bridge for the world of the movie code that called in (the running code's when no
// movie code runs).
Atom LoaderInfo_static__bridgeProxy(MethodEnv* env, ClassClosure* /*cls*/, Atom bridge) {
    if (!isObjectAtom(bridge)) return kNullObjectAtom;
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    return SandboxBridgeProxy::create(callerToplevel(core), atomObject(bridge))->toAtom();
}

}  // namespace vexcore
