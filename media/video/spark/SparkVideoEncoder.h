#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "media/video/VideoCodecStatus.h"
#include "media/video/VideoImage.h"
#include "media/video/spark/SparkEncoder.h"

namespace lumio {

// The encoder's parameters as exchanged with its callers: a 48-byte record whose first field holds its
// size.
struct SparkEncoderParameters {
    static constexpr int32_t kSize = 48;

    int32_t size = kSize;
    int32_t disposableRun = 0;
    int64_t qualityFloorOn = 0;  // non-zero: on
    int32_t qualityFloor = 0;    // 0..100
    int64_t noSearch = 0;
    int64_t deblocking = 0;
    int64_t keyQuantiserOwn = 1;
};
static_assert(sizeof(SparkEncoderParameters) == SparkEncoderParameters::kSize);
static_assert(offsetof(SparkEncoderParameters, qualityFloorOn) == 8 &&
              offsetof(SparkEncoderParameters, qualityFloor) == 16 &&
              offsetof(SparkEncoderParameters, noSearch) == 24 && offsetof(SparkEncoderParameters, deblocking) == 32 &&
              offsetof(SparkEncoderParameters, keyQuantiserOwn) == 40);

// Camera frames (24-bit or 32-bit pixels) into Spark pictures: each frame is converted to 4:2:0 at
// the coded size and coded by a SparkEncoder made for the frames' size.
class SparkVideoEncoder {
public:
    // Null for a size the encoder cannot code or when memory runs out.
    [[nodiscard]] static std::unique_ptr<SparkVideoEncoder> create(int32_t width, int32_t height);

    // kBadParameterRecord unless the record's size field is 48.
    [[nodiscard]] VideoCodecStatus setParameters(const SparkEncoderParameters& parameters);
    [[nodiscard]] VideoCodecStatus getParameters(SparkEncoderParameters& parameters) const;

    // Codes the image (kImageFormatRefused for a format other than kBgr24 and kArgb32, kSizeChanged
    // for another size than the encoder's) into output; lengthInOut holds the capacity and receives the
    // bytes written, 0 when the budget dropped the frame. The first frame must be a key frame.
    [[nodiscard]] VideoCodecStatus encode(const VideoImage& image, const SparkFrameRequest& request, uint8_t* output,
                                          uint32_t& lengthInOut, SparkFrameResult& result);

    [[nodiscard]] int32_t width() const { return encoder_->width(); }
    [[nodiscard]] int32_t height() const { return encoder_->height(); }
    [[nodiscard]] const SparkEncoder& encoder() const { return *encoder_; }

private:
    explicit SparkVideoEncoder(std::unique_ptr<SparkEncoder> encoder) : encoder_(std::move(encoder)) {}

    std::unique_ptr<SparkEncoder> encoder_;
    // The frame as 4:2:0 planes of the coded size, one after the other.
    std::vector<uint8_t> planes_;
};

}  // namespace lumio
