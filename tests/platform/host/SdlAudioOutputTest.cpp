#include "platform/host/SdlAudioOutput.h"
#include "platform/host/SdlAudioQueue.h"

#include "platform/os/AudioSession.h"
#include "platform/system/AudioQueueOutput.h"

#include "tests/platform/system/AudioQueueTestSupport.h"
#include "tests/support/Eventually.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace host {
namespace {

using lumio::testing::eventually;
using platform::AudioPacket;
using platform::AudioQueueOutput;
using platform::AudioSession;
using platform::testing::FakeChannel;

// The audio device's thread runs on its own clock: waits on it are given ten seconds.
constexpr int kAudioWaitMillis = 10000;

bool allBytesAre(const std::vector<uint8_t>& bytes, uint8_t value) {
    return std::all_of(bytes.begin(), bytes.end(), [value](uint8_t b) { return b == value; });
}

// Every buffer the devices played, kept for the test thread to read while the audio threads add to it.
class PlayedLog {
public:
    void add(std::span<const uint8_t> bytes) {
        std::lock_guard lock(mutex_);
        buffers_.emplace_back(bytes.begin(), bytes.end());
    }
    [[nodiscard]] std::vector<std::vector<uint8_t>> buffers() const {
        std::lock_guard lock(mutex_);
        return buffers_;
    }
    [[nodiscard]] size_t count() const {
        std::lock_guard lock(mutex_);
        return buffers_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::vector<uint8_t>> buffers_;
};

class LoggingTap final : public platform::AudioSink {
public:
    explicit LoggingTap(PlayedLog& log) : log_(log) {}
    void play(std::span<const uint8_t> bytes) override { log_.add(bytes); }

private:
    PlayedLog& log_;
};

// The sound goes through SDL's "dummy" driver, which plays nothing at the pace of a real device, unless a
// test picks another driver before its output starts.
class SdlAudioOutputTest : public platform::testing::AudioHeapTest {
protected:
    void SetUp() override {
        AudioHeapTest::SetUp();
        useDriver("dummy");
    }
    void TearDown() override {
        AudioHeapTest::TearDown();
        unsetenv("SDL_DISKAUDIOFILE");
    }
    static void useDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }

