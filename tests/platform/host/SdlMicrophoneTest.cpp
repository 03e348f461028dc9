// The windowed host's microphone over SDL's "disk" driver, which captures from a file: sox's tone comes
// back block by block, sample for sample; a reader that falls behind loses the oldest sound, never more
// than the queue's second; a device SDL does not have is refused.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/SdlMicrophone.h"
#include "tests/shell/ShellTestSupport.h"

namespace host {
namespace {

class SdlMicrophoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        int status = 0;
        (void)shelltest::commandOutput("sox -D -n -r 8000 -c 1 -e signed -b 16 -t raw '" + input_.string() +
                                           "' synth 10 sine 440 sine 1000 gain -3",
                                       &status);
        if (status != 0) GTEST_SKIP() << "sox is missing";
        const std::string bytes = shelltest::fileText(input_);
        tone_.resize(bytes.size() / 2);
        std::memcpy(tone_.data(), bytes.data(), tone_.size() * 2);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILEIN", input_.c_str(), 1);
        // The driver's pause between chunks, in real milliseconds: faster than the sound, so the tests
        // take a fraction of a second.
        setenv("SDL_DISKAUDIODELAY", "4", 1);
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILEIN");
        unsetenv("SDL_DISKAUDIODELAY");
    }
    // Reads blocks until count samples came, five seconds of real time at most.
    static std::vector<int16_t> readSamples(SdlMicrophone& microphone, int32_t block, size_t count) {
        std::vector<int16_t> samples;
        std::vector<int16_t> buffer(static_cast<size_t>(block));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (samples.size() < count && std::chrono::steady_clock::now() < deadline) {
            if (microphone.read(buffer.data())) samples.insert(samples.end(), buffer.begin(), buffer.end());
        }
        return samples;
    }

    shelltest::ScratchDirectory scratch_;
    std::filesystem::path input_ = scratch_.path() / "tone.raw";
    std::vector<int16_t> tone_;
};

TEST_F(SdlMicrophoneTest, CapturesTheDevicesSoundBlockByBlock) {
    for (const int32_t block : {256, 160, 1000}) {
        SCOPED_TRACE(block);
        SdlMicrophone microphone;
        ASSERT_TRUE(microphone.open(block, 8000));
        const std::vector<int16_t> samples = readSamples(microphone, block, 4000);
        ASSERT_GE(samples.size(), 4000u);
        EXPECT_TRUE(std::equal(samples.begin(), samples.begin() + 4000, tone_.begin()));
        EXPECT_EQ(microphone.droppedSamples(), 0);
        microphone.close();
        EXPECT_FALSE(microphone.isOpen());
    }
}

TEST_F(SdlMicrophoneTest, AReaderThatFallsBehindLosesTheOldestSound) {
    SdlMicrophone microphone;
    ASSERT_TRUE(microphone.open(256, 8000));
    // Nobody reads until the queue's second has overflowed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (microphone.droppedSamples() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const int64_t droppedBefore = microphone.droppedSamples();
    ASSERT_GT(droppedBefore, 0);
    const std::vector<int16_t> samples = readSamples(microphone, 256, 256);
    const int64_t droppedAfter = microphone.droppedSamples();
    ASSERT_EQ(samples.size(), 256u);
    ASSERT_LT(size_t(droppedAfter) + 256, tone_.size());
    // The block read is the file's sound from where the dropping had reached.
    bool found = false;
    for (int64_t at = droppedBefore; at <= droppedAfter && !found; ++at) {
        found = std::equal(samples.begin(), samples.end(), tone_.begin() + at);
    }
    EXPECT_TRUE(found) << "dropped " << droppedBefore << " to " << droppedAfter;
}

TEST_F(SdlMicrophoneTest, RefusesADeviceSdlDoesNotHave) {
    SdlMicrophone microphone;
    EXPECT_FALSE(microphone.open(256, 8000, "no such microphone"));
    EXPECT_FALSE(microphone.isOpen());
    EXPECT_FALSE(microphone.open(0, 8000));
}

}  // namespace
}  // namespace host
