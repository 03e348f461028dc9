/*
 * Binds ahead-of-time compiled code to the methods of a pool and supplies the two entries through
 * which the VM then runs it. One entry takes Atoms, coerces them, lays them out as native words
 * and boxes the result; the other gets its arguments as words already and changes only the
 * receiver before passing the call to the bridge. Either way the compiled code finds the
 * receiver's Atom in word 0.
 */
#include "tools/lsaotc/runtime/AotcBlock.h"


#include "platform/gc/GC.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Coercions.h"
#include "vm/runtime/Invokers.h"
#include "vm/runtime/Toplevel.h"
#include "vm/runtime/Traits.h"
#include "vm/runtime/aot/AotBridge.h"
#include "vm/runtime/aot/AotValue.h"

namespace lumio::aotc {

using namespace vexcore;

namespace {

// Compiled code takes its receiver as the Atom itself: a function closure may run on any value
// (call and apply pass primitives, undefined and null), which the receiver's declared class
// cannot carry. The two entries below are the bridge's with that one difference.

// The argument area: the receiver's Atom, then the declared parameters in native form (defaults
// for missing ones). A vector on the collector's scratch stack, which is scanned for roots.
class ArgumentArea {
public:
    // The arguments in argv must already be coerced to their declared types, as unbox goes by the
    // declared kind.
    ArgumentArea(MethodEnv* env, int32_t argc, Atom* argv) {
        const ResolvedSignature* signature = env->method()->getSignature();
        const int32_t paramCount = signature->paramCount();
        VmCore& core = *env->core();
        words_ = static_cast<uint64_t*>(core.gc()->stackAllocPush(sizeof(uint64_t) * (static_cast<std::size_t>(paramCount) + 1), guard_));
        words_[0] = argv[0];
        for (int32_t i = 1; i <= paramCount; ++i) {
            Traits* type = signature->paramType(i);
            // With three parameters and argc 1, word 1 comes from argv[1] and words 2 and 3 from
            // the defaults, which are coerced here.
            const Atom value = i <= argc ? argv[i] : coerceArgument(env->toplevel(), signature->defaultValue(i), type);
            words_[i] = AotValue::unbox(core, AotValue::kindOf(type), value);
        }
    }
    ArgumentArea(const ArgumentArea&) = delete;
    ArgumentArea& operator=(const ArgumentArea&) = delete;

    // Valid only while the area lives, as its guard holds the scratch memory.
    [[nodiscard]] const uint64_t* words() const { return words_; }

private:
    pelgc::ScratchGuard guard_;
    uint64_t* words_ = nullptr;
};

Atom invokeWithAtomReceiver(MethodEnv* env, int32_t argc, Atom* argv) {
    MethodInfo* method = env->method();
    // The receiver may be a primitive, so its slots are touched only when it is an object.
    if (method->isInitMethodOf() && isObjectAtom(argv[0])) {
        method->declaringTraits()->initializeSlots(atomObject(argv[0]), env->toplevel());
    }
    // Count first, then coercion, then the argument area, which relies on both.
    Invokers::checkArgumentCount(env, argc);
    Invokers::coerceArguments(env, argc, argv);
    const ResolvedSignature* signature = method->getSignature();
    const ArgumentArea area(env, argc, argv);
    Atom* rest = nullptr;
    int32_t restCount = 0;
    // Here the list starts at the receiver, though restCount leaves it out.
    if (method->hasFlag(MethodInfo::kNeedArguments)) {
        rest = argv;
        restCount = argc;
    } else if (method->hasFlag(MethodInfo::kNeedRest) && argc > signature->paramCount()) {
        // Skips the receiver and the declared parameters: with two parameters and argc 5, rest is
        // argv + 3 and restCount is 3.
        rest = argv + signature->paramCount() + 1;
        restCount = argc - signature->paramCount();
    }
    const auto thunk = reinterpret_cast<AotThunk>(method->bodyPos());
    const uint64_t result = thunk(method->nativeEntry().handler, env, area.words(), rest, restCount);
    return AotValue::box(*env->core(), AotValue::kindOf(signature->returnType()), result);
}

uintptr_t enterWithAtomReceiver(MethodEnv* env, int32_t argc, uint32_t* args) {
    auto* words = reinterpret_cast<uint64_t*>(args);
    const uint64_t receiver = words[0];
    Traits* receiverType = env->method()->getSignature()->paramType(0);
    // The receiver arrives in the native form of its declared type, which is also what tells box
    // how to read it.
    words[0] = AotValue::box(*env->core(), AotValue::kindOf(receiverType), receiver);
    const uintptr_t result = AotBridge::invokeCompiled(env, argc, args);
    // The words belong to the caller, so it gets its receiver back as it was.
    words[0] = receiver;
    return result;
}

}  // namespace

const vexcore::NativeMethodEntry kNoNativeMethods[] = {{0, 0, 0, -1, 0}};
const vexcore::NativeClassEntry kNoNativeClasses[] = {{0, -1, 0, 0, 0, 0, 0, 0, 0, 0}};

void bindCompiledMethods(vexcore::PoolObject* pool, const CompiledBlock& block) {
    const CompiledBlockRecord* record = block.record;
    // The smaller count keeps the index within both the record and the pool.
    const uint64_t count = record->methodCount < pool->methodCount() ? record->methodCount : pool->methodCount();
    for (uint32_t i = 0; i < count; ++i) {
        // A method lacking either its code or its thunk keeps the entries it had.
        if (record->methodTable[i] == 0 || block.thunks[i] == 0) continue;
        MethodInfo* method = pool->getMethod(i);
        if (method == nullptr || !method->isCompiled()) continue;
        method->bindCompiledCode(record->methodTable[i], block.thunks[i]);
        method->setInvokeEntry(&invokeWithAtomReceiver);
        method->setImplementationEntry(&enterWithAtomReceiver);
    }
}

}  // namespace lumio::aotc
