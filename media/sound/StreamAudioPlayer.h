#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "media/codecs/SoundDecompressor.h"
#include "media/codecs/SoundDefinition.h"
#include "media/codecs/StreamMessage.h"
#include "media/codecs/TimeStretcher.h"
#include "media/sound/BufferEstimator.h"
#include "media/sound/SoundXform.h"
#include "media/sound/VoiceTranscoder.h"
#include "platform/system/AudioPacket.h"
#include "platform/system/AudioQueueOutput.h"
#include "platform/system/PlatformCriticalSection.h"
#include "platform/system/QueueOutputChannel.h"
#include "platform/system/SpeakerOutput.h"

struct JitterBuffer_;

namespace lumio::media {

// Plays the audio messages of one network stream (first payload byte the sound header, the rest the
// coded data) on the platform's queue output. Speech (G.711 and Speex, or any format in voice mode)
// goes through a jitter buffer that the output drains as it plays; other formats are decoded a block
// at a time and queued. The output tells what it holds until heard (the buffered time and the time
// heard, currentTime, follow it); mono shaped by a panning transform plays in stereo. The player
// estimates the buffer the network's jitter needs, starts the output once that much is queued, plays
// faster (without a change of pitch) while the queue runs long, and drops media when it has
// piled up to the estimator's maximum. For an output that plays no speech codec, speech is turned
// into PCM as it arrives and plays as PCM.
//
// Threads: playMessage runs on the thread that delivers the stream's messages, the output's pulls on
// the audio thread. blockLock_ guards the decoding side, jitterLock_ the jitter buffer and the speech
// decoder, formatLock_ (innermost) the counters, the flags and the free blocks. The output's own lock
// comes after blockLock_ and before the other two (its pulls hold it), so its counts are read with
// neither of those held. The output is the plain queue output, or the voice-processing output while
// the enhanced microphone is in use; each packet it is done with comes back through bufferPlayed, which
// keeps the speaker's count of queued samples, its play position and whether it has run dry (speech
// never does: the jitter buffer covers its gaps).
// stop, isPlaying, bufferedMs and currentTime run on the message thread too:
// stop and the start of an output replace the output there, and the three read it unguarded.
class StreamAudioPlayer final : public platform::QueueOutputChannel, public platform::AudioPacketPool {
public:
    static constexpr uint8_t kInitialHeader = 0x52;
    static constexpr int32_t kInitialFrameSamples = 256;
    // Room a decoded block keeps beyond its frame for the catch-up stretcher's output.
    static constexpr int32_t kBlockSlackBytes = 2960;
    // The catch-up factor while the queue runs long: speed 4/3.
    static constexpr int32_t kCatchUpFactor = 4;
    static constexpr int32_t kInitialJitterSpanMs = 40;
    // Missing speech packets concealed in a row before the output gets silence.
    static constexpr int32_t kMaxConcealed = 5;
    // The speech codecs' frames a packet and rate in kHz, for the samples-per-frame rule.
    static constexpr int32_t kVoiceUnits = 2;
    static constexpr int32_t kVoiceRateKHz = 16;
    // Messages of this stream id end with their own sound transform: its five 32-bit words in the
    // host's order (volume, left to left, right to left, left to right, right to right).
    static constexpr int32_t kTransformTrailerStream = 0xFFFFFF;
    static constexpr size_t kTransformTrailerBytes = 5 * sizeof(int32_t);

    StreamAudioPlayer(platform::HostAudioOutput& host, platform::AudioSession& session);
    ~StreamAudioPlayer();
    StreamAudioPlayer(const StreamAudioPlayer&) = delete;
    StreamAudioPlayer& operator=(const StreamAudioPlayer&) = delete;

    // Plays or drops one message, shaped by the transform of whatever shows the stream (the
    // timeline's or the display objects above it; null for none: then the message's own trailer,
    // if it has one) and the player's global transform; answers its duration in milliseconds.
    int32_t playMessage(StreamMessage message, const SoundXform* transform = nullptr);
    // The player's global sound transform, applied after each message's own.
    void setGlobalTransform(const SoundXform& transform);
    // Drops the output with its queued blocks, the decoder and the catch-up stretcher; with flush the
    // format and the jitter buffer start over too.
    void stop(bool flush);

