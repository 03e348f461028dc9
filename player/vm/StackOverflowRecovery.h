#pragma once

#include <cstdint>

namespace vexcore {
class VmCore;
}

namespace lumio {

// The stack-overflow state of a player's core: the normal stack limit, the reserves below it that
// turning an overflow into a script error may use, and the count of overflows since the stack last
// unwound above the normal limit. The core asks it what to do; it moves the core's stack limit.
//
// Limits, from the stack's low end up: the handler's limit (while the error is made), the
// propagation limit (while it unwinds), the normal limit. The margin below the normal limit leaves
// room for the native frames that run between two stack checks.
class StackOverflowRecovery {
public:
    static constexpr uintptr_t kGuardMargin = 256 * 1024;
    static constexpr uintptr_t kHandlerReserve = 128 * 1024;
    static constexpr uintptr_t kPropagationReserve = 80 * 1024;
    // The overflows a script may catch in a row without unwinding; the next one is uncatchable.
    static constexpr int32_t kCatchableOverflows = 3;

    explicit StackOverflowRecovery(vexcore::VmCore& core) : core_(core) {}

    // The low end of the thread's stack: the normal limit is kGuardMargin above it.
    void setStackBase(uintptr_t base);
    [[nodiscard]] uintptr_t stackBase() const { return stackBase_; }
    [[nodiscard]] uintptr_t normalLimit() const { return normalLimit_; }
    [[nodiscard]] int32_t overflowCount() const { return overflowCount_; }

    // What an overflow leads to.
    enum class Outcome {
        kCatchable,     // a script error scripts may catch
        kUncatchable,   // a script error that ends the running script up to its entry
        kUnrecoverable  // an overflow while the error was being made: end the script without making one
    };
    // The start of an overflow: counts it and lowers the limit into the handler's reserve.
    [[nodiscard]] Outcome beginOverflow();
    // The error is made: the limit rises to the propagation reserve.
    void endOverflow();

    // A native catch at the given stack position: back above the normal limit, the count and the
    // limit are reset. Answers false when a script keeps catching overflows without unwinding (more
    // than kCatchableOverflows, or deeper than the handler's reserve), so that it must be ended.
    [[nodiscard]] bool caught(int32_t catchKind, uintptr_t stackPosition);
    // A new entry into script from the engine's outermost level: nothing of an earlier overflow is left.
    void reset();

private:
    vexcore::VmCore& core_;
    uintptr_t stackBase_ = 0;
    uintptr_t normalLimit_ = 0;
    int32_t handlerDepth_ = 0;
    int32_t overflowCount_ = 0;
};

}  // namespace lumio
