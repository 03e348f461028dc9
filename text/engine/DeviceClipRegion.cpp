#include "text/engine/DeviceClipRegion.h"

#include <algorithm>

namespace lumio::text {

namespace {

// A coordinate of the field's pixel space in the surface's own pixels, kept inside 32 bits.
int32_t surfacePixel(int64_t coordinate, int32_t origin) {
    return static_cast<int32_t>(std::clamp<int64_t>(coordinate - origin, INT32_MIN, INT32_MAX));
}

}  // namespace

DeviceClipRegion DeviceClipRegion::create(DeviceTextSurface& surface, const SurfaceRect* rect) {
    if (rect == nullptr)
        return DeviceClipRegion(surface, {0, std::max(surface.width, 0), 0, std::max(surface.height, 0)});
    const int32_t left = surfacePixel(rect->left, surface.left);
    const int32_t top = surfacePixel(rect->top, surface.top);
    // A rectangle of negative width or height clips everything away.
    const int32_t right = std::max(left, surfacePixel(int64_t{rect->left} + rect->width, surface.left));
    const int32_t bottom = std::max(top, surfacePixel(int64_t{rect->top} + rect->height, surface.top));
    return DeviceClipRegion(surface, {left, right, top, bottom});
}

DeviceClipRegion::DeviceClipRegion(DeviceTextSurface& surface, const DeviceSurfaceClip& rect)
    : surface_(surface), saved_(surface.clip) {
    DeviceSurfaceClip& clip = surface.clip;
    clip.left = std::max(clip.left, rect.left);
    clip.top = std::max(clip.top, rect.top);
    clip.right = std::max(clip.left, std::min(clip.right, rect.right));
    clip.bottom = std::max(clip.top, std::min(clip.bottom, rect.bottom));
}

}  // namespace lumio::text
