#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/vm/core/CoreTestSupport.h"
#include "vm/core/CallFrameRecord.h"
#include "vm/core/ExecutionObserver.h"
#include "vm/sampler/Sampler.h"

namespace vexcore {
namespace {

// A small buffer keeps the tests light; the stack is made of pseudo frames.
constexpr std::size_t kTestBuffer = Sampler::kSmallestBuffer;

class SamplerTest : public testing::QuietCoreTest {
protected:
    void SetUp() override {
        QuietCoreTest::SetUp();
        sampler_ = std::make_unique<Sampler>(core(), kTestBuffer);
        core().setSampler(sampler_.get());
    }
    void TearDown() override {
        core().setSampler(nullptr);
        sampler_.reset();
        QuietCoreTest::TearDown();
    }

    // Every record in buffer order.
    [[nodiscard]] std::vector<SampleRecord> records() const {
        std::vector<SampleRecord> all;
        const uint8_t* cursor = sampler_->samplesStart();
        for (int32_t i = 0; i < sampler_->sampleCount(); ++i) all.push_back(Sampler::readSample(cursor));
        return all;
    }

    std::unique_ptr<Sampler> sampler_;
};

TEST_F(SamplerTest, DueTickWritesTheStackTopFirst) {
    sampler_->startSampling();
    CallFrameRecord outer(&core(), sampler_->fakeFunctionName("[outer]"));
    CallFrameRecord inner(&core(), sampler_->fakeFunctionName("[inner]"));
    EXPECT_EQ(inner.depth(), 2);
    sampler_->raiseSampleDue();
    sampler_->takeDueSamples();
    const std::vector<SampleRecord> all = records();
    ASSERT_GE(all.size(), 1u);
    const SampleRecord& sample = all.back();
    EXPECT_EQ(sample.code, Sampler::kStackSample);
    ASSERT_EQ(sample.depth, 2u);
    EXPECT_EQ(Sampler::frameAt(sample, 0).fakeName, reinterpret_cast<uintptr_t>(inner.fakeName()));
    EXPECT_EQ(Sampler::frameAt(sample, 1).fakeName, reinterpret_cast<uintptr_t>(outer.fakeName()));
    EXPECT_EQ(Sampler::frameAt(sample, 0).method, 0u);
}

// An observer that is not the sampler (a debugger would stand here).
struct OtherObserver final : ExecutionObserver {};

TEST_F(SamplerTest, LinkingAndUnlinkingRecordsAreSafePointsWhileTheSamplerObserves) {
    EXPECT_EQ(core().executionObserver(), sampler_.get());
    sampler_->startSampling();
    {
        CallFrameRecord frame(&core(), sampler_->fakeFunctionName("[work]"));
        // Cleared, then due while the frame is linked: its unlinking writes one sample (not one per
        // millisecond since time 0), with the frame still on top.
        sampler_->clearSamples();
        sampler_->raiseSampleDue();
    }
    EXPECT_TRUE(sampler_->isSampling());
    std::vector<SampleRecord> all = records();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].depth, 1u);
    // Another observer keeps its place; the sampler then is not told of safe points.
    sampler_->clearSamples();
    OtherObserver other;
    core().setExecutionObserver(&other);
    {
        Sampler second(core(), kTestBuffer);
        EXPECT_EQ(core().executionObserver(), &other);
    }
    EXPECT_EQ(core().executionObserver(), &other);
    String* name = sampler_->fakeFunctionName("[unobserved]");
    sampler_->raiseSampleDue();
    { CallFrameRecord frame(&core(), name); }
    EXPECT_EQ(sampler_->sampleCount(), 0);
    core().setExecutionObserver(sampler_.get());
}

TEST_F(SamplerTest, MissedTicksBecomeSamplesOneMillisecondApart) {
    sampler_->startSampling();
    CallFrameRecord frame(&core(), sampler_->fakeFunctionName("[busy]"));
    sampler_->clearSamples();
    // 3.5 ms without a safe point: three samples stamped 1 ms apart, the last one now.
    std::this_thread::sleep_for(std::chrono::microseconds(3500));
    sampler_->raiseSampleDue();
    sampler_->takeDueSamples();
    const std::vector<SampleRecord> all = records();
    ASSERT_GE(all.size(), 3u);
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_EQ(all[i].time - all[i - 1].time, 1000u);
}

