// The host's microphone and a player's microphone instances: the tone settings, what the device
// captures for each setting (a tone equal to the one drawn sample by sample, a sox WAV file, silence),
// the lookup by index and default (reuse, the default setting and its fallback, detached instances
// replaced), the capture thread running exactly while some instance has a consumer or a sample
// listener, and the samples and activity an instance reports at its frame. "sdl" settings through SDL's
// disk driver. Played back on timelines, each attached timeline gets every encoded block until it is detached (then
// its speaker is released), and a detached instance ends the audio of its timelines with an empty
// message and takes nothing more; the speaker registry's idle answer, the capture mode switch stopping
// and restarting every speaker (once per change), and the echo suppression's question whether any
// output plays. The host lists SDL's capture devices (its disk driver) or the one configured device,
// and names asked for enumerate again.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "media/capture/HostMicrophone.h"
#include "media/capture/MicrophoneInstance.h"
#include "media/capture/MicrophoneInstanceManager.h"
#include "media/capture/PlatformMicrophoneManager.h"
#include "media/microphone/EnhancedMicrophoneManager.h"
#include "media/microphone/MicrophoneCore.h"
#include "media/microphone/SpeakerManager.h"
#include "platform/os/ClockSource.h"
#include "platform/host/MicrophoneDevices.h"
#include "platform/host/SdlMicrophone.h"
#include "platform/host/SyntheticMicrophone.h"
#include "tests/media/MediaFixtures.h"

namespace lumio::media {
namespace {

class MicInstanceClock final : public platform::ClockSource {
public:
    MicInstanceClock() { platform::installClockSource(this); }
    ~MicInstanceClock() override { platform::installClockSource(nullptr); }
    [[nodiscard]] uint64_t monotonicNanos() const override { return nanos.load(); }
    [[nodiscard]] uint64_t wallClockNanos() const override { return nanos.load(); }
    void advanceMs(uint64_t ms) { nanos += ms * 1'000'000; }
    std::atomic<uint64_t> nanos{7'000'000'000};
};

class MicRecordingListener final : public MicrophoneInstanceListener {
public:
    [[nodiscard]] bool listensForSamples() const override { return listening; }
    void microphoneActivity(bool activating) override { activity.push_back(activating); }
    void microphoneSamples(const std::vector<int16_t>& delivered, int64_t at) override {
        if (samples.empty()) position = at;
        samples.insert(samples.end(), delivered.begin(), delivered.end());
    }
    void microphoneUnavailable() override { ++unavailable; }

