// The creation-and-dispatch calls of error and status events: when nobody listens they still report
// the failure, as an uncaught error or as a console line.
#include <cstring>

#include "player/core/ApiClassTable.h"
#include "base/errors/PlayerErrorTable.h"
#include "api/events/DispatchChain.h"
#include "api/events/EventConstruction.h"
#include "api/events/EventDispatcherObject.h"
#include "api/events/EventHost.h"
#include "api/events/EventObject.h"
#include "api/events/UnhandledEvents.h"
#include "api/events/UrlComparison.h"
#include "player/vm/ConstantStrings.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/Traits.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

using lumio::ApiClass;
using lumio::DispatchChain;
using lumio::booleanArgument;
using lumio::stringArgument;

namespace {

String* latin1(VmCore& core, const char* text) { return core.internConstantStringLatin1(text); }

// " <label>" followed by the value, or null when the value is null.
String* labelled(VmCore& core, const char* label, String* value) {
    // A null value drops the label too, so a line never shows a label with nothing after it.
    return value != nullptr ? core.concatStrings(latin1(core, label), value) : nullptr;
}

}  // namespace

// Shared path of the error and status events here that have a console line. The make factory
// builds the event and is called at most once; the line factory is called only when nobody
// listens. Both run inside the exception frame, so what they throw goes to reportUncaught instead
// of the caller. The result is true only when a listener prevented the default; not being ready,
// having no listener or getting no event gives false.
bool EventDispatcherObject::dispatchOrReport(String* type, lumio::EventFactory make, lumio::LineFactory line,
                                             bool lightCheck) {
    // The light check asks only whether the host accepts script events; the full check is
    // canDispatchEvents.
    const bool ready = lightCheck ? host_ != nullptr && host_->acceptsScriptEvents() : canDispatchEvents();
    if (!ready) return false;
    bool prevented = false;
    (void)catchScriptException(
        *core(),
        [&] {
            // 1. Listeners present: the event runs through the phases.
            DispatchChain chain(gc());
            if (collectDispatchChain(type, false, chain)) {
                EventObject* event = make();
                // A factory may decline by returning null, and then the listeners are not called.
                if (event == nullptr) return;
                // On the light path the event goes straight to the chain and its prevented flag is
                // read here; otherwise dispatchPrepared does the dispatch and returns that flag.
                if (lightCheck) {
                    dispatchToChain(*event, chain);
                    prevented = event->isDefaultPrevented();
                } else {
                    prevented = dispatchPrepared(event, chain);
                }
                return;
            }
            // 2. Nobody listens: the line, the event, the offer, and the print unless prevented.
            String* text = line();
            // A null line ends the report early: no event is built, nothing is offered as an
            // uncaught error and nothing is printed.
            if (text == nullptr) return;
            EventObject* event = make();
            // The offer decides only about the console line. Preventing the default there does not
            // change the returned value, which stays false when nobody listens.
            if (lumio::offerUncaughtError(this, event)) host_->consoleWriteLine(text);
        },
        [&](ScriptException* exception) { reportUncaught(exception); });
    return prevented;
}

bool EventDispatcherObject::dispatchErrorEvent(String* type, bool bubbles, bool cancelable, String* text,
                                               int32_t errorId) {
    // The text serves both outcomes: it is the event's text for listeners and the " text=" part of
    // the line when there are none.
    VmCore& core = *this->core();
    // Listeners never hear an error event without a text.
    auto make = [&]() -> EventObject* {
        if (text == nullptr) return nullptr;
        return lumio::constructEvent(*this, ApiClass::ErrorEvent,
                                     {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable),
                                      stringAtom(text), core.intToAtom(errorId)});
    };
    auto line = [&] { return lumio::unhandledLine(*this, latin1(core, "ErrorEvent"), labelled(core, " text=", text)); };
    return dispatchOrReport(type, make, line);
}

bool EventDispatcherObject::dispatchErrorEventById(String* type, bool bubbles, bool cancelable, int32_t errorId) {
    // The message is formatted before dispatchOrReport opens its exception frame, so this happens
    // even when the dispatcher turns out not to be ready.
    return dispatchErrorEvent(type, bubbles, cancelable, core()->formatErrorMessage(errorId), errorId);
}

bool EventDispatcherObject::dispatchIOErrorEvent(String* type, bool bubbles, bool cancelable, int32_t errorId,
                                                 const char* url) {
    return dispatchIOError(type, bubbles, cancelable, errorId, url, " URL: ", false);
}

bool EventDispatcherObject::dispatchFileIOErrorEvent(String* type, bool bubbles, bool cancelable, int32_t errorId,
                                                     const char* path) {
    return dispatchIOError(type, bubbles, cancelable, errorId, path, " file: ", true);
}

