#pragma once

#include "platform/os/HostAudioQueue.h"
#include "platform/system/PlatformCriticalSection.h"
#include "platform/system/SpeakerOutput.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

struct SpeexResamplerState_;

namespace platform {
class AudioPacket;
class QueueOutputChannel;
}  // namespace platform

namespace lumio::media {

// The sound output of a speaker while the enhanced microphone is in use: the speaker's PCM converted
// to 16-bit samples at the device rate and played through a host audio queue. Speech codecs (G.711 and
// Speex), and any format of a speaker in pull mode, are pulled from the speaker as the queue plays;
// other formats play the buffers the speaker enqueues, each handed back to its pool once played. A
// paused output plays silence and leaves the queue alone; with nothing to play the output plays
// silence too (it is then stalled). The host queue starts on kBufferCount buffers of silence, the
// device's latency. Once the speaker's PCM runs out, the converter's tail is flushed with silence, so
// that all of it is heard, and the converter starts afresh with the next PCM.
//
// Threads: enqueue, stop and close run on the player's thread, the render on the host's audio thread;
// the queue of buffers and the counts of what is held are guarded by queueLock_.
class VoiceProcessingOutput final : public platform::SpeakerOutput {
public:
    static constexpr uint32_t kDefaultDeviceRate = 48000;
    // The frames of one pull from the speaker.
    static constexpr int32_t kPullFrames = 1024;
    // The host queue's buffers: kBufferCount of kBufferMillis each.
    static constexpr int kBufferCount = 4;
    static constexpr uint32_t kBufferMillis = 20;

    VoiceProcessingOutput(platform::QueueOutputChannel& speaker, platform::HostAudioOutput& host,
                          uint32_t deviceRate = kDefaultDeviceRate);
    ~VoiceProcessingOutput() override;
    VoiceProcessingOutput(const VoiceProcessingOutput&) = delete;
    VoiceProcessingOutput& operator=(const VoiceProcessingOutput&) = delete;

    // Sets up the converter and the host queue and starts playing; true at once when already open. A
    // failure releases whatever was set up, so the next open configures from the start again.
    [[nodiscard]] bool open();
    // Unpauses and hands every queued buffer back; the output keeps playing (silence).
    void stop();
    // Stops the host queue and releases the converter, the queued buffers and the pull buffer.
    void close();
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    [[nodiscard]] bool isPaused() const { return paused_; }
    [[nodiscard]] bool isOpen() const { return queue_ != nullptr; }
    // Appends a buffer of the speaker's PCM to the play queue.
    void enqueue(platform::AudioPacket* packet);

    // ---- SpeakerOutput ----------------------------------------------------------------------------
    bool start() override { return open(); }
    // Open, and its host queue plays (a queue that refused a buffer has stopped).
    [[nodiscard]] bool isRunning() const override;
    void enqueuePacket(platform::AudioPacket* packet) override { enqueue(packet); }
    // The speaker's bytes queued, being converted (and in the converter), and converted into the host
    // queue's buffers but not yet heard (from each buffer's start time), in the speaker's format.
    [[nodiscard]] int64_t heldBytes() const override;
    // The host queue plays on at its depth: the speaker's bytes not yet converted into its buffers.
    [[nodiscard]] int64_t coverBytes() const override;
    [[nodiscard]] bool stalled() const override { return stalled_.load(std::memory_order_acquire); }

    [[nodiscard]] uint32_t deviceRate() const { return deviceRate_; }
    // The format the host queue plays: the speaker's channels, 16-bit, at the device rate.
    [[nodiscard]] platform::AudioStreamFormat deviceFormat() const;
    // Speech codecs are pulled from the speaker instead of being queued.
    [[nodiscard]] static bool pullsFrom(uint32_t formatWord);

private:
    // The host queue's callback: fills a played buffer and enqueues it again.
    void refill(platform::AudioQueueBuffer& buffer);
    // Fills out with frames device frames; answers those converted from the speaker's PCM (the rest is
    // silence).
    uint32_t render(int16_t* out, uint32_t frames);
    // The next stretch of the speaker's PCM, as 16-bit samples in source_; false when there is none.
    bool nextSource();
    // Silence enough to push the converter's tail out, as source_; false when the converter holds none.
    bool flushConverter();
    // The converter's input not yet given out, in the speaker's frames.
    [[nodiscard]] int64_t converterHeldFrames() const;
    void resetConverter();
    void releaseQueued();

    platform::QueueOutputChannel& speaker_;
    platform::HostAudioOutput& host_;
    const uint32_t deviceRate_;
    // Read by the render on the audio thread.
    std::atomic<bool> paused_ = false;
    // The last render found nothing to play.
    std::atomic<bool> stalled_ = false;
    uint16_t channels_ = 1;
    bool source16Bit_ = true;
    bool pull_ = false;
    uint32_t sourceRate_ = 0;
    int32_t sourceFrameBytes_ = 2;

    mutable platform::PlatformCriticalSection queueLock_;
    platform::AudioPacket* queueHead_ = nullptr;
    platform::AudioPacket* queueTail_ = nullptr;
    // The bytes of the queued buffers, and of the speaker's PCM taken from the queue (or pulled) and
    // not yet out of the converter: in source_ or in the converter.
    int64_t queuedBytes_ = 0;
    int64_t convertingBytes_ = 0;
    // The host queue's buffers, by index, and the device frames of converted PCM each was last filled
    // with (0 for silence).
    std::array<platform::AudioQueueBuffer*, kBufferCount> buffers_{};
    std::array<uint32_t, kBufferCount> bufferFrames_{};
    platform::AudioPacket* pullBuffer_ = nullptr;

    SpeexResamplerState_* converter_ = nullptr;
    std::unique_ptr<platform::HostAudioQueue> queue_;
    // The audio thread's own: the speaker's samples not yet converted, from sourceOffset_ on (silence
    // while flushing_), and the frames the converter took and gave since it last started afresh.
    std::vector<int16_t> source_;
    size_t sourceOffset_ = 0;
    bool flushing_ = false;
    int64_t converterInFrames_ = 0;
    int64_t converterOutFrames_ = 0;
};

}  // namespace lumio::media
