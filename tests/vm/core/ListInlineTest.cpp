/*
 * Exercises lists whose first few entries live inside the object that owns the list, and their
 * move to an allocated block once they outgrow it. Owned builds such a list inside a collected
 * block, and CountingHeap records the stores, reference counts and traced pointers that the tests
 * compare. Those records are static and shared, so a test clears them between steps when it wants
 * to see one step alone. The last test watches the heap's external memory figure instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <type_traits>

#include "platform/gc/GC.h"
#include "tests/vm/core/ListTestSupport.h"
#include "vm/core/AtomValueList.h"
#include "vm/core/DataList.h"
#include "vm/core/ListCookie.h"

namespace vexcore {
namespace {

using testing::CountingHeap;
using testing::intAtom;
using ListInlineTest = testing::ListTest;

using InlineValues = BasicAtomValueList<CountingHeap, 4>;

// A list made inside a collected block, as a vector's list lives inside the vector.
template <typename List>
struct Owned {
    // The block is zeroed and flagged as containing pointers before the list is constructed in
    // place, and the list is told its owner so that stores into inline entries can name it as
    // their container.
    Owned(pelgc::GC* gc, uint32_t capacity)
        : owner(gc->alloc(sizeof(List), pelgc::GC::kZero | pelgc::GC::kContainsPointers)),
          list(*::new (owner) List(gc, capacity, nullptr, owner)) {}
    // Placement new needs an explicit destructor call; the owner block is not freed here.
    ~Owned() { list.~List(); }

    [[nodiscard]] bool storageInsideOwner() const {
        const auto* storage = reinterpret_cast<const char*>(list.storage());
        return storage > static_cast<const char*>(owner) && storage < static_cast<const char*>(owner) + sizeof(List);
    }

    // Declared before list because members are initialised in declaration order and the list is
    // constructed at this address.
    void* owner;
    List& list;
};

TEST_F(ListInlineTest, ASmallValueListKeepsItsEntriesInItsOwnerUntilItGrows) {
    Owned<InlineValues> owned(gc(), 0);
    InlineValues& list = owned.list;
    ASSERT_TRUE(list.isInline());
    EXPECT_TRUE(owned.storageInsideOwner());
    EXPECT_EQ(list.capacity(), 4u);

    // Stores into the inline entries name the owner as their container, and count their values.
    const AtomWord a = objectAtom();
    const AtomWord b = objectAtom();
    list.add(a);
    list.add(intAtom(7));
    list.insert(0, b);
    list.add(a);
    // Three adds and one insert give four stores; the entries that the insert shifts up are moved
    // without a new barriered store.
    ASSERT_EQ(CountingHeap::barrieredStores.size(), 4u);
    for (const auto& store : CountingHeap::barrieredStores) EXPECT_EQ(store.container, owned.owner);
    EXPECT_EQ(CountingHeap::counts[atomPointer(a)], 2);
    EXPECT_TRUE(list.isInline()) << "four entries fit";
    EXPECT_EQ(list.storage()->lengthGuard, 4u ^ listCookie());

    // The fifth moves the entries to an allocated block, which is published into the header once
    // and is then the container; the references move with their counts.
    CountingHeap::barrieredStores.clear();
    list.add(b);
    EXPECT_FALSE(list.isInline());
    EXPECT_FALSE(owned.storageInsideOwner());
    EXPECT_EQ(gc()->findBeginning(list.storage(), false), list.storage()) << "a collected block of its own";
    EXPECT_EQ(list.capacity(), 7u) << "growth to 5 asks for 5 + 5 / 2";
    ASSERT_EQ(CountingHeap::publishedInto.size(), 1u);
    // Only the new b is stored through the barrier; the four older entries move as they are, so
    // the counts come to 2 for a and, with this store, 2 for b.
    ASSERT_EQ(CountingHeap::barrieredStores.size(), 1u);
    EXPECT_EQ(CountingHeap::barrieredStores[0].container, list.storage());
    const AtomWord expected[] = {b, a, intAtom(7), a, b};
    ASSERT_EQ(list.length(), 5u);
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(list.get(i), expected[i]) << i;
    EXPECT_EQ(CountingHeap::counts[atomPointer(a)], 2);
    EXPECT_EQ(CountingHeap::counts[atomPointer(b)], 2);
}

TEST_F(ListInlineTest, EditsInsideTheInlineEntriesKeepCountsAndReadAsTheAllocatedKindDoes) {
    Owned<InlineValues> owned(gc(), 0);
    InlineValues& list = owned.list;
    const AtomWord a = objectAtom();
    const AtomWord b = objectAtom();
    for (const AtomWord value : {a, b, intAtom(3)}) list.add(value);
    EXPECT_EQ(list.removeAt(0), a);
    EXPECT_EQ(CountingHeap::counts[atomPointer(a)], 0) << "the removed entry's reference is released";
    list.reverse();
    EXPECT_EQ(list.get(0), intAtom(3));
    EXPECT_EQ(list.get(1), b);
    list.resize(4);
    EXPECT_EQ(list.get(3), kNullObjectAtom) << "a new entry reads as the kind's empty value";
    // Deletes one entry at index 1 and inserts none: 3, b, null, null becomes 3, null, null, and
    // b's count drops to 0.
    list.splice(1, 0, 1, nullptr);
    EXPECT_EQ(CountingHeap::counts[atomPointer(b)], 0);
    EXPECT_EQ(list.length(), 3u);
    EXPECT_TRUE(list.isInline());
    list.reserveExact(4);
    EXPECT_TRUE(list.isInline()) << "the inline storage is exactly the minimum";
    // Puts a counted value back so that the release has a reference to drop.
    list.set(0, a);
    list.release();
    EXPECT_EQ(CountingHeap::liveReferences(), 0) << "releasing the list releases its inline entries";
}

TEST_F(ListInlineTest, AQueueShiftedInsideAndBeyondTheInlineEntriesKeepsItsOrderAndCounts) {
    // The list of a vector of values: inline entries, then an allocated block whose head moves.
    using Queue = BasicAtomValueList<CountingHeap, 4, true>;
    Owned<Queue> owned(gc(), 0);
    Queue& list = owned.list;
    const AtomWord a = objectAtom();
    const AtomWord b = objectAtom();
    for (const AtomWord value : {a, b, intAtom(3)}) list.add(value);
    EXPECT_EQ(list.removeFirst(), a);
    EXPECT_EQ(CountingHeap::counts[atomPointer(a)], 0) << "the shifted entry's reference is released";
    EXPECT_TRUE(list.isInline());
    EXPECT_EQ(list.get(0), b) << "inline entries move down";
    // With b and 3 left, the third of these four adds is the fifth entry and moves the list out of
    // its owner.
    for (const AtomWord value : {a, a, intAtom(4), b}) list.add(value);
    ASSERT_FALSE(list.isInline());
    const AtomWord expected[] = {b, intAtom(3), a, a, intAtom(4), b};
    // Values come back in insertion order, across entries that began inline and entries added
    // after the move.
    for (const AtomWord value : expected) EXPECT_EQ(list.removeFirst(), value);
    EXPECT_EQ(list.length(), 0u);
    EXPECT_EQ(CountingHeap::liveReferences(), 0) << "every shifted reference is released";
    using Storage = std::remove_pointer_t<decltype(list.storage())>;
    EXPECT_EQ(Storage::headOf(list.storage()), 0u) << "an emptied queue starts again from its block's first slot";
    list.add(a);
    EXPECT_EQ(list.get(0), a);
    list.release();
}

TEST_F(ListInlineTest, TheOwnersTraceMarksTheInlineEntriesThenTheAllocatedBlock) {
    Owned<InlineValues> owned(gc(), 0);
    InlineValues& list = owned.list;
    void* object = counted();
    list.add(pointerAtom(object, kObjectTag));
    list.add(intAtom(1));
    CountingHeap::traced.clear();
    // Called directly, outside a collection, so the heap twin records what is reported without
    // marking it; the integer holds no pointer and is not reported.
    list.gcTrace(gc());
    EXPECT_EQ(CountingHeap::traced, std::vector<const void*>{object}) << "the entries, not a block";

    // Three more make five entries, one too many for the inline space, so the header now reports
    // just the block.
    for (int i = 0; i < 3; ++i) list.add(intAtom(i));
    CountingHeap::traced.clear();
    list.gcTrace(gc());
    EXPECT_EQ(CountingHeap::traced, std::vector<const void*>{list.storage()});
}

TEST_F(ListInlineTest, ALargerFirstCapacityIsAllocatedAndTheInlineStorageStaysUnused) {
    Owned<InlineValues> owned(gc(), 9);
    EXPECT_FALSE(owned.list.isInline());
    EXPECT_EQ(owned.list.capacity(), 9u) << "the block header and nine entries fill a class of 88 bytes";
}

TEST_F(ListInlineTest, InlineNumbersAreNotChargedAsExternalMemory) {
    const size_t before = heap().externalBytes();
    {
        Owned<DataList<double, 4>> owned(gc(), 0);
        DataList<double, 4>& list = owned.list;
        for (int i = 0; i < 4; ++i) list.add(i + 0.5);
        EXPECT_TRUE(list.isInline());
        EXPECT_EQ(heap().externalBytes(), before);
        list.add(4.5);
        EXPECT_FALSE(list.isInline());
        // The charge is the allocator's size for the whole block, not the bytes of the five
        // numbers.
        EXPECT_EQ(heap().externalBytes(), before + pelgc::FixedMalloc::instance()->size(list.storage()));
        for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(list.get(i), i + 0.5);
    }
    EXPECT_EQ(heap().externalBytes(), before) << "the destructor credits the block back";
}

}  // namespace
}  // namespace vexcore
