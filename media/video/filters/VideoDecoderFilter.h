#pragma once

#include <cstdint>

#include "media/video/filters/MediaFilter.h"

namespace lumio {

class VideoCodecInstance;

// What every software video decoder of the chain shares: the copy of the stream's format, one pending
// picture between a push and the next pull, the resume time after a flush, and the hand-over of a
// codec's picture as a YUV frame copy or a GPU upload. A subclass opens its codec and decodes one
// sample into the picture.
class VideoDecoderFilter : public MediaFilter {
public:
    // The pictures' colour space: the software codecs decode BT.601 in video range.
    static constexpr int32_t kCodecColourSpace = 0;

    bool getFormats(FormatLists& lists) override;
    // Takes software decoding of a stream without audio only, then opens the codec.
    bool setFormats(const MediaFormat& in, MediaFormat& out) override;
    bool pushSample(MediaSample* sample, bool wait) override;
    void getStatistics(MediaStatistics& /*statistics*/) override {}
    void endOfStream() override;
    void setQueueLimit(int32_t /*limit*/) override {}
    bool changeFormat(const MediaFormat& /*in*/, MediaFormat& /*out*/) override { return false; }
    bool setDeblocking(int32_t flags) override;
    void flush(int32_t resumeMs) override;
    bool stop(bool /*keep*/) override { return false; }
    bool resume(bool /*refilled*/) override { return true; }
    bool pullPicture(int32_t timeMs, VideoPicture& out, bool force) override;
    void releasePicture(VideoPicture& picture) override;
    bool pullAudio(PcmPull& /*pull*/) override { return false; }
    int32_t platformClock() override { return 0; }
    void pause() override {}
    void setVolume(int32_t /*volume*/) override {}
    void detachDisplay() override {}
    void getDisplaySize(int32_t& /*width*/, int32_t& /*height*/) override {}

    [[nodiscard]] const MediaFormat& format() const { return format_; }
    [[nodiscard]] int32_t resumeTime() const { return resumeMs_; }
    [[nodiscard]] bool hasPendingPicture() const { return pending_; }

protected:
    VideoDecoderFilter() = default;
    ~VideoDecoderFilter() override;

    // Decodes one video sample; fills the picture when the sample is due for display.
    virtual bool decodeSample(const MediaSample& sample, VideoPicture& picture) = 0;
    virtual bool openCodec() = 0;

    // The instance's current picture into the picture: uploaded to the context's GPU target when it
    // offers one, else copied into a frame the context allocates. A width or height of 0 takes the
    // instance's. True when the picture has content afterwards.
    static bool deliverPicture(VideoPicture& picture, const VideoCodecInstance& instance, DecodeContext* context,
                               int32_t width, int32_t height);
    // The deblocking level of the format's video flags: 0 the codec's choice, 1 off, 2 on.
    [[nodiscard]] int32_t deblockingLevel() const;
    // Whether a sample of that time is shown (not before the resume time of the last flush).
    [[nodiscard]] bool isDue(const MediaSample& sample) const;

private:
    void returnPicture(VideoPicture& picture);

    MediaFormat format_;
    int32_t resumeMs_ = 0;
    VideoPicture picture_;
    bool pending_ = false;
};

}  // namespace lumio
