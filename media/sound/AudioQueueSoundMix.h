#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "media/sound/SoundMix.h"
#include "platform/os/AudioSession.h"
#include "platform/os/HostAudioQueue.h"

namespace lumio::media {

// The output device: the mixer's buffers played through one host audio queue at 44.1 kHz, 16-bit,
// stereo. Two mixer buffers circulate; each played buffer comes back on the queue's thread and is
// refilled by the mixer under its lock. The queue is made and destroyed without that lock (see the
// lock order in SoundMix.h). While the application is inactive up to eight are queued, so
// that the queue holds about 186 ms while the frame loop may stand still. Each queued buffer is heard
// at the start time the queue reports; the queue's volume read at the first open is set again on every
// later queue.
class AudioQueueSoundMix final : public SoundMix {
public:
    static constexpr uint32_t kQueueBufferBytes = 4096;
    // Tags of free queue buffers: full size, and the short priming size of the first start.
    static constexpr int32_t kFreeFull = -1;
    static constexpr int32_t kFreePriming = -2;
    static constexpr uint32_t kPrimingBytes = 128;

    // A new mixer over the host's output, initialised.
    [[nodiscard]] static std::unique_ptr<AudioQueueSoundMix> create(platform::HostAudioOutput& host,
                                                                    platform::AudioSession& session);
    ~AudioQueueSoundMix() override;

    // The application goes inactive or comes back.
    void applicationWillResignActive();
    void applicationDidBecomeActive() { resignedActive_ = false; }
    // The session's report: an interruption that ends restarts a running queue.
    void interruption(bool began);

protected:
    void queryFormat(uint32_t& format, int32_t& bufferCount, int32_t& bufferBytes) override;
    [[nodiscard]] bool openDevice() override;
    void closeDevice() override;
    [[nodiscard]] bool isDeviceOpen() const override { return queue_ != nullptr; }
    void submit(MixSlot& slot) override;
    void applyPlaybackMode() override;
    void setSpeakerphone(bool on) override;

private:
    AudioQueueSoundMix(platform::HostAudioOutput& host, platform::AudioSession& session);
    // The queue's callback: the played buffer's mixer index is filled again.
    void bufferPlayed(platform::AudioQueueBuffer& buffer);

    platform::HostAudioOutput& host_;
    platform::AudioSession& session_;
    // Set and cleared under the device lock and the mixer's lock, so either lock keeps it; the
    // buffers and tags under the mixer's.
    std::unique_ptr<platform::HostAudioQueue> queue_;
    std::array<platform::AudioQueueBuffer*, kMaxBuffers> queueBuffers_{};
    // Per queue buffer: a free tag, or the mixer index whose data it holds.
    std::array<int32_t, kMaxBuffers> tags_{};
    int32_t openError_ = 0;
    // The queue volume to restore; negative until the first open reads it.
    float volume_ = -1.0f;
    bool started_ = false;
    bool listenerAdded_ = false;
    platform::AudioSession::ListenerId listenerId_ = 0;
    std::atomic<bool> resignedActive_ = false;
};

}  // namespace lumio::media
