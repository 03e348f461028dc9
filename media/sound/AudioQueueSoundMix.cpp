#include "media/sound/AudioQueueSoundMix.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "media/sound/AudioSessionSupport.h"
#include "platform/os/Clocks.h"
#include "platform/system/CriticalSectionLock.h"

namespace lumio::media {

namespace {

constexpr platform::AudioStreamFormat kQueueFormat{44100, 2, 16};

}  // namespace

std::unique_ptr<AudioQueueSoundMix> AudioQueueSoundMix::create(platform::HostAudioOutput& host,
                                                               platform::AudioSession& session) {
    std::unique_ptr<AudioQueueSoundMix> mixer(new AudioQueueSoundMix(host, session));
    mixer->init();
    return mixer;
}

AudioQueueSoundMix::AudioQueueSoundMix(platform::HostAudioOutput& host, platform::AudioSession& session)
    : host_(host), session_(session) {}

AudioQueueSoundMix::~AudioQueueSoundMix() {
    shutdown();
    if (listenerAdded_) session_.removeInterruptionListener(listenerId_);
}

void AudioQueueSoundMix::queryFormat(uint32_t& format, int32_t& bufferCount, int32_t& bufferBytes) {
    format = (format & 0xFFF0) | kMixOutputFormat;
    bufferCount = 2;
    bufferBytes = static_cast<int32_t>(kQueueBufferBytes);
    volume_ = -1.0f;
}

bool AudioQueueSoundMix::openDevice() {
    session_.prepare();
    if (!listenerAdded_) {
        listenerId_ = session_.addInterruptionListener([this](bool began) { interruption(began); });
        listenerAdded_ = true;
    }
    applyPlaybackMode();
    // The output takes its own lock to make the queue: not under the mixer's.
    auto queue = host_.createQueue(kQueueFormat, [this](platform::AudioQueueBuffer& buffer) { bufferPlayed(buffer); });
    if (queue == nullptr) {
        openError_ = -1;
        return false;
    }
    std::array<platform::AudioQueueBuffer*, kMaxBuffers> buffers{};
    for (auto& each : buffers) each = queue->allocateBuffer(kQueueBufferBytes);
    if (!queue->start()) {
        openError_ = -2;
        return false;
    }
    const bool earlierFailure = openError_ != 0;
    // Nothing is enqueued yet, so no callback comes before the queue is in place.
    platform::CriticalSectionLock hold(lock());
    queueBuffers_ = buffers;
    for (int32_t i = 0; i < kMaxBuffers; ++i) tags_[static_cast<size_t>(i)] = i == 0 ? kFreeFull : kFreePriming;
    queue_ = std::move(queue);
    started_ = true;
    // Prime with silence: buffer 0 full, the others short, so that sound starts soon.
    for (int32_t i = 0; i < (earlierFailure ? 1 : kMaxBuffers); ++i) fillBuffer(i, true);
    if (volume_ >= 0) {
        queue_->setVolume(volume_);
    } else {
        volume_ = queue_->volume();
    }
    return true;
}

void AudioQueueSoundMix::closeDevice() {
    std::unique_ptr<platform::HostAudioQueue> gone;
    {
        // From here a callback in flight finds the mixer stopped and leaves its buffer.
        platform::CriticalSectionLock hold(lock());
        started_ = false;
        gone = std::move(queue_);
        queueBuffers_ = {};
        if (gone != nullptr) gone->stop();
    }
    // Destroying the queue waits for that callback and takes the output's lock: without the mixer's.
    gone.reset();
    openError_ = 0;
}

void AudioQueueSoundMix::submit(MixSlot& slot) {
    if (!started_) return;
    slot.consumed = 0;
    auto free = std::find_if(tags_.begin(), tags_.end(), [](int32_t tag) { return tag == kFreeFull || tag == kFreePriming; });
    // No free queue buffer: this slot's data is dropped.
    if (free == tags_.end()) return;
    const auto queueIndex = static_cast<size_t>(free - tags_.begin());
    platform::AudioQueueBuffer* target = queueBuffers_[queueIndex];
    if (target == nullptr) return;
    const auto& data = buffer(slot.index);
    const uint32_t size = std::min<uint32_t>(static_cast<uint32_t>(slot.size), target->capacity);
    const uint32_t bytes = *free == kFreePriming ? std::min(kPrimingBytes, size) : size;
    std::memcpy(target->data, data.data(), bytes);
    target->byteSize = bytes;
    slot.consumed = static_cast<int32_t>(size);
    *free = slot.index;
    if (!queue_->enqueueBuffer(*target)) {
        *free = kFreeFull;
        return;
    }
    // Heard at the queue's start time for it, or at once when the queue cannot tell.
    const uint64_t now = platform::mediaMicros();
    const uint64_t start = target->startMicros;
    bufferQueued(slot.index,
                 start > now ? static_cast<int32_t>(std::min<uint64_t>((start - now) / 1000, INT32_MAX)) : 0);
    // While active only the indices 0 and 1 circulate.
    if (!resignedActive_ && slot.index >= 2) releaseSlot(slot.index);
}

void AudioQueueSoundMix::bufferPlayed(platform::AudioQueueBuffer& played) {
    platform::CriticalSectionLock hold(lock());
    if (!started_) return;
    auto found = std::find(queueBuffers_.begin(), queueBuffers_.end(), &played);
    if (found == queueBuffers_.end()) return;
    int32_t& tag = tags_[static_cast<size_t>(found - queueBuffers_.begin())];
    const int32_t index = tag;
    tag = kFreeFull;
    if (index >= 0) fillBuffer(index, false);
}

void AudioQueueSoundMix::applicationWillResignActive() {
    resignedActive_ = true;
    platform::CriticalSectionLock hold(lock());
    if (!started_) return;
    // Queue up to eight buffers after the highest one in the queue.
    int32_t highest = -1;
    for (int32_t i = 0; i < kMaxBuffers; ++i) {
        if (tags_[static_cast<size_t>(i)] >= 0) highest = i;
    }
    for (int32_t step = 1; step <= kMaxBuffers; ++step) {
        const int32_t index = (highest + step + kMaxBuffers) % kMaxBuffers;
        if (!isSlotFree(index)) continue;
        prepareSlot(index);
        fillBuffer(index, false);
    }
}

void AudioQueueSoundMix::interruption(bool began) {
    if (began) return;
    bool restarted = false;
    {
        // The queue stays while the device lock is held; the mixer's is not needed to restart it.
        platform::CriticalSectionLock device(deviceLock());
        if (queue_ == nullptr || !queue_->isRunning()) return;
        restarted = session_.activate() && queue_->start();
    }
    if (!restarted) close();
}

void AudioQueueSoundMix::applyPlaybackMode() { audioSession().applyPlaybackMode(playbackMode(), speakerphone()); }

void AudioQueueSoundMix::setSpeakerphone(bool on) {
    SoundMix::setSpeakerphone(on);
    audioSession().setSpeakerphone(on);
}

}  // namespace lumio::media
