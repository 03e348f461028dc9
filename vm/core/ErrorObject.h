#pragma once

#include <cstddef>

#include "platform/gc/GCMember.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/StackTrace.h"

namespace vexcore {

class ClassClosure;
class VmCore;

// An instance of Error or one of its subclasses: a script object that also keeps the call stack as
// it was when the error was made (when stack traces are enabled). The script half declares the
// message, name and id slots that follow this native part.
class ErrorObject : public ScriptObject {
public:
    // Captures the current stack when traces are enabled.
    ErrorObject(DispatchTable* vtable, ScriptObject* delegate);

    // The creation procedure of the error classes.
    static ScriptObject* createInstance(ClassClosure* classObject);
    // Traces are enabled by the running code's compatibility record or by an attached debugger.
    [[nodiscard]] static bool stackTracesEnabled(VmCore& core);
    // The trace an Error value carries (null for any other value or when none was captured).
    [[nodiscard]] static StackTrace* stackTraceOf(Atom value);

    [[nodiscard]] StackTrace* stackTrace() const { return stackTrace_.get(); }
    // Null unless traces are enabled; otherwise the error's text, a line end, and the formatted trace.
    [[nodiscard]] String* getStackTrace();

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    pelgc::GCMember<StackTrace> stackTrace_;
};

}  // namespace vexcore
