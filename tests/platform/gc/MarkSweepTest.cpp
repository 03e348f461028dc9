#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "platform/gc/PagePartition.h"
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

TEST_F(MarkSweepTest, WordsOfRootsAndObjectsSelectAnObjectByItsStartOrTheWordAfterIt) {
    // A small object is selected by its start or the word after it, a large one by its start; what a
    // selected object holds is marked too, here a leaf without pointers. The words sit in a root or in
    // a small heap object that the root holds, whose scan takes the drain's own path.
    struct Case {
        std::size_t size;
        std::size_t offset;
        bool survives;
    };
    for (const bool inHeapObject : {false, true}) {
        for (const Case c : {Case{64, 0, true}, Case{64, 8, true}, Case{64, 16, false}, Case{64, 4, true},
                             Case{10000, 0, true}, Case{10000, 8, false}}) {
            SCOPED_TRACE(::testing::Message() << (inHeapObject ? "object" : "root") << " size " << c.size
                                              << " offset " << c.offset);
            auto* object = static_cast<char*>(gc().alloc(c.size, GC::kContainsPointers | GC::kZero));
            void* leaf = gc().alloc(16, 0);
            gc().writeBarrier(object, reinterpret_cast<void**>(object + 24), leaf);
            auto** holder = static_cast<void**>(gc().alloc(16, GC::kContainsPointers | GC::kZero));
            gc().writeBarrier(holder, &holder[0], object + c.offset);
            const void* word = inHeapObject ? static_cast<void*>(holder) : object + c.offset;
            GCRoot root(&gc(), &word, sizeof word);
            gc().collect(false);
            EXPECT_EQ(testing::isLive(gc(), object), c.survives);
            EXPECT_EQ(testing::isLive(gc(), leaf), c.survives);
        }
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

// What a destructor made during the sweep, and whether it was born marked.
struct MadeInSweep {
    void* object = nullptr;
    bool bornMarked = false;
};

// Allocates from its destructor, which runs inside the sweep, and tries to collect there.
struct AllocatingFinalizer : GCObject {
    using Make = void* (*)(GC* gc);
    AllocatingFinalizer(Make make, MadeInSweep* made) : make(make), made(made) {}
    ~AllocatingFinalizer() override {
        GC* collector = gc();
        const uint32_t sweeps = collector->sweeps();
        made->object = make(collector);
        made->bornMarked = (GC::objectBits(made->object) & ObjectBits::kMarked) != 0;
        collector->collect(false);  // does nothing during the sweep
        EXPECT_EQ(collector->sweeps(), sweeps);
    }
    Make make;
    MadeInSweep* made;
};

// Finalizable objects of the size class of AllocatingFinalizer and of an earlier one.
struct SameClassAsTheFinalizer : GCObject {
    void* words[2] = {};
};
struct EarlierClassThanTheFinalizer : GCObject {};
static_assert(sizeof(SameClassAsTheFinalizer) == sizeof(AllocatingFinalizer));
static_assert(sizeof(EarlierClassThanTheFinalizer) < sizeof(AllocatingFinalizer));
static_assert(sizeof(Node) > sizeof(AllocatingFinalizer));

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

TEST_F(MarkSweepTest, NeighbouringDeadBlocksGoBackAsOneDirtyRunWhoseReuseHandsOutZeroedItems) {
    if (gc().isStressed()) GTEST_SKIP() << "under stress collections in the allocations move the pages the test counts";
    // Sixty-four blocks, among them six neighbours: the items of the four between the first and last
    // neighbour die, and those four blocks are given back in one stretch, unzeroed. Blocks of another
    // size class made from those pages hand out zeroed items. On a fresh heap, with no spare pages kept,
    // the blocks are made from one free stretch and the dead ones are the first free pages that fit again.
    restartOnFreshHeap(GCHeapSettings{}, 0);
    constexpr std::size_t kSize = 16;
    constexpr std::size_t kBlockBytes = GCHeap::kPageSize;
    const uint32_t perBlock = gc().allocatorFor(kSize, 0).itemsPerBlock();
    std::vector<void*> items(64 * perBlock);
    GCRoot root(&gc(), items.data(), items.size() * sizeof(void*));
    std::vector<char*> blocks;
    for (void*& item : items) {
        item = gc().alloc(kSize, 0);
        std::memset(item, 0x5A, kSize);
        blocks.push_back(reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(item) & ~uintptr_t{kBlockBytes - 1}));
    }
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    std::size_t first = 0;
    while (first + 5 < blocks.size() && blocks[first + 5] != blocks[first] + 5 * kBlockBytes) ++first;
    ASSERT_LT(first + 5, blocks.size()) << "no six neighbouring blocks";
    char* const dead = blocks[first + 1];
    char* const deadEnd = dead + 4 * kBlockBytes;
    // One item of each dying block gets a weak reference, which marks its block's header; the references
    // are kept so that their own block stays.
    GCWeakRef* deadRefs[4] = {};
    GCRoot deadRefsRoot(&gc(), deadRefs, sizeof deadRefs);
    for (std::size_t i = 0; i < 4; ++i) {
        deadRefs[i] = gc().getWeakRef(blocks[first + 1 + i] + SizeClasses::firstItemOffset(kSize));
    }
    for (void*& item : items) {
        if (item >= dead && item < deadEnd) item = nullptr;
    }
    const std::size_t handedOut = heap().handedOutPages();
    gc().collect(false);
    EXPECT_EQ(heap().handedOutPages(), handedOut - 4);
    const PageBlock* run = heap().partition().addressToBlock(dead);
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->inFreeList());
    EXPECT_TRUE(run->dirty);
    EXPECT_EQ(run->size, 4u);

    // Blocks of other classes made on those pages start with a clear header (no flags left by the weak
    // reference to an item of the page's last block), zero bytes from the header (and inline bits) to
    // the first item, every bits byte free but the handed-out item's, and hand out zeroed items: items of
    // one word and of several, on pages taken as they are and cleared item by item, and items of more
    // than eight words (the 72- and 256-byte classes, the latter with its bits after the header), on
    // pages the heap zeroes for them. Each round writes over its items, gives one item of each
    // block a weak reference and lets them die, so the next round takes such dirty pages again; a round
    // makes a few blocks more than the four pages it must reuse.
    struct Case {
        std::size_t size;
        uint32_t flags;
    };
    const Case cases[] = {{48, GC::kContainsPointers}, {8, 0}, {72, 0}, {256, GC::kContainsPointers}};
    constexpr uint32_t kBlocksPerCase = 8;
    std::vector<char*> dirtyPages;
    for (char* page = dead; page < deadEnd; page += kBlockBytes) dirtyPages.push_back(page);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const GCAlloc& allocator = gc().allocatorFor(c.size, c.flags);
        std::vector<void*> others(kBlocksPerCase * allocator.itemsPerBlock());
        GCRoot othersRoot(&gc(), others.data(), others.size() * sizeof(void*));
        std::vector<char*> pages;
        for (void*& item : others) {
            item = gc().alloc(c.size, c.flags);
            const auto* bytes = static_cast<const char*>(item);
            ASSERT_TRUE(std::all_of(bytes, bytes + c.size, [](char byte) { return byte == 0; }));
            char* const page = reinterpret_cast<char*>(GC::headerOf(item));
            const auto* block = reinterpret_cast<const GCBlockHeader*>(page);
            ASSERT_EQ(block->flags, 0);
            if (item != block->firstItem || std::find(pages.begin(), pages.end(), page) != pages.end()) continue;
            // The block's first allocation.
            pages.push_back(page);
            const std::size_t headerEnd =
                SizeClasses::kBlockHeaderSize + (allocator.bitsInline() ? allocator.bitsLength() : 0);
            ASSERT_TRUE(std::all_of(page + headerEnd, block->firstItem, [](char byte) { return byte == 0; }));
            const uint8_t* const firstBits = &GC::objectBits(item);
            for (uint32_t at = 0; at < allocator.bitsLength(); ++at) {
                const uint8_t bits = block->common.bits[at];
                if (block->common.bits + at == firstBits) {
                    ASSERT_NE(bits & ObjectBits::kFreeSlot, ObjectBits::kFreeSlot);
                } else {
                    ASSERT_EQ(bits, ObjectBits::kFreeSlot) << at;
                }
            }
        }
        const auto reused = std::count_if(pages.begin(), pages.end(), [&dirtyPages](char* page) {
            return std::find(dirtyPages.begin(), dirtyPages.end(), page) != dirtyPages.end();
        });
        EXPECT_GE(reused, 4);
        for (void*& item : others) {
            const auto* block = reinterpret_cast<const GCBlockHeader*>(GC::headerOf(item));
            if (item == block->firstItem) (void)gc().getWeakRef(item);
            std::memset(item, 0x5A, c.size);
            item = nullptr;
        }
        dirtyPages = pages;
        gc().collect(false);
    }
}

