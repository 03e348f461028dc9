#pragma once

#include <cstdint>

#include "render/bitmap/YuvToRgb.h"

namespace lumio {

class VideoDecoder;

// One decoded picture on its way from a decoder to the display: its presentation time, the decoder
// whose buffers hold the planes (it takes the frame back once shown or dropped) and the planes. A
// record with no decoder holds no frame.
struct VideoFrame {
    int32_t timeMs = 0;
    VideoDecoder* decoder = nullptr;
    YuvPlanes picture;
};

// Whoever hands decoded frames to a DecodedFrameQueue: frames the queue drops or discards come back
// through releaseFrame, which returns them to their decoder.
class DecoderHost {
public:
    virtual ~DecoderHost() = default;
    virtual void releaseFrame(VideoFrame& frame) = 0;
};

}  // namespace lumio
