/*
 * Keeps the list of sounding channels and feeds the output device with their mix. addChannel
 * starts a channel and lists it; fillBuffer mixes a buffer and submits it, bufferQueued notes when
 * it will be heard, and the next fillBuffer of that index passes the notice to the channels.
 * Stopping takes two steps: a channel is marked with stopRequested, then removeStoppedChannels
 * unlinks it and hands completed script channels to their players. Where deviceLock_ and lock_ are
 * both needed, deviceLock_ is taken first.
 */
#include "media/sound/SoundMix.h"

#include <algorithm>

#include "media/codecs/SoundDefinition.h"
#include "media/sound/CSoundChannel.h"
#include "media/sound/SoundDecompressors.h"
#include "media/sound/SoundPlayer.h"
#include "platform/os/Clocks.h"
#include "platform/system/CriticalSectionLock.h"

namespace lumio::media {

using platform::CriticalSectionLock;

SoundMix::~SoundMix() = default;

int32_t SoundMix::nowMs() { return platform::getTimerMillis(); }

void SoundMix::init() {
    channels_.clear();
    idlePasses_ = 0;
    uint32_t format = 0;
    int32_t bufferBytes = 4096;
    bufferCount_ = 4;
    queryFormat(format, bufferCount_, bufferBytes);
    outputFormat_ = format & 0xF;
    // The size is kept in 44.1 kHz frames: 4096 bytes at 4 bytes per frame are 1024 frames, which
    // a rate shift of 1 makes 2048.
    bufferFrames44_ = (bufferBytes / SoundDefinition::bytesPerFrameOf(outputFormat_)) << SoundDefinition::rateShiftOf(outputFormat_);
    playbackMode_ = 0;
    speakerphone_ = false;
}

void SoundMix::shutdown() {
    // The channels leave while an open device is still open, so their players are told that the
    // sounds ended; the buffers go last, after the device is closed.
    stopAll();
    close();
    for (auto& buffer : buffers_) buffer = {};
    for (auto& buffer : scratch_) buffer = {};
}

bool SoundMix::addChannel(const std::shared_ptr<CSoundChannel>& channel, int32_t priority) {
    CSoundChannel& added = *channel;
    added.inPoint = std::max(added.inPoint, 0);
    added.outPoint = std::max(added.outPoint, 0);
    // The limits: 32 channels, and 8 for the content of version 7 and below.
    int32_t total = 0;
    int32_t low = 0;
    {
        CriticalSectionLock hold(lock_);
        for (const auto& other : channels_) {
            // A marked channel frees its place at once, though it stays listed until the next
            // reap.
            if (other->stopRequested) continue;
            ++total;
            if (other->priority < kLowPriorityLimit) ++low;
        }
    }
    if (total >= kMaxChannels || (priority < kLowPriorityLimit && low >= kLowPriorityLimit)) {
        // A refused stop channel still stops its definition.
        if ((added.syncFlags & CSoundChannel::kSyncStop) != 0) stopDefinition(added.definition);
        return false;
    }
    if (isOpen()) {
        idlePasses_ = 0;
    } else {
        open();
        if (!isDeviceOpen()) {
            stopAll();
            return false;
        }
    }
    if (added.scriptChannel != nullptr) captureOn_ = true;
    // A deferred channel is listed unstarted, and pollChannels starts it later. Others start
    // before they are listed, so fillBuffer does not meet them without a position and
    // decompressor.
    if (!added.deferredStart && !startChannel(added)) return false;
    added.havePrevFrame = false;
    added.priority = priority;
    removeStoppedChannels();
    CriticalSectionLock hold(lock_);
    added.mixer = this;
    channels_.push_back(channel);
    if (added.player != nullptr) added.player->noteSoundActivity(true);
    return true;
}

// Returns true when the channel has a decoder and a range to play. Stop channels, repeats of a
// definition flagged against playing twice, empty ranges and unknown formats give false, and the
// caller must not keep such a channel listed.
bool SoundMix::startChannel(CSoundChannel& channel) {
    SoundDefinition* definition = channel.definition;
    if (definition == nullptr) return false;
    if (channel.decompressor == nullptr) channel.decompressor = createSoundDecompressor(definition->formatCode());
    if (channel.decompressor == nullptr) return false;
    channel.bufferSamples = {};
    channel.lastBufferSamples = 0;
    if ((channel.syncFlags & CSoundChannel::kSyncStop) != 0) {
        // A stop channel never sounds itself: it leaves the list if it was there, then the
        // channels of its definition are stopped.
        channel.stopRequested = true;
        removeStoppedChannels();
        stopDefinition(definition);
        return false;
    }
    if ((channel.syncFlags & CSoundChannel::kSyncNoMultiple) == 0 || !isDefinitionPlaying(definition)) {
        const int32_t shift = definition->rateShift();
        // In and out points count 44.1 kHz frames, positions count the definition's own. With a
        // shift of 1, an out point of 100000 becomes 50000, or 40000 if the sound has only that
        // many.
        channel.position = channel.inPoint >> shift;
        channel.endPosition = static_cast<int32_t>(std::min<int64_t>(channel.outPoint >> shift, definition->sampleCount));
        channel.envelopeClock = 0;
        if (channel.position < channel.endPosition) {
            channel.decompressor->attach(definition, true, false);
            if (channel.scriptChannel != nullptr && definition->formatCode() == SoundDefinition::kGenerated) {
                channel.scriptChannel->requestSampleData();
            }
            channel.decompressor->decompress(nullptr, channel.position);
            return true;
        }
    }
    channel.stopRequested = true;
    removeStoppedChannels();
    return false;
}

// Unlinks the marked channels under the lock and reports the completed ones after releasing it, so
// the player's own completion lock is not taken while the mixer's is held.
void SoundMix::removeStoppedChannels() {
    std::vector<std::shared_ptr<CSoundChannel>> leaving;
    {
        CriticalSectionLock hold(lock_);
        needsReap_ = false;
        auto kept = std::stable_partition(channels_.begin(), channels_.end(),
                                          [](const auto& channel) { return !channel->stopRequested; });
        leaving.assign(std::make_move_iterator(kept), std::make_move_iterator(channels_.end()));
        channels_.erase(kept, channels_.end());
        for (const auto& channel : leaving) {
            // Content of version 10 and later counts everything rendered in the final position.
            if (channel->priority >= 10) {
                // What is still pending counts as played: three buffers of 1024 samples add 3072.
                for (int32_t& samples : channel->bufferSamples) channel->playedSamples += samples;
                channel->bufferSamples = {};
                channel->lastBufferSamples = 0;
            }
            if (isDeviceOpen() && channel->player != nullptr) channel->player->noteSoundActivity(false);
            channel->stopRequested = false;
            channel->mixer = nullptr;
        }
        // Completed script channels report on their player's thread; the rest simply go. Their link
        // to a script channel is read under the lock, as a going timeline mixer clears it under it.
        std::erase_if(leaving, [](const auto& channel) {
            return !(channel->completed && channel->scriptChannel != nullptr && channel->player != nullptr);
        });
    }
    for (auto& channel : leaving) channel->player->queueCompletedChannel(std::move(channel));
}

// Only marks under the lock; the reap follows once it is released and also takes channels that
// were marked earlier.
template <typename Test> void SoundMix::stopWhere(Test test) {
    {
        CriticalSectionLock hold(lock_);
        for (const auto& channel : channels_) {
            if (test(*channel)) {
                channel->stopRequested = true;
                needsReap_ = true;
            }
        }
    }
    removeStoppedChannels();
}

void SoundMix::stopDefinition(const void* definition) {
    stopWhere([&](const CSoundChannel& channel) { return channel.definition == definition; });
}

void SoundMix::stopAll() {
    stopWhere([](const CSoundChannel&) { return true; });
}

// The player's completed script channels end up in its own queue during this call, which is why
// ~PlayerSoundState clears that queue only afterwards.
void SoundMix::stopPlayer(const SoundPlayer* player) {
    stopWhere([&](const CSoundChannel& channel) { return channel.player == player; });
}

// Channels waiting for a deferred start or held by a pause count as playing too; only marked ones
// do not.
bool SoundMix::isDefinitionPlaying(const void* definition) const {
    CriticalSectionLock hold(lock_);
    return std::any_of(channels_.begin(), channels_.end(), [&](const auto& channel) {
        return channel->definition == definition && !channel->stopRequested;
    });
}

void SoundMix::pollChannels(const SoundPlayer* player) {
    // Deferred channels start once their data has a format; a failed start leaves the list (it was
    // stopped and reaped), so the scan starts over.
    bool rescan = true;
    while (rescan) {
        rescan = false;
        std::vector<std::shared_ptr<CSoundChannel>> snapshot;
        {
            CriticalSectionLock hold(lock_);
            // A copy, since startChannel takes the lock itself and can change the list.
            snapshot = channels_;
        }
        for (const auto& channel : snapshot) {
            if (channel->player != player || !channel->deferredStart || channel->definition == nullptr ||
                channel->definition->format == 0) {
                continue;
            }
            if (startChannel(*channel)) {
                channel->deferredStart = false;
                continue;
            }
            // startChannel returns false without marking when no decompressor fits the format;
            // left listed, the channel would be found again by the rescan and the loop would not
            // end.
            channel->stopRequested = true;
            removeStoppedChannels();
            rescan = true;
            break;
        }
    }
    std::vector<std::shared_ptr<CSoundChannel>> generated;
    {
        CriticalSectionLock hold(lock_);
        for (const auto& channel : channels_) {
            if (channel->player == player && channel->scriptChannel != nullptr && !channel->deferredStart &&
                channel->definition != nullptr && channel->definition->formatCode() == SoundDefinition::kGenerated) {
                generated.push_back(channel);
            }
        }
    }
    for (const auto& channel : generated) channel->scriptChannel->requestSampleData();
    if (needsReap_) removeStoppedChannels();
}

void SoundMix::pausePlayer(const SoundPlayer* player) {
    {
        CriticalSectionLock hold(lock_);
        if (!isDeviceOpen()) return;
        // Another player's channel keeps the device open. An empty list passes the test, so the
        // device closes then too.
        if (!std::all_of(channels_.begin(), channels_.end(),
                         [&](const auto& channel) { return channel->player == player; })) {
            return;
        }
    }
    // close() takes deviceLock_ before lock_, so lock_ has to be released by now.
    close();
}

void SoundMix::resumePlayer(const SoundPlayer* player) {
    {
        CriticalSectionLock hold(lock_);
        if (isDeviceOpen()) return;
        auto found = std::find_if(channels_.begin(), channels_.end(),
                                  [&](const auto& channel) { return channel->player == player; });
        if (found == channels_.end()) return;
        (*found)->fadeIn = true;
    }
    open();
}

void SoundMix::checkIdle() {
    // 441000 frames are ten seconds: with 2048 per buffer, 216 idle passes are the first past the
    // limit (442368). The 64-bit product keeps a long idle count from overflowing.
    if (int64_t{idlePasses_} * bufferFrames44_ > 441000 && canCloseWhenIdle()) close();
}

void SoundMix::setPlaybackMode(int32_t mode) {
    if (mode == playbackMode_) return;
    playbackMode_ = mode;
    applyPlaybackMode();
}

void SoundMix::allocateBuffers() {
    const int32_t frames = bufferFrames44_ >> SoundDefinition::rateShiftOf(outputFormat_);
    if (!buffers_[0].empty() && frames == framesPerBuffer_) return;
    framesPerBuffer_ = frames;
    bytesPerBuffer_ = frames * SoundDefinition::bytesPerFrameOf(outputFormat_);
    for (int32_t i = 0; i < kMaxBuffers; ++i) {
        // Slots past bufferCount_ get no storage; an empty buffer is how fillBuffer, prepareSlot
        // and releaseSlot recognise an unused slot.
        buffers_[static_cast<size_t>(i)] = i < bufferCount_ ? std::vector<int16_t>(static_cast<size_t>(bytesPerBuffer_ / 2)) : std::vector<int16_t>{};
        slots_[static_cast<size_t>(i)] = MixSlot{false, bytesPerBuffer_, i, 0};
    }
}

void SoundMix::open() {
    CriticalSectionLock device(deviceLock_);
    {
        CriticalSectionLock hold(lock_);
        if (isDeviceOpen()) return;
        idlePasses_ = 0;
        allocateBuffers();
        // Notices left from an earlier run of the device would otherwise count as heard on the
        // first fills.
        playedAtMs_ = {};
    }
    // The device makes the output's queue without the mixer's lock (see the lock order).
    if (!openDevice()) return;
    CriticalSectionLock hold(lock_);
    if (!channels_.empty() && channels_.front()->player != nullptr) channels_.front()->player->noteSoundActivity(true);
}

bool SoundMix::isOpen() const {
    CriticalSectionLock hold(lock_);
    return isDeviceOpen();
}

void SoundMix::close() {
    CriticalSectionLock device(deviceLock_);
    {
        CriticalSectionLock hold(lock_);
        if (!isDeviceOpen()) return;
        if (!channels_.empty() && channels_.front()->player != nullptr) channels_.front()->player->noteSoundActivity(false);
    }
    // The device destroys the output's queue without the mixer's lock: a callback in flight may be
    // waiting for it, and the queue waits for that callback.
    closeDevice();
    CriticalSectionLock hold(lock_);
    // The queue is gone and will not hand back the buffers it still held, so their slots are freed
    // here.
    for (auto& each : slots_) each.inUse = false;
    for (const auto& channel : channels_) channel->playedAtMs = 0;
}

// Refills one buffer and hands it to the device. A pending notice for the index is passed on
// first, since it concerns the samples that the mix is about to replace.
void SoundMix::fillBuffer(int32_t bufferIndex, bool silent) {
    CriticalSectionLock hold(lock_);
    const auto index = static_cast<size_t>(bufferIndex);
    // The buffer of this index was heard: its frames count in every channel's position now.
    if (playedAtMs_[index] != 0) {
        for (const auto& channel : channels_) channel->bufferPlayed(bufferIndex, playedAtMs_[index]);
        playedAtMs_[index] = 0;
    }
    if (buffers_[index].empty()) return;
    if (silent) {
        std::fill(buffers_[index].begin(), buffers_[index].end(), int16_t{0});
    } else {
        mix(bufferIndex);
    }
    // Set before submitting, or a bufferQueued arriving during the call would have its clearing
    // undone.
    slots_[index].inUse = true;
    submit(slots_[index]);
}

// Called at 5000 ms with a delay of 90, it records 5090; the channels learn of it when fillBuffer
// next takes this index.
void SoundMix::bufferQueued(int32_t bufferIndex, int32_t delayMs) {
    const auto index = static_cast<size_t>(bufferIndex);
    slots_[index].inUse = false;
    // 0 means no notice pending, so a buffer heard at 0 ms is taken as heard at 1.
    playedAtMs_[index] = std::max(nowMs() + delayMs, 1);
}

// Needs bytesPerBuffer_ from an earlier allocateBuffers, as new storage is cut to that size. A
// slot that already has storage only gets its state reset.
void SoundMix::prepareSlot(int32_t bufferIndex) {
    if (bufferIndex < 0 || bufferIndex >= kMaxBuffers) return;
    const auto index = static_cast<size_t>(bufferIndex);
    if (buffers_[index].empty()) {
        buffers_[index].assign(static_cast<size_t>(bytesPerBuffer_ / 2), 0);
        bufferCount_ = std::min(bufferCount_ + 1, kMaxBuffers);
    }
    slots_[index] = MixSlot{false, bytesPerBuffer_, bufferIndex, 0};
}

bool SoundMix::isSlotFree(int32_t bufferIndex) const {
    return bufferIndex >= 0 && bufferIndex < kMaxBuffers && !slots_[static_cast<size_t>(bufferIndex)].inUse;
}

void SoundMix::releaseSlot(int32_t bufferIndex) {
    if (!isSlotFree(bufferIndex)) return;
    const auto index = static_cast<size_t>(bufferIndex);
    // A slot without storage also counts as free, so this test keeps a second release from
    // lowering bufferCount_ again.
    if (buffers_[index].empty()) return;
    buffers_[index] = {};
    --bufferCount_;
}

}  // namespace lumio::media
