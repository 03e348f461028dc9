#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/geom/BlendMode.h"

namespace lumio {

// The names of the blend modes, from BlendModes.def.

// The script name of a mode; empty for a number outside the table.
[[nodiscard]] std::string_view blendModeName(uint8_t mode);
// The mode a script names (all sixteen names), or none for another text.
[[nodiscard]] std::optional<uint8_t> blendModeFromName(std::string_view name);
// Legacy code names the modes up to hardlight; shader is reachable only as a number.
[[nodiscard]] std::optional<uint8_t> legacyBlendModeFromName(std::string_view name);
// A legacy number, truncated toward zero (NaN 0), is accepted in 1..15.
[[nodiscard]] std::optional<uint8_t> legacyBlendModeFromNumber(double number);

}  // namespace lumio
