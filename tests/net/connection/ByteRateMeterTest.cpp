// The byte-rate meters on the test player's virtual clock: the recent rate's two-second window and
// fade, the average with paused time left out (pairs across the ring's wrap too), the pause start
// kept out of the last slot, the sample ring, and meters without an owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "net/connection/ByteRateMeter.h"
#include "net/connection/ConnectionRecord.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio {
namespace {

using testing::PlayerFixture;

class ByteRateMeterTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        connection_ = std::make_unique<ConnectionRecord>(makePlayer());
        start_ = clock_.now();
    }
    // The clock at start + ms.
    void at(int32_t ms) { clock_.set(start_ + ms); }

    std::unique_ptr<ConnectionRecord> connection_;
    int32_t start_ = 0;
};

TEST_F(ByteRateMeterTest, WithoutAnOwnerNothingIsRecorded) {
    ByteRateMeter meter;
    meter.add(5000, 9);
    meter.mark(ByteRateMeter::kPauseStart);
    EXPECT_EQ(meter.count(), 0u);
    EXPECT_EQ(meter.totalBytes(), 0);
    EXPECT_EQ(meter.currentRate(), 0);
    EXPECT_EQ(meter.averageRate(), 0);
    EXPECT_EQ(playerTimerMillis(nullptr), 0);
}

