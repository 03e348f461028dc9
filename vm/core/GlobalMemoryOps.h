/*
 * Maps an access kind to a width of 1, 2, 4 or 8 bytes, asks InterpreterOps::memoryAt for a
 * pointer to that many bytes, and copies between them and an atom. Loads box what they read;
 * stores convert the atom to a native number first. No pointer outlives the call that asked for
 * it.
 */
#pragma once

// Loads and stores of a block's global memory, shared by the interpreter's instructions and the
// operations of compiled code. Values are little-endian and unaligned; an access outside the memory
// raises RangeError #1506 (InterpreterOps::memoryAt). A store converts its value before its address.

#include <cstdint>
#include <cstring>

#include "vm/core/Atom.h"
#include "vm/core/AtomFastPaths.h"
#include "vm/core/InterpreterOps.h"
#include "vm/core/VmCore.h"
#include "vm/format/MemoryAccess.h"

namespace vexcore {

[[nodiscard]] inline Atom loadGlobalMemory(MethodEnv* env, VmCore& core, MemoryAccess access, Atom address) {
    switch (access) {
        // The 8-bit and 16-bit loads zero-extend: a byte FF gives 255, not -1.
        case MemoryAccess::kI8: return VmCore::intToAtom(*InterpreterOps::memoryAt(env, address, 1));
        case MemoryAccess::kI16: {
            const uint8_t* at = InterpreterOps::memoryAt(env, address, 2);
            return VmCore::intToAtom(at[0] | (at[1] << 8));
        }
        case MemoryAccess::kI32: {
            int32_t value;
            // memcpy because the address need not be aligned for an int32_t; bytes FF FF FF FF
            // give -1.
            std::memcpy(&value, InterpreterOps::memoryAt(env, address, 4), 4);
            return VmCore::intToAtom(value);
        }
        case MemoryAccess::kF32: {
            float value;
            std::memcpy(&value, InterpreterOps::memoryAt(env, address, 4), 4);
            return core.doubleToAtom(value);
        }
        case MemoryAccess::kF64: break;
    }
    double value;
    std::memcpy(&value, InterpreterOps::memoryAt(env, address, 8), 8);
    return core.doubleToAtom(value);
}

inline void storeGlobalMemory(MethodEnv* env, VmCore& core, MemoryAccess access, Atom value, Atom address) {
    switch (access) {
        case MemoryAccess::kI8:
        case MemoryAccess::kI16:
        case MemoryAccess::kI32: {
            // Converted before memoryAt is asked, so no pointer is held while the conversion runs.
            const int32_t word = int32OfAtom(core, value);
            const uint32_t size = access == MemoryAccess::kI8 ? 1 : access == MemoryAccess::kI16 ? 2 : 4;
            // The low bytes of word come first on a little-endian host: 0x12345678 stored as kI16
            // writes 78 56 and drops the upper half.
            std::memcpy(InterpreterOps::memoryAt(env, address, size), &word, size);
            return;
        }
        case MemoryAccess::kF32: {
            // Narrowing may round: 0.1 does not load back as the same double.
            const float single = static_cast<float>(core.atomToNumber(value));
            std::memcpy(InterpreterOps::memoryAt(env, address, 4), &single, 4);
            return;
        }
        case MemoryAccess::kF64: break;
    }
    const double number = core.atomToNumber(value);
    std::memcpy(InterpreterOps::memoryAt(env, address, 8), &number, 8);
}

}  // namespace vexcore
