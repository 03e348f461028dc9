#pragma once

#include <cstdint>
#include <memory>

#include "media/video/VideoCodecStatus.h"
#include "media/video/VideoImage.h"
#include "media/video/VideoPictureLimits.h"
#include "media/video/YuvToRgbConverter.h"

namespace lumio {

class SparkDecoder;
class Vp6DecoderState;

// An option of a software codec, set through setOption.
struct VideoCodecOption {
    static constexpr int32_t kPostFilterMode = 8;  // the deblocking mode of the decoder

    // The deblocking mode of a display object's video flags (bits 1 to 3 the level): level 0 leaves
    // it to the picture, 1 turns the filter off, any other level turns it on.
    [[nodiscard]] static constexpr int32_t postFilterModeOf(int32_t videoFlags) {
        const int32_t level = (videoFlags >> 1) & 7;
        return level <= 1 ? level : 2;
    }

    int32_t id = 0;
    int32_t value = 0;
};

// rows x width pixels of 4:2:0 planes (Y, U, V and an optional A) into the image through the
// converter, by the rules of VideoCodecInstance::convertRows.
void convertYuvToImage(const YuvToRgbConverter& converter, int32_t width, int32_t rows, const uint8_t* const planes[4],
                       int32_t yStride, int32_t chromaStride, int32_t alphaStride, const VideoImage& image);

// The instance of a software video codec: the current picture as 4:2:0 planes (Y, U, V and an
// optional A; chroma at half width and half height, rounded up) that the codec's wrapper reads
// directly after a successful decode, and the picture's conversion to RGB. The planes stay valid until
// the next decode or the instance's destruction.
class VideoCodecInstance {
public:
    enum Plane : int32_t { kY = 0, kU = 1, kV = 2, kA = 3 };

    // A Sorenson Spark decoder for pictures of width x height. An instance whose decoder could not be
    // made (a size not positive or above kMaxVideoPictureSide, no memory) answers kNoDecoder; null
    // only when the instance itself fails.
    [[nodiscard]] static std::unique_ptr<VideoCodecInstance> createSpark(int32_t width, int32_t height);
    ~VideoCodecInstance();
    VideoCodecInstance(const VideoCodecInstance&) = delete;
    VideoCodecInstance& operator=(const VideoCodecInstance&) = delete;

    // Decodes one picture; on success the planes describe it and, when an image is given, it is
    // converted into the image. The status is the decode's: an image of a format the conversion cannot
    // write is left alone. kSizeChanged asks the caller for a new instance at the probed size.
    [[nodiscard]] VideoCodecStatus decode(const uint8_t* payload, uint32_t length, const VideoImage* image);
    // The type and size of the picture in the payload, from its header alone.
    [[nodiscard]] VideoCodecStatus probeHeader(const uint8_t* payload, uint32_t length, int32_t& type,
                                               int32_t& width, int32_t& height) const;
    // kPostFilterMode: 0 filter when the picture asks, 2 always, any other value never.
    [[nodiscard]] VideoCodecStatus setOption(const VideoCodecOption& option);

    // The current picture into the image (kArgb32 only, else kUnsupportedImage); nothing when there
    // is no picture yet or the image is smaller.
    [[nodiscard]] VideoCodecStatus convertToImage(const VideoImage* image) const;
    // rows x width pixels of the given planes into the image (nothing when the image is smaller or a
    // colour plane is missing, as in the luma-only picture of an alpha stream).
    // Chroma is read interleaved (pairs V, U) when the U plane is the V plane plus one; an A plane
    // gives premultiplied pixels.
    void convertRows(int32_t width, int32_t rows, const uint8_t* const planes[4], int32_t yStride,
                     int32_t chromaStride, int32_t alphaStride, const VideoImage& image) const;
    // count pixels of row y from column x (both 16.16 fixed point, whole parts used): opaque black,
    // or 0 for 16-bit pixels (format 4 RGB555, else RGB565), unless the run lies inside the picture.
    void sampleRow(int32_t x, int32_t y, int32_t count, uint32_t* out) const;
    void sampleRow16(int32_t x, int32_t y, int32_t count, uint16_t* out, int32_t format) const;
    // One pixel at whole-pixel coordinates x, y, by the same rules.
    void samplePixel(int32_t x, int32_t y, uint32_t* out) const;
    void samplePixel16(int32_t x, int32_t y, uint16_t* out, int32_t format) const;
    [[nodiscard]] VideoCodecStatus getPlanes(const uint8_t* planesOut[4], int32_t& yStrideOut,
                                             int32_t& chromaStrideOut, int32_t& alphaStrideOut) const;

    [[nodiscard]] YuvToRgbConverter* converter() const { return converter_.get(); }

    int32_t width = 0;
    int32_t height = 0;
    const uint8_t* planes[4] = {};
    int32_t yStride = 0;
    int32_t chromaStride = 0;
    int32_t alphaStride = 0;  // 0 without an alpha plane

private:
    friend class Vp6Codec;
    VideoCodecInstance();
    [[nodiscard]] bool inside(int32_t x, int32_t y, int32_t count) const;
    template <typename Pixel>
    void sample(int32_t x, int32_t y, int32_t count, Pixel* out, Pixel outside, int32_t format) const;

    std::unique_ptr<YuvToRgbConverter> converter_;
    std::unique_ptr<SparkDecoder> spark_;
    // VP6: the decoder, the alpha instance's size and the coded size of its picture as last attached,
    // and whether the last decode failed.
    std::unique_ptr<Vp6DecoderState> vp6_;
    int32_t alphaWidth_ = 0;
    int32_t alphaHeight_ = 0;
    int32_t alphaCodedWidth_ = 0;
    int32_t alphaCodedHeight_ = 0;
    bool lastDecodeFailed_ = false;
};

}  // namespace lumio
