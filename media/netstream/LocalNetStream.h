#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "media/mp4/MemoryMediaSource.h"
#include "media/netstream/FlvTagReader.h"
#include "media/video/SorensonVideoDecoder.h"
#include "media/video/StreamVideoSource.h"

namespace lumio {

class NetStreamClient;

namespace media {
class Mp4Playback;
}

// A stand-in for the net stream until it exists: it plays the bytes of a local or progressive FLV or
// MP4 file on a clock its owner moves, with the interface the stream's users call. Its video is the
// source a Video or a video texture attaches to (Sorenson Spark pictures decoded and drawn into the
// target through the decoder base); script data messages and status events go to its client. No
// connection, buffering, sound or seeking: those belong to the real stream.
class LocalNetStream final : public NetStreamCore, private StreamVideoSource {
public:
    // amf3Mode: the stream encodes objects in AMF3 (its MP4 data messages are then of type 15).
    LocalNetStream(NetStreamClient& client, bool amf3Mode);
    ~LocalNetStream();
    LocalNetStream(const LocalNetStream&) = delete;
    LocalNetStream& operator=(const LocalNetStream&) = delete;

    // Starts playing a file of which the first present bytes have arrived: "NetStream.Play.Start",
    // or "NetStream.Play.FileStructureInvalid" for bytes that are neither FLV nor MP4 (or an MP4 file
    // that cannot be played).
    void play(std::vector<uint8_t> bytes, size_t present = SIZE_MAX);
    // More of a progressive file arrived: present bytes in all.
    void bytesArrived(size_t present);
    // Plays what is due at timeMs of the stream's time; once the whole file was played,
    // "NetStream.Play.Stop".
    void advanceTo(int32_t timeMs);

    [[nodiscard]] StreamVideoSource* videoSource() override { return this; }
    // Between a play's "NetStream.Play.Start" and its end ("NetStream.Play.Stop" or a failure).
    [[nodiscard]] bool playing() const { return playing_; }
    // Pictures decoded and drawn into a target.
    [[nodiscard]] int32_t framesShown() const { return framesShown_; }

private:
    void attachTarget(StreamVideoTarget& target) override;
    void detachTarget(StreamVideoTarget& target) override;
    [[nodiscard]] bool hasTarget() const override { return target_ != nullptr; }
    [[nodiscard]] int32_t frameWidth() const override { return frameWidth_; }
    [[nodiscard]] int32_t frameHeight() const override { return frameHeight_; }

    void playFlv(int32_t timeMs);
    void playMp4(int32_t timeMs);
    // A video message (its header byte, then the picture) decoded and drawn into the target.
    void showVideoMessage(const uint8_t* message, uint32_t length);
    // The size of the picture the decoder holds, as the size of the last frame decoded.
    void rememberFrameSize();
    void fail();
    void stopWhenPlayed(bool played);

    NetStreamClient& client_;
    bool amf3Mode_;
    std::vector<uint8_t> bytes_;
    size_t present_ = 0;
    std::unique_ptr<media::MemoryMediaSource> source_;
    std::unique_ptr<FlvTagReader> flv_;
    // A tag read but not yet due.
    FlvTag pendingTag_;
    bool tagPending_ = false;
    std::unique_ptr<media::Mp4Playback> mp4_;
    bool playing_ = false;
    std::unique_ptr<SorensonVideoDecoder, VideoDecoderRelease> decoder_;
    StreamVideoTarget* target_ = nullptr;
    int32_t frameWidth_ = 0;
    int32_t frameHeight_ = 0;
    int32_t framesShown_ = 0;
};

}  // namespace lumio
