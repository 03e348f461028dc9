#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "tests/platform/gc/CollectorFixture.h"
#include "tests/platform/gc/FrozenClock.h"
#include "tests/platform/gc/TestObjects.h"

namespace pelgc {
namespace {

using testing::Node;

void passSlice(GCPolicy& policy);

class IncrementalMarkTest : public testing::RootedCollectingFixture {
protected:
    [[nodiscard]] Node* nodeIn(int slot) const { return static_cast<Node*>(slots_[slot]); }

    // Starts a mark, drains it in slices, then lets the mutator use up the cycle's allowance.
    void markUntilTheFinishIsDue() {
        gc().startIncrementalMark();
        markInSlices();
        GCPolicy& policy = gc().policy();
        for (int i = 0; i < 100000 && !policy.finishDue(); ++i) passSlice(policy);
        ASSERT_TRUE(policy.finishDue());
    }
    // A new node stored into `container` by a barriered or a raw store; nothing else refers to it.
    [[gnu::noinline]] void storeNewChild(Node* container, bool withBarrier) {
        Node* child = new (&gc()) Node(&deaths, 7);
        if (withBarrier) {
            container->left = child;
        } else {
            *reinterpret_cast<Node**>(&container->left) = child;
        }
    }

    [[nodiscard]] bool anyBlockAwaitsItsLazySweep() {
        bool any = false;
        gc().forEachAllocator([&any](GCAlloc& allocator) { any = any || allocator.hasAwaitingBlocks(); });
        return any;
    }
    // Every other node of a run of blocks dies, so that the sweep leaves those blocks to lazy sweeping;
    // collection work from then on sweeps them in slices and starts marking only once none is left.
    void expectMarkingToWaitForTheLazySweep() {
        std::vector<Node*> nodes(2000);
        GCRoot nodesRoot(&gc(), nodes.data(), nodes.size() * sizeof(Node*));
        for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i] = new (&gc()) Node(&deaths, static_cast<int>(i));
        // A collection that the allocations started (under stress) may have marked them all already.
        if (gc().isMarking()) gc().finishIncrementalMark(false, true);
        for (std::size_t i = 1; i < nodes.size(); i += 2) nodes[i] = nullptr;
        gc().startIncrementalMark();
        markInSlices();
        gc().finishIncrementalMark(false, true);
        ASSERT_TRUE(anyBlockAwaitsItsLazySweep());
        EXPECT_EQ(deaths, 1000);
        for (int calls = 0; calls < 100000 && !gc().isMarking(); ++calls) gc().collectionWork(0);
        ASSERT_TRUE(gc().isMarking());
        EXPECT_FALSE(anyBlockAwaitsItsLazySweep());
        markInSlices();
        gc().finishIncrementalMark(false, true);
        EXPECT_EQ(deaths, 1000);
        for (std::size_t i = 0; i < nodes.size(); i += 2) ASSERT_EQ(nodes[i]->value, static_cast<int>(i));
    }

    // A complete binary tree of conservatively scanned two-word nodes; `nodes` receives every node.
    uintptr_t* conservativeTree(int depth, std::vector<uintptr_t*>& nodes) {
        auto* node = static_cast<uintptr_t*>(gc().alloc(2 * sizeof(void*), GC::kContainsPointers | GC::kZero));
        nodes.push_back(node);
        if (depth > 0) {
            node[0] = reinterpret_cast<uintptr_t>(conservativeTree(depth - 1, nodes));
            node[1] = reinterpret_cast<uintptr_t>(conservativeTree(depth - 1, nodes));
        }
        return node;
    }

    // Every node of the tree under node, parents first.
    static void collectNodes(Node* node, std::vector<Node*>& nodes) {
        if (node == nullptr) return;
        nodes.push_back(node);
        collectNodes(node->left, nodes);
        collectNodes(node->right, nodes);
    }
    // Swaps each node's two children through their barriers, as many stores as the nodes have children.
    static void swapChildren(const std::vector<Node*>& nodes) {
        for (Node* node : nodes) {
            Node* left = node->left;
            node->left = node->right;
            node->right = left;
        }
    }
    // A tree of depth 8 in slots_[0] whose right half was dropped before marking began, and its 256
    // remaining nodes in `nodes`, marked black by slices of a mark whose finish is not yet due.
    [[gnu::noinline]] void markATreeWhoseHalfIsGarbage(std::vector<Node*>& nodes) {
        slots_[0] = testing::buildTree(gc(), 8, &deaths);
        nodeIn(0)->right = nullptr;
        collectNodes(nodeIn(0), nodes);
        gc().startIncrementalMark();
        markInSlices();
        ASSERT_FALSE(gc().policy().finishDue());
        ASSERT_EQ(GC::objectBits(nodes.back()) & ObjectBits::kFreeSlot, ObjectBits::kMarked);
    }

