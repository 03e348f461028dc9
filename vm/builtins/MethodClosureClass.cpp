#include "vm/builtins/MethodClosureClass.h"

#include "platform/gc/GC.h"
#include "platform/gc/GCWeakRef.h"
#include "vm/builtins/FunctionClass.h"
#include "vm/builtins/MethodClosure.h"
#include "vm/core/AtomTableHolder.h"
#include "vm/core/FunctionObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

MethodClosureClass::MethodClosureClass(DispatchTable* classTable) : ClassClosure(classTable) {
    auto& top = static_cast<Toplevel&>(toplevel());
    top.setCachedClass(Toplevel::CachedClass::kMethodClosure, this);
    // Bound methods delegate to an empty function, so that they answer the Function prototype's
    // methods.
    auto* functions = static_cast<FunctionClass*>(top.functionClass());
    if (functions != nullptr) setPrototypePtr(functions->createEmptyFunction());
}

MethodClosure* MethodClosureClass::create(MethodEnv* env, Atom receiver) {
    // A live closure of the same receiver from the environment's cache.
    AtomTableHolder* cache = env->closureCache();
    const Atom cached = cache->get(receiver);
    if (isDoubleAtom(cached)) {
        auto* reference = static_cast<pelgc::GCWeakRef*>(atomPointer(cached));
        if (auto* closure = reference->get<MethodClosure>()) return closure;
    }
    // A new one, entered with a weak reference so that the cache keeps neither closure nor receiver.
    DispatchTable* instances = instanceTable();
    auto* closure = new (gc(), instances->traits()) MethodClosure(instances, env, receiver);
    closure->setPrototypePtr(prototypePtr());
    closure->setDelegate(prototypePtr());
    cache->put(receiver, pointerAtom(gc()->getWeakRef(closure), kDoubleTag));
    return closure;
}

Atom MethodClosureClass::call(int32_t argc, Atom* argv) { return construct(argc, argv); }

Atom MethodClosureClass::construct(int32_t /*argc*/, Atom* /*argv*/) { return kNullObjectAtom; }

}  // namespace vexcore