    bool listening = false;
    std::vector<bool> activity;
    std::vector<int16_t> samples;
    int64_t position = -1;
    int unavailable = 0;
};

class MicSettings final : public MicrophoneSettingsStore {
public:
    int32_t microphoneGain() override { return gain; }
    bool microphoneEchoSuppression() override { return echoSuppression; }
    std::string defaultMicrophone() override { return named; }
    int32_t gain = 50;
    bool echoSuppression = false;
    std::string named;
};

host::DeviceProfile micProfile(std::string microphone) {
    host::DeviceProfile profile;
    profile.microphone = std::move(microphone);
    return profile;
}

std::vector<int16_t> micTone(double frequency, int32_t amplitude, int32_t rate, int64_t first, int32_t count) {
    std::vector<int16_t> tone(static_cast<size_t>(count));
    host::drawSyntheticTone({frequency, amplitude}, rate, first, tone.data(), count);
    return tone;
}

TEST(SyntheticMicrophone, ToneSettings) {
    struct Case {
        const char* setting;
        std::optional<double> frequency;
        int32_t amplitude;
    };
    const Case cases[] = {{"tone:440", 440, 8192},
                          {"tone:1000.5:100", 1000.5, 100},
                          {"tone:0:32767", 0, 32767},
                          {"tone:440:40000", {}, 0},
                          {"tone:-5", {}, 0},
                          {"tone:", {}, 0},
                          {"tone:440:", {}, 0},
                          {"voice.wav", {}, 0},
                          {"", {}, 0}};
    for (const Case& c : cases) {
        const std::optional<host::SyntheticTone> tone = host::parseSyntheticTone(c.setting);
        ASSERT_EQ(tone.has_value(), c.frequency.has_value()) << c.setting;
        if (!tone) continue;
        EXPECT_EQ(tone->frequency, *c.frequency) << c.setting;
        EXPECT_EQ(tone->amplitude, c.amplitude) << c.setting;
    }
    // floor(x + 0.5) of 8192 sin(2 pi 2000 n / 8000): 0, 8192, 0, -8192.
    EXPECT_EQ(micTone(2000, 8192, 8000, 0, 4), (std::vector<int16_t>{0, 8192, 0, -8192}));
}

// Blocks fall due on the engine's clock: none before their time, each once, the tone continuing from
// block to block; a WAV file made by sox is heard; a file that is no WAV file does not open.
TEST(HostMicrophone, BlocksOnTheEngineClockForEverySetting) {
    MicInstanceClock clock;
    testing::ScratchFolder folder;
    ASSERT_TRUE(folder.run("sox -n -r 8000 -b 16 -c 1 voice.wav synth 0.5 sine 300 vol 0.5 2>/dev/null"));
    ASSERT_TRUE(folder.run("echo text > note.txt"));
    host::SyntheticMicrophone synthetic;
    {
        HostMicrophone device(synthetic, "tone:440:8192");
        ASSERT_TRUE(device.open(512, 8000));
        std::vector<int16_t> block(256);
        bool gotData = true;
        ASSERT_TRUE(device.read(block.data(), gotData));
        EXPECT_FALSE(gotData);
        clock.advanceMs(64);
        for (int64_t first : {0, 256}) {
            ASSERT_TRUE(device.read(block.data(), gotData));
            ASSERT_TRUE(gotData);
            EXPECT_EQ(block, micTone(440, 8192, 8000, first, 256)) << first;
        }
        ASSERT_TRUE(device.read(block.data(), gotData));
        EXPECT_FALSE(gotData);
    }
    EXPECT_FALSE(synthetic.isOpen());
    struct Case {
        std::string setting;
        bool opens;
        bool heard;
    };
    const Case cases[] = {{(folder.path() / "voice.wav").string(), true, true},
                          {"", true, false},
                          {(folder.path() / "note.txt").string(), false, false},
                          {(folder.path() / "missing.wav").string(), false, false}};
    for (const Case& c : cases) {
        HostMicrophone device(synthetic, c.setting);
        ASSERT_EQ(device.open(512, 8000), c.opens) << c.setting;
        if (!c.opens) continue;
        clock.advanceMs(32);
        std::vector<int16_t> block(256, 1);
        bool gotData = false;
        ASSERT_TRUE(device.read(block.data(), gotData));
        ASSERT_TRUE(gotData);
        const int32_t peak = *std::max_element(block.begin(), block.end());
        EXPECT_EQ(peak > 8000, c.heard) << c.setting << " peaks at " << peak;
    }
}

// "sdl" captures through SDL's capture device, here SDL's disk driver reading sox's tone in real time,
// as does a microphone without a setting once a window someone sees asks for SDL's; "sdl:NAME" names
// a device SDL may not have. Where SDL's default device does not open (the disk driver's file is
// missing), "sdl" fails but a microphone without a setting hears silence.
TEST(HostMicrophone, SdlSettingsCaptureThroughSdl) {
    testing::ScratchFolder folder;
    ASSERT_TRUE(folder.run("sox -n -r 8000 -c 1 -e signed -b 16 -t raw tone.raw synth 1 sine 440 gain -3 2>/dev/null"));
    const std::vector<int16_t> tone = folder.samples("tone.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIODELAY", "4", 1);
    host::SyntheticMicrophone synthetic;
    enum class Heard { kTone, kSilence, kNothing };
    struct Case {
        std::string setting;
        bool sdlByDefault;
        const char* input;
        Heard heard;
    };
    const Case cases[] = {{"sdl", false, "tone.raw", Heard::kTone},
                          {"", true, "tone.raw", Heard::kTone},
                          {"sdl:no such microphone", false, "tone.raw", Heard::kNothing},
                          {"sdl", false, "missing.raw", Heard::kNothing},
                          {"", true, "missing.raw", Heard::kSilence}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting + " from " + c.input);
        setenv("SDL_DISKAUDIOFILEIN", (folder.path() / c.input).c_str(), 1);
        host::setSdlMicrophoneByDefault(c.sdlByDefault);
        HostMicrophone device(synthetic, c.setting);
        ASSERT_EQ(device.open(512, 8000), c.heard != Heard::kNothing);
        if (c.heard == Heard::kNothing) continue;
        // Silence comes from the synthetic microphone.
        EXPECT_EQ(synthetic.isOpen(), c.heard == Heard::kSilence);
        if (c.heard == Heard::kSilence) continue;
        std::vector<int16_t> heard;
        std::vector<int16_t> block(256);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (heard.size() < 2048 && std::chrono::steady_clock::now() < deadline) {
            bool gotData = false;
            ASSERT_TRUE(device.read(block.data(), gotData));
            if (gotData) heard.insert(heard.end(), block.begin(), block.end());
        }
        ASSERT_EQ(heard.size(), 2048u);
        EXPECT_TRUE(std::equal(heard.begin(), heard.end(), tone.begin()));
    }
    host::setSdlMicrophoneByDefault(false);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILEIN");
    unsetenv("SDL_DISKAUDIODELAY");
}

TEST(HostMicrophone, TheHostListsSdlsCaptureDevicesOrTheConfiguredOne) {
    testing::ScratchFolder folder;
    ASSERT_TRUE(folder.run("sox -n -r 8000 -c 1 -e signed -b 16 -t raw tone.raw synth 1 sine 440 2>/dev/null"));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", (folder.path() / "tone.raw").c_str(), 1);
    // SDL's disk driver has one capture device, under SDL's name for it.
    const std::string sdlName = "System audio capture device";
    const std::vector<host::MicrophoneDeviceEntry> sdlDevices{{sdlName, "sdl:" + sdlName}};
    struct Case {
        std::string setting;
        bool sdlByDefault;
        std::vector<host::MicrophoneDeviceEntry> devices;
    };
    const Case cases[] = {{"sdl", false, sdlDevices},
                          {"sdl:" + sdlName, false, sdlDevices},
                          {"sdl:no such microphone", false, sdlDevices},
                          {"", true, sdlDevices},
                          {"", false, {{"iOSMicrophone", ""}}},
                          {"tone:440:8192", true, {{"iOSMicrophone", "tone:440:8192"}}}};
    host::SyntheticMicrophone synthetic;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        host::setSdlMicrophoneByDefault(c.sdlByDefault);
        const host::MicrophoneDeviceList listed = host::listMicrophones(c.setting, "iOSMicrophone");
        EXPECT_EQ(listed.devices, c.devices);
        EXPECT_EQ(listed.defaultIndex, 0);
        // Each listed device opens by its setting.
        HostMicrophone device(synthetic, listed.devices.at(0).setting);
        EXPECT_TRUE(device.open(512, 8000));
    }
    host::setSdlMicrophoneByDefault(false);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILEIN");
}

// Names asked again enumerate again: a core whose device is listed again takes its new index, one whose
// device went stays with its instances at index -1, and the default follows the list.
TEST(MicrophoneInstances, NamesEnumerateTheDevicesAgain) {
    std::vector<std::string> present{"Headset", "Webcam"};
    PlatformMicrophoneManager microphones(micProfile("tone:440:8192"), [&](const std::string& setting) {
        host::MicrophoneDeviceList list;
        for (const std::string& name : present) list.devices.push_back({name, setting});
        list.defaultIndex = static_cast<int32_t>(present.size()) - 1;
        return list;
    });
    MicSettings settings;
    MicrophoneInstanceManager manager(microphones, settings);
    EXPECT_EQ(manager.names(), (std::vector<std::optional<std::string>>{"Headset", "Webcam"}));
    MicrophoneInstance* headset = manager.getMicrophone(0);
    MicrophoneInstance* webcam = manager.getMicrophone(1);
    ASSERT_NE(headset, nullptr);
    ASSERT_NE(webcam, nullptr);
    EXPECT_EQ(webcam->core().name(), "Webcam");

    present = {"Webcam", "Speakerphone"};
    // Until the names are asked for, the old list holds.
    EXPECT_EQ(manager.deviceName(0), "Headset");
    EXPECT_EQ(manager.names(), (std::vector<std::optional<std::string>>{"Webcam", "Speakerphone"}));
    EXPECT_EQ(webcam->core().index(), 0);
    EXPECT_EQ(manager.getMicrophone(0), webcam);
    EXPECT_EQ(headset->core().index(), -1);
    EXPECT_TRUE(manager.owns(headset));
    MicrophoneInstance* speakerphone = manager.getMicrophone(-1);
    ASSERT_NE(speakerphone, nullptr);
    EXPECT_EQ(speakerphone->core().name(), "Speakerphone");
    EXPECT_EQ(manager.getMicrophone(2), nullptr);

    // The headset comes back: a core of its own, at its new index, while the old one still serves the
    // instance that holds it.
    present = {"Webcam", "Speakerphone", "Headset"};
    (void)manager.names();
    MicrophoneInstance* again = manager.getMicrophone(2);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(&again->core(), &headset->core());
    EXPECT_EQ(headset->core().index(), -1);
    EXPECT_EQ(again->core().name(), "Headset");
}

TEST(MicrophoneInstances, LookupByIndexAndDefault) {
    PlatformMicrophoneManager microphones(micProfile(""));
    MicSettings settings;
    MicrophoneInstanceManager manager(microphones, settings);
    EXPECT_EQ(manager.names(), (std::vector<std::optional<std::string>>{"iOSMicrophone"}));
    settings.gain = 80;
    settings.echoSuppression = true;
    MicrophoneInstance* byDefault = manager.getMicrophone(-1);
    ASSERT_NE(byDefault, nullptr);
    EXPECT_EQ(manager.getMicrophone(-1), byDefault);
    // Asked for by index, the same core gets an instance of its own.
    MicrophoneInstance* byIndex = manager.getMicrophone(0);
    ASSERT_NE(byIndex, nullptr);
    EXPECT_NE(byIndex, byDefault);
    EXPECT_EQ(&byIndex->core(), &byDefault->core());
    EXPECT_EQ(byDefault->core().gain(), 80);
    EXPECT_TRUE(byDefault->core().useEchoSuppression());
    EXPECT_EQ(manager.getMicrophone(1), nullptr);
    EXPECT_EQ(manager.getMicrophone(-2), nullptr);

    // The default setting names a device, or falls back to the system's default.
    for (const char* name : {"iOSMicrophone", "USB Headset", ""}) {
        settings.named = name;
        EXPECT_EQ(manager.defaultIndex(), 0) << name;
        EXPECT_EQ(manager.deviceName(-1), "iOSMicrophone") << name;
    }
    EXPECT_EQ(manager.deviceName(3), std::nullopt);

    // Detached instances are not handed out again; their frame reports them and drops them.
    MicRecordingListener listener;
    byDefault->setListener(&listener);
    manager.detachAll();
    MicrophoneInstance* fresh = manager.getMicrophone(-1);
    ASSERT_NE(fresh, byDefault);
    manager.frameStep();
    EXPECT_EQ(listener.unavailable, 1);
    EXPECT_FALSE(manager.owns(byDefault));
    EXPECT_FALSE(manager.owns(byIndex));
    EXPECT_TRUE(manager.owns(fresh));
}

// The thread runs while the weights ask for it: one or more playback timelines, a sample listener; a
// timeline leaving still counts itself, so the other keeps the capture going.
TEST(MicrophoneInstances, CaptureRunsWhileSomeoneConsumes) {
    MicInstanceClock clock;
    PlatformMicrophoneManager microphones(micProfile("tone:440:8192"));
    MicSettings settings;
    MicrophoneInstanceManager manager(microphones, settings);
    MicrophoneInstance* first = manager.getMicrophone(-1);
    MicrophoneInstance* second = manager.getMicrophone(0);
    MicrophoneCore& core = first->core();
    EXPECT_FALSE(core.capturing());
    const int timelineA = 0;
    const int timelineB = 0;
    first->attachClip(&timelineA);
    EXPECT_TRUE(core.capturing());
    first->attachClip(&timelineB);
    first->detachClip(&timelineA);
    EXPECT_TRUE(core.capturing());
    first->detachClip(&timelineB);
    EXPECT_FALSE(core.capturing());

    // A listener's instance hears the tone from the capture's start, and the activity it began with.
    MicRecordingListener listener;
    second->setListener(&listener);
    listener.listening = true;
    core.setSilenceLevel(0, -1);
    second->update(false);
    EXPECT_TRUE(core.capturing());
    for (int frame = 0; frame < 3; ++frame) {
        clock.advanceMs(32);
        manager.frameStep();
    }
    EXPECT_EQ(listener.activity, (std::vector<bool>{true}));
    EXPECT_EQ(listener.position, 0);
    EXPECT_EQ(listener.samples, micTone(440, 8192, 8000, 0, 3 * 256));
    EXPECT_EQ(core.activityLevel(), 31);
    listener.listening = false;
    second->update(false);
    EXPECT_FALSE(core.capturing());
    EXPECT_EQ(core.activityLevel(), -1);
    second->setListener(nullptr);
}

// The shared voice-processing device, noting who reads it and any read while it is closed.
class MicSharedDevice final : public MicrophoneDevice {
public:
    bool read(int16_t* /*buffer*/, bool& gotData) override {
        if (!open_) ++readsWhileClosed;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        gotData = false;
        return true;
    }
    bool open(int32_t /*blockBytes*/, int32_t /*rate*/) override {
        ++opens;
        open_ = true;
        return true;
    }
    void close() override { open_ = false; }
    [[nodiscard]] int32_t maxLevel() const override { return 16384; }
    [[nodiscard]] bool isVoiceProcessing() const override { return true; }