    int deaths = 0;
};

TEST_F(IncrementalMarkTest, BarrierKeepsAChildStoredIntoABlackObjectAlive) {
    slots_[0] = new (&gc()) Node(&deaths);
    gc().startIncrementalMark();
    markInSlices();
    ASSERT_EQ(GC::objectBits(slots_[0]) & ObjectBits::kFreeSlot, ObjectBits::kMarked);
    // The container is black; its new child is white and referenced from nowhere else.
    storeNewChild(nodeIn(0), true);
    EXPECT_EQ(GC::objectBits(slots_[0]) & ObjectBits::kFreeSlot, ObjectBits::kQueued);
    gc().finishIncrementalMark(false, true);
    EXPECT_EQ(deaths, 0);
    ASSERT_NE(nodeIn(0)->left.get(), nullptr);
    EXPECT_EQ(nodeIn(0)->left->value, 7);
}

TEST_F(IncrementalMarkTest, ASliceTakesTheBarriersWorkAsSoonAsTheMarkStackRunsDry) {
    slots_[0] = new (&gc()) Node(&deaths);
    gc().startIncrementalMark();
    markInSlices();
    storeNewChild(nodeIn(0), true);
    ASSERT_EQ(GC::objectBits(slots_[0]) & ObjectBits::kFreeSlot, ObjectBits::kQueued);
    gc().incrementalMarkSlice();
    EXPECT_EQ(GC::objectBits(slots_[0]) & ObjectBits::kFreeSlot, ObjectBits::kMarked);
    EXPECT_EQ(GC::objectBits(nodeIn(0)->left.get()) & ObjectBits::kFreeSlot, ObjectBits::kMarked);
    EXPECT_TRUE(gc().marker().barrierStack().empty());
    gc().finishIncrementalMark(false, true);
    EXPECT_EQ(deaths, 0);
}

TEST_F(IncrementalMarkTest, ADrainScansNoMoreObjectsThanItsLimitHoweverBushyTheGraph) {
    // Conservative nodes are marked at once, up to 20 levels deep: without a count, one entry of a
    // tree ten levels deep would scan all of its 2047 nodes.
    std::vector<uintptr_t*> nodes;
    slots_[0] = conservativeTree(10, nodes);
    // A collection that the allocations started (under stress) is finished and its marks cleared.
    if (gc().isMarking()) gc().finishIncrementalMark(false, true);
    gc().finishLazySweep();
    gc().marker().markRoots(false, 0);
    for (const std::size_t limit : {std::size_t{1}, std::size_t{100}}) {
        SCOPED_TRACE(limit);
        const auto black = [&nodes] {
            return std::count_if(nodes.begin(), nodes.end(), [](const uintptr_t* node) {
                return (GC::objectBits(node) & ObjectBits::kFreeSlot) == ObjectBits::kMarked;
            });
        };
        const auto before = black();
        gc().marker().drain(limit);
        EXPECT_GT(black(), before);
        EXPECT_LE(black(), before + static_cast<std::ptrdiff_t>(limit));
        EXPECT_FALSE(gc().marker().markStackEmpty());
    }
    gc().marker().drain();
    for (const uintptr_t* node : nodes) ASSERT_EQ(GC::objectBits(node) & ObjectBits::kFreeSlot, ObjectBits::kMarked);
    gc().abandonCollection();
}

TEST_F(IncrementalMarkTest, WithoutTheBarrierTheSameStoreLosesTheChild) {
    // The control case: what the barrier prevents does happen without it. The check switch would
    // report it, so it is off here.
    destroyCollector();
    GCConfig settings;
    settings.verifyMarking = false;
    settings.stress = false;
    gc_.reset(new GC(*heap_, settings));
    root_ = std::make_unique<GCRoot>(&gc(), slots_, sizeof slots_);
    slots_[0] = new (&gc()) Node(&deaths);
    gc().startIncrementalMark();
    markInSlices();
    storeNewChild(nodeIn(0), false);
    gc().finishIncrementalMark(false, true);
    EXPECT_EQ(deaths, 1);
    *reinterpret_cast<Node**>(&nodeIn(0)->left) = nullptr;
}

TEST_F(IncrementalMarkTest, MutationsBetweenSlicesKeepEveryReachableNode) {
    slots_[0] = testing::buildTree(gc(), 10, &deaths);
    gc().startIncrementalMark();
    // Between slices: move subtrees around, drop some, graft new ones into marked nodes.
    for (int round = 0; round < 20; ++round) {
        gc().incrementalMarkSlice();
        Node* node = nodeIn(0);
        for (int step = 0; step < round % 9; ++step) {
            Node* next = (step & 1) ? node->left : node->right;
            if (next == nullptr || next->left == nullptr || next->left->left == nullptr) break;
            node = next;
        }
        if (node->left != nullptr && node->left->left != nullptr) {
            node->right = node->left->left;  // the old right subtree is dropped, the new one shared
            node->left->left = testing::buildTree(gc(), 2, &deaths);
        }
    }
    const int reachable = testing::countNodes(nodeIn(0));
    gc().finishIncrementalMark(false, true);
    gc().finishLazySweep();
    EXPECT_EQ(testing::countNodes(nodeIn(0)), reachable);
    EXPECT_GT(deaths, 0);
}

TEST_F(IncrementalMarkTest, DestroyingARootWithPendingPiecesCancelsThem) {
    // A root of 5,000 bytes: its done item and continuation wait on the mark stack.
    auto* holder = static_cast<Node**>(std::calloc(625, sizeof(Node*)));
    auto* big = new GCRoot(&gc(), holder, 625 * sizeof(Node*));
    gc().startIncrementalMark();
    holder[624] = new (&gc()) Node(&deaths);
    gc().marker().markRoots(false, 0);
    EXPECT_FALSE(gc().marker().markStackEmpty());
    delete big;
    std::free(holder);
    gc().finishIncrementalMark(false, true);
    EXPECT_EQ(deaths, 1);
}

TEST_F(IncrementalMarkTest, DrainsOfOneItemLeaveNoObjectOfConservativeChainsUnscanned) {
    // Conservatively scanned objects: a fan of 64 words, each the head of a chain of 30 nodes, longer
    // than marking follows at once, so that the rest goes through drains. A drain that ends on its
    // budget while objects wait to be scanned must leave them grey on the mark stack.
    constexpr int kChains = 64;
    constexpr int kChainLength = 30;
    constexpr uint32_t kFlags = GC::kContainsPointers | GC::kZero;
    auto* fan = static_cast<uintptr_t*>(gc().alloc(kChains * sizeof(void*), kFlags));
    std::vector<uintptr_t*> objects{fan};
    for (int chain = 0; chain < kChains; ++chain) {
        uintptr_t* link = fan + chain;
        for (int i = 0; i < kChainLength; ++i) {
            auto* node = static_cast<uintptr_t*>(gc().alloc(2 * sizeof(void*), kFlags));
            *link = reinterpret_cast<uintptr_t>(node);
            link = node;
            objects.push_back(node);
        }
    }
    slots_[0] = fan;
    // A collection that the allocations started (under stress) is finished first, so that the marks
    // checked below are those of this test's own drains.
    if (gc().isMarking()) gc().finishIncrementalMark(false, true);
    ASSERT_FALSE(gc().isMarking());
    for (const bool oneItemAtATime : {true, false}) {
        SCOPED_TRACE(oneItemAtATime ? "drains of one item" : "one whole drain");
        gc().marker().markRoots(false, 0);
        if (oneItemAtATime) {
            for (int step = 0; step < 100000 && !gc().marker().markStackEmpty(); ++step) gc().marker().drain(1);
        } else {
            gc().marker().drain();
        }
        ASSERT_TRUE(gc().marker().markStackEmpty());
        for (const uintptr_t* object : objects) {
            ASSERT_EQ(GC::objectBits(object) & ObjectBits::kFreeSlot, ObjectBits::kMarked);
        }
        gc().abandonCollection();
    }
}

// An exactly traced object whose trace relies on a field that an explicit free clears.
struct FieldReadingObject : GCObject {
    bool trace(GC*, std::size_t) override {
        if (ready != 1) ++tracesOfClearedBodies;
        return false;
    }
    int ready = 1;
    void* slot = nullptr;
    static inline int tracesOfClearedBodies = 0;
};

TEST_F(IncrementalMarkTest, AnObjectFreedWhileQueuedIsNotTraced) {
    auto* object = new (&gc()) FieldReadingObject;
    slots_[0] = object;
    gc().startIncrementalMark();
    markInSlices();
    // A store into the black object queues it again; then it is freed while queued: the collector
    // keeps the item but clears everything after its virtual table.
    gc().writeBarrier(object, &object->slot, nullptr);
    ASSERT_EQ(GC::objectBits(object) & ObjectBits::kFreeSlot, ObjectBits::kQueued);
    slots_[0] = nullptr;
    gc().free(object);
    FieldReadingObject::tracesOfClearedBodies = 0;
    gc().finishIncrementalMark(false, true);
    EXPECT_EQ(FieldReadingObject::tracesOfClearedBodies, 0);
}

TEST_F(IncrementalMarkTest, AnEntryNamingAFreedSlotIsPassedOverAndTheSlotStaysFree) {
    // Entries pushed without their bits may name a slot freed since: a drain through the prefetch
    // queue, and one with an edge sink set (which scans without the queue), leave the slot free.
    struct CountingSink : MarkEdgeSink {
        void edge(void*) override { ++edges; }
        int edges = 0;
    } sink;
    for (const bool withSink : {false, true}) {
        SCOPED_TRACE(withSink ? "with an edge sink" : "through the queue");
        void* object = gc().alloc(4 * sizeof(void*), GC::kContainsPointers | GC::kZero);
        // A collection that the allocation started (under stress) is finished first, with the object
        // held: the drain below would empty its stack, and a free while it marks leaves the item to it.
        slots_[0] = object;
        if (gc().isMarking()) gc().finishIncrementalMark(false, true);
        gc().finishLazySweep();
        slots_[0] = nullptr;
        gc().free(object);
        ASSERT_EQ(GC::objectBits(object) & ObjectBits::kFreeSlot, ObjectBits::kFreeSlot);
        ASSERT_TRUE(gc().pushMarkStack(object));
        if (withSink) gc().marker().setEdgeSink(&sink);
        gc().marker().drain();
        gc().marker().setEdgeSink(nullptr);
        EXPECT_EQ(GC::objectBits(object) & ObjectBits::kFreeSlot, ObjectBits::kFreeSlot);
        EXPECT_EQ(sink.edges, 0);
    }
}

TEST_F(IncrementalMarkTest, PolicyPacesCollectionsWhileTheMutatorAllocates) {
    slots_[0] = testing::buildTree(gc(), 12, &deaths);
    const uint32_t before = gc().policy().collections();
    // The slice budgets follow the measured marking rate, so how much allocation a cycle takes varies.
    for (int i = 0; i < 4000 && (i < 3 || gc().policy().collections() < before + 3); ++i) {
        slots_[1] = testing::buildTree(gc(), 8, &deaths);
        nodeIn(0)->left->left->value = i;
    }
    EXPECT_GE(gc().policy().collections(), before + 3);
    EXPECT_GE(gc().policy().slices(), gc().policy().collections());
    EXPECT_GT(deaths, 0);
    EXPECT_EQ(testing::countNodes(nodeIn(0)), 8191);
    EXPECT_EQ(testing::countNodes(nodeIn(1)), 511);
}

TEST_F(IncrementalMarkTest, MarkingStartsOnlyOnceNoBlockAwaitsItsLazySweep) { expectMarkingToWaitForTheLazySweep(); }

// Counts the collector's requests for a safe point that a stalled mark makes.
class StallWatcher final : public GCObserver {
public:
    explicit StallWatcher(GC* gc) : GCObserver(gc) {}
    void markStalled() override { ++requests; }
    int requests = 0;
};

// A tree of depth 8 whose right half was dropped, marked by slices of a mark whose finish is not yet
// due, under a clock that stands still, its stall requests counted from there on.
class MarkStallTest : public IncrementalMarkTest {
protected:
    void SetUp() override {
        IncrementalMarkTest::SetUp();
        if (gc().isStressed()) GTEST_SKIP() << "under stress every allocation runs collection work";
        clock_.emplace();
        watcher_.emplace(&gc());
        markATreeWhoseHalfIsGarbage(nodes);
        before = gc().policy().collections();
    }
    void TearDown() override {
        watcher_.reset();
        clock_.reset();
        IncrementalMarkTest::TearDown();
    }
    [[nodiscard]] int requests() const { return watcher_->requests; }

