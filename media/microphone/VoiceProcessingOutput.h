#pragma once

#include "platform/os/HostAudioQueue.h"
#include "platform/system/PlatformCriticalSection.h"
#include "platform/system/SpeakerOutput.h"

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
// device's latency.
//
// Threads: enqueue, stop and close run on the player's thread, the render on the host's audio thread;
// the queue of buffers is guarded by queueLock_.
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
    [[nodiscard]] bool isRunning() const override { return isOpen(); }
    void enqueuePacket(platform::AudioPacket* packet) override { enqueue(packet); }
    // The queued bytes and those of the buffer being converted not yet converted; what the host queue
    // holds of them already converted is not counted.
    [[nodiscard]] int64_t heldBytes() const override;
    [[nodiscard]] bool stalled() const override { return stalled_.load(std::memory_order_acquire); }

    [[nodiscard]] uint32_t deviceRate() const { return deviceRate_; }
    // The format the host queue plays: the speaker's channels, 16-bit, at the device rate.
    [[nodiscard]] platform::AudioStreamFormat deviceFormat() const;
    // Speech codecs are pulled from the speaker instead of being queued.
    [[nodiscard]] static bool pullsFrom(uint32_t formatWord);

private:
    // The host queue's callback: fills a played buffer and enqueues it again.
    void refill(platform::AudioQueueBuffer& buffer);
    void render(int16_t* out, uint32_t frames);
    // The next stretch of the speaker's PCM, as 16-bit samples in source_; false when there is none.
    bool nextSource();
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

    platform::PlatformCriticalSection queueLock_;
    platform::AudioPacket* queueHead_ = nullptr;
    platform::AudioPacket* queueTail_ = nullptr;
    // The bytes of the queued buffers, and of the speaker's bytes in source_ not yet converted.
    std::atomic<int64_t> queuedBytes_ = 0;
    std::atomic<int64_t> sourceBytesLeft_ = 0;
    platform::AudioPacket* pullBuffer_ = nullptr;

    SpeexResamplerState_* converter_ = nullptr;
    std::unique_ptr<platform::HostAudioQueue> queue_;
    // The speaker's samples not yet converted (the audio thread's own), from sourceOffset_ on.
    std::vector<int16_t> source_;
    size_t sourceOffset_ = 0;
};

}  // namespace lumio::media
