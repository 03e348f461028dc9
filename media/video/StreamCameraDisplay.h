#pragma once

#include <memory>

#include "media/capture/CameraInstance.h"

namespace lumio {

// A camera display that shows stream pictures (a Video object, a video texture): with the camera's
// loopback on, the frames it is shown go through the stream codec and back (SparkCameraLoopback).
class StreamCameraDisplay : public media::CameraDisplay {
public:
    [[nodiscard]] std::unique_ptr<media::CameraLoopback> makeLoopback() const final;

protected:
    ~StreamCameraDisplay() = default;
};

}  // namespace lumio
