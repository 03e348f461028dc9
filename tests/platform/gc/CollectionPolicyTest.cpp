#include <gtest/gtest.h>

#include <cmath>

#include "platform/gc/GC.h"
#include "platform/gc/GCOwnerScope.h"
#include "platform/gc/GCPolicy.h"
#include "platform/gc/GCRoot.h"
#include "tests/platform/gc/CollectorFixture.h"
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

TEST(GCPolicyTest, SlicesPastTheDueFinishComeAtAnEighthOfTheSliceBudget) {
    GCHeapSettings settings;
    GCConfig config;
    GCPolicy policy;
    policy.init(config, settings, true, false);
    policy.signal(GCPolicy::Phase::collectionStart);
    policy.signal(GCPolicy::Phase::startEnd);
    // Each slice: the mutator allocates exactly its budget between two slices.
    const auto slice = [&policy] {
        policy.signal(GCPolicy::Phase::sliceStart);
        policy.budget() = 0;
        policy.signal(GCPolicy::Phase::sliceEnd);
    };
    const double sliceBudget = 0.005 * GCPolicy::kMinimumMarkRate / (2.5 / (1.5 * 0.4));
    // The 0.4 MB of the initial 1 MB allowance left after the first budget go in whole slice budgets.
    int slices = 0;
    for (slice(); !policy.finishDue(); slice()) {
        EXPECT_EQ(policy.budget(), static_cast<int32_t>(sliceBudget));
        ++slices;
    }
    EXPECT_EQ(slices, static_cast<int>(0.4 * 1048576 / sliceBudget));
    // Past the due finish the mutator gets an eighth, while the remaining allowance is still charged
    // whole budgets: the finish is overdue a whole allowance later, counted in whole budgets.
    EXPECT_EQ(policy.budget(), static_cast<int32_t>(sliceBudget / 8));
    int catchUpSlices = 0;
    while (!policy.finishOverdue() && catchUpSlices < 1000) {
        slice();
        EXPECT_EQ(policy.budget(), static_cast<int32_t>(sliceBudget / 8));
        ++catchUpSlices;
    }
    EXPECT_NEAR(catchUpSlices, 1048576 / sliceBudget, 1.0);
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
