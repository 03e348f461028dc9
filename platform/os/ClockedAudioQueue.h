#pragma once

#include "platform/os/AudioSink.h"
#include "platform/os/BufferedAudioQueue.h"

#include <memory>

namespace platform {

class ClockedAudioOutput;

// A host audio queue played by a clock of its owner: each advance plays that many frames of the buffers
// waiting, hands every finished buffer to the sink and then to the refill callback. Time that passes with
// nothing waiting plays nothing.
class ClockedAudioQueue final : public BufferedAudioQueue {
public:
    // The owner, when given, is told when the queue goes.
    ClockedAudioQueue(const AudioStreamFormat& format, RefillCallback refill, std::unique_ptr<AudioSink> sink,
                      ClockedAudioOutput* owner = nullptr);
    ~ClockedAudioQueue() override;

    // Plays the given number of frames. The refill callback runs on the calling thread.
    void advanceFrames(uint64_t frames);
    // Plays the frames of the given time, carrying the fraction of a frame to the next advance.
    void advanceMillis(uint32_t millis);

private:
    friend class ClockedAudioOutput;

    const std::unique_ptr<AudioSink> sink_;
    ClockedAudioOutput* owner_;
    // Thousandths of a frame left over by the last advanceMillis.
    uint64_t frameRemainder_ = 0;
};

}  // namespace platform
