/*
 * Plays a file held in memory against a clock moved from outside. Starting a file picks one of two
 * readers by its first bytes, and each clock step then hands over what has become due: data
 * messages to the client, video messages through the decoder to the attached target. The reader
 * and the pending tag point into the stored bytes, so they are replaced together with them.
 * Playback ends by clearing the playing flag, after which clock steps do nothing until another
 * file is started.
 */
#include "media/netstream/LocalNetStream.h"

#include <atomic>
#include <utility>

#include "media/mp4/Mp4Playback.h"
#include "media/netstream/NetStreamClient.h"
#include "media/video/VideoCodecInstance.h"
#include "media/video/VideoDisplayTarget.h"
#include "media/video/filters/MediaFormat.h"

namespace lumio {

namespace {

// The frame kind of a video message that carries a command, not a picture.
constexpr uint8_t kCommandFrame = 5;

// The decoder's view of the target: the deblocking the target asks for; the picture is drawn through
// the decoder base, not by the codec.
class DeblockingOfTarget final : public VideoDisplayTarget {
public:
    explicit DeblockingOfTarget(const StreamVideoTarget& target) : target_(target) {}
    [[nodiscard]] uint8_t videoFlags() const override { return target_.videoFlags(); }
    NativeBitmapData* prepareOutput(int32_t, int32_t) override { return nullptr; }
    void pictureDrawn(int32_t, int32_t) override {}

private:
    // Borrowed, so the wrapper must not outlive the target; it is made on the stack for one
    // decode.
    const StreamVideoTarget& target_;
};

}  // namespace

LocalNetStream::LocalNetStream(NetStreamClient& client, bool amf3Mode) : client_(client), amf3Mode_(amf3Mode) {}

LocalNetStream::~LocalNetStream() {
    // The member is cleared before the target is told, so a detach coming back from inside that
    // call finds nothing to do.
    if (target_ != nullptr) std::exchange(target_, nullptr)->streamVideoGone();
}

void LocalNetStream::attachTarget(StreamVideoTarget& target) {
    if (target_ == &target) return;
    if (target_ != nullptr) std::exchange(target_, nullptr)->streamVideoTaken();
    target_ = &target;
    if (decoder_ != nullptr) decoder_->targetChanged();
}

void LocalNetStream::detachTarget(StreamVideoTarget& target) {
    // A target that was already replaced may still detach; only the current one is let go, so its
    // successor stays attached.
    if (target_ == &target) target_ = nullptr;
}

void LocalNetStream::play(std::vector<uint8_t> bytes, size_t present) {
    bytes_ = std::move(bytes);
    // The default of SIZE_MAX is cut to the file's size here, which means that the whole file is
    // there.
    present_ = present < bytes_.size() ? present : bytes_.size();
    source_ = std::make_unique<media::MemoryMediaSource>(bytes_);
    source_->setPresent(present_);
    flv_.reset();
    mp4_.reset();
    // The pending tag's body points into the previous file's bytes, so it must not survive the
    // change.
    tagPending_ = false;
    playing_ = false;
    // A new file starts with a decoder of its own: no picture predicts from the last file's.
    decoder_.reset();
    frameWidth_ = 0;
    frameHeight_ = 0;
    if (FlvTagReader::isFlv(bytes_.data(), bytes_.size())) {
        flv_ = std::make_unique<FlvTagReader>(bytes_.data(), bytes_.size());
    } else if (media::Mp4Playback::sniff(bytes_.data(), bytes_.size())) {
        mp4_ = std::make_unique<media::Mp4Playback>(amf3Mode_);
    } else {
        fail();
        return;
    }
    playing_ = true;
    client_.streamStatus("NetStream.Play.Start", "status");
}

void LocalNetStream::bytesArrived(size_t present) {
    // Only the mark moves: the vector has had its full length since the file was started, and the
    // readers look no further than this count.
    present_ = present < bytes_.size() ? present : bytes_.size();
    if (source_ != nullptr) source_->setPresent(present_);
}

void LocalNetStream::advanceTo(int32_t timeMs) {
    if (!playing_) return;
    // While playing, exactly one of the two readers is set, so no flv reader means an MP4 file.
    if (flv_ != nullptr) playFlv(timeMs);
    else playMp4(timeMs);
}

void LocalNetStream::playFlv(int32_t timeMs) {
    while (playing_) {
        if (!tagPending_) {
            if (!flv_->next(pendingTag_, present_)) {
                // No further complete tag: with bytes still to come this is only a pause, but once
                // all are present it is the end, even if a cut tag is left over.
                stopWhenPlayed(present_ == bytes_.size());
                return;
            }
            tagPending_ = true;
        }
        // The tag stays pending for a later call. With tags at 0, 33 and 66 ms, a step to 40 plays
        // the first two and keeps the third, which a step to 70 then plays without reading it
        // again.
        if (pendingTag_.timeMs > timeMs) return;
        tagPending_ = false;
        if (pendingTag_.type == FlvTagReader::kVideoTag) {
            showVideoMessage(pendingTag_.body, pendingTag_.length);
        } else if (pendingTag_.type == FlvTagReader::kScriptDataTag) {
            client_.streamDataMessage({media::StreamDataMessage::kAmf0Type, pendingTag_.timeMs,
                                       std::vector<uint8_t>(pendingTag_.body, pendingTag_.body + pendingTag_.length)});
        }
        // Sound is not played.
    }
}

void LocalNetStream::playMp4(int32_t timeMs) {
    // Opening is tried again on each step until enough of the file has arrived, so an unplayable
    // file may be reported well after the start status.
    if (mp4_->state() == media::Mp4Playback::State::kWaiting) {
        const std::atomic<bool> abort{false};
        const media::Mp4Playback::State state = mp4_->open(*source_, abort);
        if (state == media::Mp4Playback::State::kUnplayable) {
            fail();
            return;
        }
        if (state == media::Mp4Playback::State::kWaiting) return;
    }
    // The file's pictures and sound need decoders this stand-in does not have: only its data
    // messages are heard.
    mp4_->playUntil(
        *source_, timeMs, [this](const media::StreamDataMessage& message) { client_.streamDataMessage(message); },
        [](const media::Mp4SampleRecord&, const std::vector<uint8_t>&) {});
    stopWhenPlayed(mp4_->finished());
}

void LocalNetStream::showVideoMessage(const uint8_t* message, uint32_t length) {
    // The low four bits name the codec and the high four the frame kind: 0x52 is codec 2, kind 5,
    // and is dropped as a command. The length test comes first because an empty message has no
    // such byte.
    if (length == 0 || (message[0] & 0x0F) != MediaFormat::kSorensonSpark || message[0] >> 4 == kCommandFrame) return;
    if (decoder_ == nullptr) decoder_.reset(new SorensonVideoDecoder(nullptr, 0));
    // Without a target the picture is still decoded: the pictures after it predict from it.
    if (target_ == nullptr) {
        if (decoder_->decodeMessage(nullptr, message, length, 0)) rememberFrameSize();
        return;
    }
    DeblockingOfTarget deblocking(*target_);
    // A failed decode draws nothing and leaves the remembered frame size as it was.
    if (!decoder_->decodeMessage(&deblocking, message, length, SorensonVideoDecoder::kDecodeOnly)) return;
    rememberFrameSize();
    const VideoCodecInstance* codec = decoder_->codecInstance();
    YuvPlanes frame;
    // The planes are the codec's own memory, not copies, so the frame is drawn before the next
    // message is decoded.
    frame.y = codec->planes[VideoCodecInstance::kY];
    frame.u = codec->planes[VideoCodecInstance::kU];
    frame.v = codec->planes[VideoCodecInstance::kV];
    frame.yStride = codec->yStride;
    frame.uStride = codec->chromaStride;
    frame.vStride = codec->chromaStride;
    frame.width = codec->width;
    frame.height = codec->height;
    // Spark pictures are BT.601 in video range.
    if (decoder_->drawFrame(frame, 0, false, *target_, nullptr)) ++framesShown_;
}

void LocalNetStream::rememberFrameSize() {
    const VideoCodecInstance* codec = decoder_->codecInstance();
    frameWidth_ = codec->width;
    frameHeight_ = codec->height;
}

void LocalNetStream::fail() {
    // Cleared before the client hears of it, so that a new play started from the callback is not
    // undone on return.
    playing_ = false;
    client_.streamStatus("NetStream.Play.FileStructureInvalid", "error");
}

void LocalNetStream::stopWhenPlayed(bool played) {
    if (!played) return;
    playing_ = false;
    client_.streamStatus("NetStream.Play.Stop", "status");
}

}  // namespace lumio
