/*
 * Checks what the collector learns from a list and which blocks outlive it. The header's gcTrace
 * reports the storage block, and the block's own trace then reports the entries in use, in slices
 * of 250 picked by a cursor, answering true while more remain. Tests that call these directly
 * compare CountingHeap::traced, which they clear first because allocations during the set-up can
 * run a collection that records entries too. The later tests run a real collection or read slot
 * bits to see what stays allocated.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCPageHeader.h"
#include "tests/platform/gc/TestObjects.h"
#include "tests/vm/core/ListTestSupport.h"
#include "vm/core/AtomValueList.h"
#include "vm/core/DataList.h"
#include "vm/core/GCList.h"
#include "vm/core/RCList.h"

namespace vexcore {
namespace {

using testing::CountingHeap;
using testing::intAtom;
using ListTraceTest = testing::ListTest;

// Runs the storage tracer from cursor 0 while it reports more, answering how many calls it took.
template <typename Storage>
int traceAll(pelgc::GC* gc, Storage* storage) {
    // Starts at 1 because the cursor is calls - 1 and the final call, which answers false, counts
    // as well: 600 entries would take cursors 0, 1 and 2, so 3 calls.
    int calls = 1;
    while (storage->trace(gc, calls - 1)) ++calls;
    return calls;
}

TEST_F(ListTraceTest, StorageIsAnExactlyTracedCollectedBlock) {
    AtomValueList list(gc(), 0);
    EXPECT_EQ(gc()->findBeginning(list.storage(), false), list.storage());
    EXPECT_NE(pelgc::GC::objectBits(list.storage()) & pelgc::ObjectBits::kExactlyTraced, 0);
    EXPECT_TRUE(pelgc::GC::headerOf(list.storage())->containsPointers);
}

TEST_F(ListTraceTest, TheAtomTracerMarksHeapValuesInSlicesOf250) {
    BasicAtomValueList<CountingHeap> list(gc(), 0);
    std::vector<const void*> expected;
    for (int i = 0; i < 600; ++i) {
        // Five kinds of entry in turn: a counted object, a boxed double, an integer, a null object
        // and a null string. Only the first two carry a pointer to mark, so 600 entries give 240
        // expected ones.
        switch (i % 5) {
            case 0: {
                void* object = counted();
                list.add(pointerAtom(object, kObjectTag));
                expected.push_back(object);
                break;
            }
            case 1: {
                void* number = block();
                list.add(pointerAtom(number, kDoubleTag));
                expected.push_back(number);
                break;
            }
            case 2:
                list.add(intAtom(i));
                break;
            case 3:
                list.add(kNullObjectAtom);
                break;
            default:
                list.add(kNullStringAtom);
                break;
        }
    }
    // Read after the adds, since growth replaces the block.
    auto* storage = list.storage();
    // Collections during the set-up traced the list too.
    CountingHeap::traced.clear();
    const auto sliceOf = [&](size_t first, size_t last) {
        return std::vector<const void*>(expected.begin() + first, expected.begin() + last);
    };
    // 2 of every 5 entries hold heap values: 100 per slice of 250.
    EXPECT_TRUE(storage->trace(gc(), 0));
    EXPECT_EQ(CountingHeap::traced, sliceOf(0, 100));
    CountingHeap::traced.clear();
    EXPECT_TRUE(storage->trace(gc(), 1));
    EXPECT_EQ(CountingHeap::traced, sliceOf(100, 200));
    CountingHeap::traced.clear();
    // The last slice covers entries 500 to 599, whose 40 heap values bring the total to 240;
    // nothing remains, so the answer is false.
    EXPECT_FALSE(storage->trace(gc(), 2));
    EXPECT_EQ(CountingHeap::traced, sliceOf(200, 240));
    CountingHeap::traced.clear();
    // Cursor 3 would start at entry 750, past the length, and must report nothing.
    EXPECT_FALSE(storage->trace(gc(), 3));
    EXPECT_TRUE(CountingHeap::traced.empty());
}

TEST_F(ListTraceTest, PointerTracersMarkTheNonNullEntriesInUse) {
    GCList<void, CountingHeap> list(gc(), 0);
    void* a = block();
    void* b = block();
    void* removed = block();
    // After removeAt(2) the list is a, null, b: the null is skipped and the removed block must no
    // longer be reported.
    for (void* entry : std::vector<void*>{a, nullptr, removed, b}) list.add(entry);
    (void)list.removeAt(2);
    CountingHeap::traced.clear();
    EXPECT_EQ(traceAll(gc(), list.storage()), 1);
    EXPECT_EQ(CountingHeap::traced, (std::vector<const void*>{a, b}));

    CountingHeap::traced.clear();
    // The call needs this-> because the new variable hides the member function of the same name.
    testing::Counted* counted = this->counted();
    RCList<testing::Counted, CountingHeap> countedList(gc(), 0);
    countedList.add(nullptr);
    countedList.add(counted);
    CountingHeap::traced.clear();
    EXPECT_FALSE(countedList.storage()->trace(gc(), 0));
    EXPECT_EQ(CountingHeap::traced, (std::vector<const void*>{counted}));
}

TEST_F(ListTraceTest, AnExactly250EntryListIsOneSlice) {
    GCList<void, CountingHeap> list(gc(), 0);
    for (int i = 0; i < 250; ++i) list.add(block());
    CountingHeap::traced.clear();
    // A full slice with nothing after it answers false at once, so no empty second call is asked
    // for.
    EXPECT_FALSE(list.storage()->trace(gc(), 0));
    EXPECT_EQ(CountingHeap::traced.size(), 250u);
}

TEST_F(ListTraceTest, AGivenUpBlockMarksNothing) {
    GCList<void, CountingHeap> list(gc(), 0);
    for (int i = 0; i < 4; ++i) list.add(block());
    auto* old = list.storage();
    // The fifth add moves the entries and leaves the old block with a recorded length of zero, so
    // its tracer finds nothing in use.
    list.add(block());
    CountingHeap::traced.clear();
    EXPECT_FALSE(old->trace(gc(), 0));
    EXPECT_TRUE(CountingHeap::traced.empty()) << "entries moved to the new block are marked through it alone";
}

TEST_F(ListTraceTest, TheHeaderTraceMarksTheStorageBlockOfTracedListsOnly) {
    BasicAtomValueList<CountingHeap> values(gc(), 0);
    CountingHeap::traced.clear();
    values.gcTrace(gc());
    EXPECT_EQ(CountingHeap::traced, (std::vector<const void*>{values.storage()}));

    CountingHeap::traced.clear();
    values.release();
    values.gcTrace(gc());
    EXPECT_TRUE(CountingHeap::traced.empty()) << "a released list has nothing to mark";

    // Untraced storage lives outside the collected heap and is never reported.
    DataList<int32_t> numbers(gc(), 0);
    numbers.gcTrace(gc());
    EXPECT_EQ(gc()->findBeginning(numbers.storage()), nullptr);
}

// Fills the lists with entries that nothing but the lists refers to once this frame is gone.
[[gnu::noinline]] void fillWithFreshEntries(pelgc::GC* gc, GCList<void>& blocks,
                                            RCList<pelgc::testing::Counted>& counted, AtomValueList& values) {
    for (int i = 0; i < 100; ++i) {
        blocks.add(gc->alloc(16));
        counted.add(new (gc) pelgc::testing::Counted());
        values.add(pointerAtom(new (gc) pelgc::testing::Counted(), kObjectTag));
    }
}

TEST_F(ListTraceTest, ACollectionKeepsEveryEntryOfALiveList) {
    GCList<void> blocks(gc(), 0);
    RCList<pelgc::testing::Counted> counted(gc(), 0);
    AtomValueList values(gc(), 0);
    fillWithFreshEntries(gc(), blocks, counted, values);

    // The helper's raw pointers went with its frame, so the lists are what keeps these entries
    // alive.
    gc()->collect();
    for (uint32_t i = 0; i < 100; ++i) {
        EXPECT_TRUE(pelgc::testing::isLive(*gc(), blocks.get(i))) << "a block only the list refers to, " << i;
        EXPECT_TRUE(pelgc::testing::isLive(*gc(), counted.get(i)));
        EXPECT_EQ(counted.get(i)->count(), 1u) << "the list's reference is counted";
        auto* value = static_cast<pelgc::RCObject*>(atomPointer(values.get(i)));
        EXPECT_TRUE(pelgc::testing::isLive(*gc(), value));
        EXPECT_EQ(value->count(), 1u);
    }
}

// Still an allocated block of the collector.
bool allocated(const void* block) {
    // All the bits of kFreeSlot must be set for a slot to count as free; a partial match still
    // reads as allocated.
    return (pelgc::GC::objectBits(block) & pelgc::ObjectBits::kFreeSlot) != pelgc::ObjectBits::kFreeSlot;
}

TEST_F(ListTraceTest, AListThatGoesFreesItsStorageAtOnceWhileAReleasedOneLeavesItToTheCollector) {
    const AtomWord object = objectAtom();
    const void* goneStorage = nullptr;
    {
        BasicAtomValueList<CountingHeap> gone(gc(), 0);
        gone.add(object);
        gone.add(intAtom(1));
        gone.add(object);
        // Only the address outlives the scope; the check below looks at the slot's bits, not at
        // the entries.
        goneStorage = gone.storage();
    }
    EXPECT_FALSE(allocated(goneStorage)) << "only the list referred to its storage";
    EXPECT_EQ(CountingHeap::liveReferences(), 0) << "the entries' references went with it";

    // A list given up while its owner lives, or its old block after growth, may still be read by
    // whoever held its entries: the collector reclaims those blocks.
    BasicAtomValueList<CountingHeap> released(gc(), 0);
    released.add(object);
    const void* releasedStorage = released.storage();
    released.release();
    EXPECT_TRUE(allocated(releasedStorage));
    EXPECT_EQ(CountingHeap::liveReferences(), 0);
    BasicAtomValueList<CountingHeap> grown(gc(), 0);
    const void* firstStorage = grown.storage();
    // Forty entries outgrow the first block, and the assertion below confirms the move before the
    // old block is examined.
    for (int i = 0; i < 40; ++i) grown.add(intAtom(i));
    ASSERT_NE(grown.storage(), firstStorage);
    EXPECT_TRUE(allocated(firstStorage));

    // Untraced storage goes back whenever its list lets it go.
    const void* numbersStorage = nullptr;
    {
        DataList<double> numbers(gc(), 0);
        numbers.add(1.5);
        numbersStorage = numbers.storage();
    }
    EXPECT_EQ(gc()->findBeginning(numbersStorage), nullptr);
}

}  // namespace
}  // namespace vexcore
