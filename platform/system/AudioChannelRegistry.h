#pragma once

#include "platform/system/PlatformCriticalSection.h"

#include <functional>

namespace platform {

class QueueOutputChannel;

// A player's playback channels, newest first; the channel code walks it to rebuild every channel's
// output.
class AudioChannelRegistry {
public:
    void add(QueueOutputChannel& channel);
    // Nothing when the channel is not listed.
    void remove(QueueOutputChannel& channel);
    // Visits every channel under the registry's lock.
    void forEach(const std::function<void(QueueOutputChannel&)>& visit);

private:
    PlatformCriticalSection lock_;
    QueueOutputChannel* head_ = nullptr;
};

}  // namespace platform
