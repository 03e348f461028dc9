/*
 * Prints an exception that ended a script or a listener, turning its value into text under a
 * handler of its own because that conversion can run script code.
 */
#include "tools/lsrun/UncaughtError.h"

#include "vm/core/ScriptException.h"
#include "vm/core/StackTrace.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"

namespace lumio::lsrun {

namespace {

void writeString(const vexcore::String* text, std::FILE* out) {
    vexcore::StringUtf8Buffer bytes(text);
    std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.length()), out);
}

}  // namespace

void reportUncaughtError(vexcore::VmCore& core, vexcore::ScriptException* exception, std::FILE* out) {
    using namespace vexcore;
    String* text = nullptr;
    // The empty handler drops the second exception; the call then answers false and text is still
    // null, so only the other branch below may use it.
    const bool described = catchScriptException(
        core, [&] { text = core.atomToString(exception->value()); }, [](ScriptException*) {});
    if (!described) {
        std::fputs("uncaught exception (its description failed)", out);
    } else {
        writeString(text, out);
    }
    // The frames the record brought (an Error's own, else those of the throw).
    StackTrace* trace = exception->stackTrace();
    if (trace != nullptr) {
        std::fputc('\n', out);
        writeString(trace->format(core), out);
    }
    std::fputc('\n', out);
    // Flushed at once, so the report is out before the caller goes on.
    std::fflush(out);
}

}  // namespace lumio::lsrun
