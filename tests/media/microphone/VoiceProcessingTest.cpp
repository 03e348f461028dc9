/*
 * Checks the voice output and input against sox's conversion of the same sound, and their
 * behaviour when paused, stopped or refused a queue. Output tests queue packets from a fake
 * channel or let the output pull from it, open the output, then move a clocked host forward so
 * that played buffers land in a vector; one test runs through SDL's disk driver in real time
 * instead. The channel's packetsOut count shows whether buffers came back. Input tests read a
 * generated WAV file block by block, directly or through a MicrophoneCore capture run. Sound
 * comparisons first drop the silence that the output queue starts with.
 */
#include "media/microphone/MicrophoneCore.h"
#include "media/microphone/VoiceProcessingInput.h"
#include "media/microphone/VoiceProcessingOutput.h"

#include "platform/os/ClockedAudioOutput.h"
#include "platform/host/SdlAudioOutput.h"
#include "tests/media/MediaFixtures.h"
#include "tests/platform/system/AudioQueueTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace lumio::media {
namespace {

using platform::testing::FakeChannel;
using platform::testing::PlayedBuffers;
using testing::ScratchFolder;

// Format words: codec in bits 4 and up, rate index in bits 2-3, 16-bit in bit 1.
constexpr uint32_t kPcm16Mono22k = (3u << 4) | (2u << 2) | 0x2;
// Bit 0 stays clear for mono, as the speech cases put channels - 1 there. The sample rate is given
// to FakeChannel separately: 16000 with this word, though the speech cases pair rate index 1 with
// 11025.
constexpr uint32_t kSpeexMono16 = (11u << 4) | (1u << 2) | 0x2;

// Every played byte, in order.
std::vector<int16_t> playedSamples(const PlayedBuffers& played) {
    std::vector<int16_t> samples;
    for (const std::vector<uint8_t>& buffer : played.buffers) {
        const size_t at = samples.size();
        // Only whole 16-bit samples are kept; an odd last byte in a buffer would be dropped.
        samples.resize(at + buffer.size() / 2);
        std::memcpy(samples.data() + at, buffer.data(), buffer.size() / 2 * 2);
    }
    return samples;
}

// The samples played after the silence the device's queue starts on.
std::vector<int16_t> afterLatency(std::vector<int16_t> samples, uint32_t deviceRate, int channels) {
    // Counted in samples, not frames, so stereo doubles it. Four buffers of 20 ms at 48000 Hz
    // would be 4 * 48000 * 20 / 1000 = 3840 samples in mono and 7680 in stereo.
    const size_t latency = size_t(VoiceProcessingOutput::kBufferCount) * deviceRate *
                           VoiceProcessingOutput::kBufferMillis / 1000 * size_t(channels);
    // The lower of the two lengths keeps the iterators in range when less than the opening silence
    // was played; the result is then empty and the caller's size check fails.
    EXPECT_TRUE(std::all_of(samples.begin(), samples.begin() + ptrdiff_t(std::min(latency, samples.size())),
                            [](int16_t s) { return s == 0; }));
    samples.erase(samples.begin(), samples.begin() + ptrdiff_t(std::min(latency, samples.size())));
    return samples;
}

// Queues the bytes on the output as packets of the channel's pool, 2048 bytes each.
void enqueueBytes(VoiceProcessingOutput& output, FakeChannel& channel, const std::vector<uint8_t>& bytes) {
    for (size_t at = 0; at < bytes.size(); at += 2048) {
        const size_t count = std::min<size_t>(2048, bytes.size() - at);
        platform::AudioPacket* packet = channel.takePacket(2048);
        std::memcpy(packet->data(), bytes.data() + at, count);
        // The last packet may be partly filled, so its size is set to the bytes copied. For 6000
        // bytes the packets hold 2048, 2048 and 1904.
        packet->setSize(static_cast<int32_t>(count));
        output.enqueue(packet);
    }
}

void enqueueSamples(VoiceProcessingOutput& output, FakeChannel& channel, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    enqueueBytes(output, channel, bytes);
}

// A queue of the headless output that takes its first buffers and refuses every one after them.
class RefusingQueue final : public platform::HostAudioQueue {
public:
    // Takes over the wrapped queue. The accepted count covers enqueued buffers only; allocation,
    // start, stop and volume pass straight through.
    RefusingQueue(std::unique_ptr<platform::HostAudioQueue> queue, int accepted)
        : queue_(std::move(queue)), accepted_(accepted) {}
    platform::AudioQueueBuffer* allocateBuffer(uint32_t capacity) override { return queue_->allocateBuffer(capacity); }
    bool enqueueBuffer(platform::AudioQueueBuffer& buffer) override {
        // The count drops on each call, and once it is used up the wrapped queue is no longer
        // asked. The counter is atomic, so calls from different threads still count correctly.
        return accepted_-- > 0 && queue_->enqueueBuffer(buffer);
    }
    bool start() override { return queue_->start(); }
    void stop() override { queue_->stop(); }
    bool isRunning() const override { return queue_->isRunning(); }
    float volume() const override { return queue_->volume(); }
    void setVolume(float volume) override { queue_->setVolume(volume); }

private:
    std::unique_ptr<platform::HostAudioQueue> queue_;
    std::atomic<int> accepted_;
};

// A host whose first queues are refused; later ones come from the headless output, taking the given
// number of buffers each when that is not negative.
class RefusingHost final : public platform::HostAudioOutput {
public:
    // The clocked host is held by reference and must outlive this one. The default of -1 for
    // acceptedBuffers hands out its queues unwrapped.
    RefusingHost(platform::ClockedAudioOutput& host, int refusals, int acceptedBuffers = -1)
        : host_(host), refusals_(refusals), acceptedBuffers_(acceptedBuffers) {}
    std::unique_ptr<platform::HostAudioQueue> createQueue(const platform::AudioStreamFormat& format,
                                                          platform::HostAudioQueue::RefillCallback refill) override {
        // Refused requests are counted too, so a test can tell an open that asked for a queue from
        // one that did not.
        ++asked;
        if (refusals_-- > 0) return nullptr;
        std::unique_ptr<platform::HostAudioQueue> queue = host_.createQueue(format, std::move(refill));
        if (acceptedBuffers_ < 0 || !queue) return queue;
        return std::make_unique<RefusingQueue>(std::move(queue), acceptedBuffers_);
    }
    int asked = 0;

private:
    platform::ClockedAudioOutput& host_;
    int refusals_;
    const int acceptedBuffers_;
};

class VoiceProcessingOutputTest : public platform::testing::AudioHeapTest {};

// One raw layout of the speech: rate and rateIndex must name the same rate, since one goes to sox
// and the channel and the other into the format word.
struct SpeechCase {
    uint32_t rate;
    int channels;
    int bits;
    uint32_t rateIndex;
};

TEST_F(VoiceProcessingOutputTest, SpeechPlaysAtTheDeviceRateAsSoxConvertsIt) {
    ScratchFolder folder;
    if (!folder.run("espeak-ng -w speech.wav 'the quick brown fox jumps over the lazy dog'")) {
        GTEST_SKIP() << "espeak-ng is missing";
    }
    // espeak-ng's own 22050 Hz mono, and sox's copies in other layouts.
    const SpeechCase cases[] = {{22050, 1, 16, 2}, {44100, 2, 16, 3}, {11025, 1, 8, 1}};
    for (const SpeechCase& c : cases) {
        // The same options describe source.raw when sox writes it and when sox reads it back. The
        // reference is thus made from the very samples the output gets, and -D turns off dither so
        // that no random noise enters either file.
        const std::string layout = " -r " + std::to_string(c.rate) + " -c " + std::to_string(c.channels) +
                                   " -e signed -b " + std::to_string(c.bits) + " -t raw ";
        SCOPED_TRACE(layout);
        ASSERT_TRUE(folder.run("sox -D speech.wav" + layout + "source.raw && sox -D" + layout +
                               "source.raw -r 48000 -b 16 -t raw reference.raw rate -v"));
        const std::vector<uint8_t> source = folder.bytes("source.raw");
        const std::vector<int16_t> reference = folder.samples("reference.raw");
        const size_t frameBytes = size_t(c.channels) * c.bits / 8;
        // Guards against a nearly empty recording: there must be more than half a second of
        // frames.
        ASSERT_GT(source.size() / frameBytes, c.rate / 2);

        PlayedBuffers played;
        platform::ClockedAudioOutput host(platform::testing::recordingInto(played));
        // For 44100 Hz stereo at 16 bits this gives 0x30 | 0xC | 0x2 | 0x1 = 0x3F, and for 11025
        // Hz mono at 8 bits 0x34.
        const uint32_t formatWord = (3u << 4) | (c.rateIndex << 2) | (c.bits == 16 ? 0x2u : 0u) | (c.channels - 1u);
        FakeChannel speaker(formatWord, c.rate);
        VoiceProcessingOutput output(speaker, host, 48000);
        // The sound is queued before open, so it can follow directly on the opening silence. A
        // later start would add zeros that afterLatency does not remove, shifting the samples
        // against the reference.
        enqueueBytes(output, speaker, source);
        ASSERT_TRUE(output.open());
        EXPECT_EQ(output.deviceFormat().channels, c.channels);
        // The speech's length in milliseconds, with 200 more for the opening silence and the
        // converter's delay.
        const auto millis = static_cast<uint32_t>(source.size() / frameBytes * 1000 / c.rate) + 200;
        for (uint32_t t = 0; t < millis; t += 10) host.advanceMillis(10);

        std::vector<int16_t> samples = afterLatency(playedSamples(played), 48000, c.channels);
        ASSERT_GE(samples.size(), reference.size());
        // The converter keeps its last few samples, so the comparison leaves out the end.
        std::vector<int16_t> compared(reference.begin(), reference.end() - 2000 * c.channels);
        // Both sides are cut to the same length. The 2000 frames left out are about 42 ms at 48000
        // Hz, times the channel count because the vectors hold interleaved samples.
        samples.resize(compared.size());
        EXPECT_GT(testing::signalToError(samples, compared), 40.0);
        EXPECT_EQ(speaker.packetsOut, 0) << "every played buffer goes back to the speaker";
    }
}

// What SDL's devices play, kept by the output's tap; the audio thread adds to it.
class LockedTap final : public platform::AudioSink {
public:
    explicit LockedTap(std::mutex& lock, std::vector<uint8_t>& bytes) : lock_(lock), bytes_(bytes) {}
    void play(std::span<const uint8_t> bytes) override {
        // The test thread polls the vector's size while sound plays, and an insert may move its
        // storage, so both sides take the same lock.
        std::lock_guard hold(lock_);
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }

private:
    std::mutex& lock_;
    std::vector<uint8_t>& bytes_;
};

TEST_F(VoiceProcessingOutputTest, InAWindowItPlaysThroughSdlAtTheDeviceRate) {
    // SDL's disk driver writes what its device is given: the tone converted as sox converts it.
    ScratchFolder folder;
    ASSERT_TRUE(
        folder.run("sox -n -r 22050 -c 1 -e signed -b 16 -t raw source.raw synth 0.4 sine 300 gain -6 && "
                   "sox -D -r 22050 -c 1 -e signed -b 16 -t raw source.raw -r 48000 -t raw reference.raw rate -v"));
    // Both variables must be set before the SDL output exists, as SDL looks at them when it starts
    // its audio and opens the device.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (folder.path() / "device.raw").c_str(), 1);
    std::mutex lock;
    std::vector<uint8_t> tapped;
    {
        host::SdlAudioOutput host(
            [&](const platform::AudioStreamFormat&, int) { return std::make_unique<LockedTap>(lock, tapped); });
        FakeChannel speaker(kPcm16Mono22k, 22050);
        VoiceProcessingOutput output(speaker, host);
        std::vector<uint8_t> source = folder.bytes("source.raw");
        enqueueBytes(output, speaker, source);
        ASSERT_TRUE(output.open());
        // In bytes: 0.4 s at 22050 Hz is 17640 bytes, which become 38400 at 48000 Hz. The extra
        // 19200 are 200 ms of 16-bit mono, room for the opening silence and the converter's delay.
        const size_t wanted = source.size() * 48000 / 22050 + 19200;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            {
                // The lock is held for the size check alone, so the audio thread can add its bytes
                // while this thread sleeps. If the deadline passes first, the size check against
                // the reference decides.
                std::lock_guard hold(lock);
                if (tapped.size() >= wanted) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Closed by hand so that the returned packets can be counted while the speaker still
        // exists. The end of the block then destroys the host, after which tapped is read without
        // the lock and device.raw is read back.
        output.close();
        EXPECT_EQ(speaker.packetsOut, 0);
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::vector<int16_t> played(tapped.size() / 2);
    std::memcpy(played.data(), tapped.data(), played.size() * 2);
    played = afterLatency(std::move(played), 48000, 1);
    const std::vector<int16_t> reference = folder.samples("reference.raw");
    ASSERT_GE(played.size(), reference.size());
    std::vector<int16_t> compared(reference.begin(), reference.end() - 2000);
    played.resize(compared.size());
    EXPECT_GT(testing::signalToError(played, compared), 40.0);
    // The device got what the output played.
    const std::vector<uint8_t> device = folder.bytes("device.raw");
    // A search rather than a comparison from the first byte, since the device file may hold other
    // output before the tapped run. The range stays inside tapped because the played samples were
    // asserted to be at least as many as the reference's.
    EXPECT_NE(
        std::search(device.begin(), device.end(), tapped.begin(), tapped.begin() + ptrdiff_t(compared.size() * 2)),
        device.end());
}

// The speakerBytes value is what the channel supplies per fill; 0 stands for a speaker with
// nothing to give. It matters only for formats the output pulls.
struct SilentCase {
    const char* name;
    uint32_t formatWord;
    bool paused;
    int32_t speakerBytes;
};

TEST_F(VoiceProcessingOutputTest, PlaysWholeBuffersOfZerosWhenPausedOrWithoutSound) {
    const SilentCase cases[] = {
        {"paused with sound queued", kPcm16Mono22k, true, 0},
        {"pulled speaker with nothing", kSpeexMono16, false, 0},
        {"paused pulled speaker", kSpeexMono16, true, 640},
    };
    for (const SilentCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayedBuffers played;
        platform::ClockedAudioOutput host(platform::testing::recordingInto(played));
        FakeChannel speaker(c.formatWord, c.formatWord == kSpeexMono16 ? 16000 : 22050);
        speaker.bytesPerFill = c.speakerBytes;
        // A non-zero fill, like the 0x4040 samples queued below, makes sound that slips into a
        // silent buffer visible to the all-zero check.
        speaker.fillValue = 0x40;
        VoiceProcessingOutput output(speaker, host);
        // The output asks the speaker for Speex sound itself, while PCM has to be queued on it
        // beforehand.
        const bool pulled = VoiceProcessingOutput::pullsFrom(c.formatWord);
        if (!pulled) enqueueSamples(output, speaker, std::vector<int16_t>(4096, 0x4040));
        if (c.paused) output.pause();
        ASSERT_TRUE(output.open());
        // Taken after open, because opening on a pulled speaker takes a packet of its own as the
        // pull buffer.
        const int queued = speaker.packetsOut;
        // Long enough to go past the buffers of silence queued at open, so that refilled ones are
        // checked as well.
        host.advanceMillis(200);

        ASSERT_FALSE(played.buffers.empty());
        for (const std::vector<uint8_t>& buffer : played.buffers) {
            // Mono 16-bit at 48 frames a millisecond: a 20 ms buffer would be 48 * 20 * 2 = 1920
            // bytes. Silence still fills the whole buffer.
            EXPECT_EQ(buffer.size(), 48000u / 1000 * VoiceProcessingOutput::kBufferMillis * 2);
            EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == 0; }));
        }
        EXPECT_EQ(speaker.packetsOut, queued) << "silence takes nothing from the queue";
        if (c.paused) {
            output.resume();
            played.buffers.clear();
            // Buffers of silence queued before the resume play first, so the check asks for some
            // non-zero sample, not for sound from the start.
            host.advanceMillis(200);
            const std::vector<int16_t> samples = playedSamples(played);
            EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](int16_t s) { return s != 0; }));
        }
        output.close();
        EXPECT_EQ(speaker.packetsOut, 0) << "close hands every buffer back";
    }
}

