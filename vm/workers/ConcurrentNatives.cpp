// The native methods of Mutex and Condition and the memory intrinsics casi32 and mfence.
#include <atomic>
#include <optional>

#include "builtin_glue.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/CallFrame.h"
#include "vm/core/CallStack.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodFrameInfo.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/workers/ConditionObject.h"
#include "vm/workers/MutexObject.h"
#include "vm/workers/SharedValues.h"
#include "vm/workers/WrapperTable.h"

namespace vexcore {

namespace {

// The worker the calling script runs in; null outside every worker group.
WorkerContext* callerWorker(MethodEnv* env) { return env->core()->workerContext(); }

bool workersSupported(MethodEnv* env) { return callerWorker(env) != nullptr; }

// A wait that ended because the script ran out of time goes to the host's interrupt handler (which
// normally throws); one that ended because the worker is being terminated ends the script with
// error 1513.
void handleInterruptedWait(MethodEnv* env) {
    VmCore& core = *env->core();
    Toplevel* toplevel = env->toplevel();
    if (core.carriedInterrupt() != VmCore::kScriptTimeout) toplevel->throwError(ErrorId::WorkerTerminated);
    // The timeout may stand behind a poll the collector asked for: both are taken here.
    core.clearInterrupt();
    core.setDeferredInterrupt(VmCore::kNoInterrupt);
    core.interrupt(toplevel, VmCore::kScriptTimeout);
}

// The global memory of the domain of the innermost script method that is not builtin code (the code
// that called the intrinsic); the builtin block's own when only builtin code runs.
DomainEnv* callerDomainEnv(MethodEnv* env) {
    VmCore& core = *env->core();
    MethodFrameInfo& frames = core.callStack().methodFrames();
    for (const CallFrame* frame = core.innermostFrame(); frame != nullptr; frame = frame->previous()) {
        MethodEnv* method = frame->methodEnv();
        if (method != nullptr && !frames.isBuiltin(method)) return method->blockEnv()->domainEnv();
    }
    return env->blockEnv()->domainEnv();
}

}  // namespace

// ---- Mutex ---------------------------------------------------------------------------------------------------

bool Mutex_static_get_isSupported(MethodEnv* env, ClassClosure* /*cls*/) { return workersSupported(env); }

void Mutex_ctor(MethodEnv* env, MutexObject* self) {
    // The state is kept even when it is refused, so that it goes with the object.
    auto* state = new MutexState();
    self->setState(state);
    if (!workersSupported(env) || !state->isInitialised()) env->toplevel()->throwError(ErrorId::MutexCannotBeInitialized);
    WrapperTable::add(*env->core(), state, self);
}

void Mutex_lock(MethodEnv* env, MutexObject* self) {
    if (self->state()->lock(callerWorker(env)) == BlockingOutcome::kInterrupted) handleInterruptedWait(env);
}

bool Mutex_tryLock(MethodEnv* /*env*/, MutexObject* self) { return self->state()->tryLock(); }

void Mutex_unlock(MethodEnv* env, MutexObject* self) {
    if (!self->state()->unlock()) env->toplevel()->throwIllegalOperationError(ErrorId::MutexNotLocked);
}

// ---- Condition -----------------------------------------------------------------------------------------------

bool Condition_static_get_isSupported(MethodEnv* env, ClassClosure* /*cls*/) { return workersSupported(env); }

void Condition_ctor(MethodEnv* env, ConditionObject* self, Atom mutex) {
    Toplevel* toplevel = env->toplevel();
    if (!workersSupported(env)) toplevel->throwError(ErrorId::ConditionCannotBeInitialized);
    // The argument arrives coerced to Mutex: an object of that class, or null.
    if (!isObjectAtom(mutex)) toplevel->throwArgumentError(ErrorId::ParameterNull, "mutex");
    auto* mutexObject = static_cast<MutexObject*>(atomObject(mutex));
    auto* state = new ConditionState(*mutexObject->state());
    self->init(mutexObject, state);
    WrapperTable::add(*env->core(), state, self);
}

Atom Condition_get_mutex(MethodEnv* env, ConditionObject* self) {
    // A condition received from another worker learns its mutex object here, once.
    if (self->mutex() == nullptr) {
        self->setMutex(SharedValues::mutexObjectFor(*env->toplevel(), self->state()->mutex()));
    }
    return self->mutex()->toAtom();
}

bool Condition_wait(MethodEnv* env, ConditionObject* self, double timeout) {
    Toplevel* toplevel = env->toplevel();
    ConditionState& state = *self->state();
    const std::optional<int64_t> millis = ConditionState::timeoutMillis(timeout);
    if (!millis) toplevel->throwArgumentError(ErrorId::ConditionInvalidTimeout);
    if (!state.mutex().isHeldByCurrentThread()) toplevel->throwIllegalOperationError(ErrorId::ConditionCannotWait);
    // Notified, or outside any worker: false; the time ran out: true.
    const BlockingOutcome outcome = state.wait(*millis, callerWorker(env));
    if (outcome == BlockingOutcome::kInterrupted) handleInterruptedWait(env);
    return outcome == BlockingOutcome::kTimedOut;
}

void Condition_notify(MethodEnv* env, ConditionObject* self) {
    if (self->state()->notify() == BlockingOutcome::kNotOwner) {
        env->toplevel()->throwIllegalOperationError(ErrorId::ConditionCannotNotify);
    }
}

void Condition_notifyAll(MethodEnv* env, ConditionObject* self) {
    if (self->state()->notifyAll() == BlockingOutcome::kNotOwner) {
        env->toplevel()->throwIllegalOperationError(ErrorId::ConditionCannotNotifyAll);
    }
}

// ---- Memory intrinsics ---------------------------------------------------------------------------------------

int32_t Global_vex2_intrinsics_memory_casi32(MethodEnv* env, ScriptObject* /*global*/, int32_t address,
                                              int32_t expected, int32_t replacement) {
    const GlobalMemoryView memory = callerDomainEnv(env)->checkedMemory();
    // An aligned word wholly inside the memory (which is never smaller than 1024 bytes).
    const auto at = static_cast<uint32_t>(address);
    if (at % 4 != 0 || uint64_t{at} + 4 > memory.size) env->toplevel()->throwRangeError(ErrorId::InvalidRange);
    // The answer is the word before the attempt: the expected value exactly when the swap took place.
    int32_t previous = expected;
    std::atomic_ref<int32_t>(*reinterpret_cast<int32_t*>(memory.base + at))
        .compare_exchange_strong(previous, replacement, std::memory_order_seq_cst);
    return previous;
}

void Global_vex2_intrinsics_memory_mfence(MethodEnv* /*env*/, ScriptObject* /*global*/) {
    // A full barrier: a sequentially consistent read-modify-write of a word of its own (a locked
    // instruction), which the thread sanitizer models, unlike a stand-alone fence.
    static std::atomic<int32_t> barrierWord{0};
    (void)barrierWord.fetch_add(0, std::memory_order_seq_cst);
}

}  // namespace vexcore