TEST_F(ByteRateMeterTest, CurrentRateCountsTheLastTwoSecondsFading) {
    struct Arrival {
        int32_t ageMs;
        uint64_t bytes;
    };
    struct Case {
        const char* name;
        std::vector<Arrival> arrivals;
        double rate;
    };
    const Case cases[] = {
        {"nothing", {}, 0},
        {"half a second ago, over a second's window", {{500, 48000}}, 48000},
        {"just now", {{0, 1000}}, 1000},
        {"a second ago, full weight", {{1000, 3000}}, 3000},
        {"1.5 s ago counts half over 1.5 s", {{1500, 48000}}, 48000 * 0.5 * 1000 / 1500},
        {"1999 ms ago, the last that counts", {{1999, 1000000}}, 1000000 * (1 - 999 / 1000.0) * 1000 / 1999},
        {"2 s ago no longer counts", {{2000, 48000}}, 0},
        {"old bytes do not stretch the window", {{5000, 90000}, {200, 2000}}, 2000},
        {"several within the window", {{1500, 1000}, {900, 1000}, {100, 1000}}, 2500 * 1000 / 1500.0},
        {"empty arrivals", {{300, 0}, {100, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteRateMeter meter(connection_.get());
        std::vector<Arrival> arrivals = c.arrivals;
        std::sort(arrivals.begin(), arrivals.end(),
                  [](const Arrival& a, const Arrival& b) { return a.ageMs > b.ageMs; });
        const int32_t now = arrivals.empty() ? 0 : arrivals.front().ageMs;
        for (const Arrival& arrival : arrivals) {
            at(now - arrival.ageMs);
            meter.add(arrival.bytes, 8);
        }
        at(now);
        EXPECT_NEAR(meter.currentRate(), c.rate, 1e-6);
    }
}

TEST_F(ByteRateMeterTest, PauseMarksAreNotTraffic) {
    ByteRateMeter meter(connection_.get());
    meter.mark(ByteRateMeter::kPauseEnd);
    at(300);
    meter.add(4000, 9);
    at(600);
    meter.mark(ByteRateMeter::kPauseStart);
    EXPECT_EQ(meter.currentRate(), 4000);
    EXPECT_EQ(meter.count(), 3u);
    EXPECT_EQ(meter.totalBytes(), 4000);
}

TEST_F(ByteRateMeterTest, AverageRateLeavesPausesOut) {
    // Ten seconds, paused from 3 s to 7 s: 600000 bytes over six seconds of play.
    ByteRateMeter meter(connection_.get());
    for (int32_t second : {0, 1, 2, 3}) {
        at(second * 1000 + 1);
        meter.add(75000, 8);
    }
    at(3001);
    meter.mark(ByteRateMeter::kPauseStart);
    at(7001);
    meter.mark(ByteRateMeter::kPauseEnd);
    for (int32_t second : {7, 8, 9, 10}) {
        at(second * 1000 + 1);
        meter.add(75000, 8);
    }
    EXPECT_DOUBLE_EQ(meter.averageRate(), 100000);
}

TEST_F(ByteRateMeterTest, AveragePairsAPauseAcrossTheRingsWrap) {
    // The pause starts in slot 500 and ends in slot 5 after the wrap, so slot order meets the end first.
    ByteRateMeter meter(connection_.get());
    int32_t time = 10;
    for (int32_t i = 0; i < 499; ++i, time += 10) {
        at(time);
        meter.add(100, 8);
    }
    at(time);
    meter.mark(ByteRateMeter::kPauseStart);
    ASSERT_EQ(meter.entry(500).kind, ByteRateMeter::kPauseStart);
    const int32_t pauseStart = time;
    time += 3000;
    at(time);
    // Slots 501 to 511 and 0 to 4.
    for (int32_t i = 0; i < 16; ++i) meter.add(100, 8);
    meter.mark(ByteRateMeter::kPauseEnd);
    ASSERT_EQ(meter.entry(5).kind, ByteRateMeter::kPauseEnd);
    for (int32_t i = 0; i < 20; ++i) {
        time += 10;
        at(time);
        meter.add(100, 8);
    }
    // Slots 6 to 25 were overwritten: the oldest left is slot 26, written at 260 ms.
    uint32_t smallest = UINT32_MAX;
    double sum = 0;
    for (uint32_t slot = 0; slot < ByteRateMeter::kEntryCount; ++slot) {
        smallest = std::min(smallest, meter.entry(slot).timeMs);
        sum += static_cast<double>(meter.entry(slot).bytes);
    }
    const double span = static_cast<double>(static_cast<uint32_t>(start_ + time) - smallest) - 3000;
    EXPECT_EQ(smallest, static_cast<uint32_t>(start_ + 260));
    EXPECT_EQ(pauseStart + 3000, time - 200);
    EXPECT_DOUBLE_EQ(meter.averageRate(), sum * 1000 / span);
}

TEST_F(ByteRateMeterTest, AverageWithoutPlayedTimeIsTheCurrentRate) {
    ByteRateMeter meter(connection_.get());
    EXPECT_EQ(meter.averageRate(), 0);
    // Everything at one moment.
    at(100);
    meter.add(6000, 8);
    meter.add(6000, 8);
    EXPECT_EQ(meter.averageRate(), meter.currentRate());
    EXPECT_EQ(meter.averageRate(), 12000);
    // All the time between the first and the last entry paused.
    ByteRateMeter paused(connection_.get());
    at(200);
    paused.add(500, 8);
    paused.mark(ByteRateMeter::kPauseStart);
    at(900);
    paused.mark(ByteRateMeter::kPauseEnd);
    EXPECT_EQ(paused.averageRate(), paused.currentRate());
    EXPECT_EQ(paused.averageRate(), 500);
}

TEST_F(ByteRateMeterTest, APauseStartNeverTakesTheLastSlot) {
    ByteRateMeter meter(connection_.get());
    for (int32_t i = 0; i < 510; ++i) meter.add(10, 8);
    at(777);
    meter.mark(ByteRateMeter::kPauseStart);
    EXPECT_EQ(meter.count(), 512u);
    const ByteRateMeter::Entry& last = meter.entry(511);
    EXPECT_EQ(last.kind, ByteRateMeter::kData);
    EXPECT_EQ(last.bytes, 0u);
    EXPECT_EQ(last.timeMs, static_cast<uint32_t>(start_ + 777));
    EXPECT_EQ(meter.entry(0).kind, ByteRateMeter::kPauseStart);
    // A pause end may take it.
    ByteRateMeter ends(connection_.get());
    for (int32_t i = 0; i < 510; ++i) ends.add(10, 8);
    ends.mark(ByteRateMeter::kPauseEnd);
    EXPECT_EQ(ends.entry(511).kind, ByteRateMeter::kPauseEnd);
}

TEST_F(ByteRateMeterTest, SampleRateUsesTheNewestSamplesOfItsRing) {
    struct Case {
        int32_t samples;
        double rate;
    };
    // Sample i: 100 bytes at i * 10 ms. After 300 the ring holds samples 44 to 299.
    const Case cases[] = {{0, 0}, {1, 100}, {2, 200 * 1000 / 10.0}, {300, 25600 * 1000 / 2550.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        ByteRateMeter meter(connection_.get());
        at(5);
        for (int32_t i = 0; i < c.samples; ++i) meter.addSample(100, static_cast<uint32_t>(i * 10), 8);
        EXPECT_NEAR(meter.sampleRate(), c.rate, 1e-9);
        EXPECT_EQ(meter.sampleCount(), static_cast<uint32_t>(c.samples));
        EXPECT_EQ(meter.totalBytes(), 100.0 * c.samples);
        if (c.samples == 0) continue;
        EXPECT_EQ(meter.firstTimeMs(), start_ + 5);
        EXPECT_EQ(meter.minTimeMs(), 0u);
        EXPECT_EQ(meter.maxTimeMs(), static_cast<uint32_t>((c.samples - 1) * 10));
        EXPECT_GT(meter.memoryBytes(), 0);
        EXPECT_GE(meter.cpuSeconds(), 0);
    }
}

TEST_F(ByteRateMeterTest, ResetForgetsEverythingButTheOwner) {
    ByteRateMeter meter(connection_.get());
    meter.add(100, 8);
    meter.addSample(50, 7, 8);
    meter.reset();
    EXPECT_EQ(meter.count(), 0u);
    EXPECT_EQ(meter.totalBytes(), 0);
    EXPECT_EQ(meter.minTimeMs(), UINT32_MAX);
    EXPECT_EQ(meter.firstTimeMs(), -1);
    EXPECT_EQ(meter.sampleRate(), 0);
    meter.add(100, 8);
    EXPECT_EQ(meter.currentRate(), 100);
}

}  // namespace
}  // namespace lumio
