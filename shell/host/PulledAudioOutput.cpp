#include "shell/host/PulledAudioOutput.h"

#include <algorithm>
#include <cstring>

namespace host {

PulledAudioQueue::~PulledAudioQueue() {
    if (owner_ != nullptr) owner_->forget(*this);
    closeQueue();
}

void PulledAudioQueue::playInto(std::span<int16_t> samples) {
    std::unique_lock lock(mutex_);
    size_t filled = 0;
    while (running_ && filled < samples.size() && !waiting_.empty()) {
        platform::AudioQueueBuffer* buffer = waiting_.front();
        const uint32_t playable = buffer->byteSize & ~1u;
        const size_t count = std::min<size_t>((playable - headPlayed_) / 2, samples.size() - filled);
        const auto* source = reinterpret_cast<const int16_t*>(buffer->data + headPlayed_);
        for (size_t i = 0; i < count; ++i) {
            samples[filled + i] = static_cast<int16_t>(std::clamp(int32_t{samples[filled + i]} + source[i], -32768, 32767));
        }
        filled += count;
        headPlayed_ += count * 2;
        if (headPlayed_ < playable) break;
        finishHead(lock);
    }
}

PulledAudioOutput::~PulledAudioOutput() {
    std::lock_guard lock(mutex_);
    for (PulledAudioQueue* queue : queues_) queue->owner_ = nullptr;
}

std::unique_ptr<platform::HostAudioQueue> PulledAudioOutput::createQueue(const platform::AudioStreamFormat& format,
                                                                         platform::HostAudioQueue::RefillCallback refill) {
    if (format.sampleRate != 44100 || format.channels != 2 || format.bitsPerChannel != 16 || !refill) return nullptr;
    std::lock_guard lock(mutex_);
    auto queue = std::make_unique<PulledAudioQueue>(*this, std::move(refill));
    queues_.push_back(queue.get());
    return queue;
}

void PulledAudioOutput::pull(std::span<uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    std::vector<int16_t> samples(bytes.size() / 2, 0);
    // A queue that goes during the walk is taken off the list, so walk a copy and check each.
    const std::vector<PulledAudioQueue*> walk = queues_;
    for (PulledAudioQueue* queue : walk) {
        if (std::find(queues_.begin(), queues_.end(), queue) != queues_.end()) queue->playInto(samples);
    }
    std::memcpy(bytes.data(), samples.data(), samples.size() * 2);
}

void PulledAudioOutput::forget(PulledAudioQueue& queue) {
    std::lock_guard lock(mutex_);
    std::erase(queues_, &queue);
}

}  // namespace host
