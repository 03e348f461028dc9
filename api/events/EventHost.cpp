#include "api/events/EventHost.h"

#include "net/security/SecurityContext.h"
#include "player/core/EngineHost.h"
#include "api/events/EventDispatcherObject.h"
#include "api/events/UnhandledEvents.h"
#include "vm/core/ScriptException.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"

namespace lumio {

EventHost::EventHost(vexcore::VmCore& core) : core_(core) { EngineHost::of(core).setEventHost(this); }

EventHost::~EventHost() {
    EngineHost& engine = EngineHost::of(core_);
    if (engine.eventHost() == this) engine.setEventHost(nullptr);
}

EventHost* EventHost::of(vexcore::VmCore& core) {
    return core.hostExtension() != nullptr ? EngineHost::of(core).eventHost() : nullptr;
}

const vexcore::CodeContext* EventHost::callingCodeContext() const { return core_.codeContext(); }

void EventHost::uncaughtException(vexcore::ScriptException* exception, vexcore::EventDispatcherObject* dispatcher,
                                  const ListenerRecord* listener) {
    if (reporting_) return;
    reporting_ = true;
    // The failing code: the listener's or the dispatcher's creator, as the player's core picks it, else
    // the running code. Its movie is its context's, else the running code's: a record's movie may be
    // gone by now, and only the player's core can tell.
    SecurityContext* failing = failingSecurityContext(dispatcher, listener);
    if (failing == nullptr) failing = securityContextOf(core_.codeContext());
    ScriptPlayer* movie = failing != nullptr ? failing->getScriptPlayer() : nullptr;
    if (movie == nullptr) movie = movieOf(core_.codeContext());
    bool print = true;
    (void)vexcore::catchScriptException(
        core_,
        [&] {
            const vexcore::Toplevel* toplevel = dispatcher != nullptr ? &dispatcher->scriptToplevel() : nullptr;
            print = offerUncaughtException(core_, failing, exception->value(), movie, toplevel);
        },
        [](vexcore::ScriptException*) {});
    if (print) printUncaughtException(exception);
    reporting_ = false;
}

}  // namespace lumio
