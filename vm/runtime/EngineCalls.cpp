// Calls the engine makes into script code on its own behalf (event listeners, callbacks, timers),
// and the code context an object's code runs under.

#include "platform/os/Clocks.h"
#include "platform/os/TimingJitter.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/ObjectModelHooks.h"
#include "vm/core/ScratchArray.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/AotValue.h"
#include "vm/runtime/OneArgumentEntry.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The busy-wait of applyTimingJitter, out of line: most cores run without jitter, and the calls
// into script code then keep no frame for it.
[[gnu::noinline, gnu::cold]] void waitTimingJitter(uint32_t micros) {
    uint32_t before = 0;
    uint32_t after = 0;
    platform::randomDelaySplit(micros, before, after);
    platform::spinWaitTicks(before);
}

// A random busy-wait of up to the core's timing jitter, so that script code cannot time the moment
// the engine calls it.
void applyTimingJitter(const VmCore& core) {
    if (const uint32_t micros = core.timingJitterMicros(); micros != 0) [[unlikely]] waitTimingJitter(micros);
}

}  // namespace

Atom Toplevel::callFunctionAtom(Atom function, Atom receiver, int32_t argc, const Atom* args) {
    VmCore& vm = *core();
    applyTimingJitter(vm);
    if (!isObjectAtom(function)) throwTypeError(ErrorId::CallOfNonFunction, vm.newConstantStringLatin1("value"));
    // The call vector: the receiver, then the arguments (scanned for roots wherever it lives).
    ScratchArray<Atom, 16> argv(vm.gc(), static_cast<std::size_t>(argc) + 1);
    argv.data()[0] = receiver;
    for (int32_t i = 0; i < argc; ++i) argv.data()[i + 1] = args[i];
    return atomObject(function)->call(argc, argv.data());
}

Atom ScriptObject::callTimed(int32_t argc, Atom* argv) {
    applyTimingJitter(*core());
    return call(argc, argv);
}

Atom ScriptObject::callTimed() {
    Atom argv[1] = {kNullObjectAtom};
    return callTimed(0, argv);
}

void OneArgumentEntry::callTimed(Atom receiver, ScriptObject& argument) const {
    VmCore& core = *env_->core();
    applyTimingJitter(core);
    // The receiver and the argument in their native forms (the object pointer for a class type). The
    // argument's word comes first, so that the unboxing call keeps only the entry across it.
    uint64_t words[2] = {receiver,
                         parameterType_ != nullptr ? reinterpret_cast<uintptr_t>(&argument) : objectAtom(&argument)};
    if (receiverKind_ != AotValueKind::kAtom) words[0] = AotValue::unbox(core, receiverKind_, receiver);
    (void)thunk_(code_, env_, words, nullptr, 0);
}

CodeContext* ScriptObject::codeContextOf(ScriptObject* object) {
    // Functions carry the context of the code that made them, not one of their class.
    if (object->core()->requireObjectModel().isFunction(object)) return nullptr;
    const TraitsKind kind = object->traits()->kind();
    if (kind == TraitsKind::kCatch || kind == TraitsKind::kActivation) return nullptr;
    MethodEnv* init = object->vtable()->init();
    return init != nullptr ? init->blockEnv()->codeContext() : nullptr;
}

}  // namespace vexcore
