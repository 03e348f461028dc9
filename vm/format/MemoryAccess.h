#pragma once

// The kinds of global-memory access, shared by the VM that performs them (vm/core/GlobalMemoryOps.h)
// and the translator that emits compiled code for them.

#include <cstdint>

namespace vexcore {

// The width and kind of one access: unsigned 8 and 16 bits and 32-bit ints load as ints (stores keep
// the low bits of ToInt32), floats and doubles as Numbers.
enum class MemoryAccess : uint8_t { kI8, kI16, kI32, kF32, kF64 };

}  // namespace vexcore
