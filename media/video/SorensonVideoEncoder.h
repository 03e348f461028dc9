#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "media/codecs/StreamMessage.h"
#include "media/video/VideoImage.h"
#include "media/video/spark/SparkVideoEncoder.h"
#include "base/numeric/RateMeter.h"

namespace lumio {

// What a camera asks of its frames' coding (kept by the camera).
struct CameraEncodeSettings {
    // 0: only the first frame after a reset is a key frame; -1: every frame is; n: every n-th frame.
    int32_t keyFrameInterval = 15;
    // Bytes a second.
    int32_t bandwidth = 16384;
    // 1..100, or 0 or less to code by the bandwidth alone.
    int32_t quality = 0;
};

// One captured frame as the camera hands it over: bottom-up rows of 32-bit pixels (pixelFormat 4) or
// 24-bit ones (any other format).
struct CameraFrame {
    static constexpr int32_t kPixels32 = 4;

    const CameraEncodeSettings* settings = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    float frameRate = 0;
    const uint8_t* pixels = nullptr;  // null: no picture
    int32_t pixelFormat = kPixels32;
};

// Codes a camera's frames as the video messages of a published stream: a Spark encoder made for the
// frames' size and pixel format (and made again when they change), key frames at the camera's
// interval, a byte budget from the bandwidth or the camera's quality, frames dropped while the
// measured data rate is above the bandwidth, and each picture wrapped as a video message.
class SorensonVideoEncoder {
public:
    static constexpr int32_t kCodecId = 2;

    // The clock gives the messages' timestamps and the rate meter's times (the engine's millisecond
    // clock by default).
    explicit SorensonVideoEncoder(std::function<int32_t()> clock = {});

    [[nodiscard]] static constexpr int32_t codecId() { return kCodecId; }

    // The frame's video message, or none when there is no picture, the encoder cannot be made, the
    // frame is dropped for the data rate or it did not code. change receives the frame's change
    // estimate (100 for a still picture, lower the more it changed), or the last one when the frame
    // gave none.
    [[nodiscard]] std::optional<media::StreamMessage> encodeFrame(const CameraFrame& frame, int32_t* change);

private:
    // A new encoder for the size and pixel format, its parameters and output buffer; false when it
    // cannot be made.
    [[nodiscard]] bool configure(int32_t width, int32_t height, int32_t pixelFormat);
    void advanceKeyFrameCounter(int32_t interval);

    std::function<int32_t()> clock_;
    int32_t width_ = -1;
    int32_t height_ = -1;
    int32_t pixelFormat_ = -1;
    std::unique_ptr<SparkVideoEncoder> encoder_;
    VideoImage input_;
    std::vector<uint8_t> output_;
    int32_t frameCounter_ = 0;
    int32_t cachedBandwidth_ = -1;
    int32_t cachedQuality_ = 0;
    float cachedFrameRate_ = 0;
    int32_t bytesPerFrame_ = 0;
    int32_t qualityInUse_ = 0;
    int32_t lastChange_ = 0;
    RateMeter rateMeter_;
};

}  // namespace lumio
