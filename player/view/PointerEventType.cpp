/*
 * Looks up an event type's text in a table expanded from the same rows as the enum, so values and
 * indexes agree.
 */
#include "player/view/PointerEventType.h"

#include <array>

namespace lumio {

std::string_view pointerEventTypeName(PointerEventType type) {
    static constexpr std::array<std::string_view, kPointerEventTypeCount> kPointerEventTypeNames = {
#define POINTER_EVENT_TYPE(identifier, text) text,
#include "player/view/PointerEventTypes.def"
    };
    return kPointerEventTypeNames[static_cast<std::size_t>(type)];
}

}  // namespace lumio
