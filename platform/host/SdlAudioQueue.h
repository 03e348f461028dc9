#pragma once

#include "platform/os/AudioSink.h"
#include "platform/os/BufferedAudioQueue.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace host {

// A host audio queue played by an SDL audio device. The device is opened when the queue first starts, and
// SDL's audio thread pulls the sound from it: the bytes of the buffers waiting, in order, each played buffer
// handed to the tap (when there is one) and then to the refill callback, which fills it and enqueues it again
// (the callback runs on SDL's audio thread). Whatever the buffers do not cover plays as silence.
//
// The queue never takes SDL's device lock after the device has started, so the refill callback may hold
// its owner's locks while the owner stops the queue on another thread. It must not be destroyed from its own
// refill callback: destruction closes the device and so waits for the audio thread.
class SdlAudioQueue final : public platform::BufferedAudioQueue {
public:
    SdlAudioQueue(const platform::AudioStreamFormat& format, RefillCallback refill,
                  std::unique_ptr<platform::AudioSink> tap);
    ~SdlAudioQueue() override;
    SdlAudioQueue(const SdlAudioQueue&) = delete;
    SdlAudioQueue& operator=(const SdlAudioQueue&) = delete;

    // Opens and starts the device the first time; false when SDL has no audio device for the format.
    [[nodiscard]] bool start() override;

    [[nodiscard]] bool isDeviceOpen() const;

    // Frames per device period: the largest power of two up to 25 ms of sound, between 256 and 4096.
    [[nodiscard]] static uint16_t deviceFramesFor(uint32_t sampleRate);

private:
    // SDL's audio callback (on SDL's audio thread).
    static void fillDevice(void* queue, uint8_t* stream, int length);
    void fill(uint8_t* stream, size_t length);
    [[nodiscard]] bool openDevice();

    // Used on the audio thread only, until the device is closed.
    const std::unique_ptr<platform::AudioSink> tap_;

    // Guards the device's opening and closing; the audio thread never takes it.
    mutable std::mutex deviceMutex_;
    uint32_t device_ = 0;
    bool holdsAudioSubsystem_ = false;

    // Guarded by mutex_.
    uint8_t silence_ = 0;
};

}  // namespace host
