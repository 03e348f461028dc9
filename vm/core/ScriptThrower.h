#pragma once

#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/ErrorId.h"

namespace vexcore {

class ErrorClass;
class ScriptException;
class String;
class ThrowHooks;
class VmCore;

// The core's throw machinery: builds numbered error messages, wraps thrown values in
// ScriptException records, tells the debugger and telemetry, and unwinds to the nearest catcher with
// a ScriptExceptionUnwind. The record being thrown is kept here (the core owns this object, so the
// collector sees the record through the core) until a catcher takes it.
//
// A catcher looks like:
//     try { ... } catch (const ScriptExceptionUnwind&) {
//         ScriptException* exception = thrower.takeException();
//         ... handle it, or throwException(exception) to pass it on ...
//     }
class ScriptThrower {
public:
    ScriptThrower(VmCore& core, ThrowHooks& hooks) : core_(core), hooks_(&hooks) {}
    ScriptThrower(const ScriptThrower&) = delete;
    ScriptThrower& operator=(const ScriptThrower&) = delete;

    void setHooks(ThrowHooks& hooks) { hooks_ = &hooks; }
    [[nodiscard]] ThrowHooks& hooks() const { return *hooks_; }

    // The message of an id with its arguments in place (any argument may be null).
    [[nodiscard]] String* formatErrorMessage(int32_t id, const String* a1 = nullptr, const String* a2 = nullptr,
                                             const String* a3 = nullptr);
    // Builds the numbered error of a class over the formatted message and throws it.
    [[noreturn]] void throwError(ErrorClass& errorClass, ErrorId id, const String* a1 = nullptr,
                                 const String* a2 = nullptr, const String* a3 = nullptr);
    // The same for an id that only a host table knows.
    [[noreturn]] void throwErrorNumber(ErrorClass& errorClass, int32_t id, const String* a1 = nullptr,
                                       const String* a2 = nullptr, const String* a3 = nullptr);
    // Throws any value.
    [[noreturn]] void throwAtom(Atom value);
    // Throws a prepared record (also the way to rethrow a caught one).
    [[noreturn]] void throwException(ScriptException* exception);

    // The record in flight, or null.
    [[nodiscard]] ScriptException* currentException() const { return current_; }
    // The record in flight, which the catcher now owns; the core forgets it.
    [[nodiscard]] ScriptException* takeException();

private:
    void consultDebugger(ScriptException& exception);
    void reportToTelemetry(const ScriptException& exception);

    VmCore& core_;
    ThrowHooks* hooks_;
    ScriptException* current_ = nullptr;
};

}  // namespace vexcore
