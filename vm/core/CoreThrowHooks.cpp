#include "vm/core/CoreThrowHooks.h"

#include "vm/core/ScriptException.h"
#include "vm/core/TextBuilder.h"
#include "vm/core/VmCore.h"

namespace vexcore {

String* CoreThrowHooks::errorMessage(int32_t id) { return core_.getErrorMessage(id); }

StackTrace* CoreThrowHooks::stackTraceFor(Atom /*value*/) { return nullptr; }

bool CoreThrowHooks::willExceptionBeCaught(const ScriptException& /*exception*/) { return false; }

String* CoreThrowHooks::describeForTelemetry(const ScriptException& exception) {
    TextBuilder text(&core_);
    text.writeAtom(exception.value()).writeChar('\n');
    return text.toString();
}

}  // namespace vexcore
