#pragma once

#include "platform/os/AudioQueueBufferStore.h"
#include "platform/os/AudioSink.h"
#include "platform/os/HostAudioQueue.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class ClockedAudioOutput;

// A host audio queue played by a clock of its owner: each advance plays that many frames of the buffers
// waiting, hands every finished buffer to the sink and then to the refill callback. Time that passes with
// nothing waiting plays nothing.
class ClockedAudioQueue final : public HostAudioQueue {
public:
    // The owner, when given, is told when the queue goes.
    ClockedAudioQueue(const AudioStreamFormat& format, RefillCallback refill, std::unique_ptr<AudioSink> sink,
                      ClockedAudioOutput* owner = nullptr);
    ~ClockedAudioQueue() override;

    [[nodiscard]] AudioQueueBuffer* allocateBuffer(uint32_t capacity) override;
    [[nodiscard]] bool enqueueBuffer(AudioQueueBuffer& buffer) override;
    [[nodiscard]] bool start() override;
    void stop() override;
    [[nodiscard]] bool isRunning() const override;

    // Plays the given number of frames. The refill callback runs on the calling thread.
    void advanceFrames(uint64_t frames);
    // Plays the frames of the given time, carrying the fraction of a frame to the next advance.
    void advanceMillis(uint32_t millis);

    [[nodiscard]] const AudioStreamFormat& format() const { return format_; }
    [[nodiscard]] size_t waitingBuffers() const;

private:
    friend class ClockedAudioOutput;


    const AudioStreamFormat format_;
    const RefillCallback refill_;
    const std::unique_ptr<AudioSink> sink_;
    ClockedAudioOutput* owner_;
    // Thousandths of a frame left over by the last advanceMillis.
    uint64_t frameRemainder_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable callbackDone_;
    AudioQueueBufferStore buffers_;
    std::deque<AudioQueueBuffer*> waiting_;
    // Frames of the head buffer already played.
    uint64_t headFramesPlayed_ = 0;
    bool running_ = false;
    // The thread of a refill callback in flight, so that destruction waits for it (unless it is that thread).
    std::thread::id callbackThread_{};
    bool inCallback_ = false;
};

}  // namespace platform
