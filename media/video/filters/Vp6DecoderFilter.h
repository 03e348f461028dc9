#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "media/video/filters/VideoDecoderFilter.h"

namespace lumio {

class VideoCodecInstance;

// The software decoder of VP6 streams (codec id 4) and VP6 streams with an alpha channel (codec id 5,
// whose alpha frames are decoded by a second instance and become the picture's alpha plane). A
// sample's payload is the tag header byte, the adjustment byte (columns and rows cropped from the
// coded size), for alpha streams the 24-bit offset of the alpha frame, then the frame data. The
// display size is taken from each key frame and kept until the next.
class Vp6DecoderFilter final : public VideoDecoderFilter {
public:
    [[nodiscard]] static Vp6DecoderFilter* create();

    // Whether the frame data of a packet (the payload after the tag header byte) starts a key frame.
    [[nodiscard]] static bool isKeyFrame(int32_t videoCodec, const uint8_t* packet, uint32_t length);

    bool describe(std::string& out) override;
    [[nodiscard]] int32_t displayWidth() const { return displayWidth_; }
    [[nodiscard]] int32_t displayHeight() const { return displayHeight_; }
    [[nodiscard]] int32_t deliveredFrames() const { return deliveredFrames_; }

private:
    Vp6DecoderFilter() = default;
    ~Vp6DecoderFilter() override;

    bool decodeSample(const MediaSample& sample, VideoPicture& picture) override;
    bool openCodec() override;
    // The alpha frame of an alpha packet, decoded and finished at the display size; false when the
    // packet or the frame is bad.
    bool decodeAlpha(const uint8_t* payload, uint32_t length, uint32_t offset, bool keyFrame);
    // Takes the display size from a key frame's header, less the adjustment.
    bool probeDisplaySize(VideoCodecInstance& instance, const uint8_t* frame, uint32_t length);
    // The post-processing level of the display object's deblocking flags.
    [[nodiscard]] int32_t postProcessingLevel() const;

    std::unique_ptr<VideoCodecInstance> colour_;
    std::unique_ptr<VideoCodecInstance> alpha_;
    int32_t displayWidth_ = 0;
    int32_t displayHeight_ = 0;
    int32_t horizontalAdjustment_ = 0;
    int32_t verticalAdjustment_ = 0;
    bool withAlpha_ = false;
    int32_t deliveredFrames_ = 0;
};

}  // namespace lumio
