#pragma once

#include "base/geom/SRECT.h"
#include "render/gpu/gl/GLTelemetrySink.h"

#include <cstdint>
#include <optional>
#include <span>

namespace lumio {

// What a display context asks of the view and player it serves: the stage's look (background,
// anti-aliasing, where the content lies in the window), the display list's changed areas, and the
// player's once-only reports and telemetry. The player's view implements it.
class GLDisplayView : public GLTelemetrySink {
public:
    // The view render mode that asks for a transparent clear.
    static constexpr int32_t kTransparentRenderMode = 5;

    virtual ~GLDisplayView() = default;

    // Red, green and blue bytes of the stage colour; none when the view has no display list.
    [[nodiscard]] virtual std::optional<uint32_t> backgroundColour() const = 0;
    [[nodiscard]] virtual int32_t renderMode() const { return 0; }
    // The anti-aliasing factor of the display list's render state (1, 2, 4, ...).
    [[nodiscard]] virtual int32_t antialiasFactor() const { return 1; }
    // The stage's rectangle in the stage texture and where it is shown in the window, in pixels
    // with y down; equal when nothing is scaled or letterboxed.
    [[nodiscard]] virtual SRECT contentRect() const = 0;
    [[nodiscard]] virtual SRECT viewRect() const = 0;
    // The display list's repainted rectangles of this frame, in stage texture pixels with y down.
    [[nodiscard]] virtual std::span<const SRECT> dirtyRects() const = 0;
    [[nodiscard]] virtual bool wantsDepthAndStencil() const { return false; }
    // Whether the view has a Stage3D plane of its own beside the display context's.
    [[nodiscard]] virtual bool hasOwnStage3DPlane() const { return false; }
    // Whether a back-buffer value matches what the player presents (true without a constraint).
    [[nodiscard]] virtual bool presentationValueMatches(int32_t /*value*/) const { return true; }

    // GPU memory ran out; the player reports it once.
    virtual void reportGPUOutOfMemory() = 0;
    virtual void gpuResourcesRestored() {}
    virtual void gpuResourcesGoingAway() {}
};

}  // namespace lumio
