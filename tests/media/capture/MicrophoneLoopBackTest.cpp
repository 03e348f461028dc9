// A microphone played back on timelines and the process's speakers: each attached timeline gets every
// encoded block until it is detached (then its speaker is released), a detached instance ends the audio
// of its timelines with an empty message and takes nothing more; the speaker registry's idle answer,
// the capture mode switch stopping and restarting every speaker (once per change), and the echo
// suppression's question whether any output plays.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "media/capture/MicrophoneInstance.h"
#include "media/capture/MicrophoneInstanceManager.h"
#include "media/capture/PlatformMicrophoneManager.h"
#include "media/microphone/MicrophoneCore.h"
#include "media/microphone/SpeakerManager.h"
#include "platform/os/ClockSource.h"

namespace lumio::media {
namespace {

class LoopBackClock final : public platform::ClockSource {
public:
    LoopBackClock() { platform::installClockSource(this); }
    ~LoopBackClock() override { platform::installClockSource(nullptr); }
    [[nodiscard]] uint64_t monotonicNanos() const override { return nanos.load(); }
    [[nodiscard]] uint64_t wallClockNanos() const override { return nanos.load(); }
    void advanceMs(uint64_t ms) { nanos += ms * 1'000'000; }
    std::atomic<uint64_t> nanos{7'000'000'000};
};

class LoopBackSettings final : public MicrophoneSettingsStore {
public:
    int32_t microphoneGain() override { return 50; }
    bool microphoneEchoSuppression() override { return false; }
    std::string defaultMicrophone() override { return ""; }
};

// The payload sizes each timeline was fed, and the timelines released.
class RecordingLoopBack final : public MicrophoneLoopBack {
public:
    void playBack(const void* timeline, const MicrophoneInstance& /*instance*/, const StreamMessage& message) override {
        std::lock_guard hold(lock);
        fed[timeline].push_back(message.payload.size());
        if (!message.payload.empty()) headers.push_back(message.payload[0]);
    }
    void releaseTimeline(const void* timeline) override {
        std::lock_guard hold(lock);
        released.push_back(timeline);
    }
    std::mutex lock;
    std::map<const void*, std::vector<size_t>> fed;
    std::vector<uint8_t> headers;
    std::vector<const void*> released;
};

host::DeviceProfile toneProfile() {
    host::DeviceProfile profile;
    profile.microphone = "tone:440:8192";
    return profile;
}

TEST(MicrophoneLoopBack, AttachedTimelinesGetEveryBlockUntilDetached) {
    LoopBackClock clock;
    PlatformMicrophoneManager microphones(toneProfile());
    LoopBackSettings settings;
    MicrophoneInstanceManager manager(microphones, settings);
    MicrophoneInstance* instance = manager.getMicrophone(-1);
    instance->core().setSilenceLevel(0, -1);
    RecordingLoopBack loopBack;
    instance->setLoopBack(&loopBack);
    const int timelineA = 0;
    const int timelineB = 0;
    instance->attachClip(&timelineA);
    instance->attachClip(&timelineB);
    // Three frames of 32 ms: three blocks of 256 samples at 8 kHz, each 65 bytes of Nellymoser.
    for (int frame = 0; frame < 3; ++frame) {
        clock.advanceMs(32);
        manager.frameStep();
    }
    instance->detachClip(&timelineA);
    for (int frame = 0; frame < 2; ++frame) {
        clock.advanceMs(32);
        manager.frameStep();
    }
    manager.detachAll();
    clock.advanceMs(64);
    manager.frameStep();

    std::lock_guard hold(loopBack.lock);
    EXPECT_EQ(loopBack.fed[&timelineA], (std::vector<size_t>{65, 65, 65}));
    // B heard the two blocks after A went, then the empty message that ends the audio, and nothing
    // once its instance was detached.
    EXPECT_EQ(loopBack.fed[&timelineB], (std::vector<size_t>{65, 65, 65, 65, 65, 0}));
    EXPECT_EQ(loopBack.headers, std::vector<uint8_t>(8, 0x52));
    EXPECT_EQ(loopBack.released, (std::vector<const void*>{&timelineA}));
}

class FakeSpeaker final : public RegisteredSpeaker {
public:
    explicit FakeSpeaker(bool idle) : idle_(idle) { speakerManager().addSpeaker(*this); }
    ~FakeSpeaker() { speakerManager().removeSpeaker(*this); }
    [[nodiscard]] bool idle() const override { return idle_; }
    void stopOutput() override { calls += "stop "; }
    void restartOutput() override { calls += "restart "; }
    bool idle_;
    std::string calls;
};

bool mixerOpen = false;
bool fakeMixerOpen() { return mixerOpen; }

TEST(SpeakerRegistry, IdleSpeakersTheModeSwitchAndTheEchoQuestion) {
    PlatformMicrophoneManager microphones(toneProfile());
    // No speaker and no mixer check: nothing plays.
    EXPECT_TRUE(speakerManager().allIdle());
    EXPECT_FALSE(microphones.outputPlaying());
    microphones.setMixerOpenCheck(&fakeMixerOpen);
    {
        FakeSpeaker quiet(true);
        EXPECT_TRUE(speakerManager().allIdle());
        EXPECT_FALSE(microphones.outputPlaying());
        mixerOpen = true;
        EXPECT_TRUE(microphones.outputPlaying());
        mixerOpen = false;
        {
            FakeSpeaker playing(false);
            EXPECT_FALSE(speakerManager().allIdle());
            EXPECT_TRUE(microphones.outputPlaying());

            // A change of mode stops then restarts every speaker; asking again for the same mode does nothing.
            microphones.setEnhancedMode(true);
            microphones.setEnhancedMode(true);
            microphones.setEnhancedMode(false);
            EXPECT_EQ(quiet.calls, "stop restart stop restart ");
            EXPECT_EQ(playing.calls, "stop restart stop restart ");
        }
        EXPECT_TRUE(speakerManager().allIdle());
    }
    microphones.setMixerOpenCheck(nullptr);
}

}  // namespace
}  // namespace lumio::media
