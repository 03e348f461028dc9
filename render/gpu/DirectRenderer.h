#pragma once

#include <cstdint>

namespace lumio {

// Paints fills and outlines straight into a surface's GPU backing instead of rasterising them. The
// base holds the active switch (on from construction) and the answers every implementation
// shares; the drawing operations belong to the GPU display context's implementation.
class DirectRenderer {
public:
    DirectRenderer() = default;
    virtual ~DirectRenderer() = default;
    DirectRenderer(const DirectRenderer&) = delete;
    DirectRenderer& operator=(const DirectRenderer&) = delete;

    [[nodiscard]] bool active() const { return active_; }
    void setActive(bool on) { active_ = on; }
    // Whether the renderer takes drawings of the given kind: only kind 1.
    [[nodiscard]] virtual bool acceptsKind(int32_t kind) const { return kind == 1; }
    // The renderer that does the drawing: this one.
    [[nodiscard]] virtual DirectRenderer* drawingRenderer() { return this; }
    // Pending drawing operations: none in the base.
    [[nodiscard]] virtual int32_t pendingOperations() const { return 0; }

private:
    bool active_ = true;
};

}  // namespace lumio