    std::atomic<int> opens{0};
    std::atomic<int> readsWhileClosed{0};

private:
    std::atomic<bool> open_{false};
};

class MicWeighedClient final : public MicrophoneClient {
public:
    [[nodiscard]] int32_t captureWeight() const override { return 1; }
    [[nodiscard]] bool listensForSamples() const override { return false; }
    void markActivityPending() override {}
    void deliverAudio(const StreamMessage& /*message*/) override {}
};

// One core at a time captures through the shared device: another core's capture does not start while
// the holder captures, and starts once the holder has closed the device; no read reaches it closed.
TEST(EnhancedMicrophone, OneCoreAtATimeCapturesThroughTheSharedDevice) {
    MicWeighedClient first;
    MicWeighedClient second;
    MicSharedDevice* device = nullptr;
    EnhancedMicrophoneManager enhanced([&] {
        auto made = std::make_unique<MicSharedDevice>();
        device = made.get();
        return made;
    });
    EXPECT_TRUE(enhanced.setEnabled(true));
    EXPECT_FALSE(enhanced.setEnabled(true));
    MicrophoneCore holder(0, "first", 50, false, nullptr, &enhanced);
    MicrophoneCore taker(1, "second", 50, false, nullptr, &enhanced);
    holder.addClient(first);
    holder.updateCapture(false);
    ASSERT_TRUE(holder.capturing());
    ASSERT_NE(device, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    taker.addClient(second);
    taker.updateCapture(false);
    // A run that finds no device to take (held by another core, or none at all) ends by itself on
    // its capture thread, a moment after it started.
    const auto endsByItself = [](MicrophoneCore& core) {
        for (int waited = 0; core.capturing() && waited < 1000; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !core.capturing();
    };
    EXPECT_TRUE(endsByItself(taker));
    EXPECT_TRUE(holder.capturing());
    EXPECT_EQ(device->opens, 1);
    holder.removeClient(first);
    holder.updateCapture(false);
    EXPECT_FALSE(holder.capturing());
    taker.updateCapture(false);
    EXPECT_TRUE(taker.capturing());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(device->opens, 2);
    EXPECT_EQ(device->readsWhileClosed, 0);
    // Off the enhanced mode the core has no device of its own here: a new capture does not start.
    taker.removeClient(second);
    taker.updateCapture(false);
    EXPECT_FALSE(taker.capturing());
    EXPECT_TRUE(enhanced.setEnabled(false));
    taker.addClient(second);
    taker.updateCapture(false);
    EXPECT_TRUE(endsByItself(taker));
    taker.removeClient(second);
}

// The payload sizes each timeline was fed (and the timestamps), and the timelines released.
class RecordingLoopBack final : public MicrophoneLoopBack {
public:
    void playBack(const void* timeline, const MicrophoneInstance& /*instance*/, const StreamMessage& message) override {
        std::lock_guard hold(lock);
        fed[timeline].push_back(message.payload.size());
        stamps[timeline].push_back(message.timestampMs);
        if (!message.payload.empty()) headers.push_back(message.payload[0]);
    }
    void releaseTimeline(const void* timeline) override {
        std::lock_guard hold(lock);
        released.push_back(timeline);
    }
    std::mutex lock;
    std::map<const void*, std::vector<size_t>> fed;
    std::map<const void*, std::vector<int32_t>> stamps;
    std::vector<uint8_t> headers;
    std::vector<const void*> released;
};

TEST(MicrophoneLoopBack, AttachedTimelinesGetEveryBlockUntilDetached) {
    MicInstanceClock clock;
    PlatformMicrophoneManager microphones(micProfile("tone:440:8192"));
    MicSettings settings;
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
    // The end of audio carries the time of the last block captured (the clock's), not 0.
    const std::vector<int32_t>& stamps = loopBack.stamps[&timelineB];
    ASSERT_EQ(stamps.size(), 6u);
    EXPECT_GT(stamps[4], 0);
    EXPECT_EQ(stamps[5], stamps[4]);
    EXPECT_EQ(loopBack.headers, std::vector<uint8_t>(8, 0x52));
    EXPECT_EQ(loopBack.released, (std::vector<const void*>{&timelineA}));
}

class FakeSpeaker final : public RegisteredSpeaker {
public:
    explicit FakeSpeaker(bool idle) : idle_(idle) { speakerManager().addSpeaker(*this); }
    ~FakeSpeaker() { speakerManager().removeSpeaker(*this); }
    [[nodiscard]] bool idle() const override { return idle_; }
    void stopOutput() override { calls += "stop "; }
    void restartOutput(bool voiceProcessing) override { calls += voiceProcessing ? "restart-vp " : "restart "; }
    bool idle_;
    std::string calls;
};

bool mixerOpen = false;
bool fakeMixerOpen() { return mixerOpen; }

TEST(SpeakerRegistry, IdleSpeakersTheModeSwitchAndTheEchoQuestion) {
    PlatformMicrophoneManager microphones(micProfile("tone:440:8192"));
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

            // A change of mode stops then restarts every speaker; asking again for the same mode does
            // nothing. A speaker registered takes the mode of the last restart at once.
            microphones.setEnhancedMode(true);
            {
                const FakeSpeaker late(true);
                EXPECT_EQ(late.calls, "restart-vp ");
            }
            microphones.setEnhancedMode(true);
            microphones.setEnhancedMode(false);
            EXPECT_EQ(quiet.calls, "restart stop restart-vp stop restart ");
            EXPECT_EQ(playing.calls, "restart stop restart-vp stop restart ");
        }
        EXPECT_TRUE(speakerManager().allIdle());
    }
    microphones.setMixerOpenCheck(nullptr);
}

}  // namespace
}  // namespace lumio::media
