#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "media/capture/CameraLoopback.h"
#include "media/video/SorensonVideoEncoder.h"

namespace lumio {

class VideoCodecInstance;

// A camera's loopback through the stream codec: each frame coded by the camera's video encoder (its
// key-frame interval, bandwidth and quality) and the message's picture decoded again into 32-bit
// pixels laid out as the camera's buffers are. The decoder is made again when the frame size changes.
class SparkCameraLoopback final : public media::CameraLoopback {
public:
    SparkCameraLoopback();
    ~SparkCameraLoopback() override;

    [[nodiscard]] std::optional<Picture> roundTrip(const media::CameraFrameView& frame, const media::CoreCamera& camera) override;

private:
    [[nodiscard]] bool decode(const media::StreamMessage& message, int32_t width, int32_t height);

    CameraEncodeSettings settings_;
    SorensonVideoEncoder encoder_;
    std::unique_ptr<VideoCodecInstance> decoder_;
    std::vector<uint8_t> picture_;
};

}  // namespace lumio
