#include <gtest/gtest.h>

#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "tests/platform/gc/CollectorFixture.h"
#include "tests/platform/gc/TestObjects.h"

namespace pelgc {
namespace {

using testing::Counted;
using testing::Node;

// Objects made permanent by makeLiveObjectsPermanent, then young objects that only they refer to, under
// collections of every kind (the fixture verifies the marking invariant after each final mark, which
// reports a permanent object that no mark scans holding a young one).
class PermanentObjectTest : public testing::CollectingFixture {
protected:
    // An object that only the collector keeps once it is permanent: the root that held it while it
    // turned permanent goes.
    template <typename T>
    [[gnu::noinline]] T* permanent(T* object) {
        const GCRoot root(&gc(), &object, sizeof object);
        gc().makeLiveObjectsPermanent();
        return object;
    }
    Node* permanentNode() { return permanent(new (&gc()) Node(&deaths_, 1)); }
    // A new node, stored into the container's left field through its barrier; nothing else refers to it.
    [[gnu::noinline]] void storeNewChild(Node* container, int value) {
        container->left = new (&gc()) Node(&deaths_, value);
    }
    // New nodes 1, 2 and 3, each stored into its own large object of count slots: through the barrier
    // with the container into the first slot, through the one that finds it from the slot into the
    // last, and by a raw store after the barrier of the slot's address into a middle one.
    [[gnu::noinline]] void storeYoungNodes(void** (&objects)[3], std::size_t count) {
        gc().writeBarrier(objects[0], &objects[0][0], new (&gc()) Node(&deaths_, 1));
        GC::writeBarrierNoContainer(&objects[1][count - 1], new (&gc()) Node(&deaths_, 2));
        Node* third = new (&gc()) Node(&deaths_, 3);
        gc().writeBarrierTrapAddress(&objects[2][count / 2]);
        objects[2][count / 2] = third;
    }
    // Complete collections, each with a mark in slices, and allocation in between.
    void collectSeveralTimes() {
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 200; ++i) static_cast<void>(new (&gc()) Node);
            if (!gc().isMarking()) gc().startIncrementalMark();
            markInSlices();
            gc().finishIncrementalMark(false, true);
            gc().collect(false);
        }
    }

    int deaths_ = 0;
};

TEST_F(PermanentObjectTest, APermanentObjectOutlivesItsLastReferenceAndIsNotScannedWhileNothingIsStoredIntoIt) {
    Node* node = permanentNode();
    ASSERT_TRUE(gc().hasPermanentObjects());
    collectSeveralTimes();
    EXPECT_EQ(deaths_, 0);
    EXPECT_TRUE(testing::isLive(gc(), node));
    EXPECT_EQ(GC::objectBits(node) & (ObjectBits::kPermanentBits | ObjectBits::kFreeSlot),
              ObjectBits::kPermanentBits | ObjectBits::kMarked);
    EXPECT_EQ(node->value, 1);
}

TEST_F(PermanentObjectTest, DestroyingTheCollectorFinalizesPermanentObjectsAndWhatTheyHold) {
    Node* node = permanentNode();
    storeNewChild(node, 2);
    collectSeveralTimes();
    ASSERT_EQ(deaths_, 0);
    destroyCollector();
    EXPECT_EQ(deaths_, 2);
}

TEST_F(PermanentObjectTest, AYoungObjectReachableOnlyFromAPermanentOneSurvivesWhenEverItWasStored) {
    // The store comes before any mark, once a mark began or between its slices; the young node then
    // lives through several complete collections.
    enum class Moment { kBetweenCollections, kOnceAMarkBegan, kBetweenSlicesOfAMark };
    const struct {
        const char* name;
        Moment moment;
    } cases[] = {
        {"between collections", Moment::kBetweenCollections},
        {"once a mark has begun", Moment::kOnceAMarkBegan},
        {"between slices of a mark", Moment::kBetweenSlicesOfAMark},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deaths_ = 0;
        Node* node = permanentNode();
        if (c.moment != Moment::kBetweenCollections) gc().startIncrementalMark();
        if (c.moment == Moment::kBetweenSlicesOfAMark) markInSlices();
        storeNewChild(node, 7);
        EXPECT_EQ(GC::objectBits(node) & ObjectBits::kUnscanned, 0);
        collectSeveralTimes();
        EXPECT_EQ(deaths_, 0);
        ASSERT_NE(node->left.get(), nullptr);
        EXPECT_EQ(node->left->value, 7);
        // Replaced, the first child dies; the second lives on.
        storeNewChild(node, 8);
        collectSeveralTimes();
        EXPECT_EQ(deaths_, 1);
        EXPECT_EQ(node->left->value, 8);
        node->left = nullptr;
        collectSeveralTimes();
    }
}