// The two IO error members differ in the label of the location and in the player test.
bool EventDispatcherObject::dispatchIOError(String* type, bool bubbles, bool cancelable, int32_t errorId,
                                            const char* location, const char* locationLabel, bool lightCheck) {
    VmCore& core = *this->core();
    // Two strings are kept apart from here on: message is the bare error text for the console
    // line, and text is what the event carries.
    String* message = core.formatErrorMessage(errorId);
    String* text = message;
    // With a debugger attached, the listener's text names the location too.
    if (location != nullptr && location[0] != '\0' && host_ != nullptr && host_->debuggerAttached()) {
        // With message "M", the label " file: " and the path "a/b.txt", the event's text becomes
        // "M file: a/b.txt". The location is read as UTF-8, its length counted in bytes, so names
        // outside Latin-1 survive. A null or empty location leaves the text as the message.
        text = core.concatStrings(core.concatStrings(message, latin1(core, locationLabel)),
                                  core.newStringUTF8(location, static_cast<int32_t>(std::strlen(location))));
    }
    auto make = [&] {
        return lumio::constructEvent(*this, ApiClass::IOErrorEvent,
                                     {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable),
                                      stringAtom(text), core.intToAtom(errorId)});
    };
    auto line = [&] {
        // The message is used here, not text, so the location does not appear in this part of the
        // line even with a debugger attached.
        return lumio::unhandledLine(*this, latin1(core, "IOErrorEvent"), labelled(core, " text=", message));
    };
    return dispatchOrReport(type, make, line, lightCheck);
}

bool EventDispatcherObject::dispatchIOErrorEventWithText(String* type, String* text, int32_t errorId) {
    // The caller's text is used unchanged for both the event and the line; no location is added,
    // and the event neither bubbles nor can be cancelled.
    VmCore& core = *this->core();
    auto make = [&] {
        return lumio::constructEvent(*this, ApiClass::IOErrorEvent,
                                     {stringAtom(type), kFalseAtom, kFalseAtom, stringAtom(text), core.intToAtom(errorId)});
    };
    auto line = [&] {
        return lumio::unhandledLine(*this, latin1(core, "IOErrorEvent"), labelled(core, " text=", text));
    };
    return dispatchOrReport(type, make, line);
}

bool EventDispatcherObject::dispatchSecurityErrorEvent(int32_t errorId, String* a1, String* a2, String* a3) {
    VmCore& core = *this->core();
    // The type is fixed here rather than passed in, so callers give only the error number and the
    // values that fill its message.
    String* type = latin1(core, lumio::constantStringText(lumio::ConstantString::SecurityError));
    String* text = core.formatErrorMessage(errorId, a1, a2, a3);
    auto make = [&] {
        return lumio::constructEvent(*this, ApiClass::SecurityErrorEvent,
                                     {stringAtom(type), kFalseAtom, kFalseAtom, stringAtom(text), core.intToAtom(errorId)});
    };
    auto line = [&] {
        return lumio::unhandledLine(*this, latin1(core, "SecurityErrorEvent"), labelled(core, " text=", text));
    };
    return dispatchOrReport(type, make, line);
}

bool EventDispatcherObject::dispatchAsyncErrorEvent(String* type, bool bubbles, bool cancelable, int32_t errorId,
                                                    String* argument, const Atom* error) {
    // A null pointer means there is no error value at all and nothing is dispatched. That differs
    // from a pointer to a value that is no object, which is handled next.
    if (error == nullptr) return false;
    // An error that is no object cannot be reported: the player ends.
    if (!isObjectAtom(*error)) {
        if (host_ != nullptr) host_->requestQuit();
        return false;
    }
    VmCore& core = *this->core();
    // Error 2095 names the dispatcher's class and the callback.
    String* text = errorId == static_cast<int32_t>(lumio::PlayerError::CallbackFailed)
                       ? core.formatErrorMessage(errorId, traits()->name(), argument)
                       : core.formatErrorMessage(errorId, argument);
    // The error value itself is handed to the event, so a listener gets the same object that was
    // thrown to this call, next to the formatted text.
    auto make = [&] {
        return lumio::constructEvent(*this, ApiClass::AsyncErrorEvent,
                                     {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable),
                                      stringArgument(text), *error});
    };
    auto line = [&] {
        String* detail = labelled(core, " text=", text);
        // The error is turned into a string only when nobody listens, and inside
        // dispatchOrReport's frame, so anything the conversion throws is caught there.
        String* errorText = core.concatStrings(latin1(core, " error="), core.atomToString(*error));
        // A text "T" and an error that reads "E" give " text=T error=E"; without a text only "
        // error=E" remains.
        detail = detail != nullptr ? core.concatStrings(detail, errorText) : errorText;
        return lumio::unhandledLine(*this, latin1(core, "AsyncErrorEvent"), detail);
    };
    return dispatchOrReport(type, make, line);
}

