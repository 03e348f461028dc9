#include "media/microphone/VoiceProcessingOutput.h"

#include "platform/gc/EnterFrame.h"
#include "platform/system/AudioPacket.h"
#include "platform/system/AudioQueueOutput.h"
#include "platform/system/CriticalSectionLock.h"
#include "platform/system/QueueOutputChannel.h"

#include <speex/speex_resampler.h>

#include <algorithm>
#include <cstring>

namespace lumio::media {

bool VoiceProcessingOutput::pullsFrom(uint32_t formatWord) {
    return platform::AudioQueueOutput::isSpeechCodec(formatWord);
}

VoiceProcessingOutput::VoiceProcessingOutput(platform::QueueOutputChannel& speaker, platform::HostAudioOutput& host,
                                             uint32_t deviceRate)
    : speaker_(speaker), host_(host), deviceRate_(deviceRate) {}

VoiceProcessingOutput::~VoiceProcessingOutput() { close(); }

platform::AudioStreamFormat VoiceProcessingOutput::deviceFormat() const {
    platform::AudioStreamFormat format;
    format.sampleRate = deviceRate_;
    format.channels = channels_;
    format.bitsPerChannel = 16;
    return format;
}

bool VoiceProcessingOutput::open() {
    if (queue_) return true;
    const uint32_t formatWord = speaker_.formatWord();
    const platform::AudioStreamFormat source =
        platform::AudioQueueOutput::streamFormatFor(formatWord, speaker_.sampleRate());
    channels_ = source.channels;
    source16Bit_ = source.bitsPerChannel == 16;
    pull_ = pullsFrom(formatWord) || speaker_.isPullMode();
    source_.clear();
    sourceOffset_ = 0;
    sourceBytesLeft_ = 0;

    // The converter from the speaker's rate to the device's, its start-up delay skipped.
    const uint32_t rate = speaker_.sampleRate();
    int error = 0;
    converter_ = rate == 0 || deviceRate_ == 0
                     ? nullptr
                     : speex_resampler_init(channels_, rate, deviceRate_, SPEEX_RESAMPLER_QUALITY_MAX, &error);
    if (converter_ == nullptr || error != RESAMPLER_ERR_SUCCESS) {
        close();
        return false;
    }
    speex_resampler_skip_zeros(converter_);

    // In pull mode one buffer of the speaker's is filled again and again.
    if (pull_) {
        const int32_t sourceFrameBytes = channels_ * (source16Bit_ ? 2 : 1);
        pullBuffer_ = speaker_.takePacket(kPullFrames * sourceFrameBytes);
        if (pullBuffer_ == nullptr) {
            close();
            return false;
        }
    }

    std::unique_ptr<platform::HostAudioQueue> queue =
        host_.createQueue(deviceFormat(), [this](platform::AudioQueueBuffer& buffer) { refill(buffer); });
    if (!queue) {
        close();
        return false;
    }
    {
        platform::CriticalSectionLock guard(queueLock_);
        queue_ = std::move(queue);
    }
    const uint32_t bufferBytes = deviceRate_ * kBufferMillis / 1000 * deviceFormat().bytesPerFrame();
    for (int i = 0; i < kBufferCount; ++i) {
        platform::AudioQueueBuffer* buffer = queue_->allocateBuffer(bufferBytes);
        if (buffer == nullptr) {
            close();
            return false;
        }
        buffer->userIndex = static_cast<uint32_t>(i);
        // The queue starts on silence: its depth is the device's latency, and what the speaker has
        // buffered stays with the speaker to cover the gaps between its messages (each buffer played
        // is then refilled from it as the device's clock goes).
        std::memset(buffer->data, 0, buffer->capacity);
        buffer->byteSize = buffer->capacity / deviceFormat().bytesPerFrame() * deviceFormat().bytesPerFrame();
        if (!queue_->enqueueBuffer(*buffer)) {
            close();
            return false;
        }
    }
    if (!queue_->start()) {
        close();
        return false;
    }
    return true;
}

void VoiceProcessingOutput::stop() {
    paused_ = false;
    platform::CriticalSectionLock guard(queueLock_);
    releaseQueued();
}

void VoiceProcessingOutput::close() {
    std::unique_ptr<platform::HostAudioQueue> disposed;
    {
        platform::CriticalSectionLock guard(queueLock_);
        if (queue_) queue_->stop();
        disposed = std::move(queue_);
    }
    // Destroyed outside the lock: the queue waits for a refill in flight, which takes the lock.
    disposed.reset();
    if (converter_ != nullptr) {
        speex_resampler_destroy(converter_);
        converter_ = nullptr;
    }
    source_.clear();
    source_.shrink_to_fit();
    sourceOffset_ = 0;
    sourceBytesLeft_ = 0;
    platform::CriticalSectionLock guard(queueLock_);
    releaseQueued();
    if (pullBuffer_ != nullptr) {
        pullBuffer_->release();
        pullBuffer_ = nullptr;
    }
}

void VoiceProcessingOutput::enqueue(platform::AudioPacket* packet) {
    packet->playNext = nullptr;
    platform::CriticalSectionLock guard(queueLock_);
    queuedBytes_ += packet->size();
    if (queueTail_ != nullptr) {
        queueTail_->playNext = packet;
    } else {
        queueHead_ = packet;
    }
    queueTail_ = packet;
}

void VoiceProcessingOutput::releaseQueued() {
    while (platform::AudioPacket* packet = queueHead_) {
        queueHead_ = packet->playNext;
        packet->playNext = nullptr;
        packet->release();
    }
    queueTail_ = nullptr;
    queuedBytes_ = 0;
}

int64_t VoiceProcessingOutput::heldBytes() const {
    return queuedBytes_.load(std::memory_order_acquire) + sourceBytesLeft_.load(std::memory_order_acquire);
}

void VoiceProcessingOutput::refill(platform::AudioQueueBuffer& buffer) {
    const uint32_t frameBytes = deviceFormat().bytesPerFrame();
    const uint32_t frames = buffer.capacity / frameBytes;
    buffer.byteSize = frames * frameBytes;
    // Buffers handed back to the speaker's pool free engine memory, so the render runs inside the heap;
    // a refused entry plays silence.
    if (!pelgc::runInsideHeap([this, &buffer, frames] { render(reinterpret_cast<int16_t*>(buffer.data), frames); })) {
        std::memset(buffer.data, 0, buffer.byteSize);
    }
    queueLock_.enter();
    platform::HostAudioQueue* queue = queue_.get();
    queueLock_.leave();
    if (queue != nullptr && !queue->enqueueBuffer(buffer)) queue->stop();
}

// Runs inside the heap, so it keeps nothing with a destructor on its frame.
void VoiceProcessingOutput::render(int16_t* out, uint32_t frames) {
    const uint32_t total = frames * channels_;
    if (paused_) {
        std::fill_n(out, total, int16_t{0});
        stalled_ = true;
        return;
    }
    const int64_t sourceFrameBytes = int64_t{channels_} * (source16Bit_ ? 2 : 1);
    uint32_t produced = 0;
    while (produced < frames) {
        if (sourceOffset_ >= source_.size() && !nextSource()) break;
        auto inFrames = static_cast<spx_uint32_t>((source_.size() - sourceOffset_) / channels_);
        auto outFrames = static_cast<spx_uint32_t>(frames - produced);
        speex_resampler_process_interleaved_int(converter_, source_.data() + sourceOffset_, &inFrames,
                                                out + size_t{produced} * channels_, &outFrames);
        sourceOffset_ += size_t{inFrames} * channels_;
        sourceBytesLeft_ -= int64_t{inFrames} * sourceFrameBytes;
        produced += outFrames;
        if (inFrames == 0 && outFrames == 0) break;
    }
    std::fill(out + size_t{produced} * channels_, out + total, int16_t{0});
    stalled_ = produced == 0;
}

bool VoiceProcessingOutput::nextSource() {
    platform::AudioPacket* packet = nullptr;
    int32_t bytes = 0;
    if (pull_) {
        // A pull that delivers nothing counts as no data.
        bytes = speaker_.fillPacket(*pullBuffer_);
        if (bytes <= 0) return false;
        packet = pullBuffer_;
    } else {
        queueLock_.enter();
        packet = queueHead_;
        if (packet != nullptr) {
            queuedBytes_ -= packet->size();
            queueHead_ = packet->playNext;
            if (queueHead_ == nullptr) queueTail_ = nullptr;
            packet->playNext = nullptr;
        }
        queueLock_.leave();
        if (packet == nullptr) return false;
        bytes = packet->size();
    }
    const uint8_t* data = packet->data();
    if (source16Bit_) {
        source_.resize(static_cast<size_t>(bytes) / 2);
        std::memcpy(source_.data(), data, source_.size() * 2);
    } else {
        // 8-bit samples are signed.
        source_.resize(static_cast<size_t>(bytes));
        for (size_t i = 0; i < source_.size(); ++i)
            source_[i] = static_cast<int16_t>(static_cast<int8_t>(data[i]) * 256);
    }
    source_.resize(source_.size() / channels_ * channels_);
    sourceOffset_ = 0;
    sourceBytesLeft_ = static_cast<int64_t>(source_.size() / channels_) * channels_ * (source16Bit_ ? 2 : 1);
    if (packet == pullBuffer_) {
        pullBuffer_->setSize(bytes);
        speaker_.bufferPlayed(*pullBuffer_);
        pullBuffer_->setSize(0);
    } else {
        packet->release();
    }
    return true;
}

}  // namespace lumio::media
