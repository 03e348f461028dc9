#pragma once

#include "text/engine/DeviceGlyphRasterizer.h"

namespace lumio::text {

// Clips the drawing of device text on a surface to a rectangle for as long as it lives, inside the
// clip the surface had (guards nest), and gives the surface its clip back when it goes.
class DeviceClipRegion {
public:
    // rect is a rectangle of the field's pixel space (the surface's left and top included); none
    // clips to the whole surface. A rectangle of no width or height lets nothing be drawn.
    [[nodiscard]] static DeviceClipRegion create(DeviceTextSurface& surface, const SurfaceRect* rect);
    ~DeviceClipRegion() { surface_.clip = saved_; }
    DeviceClipRegion(const DeviceClipRegion&) = delete;
    DeviceClipRegion& operator=(const DeviceClipRegion&) = delete;

private:
    DeviceClipRegion(DeviceTextSurface& surface, const DeviceSurfaceClip& rect);

    DeviceTextSurface& surface_;
    DeviceSurfaceClip saved_;
};

}  // namespace lumio::text
