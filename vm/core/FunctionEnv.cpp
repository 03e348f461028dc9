/*
 * Creates closure environments with the collector of their scope and links each to its function
 * object. The callee is set after construction, and the environment traces it along with what
 * MethodEnv holds.
 */
#include "vm/core/FunctionEnv.h"
#include "vm/core/FunctionObject.h"

namespace vexcore {

FunctionEnv* FunctionEnv::create(MethodInfo* method, ScopeChain* scope) {
    return new (scope->gc()) FunctionEnv(method, scope);
}

FunctionEnv::FunctionEnv(MethodInfo* method, ScopeChain* scope) : MethodEnv(method, scope) {
    registerWithBlock(BlockEnv::SlotHold::kWeak);
}

// The downcast holds because setCallee, the one writer, accepts only a FunctionObject.
FunctionObject* FunctionEnv::callee() const { return static_cast<FunctionObject*>(callee_.get()); }

void FunctionEnv::setCallee(FunctionObject* callee) { callee_ = callee; }

bool FunctionEnv::trace(pelgc::GC* gc, std::size_t cursor) {
    callee_.trace(gc);
    return MethodEnv::trace(gc, cursor);
}

}  // namespace vexcore
