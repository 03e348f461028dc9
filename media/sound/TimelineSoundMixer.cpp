#include "media/sound/TimelineSoundMixer.h"

#include <algorithm>
#include <cstdint>

#include "media/codecs/SoundDefinition.h"
#include "media/sound/PlayerSoundState.h"
#include "media/sound/SoundMix.h"
#include "player/core/CorePlayer.h"
#include "platform/system/CriticalSectionLock.h"

namespace lumio::media {

namespace {

// Whether this thread is inside a stream's feeder, which the mixing pass calls.
thread_local bool insideStreamFeed = false;

int32_t timelinePoint(uint32_t samples) { return static_cast<int32_t>(std::min<uint32_t>(samples, CSoundChannel::kNoOutPoint)); }

// The movie's format byte, data and counts in the mixer's definition.
void copySoundData(const lumio::SoundDefinition& sound, SoundDefinition& definition) {
    definition.format = sound.format;
    definition.data = sound.data;
    definition.dataLength = static_cast<int32_t>(std::min<uint32_t>(sound.dataLength, CSoundChannel::kNoOutPoint));
    definition.sampleCount = sound.sampleCount;
    definition.seekSamples = timelinePoint(sound.seekSamples);
    definition.complete = true;
}

}  // namespace

TimelineSoundMixer::TimelineSoundMixer(CorePlayer& player) : player_(player) {
    static_cast<void>(PlayerSoundState::of(player));
}

TimelineSoundMixer::~TimelineSoundMixer() {
    PlayerSoundState* sounds = state();
    // Without the player's sound state its channels were stopped and its completions dropped.
    if (sounds == nullptr) return;
    // A channel may outlive this mixer, in the process's mixer or queued as completed: it lets go of
    // the completion link that goes with this mixer, in one step of the mixer's lock.
    platform::CriticalSectionLock hold(sounds->mixer().lock());
    for (const Started& started : started_) {
        std::shared_ptr<CSoundChannel> channel = started.channel.lock();
        if (channel == nullptr) continue;
        channel->scriptChannel = nullptr;
        channel->stop();
    }
}

PlayerSoundState* TimelineSoundMixer::state() const { return dynamic_cast<PlayerSoundState*>(player_.sounds()); }

bool TimelineSoundMixer::addChannel(std::shared_ptr<lumio::SoundChannel> channel, int32_t contentVersion) {
    if (state() == nullptr || channel == nullptr || channel->sound == nullptr) return false;
    // The mixer is mixing: the channel list may not change before the pass ends.
    if (insideStreamFeed) {
        std::lock_guard hold(offeredLock_);
        offered_.push_back({std::move(channel), contentVersion});
        return true;
    }
    return start(channel, contentVersion);
}

bool TimelineSoundMixer::start(const std::shared_ptr<lumio::SoundChannel>& source, int32_t contentVersion) {
    PlayerSoundState* sounds = state();
    if (sounds == nullptr) return false;
    std::erase_if(started_, [](const Started& started) { return started.channel.expired(); });
    auto channel = std::make_shared<CSoundChannel>(sounds);
    const SoundInfo& info = source->info;
    if (source->feed) {
        // A stream: its definition follows the blocks; it owns it for the channel's life.
        auto definition = std::make_shared<SoundDefinition>();
        definition->format = source->sound->format;
        definition->sampleCount = SoundDefinition::kNoEnd;
        definition->samplesPerBlock = std::max(source->frameSamples, 1);
        channel->definition = definition.get();
        channel->feedStream = [this, source, definition](CSoundChannel& playing) {
            return feedStream(*source, *definition, playing);
        };
    } else {
        channel->definition = &eventDefinition(*source->sound);
        channel->syncFlags = info.syncFlags & (CSoundChannel::kSyncNoMultiple | CSoundChannel::kSyncStop);
        channel->loopsLeft = info.loopCount;
        channel->inPoint = timelinePoint(info.inPoint);
        channel->outPoint = timelinePoint(info.outPoint);
        channel->envelopeCount = std::min<int32_t>(info.envelopeCount, CSoundChannel::kMaxEnvelopePoints);
        for (int32_t i = 0; i < channel->envelopeCount; ++i) {
            const SoundInfo::EnvelopePoint& point = info.envelope[i];
            channel->envelope[static_cast<size_t>(i)] = {point.position, point.leftLevel, point.rightLevel};
        }
    }
    std::shared_ptr<CompletionLink> completion;
    if (!source->feed && source->completed) {
        completion = std::make_shared<CompletionLink>(source);
        channel->scriptChannel = completion.get();
    }
    if (!sounds->mixer().addChannel(channel, contentVersion)) return false;
    started_.push_back({source.get(), channel, std::move(completion)});
    return true;
}

SoundDefinition& TimelineSoundMixer::eventDefinition(const lumio::SoundDefinition& sound) {
    std::unique_ptr<SoundDefinition>& definition = eventDefinitions_[&sound];
    if (definition == nullptr) definition = std::make_unique<SoundDefinition>();
    copySoundData(sound, *definition);
    return *definition;
}

StreamFeed TimelineSoundMixer::feedStream(lumio::SoundChannel& source, SoundDefinition& definition, CSoundChannel& channel) {
    if (!source.feed) return StreamFeed::Ended;
    const uint8_t* before = source.sound->data;
    insideStreamFeed = true;
    const bool supplied = source.feed();
    insideStreamFeed = false;
    if (source.sound->data != before && source.sound->data != nullptr) {
        definition.data = source.sound->data;
        definition.dataLength = static_cast<int32_t>(source.sound->dataLength);
        // A frame after this one may bring the next block, so the decoder keeps the last frame
        // until then.
        definition.complete = false;
        // MP3 blocks go on where the last one stopped; a block of samples starts again.
        channel.decompressor->attach(&definition, (definition.format >> 4) != SoundDefinition::kMp3, false);
        return StreamFeed::Block;
    }
    if (!source.ended && !supplied) return StreamFeed::Waiting;
    // The end, or a frame without a block: the frame the decoder holds back plays out.
    definition.complete = true;
    return source.ended ? StreamFeed::Ended : StreamFeed::EmptyFrame;
}

void TimelineSoundMixer::stopChannel(lumio::SoundChannel& channel) {
    channel.stopped = true;
    for (const Started& started : started_) {
        if (started.source != &channel) continue;
        std::shared_ptr<CSoundChannel> playing = started.channel.lock();
        if (playing == nullptr || playing->mixer == nullptr) continue;
        // Not mixed again, and its feeder let go, in one step of the mixer's lock.
        platform::CriticalSectionLock hold(playing->mixer->lock());
        playing->feedStream = nullptr;
        playing->stop();
    }
    std::lock_guard hold(offeredLock_);
    std::erase_if(offered_, [&](const Offered& offered) { return offered.channel.get() == &channel; });
}

int64_t TimelineSoundMixer::heardPosition(const lumio::SoundChannel& channel) const {
    for (const Started& started : started_) {
        if (started.source != &channel) continue;
        std::shared_ptr<CSoundChannel> playing = started.channel.lock();
        // A channel the mixer let go of plays no more: nothing holds the timeline back.
        if (playing == nullptr || playing->stopRequested || playing->mixer == nullptr) return INT64_MAX;
        platform::CriticalSectionLock hold(playing->mixer->lock());
        return channel.startPosition + playing->playedSamples;
    }
    return INT64_MAX;
}

double TimelineSoundMixer::bufferSeconds() const {
    const PlayerSoundState* sounds = state();
    return sounds != nullptr ? sounds->bufferTime() : 0;
}

void TimelineSoundMixer::frameStep() {
    std::vector<Offered> offered;
    {
        std::lock_guard hold(offeredLock_);
        offered.swap(offered_);
    }
    for (const Offered& channel : offered) static_cast<void>(start(channel.channel, channel.contentVersion));
}

}  // namespace lumio::media
