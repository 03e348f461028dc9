#pragma once

namespace platform {

// Called with an 8-byte aligned address at the current stack depth and the caller's argument.
using SpilledRegistersCallback = void (*)(void* stackPointer, void* argument);

// Saves the callee-saved registers on the stack, then calls callback(stack pointer, argument) from a
// deeper frame. The stack pointer lies below the saved registers, so a conservative scan from it up to
// stackTop() sees every pointer that the callers held in registers.
void callWithRegistersSpilled(SpilledRegistersCallback callback, void* argument);

}  // namespace platform
