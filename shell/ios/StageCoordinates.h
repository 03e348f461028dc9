#pragma once

#include "shell/host/HostTouch.h"

#include <cstdint>

namespace ios {

// The full-screen conversion of a point (pixels of the window) into the coordinates of the full-screen
// source rectangle: the window's pixel size (its sides exchanged in a landscape status-bar orientation)
// over the source's gives a scale per axis in floats, the smaller one scales the point, and each
// coordinate becomes the nearest integer (ties to even).
struct FullScreenWindow {
    double widthPixels = 0;
    double heightPixels = 0;
    bool landscape = false;
};
[[nodiscard]] host::ViewPoint fullScreenSourcePoint(host::ViewPoint pixels, const FullScreenWindow& window,
                                                    int32_t sourceWidth, int32_t sourceHeight);

}  // namespace ios
