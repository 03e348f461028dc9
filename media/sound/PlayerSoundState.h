#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "media/sound/SoundPlayer.h"
#include "media/sound/SoundXform.h"
#include "player/core/PlayerSounds.h"

namespace lumio {
class CorePlayer;
}

namespace lumio::media {

class SoundMix;

// One player's sound state: its global transform and stream buffer time, whether the player's pause
// holds its sounds, and the channels that played to their end, reported on the player's thread in its
// frame step. It stops the player's sounds when the player goes.
class PlayerSoundState final : public PlayerSounds, public SoundPlayer {
public:
    PlayerSoundState(CorePlayer& player, SoundMix& mixer) : player_(player), mixer_(mixer) {}
    ~PlayerSoundState() override;

    // The player's state, made on first use; null when the process has no sound output.
    [[nodiscard]] static PlayerSoundState* of(CorePlayer& player);

    void frameStep() override;
    // Paused, the player's channels are not mixed and keep their positions; the output closes when
    // they are all it plays, and opens again, fading in, on resume.
    void setPaused(bool paused) override;

    [[nodiscard]] const SoundXform& globalTransform() const override { return globalTransform_; }
    // Written on the player's thread and read by the mixing pass, which holds the mixer's lock: the
    // store takes that lock too.
    void setGlobalTransform(const SoundXform& xform);
    void setGlobalMix(int32_t volume, int32_t leftToLeft, int32_t rightToLeft, int32_t leftToRight,
                      int32_t rightToRight) override {
        setGlobalTransform(SoundXform{volume, leftToLeft, rightToLeft, leftToRight, rightToRight});
    }
    [[nodiscard]] bool soundPaused() const override { return paused_.load(std::memory_order_acquire); }
    [[nodiscard]] bool soundMuted() const override { return false; }
    void queueCompletedChannel(std::shared_ptr<CSoundChannel> channel) override;
    void noteSoundActivity(bool starting) override;

    [[nodiscard]] SoundMix& mixer() const { return mixer_; }
    [[nodiscard]] int32_t bufferTime() const { return bufferTime_; }
    void setBufferTime(int32_t seconds) { bufferTime_ = seconds; }

private:
    CorePlayer& player_;
    SoundMix& mixer_;
    SoundXform globalTransform_;
    int32_t bufferTime_ = 0;
    // Read by the mixing pass on the output's thread.
    std::atomic<bool> paused_{false};
    std::mutex completionsLock_;
    std::vector<std::shared_ptr<CSoundChannel>> completions_;
};

}  // namespace lumio::media
