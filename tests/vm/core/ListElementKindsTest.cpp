#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/gc/GCHeap.h"
#include "tests/vm/core/ListTestSupport.h"
#include "vm/core/AtomValueList.h"
#include "vm/core/DataList.h"
#include "vm/core/GCList.h"
#include "vm/core/RCList.h"
#include "vm/core/UnmanagedPointerList.h"

namespace vexcore {
namespace {

using testing::CountingHeap;
using testing::Counted;
using testing::intAtom;
using ListElementKindsTest = testing::ListTest;

TEST_F(ListElementKindsTest, CollectedPointersAreStoredThroughTheBarrierWithTheStorageAsContainer) {
    GCList<void, CountingHeap> list(gc(), 0);
    // The constructor's storage is stored plainly: the header's owner is under construction.
    EXPECT_TRUE(CountingHeap::publishedInto.empty());
    void* a = block();
    void* b = block();
    list.add(a);
    list.insert(0, b, 2);
    list.set(2, b);
    ASSERT_EQ(CountingHeap::barrieredStores.size(), 4u);
    for (const auto& store : CountingHeap::barrieredStores) EXPECT_EQ(store.container, list.storage());
    EXPECT_EQ(CountingHeap::barrieredStores[3].slot, &list.storage()->entries()[2]);
    // Moving the entries up for the insert is one move for the whole block.
    EXPECT_EQ(CountingHeap::moves, 1);
    // Growth publishes the new block into the header through the barrier.
    for (int i = 0; i < 3; ++i) list.add(a);
    ASSERT_EQ(CountingHeap::publishedInto.size(), 1u);
    EXPECT_EQ(CountingHeap::publishedInto[0], static_cast<const void*>(&list)) << "the storage is published into the header";
}

TEST_F(ListElementKindsTest, CountedPointersAreCountedOncePerEntryAndReleasedWhenDropped) {
    Counted* a = counted();
    Counted* b = counted();
    Counted* initial[] = {a, nullptr, b, a};
    RCList<Counted, CountingHeap> list(gc(), 4, initial);
    EXPECT_EQ(list.length(), 4u);
    EXPECT_EQ(CountingHeap::counts[a], 2);
    EXPECT_EQ(CountingHeap::counts[b], 1);
    EXPECT_EQ(CountingHeap::counts.count(nullptr), 0u) << "null is never counted";

    list.add(b);
    list.insert(1, a, 2);
    EXPECT_EQ(CountingHeap::counts[a], 4);
    EXPECT_EQ(list.indexOf(b), 4u);
    EXPECT_EQ(list.removeAt(4), b);
    EXPECT_EQ(CountingHeap::counts[b], 1) << "the removed entry's reference is released";
    list.set(0, b);
    EXPECT_EQ(CountingHeap::counts[a], 3) << "an overwritten referent is released";
    EXPECT_EQ(CountingHeap::counts[b], 2);
    list.clear();
    EXPECT_EQ(CountingHeap::liveReferences(), 0);

    list.add(a);
    list.release();
    EXPECT_EQ(CountingHeap::liveReferences(), 0);
}

TEST_F(ListElementKindsTest, ScriptValuesAreCountedByKindAndReleasedByEveryRemoval) {
    const AtomWord object = objectAtom();
    const AtomWord string = pointerAtom(counted(), kStringTag);
    const AtomWord number = pointerAtom(block(), kDoubleTag);
    const AtomWord initial[] = {object, intAtom(3), string};
    BasicAtomValueList<CountingHeap> list(gc(), 3, initial);
    EXPECT_EQ(CountingHeap::counts[atomHeapPointer(object)], 1);
    EXPECT_EQ(CountingHeap::counts[atomHeapPointer(string)], 1);

    list.add(number);
    list.add(object);
    EXPECT_EQ(CountingHeap::liveReferences(), 3) << "boxed doubles and integers are not counted";

    // Splice releases the values it deletes, whether overwritten or dropped.
    const AtomWord replacement[] = {intAtom(9)};
    list.splice(0, 1, 3, replacement);
    EXPECT_EQ(CountingHeap::counts[atomHeapPointer(string)], 0);
    EXPECT_EQ(CountingHeap::counts[atomHeapPointer(object)], 1);
    ASSERT_EQ(list.length(), 3u);
    EXPECT_EQ(list.get(0), intAtom(9));
    EXPECT_EQ(list.get(1), number);

    // Cut values are released and leave the null value behind.
    list.resize(1);
    EXPECT_EQ(CountingHeap::liveReferences(), 0);
    EXPECT_EQ(list.storage()->entries()[2], kNullObjectAtom);

    list.add(object);
    list.release();
    EXPECT_EQ(CountingHeap::liveReferences(), 0);
}

// An append stores into the entry at the length as into a new slot, releasing nothing there: every
// operation that shortens a list must leave no counted value at or beyond its new length. Each
// shortening of a list of five objects, grown from the smallest block and reserved ahead.
TEST_F(ListElementKindsTest, EveryShorteningLeavesNoCountedValueBeyondTheLengthForTheNextAppend) {
    using Shorten = void (*)(BasicAtomValueList<CountingHeap>&);
    const std::pair<const char*, Shorten> shortenings[] = {
        {"removeAt the first", [](auto& list) { (void)list.removeAt(0); }},
        {"removeAt a middle one", [](auto& list) { (void)list.removeAt(2); }},
        {"removeAt the last", [](auto& list) { (void)list.removeLast(); }},
        {"resize", [](auto& list) { list.resize(2); }},
        {"splice", [](auto& list) { list.splice(1, 0, 3, nullptr); }},
        {"reserveExact", [](auto& list) { list.reserveExact(3); }},
        {"clear", [](auto& list) { list.clear(); }},
    };
    for (const auto& [name, shorten] : shortenings) {
        for (const uint32_t capacity : {0u, 8u}) {
            CountingHeap::reset();
            BasicAtomValueList<CountingHeap> list(gc(), capacity);
            for (int i = 0; i < 5; ++i) list.add(objectAtom());
            shorten(list);
            const uint32_t length = list.length();
            EXPECT_EQ(CountingHeap::liveReferences(), static_cast<int>(length)) << name;
            for (uint32_t i = length; i < list.capacity(); ++i) {
                EXPECT_FALSE(isCountedAtom(list.storage()->entries()[i])) << name << ", entry " << i;
            }
            // The appends into the freed entries count only what they store.
            while (list.length() < 5) list.add(objectAtom());
            EXPECT_EQ(CountingHeap::liveReferences(), 5) << name;
            list.release();
            EXPECT_EQ(CountingHeap::liveReferences(), 0) << name;
        }
    }
}

TEST_F(ListElementKindsTest, AnEqualCountSpliceMovesNothing) {
    BasicAtomValueList<CountingHeap> list(gc(), 0);
    for (int i = 0; i < 6; ++i) list.add(intAtom(i));
    const AtomWord values[] = {intAtom(20), intAtom(21)};
    list.splice(2, 2, 2, values);
    EXPECT_EQ(CountingHeap::moves, 0);
    EXPECT_EQ(list.get(3), intAtom(21));
    EXPECT_EQ(list.get(4), intAtom(4));
}

TEST_F(ListElementKindsTest, DataStorageIsChargedToTheNamedCollectorAsExternalMemory) {
    const size_t before = heap().externalBytes();
    {
        DataList<int32_t> list(gc(), 0);
        EXPECT_EQ(heap().externalBytes(), before + 24);
        for (int i = 0; i < 6; ++i) list.add(i);
        // The sixth add asks for 6 + 6 / 4 = 7 entries: 32 bytes with the guard.
        EXPECT_EQ(heap().externalBytes(), before + 32) << "growth frees the old block at once";
        list.reserveExact(100);
        EXPECT_EQ(heap().externalBytes(), before + pelgc::FixedMalloc::instance()->size(list.storage()));
    }
    EXPECT_EQ(heap().externalBytes(), before) << "the destructor credits everything back";

    DataList<double> uncharged(nullptr, 600);
    EXPECT_EQ(heap().externalBytes(), before) << "a list without a collector charges nothing";
}

TEST_F(ListElementKindsTest, ClearingAnUnmanagedPointerListReturnsLargerStorage) {
    const size_t before = heap().externalBytes();
    int values[8] = {};
    UnmanagedPointerList<int*> small(gc(), 4);
    small.add(&values[0]);
    const auto* kept = small.storage();
    small.clear();
    EXPECT_EQ(small.storage(), kept);
    EXPECT_EQ(small.length(), 0u);

    UnmanagedPointerList<int*> large(gc(), 5);
    for (int& value : values) large.add(&value);
    large.clear();
    EXPECT_EQ(pelgc::FixedMalloc::instance()->size(large.storage()), 40u);
    EXPECT_EQ(heap().externalBytes(), before + 40 + 40);
}

}  // namespace
}  // namespace vexcore
