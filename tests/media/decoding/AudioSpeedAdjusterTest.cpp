// The audio speed adjusters: the frames a sample drop keeps, the time scaler's exact output per
// block at each rate and step (with a tight room, nothing lost), step 0 and 1, tiny blocks, held-back
// samples, a change of format starting over, oversized blocks, stereo through mid and side with its
// clamp, and sox's tones keeping their pitch within 1 % by numpy's FFT.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "media/codecs/TimeStretcher.h"
#include "media/decoding/PcmBufferQueue.h"
#include "media/decoding/SampleDropAdjuster.h"
#include "media/decoding/TimeScaleAdjuster.h"
#include "tests/media/MediaFixtures.h"

namespace lumio {
namespace {

using media::TimeStretcher;
using media::testing::dominantFrequencies;
using media::testing::ScratchFolder;

// Audio header bytes: 16-bit linear PCM (codec 3) at each rate index, bit 0 for stereo.
constexpr uint8_t kPcm5k = 0x32;
constexpr uint8_t kPcm11kStereo = 0x37;
constexpr uint8_t kPcm22kMono = 0x3A;
constexpr uint8_t kPcm22kStereo = 0x3B;
constexpr uint8_t kPcm44k = 0x3E;
constexpr uint8_t kPcm44kStereo = 0x3F;
// The voice codecs fix the rate whatever the index says: Nellymoser 8 kHz (codec 5) and Speex (11).
constexpr uint8_t kNelly8kAt44k = 0x5E;
constexpr uint8_t kSpeexAt5k = 0xB2;

std::vector<int16_t> ramp(size_t count) {
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(i % 30000);
    return samples;
}

TEST(AudioSpeedAdjusterTest, SampleDropKeepsAllButEveryStepthFrame) {
    struct Case {
        const char* name;
        int32_t frames;
        int32_t step;
        uint8_t format;
        int32_t capacityFrames;
        std::vector<int16_t> kept;  // frame indexes
    };
    const Case cases[] = {
        {"step 4 of 10 mono", 10, 4, kPcm44k, 10, {1, 2, 3, 5, 6, 7, 9}},
        {"step 3 of 7 stereo", 7, 3, kPcm44kStereo, 7, {1, 2, 4, 5}},
        {"step 0 leaves the block", 5, 0, kPcm44k, 5, {0, 1, 2, 3, 4}},
        {"step 1 drops everything", 5, 1, kPcm44k, 5, {}},
        {"step beyond the block drops the first", 3, 100, kPcm44k, 3, {1, 2}},
        {"no further than the room", 10, 2, kPcm44k, 6, {1, 3, 5}},
        {"an empty block", 0, 2, kPcm44kStereo, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t channels = (c.format & 1) + 1;
        // Frame i holds 100 * i (+ 1 on the right).
        std::vector<int16_t> block(static_cast<size_t>(std::max(c.frames, c.capacityFrames) * channels));
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<int16_t>(100 * (i / channels) + i % channels);
        SampleDropAdjuster adjuster;
        const int32_t kept =
            adjuster.process(block.data(), c.frames, c.step, c.capacityFrames * channels * 2, c.format);
        ASSERT_EQ(kept, static_cast<int32_t>(c.kept.size()));
        for (int32_t i = 0; i < kept; ++i) {
            for (int32_t ch = 0; ch < channels; ++ch) {
                EXPECT_EQ(block[static_cast<size_t>(i * channels + ch)], 100 * c.kept[static_cast<size_t>(i)] + ch)
                    << i;
            }
        }
        EXPECT_EQ(adjuster.takePending(block.data(), 100), 0);
    }
}

// Feeds blocks of blockFrames through the adjuster with a room of roomFrames; answers every frame
// given back, interleaved, and checks each call against what the stretcher's blocks make due.
std::vector<int16_t> adjustInBlocks(TimeScaleAdjuster& adjuster, const std::vector<int16_t>& input, int32_t channels,
                                    int32_t blockFrames, int32_t roomFrames, int32_t step, uint8_t format,
                                    int32_t inBlock, int32_t outBlock) {
    std::vector<int16_t> result;
    std::vector<int16_t> block(static_cast<size_t>(std::max(blockFrames, roomFrames) * channels));
    const auto totalFrames = static_cast<int32_t>(input.size()) / channels;
    int64_t fed = 0;
    for (int32_t done = 0; done < totalFrames; done += blockFrames) {
        const int32_t frames = std::min(blockFrames, totalFrames - done);
        std::copy_n(input.begin() + ptrdiff_t{done} * channels, frames * channels, block.begin());
        const int32_t given = adjuster.process(block.data(), frames, step, roomFrames * channels * 2, format);
        fed += frames;
        EXPECT_LE(given, roomFrames);
        result.insert(result.end(), block.begin(), block.begin() + ptrdiff_t{given} * channels);
        // Everything due so far is given, but for what did not fit the room.
        const int64_t due = fed / inBlock * outBlock;
        const int64_t givenSoFar = static_cast<int64_t>(result.size()) / channels;
        EXPECT_LE(givenSoFar, due);
        if (roomFrames >= 2 * outBlock) {
            EXPECT_EQ(givenSoFar, due) << "after " << fed;
        }
        EXPECT_EQ(adjuster.takePending(nullptr, 0), (due - givenSoFar) * channels + (fed % inBlock) * channels);
    }
    return result;
}

TEST(AudioSpeedAdjusterTest, TimeScaleGivesExactlyTheStretchersBlocks) {
    struct Case {
        const char* name;
        uint8_t format;
        int32_t step;
        int32_t blockFrames;
        int32_t rate;
        double speed;
    };
    const Case cases[] = {
        {"44.1 kHz mono, step 4", kPcm44k, 4, 1024, 44100, 4.0 / 3},
        {"22.05 kHz stereo, step 2", kPcm22kStereo, 2, 4096, 22050, 2},
        {"11 kHz stereo, step 1", kPcm11kStereo, 1, 700, 11025, 1},
        {"Nellymoser 8 kHz whatever the index, step 3", kNelly8kAt44k, 3, 256, 8000, 1.5},
        {"Speex 16 kHz whatever the index, step 10", kSpeexAt5k, 10, 320, 16000, 10.0 / 9},
        {"5.5 kHz mono in tiny blocks, step 5", kPcm5k, 5, 1, 5512, 1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t channels = (c.format & 1) + 1;
        const std::vector<int16_t> input = ramp(static_cast<size_t>(12000 * channels));
        const int32_t outBlock = TimeStretcher::blockLengthFor(c.rate);
        const auto inBlock = static_cast<int32_t>(outBlock * c.speed);
        TimeScaleAdjuster roomy;
        const std::vector<int16_t> ample =
            adjustInBlocks(roomy, input, channels, c.blockFrames, 4096, c.step, c.format, inBlock, outBlock);
        EXPECT_DOUBLE_EQ(roomy.speed(), c.speed);
        // A room of just the block: what does not fit comes later, nothing is lost or reordered.
        TimeScaleAdjuster tight;
        std::vector<int16_t> given =
            adjustInBlocks(tight, input, channels, c.blockFrames, c.blockFrames, c.step, c.format, inBlock, outBlock);
        std::vector<int16_t> rest(static_cast<size_t>(tight.takePending(nullptr, 0)));
        ASSERT_EQ(tight.takePending(rest.data(), static_cast<int32_t>(rest.size())), static_cast<int32_t>(rest.size()));
        EXPECT_EQ(tight.takePending(nullptr, 0), 0);
        given.insert(given.end(), rest.begin(), rest.end());
        std::vector<int16_t> whole = ample;
        std::vector<int16_t> ampleRest(static_cast<size_t>(roomy.takePending(nullptr, 0)));
        ASSERT_EQ(roomy.takePending(ampleRest.data(), static_cast<int32_t>(ampleRest.size())),
                  static_cast<int32_t>(ampleRest.size()));
        whole.insert(whole.end(), ampleRest.begin(), ampleRest.end());
        EXPECT_EQ(given, whole);
    }
}

TEST(AudioSpeedAdjusterTest, StepZeroLeavesTheBlockUntilAStretchHasBegun) {
    TimeScaleAdjuster adjuster;
    std::vector<int16_t> block = ramp(500);
    const std::vector<int16_t> original = block;
    EXPECT_EQ(adjuster.process(block.data(), 500, 0, 1000, kPcm44k), 500);
    EXPECT_EQ(block, original);
    EXPECT_EQ(adjuster.takePending(nullptr, 0), 0);
    // Once stretching, step 0 goes on at speed 1, so what the stretcher holds is not lost.
    EXPECT_EQ(adjuster.process(block.data(), 500, 4, 1000, kPcm44k), 0);
    EXPECT_EQ(adjuster.takePending(nullptr, 0), 500);
    block.assign(4500, 0);
    for (size_t i = 0; i < 4000; ++i) block[i] = static_cast<int16_t>(-1 - static_cast<int32_t>(i));
    const int32_t given = adjuster.process(block.data(), 4000, 0, 4500 * 2, kPcm44k);
    EXPECT_DOUBLE_EQ(adjuster.speed(), 1);
    // Speed 1 passes whole blocks: the 500 frames held come out first, then the new block.
    ASSERT_EQ(given, 4500 / 1480 * 1480);
    for (int32_t i = 0; i < given; ++i) {
        const int16_t expected = i < 500 ? original[static_cast<size_t>(i)] : static_cast<int16_t>(499 - i);
        ASSERT_EQ(block[static_cast<size_t>(i)], expected) << i;
    }
    EXPECT_EQ(adjuster.takePending(nullptr, 0), 4500 % 1480);
}

TEST(AudioSpeedAdjusterTest, PendingSamplesAreTheInputStillWaiting) {
    TimeScaleAdjuster adjuster;
    std::vector<int16_t> block = ramp(1000 * 2);
    const std::vector<int16_t> original = block;
    EXPECT_EQ(adjuster.takePending(nullptr, 0), 0);
    // 1000 stereo frames of 44.1 kHz at step 4 wait for a block of 1973.
    EXPECT_EQ(adjuster.process(block.data(), 1000, 4, 4000 * 4, kPcm44kStereo), 0);
    EXPECT_EQ(adjuster.takePending(nullptr, 0), 2000);
    std::vector<int16_t> out(2000);
    // Too little room takes nothing.
    EXPECT_EQ(adjuster.takePending(out.data(), 1999), 2000);
    EXPECT_EQ(adjuster.takePending(nullptr, 0), 2000);
    EXPECT_EQ(adjuster.takePending(out.data(), 2000), 2000);
    // Rebuilt from mid and side: within one step of the original where (L - R) is odd.
    for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], original[i], 1) << i;
    EXPECT_EQ(adjuster.takePending(nullptr, 0), 0);
}

TEST(AudioSpeedAdjusterTest, AFasterStepKeepsTheInputWaiting) {
    struct Case {
        const char* name;
        uint8_t format;
    };
    const Case cases[] = {{"mono", kPcm44k}, {"stereo", kPcm44kStereo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t channels = (c.format & 1) != 0 ? 2 : 1;
        const std::vector<int16_t> input = ramp(1010 * channels);
        TimeScaleAdjuster adjuster;
        // At step 1, 1000 frames of 44.1 kHz wait for a block of 1480.
        std::vector<int16_t> block(input.begin(), input.begin() + static_cast<ptrdiff_t>(1000 * channels));
        EXPECT_EQ(adjuster.process(block.data(), 1000, 1, 4096 * 4, c.format), 0);
        // Step 2 waits for 2960, more than any block before: all 1010 frames wait, in their order.
        block.assign(input.begin() + static_cast<ptrdiff_t>(1000 * channels), input.end());
        EXPECT_EQ(adjuster.process(block.data(), 10, 2, static_cast<int32_t>(block.size()) * 2, c.format), 0);
        const auto total = static_cast<int32_t>(input.size());
        ASSERT_EQ(adjuster.takePending(nullptr, 0), total);
        std::vector<int16_t> out(input.size());
        ASSERT_EQ(adjuster.takePending(out.data(), total), total);
        // Stereo comes back from mid and side, within a step where (L - R) is odd.
        for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], input[i], 1) << i;
    }
}

TEST(AudioSpeedAdjusterTest, ANewFormatStartsOver) {
    TimeScaleAdjuster adjuster;
    std::vector<int16_t> block = ramp(8192);
    // 22.05 kHz stereo at step 2: 1000 frames wait for a block of 1460.
    EXPECT_EQ(adjuster.process(block.data(), 1000, 2, 16384, kPcm22kStereo), 0);
    EXPECT_EQ(adjuster.takePending(nullptr, 0), 2000);
    // 44.1 kHz mono: the stereo frames are gone, the blocks are 44.1 kHz ones (1480 out of 2960).
    EXPECT_EQ(adjuster.process(block.data(), 3000, 2, 16384, kPcm44k), 1480);
    EXPECT_EQ(adjuster.takePending(nullptr, 0), 40);
    // Output held back for a small room goes with its format too. At speed 1, 40 + 1000 frames wait;
    // 1000 more make a block of 1480 of which the room takes 1000.
    block = ramp(8192);
    EXPECT_EQ(adjuster.process(block.data(), 1000, 1, 2000, kPcm44k), 0);
    EXPECT_EQ(adjuster.process(block.data(), 1000, 1, 2000, kPcm44k), 1000);
    EXPECT_EQ(adjuster.takePending(nullptr, 0), 480 + 560);
    EXPECT_EQ(adjuster.process(block.data(), 100, 1, 2000, kPcm22kMono), 0);
    EXPECT_EQ(adjuster.takePending(nullptr, 0), 100);
}

TEST(AudioSpeedAdjusterTest, OversizedBlocksAreNotProcessed) {
    TimeScaleAdjuster adjuster;
    std::vector<int16_t> block = ramp(4097);
    EXPECT_EQ(adjuster.process(block.data(), 4097, 2, 4097 * 2, kPcm44k), 0);
    EXPECT_EQ(adjuster.process(block.data(), -5, 2, 4097 * 2, kPcm44k), 0);
    EXPECT_EQ(adjuster.process(block.data(), 4096, 2, 4097 * 2, kPcm44k), 1480);
}

TEST(AudioSpeedAdjusterTest, StereoGoesThroughMidAndSideClamped) {
    struct Case {
        int16_t left;
        int16_t right;
        int16_t outLeft;
        int16_t outRight;
    };
    const Case cases[] = {
        {30000, 30000, 30000, 30000},
        {1000, -3000, 1000, -3000},
        // Mid -32768 and no side rebuild past the 16-bit range the output keeps.
        {-32768, -32768, -32767, -32767},
        // Mid 0, side 32767: the right loses its last step.
        {32767, -32768, 32767, -32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + ", " + std::to_string(c.right));
        TimeScaleAdjuster adjuster;
        std::vector<int16_t> block(4096 * 2);
        for (size_t i = 0; i < block.size(); i += 2) {
            block[i] = c.left;
            block[i + 1] = c.right;
        }
        // Step 1 keeps the speed but still goes through the scaler, in blocks.
        const int32_t given = adjuster.process(block.data(), 4096, 1, 4096 * 4, kPcm44kStereo);
        ASSERT_EQ(given, 4096 / 1480 * 1480);
        for (int32_t i = 0; i < given; ++i) {
            ASSERT_EQ(block[2 * static_cast<size_t>(i)], c.outLeft) << i;
            ASSERT_EQ(block[2 * static_cast<size_t>(i) + 1], c.outRight) << i;
        }
    }
}

TEST(AudioSpeedAdjusterTest, ABufferRecordLendsItsRoom) {
    PcmBufferQueue queue(nullptr, 4096, 3);
    uint8_t* room = nullptr;
    ASSERT_EQ(queue.acquireWrite(room), 4096);
    auto* samples = reinterpret_cast<int16_t*>(room);
    for (int32_t i = 0; i < 2048; ++i) samples[i] = static_cast<int16_t>(i);
    PcmBuffer buffer;
    buffer.data = room;
    buffer.capacity = 4096;
    SampleDropAdjuster drop;
    // 2048 mono frames fit; a count past the room is cut to it.
    EXPECT_EQ(drop.processBuffer(buffer, 3000, 2, kPcm44k), 1024);
    EXPECT_EQ(samples[0], 1);
    EXPECT_EQ(samples[1023], 2047);
}

TEST(AudioSpeedAdjusterTest, StreamsDropFramesOfStereoAndScaleMono) {
    EXPECT_NE(dynamic_cast<SampleDropAdjuster*>(streamSpeedAdjuster(kPcm44kStereo).get()), nullptr);
    EXPECT_NE(dynamic_cast<TimeScaleAdjuster*>(streamSpeedAdjuster(kPcm44k).get()), nullptr);
    EXPECT_NE(dynamic_cast<TimeScaleAdjuster*>(streamSpeedAdjuster(kSpeexAt5k).get()), nullptr);
}

TEST(AudioSpeedAdjusterTest, SoxTonesKeepTheirPitch) {
    struct Case {
        int32_t rate;
        uint8_t format;
        const char* synth;
        std::vector<double> tones;
        int32_t step;
    };
    const Case cases[] = {{44100, kPcm44k, "sine 440", {440}, 4},
                          {22050, kPcm22kStereo, "sine 440 sine 660", {440, 660}, 2},
                          {44100, kPcm44kStereo, "sine 300 sine 300", {300, 300}, 3}};
    ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.synth);
        const int32_t channels = (c.format & 1) + 1;
        ASSERT_TRUE(folder.run("sox -D -n -r " + std::to_string(c.rate) + " -c " + std::to_string(channels) +
                               " -b 16 -e signed -L -t raw tone.raw synth 2 " + c.synth + " vol 0.5"));
        const std::vector<int16_t> tone = folder.samples("tone.raw");
        TimeScaleAdjuster adjuster;
        std::vector<int16_t> output;
        std::vector<int16_t> block(4096 * 2);
        const auto frames = static_cast<int32_t>(tone.size()) / channels;
        for (int32_t done = 0; done < frames; done += 1024) {
            const int32_t count = std::min(1024, frames - done);
            std::copy_n(tone.begin() + ptrdiff_t{done} * channels, count * channels, block.begin());
            const int32_t given = adjuster.process(block.data(), count, c.step, 4096 * 4, c.format);
            output.insert(output.end(), block.begin(), block.begin() + ptrdiff_t{given} * channels);
        }
        const double speed = double(c.step) / (c.step - 1);
        EXPECT_NEAR(static_cast<double>(output.size()) / channels, frames / speed,
                    2 * TimeStretcher::blockLengthFor(c.rate));
        std::ofstream(folder.path() / "out.raw", std::ios::binary)
            .write(reinterpret_cast<const char*>(output.data()), std::streamsize(output.size() * 2));
        const std::vector<double> found = dominantFrequencies(folder, {"out.raw"}, c.rate, channels).front();
        ASSERT_EQ(found.size(), c.tones.size());
        for (size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], c.tones[i], c.tones[i] * 0.01) << i;
    }
}

}  // namespace
}  // namespace lumio
