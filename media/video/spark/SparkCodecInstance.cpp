// The Sorenson Spark entry points of a software codec instance.
#include "media/video/VideoCodecInstance.h"

#include <new>

#include "media/video/spark/SparkDecoder.h"

namespace lumio {

// Null means that the instance itself could not be allocated. The result of creating the decoder
// is not checked here; without one, decode and probeHeader answer kNoDecoder.
std::unique_ptr<VideoCodecInstance> VideoCodecInstance::createSpark(int32_t width, int32_t height) {
    std::unique_ptr<VideoCodecInstance> instance(new (std::nothrow) VideoCodecInstance);
    if (!instance) return nullptr;
    instance->width = width;
    instance->height = height;
    // BT.601 in video range, as the stream's pictures are coded.
    instance->converter_ = YuvToRgbConverter::create(0, false);
    instance->spark_ = SparkDecoder::create(width, height);
    return instance;
}

// Decodes into locals first, so a payload that fails leaves the planes and strides of the instance
// as they were.
VideoCodecStatus VideoCodecInstance::decode(const uint8_t* payload, uint32_t length, const VideoImage* image) {
    if (!spark_) return VideoCodecStatus::kNoDecoder;
    SparkPlanes picture;
    int32_t lumaStride = 0;
    int32_t pictureChromaStride = 0;
    const VideoCodecStatus status = spark_->decodePicture(payload, length, picture, lumaStride, pictureChromaStride);
    if (status != VideoCodecStatus::kOk) return status;
    // Only the pointers are taken over, not the pixels.
    planes[kY] = picture.y;
    planes[kU] = picture.u;
    planes[kV] = picture.v;
    // The picture has just three planes, so the alpha pointer and its stride are cleared.
    planes[kA] = nullptr;
    yStride = lumaStride;
    chromaStride = pictureChromaStride;
    alphaStride = 0;
    // The picture decoded; an image the conversion cannot write is left alone (convertToImage says so).
    if (image != nullptr) (void)convertToImage(image);
    return VideoCodecStatus::kOk;
}

// Reads the header without decoding the picture. The three results are written on success only; on
// an error the caller's variables keep their values.
VideoCodecStatus VideoCodecInstance::probeHeader(const uint8_t* payload, uint32_t length, int32_t& type,
                                                 int32_t& pictureWidth, int32_t& pictureHeight) const {
    if (!spark_) return VideoCodecStatus::kNoDecoder;
    SparkPictureHeader header;
    const VideoCodecStatus status = SparkDecoder::probeHeader(payload, length, header);
    if (status != VideoCodecStatus::kOk) return status;
    type = header.type;
    pictureWidth = header.width;
    pictureHeight = header.height;
    return VideoCodecStatus::kOk;
}

// The id is checked before the decoder, so an unknown option is refused either way. Without a
// decoder the known one is accepted and its value dropped.
VideoCodecStatus VideoCodecInstance::setOption(const VideoCodecOption& option) {
    if (option.id != VideoCodecOption::kPostFilterMode) return VideoCodecStatus::kUnknownOption;
    if (spark_) spark_->setPostFilterMode(option.value);
    return VideoCodecStatus::kOk;
}

}  // namespace lumio
