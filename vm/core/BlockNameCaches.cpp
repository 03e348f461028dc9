#include "vm/core/BlockNameCaches.h"

#include "vm/core/ScriptEnv.h"
#include "vm/core/Traits.h"

namespace vexcore {

BlockEnvBindingCache::Entry BlockNameCaches::lookUpBinding(InterpreterToplevel* toplevel, uint32_t index, DispatchTable* vtable,
                                                           Multiname& scratch) const {
    Traits* traits = vtable->traits();
    const Binding binding = toplevel->getBinding(traits, nameOf(index, scratch));
    if (traits == nullptr) return BlockEnvBindingCache::Entry{nullptr, nullptr, binding, 0};
    return *bindings_->remember(index - 1, traits, binding);
}

void BlockNameCaches::rememberCallee(uint32_t index, Atom receiver, MethodEnv* callee) const {
    if (!isObjectAtom(receiver)) return;
    ScriptObject* object = atomObject(receiver);
    const TraitsKind kind = object->traits()->kind();
    if (kind != TraitsKind::kScript && kind != TraitsKind::kClass) return;
    // Only a global object or class made in this very block environment (not one the block
    // environment another toplevel keeps for the same pool made): the environment of its table's
    // initialiser, the script or class initialiser, runs under the block environment that made it,
    // whose own call cache tells it apart.
    const MethodEnv* init = object->vtable()->init();
    if (init == nullptr || init->blockEnv()->callCache() != calls_) return;
    // A global object only while its script still holds it: one given up after its initialiser threw
    // (the cache was emptied then) must not be remembered again by a later call on it. A script's
    // table has the script's environment as its initialiser (the one table a script's globals share).
    if (kind == TraitsKind::kScript && static_cast<const ScriptEnv*>(init)->global() != object) return;
    calls_->remember(index - 1, object, callee);
}

Atom BlockNameCaches::constructProperty(InterpreterToplevel* toplevel, uint32_t index, int32_t argc, Atom* args,
                                        Multiname& scratch) const {
    DispatchTable* vtable = vtableOf(toplevel, args[0]);
    if (bindingKind(bindingOf(toplevel, index, vtable, scratch).binding) == BindingKind::kMethod) {
        return toplevel->constructprop(nameOf(index, scratch), argc, args, vtable);
    }
    // Any other binding names the constructor as a read of the name does.
    const Atom constructor = getProperty(toplevel, index, args[0], scratch);
    if (!isObjectAtom(constructor)) toplevel->throwTypeError(ErrorId::ConstructOfNonFunction);
    args[0] = constructor;
    return atomObject(constructor)->construct(argc, args);
}

Atom BlockNameCaches::searchScopes(MethodEnv* env, uint32_t index, bool strict, bool global, Atom* scopes,
                                   int32_t depth, Atom* withBase, Multiname& scratch) const {
    const Atom found = env->findproperty(env->scope(), scopes, depth, nameOf(index, scratch), strict, withBase);
    if (global) InterpreterOps::rememberGlobalDefinition(env, definitions_, index, scratch, found);
    return found;
}

}  // namespace vexcore
