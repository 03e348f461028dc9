#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "player/vm/ConstantStrings.h"

namespace vexcore {
class String;
}

namespace lumio {

// The event types listed in EventTypes.def.
enum class EventType : uint8_t {
#define EVENT_TYPE(name, kind) name,
#include "api/events/EventTypes.def"
#undef EVENT_TYPE
    kOther
};

// The type string of each listed type, in enum order: the player's constant string of its name, so
// that each text is written once.
inline constexpr const char* kEventTypeTexts[] = {
#define EVENT_TYPE(name, kind) constantStringText(ConstantString::name),
#include "api/events/EventTypes.def"
#undef EVENT_TYPE
};
static_assert(std::size(kEventTypeTexts) == static_cast<std::size_t>(EventType::kOther), "one text per listed type");

[[nodiscard]] constexpr const char* eventTypeText(EventType type) {
    return kEventTypeTexts[static_cast<std::size_t>(type)];
}

// What registering for a type does besides storing the listener.
enum class EventTypeKind : uint8_t { Touch, Gesture, DisplayBroadcast, PlayerBroadcast, Render, AllComplete,
                                     UncaughtError, Other };

// The listed type a type string names (kOther for the rest).
[[nodiscard]] EventType classifyEventType(const vexcore::String* type);
[[nodiscard]] EventTypeKind kindOf(EventType type);

}  // namespace lumio
