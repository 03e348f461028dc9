#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "tests/vm/core/CoreTestSupport.h"
#include "platform/gc/GC.h"
#include "vm/core/CallFrameRecord.h"
#include "vm/core/ExecutionObserver.h"
#include "vm/core/Namespace.h"
#include "vm/core/SampledTypeCodes.h"
#include "vm/sampler/HostFrameNames.h"
#include "vm/sampler/PseudoFrame.h"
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
    // Another observer keeps its place; the sampler then is not told of safe points. (The name is made
    // first: a new string has a sample of its own.)
    String* name = sampler_->fakeFunctionName("[unobserved]");
    sampler_->clearSamples();
    OtherObserver other;
    core().setExecutionObserver(&other);
    {
        Sampler second(core(), kTestBuffer);
        EXPECT_EQ(core().executionObserver(), &other);
    }
    EXPECT_EQ(core().executionObserver(), &other);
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

// The collector reports to the sampler: allocations (with internal allocations recorded), the type a
// constructor gives, and the release of the object, explicit or by a collection. No record keeps the
// address of a released object.
TEST_F(SamplerTest, CollectorAllocationsAndReleasesBecomeRecords) {
    pelgc::GC& gc = *core().gc();
    sampler_->startSampling();
    ASSERT_EQ(gc.objectObserver(), sampler_.get());
    sampler_->clearSamples();
    sampler_->sampleInternalAllocs(true);
    void* freed = gc.alloc(40);
    void* collected = gc.alloc(72);
    gc.objectObserver()->onNewObject(collected, 0x5678);
    sampler_->sampleInternalAllocs(false);
    gc.free(freed);
    gc.collect(false);
    gc.finishLazySweep();
    std::vector<SampleRecord> all = records();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].code, Sampler::kAllocation);
    EXPECT_EQ(all[0].size, 40u);
    EXPECT_EQ(all[0].object, reinterpret_cast<uintptr_t>(freed));
    EXPECT_EQ(all[1].code, Sampler::kNewObject);
    EXPECT_EQ(all[1].size, 72u);
    EXPECT_EQ(all[1].type, 0x5678u);
    EXPECT_EQ(all[1].object, 0u);
    EXPECT_EQ(all[2].code, Sampler::kDeletion);
    EXPECT_EQ(all[2].id, all[0].id);
    EXPECT_EQ(all[3].code, Sampler::kDeletion);
    EXPECT_EQ(all[3].id, all[1].id);
    EXPECT_GE(all[3].size, 72u);
    // Without internal allocations only the objects a constructor reports are recorded.
    const int32_t before = sampler_->sampleCount();
    (void)gc.alloc(40);
    EXPECT_EQ(sampler_->sampleCount(), before);
}

// A type that new-object samples name survives the collections while the samples exist.
TEST_F(SamplerTest, SampledTypesSurviveCollections) {
    pelgc::GC& gc = *core().gc();
    sampler_->startSampling();
    void* type = gc.alloc(64, pelgc::GC::kContainsPointers);
    void* object = gc.alloc(32);
    gc.objectObserver()->onNewObject(object, reinterpret_cast<uintptr_t>(type));
    gc.objectObserver()->onNewObject(gc.alloc(32), reinterpret_cast<uintptr_t>(type) | 1);
    gc.collect(false);
    gc.finishLazySweep();
    const auto isLive = [&](const void* item) {
        return gc.findBeginning(item, false) == item &&
               (pelgc::GC::objectBits(item) & pelgc::ObjectBits::kFreeSlot) != pelgc::ObjectBits::kFreeSlot;
    };
    EXPECT_TRUE(isLive(type));
    std::vector<SampleRecord> all = records();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].object, 0u);
    // The size of the collector's latest allocation, even without internal allocations recorded.
    EXPECT_EQ(all[0].size, 32u);
    EXPECT_EQ(all[2].code, Sampler::kDeletion);
    // Once the samples are gone, so is the type.
    sampler_->stopSampling();
    gc.collect(false);
    gc.finishLazySweep();
    EXPECT_FALSE(isLive(type));
}

// The sampler watches the collector's objects only while it holds a buffer or a sampled object lives
// on: an idle sampler leaves allocations unobserved.
TEST_F(SamplerTest, WatchesObjectsOnlyWhileItHoldsSamples) {
    pelgc::GC& gc = *core().gc();
    EXPECT_EQ(gc.objectObserver(), nullptr);
    sampler_->startSampling();
    EXPECT_EQ(gc.objectObserver(), sampler_.get());
    sampler_->pauseSampling();
    EXPECT_EQ(gc.objectObserver(), sampler_.get());
    sampler_->stopSampling();
    EXPECT_EQ(gc.objectObserver(), nullptr);
    // A sampled object still alive keeps the watch until its deletion is seen.
    sampler_->startSampling();
    sampler_->sampleInternalAllocs(true);
    void* sampled = gc.alloc(40);
    sampler_->sampleInternalAllocs(false);
    sampler_->stopSampling();
    EXPECT_EQ(gc.objectObserver(), sampler_.get());
    gc.free(sampled);
    EXPECT_EQ(gc.objectObserver(), nullptr);
    {
        // A second sampler finds the observer taken and leaves it.
        sampler_->startSampling();
        Sampler second(core(), kTestBuffer);
        second.startSampling();
        EXPECT_EQ(gc.objectObserver(), sampler_.get());
        second.stopSampling();
    }
    EXPECT_EQ(gc.objectObserver(), sampler_.get());
    core().setSampler(nullptr);
    sampler_.reset();
    EXPECT_EQ(gc.objectObserver(), nullptr);
}


