#include "services/misc/TelemetrySampler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace lumio {
namespace {

// The core's sample-due flag and whether script code is on its stack.
class SamplerFakeCore final : public SampledCore {
public:
    void setSampleDue() override { due = true; }
    void clearSampleDue() override {
        due = false;
        ++clears;
    }
    [[nodiscard]] bool isCallStackEmpty() const override { return emptyStack; }

    bool due = false;
    bool emptyStack = false;
    int clears = 0;
};

// A manual clock; the report notes itself and empties the buffer, like the telemetry's report.
class SamplerFakeTelemetry final : public SamplerTelemetry {
public:
    uint64_t currentTime() override { return now; }
    void report(TelemetrySampler& sampler) override {
        SamplerSampleBuffer* buffer = sampler.sampleBuffer();
        reports.push_back({buffer->recordCount, buffer->timeCount});
        buffer->recordCount = 0;
        buffer->timeCount = 0;
        sampler.noteReport(now, sampler.stats().medianInterval());
    }
    void afterReport(TelemetrySampler&) override { ++followUps; }
    uint32_t recordStack(TelemetrySampler&, uint32_t* methodIds, uint32_t capacity) override {
        for (uint32_t i = 0; i < stackDepth && i < capacity; ++i) methodIds[i] = 100 + i;
        return stackDepth;
    }

    struct ReportSeen {
        uint32_t records;
        uint32_t times;
    };
    uint64_t now = 5000000;
    uint32_t stackDepth = 3;
    std::vector<ReportSeen> reports;
    int followUps = 0;
};

// Ticks when the test says so.
class SamplerManualTicker final : public SamplerTicker {
public:
    bool start(uint32_t intervalMicroseconds, std::function<void()> callback) override {
        interval = intervalMicroseconds;
        tick = std::move(callback);
        return true;
    }
    void stop() override { tick = nullptr; }

    uint32_t interval = 0;
    std::function<void()> tick;
};

class TelemetrySamplerFixture : public ::testing::Test {
protected:
    // `count` ticks `step` microseconds apart.
    void tick(uint32_t count, uint64_t step = 1000) {
        for (uint32_t i = 0; i < count; ++i) {
            telemetry.now += step;
            ticker.tick();
        }
    }

