#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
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

// A list of values that moves its head, as a vector's or an array's does; its storage pointer is its
// view of the block, read by offsets.
using FrontMovingList = BasicAtomValueList<CountingHeap, 0, true>;
using ListStorage = std::remove_pointer_t<decltype(std::declval<FrontMovingList&>().storage())>;
uint32_t headOf(const FrontMovingList& list) { return ListStorage::headOf(list.storage()); }
ListStorage* blockOf(const FrontMovingList& list) { return ListStorage::blockOf(list.storage()); }

// A removal at the front moves the head, not the entries (a queue's shift), and what follows the
// gap below the head keeps the counts exact: after shifts of a list of objects, each edit leaves
// the model's values, one count per entry, and no counted value outside the live slots.
TEST_F(ListElementKindsTest, EditsAfterShiftsKeepCountsExactAndNothingCountedOutsideTheLiveSlots) {
    using List = FrontMovingList;
    struct Edit {
        const char* name;
        void (*apply)(List&, std::vector<AtomWord>&, AtomWord fresh);
    };
    const Edit edits[] = {
        {"push", [](List& list, auto& model, AtomWord fresh) {
             list.add(fresh);
             model.push_back(fresh);
         }},
        {"push past the capacity",
         [](List& list, auto& model, AtomWord fresh) {
             while (list.length() < list.capacity()) {
                 list.add(intAtom(list.length()));
                 model.push_back(intAtom(model.size()));
             }
             list.add(fresh);
             model.push_back(fresh);
         }},
        {"unshift", [](List& list, auto& model, AtomWord fresh) {
             list.insert(0, fresh, 2);
             model.insert(model.begin(), 2, fresh);
         }},
        {"unshift more than the gap",
         [](List& list, auto& model, AtomWord fresh) {
             const AtomWord values[] = {fresh, fresh, fresh, fresh, fresh, fresh, fresh, fresh, fresh, fresh};
             list.insertValues(0, values, 10);
             model.insert(model.begin(), 10, fresh);
         }},
        {"splice near the front",
         [](List& list, auto& model, AtomWord fresh) {
             const AtomWord values[] = {fresh, fresh, fresh};
             list.splice(1, 3, 1, values);
             model.erase(model.begin() + 1);
             model.insert(model.begin() + 1, 3, fresh);
         }},
        {"splice out the front", [](List& list, auto& model, AtomWord) {
             list.splice(0, 0, 2, nullptr);
             model.erase(model.begin(), model.begin() + 2);
         }},
        {"remove near the front", [](List& list, auto& model, AtomWord) {
             (void)list.removeAt(1);
             model.erase(model.begin() + 1);
         }},
        {"shorten", [](List& list, auto& model, AtomWord) {
             list.resize(1);
             model.resize(1);
         }},
        {"lengthen", [](List& list, auto& model, AtomWord) {
             list.resize(list.length() + 3);
             model.resize(model.size() + 3, kNullObjectAtom);
         }},
        {"reverse", [](List& list, auto& model, AtomWord) {
             list.reverse();
             std::reverse(model.begin(), model.end());
         }},
        {"reserve", [](List& list, auto&, AtomWord) { list.reserveExact(40); }},
        {"clear", [](List& list, auto& model, AtomWord) {
             list.clear();
             model.clear();
         }},
        {"shift to empty", [](List& list, auto& model, AtomWord) {
             while (list.length() != 0) (void)list.removeAt(0);
             model.clear();
         }},
    };
    for (const Edit& edit : edits) {
        for (const uint32_t capacity : {0u, 24u}) {
            CountingHeap::reset();
            List list(gc(), capacity);
            std::vector<AtomWord> model;
            for (int i = 0; i < 8; ++i) {
                model.push_back(objectAtom());
                list.add(model.back());
            }
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(list.removeAt(0), model.front()) << edit.name;
                model.erase(model.begin());
            }
            EXPECT_EQ(headOf(list), 3u) << edit.name << ": a shift moves the head";
            edit.apply(list, model, objectAtom());

            const std::string where = std::string(edit.name) + ", capacity " + std::to_string(capacity);
            ASSERT_EQ(list.length(), model.size()) << where;
            int counted = 0;
            for (uint32_t i = 0; i < list.length(); ++i) {
                EXPECT_EQ(list.get(i), model[i]) << where << ", entry " << i;
                counted += isCountedAtom(model[i]) ? 1 : 0;
            }
            EXPECT_EQ(CountingHeap::liveReferences(), counted) << where;
            const auto* block = blockOf(list);
            const uint32_t head = headOf(list);
            EXPECT_EQ(block->head, head) << where << ": the block records the head";
            for (uint32_t slot = 0; slot < block->slotCount(); ++slot) {
                if (slot >= head && slot < head + list.length()) continue;
                // The view's header word, below element 0, holds the guard and the head.
                if (slot + 1 == head) {
                    uint32_t word[2];
                    std::memcpy(word, &block->slots()[slot], sizeof word);
                    EXPECT_EQ(word[0], list.length() ^ listCookie()) << where;
                    EXPECT_EQ(word[1], head) << where;
                    continue;
                }
                EXPECT_FALSE(isCountedAtom(block->slots()[slot])) << where << ", slot " << slot;
            }
            list.release();
            EXPECT_EQ(CountingHeap::liveReferences(), 0) << where;
        }
    }
}

