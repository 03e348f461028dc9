#pragma once

#include "platform/gc/GCMember.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

class FunctionObject;

// The environment of a function closure: a method environment that knows the function object
// owning it (the callee of its `arguments` object).
class FunctionEnv final : public MethodEnv {
public:
    // A new environment of method over scope, without callee yet, entered weakly into the block's
    // per-method table when that entry is empty (the closure owns its environment).
    [[nodiscard]] static FunctionEnv* create(MethodInfo* method, ScopeChain* scope);
    FunctionEnv(MethodInfo* method, ScopeChain* scope);

    [[nodiscard]] FunctionObject* callee() const;
    void setCallee(FunctionObject* callee);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    // A counted reference to the function object.
    pelgc::GCMember<ScriptObject> callee_;
};

}  // namespace vexcore