    PlayedLog played_;
    SdlAudioOutput host_{[this](const platform::AudioStreamFormat&, int) {
        return std::make_unique<LoggingTap>(played_);
    }};
    AudioSession session_;
};

TEST(SdlAudioQueueTest, DevicePeriodsAreAboutTwentyFiveMilliseconds) {
    struct Case {
        uint32_t rate;
        uint16_t frames;
    };
    for (const Case& c : {Case{44100, 1024}, Case{48000, 1024}, Case{22050, 512}, Case{11025, 256},
                          Case{8000, 256}, Case{5512, 256}, Case{384000, 4096}, Case{0, 256}}) {
        EXPECT_EQ(SdlAudioQueue::deviceFramesFor(c.rate), c.frames) << c.rate;
    }
}

TEST_F(SdlAudioOutputTest, RefusesFormatsItCannotPlay) {
    auto refill = [](platform::AudioQueueBuffer&) {};
    struct Case {
        uint32_t rate;
        uint16_t channels;
        uint16_t bits;
    };
    for (const Case& c : {Case{0, 1, 8}, Case{44100, 0, 16}, Case{44100, 3, 16}, Case{44100, 2, 24},
                          Case{44100, 2, 0}}) {
        EXPECT_EQ(host_.createQueue({c.rate, c.channels, c.bits}, refill), nullptr)
            << c.rate << " " << c.channels << " " << c.bits;
    }
    EXPECT_EQ(host_.createQueue({44100, 2, 16}, {}), nullptr);
    EXPECT_NE(host_.createQueue({44100, 2, 16}, refill), nullptr);
}

TEST_F(SdlAudioOutputTest, TheDeviceOpensWhenTheQueueFirstStarts) {
    auto queue = host_.createQueue({22050, 1, 16}, [](platform::AudioQueueBuffer&) {});
    ASSERT_NE(queue, nullptr);
    auto& sdl = static_cast<SdlAudioQueue&>(*queue);
    EXPECT_FALSE(sdl.isDeviceOpen());
    EXPECT_FALSE(sdl.isRunning());
    ASSERT_TRUE(sdl.start());
    EXPECT_TRUE(sdl.isDeviceOpen());
    EXPECT_TRUE(sdl.isRunning());
    sdl.stop();
    EXPECT_FALSE(sdl.isRunning());
    ASSERT_TRUE(sdl.start());
    EXPECT_TRUE(sdl.isRunning());
}

TEST_F(SdlAudioOutputTest, EnqueuedPacketsAreConsumedAndReturnedToTheirPool) {
    FakeChannel channel(0x3, 44100);  // stereo, 16-bit: buffers of 17640 bytes
    auto output = platform::createQueueOutput(channel, host_, session_);
    ASSERT_TRUE(output->start());
    ASSERT_TRUE(output->isRunning());
    // Packets of a quarter buffer each: four fit into one buffer.
    for (int i = 0; i < 4; ++i) {
        AudioPacket* packet = channel.takePacket(4410);
        ASSERT_NE(packet, nullptr);
        std::memset(packet->data(), 0x5A, 4410);
        packet->setSize(4410);
        output->enqueuePacket(packet);
    }
    EXPECT_TRUE(eventually([&] { return channel.packetsOut == 0; }, kAudioWaitMillis));
    EXPECT_EQ(output->waitingPackets(), 0);
    // The buffer that took them played them in one piece; the buffers before it held silence.
    EXPECT_TRUE(eventually([&] {
        const auto buffers = played_.buffers();
        return std::any_of(buffers.begin(), buffers.end(), [](const std::vector<uint8_t>& buffer) {
            return buffer.size() == 17640 && allBytesAre(buffer, 0x5A);
        });
    }, kAudioWaitMillis));
    for (const auto& buffer : played_.buffers()) {
        EXPECT_TRUE(allBytesAre(buffer, 0x5A) || (buffer.size() == 8820 && allBytesAre(buffer, 0)));
    }
}

TEST_F(SdlAudioOutputTest, AMutedOutputPlaysSilenceAndTakesNoPackets) {
    FakeChannel channel(0x2, 22050);  // mono, 16-bit: buffers of 4410 bytes
    channel.bytesPerFill = 4410;
    channel.fillValue = 0x33;
    auto output = platform::createQueueOutput(channel, host_, session_);
    ASSERT_TRUE(output->start());
    ASSERT_TRUE(eventually([&] {
        const auto buffers = played_.buffers();
        return std::any_of(buffers.begin(), buffers.end(),
                           [](const std::vector<uint8_t>& buffer) { return allBytesAre(buffer, 0x33); });
    }, kAudioWaitMillis));

    output->mute();
    const size_t beforeMute = played_.count();
    AudioPacket* dropped = channel.takePacket(4410);
    dropped->setSize(4410);
    output->enqueuePacket(dropped);
    // The buffers filled before the mute still play; every one refilled after it is a whole buffer of silence.
    ASSERT_TRUE(eventually([&] { return played_.count() >= beforeMute + AudioQueueOutput::kBufferCount + 2; },
                           kAudioWaitMillis));
    const auto buffers = played_.buffers();
    for (size_t i = beforeMute + AudioQueueOutput::kBufferCount; i < buffers.size(); ++i) {
        EXPECT_EQ(buffers[i].size(), 4410u) << i;
        EXPECT_TRUE(allBytesAre(buffers[i], 0)) << i;
    }
    EXPECT_TRUE(output->isRunning());

    output->unmute();
    const size_t beforeUnmute = played_.count();
    EXPECT_TRUE(eventually([&] {
        const auto all = played_.buffers();
        return std::any_of(all.begin() + static_cast<ptrdiff_t>(beforeUnmute), all.end(),
                           [](const std::vector<uint8_t>& buffer) { return allBytesAre(buffer, 0x33); });
    }, kAudioWaitMillis));
    output.reset();
    EXPECT_EQ(channel.packetsOut, 0);
}

TEST_F(SdlAudioOutputTest, TheDeviceReceivesExactlyThePlayedBuffersThenSilence) {
    // SDL's "disk" driver writes what the device is given to a file: an independent record of the stream.
    char pattern[] = "/tmp/sdl-audio-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path file = std::filesystem::path(pattern) / "device.raw";
    useDriver("disk");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

    FakeChannel channel(0x1, 11025);  // stereo, 8-bit: buffers of 2205 bytes
    channel.bytesPerFill = 2205;
    channel.fillValue = 0x21;
    auto output = platform::createQueueOutput(channel, host_, session_);
    ASSERT_TRUE(output->start());
    ASSERT_TRUE(eventually([&] { return played_.count() >= 12; }, kAudioWaitMillis));
    output.reset();

    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> device((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> expected;
    for (const auto& buffer : played_.buffers()) expected.insert(expected.end(), buffer.begin(), buffer.end());
    std::filesystem::remove_all(pattern);

    // A device plays silence until it is started; then the buffers, in order; then, after the stop, what it
    // had of the buffer it was playing (not yet a played buffer) and silence.
    EXPECT_NE(std::find(expected.begin(), expected.end(), 0x21), expected.end());
    auto start = std::search(device.begin(), device.end(), expected.begin(), expected.end());
    ASSERT_NE(start, device.end());
    auto isSilence = [](uint8_t b) { return b == 0; };
    EXPECT_TRUE(std::all_of(device.begin(), start, isSilence));
    auto end = start + static_cast<ptrdiff_t>(expected.size());
    auto partial = end + std::min<ptrdiff_t>(device.end() - end, 2205);
    EXPECT_TRUE(std::all_of(end, partial, [](uint8_t b) { return b == 0 || b == 0x21; }));
    EXPECT_TRUE(std::all_of(partial, device.end(), isSilence));
}

TEST_F(SdlAudioOutputTest, StopAndShutdownWhileARefillRunsAreSafe) {
    // The channel holds the refill (which holds the output's lock) until the test lets it go, so that the
    // stop comes in while SDL's callback is in the middle of a buffer.
    FakeChannel channel(0x2, 22050);
    channel.bytesPerFill = 4410;
    std::mutex gateMutex;
    std::condition_variable gateChanged;
    bool inFill = false;
    bool open = true;
    channel.fillHook = [&] {
        std::unique_lock lock(gateMutex);
        inFill = true;
        gateChanged.notify_all();
        gateChanged.wait(lock, [&] { return open; });
    };
    auto output = platform::createQueueOutput(channel, host_, session_);
    ASSERT_TRUE(output->start());
    {
        std::unique_lock lock(gateMutex);
        inFill = false;
        open = false;
        ASSERT_TRUE(gateChanged.wait_for(lock, std::chrono::seconds(10), [&] { return inFill; }));
    }
    std::thread stopper([&] { output->shutdown(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        std::lock_guard lock(gateMutex);
        open = true;
    }
    gateChanged.notify_all();
    stopper.join();
    EXPECT_FALSE(output->isRunning());
    EXPECT_FALSE(output->isPlaying());
    EXPECT_EQ(channel.packetsOut, 0);
    const size_t afterStop = played_.count();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(played_.count(), afterStop);
}

TEST_F(SdlAudioOutputTest, OutputsComeAndGoWhileTheirCallbacksRun) {
    // Several outputs at once, each destroyed at a different point of its device's periods.
    FakeChannel channel(0x3, 44100);
    channel.bytesPerFill = 4000;
    for (int round = 0; round < 6; ++round) {
        std::vector<std::unique_ptr<AudioQueueOutput>> outputs;
        for (int i = 0; i < 3; ++i) {
            outputs.push_back(platform::createQueueOutput(channel, host_, session_));
            ASSERT_TRUE(outputs.back()->start());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 17 * round));
        if (round % 2 == 0) outputs.front()->stop();
        outputs.clear();
    }
    EXPECT_EQ(channel.packetsOut, 0);
    EXPECT_EQ(session_.listenerCount(), 0u);
}

TEST_F(SdlAudioOutputTest, WithoutAnAudioDeviceTheOutputDoesNotRun) {
    useDriver("no-such-driver");
    FakeChannel channel(0x3, 44100);
    auto output = platform::createQueueOutput(channel, host_, session_);
    EXPECT_TRUE(output->start());
    EXPECT_FALSE(output->isRunning());
    // Another try after the driver is there works: nothing of the failed one is kept.
    output.reset();
    useDriver("dummy");
    output = platform::createQueueOutput(channel, host_, session_);
    ASSERT_TRUE(output->start());
    EXPECT_TRUE(output->isRunning());
}

}  // namespace
}  // namespace host
