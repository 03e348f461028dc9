/*
 * Decodes screen video packets into a block grid and paints the result into a display's bitmap.
 * Both entry points lead to decodePacket, which sizes the grid from the header before decoding.
 * The grid persists between packets, so blocks a packet leaves unchanged still show earlier
 * content and packets must come in stream order.
 */
#include "media/video/screen/ScreenVideoDecoder.h"

#include "base/geom/SRECT.h"
#include "media/video/VideoDisplayTarget.h"
#include "render/bitmap/NativeBitmapData.h"

namespace lumio {

namespace {

constexpr uint8_t kScreenKeyFrameType = 1;

}  // namespace

ScreenVideoDecoder::ScreenVideoDecoder(std::atomic<int32_t>* activeMedia, int64_t parameter)
    : VideoDecoder(activeMedia, parameter) {}

int32_t ScreenVideoDecoder::codecForVariant(int32_t variant) {
    switch (variant) {
        case 0: return ScreenVideoBlocks::kScreenVideo;
        case 1: return ScreenVideoBlocks::kScreenVideo2;
        default: return -1;
    }
}

bool ScreenVideoDecoder::decodeMessage(VideoDisplayTarget* display, const uint8_t* payload, uint32_t length,
                                       int32_t flags) {
    return decodePacket(display, payload, length, flags);
}

bool ScreenVideoDecoder::decodeFrameData(VideoDisplayTarget* display, const uint8_t* data, uint32_t length) {
    return decodePacket(display, data, length, 0);
}

bool ScreenVideoDecoder::isKeyFrame(const uint8_t* data, uint32_t length) const {
    // The high four bits are the frame type: 0x13 gives 1, a key frame.
    return length > 4 && data[0] >> 4 == kScreenKeyFrameType;
}

bool ScreenVideoDecoder::decodePacket(VideoDisplayTarget* display, const uint8_t* packet, uint32_t length,
                                      int32_t flags) {
    // The header is checked before any block changes.
    ScreenVideoFrameSize size;
    if (!readScreenVideoFrameSize(packet, length, size)) return false;
    if (!blocks_.setup(size.width, size.height, size.blockWidth, size.blockHeight)) return false;
    // The low four bits select the codec: 0x26 gives 6, version 2; other values take the version 1
    // path.
    if (blocks_.decodeFrame(packet, length, packet[0] & 0x0F) < 0) return false;
    ++framesDecoded_;
    if (display == nullptr) return true;
    NativeBitmapData* bitmap = display->prepareOutput(size.width, size.height);
    // The blocks are already updated and counted, so having nowhere to draw still succeeds.
    if (bitmap == nullptr || (flags & kDecodeOnly) != 0 || bitmap->surface() == nullptr) return true;
    if (blocks_.paintInto(*bitmap->surface())) {
        bitmap->invalidateRect(SRECT{0, size.width, 0, size.height}, true);
        display->pictureDrawn(size.width, size.height);
    }
    return true;
}

}  // namespace lumio
