#include "platform/os/ClockedAudioOutput.h"
#include "platform/os/WavFileWriter.h"
#include "platform/system/AudioQueueOutput.h"

#include "tests/platform/system/AudioQueueTestSupport.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace platform {
namespace {

// Runs a command and answers its standard output, or nothing when it fails.
std::optional<std::string> runCommand(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string output;
    std::array<char, 256> chunk{};
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe)) output += chunk.data();
    return pclose(pipe) == 0 ? std::optional<std::string>(output) : std::nullopt;
}

bool pythonWaveAvailable() {
    static const bool available = runCommand("python3 -c 'import wave' 2>/dev/null").has_value();
    return available;
}

// What an independent reader makes of the file: channels, sample width, rate, frame count and the first
// and last byte of the frames.
std::optional<std::string> describeWithPython(const std::filesystem::path& path) {
    return runCommand("python3 -c \"import wave,sys\nw=wave.open(sys.argv[1],'rb')\nd=w.readframes(w.getnframes())\n"
                      "print(w.getnchannels(),w.getsampwidth(),w.getframerate(),w.getnframes(),d[0],d[-1])\" '" +
                      path.string() + "'");
}

// The same facts from the header fields, for machines without the reader.
std::string describeFromHeader(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto field = [&](size_t offset, size_t size) {
        uint32_t value = 0;
        for (size_t i = 0; i < size; ++i) value |= uint32_t(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
        return value;
    };
    const uint32_t channels = field(22, 2);
    const uint32_t width = field(34, 2) / 8;
    const uint32_t data = field(40, 4);
    return std::to_string(channels) + " " + std::to_string(width) + " " + std::to_string(field(24, 4)) + " " +
           std::to_string(data / (channels * width)) + " " + std::to_string(static_cast<uint8_t>(bytes[44])) + " " +
           std::to_string(static_cast<uint8_t>(bytes.back())) + "\n";
}

std::string describe(const std::filesystem::path& path) {
    if (pythonWaveAvailable()) {
        std::optional<std::string> text = describeWithPython(path);
        return text ? *text : "unreadable";
    }
    return describeFromHeader(path);
}

class AudioQueueWavFileTest : public testing::AudioHeapTest {
protected:
    void SetUp() override {
        AudioHeapTest::SetUp();
        directory_ = std::filesystem::temp_directory_path() / ("lumio-wav-" + std::to_string(getpid()));
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override {
        std::filesystem::remove_all(directory_);
        AudioHeapTest::TearDown();
    }
    std::filesystem::path directory_;
    AudioSession session_;
};

TEST_F(AudioQueueWavFileTest, StereoSixteenBitOutputIsAValidWaveFile) {
    testing::FakeChannel channel(0x3, 44100);
    channel.bytesPerFill = 17640;
    channel.fillValue = 0x11;
    const auto path = directory_ / "out.wav";
    {
        ClockedAudioOutput host(WavFileWriter::factoryFor(path));
        auto output = createQueueOutput(channel, host, session_);
        ASSERT_TRUE(output->start());
        host.advanceMillis(1000);
    }
    // Ten buffers of 100 ms: the first was primed with half a buffer of silence, the rest carry packets.
    const uint32_t frames = (17640 / 2 + 9 * 17640) / 4;
    EXPECT_EQ(describe(path), "2 2 44100 " + std::to_string(frames) + " 0 17\n");
}

TEST_F(AudioQueueWavFileTest, EightBitSamplesAreWrittenUnsigned) {
    testing::FakeChannel channel(0x0, 11025);
    const auto path = directory_ / "mono.wav";
    {
        ClockedAudioOutput host(WavFileWriter::factoryFor(path));
        auto second = directory_ / "mono-2.wav";
        auto output = createQueueOutput(channel, host, session_);
        ASSERT_TRUE(output->start());
        host.advanceMillis(100);
        // A second queue of the same output writes a file of its own.
        testing::FakeChannel other(0x0, 11025);
        auto otherOutput = createQueueOutput(other, host, session_);
        ASSERT_TRUE(otherOutput->start());
        host.advanceMillis(100);
        EXPECT_TRUE(std::filesystem::exists(second));
    }
    // Silence of signed samples is the middle value 128 in the file.
    const std::string description = describe(path);
    EXPECT_EQ(description.substr(0, 10), "1 1 11025 ");
    EXPECT_EQ(description.substr(description.size() - 9), " 128 128\n");
}

TEST(WavFileWriterTest, RefusesWhatItCannotWrite) {
    EXPECT_EQ(WavFileWriter::create("/nonexistent-dir/x.wav", AudioStreamFormat{44100, 1, 16}), nullptr);
    EXPECT_EQ(WavFileWriter::create("/tmp/never.wav", AudioStreamFormat{44100, 1, 24}), nullptr);
    EXPECT_EQ(WavFileWriter::create("/tmp/never.wav", AudioStreamFormat{0, 1, 16}), nullptr);
}

}  // namespace
}  // namespace platform