TEST_F(MarkSweepTest, ObjectsMadeDuringTheSweepSurviveIt) {
    // A destructor makes an object in a block the sweep has passed (its own allocator's, or an earlier
    // finalizable class's), which is left alone unmarked; or in one it has still to reach (a later
    // finalizable class's, or of the kinds without finalization, which the mark scan takes last), which
    // is born marked: a pointers-only object, written to during the sweep, holding a no-pointers one.
    // Each survives this collection and the next.
    struct Case {
        const char* name;
        AllocatingFinalizer::Make make;
        bool bornMarked;
        bool holdsAnother;  // the made object's second word names a second made object
    };
    const Case cases[] = {
        {"finalizable, a later class", [](GC* gc) -> void* { return new (gc) Node; }, true, false},
        {"finalizable, its own allocator", [](GC* gc) -> void* { return new (gc) SameClassAsTheFinalizer; }, false,
         false},
        {"finalizable, an earlier class", [](GC* gc) -> void* { return new (gc) EarlierClassThanTheFinalizer; },
         false, false},
        {"pointers only holding no pointers",
         [](GC* gc) -> void* {
             auto* holder = static_cast<void**>(gc->alloc(32, GC::kContainsPointers));
             void* bytes = gc->alloc(32, 0);
             std::memset(bytes, 0x5A, 32);
             gc->writeBarrier(holder, &holder[1], bytes);
             return holder;
         },
         true, true},
    };
    for (const Case& c : cases) {
        MadeInSweep made;
        GCRoot root(&gc(), &made, sizeof made);
        (void)new (&gc()) AllocatingFinalizer(c.make, &made);
        for (int collection = 1; collection <= 2; ++collection) {
            gc().collect(false);
            ASSERT_NE(made.object, nullptr) << c.name;
            EXPECT_EQ(GC::objectBits(made.object) & ObjectBits::kFreeSlot, 0) << c.name << " " << collection;
            if (!c.holdsAnother) continue;
            const auto* held = static_cast<const unsigned char*>(static_cast<void**>(made.object)[1]);
            ASSERT_NE(held, nullptr) << c.name;
            EXPECT_EQ(GC::objectBits(held) & ObjectBits::kFreeSlot, 0) << c.name << " " << collection;
            EXPECT_TRUE(std::all_of(held, held + 32, [](unsigned char byte) { return byte == 0x5A; })) << c.name;
        }
        EXPECT_EQ(made.bornMarked, c.bornMarked) << c.name;
    }
}

