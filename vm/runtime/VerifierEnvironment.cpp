/*
 * Answers the verifier's questions about names from the block's own tables. A lookup on a type
 * first turns away names that cannot be bound early, then asks the type's bindings, for a whole
 * namespace set or for a single namespace. A lookup of a script tries the name's namespaces in
 * turn. Not finding a name is an ordinary return value, while an ambiguous binding is thrown.
 */
#include "vm/runtime/VerifierEnvironment.h"

#include "vm/core/BlockDomain.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/Multiname.h"
#include "vm/core/PoolObject.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"

namespace vexcore {

void VerifierEnvironment::throwTypeError(ErrorId id, const String* a1) { typeErrors_.throwError(id, a1); }

Binding VerifierEnvironment::getBindingFromTraits(Traits* type, const Multiname& name) {
    if (type == nullptr || name.isAttribute() || name.isRuntimeName() || name.isRuntimeNamespace()) return kNoBinding;
    if (name.name() == nullptr) return kNoBinding;
    TraitsBindings* bindings = type->getTraitsBindings();
    if (bindings == nullptr) return kNoBinding;
    // A name of the public namespace alone (an object's dynamic property, mostly) binds nothing in a
    // type that declares no public name: no lookup along the chain.
    if (!type->bindsPublicNames() && hasOnlyPublicNamespace(name)) return kNoBinding;
    if (name.hasNamespaceSet()) {
        if (name.namespaceSet() == nullptr) return kNoBinding;
        // Several namespaces of the set may match, so the lookup can answer kAmbiguousBinding;
        // that value is turned into an exception and does not reach the caller.
        const Binding binding = bindings->findInNamespaceSet(name.name(), name.namespaceSet());
        if (binding == kAmbiguousBinding) throwTypeError(ErrorId::AmbiguousBinding, name.name());
        return binding;
    }
    if (name.singleNamespace() == nullptr) return kNoBinding;
    return bindings->find(name.name(), name.singleNamespace());
}

MethodInfo* VerifierEnvironment::findScriptDefinition(PoolObject* pool, const Multiname& name) {
    if (name.isAttribute() || name.isRuntimeName() || name.isRuntimeNamespace() || name.name() == nullptr) {
        return nullptr;
    }
    // Each namespace of the name: the domain chain first, then the block's own scripts.
    MethodInfo* found = nullptr;
    for (int32_t i = 0; i < name.namespaceCount(); ++i) {
        Namespace* ns = name.getNamespace(i);
        if (ns == nullptr) continue;
        MethodInfo* script = pool->domain() != nullptr ? pool->domain()->findScript(name.name(), ns) : nullptr;
        if (script == nullptr) script = pool->findOwnScript(name.name(), ns);
        if (script == nullptr) continue;
        // The same script found through two namespaces is no conflict. Scripts S and S give S,
        // while S and T give kAmbiguousScript, a marker that callers must compare and not
        // dereference.
        if (found != nullptr && found != script) return kAmbiguousScript;
        found = script;
    }
    return found;
}

bool VerifierEnvironment::hasMethodEnvironment(PoolObject* pool, uint32_t methodIndex) {
    return methodIndex < pool->methodCount() && pool->getMethod(methodIndex) != nullptr;
}

}  // namespace vexcore
