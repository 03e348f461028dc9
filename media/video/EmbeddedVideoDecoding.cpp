#include "media/video/EmbeddedVideoDecoding.h"

#include <memory>
#include <vector>

#include "display/drawing/VideoFrameSelection.h"
#include "media/video/SorensonVideoDecoder.h"
#include "media/video/VideoCharacterPicture.h"
#include "media/video/VideoDisplayTarget.h"
#include "player/movie/CharacterRecord.h"

namespace lumio {

namespace {

constexpr uint8_t kSorensonSpark = 2;

// One video character's decoder, drawing into the character's picture.
class EmbeddedSparkVideo final : public VideoCharacterState, public VideoDisplayTarget {
public:
    // The timeline drives the frames: the decoder counts in no player's active media.
    explicit EmbeddedSparkVideo(CharacterRecord& character)
        : character_(character), decoder_(new SorensonVideoDecoder(nullptr, 0)) {}

    // Decodes the frames that bring the picture to frame (or to the nearest frame before it that has
    // data); only the last of them is drawn.
    void showFrame(int32_t frame, int32_t contentVersion) {
        CharacterRecord::VideoData& video = character_.video;
        VideoFrameQuery query;
        query.frameCount = video.frameCount;
        query.lastDecoded = lastDecoded_;
        query.hasData = [&](int32_t n) { return !video.frames[static_cast<size_t>(n)].empty(); };
        query.isKeyframe = [&](int32_t n) {
            const DataSpan& data = video.frames[static_cast<size_t>(n)];
            return decoder_->isKeyFrame(data.data, data.length);
        };
        const std::vector<int32_t> run = videoFramesToDecode(query, frame);
        contentVersion_ = contentVersion;
        for (const int32_t n : run) {
            const DataSpan& data = video.frames[static_cast<size_t>(n)];
            // A picture that fails leaves the one before it shown; the next frames go on from it.
            (void)decoder_->decodeFrameData(n == run.back() ? this : nullptr, data.data, data.length);
            lastDecoded_ = n;
        }
        // The record keeps the frame in 16 signed bits, too few for the longest videos: it is followed here.
        video.lastDecodedFrame = static_cast<int16_t>(lastDecoded_);
    }

    [[nodiscard]] uint8_t videoFlags() const override { return character_.video.flags; }
    NativeBitmapData* prepareOutput(int32_t width, int32_t height) override {
        return videoCharacterBitmap(character_, contentVersion_, width, height);
    }
    void pictureDrawn(int32_t /*width*/, int32_t /*height*/) override {}

private:
    struct Release {
        void operator()(SorensonVideoDecoder* decoder) const { decoder->release(); }
    };

    CharacterRecord& character_;
    std::unique_ptr<SorensonVideoDecoder, Release> decoder_;
    int32_t contentVersion_ = 0;
    int32_t lastDecoded_ = -1;
};

}  // namespace

void EmbeddedVideoDecoding::showFrame(CharacterRecord& video, int32_t frame, int32_t contentVersion) {
    if (video.video.frameCount == 0 || video.video.codec != kSorensonSpark) return;
    if (video.video.state == nullptr) video.video.state = std::make_unique<EmbeddedSparkVideo>(video);
    static_cast<EmbeddedSparkVideo&>(*video.video.state).showFrame(frame, contentVersion);
}

}  // namespace lumio
