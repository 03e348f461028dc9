#pragma once

#include <cstdint>
#include <optional>

namespace lumio {

class SObject;

// The boolean properties that display objects share with the legacy object model of their
// timelines (button behaviour, tab order). Each is undefined until written; readers supply their own
// default. The values are kept in the node's auxiliary record.
enum class LegacyBooleanProperty : uint8_t { UseHandCursor, Enabled, TrackAsMenu, TabEnabled, TabChildren };

// The value written for the node, or none.
[[nodiscard]] std::optional<bool> legacyBoolean(const SObject& node, LegacyBooleanProperty property);
// The value written for the node, or fallback while it is undefined.
[[nodiscard]] bool legacyBooleanOr(const SObject& node, LegacyBooleanProperty property, bool fallback);
void setLegacyBoolean(SObject& node, LegacyBooleanProperty property, bool value);

}  // namespace lumio
