#include "media/video/EmbeddedVideoDecoding.h"

#include <memory>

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

    // Decodes the frames from the first one needed up to frame; only frame is drawn.
    void showFrame(int32_t frame, int32_t contentVersion) {
        CharacterRecord::VideoData& video = character_.video;
        // The record keeps the frame in 16 signed bits, too few for the longest videos: it is followed here.
        const int32_t last = shownFrame_;
        if (frame == last) return;
        const int32_t first = last >= 0 && frame > last ? last + 1 : keyFrameAtOrBefore(frame);
        contentVersion_ = contentVersion;
        for (int32_t n = first; n <= frame; ++n) {
            const DataSpan& data = video.frames[static_cast<size_t>(n)];
            if (data.empty()) continue;
            // A picture that fails leaves the one before it shown; the next frames go on from it.
            (void)decoder_->decodeFrameData(n == frame ? this : nullptr, data.data, data.length);
        }
        shownFrame_ = frame;
        video.lastDecodedFrame = static_cast<int16_t>(frame);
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

    // The last frame at or before frame that holds an intra picture; 0 when none does.
    [[nodiscard]] int32_t keyFrameAtOrBefore(int32_t frame) const {
        for (int32_t n = frame; n > 0; --n) {
            const DataSpan& data = character_.video.frames[static_cast<size_t>(n)];
            if (!data.empty() && decoder_->isKeyFrame(data.data, data.length)) return n;
        }
        return 0;
    }

    CharacterRecord& character_;
    std::unique_ptr<SorensonVideoDecoder, Release> decoder_;
    int32_t contentVersion_ = 0;
    int32_t shownFrame_ = -1;
};

}  // namespace

void EmbeddedVideoDecoding::showFrame(CharacterRecord& video, int32_t frame, int32_t contentVersion) {
    if (video.video.frameCount == 0 || video.video.codec != kSorensonSpark) return;
    // The frames fill their slots modulo the frame count, as the dictionary stores them.
    frame %= video.video.frameCount;
    if (video.video.state == nullptr) video.video.state = std::make_unique<EmbeddedSparkVideo>(video);
    static_cast<EmbeddedSparkVideo&>(*video.video.state).showFrame(frame, contentVersion);
}

}  // namespace lumio
