#include "vm/core/CoreThrowHooks.h"

#include "vm/core/ErrorObject.h"
#include "vm/core/ScriptException.h"
#include "vm/core/StackTrace.h"
#include "vm/core/TextBuilder.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"

namespace vexcore {

String* CoreThrowHooks::errorMessage(int32_t id) { return core_.getErrorMessage(id); }

// An Error carries the trace taken when it was made; any other value gets the stack as it is now
// (none when the running code's compatibility record does not ask for traces).
StackTrace* CoreThrowHooks::stackTraceFor(Atom value) {
    if (StackTrace* trace = ErrorObject::stackTraceOf(value)) return trace;
    return StackTrace::captureFromFrames(core_);
}

bool CoreThrowHooks::willExceptionBeCaught(const ScriptException& exception) {
    for (const TryFrame* frame = core_.innermostTryFrame(); frame != nullptr; frame = frame->previous()) {
        switch (frame->catchKind()) {
            case TryFrame::kNativeCatchAll:
            case TryFrame::kEngineEntry:
                return true;
            case TryFrame::kEndsSearch:
                return false;
            case TryFrame::kScriptHandlers:
                if (scriptHandlersWillCatch(exception)) return true;
                break;
            default:
                break;
        }
    }
    return false;
}

bool CoreThrowHooks::scriptHandlersWillCatch(const ScriptException& /*exception*/) { return false; }

String* CoreThrowHooks::describeForTelemetry(const ScriptException& exception) {
    TextBuilder text(&core_);
    text.writeAtom(exception.value()).writeChar('\n');
    return text.toString();
}

}  // namespace vexcore
