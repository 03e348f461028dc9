#include "media/video/EmbeddedVideoDecoding.h"

#include <memory>
#include <vector>

#include "display/drawing/VideoFrameSelection.h"
#include "display/list/NodeVideoState.h"
#include "display/list/SObject.h"
#include "media/video/EmbeddedVideoSource.h"
#include "media/video/VideoCharacterPicture.h"
#include "media/video/VideoDecoderFactory.h"
#include "media/video/VideoDisplayTarget.h"
#include "player/movie/CharacterRecord.h"

namespace lumio {

namespace {

// Frames through a decoder that draws straight into the display's bitmap (Sorenson Spark, screen
// video).
class DecoderVideoSource final : public EmbeddedVideoSource {
public:
    explicit DecoderVideoSource(VideoDecoderPtr decoder) : decoder_(std::move(decoder)) {}

    bool isKeyFrame(const uint8_t* data, uint32_t length) const override { return decoder_->isKeyFrame(data, length); }
    void decodeFrame(VideoDisplayTarget* display, const uint8_t* data, uint32_t length) override {
        (void)decoder_->decodeFrameData(display, data, length);
    }

private:
    VideoDecoderPtr decoder_;
};

std::unique_ptr<EmbeddedVideoSource> createVideoSource(const CharacterRecord& character) {
    // The timeline drives the frames: the decoder counts in no player's active media.
    if (VideoDecoderPtr decoder = createVideoDecoder(character.video.codec, nullptr)) {
        return std::make_unique<DecoderVideoSource>(std::move(decoder));
    }
    return createFilterVideoSource(character.video.codec, character.video.flags);
}

// One video node's decoding of its character's pictures, drawing into the node's picture.
class EmbeddedVideo final : public NodeVideoState, public VideoDisplayTarget {
public:
    EmbeddedVideo(CharacterRecord& character, std::shared_ptr<BitmapRef>& picture,
                  std::unique_ptr<EmbeddedVideoSource> source)
        : character_(character), picture_(picture), source_(std::move(source)) {}

    [[nodiscard]] bool decodes(const CharacterRecord& character) const { return &character == &character_; }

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
            return source_->isKeyFrame(data.data, data.length);
        };
        const std::vector<int32_t> run = videoFramesToDecode(query, frame);
        contentVersion_ = contentVersion;
        for (const int32_t n : run) {
            const DataSpan& data = video.frames[static_cast<size_t>(n)];
            // A picture that fails leaves the one before it shown; the next frames go on from it.
            source_->decodeFrame(n == run.back() ? this : nullptr, data.data, data.length);
            lastDecoded_ = n;
        }
    }

    [[nodiscard]] uint8_t videoFlags() const override { return character_.video.flags; }
    NativeBitmapData* prepareOutput(int32_t width, int32_t height) override {
        return videoPictureBitmap(picture_, character_.video.flags, contentVersion_, width, height);
    }
    void pictureDrawn(int32_t /*width*/, int32_t /*height*/) override {}

private:
    CharacterRecord& character_;
    std::shared_ptr<BitmapRef>& picture_;
    std::unique_ptr<EmbeddedVideoSource> source_;
    int32_t contentVersion_ = 0;
    int32_t lastDecoded_ = -1;
};

}  // namespace

void EmbeddedVideoDecoding::showFrame(SObject& node, CharacterRecord& video, int32_t frame) {
    if (video.video.frameCount == 0) return;
    SObjectAuxiliaryData& aux = node.ensureOwnAuxiliaryData();
    // Only this decoding gives nodes their video state; a node moved to another video starts anew.
    auto* state = static_cast<EmbeddedVideo*>(aux.videoStream.get());
    if (state == nullptr || !state->decodes(video)) {
        std::unique_ptr<EmbeddedVideoSource> source = createVideoSource(video);
        if (source == nullptr) return;
        aux.videoStream = std::make_unique<EmbeddedVideo>(video, aux.videoPicture, std::move(source));
        state = static_cast<EmbeddedVideo*>(aux.videoStream.get());
    }
    state->showFrame(frame, node.lmvVersion());
}

}  // namespace lumio
