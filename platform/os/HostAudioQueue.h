#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Interleaved, packed, signed-integer linear PCM (8-bit samples are signed too).
struct AudioStreamFormat {
    uint32_t sampleRate = 0;
    uint16_t channels = 0;
    uint16_t bitsPerChannel = 0;
    [[nodiscard]] uint32_t bytesPerFrame() const { return channels * bitsPerChannel / 8u; }
};

// One buffer of a host audio queue; it belongs to its queue and goes with it.
struct AudioQueueBuffer {
    uint8_t* data = nullptr;
    uint32_t capacity = 0;
    // The bytes to play, set before the buffer is enqueued.
    uint32_t byteSize = 0;
    // The owner's number for the buffer.
    uint32_t userIndex = 0;
    // Set by the queue when it takes the buffer: the media clock's time (platform::mediaMicros) at which
    // the buffer's first frame is heard; 0 when the queue cannot tell.
    uint64_t startMicros = 0;
};

// The host's audio output queue: buffers are played in the order they are enqueued, and each played
// buffer is handed to the refill callback (on the host's audio thread) to be filled and enqueued again.
// A queue plays at full volume until its volume is set.
class HostAudioQueue {
public:
    using RefillCallback = std::function<void(AudioQueueBuffer& buffer)>;

    // Destroying a queue stops it; it waits for a refill callback that runs on another thread.
    virtual ~HostAudioQueue() = default;

    // A buffer of the given capacity, null when the host cannot make one.
    [[nodiscard]] virtual AudioQueueBuffer* allocateBuffer(uint32_t capacity) = 0;
    [[nodiscard]] virtual bool enqueueBuffer(AudioQueueBuffer& buffer) = 0;
    [[nodiscard]] virtual bool start() = 0;
    // Stops at once; buffers still waiting are dropped without a callback.
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isRunning() const = 0;
    // The gain of what the queue plays, 0 to 1; a change applies from the next buffer enqueued.
    [[nodiscard]] virtual float volume() const = 0;
    virtual void setVolume(float volume) = 0;
};

// The host's audio service: makes output queues.
class HostAudioOutput {
public:
    virtual ~HostAudioOutput() = default;
    // A new queue of that format, null when the host cannot play it.
    [[nodiscard]] virtual std::unique_ptr<HostAudioQueue> createQueue(const AudioStreamFormat& format,
                                                                      HostAudioQueue::RefillCallback refill) = 0;
};

}  // namespace platform
