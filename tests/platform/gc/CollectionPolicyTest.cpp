#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/gc/GC.h"
#include "platform/gc/GCOwnerScope.h"
#include "platform/gc/GCPolicy.h"
#include "platform/gc/GCRoot.h"
#include "tests/platform/gc/CollectorFixture.h"
#include "tests/platform/gc/FrozenClock.h"
#include "tests/platform/gc/TestObjects.h"

namespace pelgc {
namespace {

class CollectionPolicyTest : public testing::CollectingFixture {
protected:
    GCConfig config() const override {
        GCConfig settings = CollectingFixture::config();
        settings.stress = false;
        return settings;
    }
};

TEST_F(CollectionPolicyTest, FirstCollectionStartsAfterTheInitialBudget) {
    EXPECT_EQ(gc().policy().budget(), 629145);
    // 629,145 bytes of 1,968-byte objects: the 320th allocation overdraws the budget.
    for (int i = 0; i < 319; ++i) (void)gc().alloc(1968, 0);
    EXPECT_FALSE(gc().isMarking());
    (void)gc().alloc(1968, 0);
    EXPECT_TRUE(gc().isMarking());
}

TEST(GCPolicyTest, LoadFactorFollowsTheLiveSize) {
    GCHeapSettings settings;
    GCConfig config;
    GCPolicy policy;
    policy.init(config, settings, true, false);
    EXPECT_DOUBLE_EQ(policy.loadFactor(), 2.5);
    // 40 MB selects 1.75 (the cutoff 50 is the first above 40); L moves halfway towards it.
    policy.endCollection(40.0 * 1048576, true);
    EXPECT_DOUBLE_EQ(policy.loadFactor(), (2.5 + 1.75) / 2);
    const double allowance = 40.0 * 1048576 * (policy.loadFactor() - 1);
    EXPECT_EQ(policy.budget(), static_cast<int32_t>(allowance * 0.6));
    // A budget that may not shrink keeps the previous live size.
    policy.endCollection(1024, false);
    EXPECT_DOUBLE_EQ(policy.liveSize(), 40.0 * 1048576);
}

TEST(GCPolicyTest, SliceBudgetFollowsTheMarkingRate) {
    GCHeapSettings settings;
    GCConfig config;
    GCPolicy policy;
    policy.init(config, settings, true, false);
    policy.signal(GCPolicy::Phase::collectionStart);
    policy.signal(GCPolicy::Phase::startEnd);
    policy.signal(GCPolicy::Phase::sliceStart);
    policy.signal(GCPolicy::Phase::sliceEnd);
    // Nothing marked yet: the rate stays at its floor, and a slice of 5 ms is its budget.
    const double expected = 0.005 * GCPolicy::kMinimumMarkRate / (2.5 / (1.5 * 0.4));
    EXPECT_EQ(policy.budget(), static_cast<int32_t>(expected));
    EXPECT_EQ(policy.sliceMillis(), 0u);
    // The mutator used exactly its budget: 5 ms; twice as much: 10 ms.
    const int32_t budget = policy.budget();
    policy.budget() -= budget;
    EXPECT_EQ(policy.sliceMillis(), 5u);
    policy.budget() -= budget;
    EXPECT_EQ(policy.sliceMillis(), 10u);
}

TEST(GCPolicyTest, OnlyMarkingSlicesPastTheDueFinishComeAtAnEighthOfTheSliceBudget) {
    // With the clock frozen the marking rate stays at its initial 100 MB/s: a 5 ms slice budget is
    // 125,829 bytes, a 1 ms one 25,165; a load factor just above 1 makes it less than a byte (1).
    struct Case {
        const char* name;
        uint32_t initialPages;
        double loadFactor;
        bool oneMillisecondSlices;
        bool alwaysOverdrawn;
        bool sweeping;
        int32_t dueBudget;
        int32_t pastDueBudget;
    };
    const Case cases[] = {
        {"marking", 256, 2.5, false, false, false, 125829, 15728},
        {"one-millisecond slices", 256, 2.5, true, false, false, 25165, 3145},
        {"an eighth below a byte", 1, 1.000001, false, false, false, 1, 1},
        {"greedy or stressed", 256, 2.5, false, true, false, GCPolicy::kAlwaysOverdrawn, GCPolicy::kAlwaysOverdrawn},
        {"lazy sweeping", 256, 2.5, false, false, true, 125829, 125829},
    };
    const testing::FrozenClock clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GCHeapSettings settings;
        settings.loadFactors[0] = c.loadFactor;
        GCConfig config;
        config.initialPages = c.initialPages;
        config.oneMillisecondSlices = c.oneMillisecondSlices;
        GCPolicy policy;
        policy.init(config, settings, true, c.alwaysOverdrawn);
        policy.signal(GCPolicy::Phase::collectionStart);
        policy.signal(GCPolicy::Phase::startEnd);
        // Each slice: the mutator allocates exactly its budget before it; a marking slice is one the
        // collector chose, unless it is the first of a collection.
        const auto slice = [&policy, &c](bool chosen = true) {
            policy.budget() = 0;
            if (c.sweeping) {
                policy.endSweepSlice();
                return;
            }
            policy.signal(GCPolicy::Phase::sliceStart);
            policy.setSliceChosenPastDue(chosen);
            policy.signal(GCPolicy::Phase::sliceEnd);
        };
        // Up to and including the slice whose draw uses up the allowance, every budget is whole.
        constexpr int kMaxSlices = 10000;
        int slices = 0;
        do {
            slice();
            EXPECT_EQ(policy.budget(), c.dueBudget);
        } while (!policy.finishDue() && ++slices < kMaxSlices);
        ASSERT_TRUE(policy.finishDue());
        // Past the due finish: the share for marking slices, while the remaining allowance is still
        // charged whole slice budgets, so the finish is overdue after another allowance's worth of them.
        const double wholeBudget = c.alwaysOverdrawn ? 125829.12 : c.dueBudget;
        int pastDue = 0;
        for (; !policy.finishOverdue() && pastDue < kMaxSlices; ++pastDue) {
            slice();
            EXPECT_EQ(policy.budget(), c.pastDueBudget);
        }
        EXPECT_NEAR(pastDue, c.initialPages * 4096.0 / wholeBudget, 1.0);
        // A collection's first slice, run by the start of marking when lazy sweeping has used up the
        // allowance, keeps the whole budget.
        slice(false);
        EXPECT_EQ(policy.budget(), c.dueBudget);
    }
}

TEST(GCPolicyTest, SlicesPastTheDueFinishAreTimedAgainstTheWholeSliceBudget) {
    const testing::FrozenClock clock;
    GCHeapSettings settings;
    GCConfig config;
    GCPolicy policy;
    policy.init(config, settings, true, false);
    policy.signal(GCPolicy::Phase::collectionStart);
    policy.signal(GCPolicy::Phase::startEnd);
    for (int i = 0; i < 100 && !policy.finishDue(); ++i) {
        policy.signal(GCPolicy::Phase::sliceStart);
        policy.signal(GCPolicy::Phase::sliceEnd);
    }
    policy.signal(GCPolicy::Phase::sliceStart);
    policy.setSliceChosenPastDue(true);
    policy.signal(GCPolicy::Phase::sliceEnd);
    ASSERT_EQ(policy.budget(), 15728);
    // Nothing of the share used: no slice time; the whole slice once the share is used exactly; a 1 MB
    // overdraft stretches it by 5 ms per whole budget of 125,829 bytes, as before the due finish.
    EXPECT_EQ(policy.sliceMillis(), 0u);
    policy.budget() = 0;
    EXPECT_EQ(policy.sliceMillis(), 5u);
    policy.budget() = -1048576;
    EXPECT_EQ(policy.sliceMillis(), static_cast<uint32_t>(5.0 * (125829 + 1048576) / 125829));
    // An overdraft beyond what milliseconds count saturates.
    config.initialPages = 1;
    settings.loadFactors[0] = 1.000001;
    policy.init(config, settings, true, false);
    policy.signal(GCPolicy::Phase::sliceStart);
    policy.signal(GCPolicy::Phase::sliceEnd);
    ASSERT_EQ(policy.budget(), 1);
    policy.budget() = INT32_MIN;
    EXPECT_EQ(policy.sliceMillis(), UINT32_MAX);
}

TEST_F(CollectionPolicyTest, ExternalMemoryChargesTheBudgetAndRemovingItNeverCollects) {
    gc().addExternalMemory(500000, GC::kExternalByteArrays);
    EXPECT_FALSE(gc().isMarking());
    EXPECT_EQ(gc().externalMemory(GC::kExternalByteArrays), 500000u);
    gc().removeExternalMemory(400000, GC::kExternalByteArrays);
    EXPECT_FALSE(gc().isMarking());
    gc().addExternalMemory(600000, GC::kExternalOtherStorage);
    EXPECT_TRUE(gc().isMarking());
}

TEST_F(CollectionPolicyTest, CollectIfImminentDoesNothingRightAfterACollection) {
    gc().collect(false);
    const uint32_t collections = gc().policy().collections();
    gc().collectIfImminent(0);
    EXPECT_EQ(gc().policy().collections(), collections);
    gc().collectIfImminent(std::nan(""));
    EXPECT_EQ(gc().policy().collections(), collections + 1);
}

TEST_F(CollectionPolicyTest, RequestedCollectionRunsAtTheNextMaintenanceStep) {
    gc().requestCollection();
    {
        GCOwnerScope scope(&gc());
    }
    EXPECT_EQ(gc().policy().collections(), 1u);
    EXPECT_FALSE(gc().policy().collectionRequested());
}

TEST_F(CollectionPolicyTest, FreeMemoryRequestCollects) {
    gc().memoryStatusChanged(MemoryStatus::normal, MemoryStatus::freeMemoryRequest);
    EXPECT_EQ(gc().policy().collections(), 1u);
}

class GreedyPolicyTest : public testing::CollectingFixture {
protected:
    GCConfig config() const override {
        GCConfig settings = CollectingFixture::config();
        settings.mode = GCConfig::kGreedy;
        return settings;
    }
};

TEST_F(GreedyPolicyTest, EveryAllocationRunsACompleteCollection) {
    const uint32_t before = gc().policy().collections();
    for (int i = 0; i < 5; ++i) (void)gc().alloc(32, 0);
    EXPECT_EQ(gc().policy().collections(), before + 5);
}

}  // namespace
}  // namespace pelgc
