#pragma once

#include <cstdint>

namespace lumio {

// What the GPU renderer asks of the player that owns its display: the player's state, a small
// integer. In the state kPlayerKeepsGPUResources the player keeps its GL objects through a context
// loss, so the renderer's textures keep their names and only mark themselves lost.
class GPUPlayerState {
public:
    static constexpr int32_t kPlayerKeepsGPUResources = 2;

    virtual ~GPUPlayerState() = default;
    [[nodiscard]] virtual int32_t playerState() const = 0;
};

}  // namespace lumio
