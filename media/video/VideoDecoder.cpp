#include "media/video/VideoDecoder.h"

#include <new>

#include "render/bitmap/VideoPlaneRows.h"

namespace lumio {

VideoDecoder::VideoDecoder(std::atomic<int32_t>* activeMedia, int64_t parameter)
    : activity_(activeMedia), parameter_(parameter) {
    setColorSpace(static_cast<int32_t>(YuvMatrix::kBt601), false);
}

VideoDecoder::~VideoDecoder() = default;

void VideoDecoder::release() {
    if (--useCount_ == 0) delete this;
}

uint8_t* VideoDecoder::frameBuffer(int32_t capacity, int32_t n) {
    if (capacity < 0 || n < 0 || n >= kFrameBufferCount) return nullptr;
    FrameBuffer& buffer = buffers_[n];
    if (buffer.bytes == nullptr || buffer.capacity < capacity) {
        buffer.bytes.reset(new (std::nothrow) uint8_t[capacity > 0 ? capacity : 1]);
        buffer.capacity = buffer.bytes != nullptr ? capacity : 0;
        buffer.frameId = -1;
        buffer.filled = 0;
    }
    return buffer.bytes.get();
}

int32_t VideoDecoder::frameBufferCapacity(int32_t n) const {
    return n >= 0 && n < kFrameBufferCount ? buffers_[n].capacity : 0;
}

bool VideoDecoder::isBufferCurrent(int32_t frameId, int32_t size, int32_t n) {
    if (n < 0 || n >= kFrameBufferCount) return true;
    FrameBuffer& buffer = buffers_[n];
    if (frameId != -1 && buffer.frameId == frameId && buffer.filled >= size) return false;
    buffer.frameId = frameId;
    buffer.filled = size;
    return true;
}

void VideoDecoder::setColorSpace(int32_t colorSpace, bool fullRange) {
    colorMatrix_ = videoColorMatrix(colorSpace, fullRange);
    coefficients_ = yuvCoefficients(colorMatrix_);
}

const char* VideoDecoder::colorSpaceName() const {
    const int32_t space = colorMatrix_.colorSpace;
    const bool named = space >= 0 && space <= static_cast<int32_t>(YuvMatrix::kFcc);
    return videoColorSpaceName(named ? space : static_cast<int32_t>(YuvMatrix::kBt601));
}

void VideoDecoder::convertYUVFrame(const YuvPlanes& frame, const ArgbRows& target,
                                   BackgroundThreadManager* workers) const {
    // Shorter frames are not worth the workers' start.
    (void)VideoPlaneRows::convert(workers, frame, coefficients_, target, 0, frame.height, kStripedConversionRows);
}

bool VideoDecoder::prefersSurface(int32_t width, int32_t height, bool hasStageVideoPlane, int64_t stagePixelCount) {
    const int64_t framePixels = static_cast<int64_t>(width) * height;
    surfacePreferred_ = hasStageVideoPlane || framePixels > stagePixelCount + stagePixelCount / 10;
    return surfacePreferred_;
}

}  // namespace lumio
