/*
 * Wraps a SparkEncoder so that callers can hand it packed RGB images. Creation sizes one plane
 * buffer from the encoder's coded dimensions, and each encode call overwrites that buffer with the
 * converted image before passing pointers into it to the encoder. Calls on one object therefore
 * must not overlap. Parameter records are translated to and from the encoder's own settings, which
 * are the only copy kept.
 */
#include "media/video/spark/SparkVideoEncoder.h"

#include <new>

#include "media/video/RgbToYuv.h"

namespace lumio {

std::unique_ptr<SparkVideoEncoder> SparkVideoEncoder::create(int32_t width, int32_t height) {
    std::unique_ptr<SparkEncoder> encoder = SparkEncoder::create(width, height);
    if (!encoder) return nullptr;
    const size_t lumaBytes = size_t(encoder->codedWidth()) * size_t(encoder->codedHeight());
    std::unique_ptr<SparkVideoEncoder> wrapper(new (std::nothrow) SparkVideoEncoder(std::move(encoder)));
    if (!wrapper) return nullptr;
    try {
        // Luma plus two quarter-size chroma planes: a coded size of 176 x 144 takes 25344 + 12672
        // = 38016 bytes. Allocating here means encode never has to.
        wrapper->planes_.resize(lumaBytes + lumaBytes / 2);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return wrapper;
}

VideoCodecStatus SparkVideoEncoder::setParameters(const SparkEncoderParameters& parameters) {
    if (parameters.size != SparkEncoderParameters::kSize) return VideoCodecStatus::kBadParameterRecord;
    // Starts from default settings, so a call replaces the whole set rather than merging with the
    // earlier one.
    SparkEncoderSettings settings;
    settings.disposableRun = parameters.disposableRun;
    settings.qualityFloorOn = parameters.qualityFloorOn != 0;
    settings.qualityFloor = parameters.qualityFloor;
    settings.noSearch = parameters.noSearch != 0;
    settings.deblocking = parameters.deblocking != 0;
    settings.keyQuantiserOwn = parameters.keyQuantiserOwn != 0;
    encoder_->setSettings(settings);
    return VideoCodecStatus::kOk;
}

VideoCodecStatus SparkVideoEncoder::getParameters(SparkEncoderParameters& parameters) const {
    // The caller must fill in the size before the call; on a mismatch the record is left
    // untouched.
    if (parameters.size != SparkEncoderParameters::kSize) return VideoCodecStatus::kBadParameterRecord;
    const SparkEncoderSettings& settings = encoder_->settings();
    parameters.disposableRun = settings.disposableRun;
    parameters.qualityFloorOn = settings.qualityFloorOn ? 1 : 0;
    parameters.qualityFloor = settings.qualityFloor;
    parameters.noSearch = settings.noSearch ? 1 : 0;
    parameters.deblocking = settings.deblocking ? 1 : 0;
    parameters.keyQuantiserOwn = settings.keyQuantiserOwn ? 1 : 0;
    return VideoCodecStatus::kOk;
}

VideoCodecStatus SparkVideoEncoder::encode(const VideoImage& image, const SparkFrameRequest& request, uint8_t* output,
                                           uint32_t& lengthInOut, SparkFrameResult& result) {
    if (image.format != VideoImage::kBgr24 && image.format != VideoImage::kArgb32) {
        return VideoCodecStatus::kImageFormatRefused;
    }
    // Compared with the picture size, not the coded size, which may be larger.
    if (image.width != encoder_->width() || image.height != encoder_->height()) return VideoCodecStatus::kSizeChanged;
    const int32_t codedWidth = encoder_->codedWidth();
    const int32_t codedHeight = encoder_->codedHeight();
    const size_t lumaBytes = size_t(codedWidth) * size_t(codedHeight);
    // For 176 x 144 coded, the planes start at 0, 25344 and 31680.
    uint8_t* const planes[3] = {planes_.data(), planes_.data() + lumaBytes, planes_.data() + lumaBytes + lumaBytes / 4};
    const VideoCodecStatus converted = image.format == VideoImage::kBgr24
                                           ? convertBgr24ToYuv(image, codedWidth, codedHeight, planes)
                                           : convertBgrx32ToYuv(image, codedWidth, codedHeight, planes);
    // A failed conversion returns before the encoder is called, leaving its state and lengthInOut
    // as they were.
    if (converted != VideoCodecStatus::kOk) return converted;
    return encoder_->encodeFrame({planes[0], planes[1], planes[2]}, request, output, lengthInOut, result);
}

}  // namespace lumio
