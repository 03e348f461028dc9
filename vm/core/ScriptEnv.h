#pragma once

#include "platform/gc/GCMember.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

class DispatchTable;
class ScopeTypeList;

// The environment of a script's initialiser. It owns the script's global object, which is made the
// first time something needs it: a lookup of a name the script defines, or the host running the
// script. The global object is cleared again when the initialiser throws, so that the next lookup
// runs the initialiser once more.
class ScriptEnv final : public MethodEnv {
public:
    // A new environment of the script initialiser method over scope, entered into the block's
    // per-method table.
    [[nodiscard]] static ScriptEnv* create(MethodInfo* method, ScopeChain* scope);
    ScriptEnv(MethodInfo* method, ScopeChain* scope);
    ~ScriptEnv() override;

    // The scope chain of a script: no outer chain, the script's dispatch table and block, and the
    // public namespace of the current API version as default XML namespace.
    [[nodiscard]] static ScopeChain* newScopeChain(ScopeTypeList* types, DispatchTable* vtable, BlockEnv* blockEnv);

    // The global object, or null while the script has not been needed.
    [[nodiscard]] ScriptObject* global() const { return global_.get(); }
    // Creates the global object (signatures of the script's table resolved, Object.prototype as
    // delegate) and stores it; the initialiser does not run.
    ScriptObject* globalObject();
    // The global object of an initialised script: when none exists yet, creates it and runs the
    // initialiser with it as receiver. An initialiser that throws leaves no global object behind and
    // the exception travels on unchanged.
    ScriptObject* initGlobal();

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    pelgc::GCMember<ScriptObject> global_;
};

}  // namespace vexcore
