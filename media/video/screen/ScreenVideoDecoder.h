#pragma once

#include <atomic>
#include <cstdint>

#include "media/video/VideoDecoder.h"
#include "media/video/screen/ScreenVideoBlocks.h"

namespace lumio {

class VideoDisplayTarget;

// The video source of screen video content (codec ids 3 and 6) shown by a display object: a movie's
// embedded video and the frames of a stream. Each packet is a whole video tag body, its tag header
// byte first; the blocks it changes are decoded into the grid, which is then painted into the
// display object's bitmap. Its pictures go only to bitmaps, never to planes.
class ScreenVideoDecoder final : public VideoDecoder {
public:
    // The frame-decoding flag that asks for no drawing (the blocks only change).
    static constexpr int32_t kDecodeOnly = 0x01;

    ScreenVideoDecoder(std::atomic<int32_t>* activeMedia, int64_t parameter);

    // The codec id of the variant: 0 screen video, 1 screen video 2, any other -1.
    [[nodiscard]] static int32_t codecForVariant(int32_t variant);
    // A stream's video message (its tag header byte, then the frame).
    bool decodeMessage(VideoDisplayTarget* display, const uint8_t* payload, uint32_t length, int32_t flags);
    // A frame of a movie's embedded video (a video tag body too), drawn into the display object.
    bool decodeFrameData(VideoDisplayTarget* display, const uint8_t* data, uint32_t length) override;
    // Whether the frame's tag header byte says key frame.
    [[nodiscard]] bool isKeyFrame(const uint8_t* data, uint32_t length) const override;

    [[nodiscard]] const ScreenVideoBlocks& blocks() const { return blocks_; }
    [[nodiscard]] int32_t framesDecoded() const { return framesDecoded_; }

private:
    bool decodePacket(VideoDisplayTarget* display, const uint8_t* packet, uint32_t length, int32_t flags);

    ZlibScreenVideoBlocks blocks_;
    int32_t framesDecoded_ = 0;
};

}  // namespace lumio
