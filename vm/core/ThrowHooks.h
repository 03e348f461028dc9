#pragma once

#include <cstdint>

#include "vm/core/Atom.h"

namespace vexcore {

class ScriptException;
class StackTrace;
class String;

// The debugger's part in a throw: told about exceptions before they unwind.
class ExceptionDebugger {
public:
    virtual ~ExceptionDebugger() = default;
    // Whether exceptions that a handler will catch are reported too (off by default).
    [[nodiscard]] virtual bool reportsCaughtExceptions() const { return false; }
    // true keeps the exception marked as seen by the debugger.
    virtual bool reportException(ScriptException& exception, bool willBeCaught) = 0;
};

// The telemetry stream's part in a throw.
class ExceptionTelemetry {
public:
    virtual ~ExceptionTelemetry() = default;
    [[nodiscard]] virtual bool isEnabled() const = 0;
    virtual void reportException(const char* metric, String* text) = 0;
};

// What the throw machinery needs from the rest of the VM: the message texts (the core's error-text
// hook, which the host overrides with its own table), the stack traces that Error values carry, the
// debugger and telemetry, and the handler search that decides whether a throw will be caught.
class ThrowHooks {
public:
    virtual ~ThrowHooks() = default;
    // "Error #<id>" (and ": <text>" with a debugger); null reads as the empty message.
    virtual String* errorMessage(int32_t id) = 0;
    // The stack trace an exception record takes for its value: an Error's own, else null.
    virtual StackTrace* stackTraceFor(Atom value) = 0;
    // Null when no debugger is attached.
    virtual ExceptionDebugger* debugger() = 0;
    // Whether some handler (native or script) will take the exception.
    virtual bool willExceptionBeCaught(const ScriptException& exception) = 0;
    // Null when the host has no telemetry.
    virtual ExceptionTelemetry* telemetry() = 0;
    // The telemetry text of an exception: the value's class name (an object) or its string form, a
    // line end, then the display name of each script frame from the innermost out, each with a
    // line end.
    virtual String* describeForTelemetry(const ScriptException& exception) = 0;
};

}  // namespace vexcore
