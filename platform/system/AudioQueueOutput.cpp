#include "platform/system/AudioQueueOutput.h"

#include "platform/gc/EnterFrame.h"
#include "platform/os/AudioQueueTiming.h"
#include "platform/os/Clocks.h"
#include "platform/system/AudioPacket.h"
#include "platform/system/CriticalSectionLock.h"
#include "platform/system/QueueOutputChannel.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {

namespace {

constexpr uint32_t kFormatStereo = 0x1;
constexpr uint32_t kFormat16Bit = 0x2;

}  // namespace

bool AudioQueueOutput::isSpeechCodec(uint32_t formatWord) {
    const uint32_t codec = formatWord >> 4;
    return codec == 7 || codec == 8 || codec == 11;
}

AudioStreamFormat AudioQueueOutput::streamFormatFor(uint32_t formatWord, uint32_t sampleRate) {
    AudioStreamFormat format;
    format.sampleRate = sampleRate;
    format.channels = (formatWord & kFormatStereo) ? 2 : 1;
    format.bitsPerChannel = (formatWord & kFormat16Bit) ? 16 : 8;
    return format;
}

int32_t AudioQueueOutput::bufferSizeFor(uint32_t formatWord, uint32_t sampleRate) {
    const AudioStreamFormat format = streamFormatFor(formatWord, sampleRate);
    const double bytesPerSecond = double(format.sampleRate) * format.bitsPerChannel * 0.125 * format.channels;
    return static_cast<int32_t>(isSpeechCodec(formatWord) ? bytesPerSecond / 100 * 4 : bytesPerSecond / 10);
}

std::unique_ptr<AudioQueueOutput> createQueueOutput(QueueOutputChannel& channel, HostAudioOutput& host,
                                                   AudioSession& session) {
    return std::unique_ptr<AudioQueueOutput>(new AudioQueueOutput(channel, host, session));
}

AudioQueueOutput::AudioQueueOutput(QueueOutputChannel& channel, HostAudioOutput& host, AudioSession& session)
    : channel_(channel), host_(host), session_(session) {}

AudioQueueOutput::~AudioQueueOutput() {
    shutdown();
    CriticalSectionLock guard(lock_);
    releaseWaitingPackets();
}

bool AudioQueueOutput::start() {
    if (!listenerRegistered_) {
        listenerId_ = session_.addInterruptionListener([this](bool began) { interruption(began); });
        listenerRegistered_ = true;
    }
    session_.prepare();
    if (!muted_) openQueue();
    return true;
}

void AudioQueueOutput::openQueue() {
    if (running_) return;
    // 1-2. The format of the channel and buffers of 100 ms (40 ms for the speech codecs).
    const uint32_t formatWord = channel_.formatWord();
    const AudioStreamFormat format = streamFormatFor(formatWord, channel_.sampleRate());
    bufferSize_ = bufferSizeFor(formatWord, format.sampleRate);
    if (bufferSize_ <= 0) return;
    bytesPerSecond_ = uint64_t{format.sampleRate} * format.bytesPerFrame();
    // 3. The host's queue, calling back into refill.
    std::unique_ptr<HostAudioQueue> queue =
        host_.createQueue(format, [this](AudioQueueBuffer& buffer) { refill(buffer); });
    if (!queue) return;
    {
        CriticalSectionLock guard(lock_);
        queue_ = std::move(queue);
    }
    // 4. Eight buffers, each filled once: enqueued, or set aside while no packet waits for it.
    for (int i = 0; i < kBufferCount; ++i) {
        AudioQueueBuffer* buffer = queue_->allocateBuffer(static_cast<uint32_t>(bufferSize_));
        if (!buffer) {
            stopAndDisposeQueue();
            return;
        }
        buffer->userIndex = static_cast<uint32_t>(i);
        buffers_[i] = buffer;
        refill(*buffer);
    }
    // 5. Start; a queue that does not start is disposed of.
    if (!queue_->start()) {
        stopAndDisposeQueue();
        return;
    }
    running_ = true;
}

void AudioQueueOutput::stopAndDisposeQueue() {
    std::unique_ptr<HostAudioQueue> disposed;
    {
        CriticalSectionLock guard(lock_);
        if (queue_) queue_->stop();
        forgetBuffers();
        disposed = std::move(queue_);
    }
    // Disposed of outside the lock: the queue waits for a refill in flight, which takes the lock.
    disposed.reset();
}

