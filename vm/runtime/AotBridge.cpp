#include "vm/runtime/AotBridge.h"

#include <algorithm>
#include <cstring>

#include "vm/core/BlockEnv.h"
#include "vm/core/BlockErrorReporter.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/ScratchArray.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/AotValue.h"
#include "vm/runtime/Coercions.h"
#include "vm/runtime/Invokers.h"
#include "vm/runtime/Toplevel.h"
#include "vm/core/Traits.h"

namespace vexcore {

namespace {

// Words of an argument area: inline up to a small count, else on the collector's scratch stack.
using WordBuffer = ScratchArray<uint64_t, 16>;

// The thunk of a compiled method without one of its own: the activation slot initialisers, whose
// form is fixed (the activation object, the environment; nothing returned).
uint64_t receiverOnlyThunk(uintptr_t code, MethodEnv* env, const uint64_t* args, Atom* /*rest*/, int32_t /*restCount*/) {
    const auto function = reinterpret_cast<Atom (*)(ScriptObject*, MethodEnv*)>(code);
    return function(aotArg<ScriptObject*>(args, 0), env);
}

// The method's thunk, its entry thunk (MethodInfo::bindCompiledCode).
// Only the activation initialisers, which are no methods of their pool, go without one; a method of
// the block that was bound to code but not to its thunk cannot be called safely.
[[nodiscard]] AotThunk thunkOf(const MethodInfo* method) {
    if (const MethodInfo::EntryThunk thunk = method->entryThunk(); thunk != nullptr) return reinterpret_cast<AotThunk>(thunk);
    const PoolObject* pool = method->pool();
    const int32_t index = method->methodId();
    if (index >= 0 && static_cast<uint32_t>(index) < pool->methodCount() &&
        pool->getMethod(static_cast<uint32_t>(index)) == method) {
        BlockErrorReporter::stop("a compiled method bound without its argument thunk");
    }
    return &receiverOnlyThunk;
}

// The method's code wants the whole argument vector (`arguments`, or the record's mark, which the
// bridge treats the same).
[[nodiscard]] bool wantsArgumentVector(const MethodInfo* method) {
    return method->hasFlag(MethodInfo::kNeedArguments) || method->hasExtraFlag(MethodInfo::kRecordMark);
}

// The native word of the default of missing optional parameter index.
[[nodiscard]] uint64_t defaultWord(MethodEnv* env, const ResolvedSignature* signature, int32_t index) {
    Traits* type = signature->paramType(index);
    const Atom value = coerceArgument(env->toplevel(), signature->defaultValue(index), type);
    return AotValue::unbox(*env->core(), AotValue::kindOf(type), value);
}

// Calls the compiled code with a complete argument area.
[[nodiscard]] uint64_t callThunk(MethodEnv* env, const uint64_t* words, Atom* rest, int32_t restCount) {
    const MethodInfo* method = env->method();
    return thunkOf(method)(method->nativeEntry().handler, env, words, rest, restCount);
}

// The native form of argument position i (0: the receiver). A function closure may be called on any
// value (Function.call and apply), so its receiver stays an Atom whatever its declaring type.
[[nodiscard]] AotValueKind kindAt(const MethodInfo* method, const ResolvedSignature* signature, int32_t i) {
    if (i == 0 && method->isFunctionClosure()) return AotValueKind::kAtom;
    return AotValue::kindOf(signature->paramType(i));
}

[[nodiscard]] Traits* returnTypeOf(MethodEnv* env) { return env->resolvedSignature()->returnType(); }

// Calls the method's code with argv converted into words (room for the receiver and every declared
// parameter): the invoke entry's steps after the choice of where the words live.
Atom invokeWithArea(MethodEnv* env, int32_t argc, Atom* argv, bool atomReceiver, uint64_t* words) {
    MethodInfo* method = env->method();
    VmCore& core = *env->core();
    // 1. An initialiser gives the receiver's declared slots their values first.
    if (method->isInitMethodOf() && isObjectAtom(argv[0])) {
        method->declaringTraits()->initializeSlots(atomObject(argv[0]), env->toplevel());
    }
    // 2. The count, before anything runs.
    Invokers::checkArgumentCount(env, argc);
    // 3. The area: the receiver, then each declared argument coerced to its type (kept in argv for
    //    the argument vector) in native form, and the defaults of missing ones.
    const ResolvedSignature* signature = env->resolvedSignature();
    const int32_t paramCount = signature->paramCount();
    words[0] = atomReceiver ? argv[0] : AotValue::unbox(core, kindAt(method, signature, 0), argv[0]);
    const int32_t supplied = std::min(argc, paramCount);
    for (int32_t i = 1; i <= supplied; ++i) words[i] = AotBridge::coercedWord(env, signature->paramType(i), argv[i]);
    for (int32_t i = supplied + 1; i <= paramCount; ++i) words[i] = defaultWord(env, signature, i);
    // 4. The vector for `arguments` (all of it) or a rest parameter (the extra arguments).
    Atom* rest = nullptr;
    int32_t restCount = 0;
    if (wantsArgumentVector(method)) {
        rest = argv;
        restCount = argc;
    } else if (method->hasFlag(MethodInfo::kNeedRest) && argc > paramCount) {
        rest = argv + paramCount + 1;
        restCount = argc - paramCount;
    }
    // 5. The call; the result boxed by the declared type.
    const uint64_t result = callThunk(env, words, rest, restCount);
    return AotValue::box(core, AotValue::kindOf(signature->returnType()), result);
}

// The invoke entry: the words on the native stack for the usual few parameters, else on the
// collector's scratch stack.
Atom invokeEntry(MethodEnv* env, int32_t argc, Atom* argv, bool atomReceiver) {
    constexpr int32_t kInlineWords = 8;
    const int32_t wordCount = env->resolvedSignature()->paramCount() + 1;
    if (wordCount <= kInlineWords) {
        uint64_t words[kInlineWords];
        return invokeWithArea(env, argc, argv, atomReceiver, words);
    }
    WordBuffer area(env->core()->gc(), static_cast<std::size_t>(wordCount));
    return invokeWithArea(env, argc, argv, atomReceiver, area.data());
}

}  // namespace

void AotBridge::install(MethodInfo* method) {
    method->setInvokeEntry(&invoke);
    method->setImplementationEntry(&invokeCompiled);
}

Atom AotBridge::invoke(MethodEnv* env, int32_t argc, Atom* argv) { return invokeEntry(env, argc, argv, false); }

Atom AotBridge::invokeWithAtomReceiver(MethodEnv* env, int32_t argc, Atom* argv) {
    return invokeEntry(env, argc, argv, true);
}

void AotBridge::prepareCall(MethodEnv* env, int32_t argc, PreparedCompiledCall& call) {
    call.wordCount = 0;
    MethodInfo* method = env->method();
    const MethodInfo::InvokeEntry entry = method->invokeEntry();
    if (entry != &invoke && entry != &invokeWithAtomReceiver) return;
    const ResolvedSignature* signature = env->resolvedSignature();
    const int32_t paramCount = signature->paramCount();
    if (paramCount != argc || paramCount + 1 > PreparedCompiledCall::kMaxWords || method->isInitMethodOf() ||
        wantsArgumentVector(method) || method->hasFlag(MethodInfo::kNeedRest)) {
        return;
    }
    call.thunk = thunkOf(method);
    call.code = method->nativeEntry().handler;
    call.kinds[0] = entry == &invokeWithAtomReceiver ? AotValueKind::kAtom : kindAt(method, signature, 0);
    for (int32_t i = 1; i <= paramCount; ++i) call.kinds[i] = kindAt(method, signature, i);
    call.resultKind = AotValue::kindOf(signature->returnType());
    call.wordCount = paramCount + 1;
}

Atom AotBridge::callPrepared(MethodEnv* env, const PreparedCompiledCall& call, const Atom* argv) {
    VmCore& core = *env->core();
    uint64_t words[PreparedCompiledCall::kMaxWords];
    for (int32_t i = 0; i < call.wordCount; ++i) {
        // Atoms as they are and integers of int or uint parameters (a comparator's usual values)
        // convert here; the others as AotValue::unbox converts them.
        const AotValueKind kind = call.kinds[i];
        const Atom value = argv[i];
        if (kind == AotValueKind::kAtom) {
            words[i] = value;
        } else if ((kind == AotValueKind::kInt || kind == AotValueKind::kUint) && isIntegerAtom(value)) {
            words[i] = static_cast<uint32_t>(atomIntegerValue(value));
        } else {
            words[i] = AotValue::unbox(core, kind, value);
        }
    }
    const uint64_t result = call.thunk(call.code, env, words, nullptr, 0);
    if (call.resultKind == AotValueKind::kInt) return VmCore::intToAtom(static_cast<int32_t>(static_cast<uint32_t>(result)));
    return AotValue::box(core, call.resultKind, result);
}

int32_t AotBridge::callPreparedWithTwoInts(MethodEnv* env, const PreparedCompiledCall& call, Atom receiver, int32_t a,
                                           int32_t b) {
    const uint64_t words[3] = {
        call.kinds[0] == AotValueKind::kAtom ? receiver : AotValue::unbox(*env->core(), call.kinds[0], receiver),
        static_cast<uint32_t>(a), static_cast<uint32_t>(b)};
    return static_cast<int32_t>(static_cast<uint32_t>(call.thunk(call.code, env, words, nullptr, 0)));
}

uint64_t AotBridge::coerceToWord(MethodEnv* env, Traits* type, Atom& value) {
    value = coerceArgument(env->toplevel(), value, type);
    return AotValue::unbox(*env->core(), AotValue::kindOf(type), value);
}

uintptr_t AotBridge::invokeCompiled(MethodEnv* env, int32_t argc, uint32_t* args) {
    MethodInfo* method = env->method();
    VmCore& core = *env->core();
    Invokers::checkArgumentCount(env, argc);
    const ResolvedSignature* signature = env->resolvedSignature();
    const int32_t paramCount = signature->paramCount();
    const auto* given = reinterpret_cast<const uint64_t*>(args);
    // 1. The declared part of the area, completed with defaults when arguments are missing.
    WordBuffer area(core.gc(), static_cast<std::size_t>(paramCount) + 1);
    uint64_t* words = area.data();
    const int32_t supplied = std::min(argc, paramCount);
    std::memcpy(words, given, sizeof(uint64_t) * (static_cast<std::size_t>(supplied) + 1));
    for (int32_t i = supplied + 1; i <= paramCount; ++i) words[i] = defaultWord(env, signature, i);
    // 2. `arguments` needs every value as an Atom; a rest parameter takes the extra words, which
    //    are Atoms already.
    const bool wholeVector = wantsArgumentVector(method);
    WordBuffer vector(core.gc(), wholeVector ? static_cast<std::size_t>(argc) + 1 : 0);
    Atom* rest = nullptr;
    int32_t restCount = 0;
    if (wholeVector) {
        rest = vector.data();
        for (int32_t i = 0; i <= argc; ++i) {
            rest[i] = i <= paramCount ? AotValue::box(core, kindAt(method, signature, i), given[i]) : given[i];
        }
        restCount = argc;
    } else if (method->hasFlag(MethodInfo::kNeedRest) && argc > paramCount) {
        rest = const_cast<Atom*>(given + paramCount + 1);
        restCount = argc - paramCount;
    }
    return callThunk(env, words, rest, restCount);
}

double AotBridge::invokeCompiledNumber(MethodEnv* env, int32_t argc, uint32_t* args) {
    const uint64_t result = invokeCompiled(env, argc, args);
    const AotValueKind kind = AotValue::kindOf(returnTypeOf(env));
    if (kind == AotValueKind::kNumber) return AotValue::toDouble(result);
    VmCore& core = *env->core();
    return core.atomToNumber(AotValue::box(core, kind, result));
}

OneArgumentEntry AotBridge::oneArgumentEntry(MethodEnv* env) {
    MethodInfo* method = env->method();
    const MethodInfo::InvokeEntry invoke = method->invokeEntry();
    const bool atomReceiver = invoke == &AotBridge::invokeWithAtomReceiver;
    if (!method->isCompiled() || (!atomReceiver && invoke != &AotBridge::invoke) || method->isInitMethodOf() ||
        wantsArgumentVector(method) || !method->hasFlag(MethodInfo::kSignatureResolved)) {
        return {};
    }
    // One declared parameter: one argument passes the count check and leaves no default to fill in
    // (a rest parameter gets no extra arguments).
    const ResolvedSignature* signature = env->resolvedSignature();
    if (signature->paramCount() != 1) return {};
    const AotValueKind receiverKind = atomReceiver ? AotValueKind::kAtom : kindAt(method, signature, 0);
    if (receiverKind != AotValueKind::kAtom && receiverKind != AotValueKind::kObject) return {};
    // An object passes an untyped or Object parameter as it is, and one of a class type when it is an
    // instance; any other type converts it.
    Traits* parameterType = signature->paramType(1);
    switch (AotValue::kindOf(parameterType)) {
        case AotValueKind::kAtom: parameterType = nullptr; break;
        case AotValueKind::kObject: break;
        default: return {};
    }
    const auto thunk = reinterpret_cast<AotThunk>(method->entryThunk());
    if (thunk == nullptr) return {};
    return {env, thunk, method->nativeEntry().handler, receiverKind, parameterType};
}

}  // namespace vexcore
