#pragma once

#include <cstdint>
#include <vector>

#include "base/geom/SRECT.h"
#include "media/camera/CameraFrameCopy.h"

namespace lumio {
class NativeBitmapData;
}

namespace lumio::media {

// Copies the picture's top-left corner, as wide and high as clip, into the bitmap's same corner and
// marks it changed. The copied words pass through words, which a caller drawing every frame keeps.
void drawCameraFrame(const CameraFrameView& frame, NativeBitmapData& bitmap, const SRECT& clip,
                     std::vector<uint32_t>& words);

}  // namespace lumio::media
