/*
 * Links one player to the process's mixer. The mixer hands over channels that played to their end
 * through queueCompletedChannel, and frameStep later reports them to their script channels;
 * completionsLock_ guards the list between the two.
 */
#include "media/sound/PlayerSoundState.h"

#include "media/sound/CSoundChannel.h"
#include "media/sound/ProcessSoundMix.h"
#include "media/sound/SoundMix.h"
#include "platform/system/CriticalSectionLock.h"
#include "player/core/CorePlayer.h"

namespace lumio::media {

// The mixer's stop comes first: it can still queue completed channels here, which the clear then
// drops unreported.
PlayerSoundState::~PlayerSoundState() {
    mixer_.stopPlayer(this);
    std::lock_guard hold(completionsLock_);
    completions_.clear();
}

PlayerSoundState* PlayerSoundState::of(CorePlayer& player) {
    if (auto* existing = dynamic_cast<PlayerSoundState*>(player.sounds())) return existing;
    SoundMix* mixer = processSoundMix();
    if (mixer == nullptr) return nullptr;
    auto state = std::make_unique<PlayerSoundState>(player, *mixer);
    PlayerSoundState* made = state.get();
    player.setSounds(std::move(state));
    return made;
}

void PlayerSoundState::frameStep() {
    // Polling can reap finished channels, and those it queues are reported in this same step.
    mixer_.pollChannels(this);
    mixer_.checkIdle();
    std::vector<std::shared_ptr<CSoundChannel>> completed;
    {
        // The list is swapped out so that soundCompleted runs without the lock, and completions
        // queued meanwhile wait for the next step.
        std::lock_guard hold(completionsLock_);
        completed.swap(completions_);
    }
    for (const auto& channel : completed) {
        if (channel->scriptChannel != nullptr) channel->scriptChannel->soundCompleted();
    }
}

void PlayerSoundState::setPaused(bool paused) {
    // An unchanged state returns here, so a repeated call does not reach the mixer.
    if (paused_.exchange(paused, std::memory_order_acq_rel) == paused) return;
    if (paused) {
        mixer_.pausePlayer(this);
    } else {
        mixer_.resumePlayer(this);
    }
}

void PlayerSoundState::setGlobalTransform(const SoundXform& xform) {
    platform::CriticalSectionLock hold(mixer_.lock());
    globalTransform_ = xform;
}

void PlayerSoundState::queueCompletedChannel(std::shared_ptr<CSoundChannel> channel) {
    std::lock_guard hold(completionsLock_);
    completions_.push_back(std::move(channel));
}

void PlayerSoundState::noteSoundActivity(bool starting) { player_.changeSoundActivity(starting); }

}  // namespace lumio::media
