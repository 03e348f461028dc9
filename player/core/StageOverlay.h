#pragma once

#include <cstdint>

namespace lumio {

// Something the player shows over the stage's frames outside the display list (a native text
// control). It covers a rectangle of stage coordinates and draws into the display's device pixels.
class StageOverlay {
public:
    virtual ~StageOverlay() = default;
    // The stage rectangle (pixels) covered while the overlay shows; false while it shows nothing.
    [[nodiscard]] virtual bool overlayShown(double& x, double& y, double& width, double& height) const = 0;
    // Draws over premultiplied ARGB pixels (0xAARRGGBB words, rows top to bottom; stride in words)
    // that cover the overlay's own device pixels from (left, top) of its place, which is placeWidth x
    // placeHeight device pixels; scale is device pixels per stage pixel vertically (the stage may be
    // scaled otherwise across).
    virtual void drawOverlay(uint32_t* pixels, int32_t width, int32_t height, int32_t stride, int32_t left, int32_t top,
                             int32_t placeWidth, int32_t placeHeight, double scale) const = 0;
    // A press inside the overlay's place, inside the player: true when the overlay took it (as a
    // native view over the stage does), and the stage then hears nothing of it.
    virtual bool overlayPressed() = 0;
};

}  // namespace lumio