TEST_F(VoiceProcessingOutputTest, AFailedOpenReleasesEverythingAndTheNextOpenConfiguresAgain) {
    platform::ClockedAudioOutput clocked;
    // Only the first request for a queue is refused, so the first open fails and the second can
    // succeed on the same output.
    RefusingHost host(clocked, 1);
    FakeChannel speaker(kSpeexMono16, 16000);
    speaker.bytesPerFill = 640;
    speaker.fillValue = 0x20;
    VoiceProcessingOutput output(speaker, host);

    EXPECT_FALSE(output.open());
    EXPECT_FALSE(output.isOpen());
    EXPECT_EQ(speaker.packetsOut, 0) << "the pull buffer went back";
    EXPECT_TRUE(output.open());
    EXPECT_TRUE(output.isOpen());
    EXPECT_EQ(speaker.packetsOut, 1);
    // Open again: nothing changes.
    EXPECT_TRUE(output.open());
    // One request was refused and one granted; the third open found the output already open and
    // asked for nothing.
    EXPECT_EQ(host.asked, 2);
    EXPECT_EQ(clocked.liveQueues(), 1u);
    output.close();
    EXPECT_EQ(clocked.liveQueues(), 0u);
    EXPECT_EQ(speaker.packetsOut, 0);
}

TEST_F(VoiceProcessingOutputTest, AQueueThatRefusesABufferStopsTheOutput) {
    // The queue takes its four buffers of silence and two refills, then refuses: it has stopped, and
    // so has the output, open as it still is (its speaker replaces it).
    platform::ClockedAudioOutput clocked;
    // With four buffers at open this accepts six in all, and the seventh is the first refused.
    RefusingHost host(clocked, 0, VoiceProcessingOutput::kBufferCount + 2);
    FakeChannel speaker(kPcm16Mono22k, 22050);
    VoiceProcessingOutput output(speaker, host);
    ASSERT_TRUE(output.open());
    EXPECT_TRUE(output.isRunning());
    // Two buffers have played out by now and their refills bring the count to six, the last that
    // are accepted. The next 20 ms finish a third buffer, whose refill is refused.
    clocked.advanceMillis(40);
    EXPECT_TRUE(output.isRunning());
    clocked.advanceMillis(20);
    EXPECT_FALSE(output.isRunning());
    EXPECT_TRUE(output.isOpen());
}

