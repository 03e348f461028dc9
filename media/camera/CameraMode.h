#pragma once

#include <cstdint>

namespace lumio::media {

// A capture mode: one the device offers, or the one a script asked for.
struct CameraMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t fps = 0;
    // Whether the area counts before the frame rate (meaningful in a requested mode).
    bool favorArea = false;
    // Scratch mark of the mode matching passes.
    bool excluded = false;
};

}  // namespace lumio::media
