#pragma once

#include "platform/os/AudioSink.h"
#include "platform/os/ClockedAudioQueue.h"
#include "platform/os/HostAudioQueue.h"

#include <mutex>
#include <vector>

namespace platform {

// The headless host's audio output: its queues play when the host's clock advances, into sinks made by
// the factory (a WAV file each, or nothing when the factory is empty or makes no sink).
class ClockedAudioOutput final : public HostAudioOutput {
public:
    explicit ClockedAudioOutput(AudioSinkFactory sinkFactory = {});
    ~ClockedAudioOutput() override;

    [[nodiscard]] std::unique_ptr<HostAudioQueue> createQueue(const AudioStreamFormat& format,
                                                              HostAudioQueue::RefillCallback refill) override;

    // Plays the given time on every queue, in the order they were made.
    void advanceMillis(uint32_t millis);

    [[nodiscard]] size_t liveQueues() const;

private:
    friend class ClockedAudioQueue;
    void forget(ClockedAudioQueue& queue);

    AudioSinkFactory sinkFactory_;
    mutable std::recursive_mutex mutex_;
    std::vector<ClockedAudioQueue*> queues_;
    int queuesMade_ = 0;
};

}  // namespace platform