    // Not waiting for a start, and audio queued.
    [[nodiscard]] bool isPlaying() const;
    // The rate the current format plays at.
    [[nodiscard]] uint32_t outputRate() const;
    // The current format is speech: G.711, Speex, or anything in voice mode.
    [[nodiscard]] bool isVoice() const;
    // The stream asks for voice handling of every format.
    void setVoiceMode(bool voiceMode);
    // Whether the output takes the speech codecs (the player decodes them as the output pulls); an
    // output that does not gets every speech message turned into PCM first, which then plays as PCM.
    void setNativeVoice(bool nativeVoice);
    // Whether the next output made is the voice-processing one (the enhanced microphone is in use) or
    // the plain queue output; the output in use stays until it is dropped (stop drops it).
    void setVoiceProcessingOutput(bool voiceProcessing) { voiceProcessingOutput_ = voiceProcessing; }
    // The output in use is the voice-processing one.
    [[nodiscard]] bool playsThroughVoiceProcessing() const;

    // What the output is done with: the samples handed to it and not yet played, the stream time of
    // the last packet played (0 once it ran dry), the clock's time then, and whether it has run dry.
    [[nodiscard]] int32_t queuedSamples() const;
    [[nodiscard]] int32_t playPosition() const;
    [[nodiscard]] int32_t playedAt() const;
    [[nodiscard]] bool starved() const;

    // The decoded audio the output still holds: queued, and copied to the host but not yet heard.
    [[nodiscard]] int32_t bufferedMs() const;
    // The stream time heard now, in milliseconds: the time of the oldest block the output holds plus
    // the part of it played (speech: the time of the first message since the output started plus the
    // clock's time since then, standing while the output has run dry); while the output waits to
    // start, the last time answered.
    [[nodiscard]] int32_t currentTime();
    [[nodiscard]] int32_t skipMs() const;
    [[nodiscard]] bool priming() const;
    [[nodiscard]] uint8_t header() const;
    [[nodiscard]] int32_t frameSamples() const;
    // The jitter buffer's delay step, and how often the jitter buffer was made.
    [[nodiscard]] int32_t jitterStep() const;
    [[nodiscard]] int32_t jitterBuffersMade() const;
    [[nodiscard]] uint32_t estimate() const;
    // The estimator, for the stream's own use of the lateness it has seen.
    [[nodiscard]] const BufferEstimator& estimator() const { return estimator_; }

    // The output's side.
    [[nodiscard]] uint32_t formatWord() const override;
    [[nodiscard]] uint32_t sampleRate() const override { return outputRate(); }
    [[nodiscard]] platform::AudioPacket* takePacket(int32_t capacity) override;
    [[nodiscard]] int32_t fillPacket(platform::AudioPacket& packet) override;
    void returnPacket(platform::AudioPacket* packet) override;
    [[nodiscard]] bool isPullMode() const override { return isVoice(); }
    void bufferPlayed(platform::AudioPacket& packet) override;

    // The samples a message holds: header byte and payload bytes after it (the rule of
    // SoundDefinition::streamBlockSamples with two speech frames a packet at 16 kHz).
    [[nodiscard]] static int32_t frameSamplesFor(uint8_t header, int32_t payloadLength, int32_t previous);
    [[nodiscard]] static uint32_t outputRateFor(uint8_t header);

private:
    [[nodiscard]] static bool isSpeechCode(uint32_t code);
    // The layout the decoders give (mono or stereo, 8 or 16 bits); the output's may be stereo for mono.
    [[nodiscard]] uint32_t decodedFormatWord() const;
    [[nodiscard]] int32_t bytesPerFrame() const;
    [[nodiscard]] int32_t durationMs(int32_t frames) const;
    [[nodiscard]] int64_t heldFrames() const;
    [[nodiscard]] int32_t bufferedMsOf(int64_t heldBytes) const;
    // The decoded audio that covers the network's jitter (the estimate primes and bounds it).
    [[nodiscard]] int32_t coverMs() const;
    // Drops the held blocks the output has played whole, given the bytes it still holds; formatLock_ held.
    void forgetHeardBlocks(int64_t heldBytes);
    // The output waits for audio again (and the next start notes its stream time).
    void restartPriming();
    // A new header: everything starts over in the new format.
    void changeFormat(uint8_t header);
    void makeJitterBuffer(int32_t step);
    void destroyJitterBuffer();
    // Gives up the output, and the record of the blocks it held.
    void dropOutput();
    // Starts the output, a new one in place of one that stopped on its own.
    void startOutput();
    // A new output of the current kind.
    [[nodiscard]] std::unique_ptr<platform::SpeakerOutput> makeOutput();
    // Samples handed to the output: queued or pulled.
    void noteHandedOver(platform::AudioPacket& packet, int32_t frames, int32_t timestampMs);
    // Decodes the attached message a block at a time onto the output; answers the frames queued.
    int32_t decodeMessage();
    [[nodiscard]] int32_t decodeBlock();
    void putVoice(const StreamMessage& message);
    // The output wants speech: frames from the jitter buffer decoded, or concealed; while the jitter
    // buffer holds no packet, nothing, but once the talk spurt is over what the decoder held back.
    // timestampMs: the stream time of the first frame.
    [[nodiscard]] int32_t decodeVoice(platform::AudioPacket& packet, int32_t& timestampMs);
    [[nodiscard]] int32_t concealVoice(int16_t* destination, int32_t frames, int32_t frameBytes);
    // Spreads count decoded speech frames to the output's layout and applies the stream's transform.
    void shapeVoice(int16_t* frames, int32_t count);
    // The speech packets the jitter buffer holds for now or later; jitterLock_ held.
    [[nodiscard]] int32_t voicePacketsWaiting() const;
    // Whether a speech packet of that time starts a new talk spurt; jitterLock_ held.
    [[nodiscard]] bool startsTalkSpurt(int32_t timestampMs) const;
    [[nodiscard]] platform::AudioPacket* takeBlock(int32_t capacity);
    void releaseFreeBlocks();

