// The time stretcher: exact output per input block at each rate and speed, pending input, the
// capacity check, speed 1 as a pass-through, the splice search's first best match, the clamp, and sox's tones through it (mono, and stereo
// through mid and side) keeping their pitch within 1 % by numpy's FFT.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "media/codecs/TimeStretcher.h"
#include "tests/media/MediaFixtures.h"

namespace lumio::media {
namespace {

using testing::dominantFrequencies;
using testing::ScratchFolder;

std::vector<int16_t> rampSignal(size_t count) {
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);
    return samples;
}

// Feeds the signal in calls of chunk samples; answers the output, checking each call's count.
std::vector<int16_t> stretchInChunks(TimeStretcher& stretcher, const std::vector<int16_t>& input, size_t chunk) {
    std::vector<int16_t> output;
    std::vector<int16_t> room(16384);
    size_t fed = 0;
    int64_t blocksSoFar = 0;
    while (fed < input.size()) {
        const auto count = static_cast<int32_t>(std::min(chunk, input.size() - fed));
        int32_t capacity = static_cast<int32_t>(room.size());
        int32_t splice = -1;
        EXPECT_TRUE(stretcher.process(input.data() + fed, count, room.data(), capacity, false, splice));
        fed += static_cast<size_t>(count);
        const int64_t blocks = static_cast<int64_t>(fed) / stretcher.inBlockLength();
        EXPECT_EQ(capacity, (blocks - blocksSoFar) * stretcher.blockLength()) << "after " << fed;
        EXPECT_EQ(stretcher.pendingCount(), static_cast<int64_t>(fed) % stretcher.inBlockLength());
        blocksSoFar = blocks;
        output.insert(output.end(), room.begin(), room.begin() + capacity);
    }
    return output;
}

TEST(TimeStretcherTest, EachWholeInputBlockYieldsOneOutputBlock) {
    struct Case {
        int32_t rate;
        double speed;
        int32_t inBlock;
        int32_t outBlock;
    };
    const Case cases[] = {{44100, 2.0, 2960, 1480}, {8000, 1.5, 405, 270},  {22050, 0.75, 547, 730},
                          {16000, 1.25, 637, 510},  {11025, 1.0, 360, 360}, {48000, 1.5, 2350, 1567},
                          {12000, 0.5, 185, 370},   {44100, 0.4, 592, 1480}};
    const std::vector<int16_t> input = rampSignal(30000);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz at " + std::to_string(c.speed));
        TimeStretcher stretcher(c.rate, c.speed);
        EXPECT_EQ(stretcher.inBlockLength(), c.inBlock);
        EXPECT_EQ(stretcher.blockLength(), c.outBlock);
        for (size_t chunk : {size_t{1000}, size_t{4096}, size_t(c.inBlock - 1)}) {
            stretcher.configure(c.rate, c.speed);
            const std::vector<int16_t> output = stretchInChunks(stretcher, input, chunk);
            EXPECT_EQ(output.size(), size_t(30000 / c.inBlock) * size_t(c.outBlock));
        }
        // Flushing gives the tail its share: the pending samples over the speed.
        std::vector<int16_t> room(8192);
        int32_t capacity = static_cast<int32_t>(room.size());
        int32_t splice = -1;
        stretcher.configure(c.rate, c.speed);
        ASSERT_TRUE(stretcher.process(input.data(), c.inBlock + 100, room.data(), capacity, true, splice));
        EXPECT_EQ(capacity, c.outBlock + static_cast<int32_t>(100 / stretcher.speed()));
        EXPECT_EQ(stretcher.pendingCount(), 0);
    }
}