TEST_F(PermanentObjectTest, ACountedYoungObjectStoredIntoAPermanentOneSurvivesAndThePermanentOneIsNeverReaped) {
    Counted* holder = permanent(new (&gc()) Counted(&deaths_));
    EXPECT_TRUE(holder->isSticky());
    // The inline counted store of compiled code, then the member's.
    auto* first = new (&gc()) Counted(&deaths_);
    RCObject::storeCounted(&gc(), holder, &holder->child, first);
    collectSeveralTimes();
    EXPECT_EQ(deaths_, 0);
    EXPECT_EQ(holder->child.get(), first);
    holder->child = new (&gc()) Counted(&deaths_);
    gc().reap(false);
    collectSeveralTimes();
    EXPECT_EQ(deaths_, 1);
    EXPECT_TRUE(testing::isLive(gc(), holder->child.get()));
    holder->child = nullptr;
}

TEST_F(PermanentObjectTest, EachBarrierListsALargePermanentObjectWhereverTheSlotLies) {
    // Conservatively scanned objects of three pages, one for each barrier: the one given the
    // container, the one that finds it from the slot's page (a continuation page), and the barrier of
    // an address before a raw store.
    constexpr std::size_t kSlots = 3 * 4096 / sizeof(void*);
    void** objects[3] = {};
    for (void**& object : objects) {
        object = static_cast<void**>(gc().alloc(kSlots * sizeof(void*), GC::kContainsPointers | GC::kZero));
    }
    const GCRoot root(&gc(), objects, sizeof objects);
    gc().makeLiveObjectsPermanent();
    storeYoungNodes(objects, kSlots);
    collectSeveralTimes();
    EXPECT_EQ(deaths_, 0);
    EXPECT_EQ(static_cast<Node*>(objects[0][0])->value, 1);
    EXPECT_EQ(static_cast<Node*>(objects[1][kSlots - 1])->value, 2);
    EXPECT_EQ(static_cast<Node*>(objects[2][kSlots / 2])->value, 3);
}

TEST_F(PermanentObjectTest, AnAbandonedMarkLeavesPermanentObjectsBlackAndTheirYoungReferentsAlive) {
    Node* node = permanentNode();
    gc().startIncrementalMark();
    storeNewChild(node, 7);
    gc().abandonCollection();
    EXPECT_EQ(GC::objectBits(node) & ObjectBits::kFreeSlot, ObjectBits::kMarked);
    collectSeveralTimes();
    EXPECT_EQ(deaths_, 0);
    EXPECT_EQ(node->left->value, 7);
    node->left = nullptr;
}

TEST_F(PermanentObjectTest, AFreedPermanentObjectIsReclaimedAndItsSlotServesOrdinaryObjects) {
    Node* node = permanentNode();
    storeNewChild(node, 7);
    node->left = nullptr;
    gc().free(node);
    EXPECT_EQ(GC::objectBits(node) & ObjectBits::kPermanentBits, 0);
    // Whatever takes the slot is an ordinary object: it dies once nothing refers to it.
    collectSeveralTimes();
    EXPECT_FALSE(testing::isLive(gc(), node));
}

TEST_F(PermanentObjectTest, ASecondCallMakesWhatWasListedUnscannedAgain) {
    Node* node = permanentNode();
    storeNewChild(node, 7);
    ASSERT_EQ(GC::objectBits(node) & ObjectBits::kUnscanned, 0);
    gc().makeLiveObjectsPermanent();
    EXPECT_NE(GC::objectBits(node) & ObjectBits::kUnscanned, 0);
    EXPECT_NE(GC::objectBits(node->left.get()) & ObjectBits::kPermanent, 0);
    collectSeveralTimes();
    EXPECT_EQ(deaths_, 0);
    EXPECT_EQ(node->left->value, 7);
}

TEST_F(PermanentObjectTest, PermanentObjectsAreLeftOutOfTheLiveSizeThatSizesTheNextCycle) {
    // No mark scans a permanent object, so its bytes make no collection dearer: once permanent, a
    // megabyte of small objects and a megabyte-long object leave the live size, and freed, they take
    // nothing more from it.
    constexpr std::size_t kBytes = std::size_t{1} << 20;
    const struct {
        const char* name;
        std::size_t objectBytes;
    } cases[] = {{"small objects", 256}, {"a large object", kBytes}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<void*> objects(kBytes / c.objectBytes);
        const GCRoot root(&gc(), objects.data(), objects.size() * sizeof(void*));
        for (void*& object : objects) object = gc().alloc(c.objectBytes, 0);
        gc().collect(false);
        const double ordinary = gc().policy().liveSize();
        gc().makeLiveObjectsPermanent();
        gc().collect(false);
        const double permanent = gc().policy().liveSize();
        EXPECT_LE(permanent, ordinary - static_cast<double>(kBytes));
        for (void* object : objects) gc().free(object);
        gc().collect(false);
        EXPECT_NEAR(gc().policy().liveSize(), permanent, 64.0 * 1024);
    }
}

}  // namespace
}  // namespace pelgc