// The collector marks exactly the live entries of a block with a head, slice by slice.
TEST_F(ListElementKindsTest, TheBlockTracesOnlyTheEntriesFromTheHeadOn) {
    FrontMovingList list(gc(), 0);
    std::vector<AtomWord> values;
    for (int i = 0; i < 600; ++i) {
        values.push_back(objectAtom());
        list.add(values.back());
    }
    // Past the block's first page: the view lies on another page than the block's start.
    for (int i = 0; i < 520; ++i) (void)list.removeAt(0);
    CountingHeap::traced.clear();
    size_t cursor = 0;
    while (blockOf(list)->trace(gc(), cursor)) ++cursor;
    EXPECT_EQ(cursor, 2u) << "slices count from the block's first slot";
    ASSERT_EQ(CountingHeap::traced.size(), 80u);
    for (size_t i = 0; i < 80; ++i) EXPECT_EQ(CountingHeap::traced[i], atomHeapPointer(values[520 + i]));
    list.release();
}

// Pushes and shifts of a queue keep its block once it has growth's room (one growth at most): the
// gap below the head is closed in place.
TEST_F(ListElementKindsTest, AQueueOfSteadyLengthKeepsItsBlock) {
    FrontMovingList list(gc(), 0);
    int next = 0;
    const auto shiftAndPush = [&list, &next](int times) {
        for (int i = 0; i < times; ++i, ++next) {
            EXPECT_EQ(list.removeAt(0), intAtom(next - 100));
            list.add(intAtom(next));
        }
    };
    for (; next < 100; ++next) list.add(intAtom(next));
    shiftAndPush(100);
    const void* block = blockOf(list);
    CountingHeap::reset();
    shiftAndPush(10000);
    EXPECT_EQ(blockOf(list), block);
    EXPECT_TRUE(CountingHeap::publishedInto.empty()) << "no new block";
    EXPECT_LT(CountingHeap::moves, 10000 / 10) << "the entries move once per gap closed, not per shift";
}

// A list made without moving its head (one that a root or an object scanned word by word may hold)
// keeps element 0 at its block's first slot, where a word pointing at the block's start finds it.
TEST_F(ListElementKindsTest, AListThatKeepsItsHeadMovesTheEntriesOnAShift) {
    BasicAtomValueList<CountingHeap> list(gc(), 0);
    for (int i = 0; i < 8; ++i) list.add(intAtom(i));
    const void* block = list.storage();
    (void)list.removeAt(0);
    EXPECT_EQ(list.storage(), block);
    EXPECT_EQ(list.storage()->head, 0u);
    EXPECT_EQ(list.get(0), intAtom(1));
    EXPECT_EQ(CountingHeap::moves, 1);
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
        // The sixth add asks for 6 + 6 / 2 = 9 entries: 40 bytes with the guard.
        EXPECT_EQ(heap().externalBytes(), before + 40) << "growth frees the old block at once";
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
