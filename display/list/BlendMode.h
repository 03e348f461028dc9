#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumio {

// A node's blend mode, expanded from BlendModes.def.
enum class BlendMode : uint8_t {
#define BLEND_MODE(identifier, name) identifier,
#include "display/list/BlendModes.def"
};

inline constexpr int kBlendModeCount = static_cast<int>(BlendMode::Shader) + 1;
static_assert(kBlendModeCount == 16);

// The script name of a mode; empty for a number outside the table.
[[nodiscard]] std::string_view blendModeName(uint8_t mode);
// The mode a script names (all sixteen names), or none for another text.
[[nodiscard]] std::optional<uint8_t> blendModeFromName(std::string_view name);
// Legacy code names the modes up to hardlight; shader is reachable only as a number.
[[nodiscard]] std::optional<uint8_t> legacyBlendModeFromName(std::string_view name);
// A legacy number, truncated toward zero (NaN 0), is accepted in 1..15.
[[nodiscard]] std::optional<uint8_t> legacyBlendModeFromNumber(double number);

}  // namespace lumio
