#include "media/video/filters/VideoDecoderFilter.h"

#include "media/video/VideoCodecInstance.h"
#include "media/video/YuvFrame.h"
#include "media/video/filters/DecodeContext.h"
#include "media/video/filters/MediaSample.h"

namespace lumio {

VideoDecoderFilter::~VideoDecoderFilter() {
    if (pending_ && picture_.hasContent()) returnPicture(picture_);
}

bool VideoDecoderFilter::getFormats(FormatLists& lists) {
    // The software decoders list no formats: the host's codec table chose them by codec id.
    lists.inputKind = MediaFormat::kSoftwareDecoding;
    lists.outputKind = MediaFormat::kSoftwareDecoding;
    return true;
}

bool VideoDecoderFilter::setFormats(const MediaFormat& in, MediaFormat& /*out*/) {
    // A picture still pending goes back to the context it came from before the format changes.
    if (pending_ && picture_.hasContent()) returnPicture(picture_);
    picture_ = VideoPicture{};
    pending_ = false;
    if (in.kind != MediaFormat::kSoftwareDecoding || in.audioFormat != MediaFormat::kNone) return false;
    format_ = in;
    return openCodec();
}

bool VideoDecoderFilter::pushSample(MediaSample* sample, bool /*wait*/) {
    // A format change needs no decoding: the host makes a new filter for the new codec.
    if (sample->kind() == MediaSample::kVideoFormatChange) {
        sample->release();
        return true;
    }
    if (pending_) return false;
    picture_.frame = nullptr;
    picture_.uploadTarget = nullptr;
    // A failed sample leaves no picture; the next one decodes as usual.
    (void)decodeSample(*sample, picture_);
    sample->release();
    pending_ = picture_.hasContent();
    return true;
}

void VideoDecoderFilter::endOfStream() {
    if (format_.sink != nullptr) format_.sink->endOfStream(DecodeEventSink::kVideoEnded);
}

bool VideoDecoderFilter::setDeblocking(int32_t flags) {
    format_.deblocking = flags;
    return true;
}

void VideoDecoderFilter::flush(int32_t resumeMs) {
    if (picture_.hasContent()) returnPicture(picture_);
    picture_ = VideoPicture{};
    pending_ = false;
    resumeMs_ = resumeMs;
}

bool VideoDecoderFilter::pullPicture(int32_t /*timeMs*/, VideoPicture& out, bool /*force*/) {
    if (!pending_) return false;
    out = picture_;
    picture_ = VideoPicture{};
    pending_ = false;
    return true;
}

void VideoDecoderFilter::releasePicture(VideoPicture& picture) { returnPicture(picture); }

void VideoDecoderFilter::returnPicture(VideoPicture& picture) {
    if (format_.context != nullptr) format_.context->releasePicture(picture);
}

bool VideoDecoderFilter::deliverPicture(VideoPicture& picture, const VideoCodecInstance& instance,
                                        DecodeContext* context, int32_t width, int32_t height) {
    if (width == 0) width = instance.width;
    if (height == 0) height = instance.height;
    if (context == nullptr) return picture.hasContent();
    YuvUploadTarget* target = nullptr;
    if (width != 0 && height != 0) {
        target = context->offerUploadTarget(width, height);
        picture.uploadTarget = target;
    }
    if (target != nullptr) {
        // A target that cannot read these strides gets nothing this time.
        if (target->acceptsStrides(instance.yStride, instance.chromaStride, instance.alphaStride)) {
            target->uploadPlanes(instance.planes, 0, instance.height, instance.yStride, instance.chromaStride,
                                 instance.alphaStride);
            target->endUpload();
        }
        return picture.hasContent();
    }
    YuvFrame* frame = context->allocateFrame(width, height, DecodeContext::kDecodedFrame);
    picture.frame = frame;
    if (frame != nullptr) {
        frame->setColourSpace(picture.colourSpace, picture.fullRange ? 1 : 0);
        frame->copyFrom(instance, width, height);
    }
    return picture.hasContent();
}

int32_t VideoDecoderFilter::deblockingLevel() const { return VideoCodecOption::postFilterModeOf(format_.deblocking); }

bool VideoDecoderFilter::isDue(const MediaSample& sample) const { return sample.timestamp() >= resumeMs_; }

}  // namespace lumio
