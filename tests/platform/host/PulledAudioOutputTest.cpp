// The headless output's queues in formats other than its own 44.1 kHz stereo: sox's tones at 8 kHz
// mono, 22.05 kHz stereo and 48 kHz mono, played through a queue and pulled, equal sox's conversion of
// the same tones (rate -v, mono copied to both channels) within 40 dB; each buffer goes back to the
// queue's owner once converted; stopping drops what was converted; formats it cannot play are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host/PulledAudioOutput.h"
#include "tests/shell/ShellTestSupport.h"

namespace host {
namespace {

// Reads the file as 16-bit samples in the machine's own byte order, with stereo channels
// interleaved. An odd last byte is dropped by the division, and the copy is sized from the samples
// so that it never overruns them.
std::vector<int16_t> rawSamples(const std::filesystem::path& path) {
    const std::string bytes = shelltest::fileText(path);
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Ratio of the reference's energy to the energy of the difference, over the shorter of the two
// lengths. 40 dB means that the error holds a ten-thousandth of the signal's energy.
double signalToErrorDb(const std::vector<int16_t>& played, const std::vector<int16_t>& reference) {
    double signal = 0;
    double error = 0;
    for (size_t i = 0; i < std::min(played.size(), reference.size()); ++i) {
        signal += double(reference[i]) * reference[i];
        // The difference is taken in double because two samples can lie 65535 apart, and the
        // square of that overflows a 32-bit int.
        error += (double(played[i]) - reference[i]) * (double(played[i]) - reference[i]);
    }
    // Equal samples would divide by zero, so they get a value above any threshold used here.
    return error == 0 ? 1e9 : 10 * std::log10(signal / error);
}

// Feeds a queue from a source in buffers of 20 ms, each enqueued again as the queue hands it back.
class QueueFeeder {
public:
    explicit QueueFeeder(std::vector<int16_t> source) : source_(std::move(source)) {}
    void refill(platform::AudioQueueBuffer& buffer) {
        // Counted even when nothing is enqueued again, so the test can tell how many buffers came
        // back.
        ++returned;
        if (queue != nullptr) fill(buffer);
    }
    void fill(platform::AudioQueueBuffer& buffer) {
        const size_t count = std::min<size_t>(buffer.capacity / 2, source_.size() - next_);
        // Once the source is used up the buffer is not enqueued again, and the queue runs dry.
        if (count == 0) return;
        std::memcpy(buffer.data, source_.data() + next_, count * 2);
        next_ += count;
        // The last buffer may be only partly filled, so the queue is told how many bytes are
        // valid.
        buffer.byteSize = static_cast<uint32_t>(count * 2);
        (void)queue->enqueueBuffer(buffer);
    }
    // Not owned. Null before the queue exists and again before it is stopped; fill needs it set.
    platform::HostAudioQueue* queue = nullptr;
    int returned = 0;

private:
    std::vector<int16_t> source_;
    size_t next_ = 0;
};

struct ToneCase {
    uint32_t rate;
    uint16_t channels;
};

TEST(PulledAudioOutput, OtherFormatsPlayAsSoxConvertsThem) {
    shelltest::ScratchDirectory scratch;
    // These cover a fractional rise in rate, an exact doubling and a fall, with both mono and
    // stereo input.
    const ToneCase cases[] = {{8000, 1}, {22050, 2}, {48000, 1}};
    for (const ToneCase& c : cases) {
        const std::string layout =
            " -r " + std::to_string(c.rate) + " -c " + std::to_string(c.channels) + " -e signed -b 16 ";
        SCOPED_TRACE(layout);
        const auto source = scratch.path() / "source.raw";
        const auto reference = scratch.path() / "reference.raw";
        int status = 0;
        (void)shelltest::commandOutput("sox -D -n" + layout + "-t raw '" + source.string() +
                                           "' synth 0.5 sine 440 sine 660 gain -6 && sox -D -t raw" + layout + "'" +
                                           source.string() + "' -r 44100 -c 2 -e signed -b 16 -t raw '" +
                                           reference.string() + "' rate -v",
                                       &status);
        // The two sox runs are joined by &&, so a failure of either one ends up here and skips the
        // whole test.
        if (status != 0) GTEST_SKIP() << "sox is missing";
        const std::vector<int16_t> samples = rawSamples(source);
        const std::vector<int16_t> expected = rawSamples(reference);

        PulledAudioOutput output;
        // Declared before the queue, whose callback refers to it, so that it is destroyed after
        // the queue.
        QueueFeeder feeder(samples);
        auto queue = output.createQueue({c.rate, c.channels, 16},
                                        [&](platform::AudioQueueBuffer& buffer) { feeder.refill(buffer); });
        ASSERT_NE(queue, nullptr);
        feeder.queue = queue.get();
        // 20 ms of sound: 8000 / 50 * 1 * 2 = 320 bytes for the first case.
        const uint32_t bufferBytes = c.rate / 50 * c.channels * 2;
        for (int i = 0; i < 4; ++i) feeder.fill(*queue->allocateBuffer(bufferBytes));
        ASSERT_TRUE(queue->start());
        std::vector<int16_t> played;
        // 441 frames of 16-bit stereo are 10 ms at 44.1 kHz, so each queue buffer lasts for about
        // two pulls.
        std::vector<uint8_t> pull(441 * 4);
        // Counts samples of both channels, 882 to a pull: half a second is 44100 samples, or 50
        // pulls.
        for (size_t pulled = 0; pulled < expected.size(); pulled += pull.size() / 2) {
            output.pull(pull);
            const auto* frames = reinterpret_cast<const int16_t*>(pull.data());
            played.insert(played.end(), frames, frames + pull.size() / 2);
        }
        // The converter holds back its last few frames: the end is left out.
        std::vector<int16_t> compared(expected.begin(), expected.end() - 2 * 2000);
        EXPECT_GT(signalToErrorDb(played, compared), 40.0);
        // Half a second in 20 ms buffers makes 25 of them in each case, and all must have come
        // back.
        EXPECT_GE(feeder.returned, static_cast<int>(samples.size() * 2 / bufferBytes));
        // Cleared first, so that a buffer handed back while stopping is counted but not enqueued
        // again.
        feeder.queue = nullptr;
        queue->stop();
    }
}

TEST(PulledAudioOutput, StoppingDropsTheConvertedSoundAndOddFormatsAreRefused) {
    PulledAudioOutput output;
    auto queue = output.createQueue({8000, 1, 16}, [](platform::AudioQueueBuffer&) {});
    ASSERT_NE(queue, nullptr);
    platform::AudioQueueBuffer* buffer = queue->allocateBuffer(1600);
    // 100 ms of a constant non-zero level, while one pull takes only 64 frames, about 1.5 ms.
    // Plenty of sound is therefore still waiting when the queue stops.
    std::vector<int16_t> loud(800, 8000);
    std::memcpy(buffer->data, loud.data(), 1600);
    buffer->byteSize = 1600;
    ASSERT_TRUE(queue->enqueueBuffer(*buffer));
    ASSERT_TRUE(queue->start());
    std::vector<uint8_t> pull(64 * 4);
    output.pull(pull);
    EXPECT_NE(std::vector<uint8_t>(pull.size(), 0), pull);
    queue->stop();
    ASSERT_TRUE(queue->start());
    output.pull(pull);
    // The vector still held the loud frames, so all zeros show both that the old sound is gone and
    // that pull writes silence over its whole buffer.
    EXPECT_EQ(std::vector<uint8_t>(pull.size(), 0), pull);

    // Each entry has one unplayable value: the sample size, the channel count, a rate too low and
    // a rate too high. The rates all differ, so the printed rate identifies the entry.
    const platform::AudioStreamFormat refused[] = {{8000, 1, 8}, {44100, 3, 16}, {2000, 1, 16}, {400000, 2, 16}};
    for (const platform::AudioStreamFormat& format : refused) {
        EXPECT_EQ(output.createQueue(format, [](platform::AudioQueueBuffer&) {}), nullptr) << format.sampleRate;
    }
}

}  // namespace
}  // namespace host
