#include "api/events/EventTypes.h"

#include <array>

#include "vm/core/String.h"

namespace lumio {

namespace {

struct TypeEntry {
    const char* text;
    EventTypeKind kind;
};

constexpr std::array kTypes = {
#define EVENT_TYPE(name, text, kind) TypeEntry{text, EventTypeKind::kind},
#include "api/events/EventTypes.def"
#undef EVENT_TYPE
};

static_assert(kTypes.size() == static_cast<std::size_t>(EventType::kOther), "one entry per listed type");

}  // namespace

EventType classifyEventType(const vexcore::String* type) {
    if (type == nullptr) return EventType::kOther;
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        if (type->equalsLatin1(kTypes[i].text)) return static_cast<EventType>(i);
    }
    return EventType::kOther;
}

EventTypeKind kindOf(EventType type) {
    return type == EventType::kOther ? EventTypeKind::Other : kTypes[static_cast<std::size_t>(type)].kind;
}

}  // namespace lumio