int64_t AudioQueueOutput::heldBytes() const {
    CriticalSectionLock guard(lock_);
    int64_t held = waitingBytes_;
    const uint64_t now = mediaMicros();
    for (size_t i = 0; i < buffers_.size(); ++i) {
        if (!enqueued_[i] || bufferPacketBytes_[i] == 0) continue;
        held += static_cast<int64_t>(unheardBytes(*buffers_[i], bufferPacketBytes_[i], bytesPerSecond_, now));
    }
    return held;
}

bool AudioQueueOutput::stalled() const {
    CriticalSectionLock guard(lock_);
    // The buffer heard now is the one that started last.
    const uint64_t now = mediaMicros();
    uint64_t latestStart = 0;
    bool silent = false;
    for (size_t i = 0; i < buffers_.size(); ++i) {
        if (!enqueued_[i]) continue;
        const uint64_t start = buffers_[i]->startMicros;
        if (start == 0 || start > now || start < latestStart) continue;
        latestStart = start;
        silent = bufferPacketBytes_[i] == 0;
    }
    return silent;
}

void AudioQueueOutput::refill(AudioQueueBuffer& buffer) {
    // A refill that the heap refuses does nothing.
    (void)pelgc::runInsideHeap([this, &buffer] { refillInsideHeap(buffer); });
}

// Runs inside the heap: an out-of-memory abort may leave this frame at any allocation, so it keeps
// nothing with a destructor; the output lock is an abort-unwind object and is undone by the abort.
void AudioQueueOutput::refillInsideHeap(AudioQueueBuffer& buffer) {
    // 1. The buffer starts empty: what it held has been played.
    buffer.byteSize = 0;
    lock_.enter();
    const uint32_t index = buffer.userIndex % kBufferCount;
    bufferPacketBytes_[index] = 0;
    if (enqueued_[index]) {
        enqueued_[index] = false;
        --enqueuedBuffers_;
    }
    bool& spare = spare_[index];
    spare = false;
    releaseAbortedFill();
    // 2. A stopped output enqueues nothing.
    if (!playing_) {
        lock_.leave();
        return;
    }
    if (muted_) {
        // 3. Muted: a whole buffer of silence.
        std::memset(buffer.data, 0, buffer.capacity);
        buffer.byteSize = buffer.capacity;
    } else {
        // 4. As many waiting packets as fit. None: while other buffers play, this one waits aside for
        // packets (silence queued now would hold back whatever comes next); else half a buffer of silence.
        copyWaitingPackets(buffer);
        if (buffer.byteSize == 0) {
            if (enqueuedBuffers_ > 0) {
                spare = true;
            } else {
                buffer.byteSize = buffer.capacity / 2;
                std::memset(buffer.data, 0, buffer.byteSize);
            }
        }
    }
    // 5. Back into the host's queue before the channel is asked for packets, which may allocate: an
    // out-of-memory abort there leaves the buffer queued or waiting aside, never lost.
    if (!spare) enqueue(buffer);
    // 6. Few packets waiting: ask the channel for up to two more.
    if (packetCount_ <= kRefillThreshold) {
        for (int asked = 0; asked < 2 && packetCount_ < kMaxWaitingPackets; ++asked) {
            AudioPacket* packet = channel_.takePacket(bufferSize_);
            if (!packet) break;
            filling_ = packet;
            const int32_t filled = channel_.fillPacket(*packet);
            filling_ = nullptr;
            if (filled <= 0) {
                packet->release();
                break;
            }
            packet->setSize(filled);
            appendPacket(packet);
        }
    }
    // 7. The buffers waiting aside that packets can fill now.
    fillSpareBuffers();
    lock_.leave();
}