    std::vector<Node*> nodes;
    uint32_t before = 0;

private:
    std::optional<testing::FrozenClock> clock_;
    std::optional<StallWatcher> watcher_;
};

// Marking is paced by allocation: a mutator that goes on storing into marked objects without
// allocating brings no further slice. Enough stores in a row that turned their container grey again ask
// the observers, once, for a safe point; the work run there finishes the mark.
TEST_F(MarkStallTest, StoresWithoutAllocationAskOnceForTheStalledMarksWork) {
    // The stores only ask, once however many traps follow: the mark goes on until the safe point.
    for (int round = 0; round < 2; ++round) swapChildren(nodes);
    EXPECT_EQ(requests(), 1);
    ASSERT_TRUE(gc().isMarking());
    ASSERT_TRUE(gc().markStallNoted());
    // Each safe point runs a slice; the mark finishes at the one whose slice leaves nothing to mark.
    int safePoints = 0;
    for (; safePoints < 100 && gc().isMarking(); ++safePoints) {
        if (gc().markStallNoted()) gc().stalledMarkWork();
        swapChildren(nodes);
    }
    EXPECT_FALSE(gc().isMarking());
    EXPECT_EQ(requests(), safePoints);
    EXPECT_EQ(gc().policy().collections(), before + 1);
    EXPECT_GT(deaths, 0);
    EXPECT_EQ(testing::countNodes(nodeIn(0)), 256);
    // With no mark running, the stores ask for nothing more.
    swapChildren(nodes);
    EXPECT_EQ(requests(), safePoints);
}

TEST_F(MarkStallTest, AnAllocationBetweenTheStoresLeavesTheMarkToItsSlices) {
    // Fewer stores than a stalled run between any two allocations.
    const std::size_t run = GCPolicy::kStalledMarkTraps - 1;
    for (std::size_t first = 0; first + run <= nodes.size(); first += run) {
        slots_[1] = new (&gc()) Node(&deaths);
        for (std::size_t i = first; i < first + run; ++i) nodes[i]->left = nodes[i]->left.get();
    }
    EXPECT_EQ(requests(), 0);
    EXPECT_TRUE(gc().isMarking());
    EXPECT_EQ(gc().policy().collections(), before);
    gc().finishIncrementalMark(false, true);
    EXPECT_EQ(testing::countNodes(nodeIn(0)), 256);
}

// Mutator allocation between slices, with no marking done: it uses up the cycle's allowance.
void passSlice(GCPolicy& policy) {
    policy.signal(GCPolicy::Phase::sliceStart);
    policy.signal(GCPolicy::Phase::sliceEnd);
}

TEST_F(IncrementalMarkTest, DueFinishWaitsForQueuedMarkWorkUntilOverdue) {
    if (gc().isStressed()) GTEST_SKIP() << "under stress a collection finishes after a fixed number of slices";
    const testing::FrozenClock clock;
    slots_[0] = testing::buildTree(gc(), 6, &deaths);
    markUntilTheFinishIsDue();
    GCPolicy& policy = gc().policy();
    // Work still queued: slices drain it, and catch up with the thread stack, instead of the final mark.
    ASSERT_TRUE(gc().pushMarkStack(slots_[0]));
    gc().collectionWork(0);
    EXPECT_TRUE(gc().isMarking());
    for (int i = 0; i < 100 && gc().isMarking(); ++i) gc().collectionWork(0);
    EXPECT_FALSE(gc().isMarking());
    // Once the slices past the due finish have drawn a whole further allowance, queued work no longer
    // holds it.
    gc().startIncrementalMark();
    markInSlices();
    for (int i = 0; i < 100000 && !policy.finishOverdue(); ++i) passSlice(policy);
    ASSERT_TRUE(policy.finishOverdue());
    ASSERT_TRUE(gc().pushMarkStack(slots_[0]));
    gc().collectionWork(0);
    EXPECT_FALSE(gc().isMarking());
    EXPECT_EQ(testing::countNodes(nodeIn(0)), 127);
    EXPECT_EQ(deaths, 0);
}

TEST_F(IncrementalMarkTest, OnceTheFinishIsDueSlicesMarkWhatTheThreadStackHolds) {
    if (gc().isStressed()) GTEST_SKIP() << "under stress the last slice before the finish takes the thread stack";
    const testing::FrozenClock clock;
    gc().startIncrementalMark();
    markInSlices();
    Node* volatile onTheStack = new (&gc()) Node(&deaths);
    // Early in the cycle the stack is left to the final mark.
    gc().incrementalMarkSlice();
    EXPECT_EQ(GC::objectBits(onTheStack) & ObjectBits::kFreeSlot, 0);
    GCPolicy& policy = gc().policy();
    for (int i = 0; i < 100000 && !policy.finishDue(); ++i) passSlice(policy);
    ASSERT_TRUE(policy.finishDue());
    gc().incrementalMarkSlice();
    EXPECT_EQ(GC::objectBits(onTheStack) & ObjectBits::kFreeSlot, ObjectBits::kMarked);
    gc().finishIncrementalMark(false, true);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(onTheStack->value, 0);
}

// A node that only this frame holds, on its stack, while a slice runs.
[[gnu::noinline]] void sliceWhileANewNodeIsOnTheStack(GC& gc, int* deaths) {
    Node* volatile onTheStack = new (&gc) Node(deaths);
    gc.incrementalMarkSlice();
    EXPECT_EQ(GC::objectBits(onTheStack) & ObjectBits::kFreeSlot, ObjectBits::kMarked);
}

TEST_F(IncrementalMarkTest, AFullCollectionFreesWhatADueSliceFoundOnTheStackAlone) {
    if (gc().isStressed()) GTEST_SKIP() << "under stress a collection finishes after a fixed number of slices";
    const testing::FrozenClock clock;
    markUntilTheFinishIsDue();
    GCPolicy& policy = gc().policy();
    sliceWhileANewNodeIsOnTheStack(gc(), &deaths);
    const uint32_t sweeps = gc().sweeps();
    const uint32_t collections = policy.collections();
    gc().collect(false, true);
    EXPECT_EQ(deaths, 1);
    // The marks the slices made are dropped, not finished: one sweep and one collection.
    EXPECT_EQ(gc().sweeps(), sweeps + 1);
    EXPECT_EQ(policy.collections(), collections + 1);
}

TEST_F(IncrementalMarkTest, AStoreIntoAnObjectBlackenedFromTheStackKeepsWhatItStores) {
    if (gc().isStressed()) GTEST_SKIP() << "under stress a collection finishes after a fixed number of slices";
    const testing::FrozenClock clock;
    markUntilTheFinishIsDue();
    // A node still being built when a due slice finds it on the stack turns black there...
    Node* volatile parent = new (&gc()) Node(&deaths);
    gc().incrementalMarkSlice();
    ASSERT_EQ(GC::objectBits(parent) & ObjectBits::kFreeSlot, ObjectBits::kMarked);
    // ...and its constructor then stores a new child without the barrier, as a member initialiser does.
    ::new (&parent->left) GCMember<Node>(new (&gc()) Node(&deaths, 7));
    slots_[0] = parent;
    gc().finishIncrementalMark(false, true);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(nodeIn(0)->left->value, 7);
}

class StressedMarkTest : public IncrementalMarkTest {
protected:
    GCConfig config() const override {
        GCConfig settings = IncrementalMarkTest::config();
        settings.stress = true;
        return settings;
    }
};

TEST_F(StressedMarkTest, CollectingOnEveryAllocationKeepsEveryReachableNode) {
    slots_[0] = testing::buildTree(gc(), 6, &deaths);
    for (int round = 0; round < 30; ++round) {
        slots_[1] = testing::buildTree(gc(), 4, &deaths);
        nodeIn(0)->right->left = nodeIn(1)->left;
        nodeIn(0)->left = testing::buildTree(gc(), 3, &deaths);
    }
    EXPECT_GT(gc().policy().collections(), 100u);
    EXPECT_EQ(testing::countNodes(nodeIn(1)), 31);
    EXPECT_EQ(testing::countNodes(nodeIn(0)->left), 15);
    EXPECT_GT(deaths, 0);
}

TEST_F(StressedMarkTest, MarkingStartsOnlyOnceNoBlockAwaitsItsLazySweep) { expectMarkingToWaitForTheLazySweep(); }

}  // namespace
}  // namespace pelgc
