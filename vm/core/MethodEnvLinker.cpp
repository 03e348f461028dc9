/*
 * Builds the environment for a table's method and announces a linked table to the execution hooks;
 * with no hooks on the core, the announcement is skipped.
 */
#include "vm/core/MethodEnvLinker.h"

#include "vm/core/DispatchTable.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/core/ExecutionHooks.h"

namespace vexcore {

MethodEnv* MethodEnvLinker::createMethodEnv(DispatchTable* /*table*/, MethodInfo* method, ScopeChain* scope) {
    return MethodEnv::create(method, scope);
}

void MethodEnvLinker::installInterfaceResolvers(DispatchTable* table) {
    if (ExecutionHooks* hooks = table->traits()->core()->executionHooks()) hooks->notifyVTableLinked(table);
}

}  // namespace vexcore
