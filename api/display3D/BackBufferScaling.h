#pragma once

#include <cstdint>

#include "render/stage3d/Context3DCore.h"
#include "render/window/ContentsScale.h"

namespace lumio {

// A back buffer request's size in device pixels and the scale record it is configured with.
struct ScaledBackBuffer {
    int32_t width = 0;
    int32_t height = 0;
    BackBufferScale scale;
};

// The size a back buffer of width x height is made at: unscaled unless a best-resolution flag is set,
// the request fits the maximum size and the window's scale factors are known (`window` not null).
// Best resolution takes the window's contents scale; best resolution on browser zoom takes its zoom
// factor too, kept so that the scaled buffer neither exceeds the maximum nor falls below 32 pixels.
[[nodiscard]] ScaledBackBuffer scaleBackBuffer(int32_t width, int32_t height, int32_t maxWidth, int32_t maxHeight,
                                               bool wantsBestResolution, bool wantsBestResolutionOnBrowserZoom,
                                               const ContentsScale* window);

}  // namespace lumio
