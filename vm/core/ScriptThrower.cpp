/*
 * Turns an error id or any script value into a ScriptException record, shows it to the debugger
 * and telemetry, and unwinds with a C++ exception. The throwing methods form a chain that ends in
 * throwException, so a rethrown record passes the same steps as a new one. The record travels in
 * current_ and not in the C++ exception, so a catcher has to call takeException to get it. Message
 * templates, stack traces and both observers come from the replaceable hooks.
 */
#include "vm/core/ScriptThrower.h"

#include "vm/core/ErrorClass.h"
#include "vm/core/ErrorMessages.h"
#include "vm/core/ScriptException.h"
#include "vm/core/ScriptExceptionUnwind.h"
#include "vm/core/String.h"
#include "vm/core/ThrowHooks.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

constexpr const char* kTelemetryMetric = ".ls.exception";

}  // namespace

String* ScriptThrower::formatErrorMessage(int32_t id, const String* a1, const String* a2, const String* a3) {
    return ErrorMessages::format(&core_, hooks_->errorMessage(id), a1, a2, a3);
}

void ScriptThrower::throwError(ErrorClass& errorClass, ErrorId id, const String* a1, const String* a2,
                               const String* a3) {
    throwErrorNumber(errorClass, errorNumber(id), a1, a2, a3);
}

void ScriptThrower::throwErrorNumber(ErrorClass& errorClass, int32_t id, const String* a1, const String* a2,
                                     const String* a3) {
    String* message = formatErrorMessage(id, a1, a2, a3);
    // The number is passed along with the finished text, so the error's constructor receives both.
    throwAtom(errorClass.constructError(message, id));
}

void ScriptThrower::throwAtom(Atom value) {
    throwException(ScriptException::create(core_, value, hooks_->stackTraceFor(value)));
}

void ScriptThrower::throwException(ScriptException* exception) {
    // Both observers run before current_ is set, so a script exception thrown and taken inside a
    // hook cannot replace or clear this record.
    consultDebugger(*exception);
    reportToTelemetry(*exception);
    current_ = exception;
    throw ScriptExceptionUnwind{};
}

// Clears the field as it reads it, so a second call without a new throw returns null.
ScriptException* ScriptThrower::takeException() {
    ScriptException* exception = current_;
    current_ = nullptr;
    return exception;
}

void ScriptThrower::consultDebugger(ScriptException& exception) {
    ExceptionDebugger* debugger = hooks_->debugger();
    if (debugger == nullptr || exception.hasFlag(ScriptException::kDebuggerConsulted)) return;
    // Set before the hooks run, so throwing the same record again from inside them does not
    // consult the debugger twice.
    exception.setFlag(ScriptException::kDebuggerConsulted);
    const bool willBeCaught = hooks_->willExceptionBeCaught(exception);
    // Caught exceptions stay unreported unless the debugger asked for them; then the debugger's
    // answer decides whether the exception counts as seen.
    if ((willBeCaught && !debugger->reportsCaughtExceptions()) || !debugger->reportException(exception, willBeCaught)) {
        // Clearing the flag lets a later rethrow ask again: an exception skipped because it would
        // be caught is reported if it is rethrown where nothing catches it.
        exception.clearFlag(ScriptException::kDebuggerConsulted);
    }
}

void ScriptThrower::reportToTelemetry(const ScriptException& exception) {
    if (exception.hasFlag(ScriptException::kNotReportedToTelemetry)) return;
    ExceptionTelemetry* telemetry = hooks_->telemetry();
    if (telemetry == nullptr || !telemetry->isEnabled()) return;
    // The description is built only after the checks above, so disabled telemetry costs no
    // formatting.
    telemetry->reportException(kTelemetryMetric, hooks_->describeForTelemetry(exception));
}

}  // namespace vexcore