TEST_F(VoiceProcessingOutputTest, StopHandsTheQueueBackAndUnpauses) {
    platform::ClockedAudioOutput host;
    FakeChannel speaker(kPcm16Mono22k, 22050);
    VoiceProcessingOutput output(speaker, host);
    ASSERT_TRUE(output.open());
    output.pause();
    // 3000 samples are 6000 bytes, so three packets of up to 2048 bytes leave the pool. They are
    // queued while paused and must stay untouched until the resume.
    enqueueSamples(output, speaker, std::vector<int16_t>(3000, 7));
    EXPECT_EQ(speaker.packetsOut, 3);
    EXPECT_EQ(output.heldBytes(), 6000);
    host.advanceMillis(20);
    EXPECT_TRUE(output.stalled()) << "paused, it plays silence";
    EXPECT_EQ(output.heldBytes(), 6000);
    output.resume();
    host.advanceMillis(20);
    EXPECT_FALSE(output.stalled());
    // A buffer's worth is converted, but waits behind the queue's three buffers of silence: held until
    // heard, though it no longer covers a late packet.
    EXPECT_EQ(output.heldBytes(), 6000);
    // Held bytes include sound converted but not yet heard, while cover counts only what is still
    // left to convert, so cover falls first.
    EXPECT_LT(output.coverBytes(), 6000);
    // 80 ms are enough for the three 20 ms buffers of silence and then the first buffer of sound,
    // after which its bytes are no longer held.
    host.advanceMillis(80);
    EXPECT_LT(output.heldBytes(), 6000);
    // Paused again so that the check below shows stop itself clearing the pause. Stop also returns
    // the packets but leaves the output open.
    output.pause();
    output.stop();
    EXPECT_EQ(speaker.packetsOut, 0);
    EXPECT_FALSE(output.isPaused());
    EXPECT_TRUE(output.isOpen());
}