TEST(TimeStretcherTest, TooSmallARoomConsumesNothing) {
    TimeStretcher stretcher(44100, 2.0);
    const std::vector<int16_t> input = rampSignal(6000);
    std::vector<int16_t> room(4000);
    int32_t capacity = 1479;
    int32_t splice = 7;
    EXPECT_FALSE(stretcher.process(input.data(), 3000, room.data(), capacity, false, splice));
    EXPECT_EQ(capacity, 1480);
    EXPECT_EQ(splice, 7);
    EXPECT_EQ(stretcher.pendingCount(), 0);
    // Fewer samples than a block wait; the next call completes that block first.
    capacity = 0;
    ASSERT_TRUE(stretcher.process(input.data(), 2000, room.data(), capacity, false, splice));
    EXPECT_EQ(capacity, 0);
    EXPECT_EQ(stretcher.pendingCount(), 2000);
    capacity = static_cast<int32_t>(room.size());
    ASSERT_TRUE(stretcher.process(input.data() + 2000, 4000, room.data(), capacity, false, splice));
    EXPECT_EQ(capacity, 2 * 1480);
    EXPECT_EQ(stretcher.pendingCount(), 6000 - 2 * 2960);
}

TEST(TimeStretcherTest, SpeedOnePassesTheSignalUnchanged) {
    const std::vector<int16_t> input = rampSignal(20000);
    for (int32_t rate : {8000, 22050, 44100}) {
        TimeStretcher stretcher(rate, 1.0);
        const std::vector<int16_t> output = stretchInChunks(stretcher, input, 777);
        ASSERT_FALSE(output.empty());
        EXPECT_TRUE(std::equal(output.begin(), output.end(), input.begin())) << rate;
    }
    // The stream wrapper at factor 0 passes audio without a stretcher, and at factor 1 unchanged.
    StreamStretcher stream;
    std::vector<int16_t> output;
    EXPECT_EQ(stream.process(input.data(), 10000, 2, 44100, 0, output), 10000);
    EXPECT_EQ(output, std::vector<int16_t>(input.begin(), input.end()));
    EXPECT_FALSE(stream.active());
}

