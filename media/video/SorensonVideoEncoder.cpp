#include "media/video/SorensonVideoEncoder.h"

#include <algorithm>
#include <climits>
#include <new>

#include "platform/os/Clocks.h"

namespace lumio {

namespace {

// The video tag header byte: the frame kind (1 key, 2 inter, 3 disposable inter) and codec 2.
uint8_t videoTagHeader(int32_t pictureType) {
    return pictureType >= 0 && pictureType <= 2
               ? static_cast<uint8_t>((pictureType + 1) << 4 | SorensonVideoEncoder::kCodecId)
               : static_cast<uint8_t>(SorensonVideoEncoder::kCodecId);
}

}  // namespace

SorensonVideoEncoder::SorensonVideoEncoder(std::function<int32_t()> clock)
    : clock_(clock ? std::move(clock) : std::function<int32_t()>(platform::getTimerMillis)) {}

bool SorensonVideoEncoder::configure(int32_t width, int32_t height, int32_t pixelFormat) {
    // Until an encoder is made, every frame tries again.
    encoder_.reset();
    output_ = {};
    width_ = height_ = pixelFormat_ = -1;
    std::unique_ptr<SparkVideoEncoder> encoder = SparkVideoEncoder::create(width, height);
    if (!encoder) return false;
    // One disposable picture between predicted ones, no motion search, no deblocking, no quality
    // floor, key frames on their own quantiser.
    SparkEncoderParameters parameters;
    (void)encoder->getParameters(parameters);
    parameters.disposableRun = 1;
    parameters.qualityFloorOn = 0;
    parameters.qualityFloor = 0;
    parameters.noSearch = 1;
    parameters.deblocking = 0;
    parameters.keyQuantiserOwn = 1;
    (void)encoder->setParameters(parameters);
    // Room for any picture of the size: four bytes a pixel over the coded rows, and some.
    const size_t rowBytes = size_t(width * 4 + 60) & ~size_t{63};
    const size_t rows = size_t(height + 15) & ~size_t{15};
    try {
        output_.resize(rowBytes * rows + 1024);
    } catch (const std::bad_alloc&) {
        return false;
    }
    encoder_ = std::move(encoder);
    width_ = width;
    height_ = height;
    pixelFormat_ = pixelFormat;
    const bool wide = pixelFormat == CameraFrame::kPixels32;
    input_.format = wide ? VideoImage::kArgb32 : VideoImage::kBgr24;
    input_.width = width;
    input_.height = height;
    input_.bottomUp = true;
    input_.stride = width * (wide ? 4 : 3);
    return true;
}

void SorensonVideoEncoder::advanceKeyFrameCounter(int32_t interval) {
    if (interval == -1) {
        frameCounter_ = 0;
    } else if (interval == 0) {
        frameCounter_ = frameCounter_ < INT_MAX ? frameCounter_ + 1 : 1;
    } else {
        frameCounter_ = (frameCounter_ + 1) % interval;
    }
}

std::optional<media::StreamMessage> SorensonVideoEncoder::encodeFrame(const CameraFrame& frame, int32_t* change) {
    if (frame.pixels == nullptr || frame.settings == nullptr) return std::nullopt;
    const CameraEncodeSettings& settings = *frame.settings;

    // A new size or pixel format makes a new encoder and starts again with a key frame.
    if (frame.width != width_ || frame.height != height_ || frame.pixelFormat != pixelFormat_) {
        if (!configure(frame.width, frame.height, frame.pixelFormat)) {
            if (change != nullptr) *change = 0;
            return std::nullopt;
        }
        frameCounter_ = 0;
    }

    // The budget follows the settings: bytes per frame from the bandwidth and the frame rate, or the
    // quality alone. A camera whose rate changes gets the budget of its new rate.
    if (settings.bandwidth != cachedBandwidth_ || settings.quality != cachedQuality_ ||
        frame.frameRate != cachedFrameRate_) {
        cachedBandwidth_ = settings.bandwidth;
        cachedQuality_ = settings.quality;
        cachedFrameRate_ = frame.frameRate;
        // In double and clamped, so that a bandwidth near the int range at one frame a second stays
        // a budget.
        const double rate = frame.frameRate >= 1 ? frame.frameRate : 1;
        bytesPerFrame_ = settings.quality <= 0
                             ? static_cast<int32_t>(std::clamp(settings.bandwidth / rate, 0.0, double(INT_MAX)))
                             : 0;
        qualityInUse_ = settings.quality <= 0 ? 0 : settings.quality;
    }

    const bool isKey = frameCounter_ == 0;
    advanceKeyFrameCounter(settings.keyFrameInterval);

    input_.pixels = const_cast<uint8_t*>(frame.pixels);
    SparkFrameRequest request;
    request.keyFrame = isKey;
    request.bytesPerFrame = bytesPerFrame_;
    request.quality = qualityInUse_;
    request.frameRate = frame.frameRate;
    request.measureChange = true;
    SparkFrameResult result;
    uint32_t length = static_cast<uint32_t>(output_.size());
    const VideoCodecStatus status = encoder_->encode(input_, request, output_.data(), length, result);
    const bool coded = status == VideoCodecStatus::kOk && length > 0;
    if (coded && result.change >= 0) lastChange_ = result.change;
    if (change != nullptr) *change = lastChange_;

    // Every frame takes the rate step, one that did not code with no bytes. Above the bandwidth the
    // frame is dropped and the next one is a key frame, so that the receiver never predicts from a
    // picture it did not get.
    const int32_t now = clock_();
    bool dropped = false;
    if (settings.bandwidth <= 0 || settings.quality <= 0) {
        rateMeter_.clear();
    } else {
        double valueRate = 0;
        rateMeter_.rates(nullptr, &valueRate);
        dropped = valueRate > settings.bandwidth;
        rateMeter_.recordAt(now, coded && !dropped ? length : 0, frame.frameRate);
    }
    if (!coded || dropped) {
        // Nothing is sent; a key frame that did not code is asked for again.
        if (dropped || isKey) frameCounter_ = 0;
        return std::nullopt;
    }

    media::StreamMessage message;
    message.tagType = media::StreamMessage::kVideoTag;
    message.timestampMs = now;
    message.payload.reserve(length + 1);
    message.payload.push_back(videoTagHeader(result.pictureType));
    message.payload.insert(message.payload.end(), output_.begin(), output_.begin() + length);
    return message;
}

}  // namespace lumio
