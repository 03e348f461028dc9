#pragma once

#include <cstdint>

#include "media/video/VideoCodecStatus.h"
#include "media/video/VideoImage.h"

namespace lumio {

// Camera frames into 4:2:0 pictures for the video encoder, with fixed BT.601 video-range factors.
// The destination is dstWidth x dstHeight (both even and at least the image's size): the Y plane
// with stride dstWidth, the U and V planes with stride dstWidth / 2. Columns and rows past the
// image's repeat its last ones. kUnsupportedImage for another format or a destination that does not
// fit.
[[nodiscard]] VideoCodecStatus convertBgr24ToYuv(const VideoImage& image, int32_t dstWidth, int32_t dstHeight,
                                                 uint8_t* const dstPlanes[3]);
[[nodiscard]] VideoCodecStatus convertBgrx32ToYuv(const VideoImage& image, int32_t dstWidth, int32_t dstHeight,
                                                  uint8_t* const dstPlanes[3]);

}  // namespace lumio
