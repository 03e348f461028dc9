#include "vm/core/ScriptEnv.h"

#include "platform/gc/GC.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/BlockEnvCallCache.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/ExecutionHooks.h"
#include "vm/core/InterpreterToplevel.h"
#include "vm/core/MethodEnvLinker.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"

namespace vexcore {

ScriptEnv* ScriptEnv::create(MethodInfo* method, ScopeChain* scope) {
    return new (scope->gc()) ScriptEnv(method, scope);
}

ScriptEnv::ScriptEnv(MethodInfo* method, ScopeChain* scope) : MethodEnv(method, scope) {
    registerWithBlock(BlockEnv::SlotHold::kStrong);
}

ScriptEnv::~ScriptEnv() = default;

ScopeChain* ScriptEnv::newScopeChain(ScopeTypeList* types, DispatchTable* vtable, BlockEnv* blockEnv) {
    VmCore& core = blockEnv->core();
    return ScopeChain::create(core.gc(), vtable, blockEnv, types, nullptr, core.callStack().currentPublicNamespace());
}

ScriptObject* ScriptEnv::globalObject() {
    // 1. The script's table gets its method environments.
    InterpreterToplevel* top = interpreterToplevel();
    MethodEnvLinker linker(top->reporter());
    vtable()->link(scope(), linker);
    // 2. The object, delegating to Object.prototype (none yet while the builtin classes boot).
    ScriptObject* global = new (gc(), vtable()->traits()) ScriptObject(vtable(), top->objectPrototype());
    global_ = global;
    return global;
}

ScriptObject* ScriptEnv::initGlobal() {
    if (ScriptObject* global = global_.get()) return global;
    VmCore& vm = *core();
    ScriptObject* global = nullptr;
    // The initialiser runs once the global object exists, so that its own lookups find it; a throw
    // takes the object away again so that the next lookup retries.
    (void)catchScriptException(
        vm,
        [&] {
            global = globalObject();
            Atom argv[1] = {global->toAtom()};
            invoke(0, argv);
        },
        [&](ScriptException* exception) {
            global_ = nullptr;
            // Only this block's call cache may remember the given-up global or a class that captured
            // it (BlockEnvCallCache).
            blockEnv()->callCache()->clear();
            if (ExecutionHooks* hooks = vm.executionHooks()) hooks->notifyGlobalDropped();
            vm.throwException(exception);
        },
        TryFrame::kCleanupAndRethrow);
    return global;
}

bool ScriptEnv::trace(pelgc::GC* gc, std::size_t cursor) {
    global_.trace(gc);
    return MethodEnv::trace(gc, cursor);
}

}  // namespace vexcore