// Frees another object from its destructor, which runs inside the sweep.
struct FreesAnother : GCObject {
    explicit FreesAnother(int* deaths) : deaths(deaths) {}
    ~FreesAnother() override {
        if (other != nullptr) gc()->free(other);
        testing::countDeath(deaths);
    }
    FreesAnother* other = nullptr;
    int* deaths;
};

TEST_F(MarkSweepTest, AnObjectOfItsBlockThatADestructorFreesIsNeitherFinalizedNorKeptByTheSweep) {
    // The dying object comes first in a fresh block, the one it frees second: dead as well (the sweep has
    // still to reach it) or held by a root. Neither way does the freed one's destructor run; a dead one
    // goes with its block at once, a held one keeps the block until the next collection finds it unheld.
    // At the collector's shutdown, where everything dies, it is the same for both.
    const GCAlloc& allocator = gc().allocatorFor(sizeof(FreesAnother), GCObject::kDefaultFlags);
    const auto makePair = [this](int* finalized, int* freedFinalized, FreesAnother** held) {
        auto* dying = new (&gc()) FreesAnother(finalized);
        auto* freed = new (&gc()) FreesAnother(freedFinalized);
        EXPECT_EQ(GC::headerOf(dying), GC::headerOf(freed));
        dying->other = freed;
        if (held != nullptr) *held = freed;
    };
    for (const bool rooted : {false, true}) {
        int finalized = 0;
        int freedFinalized = 0;
        FreesAnother* held = nullptr;
        GCRoot root(&gc(), &held, sizeof held);
        makePair(&finalized, &freedFinalized, rooted ? &held : nullptr);
        gc().collect(false);
        EXPECT_EQ(finalized, 1) << rooted;
        EXPECT_EQ(allocator.blockCount(), rooted ? 1u : 0u) << rooted;
        if (rooted) {
            EXPECT_TRUE(testing::isLive(gc(), held));
        }
        held = nullptr;
        gc().collect(false);
        EXPECT_EQ(allocator.blockCount(), 0u) << rooted;
        EXPECT_EQ(freedFinalized, 0) << rooted;
        EXPECT_EQ(gc().bytesInUse(), 0u) << rooted;
    }
    int finalized = 0;
    int freedFinalized = 0;
    FreesAnother* held = nullptr;
    GCRoot root(&gc(), &held, sizeof held);
    makePair(&finalized, &freedFinalized, nullptr);
    makePair(&finalized, &freedFinalized, &held);
    destroyCollector();
    EXPECT_EQ(finalized, 2);
    EXPECT_EQ(freedFinalized, 0);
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

// Collections driven by hand on a quiet collector, which scans no thread stack: only the roots keep
// objects alive. An incremental collection's sweep finalizes the dead objects and leaves every block that
// mixes them with kept ones awaiting its lazy sweep, with the marks of that collection still in it; a full
// collection would finish those sweeps at once.
class LazySweepTest : public testing::CollectorFixture {
protected:
    // Items of one size class, so that the kinds below share a block layout.
    static constexpr std::size_t kItemSize = sizeof(Node);
    // The item's last word carries a tag (in a node it is padding).
    static constexpr std::size_t kTagWord = kItemSize / sizeof(uint32_t) - 1;
    // More than a block holds of them.
    static constexpr uint32_t kItemsPerCase = 4096 / kItemSize;

    void collectLeavingBlocksUnswept() {
        gc().startIncrementalMark();
        gc().finishIncrementalMark(false, true);
    }
    [[nodiscard]] GCAlloc& nodeAllocator() { return gc().allocatorFor(kItemSize, GCObject::kDefaultFlags); }
    // One block's worth of nodes; every fourth goes to `kept` (a root of the caller), the others are
    // dropped. Answers a dropped node in the block of the first kept one.
    Node* fillBlockKeepingSome(Node** kept, std::size_t keptSlots, int* deaths) {
        Node* dropped = nullptr;
        for (uint32_t i = 0, slot = 0; i < nodeAllocator().itemsPerBlock(); ++i) {
            Node* node = new (&gc()) Node(deaths, static_cast<int>(i) + 1);
            if (i % 4 == 0 && slot < keptSlots) {
                kept[slot++] = node;
            } else if (dropped == nullptr && GC::headerOf(node) == GC::headerOf(kept[0])) {
                dropped = node;
            }
        }
        return dropped;
    }

    // Death counters for the nodes of a test's rounds: members, so that they outlive every round and the
    // test body (the collector finalizes what is left when the fixture tears it down).
    static constexpr std::size_t kRounds = 3;
    int roundDeaths_[kRounds] = {};
    int roundChildDeaths_[kRounds] = {};
};

// A node of another size class: its block holds it alone, so the sweep clears its mark at once.
struct WideNode : Node {
    using Node::Node;
    char padding[200] = {};
};

TEST_F(LazySweepTest, ACollectionStartedWhileBlocksAwaitTheirSweepSweepsThemFirst) {
    // Marking that started on the old marks would take a kept node as already traced and lose the child
    // stored into it since the last collection.
    const std::pair<const char*, void (*)(GC&)> starts[kRounds] = {
        {"mark start", [](GC& collector) { collector.startIncrementalMark(); }},
        {"collection work", [](GC& collector) { collector.collectionWork(0); }},
        {"full collection", [](GC& collector) { collector.collect(false); }},
    };
    // Each round's nodes count their deaths apart: they die in the next round's collections.
    for (std::size_t round = 0; round < kRounds; ++round) {
        const auto& [name, start] = starts[round];
        Node* kept[64] = {};
        GCRoot root(&gc(), kept, sizeof kept);
        int& deaths = roundDeaths_[round];
        fillBlockKeepingSome(kept, std::size(kept), &deaths);
        collectLeavingBlocksUnswept();
        ASSERT_TRUE(nodeAllocator().hasAwaitingBlocks()) << name;
        const int diedOnce = deaths;
        ASSERT_GT(diedOnce, 0) << name;
        int& childDeaths = roundChildDeaths_[round];
        kept[0]->left = new (&gc()) WideNode(&childDeaths);
        start(gc());
        EXPECT_FALSE(nodeAllocator().hasAwaitingBlocks()) << name;
        if (gc().isMarking()) gc().finishIncrementalMark(false, true);
        gc().finishLazySweep();
        EXPECT_EQ(childDeaths, 0) << name;
        EXPECT_TRUE(testing::isLive(gc(), kept[0]->left)) << name;
        EXPECT_EQ(deaths, diedOnce) << name;
    }
}

TEST_F(LazySweepTest, AllocationFromAnUnsweptBlockNeverHandsOutAKeptObject) {
    // Finalizable, conservatively scanned and pointer-free items: the new items come from the lazily
    // swept block first, zeroed, and never overlap an object the last collection kept.
    for (const uint32_t flags : {GCObject::kDefaultFlags, GC::kContainsPointers, 0u}) {
        GCAlloc& allocator = gc().allocatorFor(kItemSize, flags);
        const uint32_t items = allocator.itemsPerBlock();
        void* kept[64] = {};
        GCRoot root(&gc(), kept, sizeof kept);
        for (uint32_t i = 0, slot = 0; i < items; ++i) {
            void* item = flags == GCObject::kDefaultFlags ? new (&gc()) Node : gc().alloc(kItemSize, flags);
            static_cast<uint32_t*>(item)[kTagWord] = i + 1;
            if (i % 3 == 0 && slot < std::size(kept)) kept[slot++] = item;
        }
        collectLeavingBlocksUnswept();
        ASSERT_TRUE(allocator.hasAwaitingBlocks()) << flags;
        for (uint32_t n = 0; n < 2 * items; ++n) {
            auto* item = static_cast<const uint8_t*>(gc().alloc(kItemSize, flags));
            for (void* keptItem : kept) ASSERT_NE(static_cast<const void*>(item), keptItem) << flags;
            EXPECT_EQ(std::count(item, item + kItemSize, 0), static_cast<std::ptrdiff_t>(kItemSize)) << flags;
        }
        EXPECT_FALSE(allocator.hasAwaitingBlocks()) << flags;
        for (std::size_t slot = 0; slot < std::size(kept) && kept[slot] != nullptr; ++slot) {
            EXPECT_TRUE(testing::isLive(gc(), kept[slot])) << flags;
            EXPECT_EQ(static_cast<uint32_t*>(kept[slot])[kTagWord], slot * 3 + 1) << flags;
        }
    }
}

TEST_F(LazySweepTest, ABlockWhoseItemsAllLiveHasEveryMarkClearedAndKeepsItsUnownedBits) {
    // Item sizes whose bits arrays hold a byte for every item (16), bytes no item owns (24), one word
    // (984) and less than a word (1312); with and without pointers.
    for (const std::size_t size : {16u, 24u, 984u, 1312u}) {
        for (const uint32_t flags : {0u, GC::kContainsPointers}) {
            GCAlloc& allocator = gc().allocatorFor(size, flags);
            std::vector<void*> items(allocator.itemsPerBlock());
            GCRoot root(&gc(), items.data(), items.size() * sizeof(void*));
            for (void*& item : items) item = gc().alloc(size, flags);
            collectLeavingBlocksUnswept();
            ASSERT_TRUE(allocator.hasAwaitingBlocks()) << size << " " << flags;
            gc().finishLazySweep();
            const uint8_t* bits = GCPageHeader::of(items[0])->bits;
            const auto length = static_cast<std::ptrdiff_t>(SizeClasses::bitsLength(allocator.itemSize()));
            const auto freeSlots = std::count_if(bits, bits + length, [](uint8_t byte) {
                return (byte & ObjectBits::kFreeSlot) == ObjectBits::kFreeSlot;
            });
            const auto white =
                std::count_if(bits, bits + length, [](uint8_t byte) { return (byte & ObjectBits::kFreeSlot) == 0; });
            EXPECT_EQ(white, static_cast<std::ptrdiff_t>(items.size())) << size << " " << flags;
            EXPECT_EQ(freeSlots, length - white) << size << " " << flags;
            // The next collection frees exactly the dropped half.
            for (std::size_t i = 1; i < items.size(); i += 2) items[i] = nullptr;
            gc().collect(false);
            for (std::size_t i = 0; i < items.size(); i += 2) {
                EXPECT_TRUE(testing::isLive(gc(), items[i])) << size << " " << flags;
            }
            EXPECT_EQ(allocator.bytesInUse(), (items.size() + 1) / 2 * allocator.itemSize()) << size << " " << flags;
            std::fill(items.begin(), items.end(), nullptr);
            gc().collect(false);
        }
    }
}

TEST_F(LazySweepTest, TheSweepFinalizesEachDeadNodeOfABlockOnceWhateverItsMixOfLiveAndDead) {
    // One block's worth of nodes, some kept from a root, some of those made while the mark runs (so
    // that the mutator allocates in the block the collection is about to sweep), with a weak reference
    // to the first dropped and the first kept node. The sweep finalizes every dropped node once and
    // clears its reference; a block without a kept node goes back, one that mixes both awaits its lazy
    // sweep and one without a dropped node only has its marks cleared.
    struct Case {
        const char* name;
        bool (*kept)(uint32_t index);
        bool madeWhileMarking;  // the second half of the block is made after the mark starts
    };
    const Case cases[] = {
        {"every node dropped", [](uint32_t) { return false; }, false},
        {"every other node dropped", [](uint32_t index) { return index % 2 == 1; }, false},
        {"every node kept", [](uint32_t) { return true; }, false},
        {"the first half dropped, the second made while marking and kept",
         [](uint32_t index) { return 2 * index >= kItemsPerCase; }, true},
    };
    for (const Case& c : cases) {
        gc().collect(false);
        int deaths = 0;
        Node* kept[kItemsPerCase] = {};
        GCWeakRef* weak[2] = {};  // the first dropped node's, the first kept node's
        GCRoot keptRoot(&gc(), kept, sizeof kept);
        GCRoot weakRoot(&gc(), weak, sizeof weak);
        const uint32_t items = std::min<uint32_t>(nodeAllocator().itemsPerBlock(), kItemsPerCase);
        const std::size_t blocksBefore = nodeAllocator().blockCount();
        int dropped = 0;
        for (uint32_t i = 0; i < items; ++i) {
            if (c.madeWhileMarking && 2 * i == items) gc().startIncrementalMark();
            Node* node = new (&gc()) Node(&deaths, static_cast<int>(i) + 1);
            if (c.kept(i)) {
                kept[i] = node;
                if (weak[1] == nullptr) weak[1] = gc().getWeakRef(node);
            } else {
                ++dropped;
                if (weak[0] == nullptr) weak[0] = gc().getWeakRef(node);
            }
        }
        ASSERT_EQ(nodeAllocator().blockCount(), blocksBefore + 1) << c.name;
        if (!gc().isMarking()) gc().startIncrementalMark();
        gc().finishIncrementalMark(false, true);
        EXPECT_EQ(deaths, dropped) << c.name;
        if (weak[0] != nullptr) {
            EXPECT_EQ(weak[0]->get(), nullptr) << c.name;
        }
        if (weak[1] != nullptr) {
            EXPECT_NE(weak[1]->get(), nullptr) << c.name;
        }
        const bool allDropped = dropped == static_cast<int>(items);
        EXPECT_EQ(nodeAllocator().blockCount(), blocksBefore + (allDropped ? 0 : 1)) << c.name;
        EXPECT_EQ(nodeAllocator().hasAwaitingBlocks(), dropped != 0 && !allDropped) << c.name;
        gc().finishLazySweep();
        for (uint32_t i = 0; i < items; ++i) {
            if (kept[i] == nullptr) continue;
            EXPECT_TRUE(testing::isLive(gc(), kept[i])) << c.name << " " << i;
            EXPECT_EQ(kept[i]->value, static_cast<int>(i) + 1) << c.name << " " << i;
        }
        // The kept nodes live on through the next collection, and die once dropped: each once.
        gc().collect(false);
        EXPECT_EQ(deaths, dropped) << c.name;
        std::fill(std::begin(kept), std::end(kept), nullptr);
        gc().collect(false);
        EXPECT_EQ(deaths, static_cast<int>(items)) << c.name;
    }
}

TEST_F(LazySweepTest, WeakReferencesIntoAnUnsweptBlockAnswerAsAfterAnEagerSweep) {
    // The sweep clears the references of dead targets itself; a lazy sweep of their block adds nothing.
    for (const bool eager : {false, true}) {
        heap().settings().sweepEagerly = eager;
        Node* kept[64] = {};
        GCWeakRef* weak[2] = {};
        GCRoot keptRoot(&gc(), kept, sizeof kept);
        GCRoot weakRoot(&gc(), weak, sizeof weak);
        const Node* dropped = fillBlockKeepingSome(kept, std::size(kept), nullptr);
        weak[0] = gc().getWeakRef(kept[0]);
        weak[1] = gc().getWeakRef(dropped);
        collectLeavingBlocksUnswept();
        heap().settings().sweepEagerly = false;
        EXPECT_EQ(nodeAllocator().hasAwaitingBlocks(), !eager) << eager;
        EXPECT_EQ(weak[0]->get(), kept[0]) << eager;
        EXPECT_EQ(gc().getWeakRef(kept[0]), weak[0]) << eager;
        EXPECT_EQ(weak[1]->get(), nullptr) << eager;
        // A new object in the dead node's slot answers a new reference; the old one stays cleared.
        Node* reused = nullptr;
        for (uint32_t n = 0; n < 4 * nodeAllocator().itemsPerBlock() && reused == nullptr; ++n) {
            Node* node = new (&gc()) Node;
            if (node == dropped) reused = node;
        }
        ASSERT_NE(reused, nullptr) << eager;
        EXPECT_NE(gc().getWeakRef(reused), weak[1]) << eager;
        EXPECT_EQ(weak[1]->get(), nullptr) << eager;
        EXPECT_EQ(weak[0]->get(), kept[0]) << eager;
    }
}

}  // namespace
}  // namespace pelgc
