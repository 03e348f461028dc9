#include "vm/core/FunctionObject.h"

#include <vector>

#include "platform/gc/GC.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/ClassClosureToplevel.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/InterpreterToplevel.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"

namespace vexcore {

FunctionObject::FunctionObject(DispatchTable* vtable, MethodEnv* callEnv)
    : FunctionObject(vtable, callEnv, vtable->instanceTable() != nullptr ? vtable->instanceTable()->createInstance() : nullptr) {}

FunctionObject::FunctionObject(DispatchTable* vtable, MethodEnv* callEnv, CreateInstanceProc previousInstanceProc)
    : ClassClosure(vtable, &createFunctionInstance), callEnv_(callEnv) {
    // The instance table is Object's, shared by everything: it keeps its procedure, and functions
    // make their instances through their own.
    if (DispatchTable* instances = vtable->instanceTable()) instances->setCreateInstance(previousInstanceProc);
}

FunctionObject::~FunctionObject() { callEnv_ = nullptr; }

ScriptObject* FunctionObject::createFunctionInstance(ClassClosure* function) {
    // A function used as a constructor gets a plain prototype the first time.
    if (function->prototypePtr() == nullptr) function->createPlainPrototype();
    ScriptObject* instance = static_cast<ClassClosureToplevel&>(function->toplevel()).newObject();
    instance->setDelegate(function->prototypePtr());
    return instance;
}

// ---- Function operations -----------------------------------------------------------------------------------

Atom FunctionObject::coercedReceiver(Atom thisArg) {
    MethodEnv* env = callEnvironment();
    if (isNullOrUndefinedAtom(thisArg)) thisArg = env->scope()->scope(0);
    // A closure runs on whatever it is given; a method of a class only on instances of it.
    MethodInfo* method = env->method();
    if (method->isFunctionClosure()) return thisArg;
    (void)method->resolveSignature(env->interpreterToplevel()->reporter());
    Traits* receiverType = method->getSignature()->paramType(0);
    if (receiverType == nullptr || core()->istype(thisArg, receiverType)) return thisArg;
    return env->interpreterToplevel()->coerceToType(thisArg, receiverType);
}

Atom FunctionObject::callWithReceiver(Atom thisArg, int32_t argc, const Atom* args) {
    // The caller's frame holds the arguments, so a heap-held copy keeps them alive enough.
    std::vector<Atom> argv(static_cast<std::size_t>(argc) + 1);
    argv[0] = coercedReceiver(thisArg);
    for (int32_t i = 0; i < argc; ++i) argv[static_cast<std::size_t>(i) + 1] = args[i];
    MethodEnv* env = callEnvironment();
    return env != nullptr ? env->invoke(argc, argv.data()) : kUndefinedAtom;
}

Atom FunctionObject::applyWithReceiver(Atom thisArg, Atom argArray) {
    if (isNullOrUndefinedAtom(argArray)) return callWithReceiver(thisArg, 0, nullptr);
    // Only arrays: array-like objects are refused.
    auto& top = static_cast<InterpreterToplevel&>(toplevel());
    ClassClosure* arrays = top.arrayClass();
    const bool isArray = arrays != nullptr ? arrays->isInstance(argArray) : core()->isBuiltinType(argArray, BuiltinType::kArray);
    if (!isArray) top.throwTypeError(ErrorId::ApplyArgumentsNotArray);
    ScriptObject* array = atomObject(argArray);
    const uint32_t count = array->getLength();
    // The elements live in the array, which the caller holds.
    std::vector<Atom> elements(count);
    for (uint32_t i = 0; i < count; ++i) elements[i] = array->getUintProperty(i);
    return callWithReceiver(thisArg, static_cast<int32_t>(count), elements.data());
}

int32_t FunctionObject::length() {
    MethodEnv* env = callEnvironment();
    if (env == nullptr) return 0;
    MethodInfo* method = env->method();
    (void)method->resolveSignature(env->interpreterToplevel()->reporter());
    return method->getSignature()->paramCount();
}

// ---- The object protocol -----------------------------------------------------------------------------------

bool FunctionObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) gc->traceObject(callEnv_);
    return ClassClosure::trace(gc, cursor);
}

Atom FunctionObject::call(int32_t argc, Atom* argv) {
    argv[0] = coercedReceiver(argv[0]);
    return callEnv_->invoke(argc, argv);
}

Atom FunctionObject::construct(int32_t argc, Atom* argv) {
    // 1. The new object, as receiver.
    const Atom instance = createFunctionInstance(this)->toAtom();
    argv[0] = instance;
    // 2. The body; an object or null it returns replaces the new object.
    const Atom result = callEnv_->invoke(argc, argv);
    return isObjectAtom(result) || isNullAtom(result) ? result : instance;
}

String* FunctionObject::toObjectString() {
    VmCore* vm = core();
    MethodEnv* env = callEnvironment();
    // The method's index within its block.
    const int32_t index = env != nullptr ? env->method()->methodId() : -1;
    String* text = vm->concatStrings(vm->newStringLatin1("[object Function-"), vm->intToString(index));
    return vm->concatStrings(text, vm->newStringLatin1("]"));
}

CodeContext* FunctionObject::functionContext() {
    MethodEnv* env = callEnvironment();
    return env != nullptr ? env->blockEnv()->codeContext() : nullptr;
}

}  // namespace vexcore
