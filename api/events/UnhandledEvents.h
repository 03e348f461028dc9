#pragma once

#include "vm/core/Atom.h"

namespace vexcore {
class EventDispatcherObject;
class EventObject;
class String;
class Toplevel;
class VmCore;
}  // namespace vexcore

namespace lumio {

class EventHost;
class ListenerRecord;
class ScriptPlayer;
class SecurityContext;

// The unhandled-event report of a dispatch that reached no listener: an ErrorEvent with a text, a
// StatusEvent or a NetStatusEvent of level "error" is offered as an uncaught error and its line
// printed unless an uncaughtError listener prevented it. Other events: nothing.
void reportUnhandledEvent(vexcore::EventDispatcherObject& dispatcher, vexcore::EventObject& event);

// The unhandled line: the message of error 2044 with label as its argument, then detail, then (when
// the dispatcher captured one) a line break and its creation stack.
[[nodiscard]] vexcore::String* unhandledLine(vexcore::EventDispatcherObject& dispatcher, vexcore::String* label,
                                             vexcore::String* detail);

// The detail of an unheard status: " level=error, code=" and the code (when given) for the level
// "error", null for any other level; netStatusDetail reads both from an info object.
[[nodiscard]] vexcore::String* statusDetail(vexcore::VmCore& core, vexcore::String* level, vexcore::String* code);
[[nodiscard]] vexcore::String* netStatusDetail(vexcore::Toplevel& toplevel, vexcore::Atom info);

// Offers an unhandled error event (or a thrown value) to the uncaughtError listeners of the failing
// movie and of the movies that loaded it; true when the caller should print its line. A thrown value's
// event is of the classes of the failing code's toplevel (the running code's when null).
[[nodiscard]] bool offerUncaughtError(vexcore::EventDispatcherObject* dispatcher, vexcore::EventObject* errorEvent);
[[nodiscard]] bool offerUncaughtException(vexcore::VmCore& core, SecurityContext* failing, vexcore::Atom thrown,
                                          ScriptPlayer* movie, const vexcore::Toplevel* toplevel);

// The security context of the code that failed when a listener (null outside one) threw for a
// dispatcher (null for none): a listener of other code than the dispatcher's maker is the failing code
// itself, else the maker; null when neither names a context.
[[nodiscard]] SecurityContext* failingSecurityContext(const vexcore::EventDispatcherObject* dispatcher,
                                                      const ListenerRecord* listener);

// Runs an UncaughtErrorEvent through the route: capture over the levels from the outermost loader in,
// the failing movie's LoaderInfo as target, then bubble out again.
void dispatchUncaughtErrorEvent(vexcore::VmCore& core, SecurityContext* failing, vexcore::EventObject& event,
                                ScriptPlayer* movie);

}  // namespace lumio
