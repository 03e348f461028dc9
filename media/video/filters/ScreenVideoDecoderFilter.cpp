#include "media/video/filters/ScreenVideoDecoderFilter.h"

#include <new>

#include "media/video/filters/DecodeContext.h"
#include "media/video/filters/MediaSample.h"
#include "render/gpu/BitmapSurface.h"

namespace lumio {

ScreenVideoDecoderFilter* ScreenVideoDecoderFilter::create() { return new (std::nothrow) ScreenVideoDecoderFilter(); }

bool ScreenVideoDecoderFilter::openCodec() {
    return format().videoCodec == MediaFormat::kScreenVideo || format().videoCodec == MediaFormat::kScreenVideo2;
}

bool ScreenVideoDecoderFilter::decodeSample(const MediaSample& sample, VideoPicture& picture) {
    // The payload is the whole video tag body: its header byte, the sizes, then the blocks.
    const uint8_t* packet = sample.data();
    ScreenVideoFrameSize size;
    if (!readScreenVideoFrameSize(packet, sample.length(), size)) return false;
    if (!blocks_.setup(size.width, size.height, size.blockWidth, size.blockHeight)) return false;
    if (blocks_.decodeFrame(packet, sample.length(), packet[0] & 0x0F) < 0) return false;
    ++decodedFrames_;
    // Frames before the resume time still change the blocks, but are not shown.
    if (!isDue(sample)) return true;
    DecodeContext* context = format().context;
    picture.surface =
        context != nullptr
            ? context->allocateSurface(size.width, size.height, uint32_t(SurfaceFormat::Xrgb32), kSurfaceFlagCpuMemory)
            : nullptr;
    // A surface the picture cannot be painted into (too small, not 32-bit) goes back: no picture.
    if (picture.surface != nullptr && !blocks_.paintInto(*picture.surface)) {
        context->releasePicture(picture);
        picture.surface = nullptr;
    }
    picture.displayWidth = size.width;
    picture.displayHeight = size.height;
    picture.timestamp = sample.timestamp();
    return true;
}

}  // namespace lumio
