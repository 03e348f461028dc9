#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "media/video/VideoDecoder.h"

namespace lumio {

// A Sorenson stream's tag header byte below this is frame type 0, which no picture has.
inline constexpr uint8_t kFirstSorensonFrameHeader = 0x10;
// How the software Sorenson decoders describe themselves.
inline constexpr char kSorensonSoftwareDescription[] = "Software,Sorenson,Sorenson,,";

class VideoCodecInstance;
class VideoDisplayTarget;

// The video source of Sorenson Spark content (codec id 2) shown by a display object: a movie's
// embedded video and the frames of a stream. A picture that decodes is converted into the display
// object's bitmap, sized for it only then; the codec instance is made anew whenever the picture size
// changes, and a size above kMaxVideoPictureSide is refused with the codec kept.
class SorensonVideoDecoder final : public VideoDecoder {
public:
    // The codec's size until the first picture says otherwise.
    static constexpr int32_t kInitialWidth = 320;
    static constexpr int32_t kInitialHeight = 240;
    // The frame-decoding flag that asks for no drawing (the picture only becomes current).
    static constexpr int32_t kDecodeOnly = 0x01;

    SorensonVideoDecoder(std::atomic<int32_t>* activeMedia, int64_t parameter);
    ~SorensonVideoDecoder() override;

    // The codec id of the variant: 0 gives Sorenson Spark, any other -1.
    [[nodiscard]] static int32_t codecForVariant(int32_t variant);
    // A stream's video message: its tag header byte, then the picture. Frame type 0 gives false.
    bool decodeMessage(VideoDisplayTarget* display, const uint8_t* payload, uint32_t length, int32_t flags);
    // A picture of a movie's embedded video, drawn into the display object.
    bool decodeFrameData(VideoDisplayTarget* display, const uint8_t* data, uint32_t length) override;
    // Whether the picture is an intra picture (true without a codec, which then decodes nothing).
    [[nodiscard]] bool isKeyFrame(const uint8_t* data, uint32_t length) const override;
    bool describe(std::string& out) const;

    [[nodiscard]] const VideoCodecInstance* codecInstance() const { return codec_.get(); }
    [[nodiscard]] int32_t framesDecoded() const { return framesDecoded_; }

private:
    void createCodec(int32_t width, int32_t height);
    void destroyCodec();
    // Sets the display object's deblocking on the codec; false without a codec.
    bool applyDeblocking(VideoDisplayTarget* display);
    bool decodeFrame(VideoDisplayTarget* display, const uint8_t* data, uint32_t length, int32_t flags);

    std::unique_ptr<VideoCodecInstance> codec_;
    bool holdsDequantTable_ = false;
    int32_t framesDecoded_ = 0;
};

}  // namespace lumio
