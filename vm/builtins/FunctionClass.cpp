#include "vm/builtins/FunctionClass.h"

#include "platform/gc/GC.h"
#include "vm/builtins/ObjectClass.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/FunctionEnv.h"
#include "vm/core/FunctionObject.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/ScopeChain.h"
#include "vm/core/ScopeTypeList.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The body of an empty function, through either entry.
Atom invokeEmpty(MethodEnv* /*env*/, int32_t /*argc*/, Atom* /*argv*/) { return kUndefinedAtom; }
uintptr_t enterEmpty(MethodEnv* /*env*/, int32_t /*argc*/, uint32_t* /*args*/) { return kUndefinedAtom; }

}  // namespace

FunctionClass::FunctionClass(DispatchTable* classTable) : ClassClosure(classTable) {
    auto& top = static_cast<Toplevel&>(toplevel());
    top.setCachedClass(Toplevel::CachedClass::kFunction, this);
    // Function.prototype is itself a function, delegating to Object.prototype.
    FunctionObject* prototype = createEmptyFunction();
    prototype->setDelegate(top.objectPrototype());
    setPrototypePtr(prototype);
    static_cast<ObjectClass*>(top.objectClass())->completeSetup();
}

FunctionObject* FunctionClass::createEmptyFunction() {
    auto& top = static_cast<Toplevel&>(toplevel());
    pelgc::GC* collector = gc();
    DispatchTable* functionTable = instanceTable();
    Traits* functionTraits = functionTable->traits();
    // A method of the Function type that does nothing, called like a closure (on any receiver).
    MethodInfo* method = MethodInfo::createWithEntry(functionTraits, reinterpret_cast<uintptr_t>(&enterEmpty), 0, -1);
    method->setFlag(MethodInfo::kFunctionClosure);
    method->setInvokeEntry(&invokeEmpty);
    method->setImplementationEntry(&enterEmpty);
    // Its scope: one fresh object, standing where a closure's global object would.
    Traits* objectTraits = top.objectClass()->instanceTraits();
    ScopeTypeList* types = ScopeTypeList::fromTypes(collector, functionTraits, nullptr, &objectTraits, 1, 0, nullptr, nullptr);
    ScopeChain* chain = ScopeChain::create(collector, functionTable, top.blockEnv(), types, nullptr, core()->publicNamespace());
    chain->setScope(collector, 0, top.newObject()->toAtom());
    FunctionEnv* env = FunctionEnv::create(method, chain);
    auto* function = new (collector, functionTraits) FunctionObject(functionTable, env);
    function->setDelegate(prototypePtr());
    env->setCallee(function);
    return function;
}

Atom FunctionClass::construct(int32_t argc, Atom* /*argv*/) {
    if (argc != 0) static_cast<Toplevel&>(toplevel()).errorClassById(BuiltinClassId::EvalError).throwError(ErrorId::FunctionBodyFormUnsupported);
    return createEmptyFunction()->toAtom();
}

Atom FunctionClass::call(int32_t argc, Atom* argv) { return construct(argc, argv); }

}  // namespace vexcore