// Block sizes are in bytes of 16-bit mono: 640 bytes are 320 samples, 20 ms at 16000 Hz. The 512
// bytes at 11025 Hz are 256 samples, not a whole number of milliseconds.
struct RecordingCase {
    int32_t rate;
    int32_t blockBytes;
};

TEST(VoiceProcessingInputTest, RecordsAWavFileAtTheMicrophoneRateAsSoxConvertsIt) {
    ScratchFolder folder;
    if (!folder.run("sox -n -r 16000 -b 16 -c 1 voice.wav synth 0.5 sine 300:2500 gain -6")) {
        GTEST_SKIP() << "sox is missing";
    }
    for (const RecordingCase c : {RecordingCase{16000, 640}, RecordingCase{8000, 320}, RecordingCase{11025, 512}}) {
        SCOPED_TRACE(c.rate);
        const std::string reference = "reference" + std::to_string(c.rate) + ".raw";
        ASSERT_TRUE(folder.run("sox -D voice.wav -r " + std::to_string(c.rate) + " -t raw -e signed -b 16 " +
                               reference + " rate -v"));
        const std::vector<int16_t> expected = folder.samples(reference);
        VoiceProcessingInput input(folder.path() / "voice.wav", false);
        ASSERT_TRUE(input.open(c.blockBytes, c.rate));
        std::vector<int16_t> recorded;
        std::vector<int16_t> block(static_cast<size_t>(c.blockBytes / 2));
        // Reads on past the end of the file to reach the silence. At 8000 Hz, 4000 samples are
        // expected, so reading stops at 6080, after 38 blocks of 160, and the last 500 lie well
        // beyond the sound.
        while (recorded.size() < expected.size() + 2000) {
            // Reset before each read, so a true value can only come from the read itself. After
            // requestStop it starts as true instead, to show that read clears it.
            bool gotData = false;
            ASSERT_TRUE(input.read(block.data(), gotData));
            ASSERT_TRUE(gotData);
            recorded.insert(recorded.end(), block.begin(), block.end());
        }
        EXPECT_GT(testing::signalToError(recorded, expected), 40.0);
        // After the file, silence.
        EXPECT_TRUE(std::all_of(recorded.end() - 500, recorded.end(), [](int16_t s) { return s == 0; }));
        input.requestStop();
        bool gotData = true;
        EXPECT_FALSE(input.read(block.data(), gotData));
        EXPECT_FALSE(gotData);
    }
}

