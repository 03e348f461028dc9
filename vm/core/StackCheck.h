#pragma once

#include <cstdint>

#include "vm/core/VmCore.h"

namespace vexcore {

class MethodEnv;
class MethodFrameInfo;
class InterpreterToplevel;

// The native stack guard and the delivery of interrupts at safe points. Other threads request an
// interrupt on the core (they record the reason and raise the stack limit, so the next stack check
// fails); the owning thread takes it at that check or at an interrupt poll. A reason taken by builtin
// code is deferred, and delivered when content code later takes a safepoint poll; a termination stays
// pending instead, for content code's next check.
class StackCheck {
public:
    // At the entry of methods and in recursive runtime operations: below the effective stack limit
    // (exhausted, or raised by an interrupt request), take the slow path.
    static void check(VmCore& core, InterpreterToplevel* toplevel) { core.stackCheck(toplevel); }
    // Puts the real limit back and delivers a pending interrupt first. Without one, the host's
    // stack-overflow hook throws, unless the limit was only raised (a request that an interrupt poll
    // took first) and the stack is within the real limit: then it returns.
    static void handleStackOverflowOrInterrupt(VmCore& core, InterpreterToplevel* toplevel);
    // Puts the real limit back, takes the pending reason and clears it; delivers it now, or defers it
    // when now is false.
    static void handleInterrupt(VmCore& core, InterpreterToplevel* toplevel, bool now);
    // The interpreter's poll: builtin methods defer, content methods deliver.
    static void checkInterruptForMethod(VmCore& core, MethodFrameInfo& frames, const MethodEnv* env);

private:
    // Takes the pending reason (the limit already restored) and delivers what now asks for; answers
    // the reason taken when it does not throw (kNoInterrupt when none was pending).
    static int32_t takeAndDeliver(VmCore& core, InterpreterToplevel* toplevel, bool now);
    [[noreturn]] static void overflow(VmCore& core, InterpreterToplevel* toplevel);
    [[noreturn]] static void deliver(VmCore& core, InterpreterToplevel* toplevel, int32_t reason);
};

}  // namespace vexcore
