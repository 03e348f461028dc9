// The creation calls of video events. Their classes' constructors take the state; what content of a
// later version learns besides (the codec, why stage video is unavailable, the driver) goes into
// constant fields of the made event before it is dispatched.
#include <optional>

#include "player/core/ApiClassTable.h"
#include "api/events/EventConstruction.h"
#include "api/events/EventDispatcherObject.h"
#include "api/events/EventHost.h"
#include "api/events/EventObject.h"
#include "vm/core/Binding.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

using lumio::ApiClass;
using lumio::booleanArgument;
using lumio::stringArgument;

namespace {

// Content versions from which the optional values reach the event.
constexpr int32_t kCodecInfoAfterVersion = 12;
constexpr int32_t kReasonFromVersion = 20;
constexpr int32_t kDriverAfterVersion = 25;

// Writes a public constant field of the event's class (which no script may write).
void storeVideoEventField(EventObject& event, const char* field, String* value) {
    auto& toplevel = static_cast<Toplevel&>(event.toplevel());
    const Multiname name = toplevel.publicName(event.core()->internConstantStringLatin1(field));
    const Binding binding = toplevel.getBinding(event.traits(), &name);
    if (bindingKind(binding) == BindingKind::kConst) event.setSlotAtom(bindingIndex(binding), stringAtom(value));
}

// The root movie's content version as the dispatcher's host knows it.
int32_t rootVersionOf(const EventDispatcherObject& dispatcher) {
    return dispatcher.host() != nullptr ? dispatcher.host()->rootContentVersion() : 0;
}

// A video event with its status and, for the classes that take one, its colour space; codecInfo, when
// given, goes into its field (from a later root version only, when versionGated).
EventObject* makeVideoCodecEvent(EventDispatcherObject& dispatcher, ApiClass eventClass, String* type, bool bubbles,
                                 bool cancelable, String* status, std::optional<String*> colorSpace,
                                 const char* codecInfo, bool versionGated) {
    VmCore& core = *dispatcher.core();
    EventObject* event =
        colorSpace ? lumio::constructEvent(dispatcher, eventClass,
                                           {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable),
                                            stringArgument(status), stringArgument(*colorSpace)})
                   : lumio::constructEvent(dispatcher, eventClass,
                                           {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable),
                                            stringArgument(status)});
    if (codecInfo != nullptr && (!versionGated || rootVersionOf(dispatcher) > kCodecInfoAfterVersion)) {
        storeVideoEventField(*event, "codecInfo", core.newStringUTF8(codecInfo));
    }
    return event;
}

}  // namespace

bool EventDispatcherObject::dispatchStageVideoAvailabilityEvent(String* type, bool bubbles, bool cancelable,
                                                                String* availability, String* reason,
                                                                String* driver) {
    auto make = [&] {
        EventObject* event = lumio::constructEvent(
            *this, ApiClass::StageVideoAvailabilityEvent,
            {stringAtom(type), booleanArgument(bubbles), booleanArgument(cancelable), stringArgument(availability)});
        const int32_t version = rootVersionOf(*this);
        if (reason != nullptr && version >= kReasonFromVersion) storeVideoEventField(*event, "reason", reason);
        if (driver != nullptr && version > kDriverAfterVersion) storeVideoEventField(*event, "driver", driver);
        return event;
    };
    return createAndDispatch(type, make);
}

bool EventDispatcherObject::dispatchStageVideoEvent(String* type, bool bubbles, bool cancelable, String* status,
                                                    String* colorSpace, const char* codecInfo) {
    auto make = [&] {
        return makeVideoCodecEvent(*this, ApiClass::StageVideoEvent, type, bubbles, cancelable, status, colorSpace,
                                   codecInfo, true);
    };
    return createAndDispatch(type, make);
}

bool EventDispatcherObject::dispatchVideoTextureEvent(String* type, bool bubbles, bool cancelable, String* status,
                                                      String* colorSpace, const char* codecInfo) {
    auto make = [&] {
        return makeVideoCodecEvent(*this, ApiClass::VideoTextureEvent, type, bubbles, cancelable, status, colorSpace,
                                   codecInfo, false);
    };
    return createAndDispatch(type, make);
}

bool EventDispatcherObject::dispatchVideoEvent(String* type, bool bubbles, bool cancelable, String* status,
                                               const char* codecInfo) {
    auto make = [&] {
        return makeVideoCodecEvent(*this, ApiClass::VideoEvent, type, bubbles, cancelable, status, std::nullopt,
                                   codecInfo, true);
    };
    return createAndDispatch(type, make);
}

}  // namespace vexcore
