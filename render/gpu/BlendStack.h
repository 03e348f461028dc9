#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumio {

// The blend modes (BlendMode numbers, as both renderers use them) of a draw's ancestors, outermost first; entry count − 1 is the innermost. Each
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
// id is 0) raise the mode up to the first that is a real blend (layer or above).
[[nodiscard]] uint8_t resolveBlend(const BlendStack* stack, uint8_t mode);

}  // namespace lumio
