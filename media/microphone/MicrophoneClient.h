#pragma once

#include <cstdint>

#include "media/codecs/StreamMessage.h"

namespace lumio::media {

// What a microphone core knows of each player's instance registered with it: how much that instance
// wants the capture (its consumers and sample listeners), the activity switches to report to it and
// the audio messages its consumers take. The weights are read on the player's thread; the marks and
// the messages come from the capture thread, under the core's instance lock.
class MicrophoneClient {
public:
    // The instance's consumers (0 to 4), plus 1 while its script object listens for samples.
    [[nodiscard]] virtual int32_t captureWeight() const = 0;
    [[nodiscard]] virtual bool listensForSamples() const = 0;
    // The microphone turned silent or audible: the instance reports it at its next frame.
    virtual void markActivityPending() = 0;
    virtual void deliverAudio(const StreamMessage& message) = 0;
    // The core's device was taken from it: the instance drops its streams and is detached.
    virtual void detachFromCore() = 0;

protected:
    ~MicrophoneClient() = default;
};

}  // namespace lumio::media
