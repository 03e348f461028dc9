// G.711: every linear value and every code against python3's audioop (and sox: every code, the linear
// values its rounding keeps), the standard's end
// points, and the loss concealer by its properties (the 30-sample delay, a 40-sample period
// repeated, the gain steps over seven losses, frames of the largest size).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/codecs/G711.h"
#include "tests/media/MediaFixtures.h"

namespace lumio::media {
namespace {

using testing::ScratchFolder;

TEST(G711, EveryValueAndCodeAsAudioopAndSoxConvertThem) {
    ScratchFolder folder;
    // all.raw: every 16-bit value in order; codes.raw: every byte.
    ASSERT_TRUE(folder.run(
        "python3 -W ignore -c \"import audioop, struct; "
        "lin = struct.pack('<65536h', *range(-32768, 32768)); codes = bytes(range(256)); "
        "open('all.raw', 'wb').write(lin); open('codes.raw', 'wb').write(codes); "
        "open('py.a', 'wb').write(audioop.lin2alaw(lin, 2)); open('py.u', 'wb').write(audioop.lin2ulaw(lin, 2)); "
        "open('py.alin', 'wb').write(audioop.alaw2lin(codes, 2)); open('py.ulin', 'wb').write(audioop.ulaw2lin(codes, "
        "2))\" && "
        "sox -D -t raw -r 8000 -e signed -b 16 -c 1 -L all.raw -t raw -e a-law -b 8 sox.a && "
        "sox -D -t raw -r 8000 -e signed -b 16 -c 1 -L all.raw -t raw -e u-law -b 8 sox.u && "
        "sox -D -t raw -r 8000 -e a-law -b 8 -c 1 codes.raw -t raw -e signed -b 16 -L sox.alin && "
        "sox -D -t raw -r 8000 -e u-law -b 8 -c 1 codes.raw -t raw -e signed -b 16 -L sox.ulin"));
    for (const char* tool : {"py", "sox"}) {
        SCOPED_TRACE(tool);
        const std::string prefix = tool;
        const std::vector<uint8_t> alaw = folder.bytes(prefix + ".a");
        const std::vector<uint8_t> ulaw = folder.bytes(prefix + ".u");
        const std::vector<int16_t> alawLinear = folder.samples(prefix + ".alin");
        const std::vector<int16_t> ulawLinear = folder.samples(prefix + ".ulin");
        ASSERT_EQ(alaw.size(), 65536u);
        ASSERT_EQ(ulaw.size(), 65536u);
        ASSERT_EQ(alawLinear.size(), 256u);
        ASSERT_EQ(ulawLinear.size(), 256u);
        // sox rounds to the quantiser's 13 (A-law) or 14 (mu-law) bits where the standard's integer
        // form truncates: against sox only the values both agree on, the multiples of 8 and 4.
        const bool rounds = prefix == "sox";
        for (int32_t value = -32768; value <= 32767; ++value) {
            const auto sample = static_cast<int16_t>(value);
            if (!rounds || value % 8 == 0) {
                ASSERT_EQ(linearToAlaw(sample), alaw[static_cast<size_t>(value + 32768)]) << value;
            }
            if (!rounds || value % 4 == 0) {
                ASSERT_EQ(linearToUlaw(sample), ulaw[static_cast<size_t>(value + 32768)]) << value;
            }
        }
        for (int32_t code = 0; code < 256; ++code) {
            ASSERT_EQ(alawToLinear(static_cast<uint8_t>(code)), alawLinear[static_cast<size_t>(code)]) << code;
            ASSERT_EQ(ulawToLinear(static_cast<uint8_t>(code)), ulawLinear[static_cast<size_t>(code)]) << code;
        }
    }
    // The end points and the two zeros of mu-law.
    EXPECT_EQ(alawToLinear(0xD5), 8);
    EXPECT_EQ(alawToLinear(0x55), -8);
    EXPECT_EQ(ulawToLinear(0xFF), 0);
    EXPECT_EQ(ulawToLinear(0x7F), 0);
    EXPECT_EQ(linearToUlaw(32767), 0x80);
    EXPECT_EQ(linearToUlaw(-32768), 0x00);
    EXPECT_EQ(linearToAlaw(32767), 0xAA);
    EXPECT_EQ(linearToAlaw(-32768), 0x2A);
}

constexpr int32_t kFrame = 80;

// A signal of period 40 whose half-period shift is no match: a fundamental and its second harmonic.
int16_t periodic(int32_t n) {
    const double phase = 2 * M_PI * n / 40.0;
    return static_cast<int16_t>(std::lround(8000 * std::sin(phase) + 3000 * std::sin(2 * phase + 0.5)));
}

std::vector<int16_t> periodicFrame(int32_t index) {
    std::vector<int16_t> frame(kFrame);
    for (int32_t i = 0; i < kFrame; ++i) frame[static_cast<size_t>(i)] = periodic(index * kFrame + i);
    return frame;
}

TEST(LossConcealer, GoodFramesLeaveThirtySamplesLate) {
    LossConcealer concealer;
    concealer.reset(kFrame);
    std::vector<int16_t> frame = periodicFrame(0);
    const std::vector<int16_t> input = frame;
    concealer.addToHistory(frame.data());
    for (int32_t i = 0; i < LossConcealer::kDelay; ++i) EXPECT_EQ(frame[static_cast<size_t>(i)], 0) << i;
    for (int32_t i = LossConcealer::kDelay; i < kFrame; ++i) {
        EXPECT_EQ(frame[static_cast<size_t>(i)], input[static_cast<size_t>(i - LossConcealer::kDelay)]) << i;
    }
}

TEST(LossConcealer, TheHeldSamplesComeOutWhenTheStreamEnds) {
    // Two good frames, then the release: the output is the input whole, 30 samples late; after it the
    // history goes on as after 30 samples of silence, so the next frame starts with those.
    LossConcealer concealer;
    concealer.reset(kFrame);
    std::vector<int16_t> heard;
    for (int32_t index = 0; index < 2; ++index) {
        std::vector<int16_t> frame = periodicFrame(index);
        concealer.addToHistory(frame.data());
        heard.insert(heard.end(), frame.begin(), frame.end());
    }
    std::array<int16_t, LossConcealer::kDelay> held{};
    concealer.releaseDelayed(held.data());
    heard.insert(heard.end(), held.begin(), held.end());
    ASSERT_EQ(heard.size(), size_t(2 * kFrame + LossConcealer::kDelay));
    for (int32_t i = 0; i < 2 * kFrame + LossConcealer::kDelay; ++i) {
        EXPECT_EQ(heard[size_t(i)], i < LossConcealer::kDelay ? 0 : periodic(i - LossConcealer::kDelay)) << i;
    }
    std::vector<int16_t> next = periodicFrame(2);
    concealer.addToHistory(next.data());
    for (int32_t i = 0; i < kFrame; ++i) {
        EXPECT_EQ(next[size_t(i)], i < LossConcealer::kDelay ? 0 : periodic(2 * kFrame + i - LossConcealer::kDelay)) << i;
    }
}

TEST(LossConcealer, LostFramesRepeatThePeriodAndFadeByAFifthAFrame) {
    // One concealer hears every frame, the other loses seven after fifteen good ones.
    LossConcealer heard, lossy;
    heard.reset(kFrame);
    lossy.reset(kFrame);
    for (int32_t index = 0; index < 15; ++index) {
        std::vector<int16_t> a = periodicFrame(index), b = a;
        heard.addToHistory(a.data());
        lossy.addToHistory(b.data());
    }
    for (int32_t lost = 1; lost <= 7; ++lost) {
        SCOPED_TRACE(lost);
        std::vector<int16_t> real = periodicFrame(14 + lost), made(kFrame);
        heard.addToHistory(real.data());
        lossy.conceal(made.data());
        // The output's last 50 samples are the lost frame's first 50, at the gain of its place.
        for (int32_t i = LossConcealer::kDelay; i < kFrame; ++i) {
            const int32_t at = i - LossConcealer::kDelay;
            const double gain = lost == 1 ? 1.0 : lost == 7 ? 0.0 : 1.0 - 0.2 * (lost - 2) - 0.00125 * at;
            ASSERT_NEAR(made[static_cast<size_t>(i)], real[static_cast<size_t>(i)] * gain, 2.0) << i;
        }
    }
    // The next good frame ends the silence: its samples come out after the delay.
    std::vector<int16_t> real = periodicFrame(22), next = real;
    heard.addToHistory(real.data());
    lossy.addToHistory(next.data());
    for (int32_t i = 0; i < LossConcealer::kDelay; ++i) EXPECT_EQ(next[static_cast<size_t>(i)], 0) << i;
}

TEST(LossConcealer, FramesOfTheLargestSizeStayInside) {
    // A frame of 990 samples still comes out whole, 30 samples late: the history holds frame and delay.
    LossConcealer concealer;
    concealer.reset(LossConcealer::kMaxFrame);
    std::vector<int16_t> frame(LossConcealer::kMaxFrame), input(LossConcealer::kMaxFrame);
    for (int32_t i = 0; i < LossConcealer::kMaxFrame; ++i) input[static_cast<size_t>(i)] = periodic(i);
    frame = input;
    concealer.addToHistory(frame.data());
    for (int32_t i = 0; i < LossConcealer::kMaxFrame; ++i) {
        const int16_t expected = i < LossConcealer::kDelay ? 0 : input[static_cast<size_t>(i - LossConcealer::kDelay)];
        ASSERT_EQ(frame[static_cast<size_t>(i)], expected) << i;
    }
    // Losses and recoveries at that size stay within the buffers (the sanitizer builds watch).
    for (int32_t round = 0; round < 3; ++round) {
        concealer.conceal(frame.data());
        concealer.conceal(frame.data());
        frame = input;
        concealer.addToHistory(frame.data());
    }
    EXPECT_EQ(concealer.frameSize(), LossConcealer::kMaxFrame);
}

}  // namespace
}  // namespace lumio::media
