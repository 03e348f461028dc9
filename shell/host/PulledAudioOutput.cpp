#include "shell/host/PulledAudioOutput.h"

#include <algorithm>
#include <cstring>

namespace host {

PulledAudioQueue::~PulledAudioQueue() {
    if (owner_ != nullptr) owner_->forget(*this);
    std::unique_lock lock(mutex_);
    running_ = false;
    waiting_.clear();
    callbackDone_.wait(lock, [&] { return !inCallback_ || callbackThread_ == std::this_thread::get_id(); });
}

platform::AudioQueueBuffer* PulledAudioQueue::allocateBuffer(uint32_t capacity) {
    std::lock_guard lock(mutex_);
    return buffers_.allocate(capacity);
}

bool PulledAudioQueue::enqueueBuffer(platform::AudioQueueBuffer& buffer) {
    if (buffer.byteSize > buffer.capacity) return false;
    std::lock_guard lock(mutex_);
    waiting_.push_back(&buffer);
    return true;
}

bool PulledAudioQueue::start() {
    std::lock_guard lock(mutex_);
    running_ = true;
    return true;
}

void PulledAudioQueue::stop() {
    std::lock_guard lock(mutex_);
    running_ = false;
    waiting_.clear();
    headBytesPlayed_ = 0;
}

bool PulledAudioQueue::isRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void PulledAudioQueue::playInto(std::span<int16_t> samples) {
    std::unique_lock lock(mutex_);
    size_t filled = 0;
    while (running_ && filled < samples.size() && !waiting_.empty()) {
        platform::AudioQueueBuffer* buffer = waiting_.front();
        const uint32_t playable = buffer->byteSize & ~1u;
        const size_t count = std::min<size_t>((playable - headBytesPlayed_) / 2, samples.size() - filled);
        const auto* source = reinterpret_cast<const int16_t*>(buffer->data + headBytesPlayed_);
        for (size_t i = 0; i < count; ++i) {
            samples[filled + i] = static_cast<int16_t>(std::clamp(int32_t{samples[filled + i]} + source[i], -32768, 32767));
        }
        filled += count;
        headBytesPlayed_ += static_cast<uint32_t>(count * 2);
        if (headBytesPlayed_ < playable) break;
        // The buffer is played: the callback refills it, without the queue's lock (it enqueues).
        headBytesPlayed_ = 0;
        waiting_.pop_front();
        inCallback_ = true;
        callbackThread_ = std::this_thread::get_id();
        lock.unlock();
        refill_(*buffer);
        lock.lock();
        inCallback_ = false;
        callbackDone_.notify_all();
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
