#pragma once

#include <cstdint>

#include "vm/core/VmCore.h"

namespace vexcore {

class MethodEnv;
class MethodFrameInfo;
class Toplevel;

// The native stack guard and the delivery of interrupts at safe points. Other threads request an
// interrupt on the core (a 32-bit store of the reason); the owning thread takes it at its next stack
// check or interrupt check. A reason taken by builtin code is deferred, and delivered by a later
// check in content code.
class StackCheck {
public:
    // At the entry of interpreted methods and in recursive runtime operations: below the stack
    // limit, or with an interrupt pending, take the slow path.
    static void check(VmCore& core, Toplevel* toplevel) { core.stackCheck(toplevel); }
    // A pending interrupt is delivered first; otherwise the stack is exhausted and the host's
    // stack-overflow hook throws.
    static void handleStackOverflowOrInterrupt(VmCore& core, Toplevel* toplevel);
    // Takes the pending reason and clears it; delivers it now, or defers it when now is false.
    static void handleInterrupt(VmCore& core, Toplevel* toplevel, bool now);
    // The interpreter's poll: builtin methods defer, content methods deliver.
    static void checkInterruptForMethod(VmCore& core, MethodFrameInfo& frames, const MethodEnv* env);

private:
    [[noreturn]] static void deliver(VmCore& core, Toplevel* toplevel, int32_t reason);
};

}  // namespace vexcore