    SamplerFakeCore core;
    SamplerFakeTelemetry telemetry;
    SamplerManualTicker ticker;
    TelemetrySampler sampler{core, ticker};
};

TEST_F(TelemetrySamplerFixture, StartTicksAndStoresASampleWithItsTickTimes) {
    sampler.start(&telemetry);
    ASSERT_TRUE(sampler.started());
    EXPECT_EQ(ticker.interval, 1000u);
    const uint64_t startTime = telemetry.now;
    tick(3);
    EXPECT_TRUE(core.due);
    EXPECT_EQ(sampler.ticksPending(), 3u);
    EXPECT_EQ(sampler.stats().histogramCount(1000), 3u);

    sampler.takeSample();
    EXPECT_FALSE(core.due);
    EXPECT_EQ(sampler.ticksPending(), 0u);
    const SamplerSampleBuffer& buffer = *sampler.sampleBuffer();
    ASSERT_EQ(buffer.recordCount, 1u);
    EXPECT_EQ(buffer.records[0].ticks, 3u);
    EXPECT_EQ(buffer.records[0].depth, 3u);
    EXPECT_EQ(buffer.records[0].methodIds[2], 102u);
    EXPECT_EQ(buffer.records[0].timestamp, telemetry.now);
    ASSERT_EQ(buffer.timeCount, 3u);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(buffer.times[i], startTime + (i + 1) * 1000);
}

TEST_F(TelemetrySamplerFixture, EmptyStackDropsThePendingTicks) {
    sampler.start(&telemetry);
    tick(4);
    core.emptyStack = true;
    sampler.takeSample();
    EXPECT_FALSE(core.due);
    EXPECT_EQ(sampler.ticksPending(), 0u);
    EXPECT_EQ(sampler.sampleBuffer()->recordCount, 0u);
    EXPECT_EQ(sampler.sampleBuffer()->timeCount, 0u);
    // The times stay in the ring only.
    EXPECT_EQ(sampler.stats().ringPosition(), 5u);
}

TEST_F(TelemetrySamplerFixture, SampleBeyondTheRingCopiesItAllAndCountsEveryTick) {
    sampler.start(&telemetry);
    tick(12000, 10);
    sampler.takeSample();
    const SamplerSampleBuffer& buffer = *sampler.sampleBuffer();
    EXPECT_EQ(buffer.records[0].ticks, 12000u);
    ASSERT_EQ(buffer.timeCount, 10000u);
    EXPECT_EQ(buffer.times[9999], telemetry.now);
    EXPECT_EQ(buffer.times[0], telemetry.now - 9999 * 10);
}

// What triggers a report: the time list filling (before the copy), the 1000th record, and a
// sample more than a second after the last report; a report just run does not trigger a second.
TEST_F(TelemetrySamplerFixture, ReportTriggers) {
    sampler.start(&telemetry);
    tick(6000, 10);
    sampler.takeSample();
    tick(6000, 10);
    sampler.takeSample();
    ASSERT_EQ(telemetry.reports.size(), 1u);
    EXPECT_EQ(telemetry.reports[0].records, 1u);
    EXPECT_EQ(telemetry.reports[0].times, 6000u);
    EXPECT_EQ(telemetry.followUps, 1);
    EXPECT_EQ(sampler.sampleBuffer()->timeCount, 6000u);
    EXPECT_EQ(sampler.sampleBuffer()->recordCount, 1u);

    // 999 more records fill the list to 1000: a report at once.
    for (int i = 0; i < 999; ++i) {
        tick(1, 1);
        sampler.takeSample();
    }
    ASSERT_EQ(telemetry.reports.size(), 2u);
    EXPECT_EQ(telemetry.reports[1].records, 1000u);

    // Within the second after that report nothing more; past it the next sample reports.
    tick(1, 999999);
    sampler.takeSample();
    EXPECT_EQ(telemetry.reports.size(), 2u);
    tick(1, 2);
    sampler.takeSample();
    ASSERT_EQ(telemetry.reports.size(), 3u);
    EXPECT_EQ(telemetry.reports[2].records, 2u);
    EXPECT_EQ(sampler.ticksAtLastReport(), sampler.stats().tickCount());
    EXPECT_EQ(sampler.stats().maxInterval(), 0u);
}

TEST_F(TelemetrySamplerFixture, StartAndStopRules) {
    // Never started: stop only clears the due flag.
    core.due = true;
    sampler.stop();
    EXPECT_FALSE(core.due);
    EXPECT_FALSE(sampler.started());
    // Without telemetry sampling stays off.
    sampler.start(nullptr);
    EXPECT_FALSE(sampler.started());
    EXPECT_FALSE(ticker.tick);

    sampler.start(&telemetry);
    tick(2);
    // Starting again changes nothing but the telemetry.
    sampler.start(&telemetry);
    EXPECT_EQ(sampler.stats().tickCount(), 2u);
    sampler.stop();
    EXPECT_FALSE(sampler.started());
    EXPECT_FALSE(ticker.tick);
    EXPECT_EQ(sampler.sampleBuffer(), nullptr);
    // The statistics stay until a new capture resets them.
    EXPECT_EQ(sampler.stats().tickCount(), 2u);
    sampler.start(&telemetry);
    EXPECT_EQ(sampler.stats().tickCount(), 0u);
}

// The tick thread calls back until stopped, and not after.
TEST(SamplerTickThreadTest, TicksUntilStopped) {
    SamplerTickThread thread;
    std::atomic<int> ticks{0};
    ASSERT_TRUE(thread.start(100, [&ticks] { ++ticks; }));
    while (ticks.load() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    thread.stop();
    const int seen = ticks.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ticks.load(), seen);
}

}  // namespace
}  // namespace lumio
