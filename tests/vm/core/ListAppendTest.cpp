#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCObject.h"
#include "tests/platform/gc/CollectorFixture.h"
#include "tests/platform/gc/TestObjects.h"
#include "vm/core/Atom.h"
#include "vm/core/PlacedElements.h"

namespace vexcore {
namespace {

// A vector's list on the real heap: four inline entries, a head that moves, inside an exactly traced
// owner.
struct ListHolder : pelgc::GCObject {
    explicit ListHolder(pelgc::GC* gc) : list(gc, 0, nullptr, this) {}
    bool trace(pelgc::GC* gc, std::size_t) override {
        list.gcTrace(gc);
        return false;
    }

    PlacedValueList list;
};

class ListAppendTest : public pelgc::testing::RootedCollectingFixture {
protected:
    ListHolder* newHolder() {
        auto* holder = new (&gc()) ListHolder(&gc());
        slots_[0] = holder;
        return holder;
    }
    // An object that counts its death in *deaths.
    Atom newObject(int* deaths) { return pointerAtom(new (&gc()) pelgc::testing::Counted(deaths), kObjectTag); }
};

// An append of a value the list alone holds, from each state a list's storage can be in: room in the
// inline entries or in a block, full (the growth), with element 0 moved up the block by removals from
// the front (room after it, or none, where growth closes the gap), and with marking running, the
// holder already black. The list answers its new length, reads the entries in order, and the value
// holds exactly the list's reference; marked, the store turns the holder grey again so that the value
// survives the collection.
TEST_F(ListAppendTest, AnAppendCountsTheValueOnceAndKeepsItAliveFromEveryStorageState) {
    const struct {
        const char* state;
        int filled;
        int removedFromFront;
    } cases[] = {
        {"inline, with room", 2, 0},
        {"inline, full", 4, 0},
        {"a block, with room", 5, 0},
        {"a block, full", 6, 0},
        {"head moved, room after the entries", 5, 2},
        {"head moved, block full", 6, 3},
        {"emptied from the front", 6, 6},
    };
    // Each case's value counts its death apart: the values of cases before die in later collections.
    int deaths[2][std::size(cases)] = {};
    for (const bool marking : {false, true}) {
        for (std::size_t k = 0; k < std::size(cases); ++k) {
            const auto& c = cases[k];
            SCOPED_TRACE(std::string(c.state) + (marking ? ", while marking" : ""));
            ListHolder* holder = newHolder();
            PlacedValueList& list = holder->list;
            std::vector<Atom> expected;
            for (int i = 0; i < c.filled; ++i) {
                list.add(integerAtom(i));
                expected.push_back(integerAtom(i));
            }
            for (int i = 0; i < c.removedFromFront; ++i) list.removeAt(0);
            expected.erase(expected.begin(), expected.begin() + c.removedFromFront);
            if (marking) {
                markToTheEnd();
                ASSERT_EQ(pelgc::GC::objectBits(holder) & pelgc::ObjectBits::kFreeSlot, pelgc::ObjectBits::kMarked);
            }

            const Atom value = newObject(&deaths[marking][k]);
            auto* object = static_cast<pelgc::testing::Counted*>(atomPointer(value));
            EXPECT_EQ(list.add(value), expected.size() + 1);
            expected.push_back(value);
            EXPECT_EQ(object->count(), 1u);
            if (marking) {
                gc().finishIncrementalMark(false, true);
            } else {
                gc().collect();
            }
            EXPECT_EQ(deaths[marking][k], 0);
            ASSERT_EQ(list.length(), expected.size());
            for (uint32_t i = 0; i < list.length(); ++i) EXPECT_EQ(list.get(i), expected[i]) << i;
            EXPECT_EQ(object->count(), 1u);
            EXPECT_EQ(list.removeLast(), value);
            EXPECT_EQ(object->count(), 0u) << "the list's reference was its only one";
            slots_[0] = nullptr;
        }
    }
    // The last value, counted by nothing now, dies in the next reap, while its death counter still
    // exists: every value has then died exactly once.
    gc().reap(false);
    for (const auto& row : deaths) {
        for (const int died : row) EXPECT_EQ(died, 1);
    }
}

}  // namespace
}  // namespace vexcore
