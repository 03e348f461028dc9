#include "api/display3D/BackBufferScaling.h"

#include <algorithm>
#include <cmath>

namespace lumio {

namespace {

// The smallest side a zoomed back buffer is kept at.
constexpr int32_t kZoomedBackBufferFloor = 32;

int32_t scaledSide(float product, int32_t side) {
    return static_cast<int32_t>(std::lround(static_cast<double>(product) * side));
}

}  // namespace

ScaledBackBuffer scaleBackBuffer(int32_t width, int32_t height, int32_t maxWidth, int32_t maxHeight,
                                 bool wantsBestResolution, bool wantsBestResolutionOnBrowserZoom,
                                 const ContentsScale* window) {
    ScaledBackBuffer result{width, height, {}};
    BackBufferScale& scale = result.scale;
    if (width > maxWidth || height > maxHeight || window == nullptr) return result;
    if (!wantsBestResolution && !wantsBestResolutionOnBrowserZoom) return result;
    if (wantsBestResolution) scale.contentsScale = window->x;
    scale.product = scale.contentsScale * scale.zoomScale;
    if (wantsBestResolutionOnBrowserZoom) {
        const int32_t sw = scaledSide(scale.product, width), sh = scaledSide(scale.product, height);
        // A factor cut to the maximum takes the tighter of the two limits, so that the buffer fits a
        // maximum that is not square too.
        if (sw > maxWidth || sh > maxHeight) {
            // The contents scale alone is too much: it shrinks to fit and the zoom is dropped.
            scale.zoomScale = 1.0f;
            scale.contentsScale = std::min(static_cast<float>(maxWidth) / static_cast<float>(width),
                                           static_cast<float>(maxHeight) / static_cast<float>(height));
        } else {
            scale.zoomScale = window->y;
            const float zoomed = scale.contentsScale * scale.zoomScale;
            const int32_t zw = scaledSide(zoomed, width), zh = scaledSide(zoomed, height);
            if (zw > maxWidth || zh > maxHeight) {
                scale.zoomScale = std::min(static_cast<float>(maxWidth) / static_cast<float>(sw),
                                           static_cast<float>(maxHeight) / static_cast<float>(sh));
            } else if (zw < kZoomedBackBufferFloor || zh < kZoomedBackBufferFloor) {
                scale.zoomScale = static_cast<float>(kZoomedBackBufferFloor) / static_cast<float>(zh < zw ? sh : sw);
            }
        }
        scale.product = scale.contentsScale * scale.zoomScale;
    }
    result.width = scaledSide(scale.product, width);
    result.height = scaledSide(scale.product, height);
    return result;
}

}  // namespace lumio
