#include "vm/core/AtomMember.h"

#include <gtest/gtest.h>


#include "platform/gc/GC.h"
#include "platform/gc/GCObject.h"
#include "tests/platform/gc/CollectorFixture.h"
#include "tests/platform/gc/TestObjects.h"

namespace vexcore {
namespace {

namespace ObjectBits = pelgc::ObjectBits;
using pelgc::testing::Node;

// An exactly traced object with one atom field.
struct AtomHolder : pelgc::GCObject {
    bool trace(pelgc::GC* gc, std::size_t) override {
        value.trace(gc);
        return false;
    }

    AtomMember value;
};

class AtomMemberTest : public pelgc::testing::RootedCollectingFixture {
protected:
    AtomHolder* newHolder(int slot) {
        auto* holder = new (&gc()) AtomHolder();
        slots_[slot] = holder;
        return holder;
    }
    // A holder rooted in the given slot, black once marking has run to its end (the collection is left
    // unfinished).
    AtomHolder* blackHolder(int slot) {
        AtomHolder* holder = newHolder(slot);
        markToTheEnd();
        EXPECT_EQ(pelgc::GC::objectBits(holder) & ObjectBits::kFreeSlot, ObjectBits::kMarked);
        return holder;
    }
    [[nodiscard]] static uint8_t colour(const void* object) {
        return pelgc::GC::objectBits(object) & ObjectBits::kFreeSlot;
    }

    int deaths = 0;
};

// Each kind of atom that carries a pointer, stored into a black holder while the collector marks, its
// target new and held by nothing else: the store turns the holder grey again, so the target survives.
TEST_F(AtomMemberTest, AnAtomWrittenDuringMarkingKeepsItsTargetAlive) {
    // A boxed double's cell is a plain collected object; the other kinds are counted.
    const struct {
        const char* kind;
        Atom tag;
    } cases[] = {
        {"object", kObjectTag},
        {"string", kStringTag},
        {"namespace", kNamespaceTag},
        {"boxed double", kDoubleTag},
    };
    int slot = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        AtomHolder* holder = blackHolder(slot++);
        pelgc::GCObject* target = c.tag == kDoubleTag ? static_cast<pelgc::GCObject*>(new (&gc()) Node(&deaths))
                                                      : new (&gc()) pelgc::testing::Counted(&deaths);
        holder->value.set(&gc(), pointerAtom(target, c.tag));
        EXPECT_EQ(colour(holder), ObjectBits::kQueued);
        gc().finishIncrementalMark(false, true);
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(atomTag(holder->value.get()), c.tag);
    }
}

// Values without a pointer need no barrier: the black holder stays black.
TEST_F(AtomMemberTest, AnImmediateWrittenDuringMarkingLeavesTheHolderBlack) {
    AtomHolder* holder = blackHolder(0);
    for (Atom immediate : {kUndefinedAtom, kTrueAtom, integerAtom(-7), kNullStringAtom, kNoAtom}) {
        holder->value.set(&gc(), immediate);
        EXPECT_EQ(holder->value.get(), immediate);
        EXPECT_EQ(colour(holder), ObjectBits::kMarked) << immediate;
    }
    gc().finishIncrementalMark(false, true);
}

// Objects, strings and namespaces hold a counted reference while stored; boxed doubles do not. The
// reference goes when the field is overwritten, cleared or destroyed with its object, and storing the
// value the field already holds keeps it.
TEST_F(AtomMemberTest, CountsObjectsStringsAndNamespacesOnly) {
    const struct {
        const char* kind;
        Atom tag;
        uint32_t count;
    } cases[] = {
        {"object", kObjectTag, 1},
        {"string", kStringTag, 1},
        {"namespace", kNamespaceTag, 1},
        {"boxed double", kDoubleTag, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto* target = new (&gc()) pelgc::testing::Counted(&deaths);
        slots_[1] = target;
        const Atom atom = pointerAtom(target, c.tag);
        AtomHolder* holder = newHolder(0);

        holder->value.set(&gc(), atom);
        EXPECT_EQ(target->count(), c.count);
        holder->value.set(&gc(), atom);
        EXPECT_EQ(target->count(), c.count) << "storing the same value again";
        holder->value.set(&gc(), integerAtom(3));
        EXPECT_EQ(target->count(), 0u) << "overwritten";

        holder->value.set(&gc(), atom);
        holder->value.clear();
        EXPECT_EQ(target->count(), 0u) << "cleared";
        EXPECT_EQ(holder->value.get(), kNoAtom);

        holder->value.set(&gc(), atom);
        slots_[0] = nullptr;
        delete holder;
        EXPECT_EQ(target->count(), 0u) << "destroyed with its object";
        slots_[1] = nullptr;
    }
}

}  // namespace
}  // namespace vexcore
