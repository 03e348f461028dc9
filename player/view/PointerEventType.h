#pragma once

#include <cstdint>
#include <string_view>

namespace lumio {

// A script event type of the pointer, touch and proximity dispatch.
enum class PointerEventType : uint8_t {
#define POINTER_EVENT_TYPE(identifier, text) identifier,
#include "player/view/PointerEventTypes.def"
};

inline constexpr int kPointerEventTypeCount = 0
#define POINTER_EVENT_TYPE(identifier, text) +1
#include "player/view/PointerEventTypes.def"
    ;
static_assert(kPointerEventTypeCount == 31, "a row of PointerEventTypes.def was added or removed");

// The event type's text, as scripts see it.
[[nodiscard]] std::string_view pointerEventTypeName(PointerEventType type);

}  // namespace lumio
