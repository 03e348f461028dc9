// The native of the package function enterDebugger: suspends the script for an attached debugger.

#include "api_glue.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"
#include "vm/debugger/Debugger.h"

namespace vexcore {

void Global_lumio_debugger_enterDebugger(MethodEnv* env, ScriptObject* /*global*/) {
    if (Debugger* debugger = env->core()->debugger()) debugger->suspendForDebugger();
}

}  // namespace vexcore
