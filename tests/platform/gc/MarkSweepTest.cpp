#include <gtest/gtest.h>

#include <cstring>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCRoot.h"
#include "tests/platform/gc/CollectorFixture.h"
#include "tests/platform/gc/TestObjects.h"

namespace pelgc {
namespace {

using testing::Node;

class MarkSweepTest : public testing::CollectingFixture {
protected:
    // Outlives the collector, whose destruction finalizes whatever is still alive.
    int deaths = 0;

    // Builds a tree that nothing refers to once this returns.
    [[gnu::noinline]] void dropTree(int depth, int* deaths) { (void)testing::buildTree(gc(), depth, deaths); }
};

TEST_F(MarkSweepTest, UnreachableObjectsAreFinalizedAndTheirBlocksReleased) {
    dropTree(8, &deaths);
    const std::size_t pagesBefore = gc().policy().pagesInUse();
    gc().collect(false);
    EXPECT_EQ(deaths, 511);
    EXPECT_LT(gc().policy().pagesInUse(), pagesBefore);
    EXPECT_EQ(gc().bytesInUse(), 0u);
}

TEST_F(MarkSweepTest, ObjectsReachableFromARootSurvive) {
    Node* slots[2] = {};
    GCRoot root(&gc(), slots, sizeof slots);
    slots[1] = testing::buildTree(gc(), 6, &deaths);
    dropTree(4, &deaths);
    gc().collect(false);
    EXPECT_EQ(deaths, 31);
    EXPECT_EQ(testing::countNodes(slots[1]), 127);
    slots[1] = nullptr;
    gc().collect(false);
    EXPECT_EQ(deaths, 31 + 127);
}

TEST_F(MarkSweepTest, TheConservativelyScannedStackKeepsObjectsAlive) {
    Node* const volatile local = testing::buildTree(gc(), 5, &deaths);
    // An interior pointer counts on the stack.
    char* const volatile interior = reinterpret_cast<char*>(testing::buildTree(gc(), 3, &deaths)) + 12;
    gc().collect(true);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(testing::countNodes(local), 63);
    EXPECT_EQ(testing::countNodes(reinterpret_cast<Node*>(interior - 12)), 15);
}

TEST_F(MarkSweepTest, RootWordsSelectAnObjectByItsStartOrTheWordAfterIt) {
    struct Case {
        std::size_t offset;
        bool survives;
    };
    for (const Case c : {Case{0, true}, Case{8, true}, Case{16, false}, Case{4, true}}) {
        char* object = static_cast<char*>(gc().alloc(64, GC::kContainsPointers));
        const void* word = object + c.offset;
        GCRoot root(&gc(), &word, sizeof word);
        gc().collect(false);
        EXPECT_EQ(testing::isLive(gc(), object), c.survives) << c.offset;
    }
}

TEST_F(MarkSweepTest, PointerIntoALargeObjectHeaderMarksNothing) {
    void* large = gc().alloc(10000, GC::kContainsPointers);
    const void* words[1] = {static_cast<char*>(large) - 16};
    GCRoot root(&gc(), words, sizeof words);
    gc().collect(false);
    EXPECT_EQ(gc().largeAllocator().bytesAllocated(), 0u);
}

TEST_F(MarkSweepTest, LargeConservativeObjectsAreScannedInPieces) {
    constexpr std::size_t kSlots = 3000;
    auto** array = static_cast<Node**>(gc().alloc(kSlots * sizeof(Node*), GC::kContainsPointers));
    const void* anchor = array;
    GCRoot root(&gc(), &anchor, sizeof anchor);
    for (std::size_t i = 0; i < kSlots; i += 7) gc().writeBarrier(array, &array[i], new (&gc()) Node(&deaths));
    gc().collect(false);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(LargeObjectAllocator::headerOf(array)->flags2, 0);
    anchor = nullptr;
    gc().collect(false);
    EXPECT_EQ(deaths, static_cast<int>((kSlots + 6) / 7));
}

TEST_F(MarkSweepTest, RootsOfManyPiecesAreScannedWhole) {
    // 5000 bytes: pieces of 1968, 1968 and 1064.
    auto* holder = static_cast<Node**>(std::calloc(625, sizeof(Node*)));
    GCRoot root(&gc(), holder, 625 * sizeof(Node*));
    holder[0] = new (&gc()) Node(&deaths);
    holder[300] = new (&gc()) Node(&deaths);
    holder[624] = new (&gc()) Node(&deaths);
    gc().collect(false);
    EXPECT_EQ(deaths, 0);
    std::free(holder);
}

TEST_F(MarkSweepTest, DestructorsRunForEveryLiveObjectWhenTheCollectorGoes) {
    Node* slots[1] = {};
    GCRoot root(&gc(), slots, sizeof slots);
    slots[0] = testing::buildTree(gc(), 5, &deaths);
    // A finalizable object that was never constructed has a null virtual table: nothing to run.
    (void)gc().alloc(24, GC::kContainsPointers | GC::kExactlyTraced | GC::kFinalize);
    destroyCollector();
    EXPECT_EQ(deaths, 63);
}

// Allocates from its destructor, which runs inside the sweep, and tries to collect there.
struct AllocatingFinalizer : GCObject {
    explicit AllocatingFinalizer(Node** made) : made(made) {}
    ~AllocatingFinalizer() override {
        GC* collector = gc();
        const uint32_t sweeps = collector->sweeps();
        *made = new (collector) Node;
        collector->collect(false);  // does nothing during the sweep
        EXPECT_EQ(collector->sweeps(), sweeps);
    }
    Node** made;
};

TEST_F(MarkSweepTest, BlocksOfKindsWithoutFinalizationAreKeptByTheirOneLiveItem) {
    // Small and large bits arrays, both kinds without finalization, the live item first or last in its
    // block: the block stays while the item lives and goes back to the heap once it has died.
    for (const std::size_t size : {16, 24, 1000, 1968}) {
        for (const uint32_t flags : {0u, GC::kContainsPointers}) {
            GCAlloc& allocator = gc().allocatorFor(size, flags);
            for (const bool keepLast : {false, true}) {
                const uint32_t items = allocator.itemsPerBlock();
                void* kept = nullptr;
                GCRoot root(&gc(), &kept, sizeof kept);
                for (uint32_t i = 0; i < items; ++i) {
                    void* item = gc().alloc(size, flags);
                    if (i == (keepLast ? items - 1 : 0)) kept = item;
                }
                gc().collect(false);
                EXPECT_TRUE(testing::isLive(gc(), kept)) << size << " " << flags << " " << keepLast;
                EXPECT_EQ(allocator.blockCount(), 1u) << size << " " << flags << " " << keepLast;
                kept = nullptr;
                gc().collect(false);
                EXPECT_EQ(allocator.blockCount(), 0u) << size << " " << flags << " " << keepLast;
            }
        }
    }
}

TEST_F(MarkSweepTest, ObjectsMadeDuringTheSweepSurviveIt) {
    Node* made = nullptr;
    Node* slots[1] = {};
    GCRoot root(&gc(), slots, sizeof slots);
    (void)new (&gc()) AllocatingFinalizer(&slots[0]);
    gc().collect(false);
    ASSERT_NE(slots[0], nullptr);
    EXPECT_EQ(GC::objectBits(slots[0]) & ObjectBits::kFreeSlot, 0);
    gc().collect(false);
    EXPECT_EQ(GC::objectBits(slots[0]) & ObjectBits::kFreeSlot, 0);
    (void)made;
}

TEST_F(MarkSweepTest, MarkStackThatCannotGrowStillMarksEverything) {
    // An exactly traced array pushes all its children at once: far more than one stack segment.
    struct Fan : GCObject {
        bool trace(GC* gc, std::size_t) override {
            for (Node* child : children) gc->traceObject(child);
            return false;
        }
        Node* children[4000];
    };
    Fan* fan = new (&gc()) Fan;
    const void* anchor = fan;
    GCRoot root(&gc(), &anchor, sizeof anchor);
    for (Node*& child : fan->children) {
        gc().writeBarrier(fan, &child, new (&gc()) Node(&deaths));
        child->left = new (&gc()) Node(&deaths);
    }
    GCHeapSettings& settings = heap().settings();
    const std::size_t savedLimit = settings.hardLimitPages;
    settings.hardLimitPages = heap().pressurePages();
    gc().collect(false);
    settings.hardLimitPages = savedLimit;
    EXPECT_EQ(deaths, 0);
}

TEST_F(MarkSweepTest, ExplicitFreeOfAQueuedObjectWaitsForTheSweep) {
    Node* node = new (&gc()) Node;
    void* words[1] = {node};
    GCRoot root(&gc(), words, sizeof words);
    gc().startIncrementalMark();
    // The root scan queued the node or already marked it; make it queued.
    GC::objectBits(node) = static_cast<uint8_t>((GC::objectBits(node) & ~ObjectBits::kFreeSlot) | ObjectBits::kQueued);
    ASSERT_TRUE(gc().pushMarkStack(node));
    node->value = 42;
    gc().free(node);
    EXPECT_EQ(GC::objectBits(node) & ObjectBits::kFreeSlot, ObjectBits::kQueued);
    EXPECT_EQ(GC::objectBits(node) & ObjectBits::kFinalizable, 0);
    EXPECT_EQ(node->value, 0);
    words[0] = nullptr;
    gc().collect(false);
}

TEST_F(MarkSweepTest, AbandonedCollectionLeavesNoMarks) {
    Node* node = new (&gc()) Node;
    void* words[1] = {node};
    GCRoot root(&gc(), words, sizeof words);
    gc().startIncrementalMark();
    gc().abandonCollection();
    EXPECT_FALSE(gc().isMarking());
    EXPECT_EQ(GC::objectBits(node) & ObjectBits::kFreeSlot, 0);
}

TEST_F(MarkSweepTest, HeapGraphDumpListsObjectsAndEdges) {
    Node* parent = new (&gc()) Node;
    parent->left = new (&gc()) Node;
    char buffer[4096] = {};
    std::FILE* out = fmemopen(buffer, sizeof buffer - 1, "w");
    gc().dumpHeapGraph(out);
    std::fclose(out);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%p %u 14: %p\n", static_cast<void*>(parent),
                  static_cast<unsigned>(GC::headerOf(parent)->itemSize), static_cast<void*>(parent->left.get()));
    EXPECT_NE(std::strstr(buffer, expected), nullptr) << buffer;
}

}  // namespace
}  // namespace pelgc
