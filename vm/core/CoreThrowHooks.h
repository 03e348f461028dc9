#pragma once

#include "vm/core/ThrowHooks.h"

namespace vexcore {

class VmCore;

// The core's own answers to the throw machinery: error texts from the core's getErrorMessage hook
// (the core's table, whose texts show only with a debugger), the stack traces of Error values, and the
// debugger and telemetry the host attaches. A host
// derives from it to add its own error table, stack traces and handler search.
class CoreThrowHooks : public ThrowHooks {
public:
    explicit CoreThrowHooks(VmCore& core) : core_(core) {}

    void setDebugger(ExceptionDebugger* debugger) { debugger_ = debugger; }
    void setTelemetry(ExceptionTelemetry* telemetry) { telemetry_ = telemetry; }

    // The core's getErrorMessage.
    String* errorMessage(int32_t id) override;
    StackTrace* stackTraceFor(Atom value) override;
    ExceptionDebugger* debugger() override { return debugger_; }
    // Walks the core's try frames from the innermost: native catchers (kinds 0 and 1) take it, a
    // kind-2 frame ends the search uncaught, cleanup frames are passed over, and a frame of script
    // handlers asks scriptHandlersWillCatch.
    bool willExceptionBeCaught(const ScriptException& exception) override;
    ExceptionTelemetry* telemetry() override { return telemetry_; }
    // The value's printable form and a line end.
    String* describeForTelemetry(const ScriptException& exception) override;

protected:
    [[nodiscard]] VmCore& core() const { return core_; }
    // Whether a handler of the script methods on the call-stack records takes the exception. The
    // core keeps no records with a current pc of its own, so it knows of none; the host that keeps
    // them answers.
    virtual bool scriptHandlersWillCatch(const ScriptException& exception);

private:
    VmCore& core_;
    ExceptionDebugger* debugger_ = nullptr;
    ExceptionTelemetry* telemetry_ = nullptr;
};

}  // namespace vexcore