    platform::HostAudioOutput& host_;
    platform::AudioSession& session_;
    mutable platform::PlatformCriticalSection formatLock_;
    platform::PlatformCriticalSection blockLock_;
    mutable platform::PlatformCriticalSection jitterLock_;

    // Guarded by formatLock_.
    bool starting_ = true;
    bool priming_ = true;
    int32_t skipMs_ = 0;
    platform::AudioPacket* freeBlocks_ = nullptr;
    // currentTime's record: the stream time of the first message queued while starting, the time at
    // the last start (or the end of a stall) and the clock then, and the last time answered.
    bool startTimeNoted_ = false;
    int32_t startTimestampMs_ = 0;
    bool startKnown_ = false;
    int64_t baseTimeMs_ = 0;
    int64_t startClockMs_ = 0;
    int32_t lastTimeMs_ = 0;
    // The decoded blocks the output holds, oldest first, with the stream time each starts at and
    // lasts in the source (a block played faster is shorter than that), and all their bytes.
    struct HeldBlock {
        double timestampMs;
        double sourceMs;
        int64_t bytes;
    };
    std::deque<HeldBlock> heldBlocks_;
    int64_t heldBlockBytes_ = 0;
    // The output's side of the speaker.
    int32_t queuedSamples_ = 0;
    bool starved_ = false;
    int32_t playPositionMs_ = 0;
    int32_t playedAtMs_ = 0;

    bool active_ = true;
    bool nativeVoice_ = true;
    VoiceTranscoder transcoder_;
    // Read by the output's pulls too.
    std::atomic<bool> voiceMode_ = false;
    // The output plays decoded mono in stereo (a transform pans it); until the format changes.
    std::atomic<bool> stereoOut_ = false;
    BufferEstimator estimator_;
    // The current format (header byte and samples a frame) and the message being decoded.
    SoundDefinition format_;
    bool decoderFresh_ = true;
    // The stream time of the next block queued, and the source time it covers so far.
    double nextBlockMs_ = 0;
    double pendingSourceMs_ = 0;
    std::unique_ptr<SoundDecompressor> decoder_;
    std::atomic<bool> voiceProcessingOutput_ = false;
    std::unique_ptr<platform::SpeakerOutput> output_;
    // Read on other threads too (playsThroughVoiceProcessing).
    std::atomic<bool> outputIsVoiceProcessing_ = false;
    // output_ was started (so one that is not running stopped on its own).
    bool outputStarted_ = false;
    StreamStretcher catchUp_;
    bool catchUpMade_ = false;
    SoundXform globalTransform_;
    // The transform of the message being decoded (its own after the global one).
    SoundXform blockTransform_;
    std::vector<int16_t> decoded_;
    std::vector<int16_t> stretched_;

    // Guarded by jitterLock_.
    JitterBuffer_* jitterBuffer_ = nullptr;
    int32_t jitterStep_ = 0;
    int32_t jitterBuffersMade_ = 0;
    int32_t jitterSpanMs_ = kInitialJitterSpanMs;
    int32_t concealedInRow_ = 0;
    // A pause message ended the talk spurt.
    bool spurtEnded_ = false;
    // The stream time of the next speech frame pulled.
    int32_t voiceClockMs_ = 0;
    // When a pull last gave speech frames (the timer's milliseconds).
    int64_t lastVoiceAtMs_ = 0;
    // The transform of the latest speech message, applied as the output takes its frames.
    SoundXform voiceTransform_;
    SoundDefinition voicePacket_;
    std::vector<uint8_t> voiceData_;
};

}  // namespace lumio::media