bool EventDispatcherObject::dispatchStatusEvent(String* type, bool bubbles, bool cancelable, String* code,
                                                String* level) {
    VmCore& core = *this->core();
    auto make = [&] {
        return lumio::constructEvent(*this, ApiClass::StatusEvent,
                                     {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable),
                                      stringArgument(code), stringArgument(level)});
    };
    auto line = [&]() -> String* {
        // The detail takes the level before the code, the reverse of the order in which the
        // event's constructor gets them.
        String* detail = lumio::statusDetail(core, level, code);
        // Without a detail the line is null, which makes dispatchOrReport skip the uncaught-error
        // offer as well as the print.
        return detail != nullptr ? lumio::unhandledLine(*this, latin1(core, "StatusEvent"), detail) : nullptr;
    };
    return dispatchOrReport(type, make, line);
}

bool EventDispatcherObject::dispatchNetStatusEvent(String* type, bool bubbles, bool cancelable, ScriptObject* info) {
    VmCore& core = *this->core();
    // A missing info object is passed as the null object value, so the event is still built and
    // listeners still hear it.
    const Atom infoAtom = info != nullptr ? info->toAtom() : kNullObjectAtom;
    auto make = [&] {
        return lumio::constructEvent(*this, ApiClass::NetStatusEvent,
                                     {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable), infoAtom});
    };
    auto line = [&]() -> String* {
        // The info's properties are read in a frame of their own: what they throw is dropped.
        String* detail = nullptr;
        (void)catchScriptException(core, [&] { detail = lumio::netStatusDetail(scriptToplevel(), infoAtom); },
                                   [](ScriptException*) {});
        // If reading the info threw, detail is still null and the report ends quietly. Without the
        // inner frame the exception would reach the outer handler and be reported as uncaught.
        return detail != nullptr ? lumio::unhandledLine(*this, latin1(core, "NetStatusEvent"), detail) : nullptr;
    };
    return dispatchOrReport(type, make, line);
}

bool EventDispatcherObject::dispatchHttpStatus(String* type, bool bubbles, bool cancelable, int32_t status,
                                               const char* requestUrl, const char* responseUrl) {
    // This event has no console line, so it goes through createAndDispatch instead of
    // dispatchOrReport. Its last argument is the redirect flag, found by comparing the requested
    // URL with the one that answered.
    auto make = [&] {
        return lumio::constructEvent(*this, ApiClass::HTTPStatusEvent,
                                     {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable),
                                      core()->intToAtom(status),
                                      booleanArgument(lumio::urlsDiffer(requestUrl, responseUrl))});
    };
    return createAndDispatch(type, make);
}

void EventDispatcherObject::dispatchHttpResponseStatus(int32_t status, String* requestUrl, String* responseUrl,
                                                       String* headers) {
    VmCore& core = *this->core();
    (void)catchScriptException(
        core,
        [&] {
            // The buffers hold the UTF-8 text that the comparison reads through c_str, so they
            // have to live until it has returned.
            StringUtf8Buffer request(requestUrl);
            StringUtf8Buffer response(responseUrl);
            // A null string is passed on as a null pointer rather than as its buffer's text, so
            // the comparison can tell a missing URL from an empty one.
            const bool redirected = lumio::urlsDiffer(requestUrl != nullptr ? request.c_str() : nullptr,
                                                      responseUrl != nullptr ? response.c_str() : nullptr);
            // The script method is internal to the events package.
            Namespace* events = core.internNamespace(
                core.newPublicNamespace(latin1(core, "lumio.events"), Namespace::kPackageInternal, 0));
            // The name carries the package-internal namespace, so a public method of the same name
            // in a subclass is not what gets looked up.
            const Multiname name(events, latin1(core, "dispatchHttpStatusEvent"));
            // Slot 0 is the receiver and the four arguments follow it, which is why the array has
            // five entries while the call passes a count of 4.
            Atom argv[5] = {toAtom(), core.uintToAtom(static_cast<uint32_t>(status)), booleanArgument(redirected),
                            stringArgument(responseUrl), stringArgument(headers)};
            // The lookup and the call share one exception frame whose handler does nothing, so an
            // error thrown by either ends here and the caller learns nothing of it.
            const Atom method = scriptToplevel().getproperty(toAtom(), &name, vtable());
            (void)atomObject(method)->call(4, argv);
        },
        [](ScriptException*) {});
}

}  // namespace vexcore
