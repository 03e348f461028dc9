#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "media/codecs/SoundDecompressor.h"
#include "media/sound/SoundXform.h"

namespace lumio::media {

class ScriptChannelLink;
class SoundMix;
class SoundPlayer;
struct SoundDefinition;

// One point of a sound envelope: a position in 44.1 kHz frames and the two levels, 0 to 32768.
struct EnvelopePoint {
    uint32_t pos44 = 0;
    uint16_t left = 0;
    uint16_t right = 0;
};

// What a stream's feeder gave when the channel ran out of data: the next block (the decompressor is
// attached to it), a frame without a block (a frame of silence), nothing yet, or the stream's end.
enum class StreamFeed { Block, EmptyFrame, Waiting, Ended };

// One playing sound, held in the mixer's list while it plays. Its starter fills in the source, the
// mixer owns its progress: the mixing pass decodes and advances it, the device's notices that buffers
// were heard move its play position, and a reap takes it out once stopped.
class CSoundChannel {
public:
    static constexpr int32_t kMaxEnvelopePoints = 8;
    static constexpr int32_t kNoOutPoint = 2147483647;
    // Sync flags: do not start while the definition plays; stop the definition instead of playing.
    static constexpr uint32_t kSyncNoMultiple = 1;
    static constexpr uint32_t kSyncStop = 2;

    explicit CSoundChannel(SoundPlayer* player);
    ~CSoundChannel();
    CSoundChannel(const CSoundChannel&) = delete;
    CSoundChannel& operator=(const CSoundChannel&) = delete;

    // Marks the channel to leave the mixer and reaps it there.
    void stop();
    void setTransform(const SoundXform& xform) { transform = xform; }
    // A buffer with this channel's frames was heard at playedAtMs.
    void bufferPlayed(int32_t bufferIndex, int32_t playedAt);
    // The script position: frames heard since the in point, in ms.
    [[nodiscard]] double positionMs() const { return (playedSamples + inPoint) / 44.1; }

    SoundPlayer* player = nullptr;
    SoundMix* mixer = nullptr;
    bool stopRequested = false;
    SoundDefinition* definition = nullptr;
    int32_t envelopeCount = 0;
    std::array<EnvelopePoint, kMaxEnvelopePoints> envelope{};
    uint32_t syncFlags = 0;
    // Plays left, the current one included; 0 and 1 both mean one play.
    int32_t loopsLeft = 0;
    // In and out points in 44.1 kHz frames.
    int32_t inPoint = 0;
    int32_t outPoint = kNoOutPoint;
    // Per output buffer: frames of this channel mixed into it and not heard yet.
    std::array<int32_t, 8> bufferSamples{};
    int32_t playedSamples = 0;
    int32_t lastBufferSamples = 0;
    int32_t playedAtMs = 0;
    bool fadeIn = true;
    int32_t priority = 0;
    int32_t envelopeClock = 0;
    // Next frame to decode and the frame at which this play ends, at the definition's rate.
    int32_t position = 0;
    int32_t endPosition = 0;
    bool havePrevFrame = false;
    std::array<uint8_t, 4> prevFrame{};
    std::unique_ptr<SoundDecompressor> decompressor;
    ScriptChannelLink* scriptChannel = nullptr;
    std::optional<SoundXform> transform;
    // Added before its data was ready: started by the frame poll.
    bool deferredStart = false;
    // A timeline's stream: asked for the next block whenever the channel has played what it has
    // (called while mixing, with the mixer's lock held). Ended once it reported the end.
    std::function<StreamFeed(CSoundChannel&)> feedStream;
    bool streamEnded = false;
    bool peakRequested = false;
    int32_t leftPeak = 0;
    int32_t rightPeak = 0;
    bool completed = false;
};

}  // namespace lumio::media
