#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "media/sound/CSoundChannel.h"
#include "media/sound/SoundPlayer.h"
#include "player/movie/sound/SoundMixer.h"

namespace lumio {
class CorePlayer;
}

namespace lumio::media {

class PlayerSoundState;
struct SoundDefinition;

// The movie timelines' sounds on the process's mixer. Each channel a timeline offers becomes a
// channel of the player's sounds that plays the movie's sound data: event sounds through the
// mixer's timeline path, sharing one definition per movie sound (so that the sync flags find the
// sound playing), and a stream through its stream path, whose definition takes each block the
// timeline's feeder hands over. Channels offered while the mixer mixes (the feeder met a start tag,
// on the mixing thread) start at the next frame step. The channels it started stop when it goes.
class TimelineSoundMixer final : public lumio::SoundMixer {
public:
    // Makes the player's sound state when the process has a sound output; without one every channel
    // is refused.
    explicit TimelineSoundMixer(CorePlayer& player);
    ~TimelineSoundMixer() override;
    TimelineSoundMixer(const TimelineSoundMixer&) = delete;
    TimelineSoundMixer& operator=(const TimelineSoundMixer&) = delete;

    [[nodiscard]] bool addChannel(std::shared_ptr<lumio::SoundChannel> channel, int32_t contentVersion) override;
    void stopChannel(lumio::SoundChannel& channel) override;
    [[nodiscard]] int64_t heardPosition(const lumio::SoundChannel& channel) const override;
    [[nodiscard]] double bufferSeconds() const override;
    void frameStep() override;

private:
    // Reports an event sound's completion to the timeline channel's own completion.
    class CompletionLink final : public ScriptChannelLink {
    public:
        explicit CompletionLink(std::shared_ptr<lumio::SoundChannel> source) : source_(std::move(source)) {}
        void soundCompleted() override {
            if (source_->completed) source_->completed();
        }
        void requestSampleData() override {}

    private:
        std::shared_ptr<lumio::SoundChannel> source_;
    };
    struct Started {
        const lumio::SoundChannel* source = nullptr;
        std::weak_ptr<CSoundChannel> channel;
        std::shared_ptr<CompletionLink> completion;
    };
    struct Offered {
        std::shared_ptr<lumio::SoundChannel> channel;
        int32_t contentVersion = 0;
    };

    // The player's sound state while the player lives (it goes at the player's shutdown).
    [[nodiscard]] PlayerSoundState* state() const;
    [[nodiscard]] bool start(const std::shared_ptr<lumio::SoundChannel>& source, int32_t contentVersion);
    // The shared definition of an event sound, brought up to date with the movie's.
    [[nodiscard]] SoundDefinition& eventDefinition(const lumio::SoundDefinition& sound);
    // The stream's feeder, called by the mixing pass.
    [[nodiscard]] StreamFeed feedStream(lumio::SoundChannel& source, SoundDefinition& definition, CSoundChannel& channel);

    CorePlayer& player_;
    std::unordered_map<const lumio::SoundDefinition*, std::unique_ptr<SoundDefinition>> eventDefinitions_;
    std::vector<Started> started_;
    std::mutex offeredLock_;
    std::vector<Offered> offered_;
};

}  // namespace lumio::media
