#include "platform/os/ClockedAudioOutput.h"

#include <algorithm>
#include <mutex>

namespace platform {

ClockedAudioOutput::ClockedAudioOutput(AudioSinkFactory sinkFactory) : sinkFactory_(std::move(sinkFactory)) {}

ClockedAudioOutput::~ClockedAudioOutput() {
    // Queues that outlive their output no longer report to it.
    std::lock_guard lock(mutex_);
    for (ClockedAudioQueue* queue : queues_) queue->owner_ = nullptr;
}

std::unique_ptr<HostAudioQueue> ClockedAudioOutput::createQueue(const AudioStreamFormat& format,
                                                                HostAudioQueue::RefillCallback refill) {
    if (format.sampleRate == 0 || format.bytesPerFrame() == 0 || !refill) return nullptr;
    std::lock_guard lock(mutex_);
    std::unique_ptr<AudioSink> sink = sinkFactory_ ? sinkFactory_(format, ++queuesMade_) : nullptr;
    auto queue = std::make_unique<ClockedAudioQueue>(format, std::move(refill), std::move(sink), this);
    queues_.push_back(queue.get());
    return queue;
}

void ClockedAudioOutput::advanceMillis(uint32_t millis) {
    std::lock_guard lock(mutex_);
    // A queue that goes during the walk is taken off the list, so walk a copy and check each.
    const std::vector<ClockedAudioQueue*> walk = queues_;
    for (ClockedAudioQueue* queue : walk) {
        if (std::find(queues_.begin(), queues_.end(), queue) != queues_.end()) queue->advanceMillis(millis);
    }
}

size_t ClockedAudioOutput::liveQueues() const {
    std::lock_guard lock(mutex_);
    return queues_.size();
}

void ClockedAudioOutput::forget(ClockedAudioQueue& queue) {
    std::lock_guard lock(mutex_);
    std::erase(queues_, &queue);
}

}  // namespace platform
