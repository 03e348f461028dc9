/*
 * Picks the one blend mode a draw ends up with from its own mode and its ancestors' modes, without
 * changing the stack.
 */
#include "render/gpu/BlendStack.h"

#include <algorithm>

#include "base/geom/BlendMode.h"

namespace lumio {

uint8_t resolveBlend(const BlendStack* stack, uint8_t mode) {
    if (stack == nullptr || stack->count == 0) return mode;
    const size_t count = std::min<size_t>(stack->count, BlendStack::kCapacity);
    if (count == 1) return stack->modes[0];
    constexpr auto kLayer = static_cast<uint8_t>(BlendMode::Layer);
    // Walk back over the innermost layer's run of entries.
    const uint16_t last = stack->layerIds[count - 1];
    size_t start = count - 1;
    while (start > 0 && stack->layerIds[start - 1] == last) --start;
    // For a nonzero id this steps past the run's first entry: ids {0, 5, 5} give start 1, then 2.
    // A run of one reaches count, and the draw's own mode stands.
    if (last != 0) ++start;
    if (start >= count || mode >= kLayer) return mode;
    uint8_t resolved = mode;
    for (size_t i = start; i < count && resolved < kLayer; ++i) resolved = std::max(resolved, stack->modes[i]);
    return resolved;
}

}  // namespace lumio
