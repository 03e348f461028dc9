#include "platform/host/SdlAudioOutput.h"

#include <mutex>

#include "platform/host/SdlAudioQueue.h"

namespace host {

SdlAudioOutput::SdlAudioOutput(platform::AudioSinkFactory tapFactory) : tapFactory_(std::move(tapFactory)) {}

std::unique_ptr<platform::HostAudioQueue> SdlAudioOutput::createQueue(
    const platform::AudioStreamFormat& format, platform::HostAudioQueue::RefillCallback refill) {
    const bool playable = format.sampleRate > 0 && (format.channels == 1 || format.channels == 2) &&
                          (format.bitsPerChannel == 8 || format.bitsPerChannel == 16);
    if (!playable || !refill) return nullptr;
    std::unique_ptr<platform::AudioSink> tap;
    {
        std::lock_guard lock(mutex_);
        ++queuesMade_;
        if (tapFactory_) tap = tapFactory_(format, queuesMade_);
    }
    return std::make_unique<SdlAudioQueue>(format, std::move(refill), std::move(tap));
}

}  // namespace host