TEST(VoiceProcessingInputTest, TheEnvironmentNamesTheMicrophoneFile) {
    ScratchFolder folder;
    if (!folder.run("sox -n -r 16000 -b 16 -c 1 voice.wav synth 0.1 sine 440")) GTEST_SKIP() << "sox is missing";
    unsetenv(VoiceProcessingInput::kMicrophoneFileVariable);
    EXPECT_EQ(VoiceProcessingInput::fromEnvironment(), nullptr);
    setenv(VoiceProcessingInput::kMicrophoneFileVariable, (folder.path() / "voice.wav").c_str(), 1);
    std::unique_ptr<VoiceProcessingInput> input = VoiceProcessingInput::fromEnvironment();
    // Cleared before the first assertion, so a failure cannot leave the variable set for later
    // tests. The open below still works because the path was taken when the input was made.
    unsetenv(VoiceProcessingInput::kMicrophoneFileVariable);
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->open(640, 16000));
    EXPECT_EQ(input->maxLevel(), 4096);
    EXPECT_TRUE(input->isVoiceProcessing());
}

TEST(VoiceProcessingInputTest, OpenRefusesWhatIsNotAPcmWavFile) {
    ScratchFolder folder;
    // A RIFF header with a size of 36 (octal 044) and the WAVE mark, then "junk" where the chunks
    // should be: it begins like a WAV file but has no format or data.
    ASSERT_TRUE(folder.run("printf 'RIFF\\044\\0\\0\\0WAVEjunk' > bad.wav"));
    for (const char* file : {"missing.wav", "bad.wav"}) {
        VoiceProcessingInput input(folder.path() / file, false);
        EXPECT_FALSE(input.open(640, 16000)) << file;
        EXPECT_FALSE(input.isOpen());
    }
}