TEST_F(SamplerTest, EmptyStackClearsTheFlagWithoutSampling) {
    sampler_->startSampling();
    sampler_->clearSamples();
    sampler_->raiseSampleDue();
    sampler_->takeDueSamples();
    EXPECT_EQ(sampler_->sampleCount(), 0);
    // The flag was cleared: a frame pushed now writes nothing until the next tick.
    sampler_->pauseSampling();
    CallFrameRecord frame(&core(), sampler_->fakeFunctionName("[idle]"));
    EXPECT_EQ(sampler_->sampleCount(), 0);
}

TEST_F(SamplerTest, PauseKeepsSamplesStopReleasesThemAndClearChangesTheBufferId) {
    sampler_->startSampling();
    CallFrameRecord frame(&core(), sampler_->fakeFunctionName("[work]"));
    sampler_->raiseSampleDue();
    sampler_->takeDueSamples();
    const int32_t taken = sampler_->sampleCount();
    ASSERT_GT(taken, 0);
    sampler_->pauseSampling();
    EXPECT_FALSE(sampler_->isSampling());
    sampler_->raiseSampleDue();
    sampler_->takeDueSamples();
    sampler_->startSampling();
    EXPECT_EQ(sampler_->sampleCount(), taken);
    const uint64_t id = sampler_->bufferId();
    sampler_->clearSamples();
    EXPECT_EQ(sampler_->sampleCount(), 0);
    EXPECT_EQ(sampler_->bufferId(), id + 1);
    sampler_->stopSampling();
    EXPECT_EQ(sampler_->samplesStart(), nullptr);
    EXPECT_EQ(sampler_->bufferId(), id + 2);
}

TEST_F(SamplerTest, AFullBufferStopsSamplingAndDropsItsSamples) {
    sampler_->startSampling();
    CallFrameRecord frame(&core(), sampler_->fakeFunctionName("[fill]"));
    // Each stack sample of depth 1 takes 48 bytes; the buffer runs out within this many ticks.
    for (std::size_t i = 0; i < kTestBuffer / 48 + 1 && sampler_->isSampling(); ++i) {
        sampler_->raiseSampleDue();
        sampler_->takeDueSamples();
    }
    EXPECT_FALSE(sampler_->isSampling());
    EXPECT_EQ(sampler_->sampleCount(), 0);
    EXPECT_EQ(sampler_->samplesStart(), nullptr);
}

TEST_F(SamplerTest, AllocationNewObjectAndDeletionRecords) {
    sampler_->startSampling();
    sampler_->clearSamples();
    sampler_->sampleInternalAllocs(true);
    int first = 0;
    int second = 0;
    const uint64_t id = sampler_->onAllocation(&first, 24);
    EXPECT_NE(id, 0u);
    sampler_->onNewObject(&first, 0x1234);
    (void)sampler_->onAllocation(&second, 16);
    sampler_->onRelease(&first, 24);
    // An object that never got an id is not reported.
    int unknown = 0;
    sampler_->onRelease(&unknown, 8);
    const std::vector<SampleRecord> all = records();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].code, Sampler::kNewObject);
    EXPECT_EQ(all[0].id, id);
    EXPECT_EQ(all[0].type, 0x1234u);
    EXPECT_EQ(all[0].size, 24u);
    // The dead object's word is cleared in its new-object record.
    EXPECT_EQ(all[0].object, 0u);
    EXPECT_EQ(all[1].code, Sampler::kAllocation);
    EXPECT_EQ(all[1].type, Sampler::kUnknownType);
    EXPECT_EQ(all[1].object, reinterpret_cast<uintptr_t>(&second));
    EXPECT_EQ(all[2].code, Sampler::kDeletion);
    EXPECT_EQ(all[2].id, id);
    EXPECT_EQ(all[2].size, 24u);
}

TEST_F(SamplerTest, UnlinkedRecordsAndDisabledSampler) {
    CallFrameRecord empty(&core(), nullptr);
    EXPECT_FALSE(empty.isLinked());
    EXPECT_EQ(empty.depth(), 0);
    EXPECT_EQ(core().callStack().recordTop(), nullptr);
    sampler_->setEnabled(false);
    sampler_->startSampling();
    EXPECT_FALSE(sampler_->isSampling());
}

}  // namespace
}  // namespace vexcore
