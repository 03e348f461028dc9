// Script errors that no script caught: offered to "uncaughtError" listeners, then written to the
// console and the platform's trace output while the player goes on.

#include "api/events/EventDispatcherObject.h"
#include "api/events/ListenerRecord.h"
#include "api/events/UnhandledEvents.h"
#include "player/debugger/PlayerDebugger.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ScriptException.h"
#include "vm/core/StackTrace.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/TextWriter.h"
#include "vm/core/TryFrame.h"

namespace lumio {

namespace {

bool isInstanceOf(vexcore::VmCore& core, vexcore::Atom value, vexcore::ClassClosure* type) {
    return type != nullptr && core.istype(value, type->instanceTraits());
}

std::string uncaughtUtf8(const vexcore::String* text) {
    const vexcore::StringUtf8Buffer bytes(text);
    return {bytes.data(), static_cast<std::size_t>(bytes.length())};
}

}  // namespace

void PlayerVmCore::uncaughtException(vexcore::ScriptException* exception, vexcore::EventDispatcherObject* target,
                                     const ListenerRecord* listener) {
    SecurityContext* context = nullptr;
    vexcore::Toplevel* toplevel = nullptr;
    // A listener of other code than the target's maker (another movie's, or any on an object the
    // engine made) is the failing code itself: its context, movie and toplevel, not the maker's.
    SecurityContext* failing = failingSecurityContext(target, listener);
    const bool listenerFails = failing != (target != nullptr ? target->getCreatorSecurityContext() : nullptr);
    // Else the movie of the code that made the target, when its sandbox knows one.
    if (target != nullptr) {
        toplevel = &target->scriptToplevel();
        context = failing;
        if (!listenerFails && context != nullptr && context->getScriptPlayer() != nullptr) {
            reportUncaughtError(exception, context, toplevel, context->getScriptPlayer());
            return;
        }
    }
    // Else the movie of the listener that threw: a sandbox's context names no single movie (its
    // movies share it), and an object the engine made (a timeline's clip) has no creator. The record
    // keeps the movie's address only: it is taken while it still names a movie of the listener's own
    // context (a movie made later at a freed one's address in another sandbox is not its), and on the
    // route it is compared, never read. The event is of that movie's classes; a failing listener's
    // movie that has none (its sandbox could not be made) hears nothing, as the target's classes may
    // be another sandbox's.
    ScriptPlayer* listenerMovie = listener != nullptr ? listener->movie() : nullptr;
    if (listenerMovie != nullptr && decidedSecurityContext(*listenerMovie) == listener->securityContext()) {
        if (context == nullptr) context = listener->securityContext();
        PlayerToplevel* own = toplevelForPlayer(listenerMovie);
        if (own != nullptr || listenerFails) toplevel = own;
        reportUncaughtError(exception, context, toplevel, listenerMovie);
        return;
    }
    // Otherwise the movie of the code running now (none when that fails), when it is the failing
    // code's: a failing listener whose movie is gone is printed only, since the code running it (a
    // native call of another sandbox's object) is not the failure's.
    ScriptPlayer* movie = nullptr;
    if (toplevel != nullptr) {
        bool failingCodeRuns = false;
        (void)vexcore::catchScriptException(
            *this,
            [&] {
                const vexcore::CodeContext* running = codeContext();
                failingCodeRuns = !listenerFails || eventHost_.securityContextOf(running) == listener->securityContext();
                if (failingCodeRuns) movie = eventHost_.movieOf(running);
            },
            [](vexcore::ScriptException*) {});
        if (!failingCodeRuns) toplevel = nullptr;
    }
    reportUncaughtError(exception, context, toplevel, movie);
}

void PlayerVmCore::uncaughtExceptionInContext(vexcore::ScriptException* exception, SecurityContext* context,
                                              vexcore::Toplevel* toplevel) {
    if (context != nullptr) reportUncaughtError(exception, context, toplevel, context->getScriptPlayer());
}

void PlayerVmCore::uncaughtExceptionInContext(vexcore::ScriptException* exception, SecurityContext* context,
                                              vexcore::Toplevel* toplevel, ScriptPlayer* movie) {
    reportUncaughtError(exception, context, toplevel, movie);
}

void PlayerVmCore::reportUncaughtError(vexcore::ScriptException* exception, SecurityContext* context,
                                       vexcore::Toplevel* toplevel, ScriptPlayer* movie) {
    // An error while reporting an error, and an error that ends its script for good, go unreported.
    if (uncaughtReportDepth_ > 0 || exception == nullptr || exception->isUncatchable()) return;
    struct ReportDepth {
        int32_t& depth;
        explicit ReportDepth(int32_t& counter) : depth(++counter) {}
        ~ReportDepth() { --depth; }
    } const depth(uncaughtReportDepth_);
    const vexcore::Atom thrown = exception->value();

    // The timeout error of a script that was stopped for good was reported when it was stopped.
    if (scriptTerminated_ && isInstanceOf(*this, thrown, apiClasses().isResolved()
                                                             ? apiClasses().get(ApiClass::ScriptTimeoutError)
                                                             : nullptr)) {
        return;
    }
    // The movie's "uncaughtError" listeners may take it over.
    if (toplevel != nullptr && context != nullptr && eventHost_.hasUncaughtErrorListeners()) {
        bool print = true;
        (void)vexcore::catchScriptException(
            *this, [&] { print = offerUncaughtException(*this, context, thrown, movie, toplevel); },
            [](vexcore::ScriptException*) {});
        if (!print) return;
    }
    // Content that fails verification stops the player.
    if (isInstanceOf(*this, thrown, engineToplevel()->builtinClassIfDefined(vexcore::BuiltinClassId::VerifyError))) {
        verifyErrorSeen_ = true;
        owner_.requestShutdown();
    }
    // The text: the value, then the stack trace when a debugger object made one. A failure while
    // describing drops the report.
    std::string text;
    const bool described = vexcore::catchScriptException(
        *this,
        [&] {
            text = uncaughtUtf8(atomToString(thrown));
            text += '\n';
            vexcore::StackTrace* trace = exception->stackTrace();
            if (hasDebuggerObject() && trace != nullptr) {
                text += uncaughtUtf8(trace->format(*this));
                text += '\n';
            }
        },
        [](vexcore::ScriptException*) {});
    if (!described) return;
    // The console, unless the debug client was told already; the platform's trace output with a
    // debugger object, unless this process keeps it quiet or the core is a worker's.
    if (!(hasDebuggerObject() && exception->hasFlag(vexcore::ScriptException::kDebuggerConsulted)) &&
        !owner_.takeErrorText(PlayerVmOwner::ErrorText::UncaughtError, text)) {
        console().write(text);
    }
    if (hasDebuggerObject() && !owner_.platformTraceSuppressed() && !worker_) owner_.platformTrace(text);
}

void PlayerVmCore::consoleWriteLine(vexcore::String* line) {
    std::string text = uncaughtUtf8(line);
    text += '\n';
    if (!owner_.takeErrorText(PlayerVmOwner::ErrorText::ConsoleLine, text)) console().write(text);
    if (remoteDebugger_ != nullptr) remoteDebugger_->sendConsoleError(text);
    if (hasDebuggerObject() && !owner_.platformTraceSuppressed() && !worker_) owner_.platformTrace(text);
}

void PlayerVmCore::reportRefusedCode(std::string_view line) {
    std::string text(line);
    text += '\n';
    if (!owner_.takeErrorText(PlayerVmOwner::ErrorText::RefusedCode, text)) console().write(text.c_str());
    if (hasDebuggerObject() && !owner_.platformTraceSuppressed() && !worker_) owner_.platformTrace(text);
}

}  // namespace lumio
