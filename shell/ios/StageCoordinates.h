#pragma once

#include "platform/host/HostTouch.h"
#include "shell/ios/CTViewRotationContext.h"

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

// The full-screen frame of the root view, letterboxed to the source rectangle's aspect: the window's
// size (points) over the source's gives a scale per axis in floats; along the axis with room to spare
// the frame takes the source's side at the other axis's scale (the nearest integer, ties to even),
// centred in the window, and keeps the base rectangle's other side. With exchanged (a landscape status
// bar before system 8) the base is read with its axes exchanged and the result exchanged back.
[[nodiscard]] ViewRect letterboxedFullScreenFrame(const ViewRect& base, double windowWidth, double windowHeight,
                                                  int32_t sourceWidth, int32_t sourceHeight, bool exchanged);

}  // namespace ios
