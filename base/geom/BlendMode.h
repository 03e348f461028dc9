#pragma once

#include <cstdint>

namespace lumio {

// The blend mode of a display node, expanded from BlendModes.def. Its value is the number that place
// records carry and that both renderers, the display list and the script natives use.
enum class BlendMode : uint8_t {
#define BLEND_MODE(identifier, name) identifier,
#include "base/geom/BlendModes.def"
};

inline constexpr int kBlendModeCount = static_cast<int>(BlendMode::Shader) + 1;
static_assert(kBlendModeCount == 16);
// The table's order makes the numbers, which movies and saved records carry: a row moved or added in
// the middle would change what they mean.
static_assert(static_cast<int>(BlendMode::Opaque) == 0 && static_cast<int>(BlendMode::Normal) == 1 &&
              static_cast<int>(BlendMode::Layer) == 2 && static_cast<int>(BlendMode::Multiply) == 3 &&
              static_cast<int>(BlendMode::Screen) == 4 && static_cast<int>(BlendMode::Lighten) == 5 &&
              static_cast<int>(BlendMode::Darken) == 6 && static_cast<int>(BlendMode::Difference) == 7 &&
              static_cast<int>(BlendMode::Add) == 8 && static_cast<int>(BlendMode::Subtract) == 9 &&
              static_cast<int>(BlendMode::Invert) == 10 && static_cast<int>(BlendMode::Alpha) == 11 &&
              static_cast<int>(BlendMode::Erase) == 12 && static_cast<int>(BlendMode::Overlay) == 13 &&
              static_cast<int>(BlendMode::Hardlight) == 14 && static_cast<int>(BlendMode::Shader) == 15);

}  // namespace lumio