TEST(VoiceProcessingInputTest, AMicrophoneRecordsTheFileThroughItsCaptureRun) {
    ScratchFolder folder;
    if (!folder.run("sox -n -r 16000 -b 16 -c 1 voice.wav synth 0.3 sine 440 gain -6 && "
                    "sox voice.wav -t raw -e signed -b 16 voice.raw")) {
        GTEST_SKIP() << "sox is missing";
    }
    const std::vector<int16_t> expected = folder.samples("voice.raw");
    // Points at a device the core owns, set when the core calls the factory. The sink gets the
    // address of this pointer, so it finds the device even though it is set up before the run.
    VoiceProcessingInput* device = nullptr;
    MicrophoneCore core(0, "Voice", 50, true, [&] {
        auto made = std::make_unique<VoiceProcessingInput>(folder.path() / "voice.wav", false);
        device = made.get();
        return made;
    });
    ASSERT_TRUE(core.setCodec("speex"));
    // A silence level of 0 makes even a block of zeros audible, so no part of the file is withheld
    // from the sink.
    core.setSilenceLevel(0, -1);
    core.setOutputPlaying([] { return true; });
    // Keeps the audible samples until the file's length is in, then asks the device to stop.
    struct VoiceSink final : MicrophoneCaptureSink {
        void audibleBlock(const int16_t* samples, int32_t count, int32_t) override {
            recorded.insert(recorded.end(), samples, samples + count);
            // The input goes on giving silence after the file ends, so the run needs this request
            // to finish. At 0.3 s and 16000 Hz it comes after 4800 samples.
            if (recorded.size() >= wanted) (*device)->requestStop();
        }
        void silenceBegan(int32_t) override {}
        void activityChanged() override {}
        VoiceProcessingInput** device = nullptr;
        size_t wanted = 0;
        std::vector<int16_t> recorded;
    } sink;
    sink.device = &device;
    sink.wanted = expected.size();
    core.captureRun(sink);
    // Speex captures at 16 kHz, the file's own rate; with sound playing, echo suppression leaves a
    // voice-processing device's samples whole.
    EXPECT_EQ(core.rateKHz(), 16);
    // Gain 50 multiplies by 1, so the samples should match the file directly. Halving by echo
    // suppression would leave an error as large as the signal kept and fall far below 40.
    EXPECT_GT(testing::signalToError(sink.recorded, expected), 40.0);
}

}  // namespace
}  // namespace lumio::media
