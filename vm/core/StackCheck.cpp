#include "vm/core/StackCheck.h"

#include <cstdio>
#include <cstdlib>

#include "vm/core/MethodFrameInfo.h"
#include "vm/core/StackAddress.h"

namespace vexcore {

void StackCheck::handleStackOverflowOrInterrupt(VmCore& core, InterpreterToplevel* toplevel) {
    // Checks get the real limit back before the reason is read, so a request either shows here or
    // raises the limit again for the next check.
    const bool raised = core.restoreStackLimit();
    if (takeAndDeliver(core, toplevel, true) == VmCore::kNoInterrupt && !raised) overflow(core, toplevel);
    // The check fired for an interrupt that did not throw (a safepoint poll, or a request another safe
    // point took first); the stack may still be past the real limit.
    if (VmCore::isStackPast(stackAddress(), core.realStackLimit())) overflow(core, toplevel);
}

void StackCheck::handleInterrupt(VmCore& core, InterpreterToplevel* toplevel, bool now) {
    (void)core.restoreStackLimit();
    (void)takeAndDeliver(core, toplevel, now);
}

void StackCheck::checkInterruptForMethod(VmCore& core, MethodFrameInfo& frames, const MethodEnv* env) {
    handleInterrupt(core, frames.toplevel(env), !frames.isBuiltin(env));
}

int32_t StackCheck::takeAndDeliver(VmCore& core, InterpreterToplevel* toplevel, bool now) {
    // A check is a safe point for collection work (an interrupt it delivers allocates its error): the
    // work of a mark that stalled while the mutator stored without allocating runs here.
    if (pelgc::GC* gc = core.gc(); gc != nullptr && gc->markStallNoted()) [[unlikely]] gc->stalledMarkWork();
    // Pending and deferred reasons change in one step, so a request arriving meanwhile is either taken
    // here or stays pending. Builtin code keeps a taken reason deferred (a poll keeps the one behind
    // it); content code delivers it and clears the deferred one. A termination is never deferred: it
    // stays as it is, so that the content code the builtin returns to ends at its next check.
    const VmCore::InterruptState taken = core.updateInterrupts([now](VmCore::InterruptState state) {
        if (state.pending == VmCore::kNoInterrupt) return state;
        const int32_t kept = VmCore::carriedReason(state);
        if (!now && kept == VmCore::kWorkerTermination) return state;
        return VmCore::InterruptState{VmCore::kNoInterrupt, now ? VmCore::kNoInterrupt : kept};
    });
    if (!now) {
        // The termination left as it was raises the limit the check restored again.
        if (VmCore::carriedReason(taken) == VmCore::kWorkerTermination) {
            core.requestInterrupt(VmCore::kWorkerTermination);
        }
    }
    if (!now || taken.pending == VmCore::kNoInterrupt) return taken.pending;
    const int32_t reason = VmCore::carriedReason(taken);
    if (reason != VmCore::kNoInterrupt) deliver(core, toplevel, reason);
    return taken.pending;
}

void StackCheck::overflow(VmCore& core, InterpreterToplevel* toplevel) {
    core.stackOverflow(toplevel);
    std::fputs("vexcore: the stack-overflow hook returned\n", stderr);
    std::abort();
}

void StackCheck::deliver(VmCore& core, InterpreterToplevel* toplevel, int32_t reason) {
    core.interrupt(toplevel, reason);
    // The hook throws; one that returns leaves no safe way on.
    std::fputs("vexcore: the interrupt hook returned\n", stderr);
    std::abort();
}

}  // namespace vexcore
