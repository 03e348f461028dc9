/*
 * Drives a software VP6 decoder for a codec instance and publishes its pictures as borrowed plane
 * pointers. Each compressed frame goes through decode, which records whether it failed, and then
 * finishFrame, which checks sizes and fills the instance's planes, strides and display size.
 * Streams with alpha use a second instance: it has to be decoded and finished first, because
 * setAlphaSource takes the luma pointer that its finishFrame published. No samples are copied
 * here, so the pointers depend on the decoders' picture buffers staying alive.
 */
#include "media/video/vp6/Vp6Codec.h"

#include <new>

#include "media/video/vp6/Vp6DecoderState.h"

namespace lumio {

std::unique_ptr<VideoCodecInstance> Vp6Codec::create() {
    std::unique_ptr<VideoCodecInstance> instance(new (std::nothrow) VideoCodecInstance);
    if (!instance) return nullptr;
    // BT.601 in video range, as the stream's pictures are coded.
    instance->converter_ = YuvToRgbConverter::create(0, false);
    instance->vp6_ = Vp6DecoderState::create();
    // A half-built instance is freed by its unique_ptr on this return, so callers get either both
    // parts or null.
    if (!instance->converter_ || !instance->vp6_) return nullptr;
    return instance;
}

int32_t Vp6Codec::destroy(std::unique_ptr<VideoCodecInstance> instance) {
    instance.reset();
    return 0;
}

VideoCodecStatus Vp6Codec::setPostProcessing(VideoCodecInstance&, int32_t, bool) { return VideoCodecStatus::kOk; }

// Leaves the alpha plane and alpha stride alone: they belong to setAlphaSource and have to survive
// into the finishFrame that follows it.
void Vp6Codec::clearPicture(VideoCodecInstance& instance) {
    instance.planes[VideoCodecInstance::kY] = nullptr;
    instance.planes[VideoCodecInstance::kU] = nullptr;
    instance.planes[VideoCodecInstance::kV] = nullptr;
    instance.width = instance.height = 0;
    instance.yStride = instance.chromaStride = 0;
}

VideoCodecStatus Vp6Codec::probeHeader(VideoCodecInstance& instance, const uint8_t* data, uint32_t length,
                                       int32_t& widthOut, int32_t& heightOut) {
    // Done before parsing because a key frame of a new size resizes the decoder and retires the
    // pictures these pointers refer to. A rejected header therefore also leaves no planes
    // published.
    clearPicture(instance);
    Vp6DecoderState& decoder = *instance.vp6_;
    if (!decoder.parseHeader(data, length)) return VideoCodecStatus::kHeaderRejected;
    // The header counts macroblocks of 16 samples, so 40 columns give a width of 640. The outputs
    // are untouched when the header is rejected.
    widthOut = 16 * decoder.header().macroblockCols;
    heightOut = 16 * decoder.header().macroblockRows;
    return VideoCodecStatus::kOk;
}

VideoCodecStatus Vp6Codec::decode(VideoCodecInstance& instance, const uint8_t* data, uint32_t length) {
    // Remembered so that finishFrame reports the failure too, instead of delivering the older
    // picture as if it were new.
    instance.lastDecodeFailed_ = instance.vp6_->decodeFrame(data, length) != 0;
    return instance.lastDecodeFailed_ ? VideoCodecStatus::kDecodeFailed : VideoCodecStatus::kOk;
}

VideoCodecStatus Vp6Codec::finishFrame(VideoCodecInstance& instance, const VideoImage* image, int32_t width,
                                       int32_t height, void* sink, Vp6RowCallback rowCallback) {
    // A recorded alpha size of zero means the alpha instance had no finished picture when it was
    // attached, so there is nothing to compare.
    if (instance.alphaWidth_ != 0 && instance.alphaHeight_ != 0 &&
        (instance.alphaWidth_ != width || instance.alphaHeight_ != height)) {
        return VideoCodecStatus::kAlphaSizeMismatch;
    }
    clearPicture(instance);
    if (instance.lastDecodeFailed_) return VideoCodecStatus::kDecodeFailed;

    // Pictures retired by a size change are no longer handed out.
    Vp6DecoderState& decoder = *instance.vp6_;
    // Has to come before outputPicture(): freeing a retired picture that is still the output makes
    // the output null, which the next check catches.
    decoder.freeRetiredPictures();
    const Vp6FrameBuffer* picture = decoder.outputPicture();
    if (picture == nullptr) return VideoCodecStatus::kDecodeFailed;
    // The rows handed out cover the coded picture, and the alpha plane shares its stride.
    if (instance.planes[VideoCodecInstance::kA] != nullptr &&
        (instance.alphaCodedWidth_ != picture->width || instance.alphaCodedHeight_ != picture->height)) {
        return VideoCodecStatus::kAlphaSizeMismatch;
    }
    if (rowCallback != nullptr) {
        // The callback gets every coded row, not just the displayed ones: a 1080-line video coded
        // as 68 macroblock rows hands out 1088.
        rowCallback(sink, 0, picture->height, picture->y, picture->u, picture->v,
                    instance.planes[VideoCodecInstance::kA], picture->yStride, picture->chromaStride);
    }
    // The display size may crop the coded picture but never exceed it, as the planes hold no
    // picture samples beyond it.
    if (picture->width < width || picture->height < height || width < 0 || height < 0) {
        return VideoCodecStatus::kDecodeFailed;
    }
    instance.planes[VideoCodecInstance::kY] = picture->y;
    instance.planes[VideoCodecInstance::kU] = picture->u;
    instance.planes[VideoCodecInstance::kV] = picture->v;
    instance.yStride = picture->yStride;
    instance.chromaStride = picture->chromaStride;
    instance.width = width;
    instance.height = height;
    // The luma-only picture of an alpha stream has no colour to convert.
    if (image != nullptr && (picture->u == nullptr || instance.convertToImage(image) != VideoCodecStatus::kOk)) {
        return VideoCodecStatus::kConversionFailed;
    }
    return VideoCodecStatus::kOk;
}

VideoCodecStatus Vp6Codec::setAlphaSource(VideoCodecInstance& instance, VideoCodecInstance* alphaInstance) {
    auto detach = [&] {
        instance.alphaStride = 0;
        instance.planes[VideoCodecInstance::kA] = nullptr;
    };
    if (alphaInstance == nullptr) {
        detach();
        return VideoCodecStatus::kOk;
    }
    // A width or height of zero means this instance has no finished picture yet; finishFrame then
    // makes the size comparison later.
    if (instance.width != 0 && instance.height != 0 &&
        (instance.width != alphaInstance->width || instance.height != alphaInstance->height)) {
        detach();
        return VideoCodecStatus::kAlphaSizeMismatch;
    }
    // The alpha stream needs luma only, from its next frame on.
    if (alphaInstance->vp6_) alphaInstance->vp6_->setLumaOnly();
    instance.alphaWidth_ = alphaInstance->width;
    instance.alphaHeight_ = alphaInstance->height;
    // The coded size is kept beside the display size because two streams can agree on the latter
    // and still differ in buffer layout.
    const Vp6FrameBuffer* alphaPicture = alphaInstance->vp6_ ? alphaInstance->vp6_->outputPicture() : nullptr;
    instance.alphaCodedWidth_ = alphaPicture != nullptr ? alphaPicture->width : 0;
    instance.alphaCodedHeight_ = alphaPicture != nullptr ? alphaPicture->height : 0;
    instance.alphaStride = alphaInstance->yStride;
    // Borrowed from the alpha instance's decoder, and null if that instance has not finished a
    // picture.
    instance.planes[VideoCodecInstance::kA] = alphaInstance->planes[VideoCodecInstance::kY];
    return VideoCodecStatus::kOk;
}

VideoCodecStatus Vp6Codec::getPlanes(const VideoCodecInstance& instance, const uint8_t* planesOut[4],
                                     int32_t& yStrideOut, int32_t& chromaStrideOut, int32_t& alphaStrideOut) {
    for (int32_t i = 0; i < 4; ++i) planesOut[i] = instance.planes[i];
    yStrideOut = instance.yStride;
    chromaStrideOut = instance.chromaStride;
    alphaStrideOut = instance.alphaStride;
    return VideoCodecStatus::kOk;
}

}  // namespace lumio
