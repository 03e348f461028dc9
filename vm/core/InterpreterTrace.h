#pragma once

#include <cstdint>

#include "vm/core/Atom.h"

namespace vexcore {

class MethodInfo;
class PoolObject;
class VmCore;

// The interpreter's verbose output: whether a method is traced, and the line written before each
// instruction (registers, scope stack and operand stack, then the instruction's offset and text).
class InterpreterTrace {
public:
    // Operand stacks deeper than this show only their top values.
    static constexpr int64_t kShownStackValues = 21;

    // Any of bits is on for method (the verbose-only rules select by id and display name).
    [[nodiscard]] static bool isVerbose(VmCore& core, uint32_t bits, MethodInfo* method);

    // sp points at the top value (stackBase - 1 when the stack is empty).
    static void traceInstruction(VmCore& core, PoolObject* pool, const Atom* registers, int32_t registerCount,
                                 const Atom* scopeBase, int32_t scopeDepth, const Atom* stackBase, const Atom* sp,
                                 const uint8_t* code, uint32_t codeLength, uint32_t pc);
};

}  // namespace vexcore
