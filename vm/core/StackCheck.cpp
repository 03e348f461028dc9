#include "vm/core/StackCheck.h"

#include <cstdio>
#include <cstdlib>

#include "vm/core/MethodFrameInfo.h"

namespace vexcore {

void StackCheck::handleStackOverflowOrInterrupt(VmCore& core, Toplevel* toplevel) {
    if (core.interruptPending()) {
        handleInterrupt(core, toplevel, true);
        return;
    }
    core.stackOverflow(toplevel);
    std::fputs("vexcore: the stack-overflow hook returned\n", stderr);
    std::abort();
}

void StackCheck::handleInterrupt(VmCore& core, Toplevel* toplevel, bool now) {
    // Take the reason (read and cleared in one step, so a request arriving meanwhile stays pending)
    // and give stack checks back their real limit.
    const int32_t reason = core.takeInterrupt();
    core.setStackLimit(core.realStackLimit());
    if (reason == VmCore::kNoInterrupt) return;

    if (reason == VmCore::kSafepointPoll) {
        // A poll only carries a reason that was deferred behind it, delivered in content code.
        const int32_t deferred = core.deferredInterrupt();
        if (!now || deferred == VmCore::kNoInterrupt) return;
        core.setDeferredInterrupt(VmCore::kNoInterrupt);
        deliver(core, toplevel, deferred);
    }
    if (!now) {
        core.setDeferredInterrupt(reason);
        return;
    }
    core.setDeferredInterrupt(VmCore::kNoInterrupt);
    deliver(core, toplevel, reason);
}

void StackCheck::checkInterruptForMethod(VmCore& core, MethodFrameInfo& frames, const MethodEnv* env) {
    handleInterrupt(core, frames.toplevel(env), !frames.isBuiltin(env));
}

void StackCheck::deliver(VmCore& core, Toplevel* toplevel, int32_t reason) {
    core.interrupt(toplevel, reason);
    // The hook throws; one that returns leaves no safe way on.
    std::fputs("vexcore: the interrupt hook returned\n", stderr);
    std::abort();
}

}  // namespace vexcore
