/*
 * Turns a type string into its listed EventType by a linear text search, and that value into its
 * registration kind by table index.
 */
#include "api/events/EventTypes.h"

#include <array>

#include "vm/core/String.h"

namespace lumio {

namespace {

constexpr std::array kEventTypeKinds = {
#define EVENT_TYPE(name, kind) EventTypeKind::kind,
#include "api/events/EventTypes.def"
#undef EVENT_TYPE
};

static_assert(kEventTypeKinds.size() == static_cast<std::size_t>(EventType::kOther), "one entry per listed type");

}  // namespace

EventType classifyEventType(const vexcore::String* type) {
    if (type == nullptr) return EventType::kOther;
    for (std::size_t i = 0; i < kEventTypeKinds.size(); ++i) {
        if (type->equalsLatin1(kEventTypeTexts[i])) return static_cast<EventType>(i);
    }
    return EventType::kOther;
}

EventTypeKind kindOf(EventType type) {
    // kOther equals the table's size, so indexing with it would read one past the end.
    return type == EventType::kOther ? EventTypeKind::Other : kEventTypeKinds[static_cast<std::size_t>(type)];
}

}  // namespace lumio
