#include "vm/aot/AotBlock.h"

#include "vm/core/MethodEnv.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/AotBridge.h"
#include "vm/runtime/AotValue.h"

namespace vexcore::aot {


namespace {

// Compiled code takes its receiver as the Atom itself: a function closure may run on any value
// (call and apply pass primitives, undefined and null), which the receiver's declared class
// cannot carry. Its invoke entry is the bridge's form for that (AotBridge::invokeWithAtomReceiver);
// the implementation entry below is the bridge's with the receiver word boxed first.

uintptr_t enterWithAtomReceiver(MethodEnv* env, int32_t argc, uint32_t* args) {
    auto* words = reinterpret_cast<uint64_t*>(args);
    const uint64_t receiver = words[0];
    Traits* receiverType = env->resolvedSignature()->paramType(0);
    words[0] = AotValue::box(*env->core(), AotValue::kindOf(receiverType), receiver);
    const uintptr_t result = AotBridge::invokeCompiled(env, argc, args);
    words[0] = receiver;
    return result;
}

}  // namespace

const vexcore::NativeMethodEntry kNoNativeMethods[] = {{0, 0, 0, -1, 0}};
const vexcore::NativeClassEntry kNoNativeClasses[] = {{0, -1, 0, 0, 0, 0, 0, 0, 0, 0}};

void bindCompiledMethods(vexcore::PoolObject* pool, const CompiledBlock& block) {
    const CompiledBlockRecord* record = block.record;
    const uint64_t count = record->methodCount < pool->methodCount() ? record->methodCount : pool->methodCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (record->methodTable[i] == 0 || block.thunks[i] == 0) continue;
        MethodInfo* method = pool->getMethod(i);
        if (method == nullptr || !method->isCompiled()) continue;
        method->bindCompiledCode(record->methodTable[i], block.thunks[i]);
        method->setInvokeEntry(&AotBridge::invokeWithAtomReceiver);
        method->setImplementationEntry(&enterWithAtomReceiver);
    }
}

}  // namespace vexcore::aot
