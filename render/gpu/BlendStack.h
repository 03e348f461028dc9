#pragma once

#include <array>
#include <cstdint>

namespace lumio {

// Blend modes as both renderers number them.
enum class BlendMode : uint8_t {
    None = 0,
    Normal = 1,
    Layer = 2,
    Multiply = 3,
    Screen = 4,
    Lighten = 5,
    Darken = 6,
    Difference = 7,
    Add = 8,
    Subtract = 9,
    Invert = 10,
    Alpha = 11,
    Erase = 12,
    Overlay = 13,
    HardLight = 14,
};

// The blend modes of a draw's ancestors, outermost first; entry count − 1 is the innermost. Each
// entry carries the id of the layer it belongs to and its mode. Filled by the code that builds the
// render records; read by the GPU renderer to resolve a draw's blend mode.
struct BlendStack {
    static constexpr size_t kCapacity = 24;

    uint8_t count = 0;
    std::array<uint16_t, kCapacity> layerIds{};
    std::array<uint8_t, kCapacity> modes{};
};

// The mode a draw of mode `mode` is blended with under its ancestors: a single entry wins; with
// more, the modes from the first entry after the innermost layer's run (that run included when its
// id is 0) raise the mode up to the first that is a real blend (2 or more).
[[nodiscard]] uint8_t resolveBlend(const BlendStack* stack, uint8_t mode);

}  // namespace lumio