// At speed 2 the first block only fills the carry (its second half); the second block is spliced at
// the offset where the carry's products with it, summed in double from the first, are largest, the
// first of equal ones winning. Signals with many exact ties and near ties, silence on either side and
// noise, against that sum worked out here for every offset.
TEST(TimeStretcherTest, TheSpliceIsAtTheFirstBestMatch) {
    constexpr int32_t kRate = 8000;
    const int32_t out = TimeStretcher::blockLengthFor(kRate);
    const int32_t in = 2 * out;
    struct Case {
        const char* name;
        int16_t (*sample)(int32_t i, uint32_t noise);
    };
    const Case cases[] = {
        {"sine", [](int32_t i, uint32_t) { return static_cast<int16_t>(9000 * std::sin(i * 0.071)); }},
        {"square of period 40", [](int32_t i, uint32_t) { return static_cast<int16_t>(i % 40 < 20 ? 7000 : -7000); }},
        {"constant", [](int32_t, uint32_t) { return int16_t{3}; }},
        {"silent second block", [](int32_t i, uint32_t) { return static_cast<int16_t>(i < 540 ? i * 11 : 0); }},
        {"silent first block", [](int32_t i, uint32_t) { return static_cast<int16_t>(i < 540 ? 0 : i % 97); }},
        {"one click", [](int32_t i, uint32_t) { return static_cast<int16_t>(i == 700 ? 30000 : 0); }},
        {"noise", [](int32_t, uint32_t noise) { return static_cast<int16_t>(noise % 65536 - 32768); }},
        {"quiet noise", [](int32_t, uint32_t noise) { return static_cast<int16_t>(noise % 3 - 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int16_t> signal(static_cast<size_t>(2 * in));
        uint32_t noise = 12345;
        for (int32_t i = 0; i < 2 * in; ++i) {
            noise = noise * 1103515245u + 12345u;
            signal[static_cast<size_t>(i)] = c.sample(i, noise >> 8);
        }
        int32_t expected = 0;
        double best = -std::numeric_limits<double>::infinity();
        for (int32_t o = 0; o < in - out; ++o) {
            double sum = 0;
            for (int32_t k = 0; k < out; ++k) sum += double(signal[size_t(out + k)]) * signal[size_t(in + o + k)];
            if (sum > best) {
                best = sum;
                expected = o;
            }
        }
        TimeStretcher stretcher(kRate, 2.0);
        std::vector<int16_t> room(static_cast<size_t>(out));
        int32_t capacity = out;
        int32_t splice = -1;
        ASSERT_TRUE(stretcher.process(signal.data(), in, room.data(), capacity, false, splice));
        capacity = out;
        splice = -1;
        ASSERT_TRUE(stretcher.process(signal.data() + in, in, room.data(), capacity, false, splice));
        EXPECT_EQ(splice, expected);
    }
}

TEST(TimeStretcherTest, SamplesAreClampedToTheSymmetricRange) {
    const std::vector<int16_t> input(6000, -32768);
    TimeStretcher stretcher(44100, 2.0);
    const std::vector<int16_t> output = stretchInChunks(stretcher, input, 6000);
    ASSERT_EQ(output.size(), 2u * 1480);
    for (int16_t sample : output) ASSERT_EQ(sample, -32767);
}

TEST(TimeStretcherTest, SoxTonesKeepTheirPitch) {
    struct Case {
        int32_t rate;
        int32_t channels;
        const char* synth;
        std::vector<double> tones;
    };
    const Case cases[] = {{44100, 1, "sine 440", {440}},
                          {8000, 1, "sine 300", {300}},
                          {22050, 2, "sine 440 sine 660", {440, 660}},
                          {16000, 2, "sine 523 sine 523", {523, 523}}};
    ScratchFolder folder;
    for (const Case& c : cases) {
        const std::string rate = std::to_string(c.rate);
        ASSERT_TRUE(folder.run("sox -D -n -r " + rate + " -c " + std::to_string(c.channels) +
                               " -b 16 -e signed -L -t raw tone.raw synth 2 " + c.synth + " vol 0.5"));
        const std::vector<int16_t> tone = folder.samples("tone.raw");
        const auto frames = static_cast<int32_t>(tone.size()) / c.channels;
        // Slower and faster: 0.75 through processAtSpeed, 4/3, 1.5 and 2 as catch-up factors, each
        // output written for the one frequency reading of the case's files.
        const int32_t factors[] = {0, 4, 3, 2};
        std::vector<std::string> files;
        std::vector<std::string> traces;
        for (int32_t factor : factors) {
            const double speed = factor == 0 ? 0.75 : StreamStretcher::speedForFactor(factor);
            traces.push_back(rate + " Hz, " + std::to_string(c.channels) + " channels, speed " + std::to_string(speed));
            SCOPED_TRACE(traces.back());
            StreamStretcher stream;
            std::vector<int16_t> output;
            const int32_t produced = factor == 0
                                         ? stream.processAtSpeed(tone.data(), frames, c.channels, c.rate, speed, output)
                                         : stream.process(tone.data(), frames, c.channels, c.rate, factor, output);
            EXPECT_NEAR(produced, frames / speed, TimeStretcher::blockLengthFor(c.rate) + 1);
            files.push_back("out" + std::to_string(factor) + ".raw");
            std::ofstream(folder.path() / files.back(), std::ios::binary)
                .write(reinterpret_cast<const char*>(output.data()), std::streamsize(output.size() * 2));
            // Equal channels have no side: they stay equal, sample for sample.
            if (c.channels == 2 && c.tones[0] == c.tones[1]) {
                for (size_t i = 0; i + 1 < output.size(); i += 2) ASSERT_EQ(output[i], output[i + 1]) << i;
            }
        }
        const std::vector<std::vector<double>> found = dominantFrequencies(folder, files, c.rate, c.channels);
        for (size_t f = 0; f < found.size(); ++f) {
            SCOPED_TRACE(traces[f]);
            ASSERT_EQ(found[f].size(), c.tones.size());
            for (size_t i = 0; i < found[f].size(); ++i) EXPECT_NEAR(found[f][i], c.tones[i], c.tones[i] * 0.01) << i;
        }
    }
}

}  // namespace
}  // namespace lumio::media