// Strings and namespaces are collected objects made outside the script object constructor: they are
// announced with their type code (no running code here, so no toplevel with it), and only while the
// sampler samples.
TEST_F(SamplerTest, StringsAndNamespacesAreAnnouncedWithTheirTypeCodes) {
    sampler_->startSampling();
    sampler_->clearSamples();
    String* sampled = latin1("sampled text");
    Namespace* ns = core().newNamespaceFromString(sampled, Namespace::kPackageInternal);
    bool stringSeen = false;
    bool namespaceSeen = false;
    for (const SampleRecord& record : records()) {
        if (record.code != Sampler::kNewObject) continue;
        if (record.object == reinterpret_cast<uintptr_t>(sampled)) {
            stringSeen = true;
            EXPECT_EQ(record.type, kSampledStringType);
            EXPECT_GT(record.size, 0u);
        }
        if (record.object == reinterpret_cast<uintptr_t>(ns)) {
            namespaceSeen = true;
            EXPECT_EQ(record.type, kSampledNamespaceType);
        }
    }
    EXPECT_TRUE(stringSeen);
    EXPECT_TRUE(namespaceSeen);
    sampler_->pauseSampling();
    const int32_t before = sampler_->sampleCount();
    (void)latin1("made while paused");
    EXPECT_EQ(sampler_->sampleCount(), before);
}

TEST_F(SamplerTest, RegisteredNamesAreKeptOnceAndOnlyWhileEnabled) {
    const int32_t render = sampler_->registerFakeName("[render]");
    const int32_t io = sampler_->registerFakeName("[io]");
    EXPECT_GE(render, 0);
    EXPECT_NE(render, io);
    EXPECT_EQ(sampler_->registerFakeName("[io]"), io);
    EXPECT_EQ(sampler_->fakeNameAt(render), sampler_->fakeFunctionName("[render]"));
    EXPECT_EQ(sampler_->fakeNameAt(-1), nullptr);
    EXPECT_EQ(sampler_->fakeNameAt(io + 100), nullptr);
    // The list keeps its names through collections.
    core().gc()->collect(false);
    core().gc()->finishLazySweep();
    EXPECT_EQ(text(sampler_->fakeNameAt(render)), "[render]");
    sampler_->setEnabled(false);
    EXPECT_EQ(sampler_->registerFakeName("[lmv]"), -1);
}

// The host registers its names once and shows its work under them: a pseudo frame of a registered
// name is on the stack of the samples taken meanwhile, and is gone after it.
TEST_F(SamplerTest, HostPseudoFramesShowInStackSamples) {
    const HostFrameNames names(*sampler_);
    std::vector<int32_t> indexes;
    for (std::size_t i = 0; i < kHostFrameCount; ++i) {
        const auto frame = static_cast<HostFrame>(i);
        ASSERT_GE(names[frame], 0);
        EXPECT_EQ(text(sampler_->fakeNameAt(names[frame])), hostFrameName(frame));
        indexes.push_back(names[frame]);
    }
    std::sort(indexes.begin(), indexes.end());
    EXPECT_EQ(std::unique(indexes.begin(), indexes.end()), indexes.end());
    EXPECT_EQ(std::string(hostFrameName(HostFrame::kEnterFrame)), "[enter-frame]");

    sampler_->startSampling();
    CallFrameRecord outer(&core(), sampler_->fakeFunctionName("[outer]"));
    {
        const PseudoFrame render(core(), names[HostFrame::kRender]);
        ASSERT_TRUE(render.record().isLinked());
        EXPECT_EQ(render.record().depth(), 2);
        sampler_->clearSamples();
        sampler_->raiseSampleDue();
        sampler_->takeDueSamples();
    }
    std::vector<SampleRecord> all = records();
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(all[0].depth, 2u);
    EXPECT_EQ(Sampler::frameAt(all[0], 0).fakeName, reinterpret_cast<uintptr_t>(sampler_->fakeNameAt(names[HostFrame::kRender])));
    EXPECT_EQ(core().callStack().recordTop(), &outer);
    // An unknown index, or a core without a sampler, links nothing.
    EXPECT_FALSE(PseudoFrame(core(), -1).record().isLinked());
    core().setSampler(nullptr);
    EXPECT_FALSE(PseudoFrame(core(), names[HostFrame::kRender]).record().isLinked());
    core().setSampler(sampler_.get());
}

}  // namespace
}  // namespace vexcore
