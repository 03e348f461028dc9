#pragma once

#include <cstdint>

namespace vexcore {
class String;
}

namespace lumio {

// The event types listed in EventTypes.def.
enum class EventType : uint8_t {
#define EVENT_TYPE(name, text, kind) name,
#include "api/events/EventTypes.def"
#undef EVENT_TYPE
    kOther
};

// What registering for a type does besides storing the listener.
enum class EventTypeKind : uint8_t { Touch, Gesture, DisplayBroadcast, PlayerBroadcast, Render, AllComplete,
                                     UncaughtError, Other };

// The listed type a type string names (kOther for the rest).
[[nodiscard]] EventType classifyEventType(const vexcore::String* type);
[[nodiscard]] EventTypeKind kindOf(EventType type);

}  // namespace lumio
