/*
 * Draws placement hints from one generator shared by the whole process, seeded on the first call
 * and used under a lock.
 */
#include "platform/gc/AddressHint.h"

#include <unistd.h>

#include <cstdint>
#include <mutex>

#include "platform/os/SpinLock.h"

namespace pelgc {

namespace {

// A small fast 32-bit generator with four words of state.
struct SmallFastRandom {
    uint32_t a, b, c, d;

    // k must lie between 1 and 31: a shift by 32 would be undefined.
    static uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    uint32_t next() {
        uint32_t e = a - rotl(b, 27);
        a = b ^ rotl(c, 17);
        b = c + d;
        c = d + e;
        d = e + a;
        return d;
    }

    void seed(uint32_t value) {
        a = 0xF1EA5EED;
        b = c = d = value;
        // The discarded rounds spread the seed through all four words.
        for (int i = 0; i < 20; ++i) next();
    }
};

platform::SpinLock hintLock;
SmallFastRandom hintRandom;
bool hintSeeded = false;

}  // namespace

void* heapAddressHint() {
    // Covers the seeding as well as the draw, since both change shared state.
    std::lock_guard<platform::SpinLock> guard(hintLock);
    if (!hintSeeded) {
        int stackWord = 0;
        auto stackAddress = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&stackWord));
        hintRandom.seed(static_cast<uint32_t>(getpid()) ^ stackAddress);
        hintSeeded = true;
    }
    hintRandom.next();
    // A draw of 0x12345678 loses its low 12 bits and gives 0x1012345000.
    uint64_t address = (uint64_t{hintRandom.d} & 0xFFFFF000u) | 0x1000000000ull;
    return reinterpret_cast<void*>(address);
}

}  // namespace pelgc
