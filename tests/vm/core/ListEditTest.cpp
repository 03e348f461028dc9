/*
 * Makes the same edit on a list and on a std::vector model, then compares the contents. The typed
 * suite runs its tests over four list kinds; a kind supplies the list type, a value made from an
 * int, and what an entry holds when no value was given. Most tests build a fresh list for each
 * combination of position and count, so one failing edit does not disturb the next case. The plain
 * tests at the end cover appending and inserting values on AtomValueList, and searches on two
 * lists of pointers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "tests/vm/core/ListTestSupport.h"
#include "vm/core/AtomValueList.h"
#include "vm/core/DataList.h"
#include "vm/core/GCList.h"
#include "vm/core/UnmanagedPointerList.h"

namespace vexcore {
namespace {

using testing::intAtom;

// The list kinds with the full editing set, each with how a test value and an empty entry look.
struct AtomKind {
    using List = AtomValueList;
    using Value = AtomWord;
    static Value value(int i) { return intAtom(i); }
    // What the list leaves in entries it created without a value: resize leaves the null value,
    // splice and insert without values leave the zero word.
    static constexpr Value kResized = kNullObjectAtom;
    static constexpr Value kZero = 0;
};
// The same for a list that moves its head, as vectors and arrays do.
struct FrontMovingAtomKind : AtomKind {
    using List = BasicAtomValueList<ListHeapAccess, 0, true>;
};
// Both empties are the same 0 for numbers, so these kinds cannot tell resize's fill from splice's;
// the atom kinds, with two separate constants, do that.
struct IntKind {
    using List = DataList<int32_t>;
    using Value = int32_t;
    static Value value(int i) { return i; }
    static constexpr Value kResized = 0;
    static constexpr Value kZero = 0;
};
struct DoubleKind {
    using List = DataList<double>;
    using Value = double;
    // The half is exact in binary, so plain equality works, and a value that passed through an
    // integer on the way would lose it: 7 gives 7.5, not 7.0.
    static Value value(int i) { return i + 0.5; }
    static constexpr Value kResized = 0.0;
    static constexpr Value kZero = 0.0;
};

// The base depends on Kind, so the typed tests have to reach its members through this-> and take
// their types from TypeParam.
template <typename Kind>
class ListEditTest : public testing::ListTest {
protected:
    using List = typename Kind::List;
    using Value = typename Kind::Value;

    // A list and its model holding 100, 101, ... as values.
    void fill(List& list, std::vector<Value>& model, int count) {
        // Appends to both, so the two must match beforehand. A count of 5 gives 100 to 104, which
        // keeps the originals apart from the 7 and the 50 upwards that the tests insert.
        for (int i = 0; i < count; ++i) {
            list.add(Kind::value(100 + i));
            model.push_back(Kind::value(100 + i));
        }
    }
    // Sees the live entries alone, through length() and get(); what a removal leaves past the new
    // length has to be read from the storage itself.
    static std::vector<Value> contents(const List& list) {
        std::vector<Value> values;
        for (uint32_t i = 0; i < list.length(); ++i) values.push_back(list.get(i));
        return values;
    }
    static std::vector<Value> values(int first, int count) {
        std::vector<Value> made;
        for (int i = 0; i < count; ++i) made.push_back(Kind::value(first + i));
        return made;
    }
};

using Kinds = ::testing::Types<AtomKind, FrontMovingAtomKind, IntKind, DoubleKind>;
TYPED_TEST_SUITE(ListEditTest, Kinds);

TYPED_TEST(ListEditTest, InsertAtEveryPositionAndBeyondTheEnd) {
    using Value = typename TypeParam::Value;
    for (int length : {0, 1, 4, 7}) {
        // Runs two past the end: for length 4 the indexes are 0 to 6, and 4, 5 and 6 must all give
        // the same list.
        for (int index = 0; index <= length + 2; ++index) {
            // A count of 0 must leave the list as it was, at an index past the end too.
            for (uint32_t count : {0u, 1u, 3u}) {
                typename TypeParam::List list(this->gc(), 0);
                std::vector<Value> model;
                this->fill(list, model, length);
                list.insert(index, TypeParam::value(7), count);
                // An index beyond the length appends, leaving no gap.
                model.insert(model.begin() + std::min(index, length), count, TypeParam::value(7));
                ASSERT_EQ(this->contents(list), model) << "length " << length << " index " << index << " count " << count;
            }
        }
    }
}

TYPED_TEST(ListEditTest, RemoveAtEveryPositionClosesTheGapAndClearsTheFreedSlot) {
    using Value = typename TypeParam::Value;
    constexpr int kLength = 6;
    for (int index = 0; index < kLength; ++index) {
        typename TypeParam::List list(this->gc(), 0);
        std::vector<Value> model;
        this->fill(list, model, kLength);
        // Compared before the model's erase, after which model[index] would be the next value, or
        // past the end for the last index.
        EXPECT_EQ(list.removeAt(index), model[index]);
        model.erase(model.begin() + index);
        ASSERT_EQ(this->contents(list), model) << "index " << index;
        // The freed slot never keeps a value alive: the one past the new length. Where the entries
        // before the removed one moved up instead (a list with a head), the slot below element 0 is the
        // view's header word, no entry (what the slots outside the live ones count is tested with the
        // element kinds).
        using Storage = std::remove_pointer_t<decltype(list.storage())>;
        // Compiled in just for storages that have a head. A nonzero head means the front part was
        // the one that moved, so the slot check below is skipped for this index.
        if constexpr (requires { Storage::headOf(list.storage()); }) {
            if (Storage::headOf(list.storage()) != 0) continue;
        }
        // Slot 5 held the last entry and is now the first one past the length: removing index 2
        // moves 103, 104 and 105 down to slots 2 to 4.
        const Value freed = list.storage()->entries()[kLength - 1];
        // Taking the last entry off leaves the same empty value as a resize, while a removal that
        // shifts entries down leaves the zero word. The two differ for atoms.
        if (index == kLength - 1) {
            EXPECT_EQ(freed, TypeParam::kResized);
        } else {
            EXPECT_EQ(freed, TypeParam::kZero);
        }
    }
    typename TypeParam::List list(this->gc(), 0);
    std::vector<Value> model;
    this->fill(list, model, 2);
    EXPECT_EQ(list.removeLast(), model[1]);
    EXPECT_EQ(list.removeLast(), model[0]);
    EXPECT_EQ(list.length(), 0u);
}

TYPED_TEST(ListEditTest, RemoveFirstTakesTheFrontOffAQueueAsRemoveAtZeroDoes) {
    using Value = typename TypeParam::Value;
    // Rounds of pushes and shifts, the queue emptied now and then, against removeAt(0) on a second
    // list and a model: the head moves, closes when the queue empties, and growth takes its gap.
    typename TypeParam::List list(this->gc(), 0);
    typename TypeParam::List byIndex(this->gc(), 0);
    std::vector<Value> model;
    // Runs on across the rounds, so no value is pushed twice and an entry out of order cannot pass
    // for another.
    int next = 0;
    for (int round = 0; round < 30; ++round) {
        for (int i = 0; i < round % 5; ++i, ++next) {
            list.add(TypeParam::value(next));
            byIndex.add(TypeParam::value(next));
            model.push_back(TypeParam::value(next));
        }
        // The model's emptiness ends the loop, so neither list is asked for an entry it does not
        // have. Round 3 pushes 3 and takes 1, leaving 2; round 4 pushes 4 and takes 2, leaving 4;
        // round 5 pushes none and takes 3, leaving 1.
        for (int i = 0; i < round % 3 + 1 && !model.empty(); ++i) {
            EXPECT_EQ(list.removeFirst(), model.front()) << "round " << round;
            EXPECT_EQ(byIndex.removeAt(0), model.front()) << "round " << round;
            model.erase(model.begin());
        }
        ASSERT_EQ(this->contents(list), model) << "round " << round;
        ASSERT_EQ(this->contents(byIndex), model) << "round " << round;
        // Equal capacities show that removeFirst() affects later growth just as removeAt(0) does,
        // beyond giving the same values.
        ASSERT_EQ(list.capacity(), byIndex.capacity()) << "round " << round;
    }
}

TYPED_TEST(ListEditTest, SpliceAtEveryPointWithEveryDeleteCount) {
    using Value = typename TypeParam::Value;
    constexpr int kLength = 5;
    for (int at = 0; at <= kLength; ++at) {
        // The bound keeps the deleted range inside the list, as the model's erase needs valid
        // iterators. At 5 just a delete count of 0 is left, which makes the splice an append.
        for (int deleteCount = 0; at + deleteCount <= kLength; ++deleteCount) {
            // With 2 deleted, these counts shrink the list to 3 or 4, keep it at 5, and grow it to
            // 9.
            for (int insertCount : {0, 1, 2, 6}) {
                for (bool withValues : {true, false}) {
                    typename TypeParam::List list(this->gc(), 0);
                    std::vector<Value> model;
                    this->fill(list, model, kLength);
                    const std::vector<Value> inserted = this->values(50, insertCount);
                    // The insert count comes before the delete count. For an insert count of 0 the
                    // vector's data() may itself be null, and both rounds of withValues then ask
                    // for a plain delete.
                    list.splice(at, insertCount, deleteCount, withValues ? inserted.data() : nullptr);
                    model.erase(model.begin() + at, model.begin() + at + deleteCount);
                    if (withValues) {
                        model.insert(model.begin() + at, inserted.begin(), inserted.end());
                    } else {
                        model.insert(model.begin() + at, insertCount, TypeParam::kZero);
                    }
                    ASSERT_EQ(this->contents(list), model)
                        << "at " << at << " delete " << deleteCount << " insert " << insertCount << " values " << withValues;
                }
            }
        }
    }
}

TYPED_TEST(ListEditTest, SpliceFromAnotherListAndFromItself) {
    using Value = typename TypeParam::Value;
    typename TypeParam::List list(this->gc(), 0);
    std::vector<Value> model;
    this->fill(list, model, 5);
    typename TypeParam::List source(this->gc(), 0);
    std::vector<Value> sourceModel;
    this->fill(source, sourceModel, 4);

    // At 1, insert 3, delete 2, reading the source from 1: 101 and 102 go and the source's 101,
    // 102, 103 come in, giving 100, 101, 102, 103, 103, 104.
    list.spliceFromList(1, 3, 2, source, 1);
    model.erase(model.begin() + 1, model.begin() + 3);
    model.insert(model.begin() + 1, sourceModel.begin() + 1, sourceModel.begin() + 4);
    ASSERT_EQ(this->contents(list), model);

    // From itself: the values are the ones before the edit, even though the edit moves them.
    const std::vector<Value> before = model;
    // Reads entries 2 to 5 (102, 103, 103, 104) and puts them in front while 100 is deleted, so
    // the length goes from 6 to 9. The model needs the copy taken before, since its own erase
    // shifts those entries.
    list.spliceFromList(0, 4, 1, list, 2);
    model.erase(model.begin(), model.begin() + 1);
    model.insert(model.begin(), before.begin() + 2, before.begin() + 6);
    EXPECT_EQ(this->contents(list), model);
}

TYPED_TEST(ListEditTest, ReverseInPlace) {
    using Value = typename TypeParam::Value;
    // Lengths 0 and 1 have nothing to swap, 2 is a single swap, and 5 has a middle entry that
    // stays in place.
    for (int length : {0, 1, 2, 5}) {
        typename TypeParam::List list(this->gc(), 0);
        std::vector<Value> model;
        this->fill(list, model, length);
        list.reverse();
        std::reverse(model.begin(), model.end());
        EXPECT_EQ(this->contents(list), model) << length;
    }
}

TYPED_TEST(ListEditTest, ResizeUpYieldsEmptyEntriesEvenWhereValuesWereCut) {
    typename TypeParam::List list(this->gc(), 0);
    std::vector<typename TypeParam::Value> model;
    this->fill(list, model, 6);
    // Cuts 102 to 105 out of positions 2 to 5. Growing to 9 takes those positions back and adds 6
    // to 8, so a value left behind by the cut would show in the loop below.
    list.resize(2);
    list.resize(9);
    ASSERT_EQ(list.length(), 9u);
    EXPECT_EQ(list.get(1), model[1]);
    for (uint32_t i = 2; i < 9; ++i) EXPECT_EQ(list.get(i), TypeParam::kResized) << i;
    list.resize(9);
    EXPECT_EQ(list.length(), 9u);
}

class AtomValueListTest : public testing::ListTest {};

TEST_F(AtomValueListTest, AddAllAppendsAnotherListOrItself) {
    AtomValueList list(gc(), 0);
    AtomValueList other(gc(), 0);
    for (int i = 0; i < 3; ++i) {
        list.add(intAtom(i));
        other.add(intAtom(10 + i));
    }
    list.addAll(other);
    // The source grows while it is being appended: the six entries present at the call must be
    // added once, making twelve.
    list.addAll(list);
    const std::vector<AtomWord> expected = {intAtom(0),  intAtom(1),  intAtom(2), intAtom(10), intAtom(11), intAtom(12),
                                            intAtom(0),  intAtom(1),  intAtom(2), intAtom(10), intAtom(11), intAtom(12)};
    ASSERT_EQ(list.length(), expected.size());
    for (uint32_t i = 0; i < list.length(); ++i) EXPECT_EQ(list.get(i), expected[i]);
}

TEST_F(AtomValueListTest, InsertValuesWithoutValuesLeavesEmptyEntries) {
    AtomValueList list(gc(), 0);
    list.add(intAtom(1));
    list.add(intAtom(2));
    const AtomWord values[] = {intAtom(8), intAtom(9)};
    // Gives 1, 8, 9, 2. The next call puts a zero word in front, and index 99 lies past the end,
    // so its single value, 8, is appended.
    list.insertValues(1, values, 2);
    list.insertValues(0, nullptr, 1);
    list.insertValues(99, values, 1);
    const std::vector<AtomWord> expected = {0, intAtom(1), intAtom(8), intAtom(9), intAtom(2), intAtom(8)};
    ASSERT_EQ(list.length(), expected.size());
    for (uint32_t i = 0; i < list.length(); ++i) EXPECT_EQ(list.get(i), expected[i]);
}

class PointerListTest : public testing::ListTest {};

TEST_F(PointerListTest, InsertAndRemoveAtEveryPositionOfACollectedPointerList) {
    std::vector<void*> blocks;
    for (int i = 0; i < 6; ++i) blocks.push_back(block());
    void* extra = block();
    // Includes the index equal to the length, where the insert is an append.
    for (uint32_t index = 0; index <= blocks.size(); ++index) {
        GCList<void> list(gc(), 0);
        for (void* b : blocks) list.add(b);
        list.insert(index, extra);
        EXPECT_EQ(list.indexOf(extra), index);
        EXPECT_EQ(list.removeAt(index), extra);
        ASSERT_EQ(list.length(), blocks.size());
        for (uint32_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(list.get(i), blocks[i]);
    }
}

TEST_F(PointerListTest, SearchesFindFirstAndLastOrAnswerNotFound) {
    void* a = block();
    void* b = block();
    GCList<void> list(gc(), 0);
    for (void* p : std::vector<void*>{a, b, nullptr, a, b}) list.add(p);
    EXPECT_EQ(list.indexOf(b), 1u);
    EXPECT_EQ(list.lastIndexOf(b), 4u);
    // Null is searched for like any other pointer and found at its entry; the raw list below holds
    // no null and answers not found.
    EXPECT_EQ(list.indexOf(nullptr), 2u);
    EXPECT_EQ(list.indexOf(block()), 0xFFFFFFFFu);
    // The not-found answer 0xFFFFFFFF is -1 when read as a signed 32-bit number.
    EXPECT_EQ(static_cast<int32_t>(list.lastIndexOf(block())), -1);

    int x = 0;
    int y = 0;
    UnmanagedPointerList<int*> raw(nullptr);
    raw.add(&x);
    // Makes the list &y, &y, &x, which puts &x at 2; one removal at each end then leaves a single
    // &y.
    raw.insert(0, &y, 2);
    EXPECT_EQ(raw.indexOf(&x), 2u);
    EXPECT_EQ(raw.indexOf(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(raw.removeAt(0), &y);
    EXPECT_EQ(raw.removeLast(), &x);
    EXPECT_EQ(raw.length(), 1u);
}

}  // namespace
}  // namespace vexcore
