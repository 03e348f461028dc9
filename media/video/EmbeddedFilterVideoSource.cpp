#include <vector>

#include "base/geom/SRECT.h"
#include "media/video/EmbeddedVideoSource.h"
#include "media/video/VideoCharacterPicture.h"
#include "media/video/VideoDisplayTarget.h"
#include "media/video/YuvFrame.h"
#include "media/video/filters/DecodeContext.h"
#include "media/video/filters/MediaFilter.h"
#include "media/video/filters/MediaSample.h"
#include "media/video/filters/VideoDecoderFilters.h"
#include "media/video/filters/Vp6DecoderFilter.h"
#include "render/bitmap/NativeBitmapData.h"

namespace lumio {

namespace {

// The tag header byte a stream would carry before a movie frame: frame kind in the high nibble.
constexpr uint8_t kKeyFrameHeader = 0x10;
constexpr uint8_t kInterFrameHeader = 0x20;

using KeyFrameRule = bool (*)(int32_t videoCodec, const uint8_t* packet, uint32_t length);

// The codecs a movie's video decodes through their filter, and how each tells its key frames.
KeyFrameRule keyFrameRuleOf(int32_t videoCodec) {
    switch (videoCodec) {
        case MediaFormat::kVp6:
        case MediaFormat::kVp6WithAlpha: return &Vp6DecoderFilter::isKeyFrame;
        default: return nullptr;
    }
}

// Frames go to the filter as stream samples; the picture of a frame to show is copied into the
// source's one YUV frame and converted into the display's bitmap.
class FilterVideoSource final : public EmbeddedVideoSource, private DecodeContext {
public:
    FilterVideoSource(int32_t videoCodec, KeyFrameRule keyFrameRule, MediaFilter* filter)
        : videoCodec_(videoCodec), keyFrameRule_(keyFrameRule), filter_(filter) {}
    ~FilterVideoSource() override { filter_->release(); }
    FilterVideoSource(const FilterVideoSource&) = delete;
    FilterVideoSource& operator=(const FilterVideoSource&) = delete;

    [[nodiscard]] bool open(uint8_t videoFlags) {
        MediaFormat in;
        in.videoCodec = videoCodec_;
        in.kind = MediaFormat::kSoftwareDecoding;
        in.context = this;
        in.deblocking = videoFlags;
        MediaFormat out;
        return filter_->setFormats(in, out);
    }

    bool isKeyFrame(const uint8_t* data, uint32_t length) const override {
        return keyFrameRule_(videoCodec_, data, length);
    }

    void decodeFrame(VideoDisplayTarget* display, const uint8_t* data, uint32_t length) override {
        const bool key = isKeyFrame(data, length);
        std::vector<uint8_t> payload;
        payload.reserve(size_t{length} + 1);
        payload.push_back(static_cast<uint8_t>((key ? kKeyFrameHeader : kInterFrameHeader) | videoCodec_));
        payload.insert(payload.end(), data, data + length);
        MediaSample* sample = MediaSample::create(MediaSample::kVideo, 0, key ? MediaSample::kKeyFrame
                                                                              : MediaSample::kInterFrame,
                                                  std::move(payload), 1);
        if (sample == nullptr) return;
        // Frames that are only references get no copy.
        showing_ = display != nullptr;
        if (!filter_->pushSample(sample, true)) sample->release();
        VideoPicture picture;
        if (!filter_->pullPicture(0, picture, false)) return;
        if (display != nullptr && picture.frame != nullptr) draw(*display, *picture.frame, picture);
        filter_->releasePicture(picture);
    }

private:
    void draw(VideoDisplayTarget& display, YuvFrame& frame, const VideoPicture& picture) {
        NativeBitmapData* bitmap = display.prepareOutput(picture.displayWidth, picture.displayHeight);
        if (bitmap == nullptr || !bitmap->hasSurface()) return;
        if (!frame.convertInto(bitmapImageOf(*bitmap))) return;
        bitmap->invalidateRect(SRECT{0, bitmap->width(), 0, bitmap->height()}, true);
        display.pictureDrawn(bitmap->width(), bitmap->height());
    }

    YuvFrame* allocateFrame(int32_t /*width*/, int32_t /*height*/, int32_t /*kind*/) override {
        return showing_ ? &frame_ : nullptr;
    }
    YuvUploadTarget* offerUploadTarget(int32_t /*width*/, int32_t /*height*/) override { return nullptr; }
    // The frame is the source's own and kept for the next picture.
    void releasePicture(VideoPicture& picture) override { picture = VideoPicture{}; }

    int32_t videoCodec_;
    KeyFrameRule keyFrameRule_;
    MediaFilter* filter_;
    YuvFrame frame_;
    bool showing_ = false;
};

}  // namespace

std::unique_ptr<EmbeddedVideoSource> createFilterVideoSource(int32_t videoCodec, uint8_t videoFlags) {
    const KeyFrameRule rule = keyFrameRuleOf(videoCodec);
    if (rule == nullptr) return nullptr;
    MediaFilter* filter = createSoftwareVideoFilter(videoCodec, nullptr);
    if (filter == nullptr) return nullptr;
    auto source = std::make_unique<FilterVideoSource>(videoCodec, rule, filter);
    if (!source->open(videoFlags)) return nullptr;
    return source;
}

}  // namespace lumio
