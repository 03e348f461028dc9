/*
 * Links the channels through their own registryNext fields, so listing one allocates nothing. The
 * registry does not own them: a channel must be removed before it is destroyed.
 */
#include "platform/system/AudioChannelRegistry.h"

#include <functional>

#include "platform/system/CriticalSectionLock.h"
#include "platform/system/QueueOutputChannel.h"

namespace platform {

// The channel must not be listed already: adding the head again would link it to itself.
void AudioChannelRegistry::add(QueueOutputChannel& channel) {
    CriticalSectionLock guard(lock_);
    channel.registryNext = head_;
    head_ = &channel;
}

void AudioChannelRegistry::remove(QueueOutputChannel& channel) {
    CriticalSectionLock guard(lock_);
    // The link is head_ or a predecessor's registryNext, so removing the first channel needs no
    // special case.
    for (QueueOutputChannel** link = &head_; *link; link = &(*link)->registryNext) {
        if (*link == &channel) {
            *link = channel.registryNext;
            channel.registryNext = nullptr;
            return;
        }
    }
}

void AudioChannelRegistry::forEach(const std::function<void(QueueOutputChannel&)>& visit) {
    CriticalSectionLock guard(lock_);
    // The next link is read first, so a visit may take its own channel off the list.
    for (QueueOutputChannel* channel = head_; channel;) {
        QueueOutputChannel* next = channel->registryNext;
        visit(*channel);
        channel = next;
    }
}

}  // namespace platform
