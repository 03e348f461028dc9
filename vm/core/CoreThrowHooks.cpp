#include "vm/core/CoreThrowHooks.h"

#include "vm/core/ErrorMessages.h"
#include "vm/core/ErrorTable.h"
#include "vm/core/ScriptException.h"
#include "vm/core/TextBuilder.h"
#include "vm/core/VmCore.h"

namespace vexcore {

String* CoreThrowHooks::errorMessage(int32_t id) {
    return ErrorMessages::lookup(&core_, ErrorTable::core(), id, debugger_ != nullptr, core_.localeIndex());
}

StackTrace* CoreThrowHooks::stackTraceFor(Atom /*value*/) { return nullptr; }

bool CoreThrowHooks::willExceptionBeCaught(const ScriptException& /*exception*/) { return false; }

String* CoreThrowHooks::describeForTelemetry(const ScriptException& exception) {
    TextBuilder text(&core_);
    text.writeAtom(exception.value()).writeChar('\n');
    return text.toString();
}

}  // namespace vexcore
