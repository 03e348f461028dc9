#pragma once

#include <optional>

#include "media/camera/CameraFrameCopy.h"

namespace lumio::media {

class CoreCamera;

// The local round trip of a camera with loopback on: each frame coded as a published stream carries
// it and decoded again, so that the camera's displays show what a peer would see.
class CameraLoopback {
public:
    struct Picture {
        // Laid out as the camera's buffers are (32-bit pixels, the last row the top of the picture);
        // valid until the next round trip.
        CameraFrameView frame;
    };

    virtual ~CameraLoopback() = default;
    // The decoded picture of the frame, coded by the camera's settings; none when the coder dropped
    // the frame or it did not decode.
    [[nodiscard]] virtual std::optional<Picture> roundTrip(const CameraFrameView& frame, const CoreCamera& camera) = 0;
};

}  // namespace lumio::media
