#pragma once

#include <atomic>
#include <cstdint>

namespace vexcore {

// The machine stack pointer of the calling function, once its frame is allocated. Every stack check
// and every stack limit set from the running thread's position reads this one value: a local's
// address differs from it where the sanitizer keeps locals on a heap-allocated fake stack.
//
// The stack pointer is an input of the read, so the compiler places the read after the prologue
// that allocates the frame (an input-free read may be scheduled above it, missing the frame), and no
// local is stored for it (a probe variable's byte store may alias any field the caller keeps in a
// register, so field values written before a call would be read back after it). The register
// variable is never assigned: it names the stack pointer as the read's input, which clang would
// otherwise report as an uninitialised use.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wuninitialized"
#endif
[[nodiscard]] inline uintptr_t stackAddress() {
#if defined(__x86_64__)
    register uintptr_t sp asm("rsp");
    uintptr_t address;
    asm("movq %1, %0" : "=r"(address) : "r"(sp));
    return address;
#elif defined(__aarch64__)
    register uintptr_t sp asm("sp");
    uintptr_t address;
    asm("mov %0, %1" : "=r"(address) : "r"(sp));
    return address;
#else
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
#endif
}

// Whether the calling function's stack pointer (stackAddress()) lies below limit, a word another
// thread may store to (it raises the limit to request an interrupt). On x86-64 this is one compare of
// the stack pointer with the word in memory, the check every compiled body makes on entry: a
// relaxed load kept apart from the compare costs a copy of the pointer and a load into a register
// (and, where registers run short, a reload of the word's address). The stack pointer is an input
// of the compare for the reason given above; an aligned word is read whole, as the atomic load reads it.
[[nodiscard]] inline bool isStackBelow(const std::atomic<uintptr_t>& limit) {
#if defined(__x86_64__)
    static_assert(sizeof(std::atomic<uintptr_t>) == sizeof(uintptr_t), "the limit is one plain word");
    register uintptr_t sp asm("rsp");
    bool below;
    asm("cmpq %2, %1" : "=@ccb"(below) : "r"(sp), "m"(*reinterpret_cast<const uintptr_t*>(&limit)));
    return below;
#else
    return stackAddress() < limit.load(std::memory_order_relaxed);
#endif
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

}  // namespace vexcore
