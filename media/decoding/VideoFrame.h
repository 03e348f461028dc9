#pragma once

#include <cstdint>

#include "media/video/filters/VideoPicture.h"

namespace lumio {

// One decoded picture on its way from a decoder to the display: its presentation time, the decoder
// that made it (it takes the picture back once shown or dropped) and the picture. A record with no
// decoder holds no frame.
struct VideoFrame {
    int32_t timeMs = 0;
    MediaFilter* decoder = nullptr;
    VideoPicture picture;
};

// Whoever hands decoded frames to a DecodedFrameQueue: frames the queue drops or discards come back
// through releaseFrame, which returns them to their decoder.
class DecodedFrameOwner {
public:
    virtual ~DecodedFrameOwner() = default;
    virtual void releaseFrame(VideoFrame& frame) = 0;
};

}  // namespace lumio
