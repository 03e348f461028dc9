/*
 * Marks a channel stopped under its mixer's lock and turns per-buffer frame counts into the play
 * position as buffers are heard.
 */
#include "media/sound/CSoundChannel.h"

#include "media/sound/SoundMix.h"
#include "platform/system/CriticalSectionLock.h"

namespace lumio::media {

CSoundChannel::CSoundChannel(SoundPlayer* owner) : player(owner) {}

CSoundChannel::~CSoundChannel() = default;

void CSoundChannel::stop() {
    SoundMix* owner = mixer;
    if (owner == nullptr) return;
    {
        platform::CriticalSectionLock hold(owner->lock());
        stopRequested = true;
    }
    owner->removeStoppedChannels();
}

void CSoundChannel::bufferPlayed(int32_t bufferIndex, int32_t playedAt) {
    int32_t& samples = bufferSamples[static_cast<size_t>(bufferIndex)];
    playedSamples += samples;
    lastBufferSamples = samples;
    if (samples > 0) playedAtMs = playedAt;
    // Zeroed through the reference, so a repeated notice for this buffer adds nothing to the
    // position.
    samples = 0;
}

}  // namespace lumio::media
