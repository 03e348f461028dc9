#pragma once

#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/AtomMember.h"

namespace vexcore {

class StackTrace;
class VmCore;

// The record a thrown script value travels in, from the throw to the handler that takes it. It lives
// on the core's collected heap (scanned conservatively) and is freed when no handler keeps it.
class ScriptException {
public:
    // Flag bits.
    static constexpr int32_t kUncatchable = 1;          // no script handler may catch it
    static constexpr int32_t kDebuggerConsulted = 2;    // the debugger has been asked about it
    static constexpr int32_t kNotReportedToTelemetry = 4;

    // A new record over a value, with the stack trace the value brings (an Error's own) or null.
    [[nodiscard]] static ScriptException* create(VmCore& core, Atom value, StackTrace* stackTrace);

    [[nodiscard]] Atom value() const { return value_; }
    [[nodiscard]] StackTrace* stackTrace() const { return stackTrace_; }
    [[nodiscard]] int32_t flags() const { return flags_; }
    [[nodiscard]] bool hasFlag(int32_t flag) const { return (flags_ & flag) != 0; }
    void setFlag(int32_t flag) { flags_ |= flag; }
    void clearFlag(int32_t flag) { flags_ &= ~flag; }
    [[nodiscard]] bool isUncatchable() const { return hasFlag(kUncatchable); }

private:
    ScriptException(Atom value, StackTrace* stackTrace) : value_(value), stackTrace_(stackTrace) {}

    // Holds a counted reference; the record is never finalized, so the reference stays.
    AtomMember value_;
    int32_t flags_ = 0;
    StackTrace* stackTrace_ = nullptr;
};

static_assert(sizeof(ScriptException) == 24, "an exception record is three words");

}  // namespace vexcore
