/*
 * Mixes the sound of several queues into one buffer whenever the host pulls for bytes. pull starts
 * from silence and lets each listed queue add its samples through playInto, either straight from
 * its waiting buffers or, when its format differs from the output's, through a Speex resampler.
 * The output guards its queue list with its own lock and holds it while a queue takes the queue's
 * lock, so the order is output first, then queue. Queue and output may be destroyed in either
 * order, as each unlinks itself from the other.
 */
#include "platform/host/PulledAudioOutput.h"

#include <speex/speex_resampler.h>

#include <algorithm>
#include <cstring>

namespace host {

namespace {

// The converter's quality: its best (the speaker's sound is compared with sox's rate in tests).
constexpr int kConverterQuality = SPEEX_RESAMPLER_QUALITY_MAX;

bool isOutputFormat(const platform::AudioStreamFormat& format) {
    return format.sampleRate == PulledAudioQueue::kOutputFormat.sampleRate &&
           format.channels == PulledAudioQueue::kOutputFormat.channels &&
           format.bitsPerChannel == PulledAudioQueue::kOutputFormat.bitsPerChannel;
}

}  // namespace

PulledAudioQueue::PulledAudioQueue(PulledAudioOutput& owner, const platform::AudioStreamFormat& format,
                                   RefillCallback refill)
    : BufferedAudioQueue(format, std::move(refill)), owner_(&owner) {
    if (isOutputFormat(format)) return;
    int error = 0;
    // On failure the converter stays null, which createQueue tells apart from a format that needs
    // none by checking isOutputFormat again.
    converter_ = speex_resampler_init(format.channels, format.sampleRate, kOutputFormat.sampleRate, kConverterQuality,
                                      &error);
    // Drops the zeros the resampling filter would put out before the first real sample.
    if (converter_ != nullptr) speex_resampler_skip_zeros(converter_);
}

PulledAudioQueue::~PulledAudioQueue() {
    // Leaves the output's list first, so that no later pull reaches a queue being taken apart; the
    // converter goes last, after the queue is closed.
    if (owner_ != nullptr) owner_->forget(*this);
    closeQueue();
    if (converter_ != nullptr) speex_resampler_destroy(converter_);
}

bool PulledAudioQueue::playable(const platform::AudioStreamFormat& format) {
    return format.bitsPerChannel == 16 && (format.channels == 1 || format.channels == 2) && format.sampleRate >= 4000 &&
           format.sampleRate <= 192000;
}

void PulledAudioQueue::stop() {
    BufferedAudioQueue::stop();
    std::lock_guard lock(mutex_);
    // Sound converted ahead but not yet played would otherwise be heard after a restart.
    converted_.clear();
    if (converter_ == nullptr) return;
    // Clears the filter's memory of earlier input; the leading zeros then have to be skipped anew.
    speex_resampler_reset_mem(converter_);
    speex_resampler_skip_zeros(converter_);
}

// count is in samples, not frames. Buffers are converted whole, so converted_ may end up with more
// than count, and the surplus serves the next pull.
void PulledAudioQueue::convertUntil(size_t count, std::unique_lock<std::mutex>& lock) {
    const uint32_t channels = format_.channels;
    while (running_ && converted_.size() < count && !waiting_.empty()) {
        platform::AudioQueueBuffer* buffer = waiting_.front();
        const auto* source = reinterpret_cast<const int16_t*>(buffer->data);
        // A stereo buffer of 4096 bytes holds 2048 samples, which is 1024 frames.
        spx_uint32_t inFrames = (buffer->byteSize / 2) / channels;
        // The output's frames for these input frames, with room for what the converter holds back.
        resampled_.resize((size_t(inFrames) * kOutputFormat.sampleRate / format_.sampleRate + 64) * channels);
        spx_uint32_t outFrames = static_cast<spx_uint32_t>(resampled_.size() / channels);
        // Both counts go in as limits and come back as the frames really read and written, so the
        // loop below runs to the returned outFrames.
        speex_resampler_process_interleaved_int(converter_, source, &inFrames, resampled_.data(), &outFrames);
        for (spx_uint32_t frame = 0; frame < outFrames; ++frame) {
            const int16_t left = resampled_[size_t(frame) * channels];
            converted_.push_back(left);
            // converted_ is always stereo: a mono sample goes to both sides.
            converted_.push_back(channels == 2 ? resampled_[size_t(frame) * 2 + 1] : left);
        }
        finishHead(lock);
    }
}

void PulledAudioQueue::playInto(std::span<int16_t> samples) {
    std::unique_lock lock(mutex_);
    if (converter_ != nullptr) {
        convertUntil(samples.size(), lock);
        const size_t count = std::min(samples.size(), converted_.size());
        for (size_t i = 0; i < count; ++i) {
            // Adds to what earlier queues mixed in and limits the sum: 30000 + 10000 gives 32767
            // instead of wrapping round to a negative value.
            samples[i] = static_cast<int16_t>(std::clamp(int32_t{samples[i]} + converted_.front(), -32768, 32767));
            converted_.pop_front();
        }
        return;
    }
    size_t filled = 0;
    while (running_ && filled < samples.size() && !waiting_.empty()) {
        platform::AudioQueueBuffer* buffer = waiting_.front();
        // Rounds down to whole 16-bit samples: 4097 bytes play as 4096.
        const uint32_t playable = buffer->byteSize & ~1u;
        const size_t count = std::min<size_t>((playable - headPlayed_) / 2, samples.size() - filled);
        const auto* source = reinterpret_cast<const int16_t*>(buffer->data + headPlayed_);
        for (size_t i = 0; i < count; ++i) {
            samples[filled + i] = static_cast<int16_t>(std::clamp(int32_t{samples[filled + i]} + source[i], -32768, 32767));
        }
        filled += count;
        headPlayed_ += count * 2;
        // The request was filled before the head ran out. If 1000 samples are taken from a fresh
        // 4096-byte buffer, headPlayed_ is 2000 and the next pull goes on from there.
        if (headPlayed_ < playable) break;
        finishHead(lock);
    }
}

PulledAudioOutput::~PulledAudioOutput() {
    std::lock_guard lock(mutex_);
    // Queues that outlive the output must not call forget on it.
    for (PulledAudioQueue* queue : queues_) queue->owner_ = nullptr;
}

std::unique_ptr<platform::HostAudioQueue> PulledAudioOutput::createQueue(const platform::AudioStreamFormat& format,
                                                                         platform::HostAudioQueue::RefillCallback refill) {
    if (!PulledAudioQueue::playable(format) || !refill) return nullptr;
    std::lock_guard lock(mutex_);
    auto queue = std::make_unique<PulledAudioQueue>(*this, format, std::move(refill));
    if (!isOutputFormat(format) && queue->converter_ == nullptr) return nullptr;
    // The list only borrows the queue; the caller owns it, and its destructor takes it off again.
    queues_.push_back(queue.get());
    return queue;
}

void PulledAudioOutput::pull(std::span<uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    // Starting from zeros means that queues with too little sound, or no queues at all, leave
    // silence.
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
