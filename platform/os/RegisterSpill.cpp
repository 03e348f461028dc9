#include "platform/os/RegisterSpill.h"

#include <csetjmp>
#include <cstdint>

namespace platform {

namespace {

// Keeps the given memory alive and unchanged in the compiler's eyes up to this point.
inline void keepAlive(const volatile void* memory) { asm volatile("" : : "r"(memory) : "memory"); }

[[gnu::noinline]] void callFromDeeperFrame(SpilledRegistersCallback callback, void* argument) {
    void* volatile marker = argument;
    auto stackPointer = reinterpret_cast<uintptr_t>(&marker) & ~uintptr_t{7};
    callback(reinterpret_cast<void*>(stackPointer), argument);
    keepAlive(&marker);
}

}  // namespace

void callWithRegistersSpilled(SpilledRegistersCallback callback, void* argument) {
    // Make this frame save every callee-saved register, and copy them once more into a local buffer
    // (setjmp stores the plain values of most of them).
    __builtin_unwind_init();
    jmp_buf registers;
    setjmp(registers);
    callFromDeeperFrame(callback, argument);
    keepAlive(&registers);
}

}  // namespace platform
