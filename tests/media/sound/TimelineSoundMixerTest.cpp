// A player's timeline sounds on the process's mixer over the clocked output: completions reach the
// timeline while its mixer lives and never after it goes, and the player's global transform is
// stored under the mixer's lock.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "media/sound/PlayerSoundState.h"
#include "media/sound/ProcessSoundMix.h"
#include "media/sound/SoundMix.h"
#include "media/sound/TimelineSoundMixer.h"
#include "platform/os/AudioSession.h"
#include "platform/os/AudioSink.h"
#include "platform/os/ClockedAudioOutput.h"
#include "platform/system/CriticalSectionLock.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/movie/sound/SoundMixer.h"
#include "tests/platform/gc/CollectorFixture.h"

namespace lumio::media {
namespace {

class SilentSink final : public platform::AudioSink {
public:
    void play(std::span<const uint8_t>) override {}
};

class TimelineSoundMixerTest : public pelgc::testing::CollectorFixture {
protected:
    void SetUp() override {
        CollectorFixture::SetUp();
        installSoundOutput(&output_, &session_);
        player_ = std::make_unique<CorePlayer>(globals_, gc(), nullptr);
        // 3000 frames of 16-bit stereo silence at 44.1 kHz.
        samples_.assign(3000 * 2, 0);
        sound_.format = 0x0F;
        sound_.data = reinterpret_cast<const uint8_t*>(samples_.data());
        sound_.dataLength = static_cast<uint32_t>(samples_.size() * sizeof(int16_t));
        sound_.sampleCount = 3000;
    }
    void TearDown() override {
        player_.reset();
        installSoundOutput(nullptr, nullptr);
        CollectorFixture::TearDown();
    }

    [[nodiscard]] PlayerSoundState& sounds() { return *PlayerSoundState::of(*player_); }
    // An event sound of the timeline that counts its completions.
    [[nodiscard]] std::shared_ptr<lumio::SoundChannel> eventSound() {
        auto channel = std::make_shared<lumio::SoundChannel>();
        channel->sound = &sound_;
        channel->info.outPoint = UINT32_MAX;
        channel->completed = [this] { ++completions_; };
        return channel;
    }

    platform::AudioSession session_;
    platform::ClockedAudioOutput output_{
        [](const platform::AudioStreamFormat&, int) { return std::make_unique<SilentSink>(); }};
    ProcessGlobals globals_;
    std::unique_ptr<CorePlayer> player_;
    std::vector<int16_t> samples_;
    lumio::SoundDefinition sound_;
    int completions_ = 0;
};

TEST_F(TimelineSoundMixerTest, CompletionsReachTheTimelineOnlyWhileItsMixerLives) {
    auto mixer = std::make_unique<TimelineSoundMixer>(*player_);
    ASSERT_TRUE(mixer->addChannel(eventSound(), 33));
    output_.advanceMillis(500);
    sounds().frameStep();
    EXPECT_EQ(completions_, 1);

    // Played to its end and queued as completed, then the content goes before the player's frame step.
    ASSERT_TRUE(mixer->addChannel(eventSound(), 33));
    output_.advanceMillis(500);
    sounds().mixer().pollChannels(&sounds());
    mixer.reset();
    sounds().frameStep();
    EXPECT_EQ(completions_, 1);
}

TEST_F(TimelineSoundMixerTest, TheGlobalTransformWaitsForTheMixingPass) {
    PlayerSoundState& state = sounds();
    std::thread setter;
    {
        platform::CriticalSectionLock mixing(state.mixer().lock());
        setter = std::thread([&] { state.setGlobalMix(30, 100, 0, 0, 100); });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(state.globalTransform().volume, 100) << "stored while the mixer was mixing";
    }
    setter.join();
    EXPECT_EQ(state.globalTransform().volume, 30);
}

}  // namespace
}  // namespace lumio::media
