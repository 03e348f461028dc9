#include "platform/gc/GCObjectObserver.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "tests/platform/gc/CollectorFixture.h"
#include "tests/platform/gc/TestObjects.h"

namespace pelgc {
namespace {

using GCObjectObserverTest = testing::CollectorFixture;
using testing::Node;

// Follows the objects as a profiler would; a release of an object it never saw, or a second release,
// is a fault of the collector.
struct RecordingObserver : GCObjectObserver {
    void onObjectAllocated(const void* item, std::size_t size) override {
        if (live.count(item) != 0) ++faults;
        live[item] = size;
        ++allocations;
    }
    void onObjectReleased(const void* item, std::size_t size) override {
        auto found = live.find(item);
        if (found == live.end() || size < found->second) {
            ++faults;
            return;
        }
        live.erase(found);
        ++releases;
    }
    std::map<const void*, std::size_t> live;
    int allocations = 0;
    int releases = 0;
    int faults = 0;
};

TEST_F(GCObjectObserverTest, ReportsAllocationsOfEverySizeAndNothingWithoutAnObserver) {
    void* unobserved = gc().alloc(24);
    RecordingObserver observer;
    gc().setObjectObserver(&observer);
    void* small = gc().alloc(24);
    void* large = gc().alloc(100000);
    void* extra = gc().allocExtra(16, 40);
    EXPECT_EQ(observer.allocations, 3);
    EXPECT_EQ(observer.live.count(unobserved), 0u);
    EXPECT_EQ(observer.live.at(small), 24u);
    EXPECT_EQ(observer.live.at(large), 100000u);
    EXPECT_EQ(observer.live.at(extra), 56u);
    gc().setObjectObserver(nullptr);
    (void)gc().alloc(24);
    EXPECT_EQ(observer.allocations, 3);
}

TEST_F(GCObjectObserverTest, ExplicitFreeIsReportedOnceForSmallAndLargeObjects) {
    RecordingObserver observer;
    gc().setObjectObserver(&observer);
    void* small = gc().alloc(32);
    void* large = gc().alloc(70000);
    gc().free(small);
    gc().free(large);
    gc().free(small);
    EXPECT_EQ(observer.releases, 2);
    EXPECT_TRUE(observer.live.empty());
    // A later collection does not report them again.
    gc().collect(false);
    EXPECT_EQ(observer.releases, 2);
    EXPECT_EQ(observer.faults, 0);
    gc().setObjectObserver(nullptr);
}

TEST_F(GCObjectObserverTest, SweepReportsExactlyTheDeadObjectsOfEveryKind) {
    RecordingObserver observer;
    gc().setObjectObserver(&observer);
    void* kept[3] = {};
    GCRoot root(&gc(), kept, sizeof kept);
    kept[0] = new (&gc()) Node();
    kept[1] = gc().alloc(48);
    kept[2] = gc().alloc(90000, GC::kContainsPointers);
    int deaths = 0;
    for (int i = 0; i < 50; ++i) {
        (void)new (&gc()) Node(&deaths);
        (void)gc().alloc(48);
        (void)gc().alloc(64, GC::kContainsPointers);
    }
    (void)gc().alloc(90000);
    gc().collect(false);
    gc().finishLazySweep();
    EXPECT_EQ(deaths, 50);
    EXPECT_EQ(observer.releases, 151);
    EXPECT_EQ(observer.live.size(), 3u);
    for (void* object : kept) EXPECT_EQ(observer.live.count(object), 1u);
    // The next collection reports nothing more; releasing the root lets the last ones go.
    gc().collect(false);
    EXPECT_EQ(observer.releases, 151);
    kept[0] = kept[1] = kept[2] = nullptr;
    gc().collect(false);
    EXPECT_TRUE(observer.live.empty());
    EXPECT_EQ(observer.faults, 0);
    gc().setObjectObserver(nullptr);
}

// A finalizable object that frees a block of its own in its destructor, as a string frees its buffer.
struct BlockOwner : GCObject {
    explicit BlockOwner(void* block) : block(block) {}
    ~BlockOwner() override { GC::headerOf(this)->gc->free(block); }
    void* block;
};

TEST_F(GCObjectObserverTest, ABlockThatADeadObjectFreesInTheSweepIsReportedOnce) {
    RecordingObserver observer;
    gc().setObjectObserver(&observer);
    // One block dies in the sweep with its owner; the other is still held when its owner frees it.
    void* deadBlock = gc().alloc(48);
    auto* heldBlock = static_cast<uint64_t*>(gc().alloc(48));
    heldBlock[1] = 7;
    void* kept[1] = {heldBlock};
    GCRoot root(&gc(), kept, sizeof kept);
    (void)new (&gc()) BlockOwner(deadBlock);
    (void)new (&gc()) BlockOwner(heldBlock);
    gc().collect(false);
    gc().finishLazySweep();
    EXPECT_EQ(observer.releases, 4);
    EXPECT_TRUE(observer.live.empty());
    EXPECT_EQ(heldBlock[1], 0u) << "a freed block that marking kept is cleared at once";
    // Neither is reported again when the held one goes too.
    kept[0] = nullptr;
    gc().collect(false);
    gc().finishLazySweep();
    EXPECT_EQ(observer.releases, 4);
    EXPECT_EQ(observer.faults, 0);
    gc().setObjectObserver(nullptr);
}

TEST_F(GCObjectObserverTest, ReapedReferenceCountedObjectsAreReported) {
    RecordingObserver observer;
    gc().setObjectObserver(&observer);
    int deaths = 0;
    {
        auto* counted = new (&gc()) testing::Counted(&deaths);
        counted->incrementRef();
        pelgc::RCObject::decrementRef(counted);
    }
    gc().reap(false);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(observer.releases, 1);
    EXPECT_EQ(observer.faults, 0);
    gc().setObjectObserver(nullptr);
}

}  // namespace
}  // namespace pelgc
