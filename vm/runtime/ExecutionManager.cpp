#include "vm/runtime/ExecutionManager.h"

#include <alloca.h>

#include <cstring>

#include "platform/gc/GC.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/BlockErrorReporter.h"
#include "vm/core/InterpreterTrace.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/Traits.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/format/Opcode.h"
#include "vm/runtime/ActivationInitializers.h"
#include "vm/runtime/AotBridge.h"
#include "vm/runtime/CodeWriter.h"
#include "vm/runtime/FrameNumberBoxFinder.h"
#include "vm/runtime/InterpreterCodeSpecialiser.h"
#include "vm/runtime/Invokers.h"
#include "vm/runtime/LeafExpressionBuilder.h"
#include "vm/runtime/Toplevel.h"
#include "vm/runtime/Verifier.h"

namespace vexcore {

namespace {

// Argument vectors up to this size live on the native stack.
constexpr std::size_t kNativeVectorLimit = 4000;

// Whether native method, entered through the plain native invoker, has the handler the glue gives a
// static method of a class declared (Number):Number: a function double(MethodEnv*, ClassClosure*,
// double), called at its own address (see MethodInfo::kNumberFunctionNative).
bool isNumberFunctionNative(MethodInfo* method) {
    const Traits* declaring = method->declaringTraits();
    if (declaring == nullptr || declaring->kind() != TraitsKind::kClass || method->nativeEntry().adjustment != 0 ||
        method->nativeEntry().handler == 0 ||
        (method->flags() & (MethodInfo::kNeedRest | MethodInfo::kNeedArguments | MethodInfo::kHasOptional)) != 0) {
        return false;
    }
    const ResolvedSignature* signature = method->getSignature();
    const auto isNumber = [](const Traits* type) { return type != nullptr && type->builtinType() == BuiltinType::kNumber; };
    return signature->paramCount() == 1 && signature->requiredCount() == 1 && !signature->acceptsExtraArguments() &&
           isNumber(signature->paramType(1)) && isNumber(signature->returnType());
}

}  // namespace

ExecutionManager::ExecutionManager(VmCore& core) : core_(core) {
    // The host's verify-only configuration verifies every block eagerly and runs nothing.
    settings.verifyOnly = core.settings.verifyOnly != 0;
    settings.verifyAll = settings.verifyOnly;
}

ExecutionManager::~ExecutionManager() = default;

void ExecutionManager::init(MethodInfo* method, const NativeMethodEntry* native) {
    // A new method means a block is being parsed, which may define new global names.
    core_.moveDefinitionGeneration();
    // 1. A native record (its handler and thunk are already in the method).
    if (native != nullptr) method->setExtraFlag(MethodInfo::kNativeEntryAttached);
    // 2. Bytecode methods record their on-stack replacement threshold.
    if (!method->isNative()) {
        const int32_t threshold = settings.osrEnabled ? settings.osrThreshold : 0;
        if (InterpreterTrace::isVerbose(core_, VmCore::kVerboseExecPolicy, method)) {
            TextWriter& out = core_.console();
            out.write("execpolicy OSR=").writeInt(threshold).write(" (").writeInt(method->methodId()).write(") ");
            method->writeTo(out).write("\n");
        }
        method->setOsrThreshold(threshold);
        if (threshold != 0) method->setExtraFlag(MethodInfo::kHasOsrThreshold);
    }
    // 3. No entries yet; the stubs once the signature is known.
    method->setImplementationEntry(nullptr);
    method->setInvokeEntry(nullptr);
    if (method->hasFlag(MethodInfo::kSignatureResolved) && !settings.verifyAll) installStubs(method);
}

void ExecutionManager::notifySignatureResolved(MethodInfo* method) {
    if (!settings.verifyAll && method->invokeEntry() == nullptr) installStubs(method);
}

void ExecutionManager::setupEnv(MethodEnv* env) {
    env->setEntry(&MethodEnv::forwardingStub);
    if (env->method()->invokeEntry() == nullptr) installStubs(env->method());
}

void ExecutionManager::notifyVTableLinked(DispatchTable* /*vtable*/) {}

void ExecutionManager::notifyBlockPrepared(Toplevel* toplevel, BlockEnv* blockEnv) {
    // The block's scripts are now found by the domain lookups.
    core_.moveDefinitionGeneration();
    if (settings.verifyAll) prepareAllMethods(toplevel, blockEnv);
}

void ExecutionManager::notifyGlobalDropped() { core_.moveDefinitionGeneration(); }

Atom ExecutionManager::call(MethodEnv* env, Atom receiver, int32_t argc, const Atom* args) {
    // The vector: receiver, then the arguments.
    const std::size_t bytes = sizeof(Atom) * (static_cast<std::size_t>(argc) + 1);
    pelgc::ScratchGuard scratch;
    auto* argv = static_cast<Atom*>(bytes <= kNativeVectorLimit ? alloca(bytes)
                                                                 : core_.gc()->stackAllocPush(bytes, scratch));
    argv[0] = receiver;
    if (argc > 0) std::memcpy(argv + 1, args, sizeof(Atom) * static_cast<std::size_t>(argc));
    return env->invoke(argc, argv);
}

void ExecutionManager::prepareMethod(MethodInfo* method, Toplevel* toplevel, BlockEnv* /*blockEnv*/) {
    // 1. The signature.
    (void)method->resolveSignature(toplevel);
    // 2. Native and compiled methods are bound, not verified.
    if (method->isNative()) {
        if (method->isCompiled()) {
            AotBridge::install(method);
            // An activation's compiled initialiser stores the initial values itself.
            if (isCompiledActivationInitializer(method)) method->setInvokeEntry(&invokeCompiledActivationInitializer);
        } else {
            if (method->entryThunk() != nullptr) {
                method->setInvokeEntry(&Invokers::invokeNative);
                if (isNumberFunctionNative(method)) method->setFlag(MethodInfo::kNumberFunctionNative);
            } else {
                method->setInvokeEntry(&Invokers::invokeNotImplemented);
            }
        }
        return;
    }
    // An initialiser made without a description has no body: it only sets the receiver's slots.
    if (!method->hasBody()) {
        method->setInvokeEntry(&Invokers::invokeSlotInitialiser);
        return;
    }
    // 3. Verify; a failure marks the method and passes the VerifyError on. The verifier's walk also
    // finds where the interpreter may keep Numbers in boxes of the method's frame and makes its copy
    // of the code with the forms the types proven allow.
    CodeWriter plainWriter;
    CodeWriter& writer = settings.verifierWriter != nullptr ? *settings.verifierWriter : plainWriter;
    InterpreterCodeSpecialiser specialiser(method, writer);
    FrameNumberBoxFinder boxFinder(method, specialiser);
    VerifierEnvironment& environment = toplevel->verifierEnvironment();
    (void)catchScriptException(
        core_, [&] { Verifier::verifyMethod(method, environment, boxFinder); },
        [&](ScriptException* exception) { core_.throwException(exception); }, TryFrame::kCleanupAndRethrow);
    // 4.-5. The interpreter.
    if (InterpreterTrace::isVerbose(core_, VmCore::kVerboseExecPolicy, method)) {
        core_.console().write("execpolicy interp ");
        method->writeTo(core_.console()).write("\n");
    }
    installInterpreter(method);
}

ExecutionManager& ExecutionManager::of(const VmCore& core) {
    // Every core's execution hooks are the execution manager its engine made.
    ExecutionHooks* hooks = core.executionHooks();
    if (hooks == nullptr) BlockErrorReporter::stop("a method entered before its core has an execution manager");
    return static_cast<ExecutionManager&>(*hooks);
}

Atom ExecutionManager::invokeOnFirstCall(MethodEnv* env, int32_t argc, Atom* argv) {
    MethodInfo* method = env->method();
    ExecutionManager::of(*env->core()).prepareMethod(method, env->toplevel(), env->blockEnv());
    return method->invokeEntry()(env, argc, argv);
}

uintptr_t ExecutionManager::enterOnFirstCall(MethodEnv* env, int32_t argc, uint32_t* args) {
    MethodInfo* method = env->method();
    ExecutionManager::of(*env->core()).prepareMethod(method, env->toplevel(), env->blockEnv());
    // Interpreted methods are reached through their invoke entry only.
    MethodInfo::ImplementationEntry entry = method->implementationEntry();
    if (entry == nullptr) BlockErrorReporter::stop("direct entry of an interpreted method");
    env->setEntry(entry);
    return entry(env, argc, args);
}

Atom ExecutionManager::invokeVerifiedOnly(MethodEnv* /*env*/, int32_t /*argc*/, Atom* /*argv*/) {
    return kUndefinedAtom;
}

void ExecutionManager::installStubs(MethodInfo* method) {
    method->setImplementationEntry(&enterOnFirstCall);
    method->setInvokeEntry(&invokeOnFirstCall);
}

void ExecutionManager::installInterpreter(MethodInfo* method) {
    if (method->hasFlag(MethodInfo::kVerifyFailed)) BlockErrorReporter::stop("interpreting a method that failed verification");
    method->setImplementationEntry(nullptr);
    method->setInvokeEntry(Invokers::interpreterInvoker(method));
    method->setFlag(MethodInfo::kInterpreted);
    // (A body with handlers runs in an entry of its own, whose native frame its handlers unwind to; the
    // flag is final once the method is verified.)
    if (!method->hasFlag(MethodInfo::kHasExceptions)) {
        if (method->isInitMethodOf()) {
            method->setFlag(MethodInfo::kConstructedInCallersLoop);
        } else {
            method->setExtraFlag(MethodInfo::kInterpretedInCallersLoop);
        }
    }
    if (bodyOpensWithReceiverScope(method)) method->setExtraFlag(MethodInfo::kOpensWithReceiverScope);
    method->setLeafExpression(makeLeafExpression(method));
}

void ExecutionManager::prepareAllMethods(Toplevel* toplevel, BlockEnv* blockEnv) {
    // Passes over the block's methods, each preparing the methods whose scope is known by now.
    // Verifying an initialiser gives the classes and function closures it creates their scopes, so a
    // later pass reaches their methods (which come before the script's initialiser in pool order). The
    // passes end when one prepares nothing; what is left (functions whose closures no verified code
    // creates) is prepared on its first call.
    PoolObject* pool = blockEnv->pool();
    for (bool prepared = true; prepared;) {
        prepared = false;
        for (uint32_t i = 0; i < pool->methodCount(); ++i) {
            MethodInfo* method = pool->getMethod(i);
            if (method->hasFlag(MethodInfo::kEagerlyVerified) || !method->hasDeclaringTraits() ||
                !hasKnownScope(method)) {
                continue;
            }
            prepareMethod(method, toplevel, blockEnv);
            method->setFlag(MethodInfo::kEagerlyVerified);
            prepared = true;
            // Verify-only runs no bytecode of loaded blocks. The builtin block's methods stand for
            // compiled code (which is never verified) and keep running: the errors that report
            // verification failures are made by them.
            if (settings.verifyOnly && method->hasFlag(MethodInfo::kInterpreted) &&
                !method->hasFlag(MethodInfo::kBuiltinBlock)) {
                method->setInvokeEntry(&invokeVerifiedOnly);
            }
        }
    }
}

bool ExecutionManager::hasKnownScope(MethodInfo* method) {
    // Methods without bytecode need none.
    if (method->declaringScope() != nullptr || method->isNative() || !method->hasBody()) return true;
    Traits* declarer = method->declaringTraits();
    if (declarer == nullptr) return false;
    // A script's initialiser runs under no captured scope. A class's initialisers wait, as its other
    // methods do, for the code that creates the class: verified without the class's scope, a
    // constructor would take the scopes it gives its function closures to be its own open ones alone.
    if (declarer->kind() == TraitsKind::kScript && method->isInitMethodOf()) return true;
    return declarer->declaringScope() != nullptr;
}

}  // namespace vexcore
