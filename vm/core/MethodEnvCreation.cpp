// Object literals, function closures and class objects made by running code.
#include "vm/core/MethodEnv.h"

#include <algorithm>

#include "platform/gc/GC.h"
#include "vm/core/AtomTable.h"
#include "vm/core/BlockNativeTables.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/FunctionEnv.h"
#include "vm/core/FunctionObject.h"
#include "vm/core/InterpreterToplevel.h"
#include "vm/core/MethodEnvLinker.h"
#include "vm/core/ScopeTypeList.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// A chain of the captured scopes of outer followed by the running frame's own scope values, for a
// table over types (whose size covers both).
[[nodiscard]] ScopeChain* captureScopes(pelgc::GC* gc, DispatchTable* vtable, BlockEnv* blockEnv, ScopeTypeList* types,
                                        ScopeChain* outer, Namespace* defaultXmlNamespace, const Atom* scopeValues) {
    ScopeChain* chain = ScopeChain::create(gc, vtable, blockEnv, types, outer, defaultXmlNamespace);
    const int32_t first = outer != nullptr ? outer->size() : 0;
    for (int32_t i = first; i < chain->size(); ++i) chain->setScope(gc, i, scopeValues[i - first]);
    return chain;
}

// The class object of a bytecode class: made by its native class entry when the block has one,
// else a plain class object.
[[nodiscard]] ClassClosure* createClassObject(VmCore* core, Traits* classTraits, DispatchTable* classTable) {
    const NativeClassEntry* native = core->nativeClassEntry(classTraits);
    if (native == nullptr || native->createClass == 0) return ClassClosure::createScriptClassClosure(classTable);
    return reinterpret_cast<ClassClosure* (*)(DispatchTable*)>(native->createClass)(classTable);
}

}  // namespace

ScriptObject* MethodEnv::newobject(Atom* top, int32_t pairCount) {
    VmCore* vm = core();
    ScriptObject* object = interpreterToplevel()->newObject();
    // The pairs from the top of the stack down: the value on top, its name below it. They are set in
    // runs, the first of which makes the table at its final size.
    Atom pairs[2 * AtomTable::kMaxPlacedEntries];
    for (int32_t first = 0; first < pairCount; first += AtomTable::kMaxPlacedEntries) {
        const int32_t run = std::min(AtomTable::kMaxPlacedEntries, pairCount - first);
        for (int32_t i = 0; i < run; ++i) {
            const Atom* pair = top - 2 * (first + i);
            if (!isStringAtom(pair[-1])) interpreterToplevel()->throwTypeError(ErrorId::ConvertNullToObject);
            pairs[2 * i] = stringAtom(vm->internStringAtom(pair[-1]));
            pairs[2 * i + 1] = pair[0];
        }
        object->setAtomProperties(pairs, run);
    }
    return object;
}

FunctionObject* MethodEnv::newfunction(MethodInfo* method, Atom* scopeValues) {
    InterpreterToplevel* top = interpreterToplevel();
    pelgc::GC* collector = gc();
    ClassClosure* functionClass = top->functionClass();
    DispatchTable* functionTable = functionClass->instanceTable();
    // 1. `new` on a function makes plain objects.
    functionTable->setInstanceTable(top->objectClass()->instanceTable());
    // 2. The closure's scopes: ours, then the frame's.
    auto* types = static_cast<ScopeTypeList*>(method->declaringScope());
    if (types == nullptr) throwCorruptBlock();
    ScopeChain* chain = captureScopes(collector, functionTable, blockEnv(), types, scope_, core()->defaultXmlNamespace(),
                                      scopeValues);
    // 3. Its environment.
    FunctionEnv* env = FunctionEnv::create(method, chain);
    // 4. The function object, with a plain prototype whose "constructor" is the function.
    auto* function = new (collector, functionTable->traits()) FunctionObject(functionTable, env);
    function->setDelegate(functionClass->prototypePtr());
    function->createPlainPrototype();
    function->initPrototypeConstructor();
    env->setCallee(function);
    return function;
}

ClassClosure* MethodEnv::newclass(Traits* classTraits, ClassClosure* base, ScopeChain* outer, Atom* scopeValues) {
    InterpreterToplevel* top = interpreterToplevel();
    pelgc::GC* collector = gc();
    Traits* instanceTraits = classTraits->instanceTraits();
    // 1. Object and Class exist before any script runs.
    for (ClassClosure* existing : {top->objectClass(), top->classClass()}) {
        if (existing != nullptr && existing->traits() == classTraits) return existing;
    }
    // 2. The base class must be the declared one.
    Traits* expectedBase = instanceTraits->base();
    if (base == nullptr) {
        if (expectedBase != nullptr) top->throwTypeError(ErrorId::ConvertNullToObject);
    } else if (expectedBase == nullptr || base->instanceTraits() != expectedBase) {
        top->throwVerifyError(ErrorId::InvalidBaseClass);
    }
    auto* classTypes = static_cast<ScopeTypeList*>(classTraits->declaringScope());
    auto* instanceTypes = static_cast<ScopeTypeList*>(instanceTraits->declaringScope());
    if (classTypes == nullptr || instanceTypes == nullptr) throwCorruptBlock();
    if (outer == nullptr) outer = scope_;
    Namespace* dxns = core()->defaultXmlNamespace();
    // 3. The scopes the class closes over, as this code sees them: the tables keep them (a class
    //    inherits its way of making instances from the base class at their end).
    ScopeChain* enclosing = captureScopes(collector, vtable(), blockEnv(), classTypes, outer, dxns, scopeValues);
    // 4. The instance and class tables.
    ClassClosure* classClass = top->classClass();
    DispatchTable* instanceTable = DispatchTable::create(collector, top, instanceTraits,
                                                         base != nullptr ? base->instanceTable() : nullptr, enclosing);
    DispatchTable* classTable = DispatchTable::create(
        collector, top, classTraits, classClass != nullptr ? classClass->instanceTable() : nullptr, enclosing);
    // 5. The class scope chain, then the instance chain, which adds the class object.
    ScopeChain* classScope = enclosing->withDispatchTable(collector, classTable, blockEnv(), classTypes);
    ScopeChain* instanceScope = ScopeChain::create(collector, instanceTable, blockEnv(), instanceTypes, classScope, dxns);
    // 6. Method environments for both tables, and the activations of their methods.
    MethodEnvLinker linker(top->reporter());
    instanceTable->link(instanceScope, linker);
    classTable->setInstanceTable(instanceTable);
    classTable->link(classScope, linker);
    instanceTraits->resolveActivations();
    classTraits->resolveActivations();
    // 7. The class object, its prototype delegating to the base class's.
    ClassClosure* classObject = createClassObject(core(), classTraits, classTable);
    if (ScriptObject* prototype = classObject->prototypePtr()) {
        if (base != nullptr) prototype->setDelegate(base->prototypePtr());
        classObject->initPrototypeConstructor();
    }
    // 8. Instance code sees the class object; the class object delegates to Class.prototype.
    const Atom classAtom = classObject->toAtom();
    instanceScope->setScope(collector, classScope->size(), classAtom);
    if (classClass != nullptr) classObject->setDelegate(classClass->prototypePtr());
    // 9. The static initialiser.
    if (MethodEnv* init = classTable->init()) {
        Atom argv[1] = {classAtom};
        init->invoke(0, argv);
    }
    return classObject;
}

}  // namespace vexcore
