#pragma once

#include "platform/os/HostAudioQueue.h"

#include <functional>
#include <memory>
#include <span>

namespace platform {

// Where a clocked audio queue puts the sound it plays.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    // One played buffer, in the queue's format.
    virtual void play(std::span<const uint8_t> bytes) = 0;
};

// Makes the sink of the queueNumber-th queue (from 1) of an output; null drops the sound.
using AudioSinkFactory = std::function<std::unique_ptr<AudioSink>(const AudioStreamFormat& format, int queueNumber)>;

}  // namespace platform
