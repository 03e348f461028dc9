#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "media/mp4/Mp4Model.h"
#include "media/mp4/StreamDataMessage.h"

namespace lumio::media {

class MediaDataSource;
class Mp4BoxParser;
class XmpBoxScanner;

// The MP4 playback of a net stream, local or progressive: the movie box read as soon as the bytes
// present hold it, the file's samples taken in play order as they fall due, and the script data
// messages its client hears as it plays: "onMetaData" (then "onXMPData" when the file has a packet)
// when it starts, and "onTextData" and "onImageData" at the times of the text and image samples.
// Sound and picture samples are handed on for decoding.
class Mp4Playback {
public:
    enum class State { kWaiting, kPlaying, kUnplayable };

    // Whether the bytes look like an MP4 file: "ftyp", "moov" or "wide" as the first box's type.
    [[nodiscard]] static bool sniff(const uint8_t* bytes, size_t size);

    // amf3Mode: the stream encodes objects in AMF3 (its messages are then of type 15).
    explicit Mp4Playback(bool amf3Mode);
    ~Mp4Playback();
    Mp4Playback(const Mp4Playback&) = delete;
    Mp4Playback& operator=(const Mp4Playback&) = delete;

    // Tries to read the movie box from what the source holds: kWaiting asks for another try once
    // more bytes arrived, kUnplayable means the file cannot be played (also when all of it is there
    // and the movie box still cannot be read). Once playing, nothing is read again.
    State open(MediaDataSource& source, const std::atomic<bool>& abort);
    [[nodiscard]] State state() const { return state_; }

    // Plays the samples due at timeMs whose bytes are present: each data message goes to message,
    // each other sample (its record and bytes) to sample. A sample whose bytes have not arrived yet
    // waits for a later call; one whose bytes lie past the end of the whole file is skipped.
    void playUntil(MediaDataSource& source, int32_t timeMs, const std::function<void(const StreamDataMessage&)>& message,
                   const std::function<void(const Mp4SampleRecord&, const std::vector<uint8_t>&)>& sample);
    // Every sample was played.
    [[nodiscard]] bool finished() const { return state_ == State::kPlaying && samplesEnded_; }

private:
    [[nodiscard]] int32_t messageType() const;
    void startMessages(MediaDataSource& source, const std::atomic<bool>& abort);
    // The next sample in play order, taken from the parser once the one before was played (the
    // samples are not indexed ahead: the count the file claims may be far more than it holds); false
    // when none is left.
    bool nextDueSample();

    bool amf3Mode_;
    State state_ = State::kWaiting;
    std::unique_ptr<Mp4BoxParser> parser_;
    std::unique_ptr<XmpBoxScanner> xmp_;
    // The messages of the start, delivered by the first playUntil.
    std::vector<StreamDataMessage> opening_;
    Mp4SampleRecord sample_;
    bool samplePending_ = false;
    bool samplesEnded_ = false;
};

}  // namespace lumio::media