void AudioQueueOutput::copyWaitingPackets(AudioQueueBuffer& buffer) {
    uint32_t used = 0;
    while (playHead_) {
        AudioPacket* packet = playHead_;
        const auto left = static_cast<uint32_t>(packet->size()) - playHeadOffset_;
        // A packet larger than a whole buffer goes out a buffer at a time; others go whole.
        const uint32_t copied = left <= buffer.capacity - used ? left : used == 0 ? buffer.capacity : 0;
        if (copied == 0) break;
        std::memcpy(buffer.data + used, packet->data() + playHeadOffset_, copied);
        used += copied;
        waitingBytes_ -= copied;
        if (copied < left) {
            playHeadOffset_ += copied;
            break;
        }
        playHeadOffset_ = 0;
        playHead_ = packet->playNext;
        if (!playHead_) playTail_ = nullptr;
        packet->playNext = nullptr;
        --packetCount_;
        packet->release();
    }
    bufferPacketBytes_[buffer.userIndex % kBufferCount] = used;
    buffer.byteSize = used;
}

void AudioQueueOutput::enqueue(AudioQueueBuffer& buffer) {
    // Under the lock, which guards the start time the queue sets in the buffer; a queue that refuses
    // it is stopped.
    const uint32_t index = buffer.userIndex % kBufferCount;
    if (!queue_) return;
    if (!queue_->enqueueBuffer(buffer)) {
        bufferPacketBytes_[index] = 0;
        queue_->stop();
        return;
    }
    enqueued_[index] = true;
    ++enqueuedBuffers_;
}

void AudioQueueOutput::fillSpareBuffers() {
    for (size_t i = 0; i < buffers_.size() && playHead_ != nullptr; ++i) {
        if (!spare_[i] || buffers_[i] == nullptr) continue;
        copyWaitingPackets(*buffers_[i]);
        if (buffers_[i]->byteSize == 0) continue;
        spare_[i] = false;
        enqueue(*buffers_[i]);
    }
}

void AudioQueueOutput::appendPacket(AudioPacket* packet) {
    packet->playNext = nullptr;
    if (playTail_) {
        playTail_->playNext = packet;
    } else {
        playHead_ = packet;
    }
    playTail_ = packet;
    ++packetCount_;
    waitingBytes_ += packet->size();
}

void AudioQueueOutput::forgetBuffers() {
    buffers_.fill(nullptr);
    bufferPacketBytes_.fill(0);
    enqueued_.fill(false);
    spare_.fill(false);
    enqueuedBuffers_ = 0;
}

void AudioQueueOutput::releaseAbortedFill() {
    if (AudioPacket* packet = std::exchange(filling_, nullptr)) packet->release();
}

void AudioQueueOutput::releaseWaitingPackets() {
    releaseAbortedFill();
    while (AudioPacket* packet = playHead_) {
        playHead_ = packet->playNext;
        packet->playNext = nullptr;
        packet->release();
    }
    playTail_ = nullptr;
    playHeadOffset_ = 0;
    packetCount_ = 0;
    waitingBytes_ = 0;
}

void AudioQueueOutput::stop() {
    std::unique_ptr<HostAudioQueue> disposed;
    {
        CriticalSectionLock guard(lock_);
        if (!running_) return;
        running_ = false;
        queue_->stop();
        forgetBuffers();
        playing_ = false;
        disposed = std::move(queue_);
        releaseWaitingPackets();
    }
    // Disposed of outside the lock: the queue waits for a refill in flight, which takes the lock.
    disposed.reset();
}

void AudioQueueOutput::shutdown() {
    if (listenerRegistered_) {
        session_.removeInterruptionListener(listenerId_);
        listenerRegistered_ = false;
    }
    stop();
}

void AudioQueueOutput::mute() {
    CriticalSectionLock guard(lock_);
    muted_ = true;
}

void AudioQueueOutput::unmute() {
    CriticalSectionLock guard(lock_);
    muted_ = false;
}

void AudioQueueOutput::enqueuePacket(AudioPacket* packet) {
    if (!packet) return;
    CriticalSectionLock guard(lock_);
    if (muted_) {
        packet->release();
        return;
    }
    appendPacket(packet);
    // A buffer's worth waiting goes out at once; less waits for the next buffer played.
    if (playing_ && waitingBytes_ >= bufferSize_) fillSpareBuffers();
}

void AudioQueueOutput::interruption(bool began) {
    // The end of an interruption restarts a queue that still counts as running.
    if (began) return;
    bool restarted = true;
    {
        CriticalSectionLock guard(lock_);
        if (!queue_ || !queue_->isRunning()) return;
        restarted = session_.activate() && queue_->start();
    }
    if (!restarted) stop();
}

}  // namespace platform
