#include "media/microphone/VoiceProcessingOutput.h"

#include "platform/gc/EnterFrame.h"
#include "platform/os/AudioQueueTiming.h"
#include "platform/os/Clocks.h"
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
    sourceFrameBytes_ = channels_ * (source16Bit_ ? 2 : 1);
    source_.clear();
    sourceOffset_ = 0;
    flushing_ = false;

    // The converter from the speaker's rate to the device's.
    sourceRate_ = speaker_.sampleRate();
    int error = 0;
    converter_ = sourceRate_ == 0 || deviceRate_ == 0
                     ? nullptr
                     : speex_resampler_init(channels_, sourceRate_, deviceRate_, SPEEX_RESAMPLER_QUALITY_MAX, &error);
    if (converter_ == nullptr || error != RESAMPLER_ERR_SUCCESS) {
        close();
        return false;
    }
    resetConverter();

    // In pull mode one buffer of the speaker's is filled again and again.
    if (pull_) {
        pullBuffer_ = speaker_.takePacket(kPullFrames * sourceFrameBytes_);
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
    const uint32_t frameBytes = deviceFormat().bytesPerFrame();
    const uint32_t bufferBytes = deviceRate_ * kBufferMillis / 1000 * frameBytes;
    for (int i = 0; i < kBufferCount; ++i) {
        platform::AudioQueueBuffer* buffer = queue_->allocateBuffer(bufferBytes);
        if (buffer == nullptr) {
            close();
            return false;
        }
        buffer->userIndex = static_cast<uint32_t>(i);
        {
            platform::CriticalSectionLock guard(queueLock_);
            buffers_[size_t(i)] = buffer;
        }
        // The queue starts on silence: its depth is the device's latency, and what the speaker has
        // buffered stays with the speaker to cover the gaps between its messages (each buffer played
        // is then refilled from it as the device's clock goes).
        std::memset(buffer->data, 0, buffer->capacity);
        buffer->byteSize = buffer->capacity / frameBytes * frameBytes;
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
        buffers_.fill(nullptr);
        bufferFrames_.fill(0);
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
    flushing_ = false;
    platform::CriticalSectionLock guard(queueLock_);
    convertingBytes_ = 0;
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

bool VoiceProcessingOutput::isRunning() const { return queue_ != nullptr && queue_->isRunning(); }

int64_t VoiceProcessingOutput::heldBytes() const {
    platform::CriticalSectionLock guard(queueLock_);
    const uint64_t deviceFrameBytes = deviceFormat().bytesPerFrame();
    const uint64_t now = platform::mediaMicros();
    uint64_t unheardFrames = 0;
    for (size_t i = 0; i < buffers_.size(); ++i) {
        if (buffers_[i] == nullptr || bufferFrames_[i] == 0) continue;
        unheardFrames += platform::unheardBytes(*buffers_[i], bufferFrames_[i] * deviceFrameBytes,
                                                uint64_t{deviceRate_} * deviceFrameBytes, now) /
                         deviceFrameBytes;
    }
    // The device's frames in the speaker's, rounded up: a part of a frame not heard is still held.
    const uint64_t unheardSourceFrames = (unheardFrames * sourceRate_ + deviceRate_ - 1) / deviceRate_;
    return queuedBytes_ + convertingBytes_ + static_cast<int64_t>(unheardSourceFrames) * sourceFrameBytes_;
}

int64_t VoiceProcessingOutput::coverBytes() const {
    platform::CriticalSectionLock guard(queueLock_);
    return queuedBytes_ + convertingBytes_;
}

void VoiceProcessingOutput::refill(platform::AudioQueueBuffer& buffer) {
    const uint32_t frameBytes = deviceFormat().bytesPerFrame();
    const uint32_t frames = buffer.capacity / frameBytes;
    buffer.byteSize = frames * frameBytes;
    // Buffers handed back to the speaker's pool free engine memory, so the render runs inside the heap;
    // a refused entry plays silence.
    uint32_t converted = 0;
    if (!pelgc::runInsideHeap([this, &buffer, frames, &converted] {
            converted = render(reinterpret_cast<int16_t*>(buffer.data), frames);
        })) {
        std::memset(buffer.data, 0, buffer.byteSize);
    }
    // What the buffer holds and what is left to convert change together, and the buffer is enqueued
    // under the lock too, which guards the start time the queue sets in it; a queue that refuses it is
    // stopped.
    platform::CriticalSectionLock guard(queueLock_);
    const size_t index = buffer.userIndex % kBufferCount;
    bufferFrames_[index] = converted;
    // While flushing, the silence left to push through stands for the tail still in the converter.
    const auto sourceFramesLeft = static_cast<int64_t>((source_.size() - sourceOffset_) / channels_);
    convertingBytes_ = (flushing_ ? sourceFramesLeft : sourceFramesLeft + converterHeldFrames()) * sourceFrameBytes_;
    if (queue_ != nullptr && !queue_->enqueueBuffer(buffer)) {
        bufferFrames_[index] = 0;
        queue_->stop();
    }
}

// Runs inside the heap, so it keeps nothing with a destructor on its frame.
uint32_t VoiceProcessingOutput::render(int16_t* out, uint32_t frames) {
    const uint32_t total = frames * channels_;
    if (paused_) {
        std::fill_n(out, total, int16_t{0});
        stalled_ = true;
        return 0;
    }
    uint32_t produced = 0;
    while (produced < frames) {
        if (sourceOffset_ >= source_.size()) {
            // A flush used up: the converter starts afresh on the next PCM.
            if (flushing_) resetConverter();
            if (!nextSource() && !flushConverter()) break;
        }
        auto inFrames = static_cast<spx_uint32_t>((source_.size() - sourceOffset_) / channels_);
        auto outFrames = static_cast<spx_uint32_t>(frames - produced);
        speex_resampler_process_interleaved_int(converter_, source_.data() + sourceOffset_, &inFrames,
                                                out + size_t{produced} * channels_, &outFrames);
        sourceOffset_ += size_t{inFrames} * channels_;
        converterInFrames_ += inFrames;
        converterOutFrames_ += outFrames;
        produced += outFrames;
        if (inFrames == 0 && outFrames == 0) break;
    }
    std::fill(out + size_t{produced} * channels_, out + total, int16_t{0});
    stalled_ = produced == 0;
    return produced;
}

int64_t VoiceProcessingOutput::converterHeldFrames() const {
    // The device frames given out, in the speaker's frames (rounded up), against those taken in.
    const int64_t given = (converterOutFrames_ * sourceRate_ + deviceRate_ - 1) / deviceRate_;
    return std::max<int64_t>(converterInFrames_ - given, 0);
}

bool VoiceProcessingOutput::flushConverter() {
    const int64_t held = converterHeldFrames();
    if (held <= 0) return false;
    source_.assign(static_cast<size_t>(held) * channels_, int16_t{0});
    sourceOffset_ = 0;
    flushing_ = true;
    return true;
}

void VoiceProcessingOutput::resetConverter() {
    // Its start-up delay skipped, so that its first output is the first input's.
    speex_resampler_reset_mem(converter_);
    speex_resampler_skip_zeros(converter_);
    converterInFrames_ = 0;
    converterOutFrames_ = 0;
    flushing_ = false;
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
            // Taken from the queue, still held: converted from here on.
            queuedBytes_ -= packet->size();
            convertingBytes_ += packet->size();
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
    if (packet == pullBuffer_) {
        queueLock_.enter();
        convertingBytes_ += bytes;
        queueLock_.leave();
        pullBuffer_->setSize(bytes);
        speaker_.bufferPlayed(*pullBuffer_);
        pullBuffer_->setSize(0);
    } else {
        packet->release();
    }
    return true;
}

}  // namespace lumio::media
