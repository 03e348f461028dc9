/*
 * Builds the run-time objects that compiled code asks for, mostly by finding the toplevel or pool
 * through the method's environment and handing the work to it. The entry points that take a
 * CallFrame reach that environment through aotFrameEnv; the others are given it directly. Class
 * and function creation do more: they turn the open scope values into types, join these to the
 * running method's own scope types, and record the resulting list before the object is made. Code
 * running later inside that class or function finds the list through declaringScopeOf, so nested
 * definitions build on it.
 */
#include "vm/aot/AotCreation.h"

#include "vm/aot/AotFrames.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/FunctionObject.h"
#include "vm/core/PlainInstances.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ScopeTypeList.h"
#include "vm/core/ScratchArray.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The scope types the running method itself runs under: a function closure's own, else its
// declaring type's.
[[nodiscard]] const ScopeTypeList* declaringScopeOf(MethodInfo* method) {
    if (void* scope = method->declaringScope()) return static_cast<const ScopeTypeList*>(scope);
    Traits* declarer = method->declaringTraits();
    // Null when neither the method nor its declaring type has a recorded list; callers pass that
    // on as the outer list.
    return declarer != nullptr ? static_cast<const ScopeTypeList*>(declarer->declaringScope()) : nullptr;
}

// The run-time types of the open scopes: on the native stack up to 500 scopes, else on the
// collector's scratch stack.
class ScopeTypes {
public:
    ScopeTypes(Toplevel* toplevel, pelgc::GC* gc, int32_t scopeCount, const Atom* scopes)
        : types_(gc, static_cast<std::size_t>(scopeCount)) {
        for (int32_t i = 0; i < scopeCount; ++i) types_.data()[i] = toplevel->toTraits(scopes[i]);
    }
    // The array belongs to this object, so the pointer is good only while the ScopeTypes lives.
    [[nodiscard]] Traits** data() const { return types_.data(); }

private:
    ScratchArray<Traits*, 500> types_;
};

// The first list stays. Callers build the list before this test, so a repeated call builds one
// that is not recorded.
void recordIfAbsent(Traits* traits, ScopeTypeList* list) {
    if (traits->declaringScope() == nullptr) traits->setDeclaringScope(list);
}

}  // namespace

ScriptObject* aotNewArray(CallFrame* frame, int32_t count, Atom* values) {
    return aotFrameEnv(frame)->toplevel()->newArray(values, count);
}

ScriptObject* aotNewRestArray(MethodEnv* env, Atom* values, int32_t count) {
    return env->toplevel()->newArray(values, count);
}

ScriptObject* aotCreateArguments(MethodEnv* env, Atom* argv, int32_t argc) { return env->makeArgumentsObject(argv, argc); }

Atom aotNewInstanceOfAnyClass(ClassClosure* classObject) {
    const ClassClosure::CreateInstanceProc create = classObject->instanceTable()->createInstance();
    // Comparing the procedure's address picks out plain classes, whose recipe is stored before the
    // instance is made; any other class goes through its own procedure.
    if (create == &ClassClosure::createPlainInstance) {
        classObject->keepPlainInstanceRecipe();
        return objectAtom(newPlainInstance(classObject));
    }
    return create(classObject)->toAtom();
}

ScriptObject* aotNewObject(CallFrame* frame, int32_t atomCount, Atom* values) {
    // The environment takes the pairs from the topmost value down, as on an operand stack.
    return aotFrameEnv(frame)->newobject(values + atomCount - 1, atomCount / 2);
}

ClassClosure* aotNewClass(MethodEnv* env, uint32_t classIndex, ClassClosure* base, int32_t scopeCount,
                          int32_t withCount, Atom* scopes) {
    Toplevel* toplevel = env->toplevel();
    PoolObject* pool = env->method()->pool();
    // The range test comes first so that getClass sees only valid indexes; a null entry ends in
    // the same error as a bad index.
    Traits* classTraits = classIndex < pool->classCount() ? pool->getClass(classIndex) : nullptr;
    if (classTraits == nullptr) toplevel->throwVerifyError(ErrorId::CorruptBlock);
    Traits* instanceTraits = classTraits->instanceTraits();
    // 1. Static code runs inside the open scopes and the class object; instance code also sees the
    //    instance.
    pelgc::GC* gc = pool->core()->gc();
    const ScopeTypeList* outer = declaringScopeOf(env->method());
    const ScopeTypes types(toplevel, gc, scopeCount, scopes);
    recordIfAbsent(classTraits, ScopeTypeList::fromTypes(gc, classTraits, outer, types.data(), scopeCount, withCount,
                                                         nullptr, classTraits));
    recordIfAbsent(instanceTraits, ScopeTypeList::fromTypes(gc, instanceTraits, outer, types.data(), scopeCount,
                                                            withCount, classTraits, instanceTraits));
    // 2. Signatures, then the class object.
    instanceTraits->resolveSignatures(toplevel);
    classTraits->resolveSignatures(toplevel);
    // Must come last: the static initialiser runs in here, and closures it creates look up their
    // outer scope types through the lists recorded above.
    return env->newclass(classTraits, base, env->scope(), scopes);
}

FunctionObject* aotNewFunction(MethodEnv* env, uint32_t methodIndex, int32_t scopeCount, int32_t withCount,
                               Atom* scopes) {
    Toplevel* toplevel = env->toplevel();
    PoolObject* pool = env->method()->pool();
    if (methodIndex >= pool->methodCount()) toplevel->throwVerifyError(ErrorId::CorruptBlock);
    MethodInfo* function = pool->getMethod(methodIndex);
    // The closure's scope types, once per function: the running method's, then the open scopes.
    if (function->declaringScope() == nullptr && function->declaringTraits() == nullptr) {
        // A method that has declaring traits skips this block, since declaringScopeOf can find its
        // scope types through that type.
        Traits* functionTraits = toplevel->builtinTraits(BuiltinType::kFunction);
        const ScopeTypes types(toplevel, pool->core()->gc(), scopeCount, scopes);
        function->makeFunction(toplevel,
                               ScopeTypeList::fromTypes(pool->core()->gc(), functionTraits, declaringScopeOf(env->method()),
                                                        types.data(), scopeCount, withCount, nullptr, nullptr),
                               functionTraits);
    }
    // Runs for every closure, so each gets the current scope values even when the types were
    // recorded earlier.
    return env->newfunction(function, scopes);
}

ScriptObject* aotNewActivation(MethodEnv* env) { return env->newActivationInitialized(); }

Atom aotNewCatchScope(CallFrame* frame, Traits* catchTraits) { return aotFrameEnv(frame)->newCatchScope(catchTraits); }

Atom aotApplyType(CallFrame* frame, int32_t count, Atom* args) {
    if (!isObjectAtom(args[0])) aotFrameEnv(frame)->toplevel()->throwTypeError(ErrorId::TypeApplyOnNonParameterized);
    // The count includes the generic type itself: for one type argument count is 2, and 1 is
    // passed on with args + 1.
    return atomObject(args[0])->applyTypeArgs(count - 1, args + 1);
}

Traits* aotVectorTypeFor(MethodEnv* env, Traits* element) {
    PoolObject* pool = env->method()->pool();
    return pool->specializeVector(pool->loader().builtinTraits(BuiltinType::kVector), element);
}

}  // namespace vexcore
