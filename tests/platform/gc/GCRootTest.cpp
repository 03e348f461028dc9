/*
 * Checks which memory a root covers and how roots link to and unlink from their collector. A root
 * given no range finds the FixedMalloc allocation it lives in and covers all of it, while one
 * given a range may live anywhere. The tests walk the collector's list to see its order, its use
 * from several threads and what happens when the collector dies first.
 */
#include "platform/gc/GCRoot.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/gc/FixedMalloc.h"
#include "platform/gc/GC.h"
#include "platform/gc/StackMemory.h"
#include "tests/platform/gc/CollectorFixture.h"

namespace pelgc {
namespace {

using GCRootTest = testing::CollectorFixture;

std::vector<const GCRoot*> rootsOf(GC& gc) {
    std::vector<const GCRoot*> roots;
    gc.forEachRoot([&](GCRoot& root) { roots.push_back(&root); });
    return roots;
}

// An engine object that keeps what its fields point to alive.
struct Holder : GCRoot {
    explicit Holder(GC* gc) : GCRoot(gc) {}
    void* fields[30] = {};
};

struct ExactHolder : GCRoot {
    explicit ExactHolder(GC* gc) : GCRoot(gc, true) {}
    // True at cursor 0 and false after it, so the test can tell this override from the plain
    // root's false.
    bool trace(GC*, std::size_t cursor) override { return cursor == 0; }
};

TEST_F(GCRootTest, RootOverItsOwnAllocationCoversTheWholeAllocation) {
    auto* holder = new Holder(&gc());
    const auto allocation = heap().fixedMalloc().findAllocation(holder);
    ASSERT_TRUE(allocation.has_value());
    EXPECT_EQ(holder->start(), allocation->start);
    EXPECT_EQ(holder->size(), allocation->size);
    // The allocation may be larger than the object, so the root can cover bytes past the end of
    // Holder.
    EXPECT_GE(holder->size(), sizeof(Holder));
    EXPECT_FALSE(holder->isExact());
    EXPECT_EQ(rootsOf(gc()), std::vector<const GCRoot*>{holder});
    delete holder;
    EXPECT_TRUE(rootsOf(gc()).empty());
}

TEST_F(GCRootTest, ExactRootsAndExplicitRangesLinkAtTheHead) {
    static void* globals[4];
    GCRoot range(&gc(), globals, sizeof globals);
    auto* exact = new ExactHolder(&gc());
    EXPECT_TRUE(exact->isExact());
    EXPECT_TRUE(exact->trace(&gc(), 0));
    EXPECT_FALSE(range.trace(&gc(), 0));
    EXPECT_EQ(range.start(), globals);
    EXPECT_EQ(range.size(), sizeof globals);
    // The newest root comes first, and the comparison depends on that order.
    EXPECT_EQ(rootsOf(gc()), (std::vector<const GCRoot*>{exact, &range}));
    delete exact;
    EXPECT_EQ(rootsOf(gc()), std::vector<const GCRoot*>{&range});
}

TEST_F(GCRootTest, StackMemoryFollowsItsScratchMemory) {
    void* first[8] = {};
    void* second[64] = {};
    StackMemory stack(&gc(), first, sizeof first, true);
    EXPECT_TRUE(stack.isExact());
    // Moves the root to other memory and covers only 40 of its 64 words; it stays the same single
    // entry in the list and keeps its exactness.
    stack.set(second, 40 * sizeof(void*));
    EXPECT_EQ(stack.start(), second);
    EXPECT_EQ(stack.size(), 40 * sizeof(void*));
    EXPECT_TRUE(stack.isExact());
    EXPECT_EQ(rootsOf(gc()), std::vector<const GCRoot*>{&stack});
}

TEST_F(GCRootTest, ThreadsThatDoNotOwnTheCollectorMakeAndDropRoots) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this] {
            for (int i = 0; i < 500; ++i) {
                int local = i;
                // Linked and unlinked within one pass, 2000 times over the four threads, none of
                // which enters the collector. The list must guard itself, or concurrent changes
                // would corrupt it.
                GCRoot root(&gc(), &local, sizeof local);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(rootsOf(gc()).empty());
}

TEST_F(GCRootTest, RootsOutliveTheirCollector) {
    int value = 0;
    auto root = std::make_unique<GCRoot>(&gc(), &value, sizeof value);
    destroyCollector();
    EXPECT_EQ(root->gc(), nullptr);
    root.reset();  // unlinks from nothing
}

TEST_F(GCRootTest, RootOverAnAllocationMustLiveInOne) {
    // The address of a local lies in no FixedMalloc allocation, so there is no range to cover. The
    // statement runs in a child process, and the test itself goes on after the abort.
    EXPECT_DEATH({ Holder onTheStack(&gc()); }, "outside FixedMalloc");
}

}  // namespace
}  // namespace pelgc
