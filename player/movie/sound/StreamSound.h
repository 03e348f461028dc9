#pragma once

#include <cstdint>
#include <memory>

#include "player/movie/sound/SoundDefinition.h"
#include "player/movie/sound/SoundMixer.h"

namespace lumio {

class DataBlock;
class LmvReader;

// What the stream feeder reads and whom it tells: the timeline's data, the movie's loading progress,
// and the handler of the event-sound tags met in step with the stream.
class StreamFeedSource {
public:
    virtual ~StreamFeedSource() = default;
    [[nodiscard]] virtual DataBlock* streamData() const = 0;
    [[nodiscard]] virtual int32_t streamDataLength() const = 0;
    [[nodiscard]] virtual int32_t lastCompleteFrame() const = 0;
    [[nodiscard]] virtual bool allDataPresent() const = 0;
    // The movie's frame interval in milliseconds.
    [[nodiscard]] virtual double frameIntervalMs() const = 0;
    // The player's sound buffer time in seconds.
    [[nodiscard]] virtual double bufferSeconds() const = 0;
    // DefineSound, StartSound and StartSound2 met by the feeder, the reader at the tag body.
    virtual void handleSoundTag(uint16_t code, LmvReader& reader) = 0;
    // A damaged tag: the player is asked to shut down.
    virtual void requestShutdown() = 0;
};

// A timeline's stream sound: the head's formats, the channel while a stream plays, and the feeder
// that hands the mixer one frame of block data per call.
class StreamSound {
public:
    static constexpr uint8_t kDefaultPlaybackFormat = 11;  // 22 kHz, 16-bit, stereo

    // SoundStreamHead and SoundStreamHead2, the reader at the tag body.
    void readHead(LmvReader& reader, bool streamingLoad);
    // A SoundStreamBlock met by the timeline while no channel plays: starts the stream at the sound
    // position of currentFrame, its channel fed from source. False when the mixer refuses it (no
    // stream then).
    bool startBlock(const LmvReader& reader, int32_t currentFrame, SoundMixer& mixer, int32_t contentVersion,
                    StreamFeedSource& source);
    // The mixer wants data: one frame's block. Answers whether data was supplied.
    bool feed(StreamFeedSource& source);
    // Stops and releases the channel; the gate closes for a root timeline.
    void stop(SoundMixer& mixer, bool rootTimeline);
    // The sound position of a frame of the timeline, in 44.1 kHz samples.
    [[nodiscard]] int64_t framePosition(int32_t frame) const;

    [[nodiscard]] const SoundDefinition& stream() const { return stream_; }
    [[nodiscard]] uint8_t playbackFormat() const { return playbackFormat_; }
    [[nodiscard]] const std::shared_ptr<SoundChannel>& channel() const { return channel_; }
    [[nodiscard]] int32_t framesFed() const { return framesFed_; }
    [[nodiscard]] int32_t feedPosition() const { return feedPosition_; }
    [[nodiscard]] bool ended() const { return ended_; }
    [[nodiscard]] bool gate() const { return gate_; }
    [[nodiscard]] uint16_t samplesPerFrame() const { return samplesPerFrame_; }

    // Timeline flags the MP3 synchronisation keeps.
    bool resyncStream = false;
    bool streamBehind = false;

private:
    void takeBlock(LmvReader& reader);

    SoundDefinition stream_;
    std::shared_ptr<SoundChannel> channel_;
    uint8_t playbackFormat_ = kDefaultPlaybackFormat;
    uint16_t samplesPerFrame_ = 0;
    uint16_t positionSamplesPerFrame_ = 0;
    int16_t latencySeek_ = 0;
    int32_t framesFed_ = 0;
    int32_t feedPosition_ = 0;
    bool gate_ = false;
    bool ended_ = false;
};

}  // namespace lumio
