/*
 * Runs a camera frame through the stream encoder and straight back through a decoder, giving the
 * display the picture as the codec leaves it. roundTrip copies the camera's settings, encodes the
 * frame and passes the message to decode, which writes into picture_. Encoder and decoder live on
 * between calls because frames between key frames build on earlier ones. The returned Picture
 * points into picture_, so it holds until the next round trip or the end of this object.
 */
#include "media/video/SparkCameraLoopback.h"

#include "media/camera/CoreCamera.h"
#include "media/video/SorensonVideoDecoder.h"
#include "media/video/StreamCameraDisplay.h"
#include "media/video/VideoCodecInstance.h"

namespace lumio {

namespace {

constexpr int32_t kBytesPerPixel = 4;

}  // namespace

std::unique_ptr<media::CameraLoopback> StreamCameraDisplay::makeLoopback() const {
    return std::make_unique<SparkCameraLoopback>();
}

SparkCameraLoopback::SparkCameraLoopback() = default;

// Defined here because the header just declares VideoCodecInstance, and unique_ptr needs the
// complete type to delete it.
SparkCameraLoopback::~SparkCameraLoopback() = default;

std::optional<media::CameraLoopback::Picture> SparkCameraLoopback::roundTrip(const media::CameraFrameView& frame,
                                                                            const media::CoreCamera& camera) {
    if (frame.pixels == nullptr || frame.bytesPerPixel != kBytesPerPixel || frame.width <= 0 || frame.height <= 0) {
        return std::nullopt;
    }
    settings_ = {camera.keyFrameInterval(), camera.bandwidth(), camera.quality()};
    const CameraFrame coded{&settings_, frame.width, frame.height, static_cast<float>(camera.targetFps()), frame.pixels,
                            CameraFrame::kPixels32};
    const std::optional<media::StreamMessage> message = encoder_.encodeFrame(coded, nullptr);
    // A frame dropped for the data rate ends here too, so an empty result need not mean an error.
    if (!message || !decode(*message, frame.width, frame.height)) return std::nullopt;
    return Picture{{picture_.data(), frame.width, frame.height, kBytesPerPixel}};
}

bool SparkCameraLoopback::decode(const media::StreamMessage& message, int32_t width, int32_t height) {
    // The first byte is the video tag header; a frame type of 0 carries no picture.
    if (message.payload.empty() || message.payload[0] < kFirstSorensonFrameHeader) return false;
    // A decoder that could not be made leaves decoder_ null, so the next message tries again.
    if (decoder_ == nullptr || decoder_->width != width || decoder_->height != height) {
        decoder_ = VideoCodecInstance::createSpark(width, height);
        if (decoder_ == nullptr) return false;
    }
    picture_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * kBytesPerPixel);
    VideoImage image;
    image.format = VideoImage::kArgb32;
    image.width = width;
    image.height = height;
    image.bottomUp = true;
    image.stride = width * kBytesPerPixel;
    image.pixels = picture_.data();
    // The header byte is skipped; the empty check above keeps size() - 1 from wrapping.
    return decoder_->decode(message.payload.data() + 1, static_cast<uint32_t>(message.payload.size() - 1), &image) ==
           VideoCodecStatus::kOk;
}

}  // namespace lumio
