/*
 * Turns the platform's answers about remote notifications into script events. The three deliveries
 * hand the listener list a lambda that dispatches on the notifier it is given, so script strings
 * and objects made inside the lambda are made anew per notifier. Text prepared before the call is
 * captured by reference and has to last until the walk is over.
 */
#include "player/vm/RemoteNotifierRegistry.h"

#include "api/events/EventDispatcherObject.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/ScriptObject.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

namespace {

constexpr const char* kTelemetryKey = ".player.notification";

}  // namespace

void RemoteNotifierRegistry::deliverToken(PlayerVmCore& core, std::string_view token) {
    // A string_view promises no terminating zero, so the text is copied before c_str is passed on.
    const std::string text(token);
    listeners_.deliver(core, kTelemetryKey, [&](vexcore::EventDispatcherObject& notifier) {
        (void)notifier.dispatchRemoteNotificationToken(core.constantString(ConstantString::Token), false, false,
                                                       core.newStringUTF8(text.c_str(), static_cast<int32_t>(text.size())));
    });
}

void RemoteNotifierRegistry::deliverNotification(PlayerVmCore& core, const Payload& payload) {
    listeners_.deliver(core, kTelemetryKey, [&](vexcore::EventDispatcherObject& notifier) {
        // Made inside the lambda from the notifier's own toplevel, so one listener's changes to
        // the object don't reach the next notifier.
        vexcore::ScriptObject* data = notifier.scriptToplevel().newObject();
        for (const auto& [key, value] : payload) {
            vexcore::String* name = core.internStringUTF8(key.c_str(), static_cast<int32_t>(key.size()));
            vexcore::String* text = core.newStringUTF8(value.c_str(), static_cast<int32_t>(value.size()));
            data->setAtomProperty(vexcore::stringAtom(name), vexcore::stringAtom(text));
        }
        (void)notifier.dispatchRemoteNotificationEvent(core.constantString(ConstantString::Notification), false, false,
                                                       data);
    });
}

void RemoteNotifierRegistry::deliverFailure(PlayerVmCore& core, std::string_view error) {
    // An error of "timeout" gives "Error: timeout"; an empty one leaves the bare prefix.
    const std::string code = "Error: " + std::string(error);
    listeners_.deliver(core, kTelemetryKey, [&](vexcore::EventDispatcherObject& notifier) {
        (void)notifier.dispatchStatusEvent(core.constantString(ConstantString::Status), false, false,
                                           core.newStringUTF8(code.c_str(), static_cast<int32_t>(code.size())),
                                           core.constantString(ConstantString::Error));
    });
}

}  // namespace lumio
