#include "vm/sampler/SampledType.h"

#include "vm/core/ClassClosure.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/ObjectModelHooks.h"
#include "vm/core/SampledTypeCodes.h"
#include "vm/core/ScopeChain.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

ClassClosure* sampledType(Toplevel& caller, uint64_t typeWord, ScriptObject* object) {
    const uint64_t tag = typeWord & kSampledTypeCodeMask;
    if (tag == kSampledStringType || tag == kSampledNamespaceType) {
        auto* tagged = reinterpret_cast<Toplevel*>(static_cast<uintptr_t>(typeWord & ~kSampledTypeCodeMask));
        Toplevel& toplevel = tagged != nullptr ? *tagged : caller;
        return tag == kSampledStringType ? toplevel.stringClass() : toplevel.namespaceClass();
    }
    auto* table = reinterpret_cast<DispatchTable*>(static_cast<uintptr_t>(typeWord));
    if (table == nullptr || tag != 0) return nullptr;
    Toplevel& toplevel = *static_cast<Toplevel*>(table->toplevel());
    // A live object answers for the kinds whose table says little.
    if (object != nullptr) {
        // Function objects are class closures too: they are asked first.
        if (toplevel.core()->requireObjectModel().isFunction(object)) return toplevel.functionClass();
        if (dynamic_cast<ClassClosure*>(object) != nullptr) return toplevel.classClass();
        if (object->traits()->kind() == TraitsKind::kActivation) return toplevel.objectClass();
    }
    // The constructor closes over its class object: the innermost class object of its scope.
    const MethodEnv* constructor = table->init();
    const ScopeChain* scope = constructor != nullptr ? constructor->scope() : nullptr;
    for (int32_t i = scope != nullptr ? scope->fullSize() - 1 : -1; i >= 0; --i) {
        const Atom value = scope->scope(i);
        if (!isObjectAtom(value)) continue;
        if (auto* classObject = dynamic_cast<ClassClosure*>(atomObject(value))) return classObject;
    }
    return toplevel.objectClass();
}

}  // namespace vexcore
