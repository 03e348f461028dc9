#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gc/DeadReferenceDrops.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCObserver.h"
#include "platform/gc/GCOwnerScope.h"
#include "platform/gc/GCRoot.h"
#include "tests/platform/gc/CollectorFixture.h"
#include "tests/platform/gc/TestObjects.h"

namespace pelgc {
namespace {

using testing::Counted;

class ReferenceCountingTest : public testing::CollectingFixture {
protected:
    // Makes a holder whose child is a new counted object: count 1, referenced from the heap only.
    [[gnu::noinline]] Counted* holderWithChild() {
        Counted* holder = new (&gc()) Counted(&holderDeaths);
        holder->child = new (&gc()) Counted(&deaths);
        return holder;
    }

    int deaths = 0;
    int holderDeaths = 0;
};

TEST_F(ReferenceCountingTest, ObjectWhoseCountDropsToZeroIsReapedBeforeAnyCollection) {
    Counted* slots[1] = {};
    GCRoot root(&gc(), slots, sizeof slots);
    slots[0] = holderWithChild();
    slots[0]->incrementRef();  // the root is not a counted reference; keep the holder off the table
    EXPECT_EQ(slots[0]->child->count(), 1u);
    EXPECT_FALSE(slots[0]->child->inZct());
    slots[0]->child = nullptr;
    gc().reap(false);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(holderDeaths, 0);
    EXPECT_EQ(gc().policy().collections(), 0u);
}

TEST_F(ReferenceCountingTest, AStackWordPinsAnObjectThroughAReap) {
    Counted* volatile onStack = new (&gc()) Counted(&deaths);
    gc().reap(true);
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(onStack->inZct());
    EXPECT_FALSE(onStack->isPinned());
    // Without the stack scan (the maintenance step's reap) nothing pins it.
    gc().reap(false);
    EXPECT_EQ(deaths, 1);
}

TEST_F(ReferenceCountingTest, DestructorsThatDropCountsFreeTheChildrenInTheSameReap) {
    (void)holderWithChild();
    gc().reap(false);
    EXPECT_EQ(holderDeaths, 1);
    EXPECT_EQ(deaths, 1);
}

TEST_F(ReferenceCountingTest, CountOf254BecomesSticky) {
    Counted* volatile object = new (&gc()) Counted(&deaths);
    for (int i = 0; i < 254; ++i) object->incrementRef();
    EXPECT_TRUE(object->isSticky());
    for (int i = 0; i < 300; ++i) pelgc::RCObject::decrementRef(object);
    EXPECT_TRUE(object->isSticky());
    EXPECT_FALSE(object->inZct());
    gc().reap(false);
    EXPECT_EQ(deaths, 0);
}

TEST_F(ReferenceCountingTest, AnObjectMadeStickyWhileListedSurvivesTheReap) {
    // A holder outside the heap pins a new object for good by making its count sticky.
    Counted* object = new (&gc()) Counted(&deaths);
    ASSERT_TRUE(object->inZct());
    object->stick();
    gc().reap(false);
    EXPECT_EQ(deaths, 0);
    EXPECT_FALSE(object->inZct());
}

// A counted object too large for the small blocks, that tells of its death.
struct LargeCountedDeath : Counted {
    using Counted::Counted;
    char bytes[3 * 4096] = {};
};

// A reap frees each object it destroys, inline where the object's state allows and through the
// allocator's full free otherwise: either way the object is gone with its bytes, its weak reference
// is cleared, a running mark goes on unharmed, and a block left without live items goes back to the
// heap with its allocator's quick list.
TEST_F(ReferenceCountingTest, AReapFreesEachDeadObjectWhateverItsStateAndBlock) {
    enum class State { kLastOfItsBlock, kWithAWeakReference, kWhiteWhileMarking, kBlackWhileMarking, kLarge };
    const struct {
        State state;
        const char* name;
    } cases[] = {
        {State::kLastOfItsBlock, "the last object of its block"},
        {State::kWithAWeakReference, "an object with a weak reference"},
        {State::kWhiteWhileMarking, "a white object while marking runs"},
        {State::kBlackWhileMarking, "a black object while marking runs"},
        {State::kLarge, "a large object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int died = 0;
        void* slots[1] = {};
        GCRoot root(&gc(), slots, sizeof slots);
        Counted* object = c.state == State::kLarge ? new (&gc()) LargeCountedDeath(&died) : new (&gc()) Counted(&died);
        ASSERT_TRUE(object->inZct());
        GCWeakRef* weak = c.state == State::kWithAWeakReference ? gc().getWeakRef(object) : nullptr;
        if (c.state == State::kWhiteWhileMarking) gc().startIncrementalMark();
        if (c.state == State::kBlackWhileMarking) {
            // Marked from the root, which then lets it go: its count is still zero.
            slots[0] = object;
            gc().startIncrementalMark();
            for (int slice = 0; slice < 1000 && !gc().marker().markStackEmpty(); ++slice) gc().incrementalMarkSlice();
            ASSERT_EQ(GC::objectBits(object) & ObjectBits::kFreeSlot, ObjectBits::kMarked);
            slots[0] = nullptr;
        }
        GCPageHeader* header = GC::headerOf(object);
        const std::size_t inUse = gc().bytesInUse();
        gc().reap(false);
        EXPECT_EQ(died, 1);
        EXPECT_FALSE(testing::isLive(gc(), object));
        if (weak != nullptr) {
            EXPECT_EQ(weak->get(), nullptr);
        }
        if (c.state != State::kLarge) {
            EXPECT_EQ(gc().bytesInUse(), inUse - header->itemSize);
            auto* allocator = static_cast<GCAlloc*>(header->allocator);
            if (c.state == State::kLastOfItsBlock) {
                EXPECT_EQ(allocator->blockCount(), 1u);
                allocator->returnQuickList();
                EXPECT_EQ(allocator->blockCount(), 0u);
            }
        } else {
            EXPECT_LT(gc().bytesInUse(), inUse - sizeof(LargeCountedDeath) + 1);
        }
        if (gc().isMarking()) gc().finishIncrementalMark(false, true);
    }
}

TEST_F(ReferenceCountingTest, IncrementLeavesANullEntryThatTheReapSkips) {
    Counted* volatile object = new (&gc()) Counted(&deaths);
    (void)new (&gc()) Counted(&deaths);  // listed after it: the object's entry is not the newest
    const uint32_t listed = gc().zeroRefTable().count();
    object->incrementRef();
    EXPECT_FALSE(object->inZct());
    EXPECT_EQ(gc().zeroRefTable().count(), listed);
    gc().reap(false);
    EXPECT_EQ(deaths, 1);
    pelgc::RCObject::decrementRef(object);
    EXPECT_TRUE(object->inZct());
    gc().reap(false);
    EXPECT_EQ(deaths, 2);
}

// An object whose count falls to zero and rises again at once (moved from one holder to another) has
// the newest entry, which leaves the table; listing and unlisting it again and again does not grow
// the table, and the objects listed before it keep their entries and are reaped.
TEST_F(ReferenceCountingTest, TheNewestEntryLeavesTheTableWhenItsCountRises) {
    (void)new (&gc()) Counted(&deaths);
    Counted* volatile moved = new (&gc()) Counted(&deaths);
    const uint32_t listed = gc().zeroRefTable().count();
    for (int i = 0; i < 2000; ++i) {
        moved->incrementRef();
        EXPECT_FALSE(moved->inZct());
        pelgc::RCObject::decrementRef(moved);
        EXPECT_TRUE(moved->inZct());
    }
    moved->incrementRef();
    EXPECT_EQ(gc().zeroRefTable().count(), listed - 1);
    gc().reap(false);
    EXPECT_EQ(deaths, 1);
    pelgc::RCObject::decrementRef(moved);
    gc().reap(false);
    EXPECT_EQ(deaths, 2);
}

TEST_F(ReferenceCountingTest, AFullTableReapsItself) {
    const uint32_t reaps = gc().policy().reaps();
    for (int i = 0; i < 3000; ++i) (void)new (&gc()) Counted(&deaths);
    EXPECT_GT(gc().policy().reaps(), reaps);
    EXPECT_GT(deaths, 2000);
}

TEST_F(ReferenceCountingTest, OwnerScopeMaintenanceReaps) {
    {
        GCOwnerScope scope(&gc());
        (void)new (&gc()) Counted(&deaths);
    }
    EXPECT_EQ(deaths, 1);
}

struct ReapObserver : GCObserver {
    ReapObserver(GC* gc, ReapedObjects reapedObjects) : GCObserver(gc, reapedObjects) {}
    void prereap() override { calls += "<"; }
    void prereapObject(void*) override { calls += "o"; }
    void postreap() override { calls += ">"; }
    std::string calls;
};

// Every observer hears the reap's start and end; only one that watches reaped objects hears of each,
// and only while it is linked.
TEST_F(ReferenceCountingTest, ObserversBracketEveryReap) {
    ReapObserver phases(&gc(), GCObserver::ReapedObjects::kUnwatched);
    {
        ReapObserver watcher(&gc(), GCObserver::ReapedObjects::kWatched);
        (void)new (&gc()) Counted(&deaths);
        (void)new (&gc()) Counted(&deaths);
        gc().reap(false);
        EXPECT_EQ(watcher.calls, "<oo>");
        EXPECT_TRUE(gc().reapedObjectsWatched());
    }
    EXPECT_FALSE(gc().reapedObjectsWatched());
    (void)new (&gc()) Counted(&deaths);
    gc().reap(false);
    EXPECT_EQ(phases.calls, "<><>");
    EXPECT_EQ(deaths, 3);
}

// A store of a counted link as compiled code makes it (inline unless a black container turns grey
// again or a count turns sticky) leaves every count, listing, stickiness, the zero-count table's
// length and the container's colour as the general store does, from each start: the new referent
// new (count 0, listed on the table's top or below it), held once or nearly sticky, sticky, or
// uncounted; the old one held once (it falls to zero), twice, nearly sticky, sticky, or uncounted;
// without marking, and while marking runs with a container made since it began (white) or one it has
// marked (black). A reap after either store leaves the new referent alone: a new one below the top
// leaves no entry behind.
TEST_F(ReferenceCountingTest, TheInlineCountedStoreKeepsTheGeneralStoresCounts) {
    if (gc().isStressed()) GTEST_SKIP() << "under stress a collection between the two stores changes the holder state they compare";
    constexpr int kSticky = -1;
    constexpr int kUncounted = -2;
    struct Start {
        int newCount;
        int oldCount;
        bool newBelowTop = false;  // another object listed after the new referent
    };
    const Start starts[] = {{0, 1},          {0, 2},          {0, 1, true},       {0, 2, true},
                            {1, 1},          {1, 2},          {1, 5},             {252, 2},
                            {253, 2},        {kSticky, 2},    {kSticky, 1},       {1, kSticky},
                            {0, kSticky},    {1, 253},        {253, 253},         {kUncounted, 2},
                            {kUncounted, 1}, {kSticky, kSticky}, {kUncounted, kSticky}, {1, kUncounted},
                            {0, kUncounted}, {kSticky, kUncounted}, {0, 5, true}, {0, kSticky, true},
                            {0, kUncounted, true}};
    enum class Holder { kNoMarking, kWhiteWhileMarking, kBlackWhileMarking };
    struct Outcome {
        uint32_t newCount, oldCount;
        bool newListed, oldListed, newSticky, oldSticky;
        bool stored;
        int64_t tableGrowth;
        uint8_t holderColour;
        bool newReaped;  // by a reap after the store, which must leave every stored referent alone
    };
    // The holder's slot holds an old referent of oldCount (its own reference included); the new one
    // has newCount.
    const auto run = [&](const Start& start, bool general, Holder state) {
        const auto withCount = [&](int count) {
            Counted* object = new (&gc()) Counted;
            if (count == kSticky) {
                object->stick();
                return object;
            }
            // As an object of a collector that does not count.
            if (count == kUncounted) {
                RCObject::countWord(object) = 0;
                return object;
            }
            for (int i = 0; i < count; ++i) object->incrementRef();
            return object;
        };
        if (state == Holder::kWhiteWhileMarking) gc().startIncrementalMark();
        Counted* holder = withCount(1);
        GCRoot root(&gc(), &holder, sizeof holder);
        Counted* old = withCount(start.oldCount < 0 ? start.oldCount : start.oldCount - 1);
        holder->child = old;
        if (state == Holder::kBlackWhileMarking) {
            gc().startIncrementalMark();
            gc().marker().drain();
        }
        Counted* value = withCount(start.newCount);
        // An uncounted one made here keeps the entry it was born with, which no real one has.
        int newDeaths = 0;
        if (start.newCount != kUncounted) value->deaths = &newDeaths;
        if (start.newBelowTop) (void)withCount(0);
        void* slot = &holder->child;
        const int64_t listedBefore = gc().zeroRefTable().count();
        if (general) {
            RCObject::storeCountedGeneral(&gc(), holder, slot, value);
        } else {
            RCObject::storeCounted(&gc(), holder, slot, value);
        }
        Outcome outcome{value->count(),    old->count(),     value->inZct(),         old->inZct(),
                        value->isSticky(), old->isSticky(), holder->child == value,
                        static_cast<int64_t>(gc().zeroRefTable().count()) - listedBefore,
                        static_cast<uint8_t>(GC::objectBits(holder) & ObjectBits::kFreeSlot), false};
        gc().reap(false);
        outcome.newReaped = newDeaths != 0;
        if (start.newCount != kUncounted) value->deaths = nullptr;
        if (state != Holder::kNoMarking) gc().finishIncrementalMark(false, true);
        return outcome;
    };
    for (const Holder state : {Holder::kNoMarking, Holder::kWhiteWhileMarking, Holder::kBlackWhileMarking}) {
        for (const Start& start : starts) {
            const Outcome inline_ = run(start, false, state);
            const Outcome general = run(start, true, state);
            const std::string label = "from counts " + std::to_string(start.newCount) + " and " +
                                      std::to_string(start.oldCount) + (start.newBelowTop ? " below the top" : "") +
                                      ", holder state " + std::to_string(static_cast<int>(state));
            EXPECT_TRUE(inline_.stored) << label;
            EXPECT_EQ(inline_.newCount, general.newCount) << label;
            EXPECT_EQ(inline_.oldCount, general.oldCount) << label;
            EXPECT_EQ(inline_.newListed, general.newListed) << label;
            EXPECT_EQ(inline_.oldListed, general.oldListed) << label;
            EXPECT_EQ(inline_.newSticky, general.newSticky) << label;
            EXPECT_EQ(inline_.oldSticky, general.oldSticky) << label;
            EXPECT_EQ(inline_.tableGrowth, general.tableGrowth) << label;
            EXPECT_EQ(inline_.holderColour, general.holderColour) << label;
            EXPECT_FALSE(inline_.newReaped || general.newReaped) << label;
        }
    }
    // While marking, a black holder written to turns grey (queued); a white one stays white.
    EXPECT_EQ(run({1, 2}, false, Holder::kBlackWhileMarking).holderColour, ObjectBits::kQueued);
    EXPECT_EQ(run({1, 2}, false, Holder::kWhiteWhileMarking).holderColour, 0);
    // The inline store's own effects, spelled out for the steady case: a count of 1 rises to 2, a
    // count of 2 falls to 1, nothing is listed.
    const Outcome steady = run({1, 2}, false, Holder::kNoMarking);
    EXPECT_EQ(steady.newCount, 2u);
    EXPECT_EQ(steady.oldCount, 1u);
    EXPECT_FALSE(steady.newListed || steady.oldListed);
    // A referent whose count falls to zero is listed for the next reap.
    const Outcome dropped = run({1, 1}, false, Holder::kNoMarking);
    EXPECT_EQ(dropped.oldCount, 0u);
    EXPECT_TRUE(dropped.oldListed);
    EXPECT_EQ(dropped.tableGrowth, 1);
    // An object moved from one holder to another, the old holder's link cleared first: its count falls
    // to zero, listing it on the table's top, and rises again, taking it off; the table keeps its length.
    Counted* first = new (&gc()) Counted;
    Counted* second = new (&gc()) Counted;
    Counted* moved = new (&gc()) Counted;
    RCObject::storeCounted(&gc(), first, &first->child, moved);
    const uint32_t listed = gc().zeroRefTable().count();
    RCObject::storeCounted(&gc(), first, &first->child, nullptr);
    EXPECT_TRUE(moved->inZct());
    EXPECT_EQ(gc().zeroRefTable().count(), listed + 1);
    RCObject::storeCounted(&gc(), second, &second->child, moved);
    EXPECT_FALSE(moved->inZct());
    EXPECT_EQ(moved->count(), 1u);
    EXPECT_EQ(gc().zeroRefTable().count(), listed);
}

// Objects moved one inside the other (two counts fall to zero, then rise again newest first, as
// objects made for a constructor's arguments are stored): the table takes each entry off its top in
// turn and keeps its length, and so does a later move. Every count and listing is as the general store
// leaves it, and a reap frees none of the moved objects.
TEST_F(ReferenceCountingTest, NestedMovesTakeEachEntryOffTheTop) {
    if (gc().isStressed()) GTEST_SKIP() << "under stress a collection between the stores empties the table they measure";
    Counted* from = new (&gc()) Counted(&deaths);
    Counted* to = new (&gc()) Counted(&deaths);
    GCRoot fromRoot(&gc(), &from, sizeof from);
    GCRoot toRoot(&gc(), &to, sizeof to);
    // The two holders are held themselves, so that no reap frees them.
    from->incrementRef();
    to->incrementRef();
    Counted* outer = new (&gc()) Counted(&deaths);
    Counted* inner = new (&gc()) Counted(&deaths);
    RCObject::storeCounted(&gc(), from, &from->child, outer);
    RCObject::storeCounted(&gc(), outer, &outer->child, inner);
    gc().reap(false);
    const uint32_t listed = gc().zeroRefTable().count();
    RCObject::storeCounted(&gc(), from, &from->child, nullptr);
    RCObject::storeCounted(&gc(), outer, &outer->child, nullptr);
    EXPECT_TRUE(outer->inZct() && inner->inZct());
    EXPECT_EQ(gc().zeroRefTable().count(), listed + 2);
    RCObject::storeCounted(&gc(), to, &to->child, inner);
    RCObject::storeCounted(&gc(), inner, &inner->child, outer);
    EXPECT_FALSE(outer->inZct() || inner->inZct());
    EXPECT_EQ(outer->count(), 1u);
    EXPECT_EQ(inner->count(), 1u);
    EXPECT_EQ(gc().zeroRefTable().count(), listed);
    RCObject::storeCounted(&gc(), to, &to->child, nullptr);
    RCObject::storeCounted(&gc(), from, &from->child, inner);
    EXPECT_FALSE(inner->inZct());
    EXPECT_EQ(gc().zeroRefTable().count(), listed);
    gc().reap(false);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(from->child, inner);
    EXPECT_EQ(inner->child, outer);
}

TEST_F(ReferenceCountingTest, CyclesAreLeftToTheCollector) {
    Counted* a = new (&gc()) Counted(&deaths);
    a->child = new (&gc()) Counted(&deaths);
    a->child->child = a;
    a = nullptr;
    gc().reap(false);
    EXPECT_EQ(deaths, 0);
    gc().collect(false);
    EXPECT_EQ(deaths, 2);
}

// A counted object with a counted child that reaps, scanning the stack, from inside its own
// constructor: after the counted base has listed it, as a string does whose listing finds the
// zero-count table full.
struct ReapsWhileBuilt : RCObject {
    ReapsWhileBuilt(GC& gc, int* deaths, Counted* child) : deaths(deaths) {
        this->child = child;
        gc.reap(true);
    }
    ~ReapsWhileBuilt() override { testing::countDeath(deaths); }
    bool trace(GC* gc, std::size_t) override {
        child.trace(gc);
        return false;
    }
    int* deaths;
    GCMember<Counted> child;
};

// Reaps, scanning the stack, and answers a new counted object. Called in the arguments of a
// new-expression, it runs after the outer object's memory is allocated and before its construction
// begins, so the scan meets memory that is no object yet.
[[gnu::noinline]] Counted* reapThenMake(GC& gc, int* deaths) {
    gc.reap(true);
    return new (&gc) Counted(deaths);
}

TEST_F(ReferenceCountingTest, AReapDuringConstructionKeepsTheObjectBeingBuilt) {
    int builtDeaths = 0;
    // Garbage, so that the reaps have something to do.
    (void)new (&gc()) Counted(&holderDeaths);
    (void)new (&gc()) Counted(&holderDeaths);
    const uint32_t reapsBefore = gc().policy().reaps();
    ReapsWhileBuilt* volatile built =
        new (&gc()) ReapsWhileBuilt(gc(), &builtDeaths, reapThenMake(gc(), &deaths));
    EXPECT_EQ(gc().policy().reaps(), reapsBefore + 2);
    // Both the object whose memory waited and the one whose constructor reaped came out whole.
    EXPECT_EQ(builtDeaths, 0);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(built->child->count(), 1u);
    EXPECT_FALSE(built->child->inZct());
    EXPECT_TRUE(built->inZct());
    EXPECT_FALSE(built->isPinned());
    EXPECT_EQ(RCObject::countWord(built), built->composite());
    // Unreferenced once built, it goes with the next reap. Its child, which the scans saw on the
    // stack, may stay pinned through that reap and goes with the one after.
    gc().reap(false);
    EXPECT_EQ(builtDeaths, 1);
    gc().reap(false);
    EXPECT_EQ(deaths, 1);
}

// A counted object whose destructor drops the counts it holds as a script object's slots do: the
// target's through the sweep's batched drops, its own child's through the member.
struct DropsWhenDead : RCObject {
    DropsWhenDead(RCObject* target, int* deaths) : target(target), deaths(deaths) { target->incrementRef(); }
    ~DropsWhenDead() override {
        DeadReferenceDrops::drop(*gc(), target);
        testing::countDeath(deaths);
    }
    bool trace(GC* gc, std::size_t) override {
        gc->traceObject(target);
        self.trace(gc);
        return false;
    }
    RCObject* target;
    GCMember<DropsWhenDead> self;
    int* deaths;
};

// Garbage: holders of a dead counted child each, and targetHolders holders of the live target; every
// holder and child holds itself, so that no reap frees it and the sweep finalizes it. The drops fill
// several batches.
[[gnu::noinline]] void makeDeadHolders(GC& gc, Counted* target, int holders, int targetHolders, int* holderDeaths,
                                       int* childDeaths) {
    for (int i = 0; i < holders; ++i) {
        auto* child = new (&gc) Counted(childDeaths);
        child->child = child;
        auto* holder = new (&gc) DropsWhenDead(child, holderDeaths);
        holder->self = holder;
        if (i >= targetHolders) continue;
        auto* second = new (&gc) DropsWhenDead(target, holderDeaths);
        second->self = second;
    }
}

TEST_F(ReferenceCountingTest, ASweepsDeadObjectsDropTheirCountsOfLiveAndDeadReferents) {
    if (gc().isStressed()) GTEST_SKIP() << "under stress the holders die in collections before the one the test counts";
    Counted* slots[1] = {};
    GCRoot root(&gc(), slots, sizeof slots);
    slots[0] = new (&gc()) Counted(&deaths);
    slots[0]->incrementRef();  // the root is not a counted reference
    // Below the sticky count of 254.
    constexpr int kHolders = 700;
    constexpr int kTargetHolders = 200;
    makeDeadHolders(gc(), slots[0], kHolders, kTargetHolders, &holderDeaths, &deaths);
    EXPECT_EQ(slots[0]->count(), 1u + kTargetHolders);
    gc().collect(false);
    EXPECT_EQ(holderDeaths, kHolders + kTargetHolders);
    EXPECT_EQ(deaths, kHolders);
    // Every live drop was made, none twice.
    EXPECT_EQ(slots[0]->count(), 1u);
    // Its last count dropped the ordinary way, it is listed and reaped.
    pelgc::RCObject::decrementRef(slots[0]);
    gc().reap(false);
    EXPECT_EQ(deaths, kHolders + 1);
}

// Dead holders made after the live targets, of their type: the sweep reaches the holders' blocks after
// the targets' blocks, which hold only survivors and have their marks cleared by then. Each holder
// holds itself, so that no reap frees it.
[[gnu::noinline]] void makeLaterDeadHolders(GC& gc, DropsWhenDead** targets, int count, int* holderDeaths) {
    for (int i = 0; i < count; ++i) {
        auto* holder = new (&gc) DropsWhenDead(targets[i], holderDeaths);
        holder->self = holder;
    }
}

TEST_F(ReferenceCountingTest, ADropFromASurvivorTheSweepHasAlreadyPassedIsStillMade) {
    // Several blocks of live targets, each counted once by an anchor that outlives the test's reaps.
    constexpr int kTargets = 400;
    Counted* anchor = new (&gc()) Counted(&deaths);
    DropsWhenDead* targets[kTargets] = {};
    GCRoot root(&gc(), targets, sizeof targets);
    GCRoot anchorRoot(&gc(), &anchor, sizeof anchor);
    for (DropsWhenDead*& target : targets) {
        target = new (&gc()) DropsWhenDead(anchor, &holderDeaths);
        target->incrementRef();  // the root is not a counted reference
    }
    makeLaterDeadHolders(gc(), targets, kTargets, &holderDeaths);
    gc().collect(false);
    EXPECT_EQ(holderDeaths, kTargets);
    // Each survivor lost the holder's count exactly: its last one now lists it, and a reap frees it.
    for (DropsWhenDead* target : targets) EXPECT_EQ(target->count(), 1u);
    for (DropsWhenDead*& target : targets) {
        pelgc::RCObject::decrementRef(target);
        target = nullptr;
    }
    gc().reap(false);
    EXPECT_EQ(holderDeaths, 2 * kTargets);
}

// A counted object that, dying in a sweep, records whether the sweep tells a drop of its target's count
// as moot. All of one type, so that one allocator holds them in blocks of their making order, which
// the sweep finalizes in that order.
struct AsksWhetherItsDropIsMoot : RCObject {
    ~AsksWhetherItsDropIsMoot() override {
        if (answer != nullptr) *answer = gc()->dropIsMootInSweep(target) ? 1 : 0;
        if (answerWhileSweeping != nullptr) *answerWhileSweeping = gc()->dropIsMootWhileSweeping(target) ? 1 : 0;
    }
    bool trace(GC* gc, std::size_t) override {
        gc->traceObject(target);
        self.trace(gc);
        return false;
    }
    RCObject* target = nullptr;
    GCMember<AsksWhetherItsDropIsMoot> self;
    int* answer = nullptr;
    // The same question put as the runs of drops that know a sweep runs put it.
    int* answerWhileSweeping = nullptr;
};

// A counted object of the large-object allocator.
struct LargeCounted : RCObject {
    char bytes[3 * 4096] = {};
};

// Garbage that no reap frees (each holds itself) and only a sweep finalizes.
[[gnu::noinline]] AsksWhetherItsDropIsMoot* makeDeadAsker(GC& gc) {
    auto* asker = new (&gc) AsksWhetherItsDropIsMoot();
    asker->self = asker;
    return asker;
}

[[gnu::noinline]] void makeDeadAskers(GC& gc, int count) {
    for (int i = 0; i < count; ++i) (void)makeDeadAsker(gc);
}

TEST_F(ReferenceCountingTest, ASweepTellsADropMootOnlyForAnObjectItFinalizes) {
    if (gc().isStressed()) GTEST_SKIP() << "under stress collections interleave the blocks the test lays out";
    // More than a block of askers apart: each group sits in blocks of its own, in this order.
    constexpr int kBlockApart = 300;
    AsksWhetherItsDropIsMoot* live[kBlockApart + 2] = {};
    GCRoot root(&gc(), live, sizeof live);
    const auto keep = [&](int index) {
        live[index] = new (&gc()) AsksWhetherItsDropIsMoot();
        live[index]->incrementRef();  // the root is not a counted reference
        return live[index];
    };
    // Blocks of survivors only, whose marks the sweep clears, then a block of mixed life.
    for (int i = 0; i < kBlockApart; ++i) (void)keep(i);
    RCObject* survivorOfLiveBlock = live[kBlockApart / 2];
    RCObject* survivorOfMixedBlockBefore = keep(kBlockApart);
    RCObject* deadBefore = makeDeadAsker(gc());
    makeDeadAskers(gc(), kBlockApart);
    // The askers, then blocks after them.
    struct Case {
        const char* what;
        RCObject* target;
        bool moot;
        int answer;
        int answerWhileSweeping;
    };
    Case cases[] = {
        {"dead, finalized before the drop", deadBefore, true, -1, -1},
        {"survivor of a passed block of survivors", survivorOfLiveBlock, false, -1, -1},
        {"survivor of a passed block of mixed life", survivorOfMixedBlockBefore, false, -1, -1},
        {"dead, finalized after the drop", nullptr, true, -1, -1},
        {"survivor of a block not passed yet", nullptr, false, -1, -1},
        {"large survivor", nullptr, false, -1, -1},
    };
    AsksWhetherItsDropIsMoot* askers[std::size(cases)] = {};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        askers[i] = makeDeadAsker(gc());
        askers[i]->answer = &cases[i].answer;
        askers[i]->answerWhileSweeping = &cases[i].answerWhileSweeping;
    }
    makeDeadAskers(gc(), kBlockApart);
    cases[3].target = makeDeadAsker(gc());
    cases[4].target = keep(kBlockApart + 1);
    LargeCounted* large = new (&gc()) LargeCounted();
    large->incrementRef();
    GCRoot largeRoot(&gc(), &large, sizeof large);
    cases[5].target = large;
    for (std::size_t i = 0; i < std::size(cases); ++i) askers[i]->target = cases[i].target;
    gc().collect(false);
    for (const Case& entry : cases) {
        EXPECT_EQ(entry.answer, entry.moot ? 1 : 0) << entry.what;
        EXPECT_EQ(entry.answerWhileSweeping, entry.moot ? 1 : 0) << entry.what;
    }
}

// A counted object of a size class of its own, larger than the other test objects', so that the sweep
// reaches its blocks after theirs. It holds itself, so that only a sweep frees it, and drops the count
// of its referent, if any, through the sweep's drops.
struct SweptLate : RCObject {
    ~SweptLate() override {
        if (referent != nullptr) DeadReferenceDrops::drop(*gc(), referent);
    }
    bool trace(GC* gc, std::size_t) override {
        gc->traceObject(referent);
        self.trace(gc);
        return false;
    }
    GCMember<SweptLate> self;
    RCObject* referent = nullptr;
    char bytes[600] = {};
};

// Dying in a sweep before any SweptLate, it makes one and gives it to heir, a dead SweptLate.
struct MakesInSweep : RCObject {
    MakesInSweep(SweptLate* heir, SweptLate** made) : heir(heir), made(made) {}
    ~MakesInSweep() override {
        *made = new (gc()) SweptLate();
        heir->referent = *made;
        (*made)->incrementRef();
    }
    bool trace(GC* gc, std::size_t) override {
        self.trace(gc);
        return false;
    }
    GCMember<MakesInSweep> self;
    SweptLate* heir;
    SweptLate** made;
};

[[gnu::noinline]] SweptLate* makeDeadSweptLate(GC& gc) {
    auto* object = new (&gc) SweptLate();
    object->self = object;
    return object;
}

TEST_F(ReferenceCountingTest, AnObjectMadeInABlockThatDiedWholeLosesTheCountOfADeadHolder) {
    if (gc().isStressed()) GTEST_SKIP() << "under stress collections free the dead objects before the one the test counts";
    // A block of dead SweptLates with free items left, which the sweep would free whole: the object made
    // while it sweeps lands there, and the dead heir's drop of its count is still made.
    SweptLate* heir = makeDeadSweptLate(gc());
    (void)makeDeadSweptLate(gc());
    SweptLate* made = nullptr;
    auto* maker = new (&gc()) MakesInSweep(heir, &made);
    maker->self = maker;
    gc().collect(false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(GCPageHeader::of(made), GCPageHeader::of(heir));
    EXPECT_EQ(made->count(), 0u);
    EXPECT_TRUE(made->inZct());
    gc().reap(false);
}

// A count that falls to zero makes its object the table's deferred entry, which enters a segment when
// the next count falls to zero; either way the object is listed. Each sequence of drops and takes of
// two objects, each held once by a holder of its own and taken by another, leaves the same listings, the same table length
// and the same reaped objects through the inline store, the general store and a member's store.
TEST_F(ReferenceCountingTest, AFallenCountIsDeferredAndListedAllTheSame) {
    // Drops from the first holders, takes into the second ones, and drops from the second ones.
    enum class Step { kDropA, kDropB, kTakeA, kTakeB, kDropTakenA };
    enum class Path { kInline, kGeneral, kMember };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool aListed, bListed;
        int64_t tableGrowth;
        int deathsAfterReap;
    };
    const Case cases[] = {
        {"a dropped", {Step::kDropA}, true, false, 1, 1},
        {"a dropped and taken", {Step::kDropA, Step::kTakeA}, false, false, 0, 0},
        {"both dropped", {Step::kDropA, Step::kDropB}, true, true, 2, 2},
        // a entered a segment's top when b fell: taking it pops it.
        {"both dropped, a taken", {Step::kDropA, Step::kDropB, Step::kTakeA}, false, true, 1, 1},
        {"both dropped, b taken", {Step::kDropA, Step::kDropB, Step::kTakeB}, true, false, 1, 1},
        {"both dropped and taken newest first", {Step::kDropA, Step::kDropB, Step::kTakeB, Step::kTakeA},
         false, false, 0, 0},
        {"a dropped and taken, then b dropped", {Step::kDropA, Step::kTakeA, Step::kDropB}, false, true, 1, 1},
        {"a dropped, taken and dropped again", {Step::kDropA, Step::kTakeA, Step::kDropTakenA}, true, false, 1, 1},
    };
    const auto run = [&](const Case& test, Path path) {
        int caseDeaths = 0;
        const auto held = [&](int* deaths) {
            Counted* object = new (&gc()) Counted(deaths);
            object->incrementRef();  // held by the test, not by a reap's stack scan
            return object;
        };
        Counted* holders[4] = {held(nullptr), held(nullptr), held(nullptr), held(nullptr)};
        GCRoot root(&gc(), holders, sizeof holders);
        Counted* a = new (&gc()) Counted(&caseDeaths);
        Counted* b = new (&gc()) Counted(&caseDeaths);
        holders[0]->child = a;
        holders[1]->child = b;
        const auto store = [&](Counted* holder, Counted* value) {
            switch (path) {
                case Path::kInline:
                    RCObject::storeCounted(&gc(), holder, &holder->child, value);
                    return;
                case Path::kGeneral:
                    RCObject::storeCountedGeneral(&gc(), holder, &holder->child, value);
                    return;
                case Path::kMember:
                    holder->child = value;
                    return;
            }
        };
        const int64_t listedBefore = gc().zeroRefTable().count();
        for (const Step step : test.steps) {
            switch (step) {
                case Step::kDropA: store(holders[0], nullptr); break;
                case Step::kDropB: store(holders[1], nullptr); break;
                case Step::kTakeA: store(holders[2], a); break;
                case Step::kTakeB: store(holders[3], b); break;
                case Step::kDropTakenA: store(holders[2], nullptr); break;
            }
        }
        EXPECT_EQ(a->inZct(), test.aListed) << test.name;
        EXPECT_EQ(b->inZct(), test.bListed) << test.name;
        EXPECT_EQ(static_cast<int64_t>(gc().zeroRefTable().count()) - listedBefore, test.tableGrowth) << test.name;
        gc().reap(false);
        EXPECT_EQ(caseDeaths, test.deathsAfterReap) << test.name;
        // What is left goes: the holders and what they hold.
        for (Counted* holder : holders) store(holder, nullptr);
        for (Counted* holder : holders) RCObject::decrementRef(holder);
        gc().reap(false);
        EXPECT_EQ(caseDeaths, 2) << test.name;
    };
    for (const Case& test : cases) {
        for (const Path path : {Path::kInline, Path::kGeneral, Path::kMember}) run(test, path);
    }
}

// A reap lists the deferred entry first: a stack word pins it through the reap, and without one the
// reap frees it.
TEST_F(ReferenceCountingTest, AReapTakesTheDeferredEntry) {
    Counted* volatile dropped = new (&gc()) Counted(&deaths);
    dropped->incrementRef();
    RCObject::decrementRef(dropped);
    ASSERT_TRUE(dropped->inZct());
    gc().reap(true);
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(dropped->inZct());
    gc().reap(false);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(gc().zeroRefTable().count(), 0u);
}

// A chain whose head falls to zero is freed in one reap: each destructor drops the next link to
// zero, deferring it, and the reap takes every deferred entry until none is left.
TEST_F(ReferenceCountingTest, AReapFreesAChainDroppedLinkByLink) {
    constexpr int kLinks = 5;
    Counted* holder = new (&gc()) Counted(&holderDeaths);
    GCRoot root(&gc(), &holder, sizeof holder);
    holder->incrementRef();
    Counted* link = new (&gc()) Counted(&deaths);
    holder->child = link;
    for (int i = 1; i < kLinks; ++i) {
        link->child = new (&gc()) Counted(&deaths);
        link = link->child;
    }
    link = nullptr;
    gc().reap(false);
    ASSERT_EQ(deaths, 0);
    RCObject::storeCounted(&gc(), holder, &holder->child, nullptr);
    gc().reap(false);
    EXPECT_EQ(deaths, kLinks);
    EXPECT_EQ(holderDeaths, 0);
}

class UncountedReferenceTest : public testing::CollectingFixture {
protected:
    GCConfig config() const override {
        GCConfig settings = CollectingFixture::config();
        settings.referenceCounting = false;
        return settings;
    }
    int deaths = 0;
};

TEST_F(UncountedReferenceTest, NoObjectIsListedAndNoReapFreesAnything) {
    Counted* object = new (&gc()) Counted(&deaths);
    EXPECT_EQ(object->composite(), 0u);
    object->incrementRef();
    pelgc::RCObject::decrementRef(object);
    EXPECT_EQ(object->composite(), 0u);
    EXPECT_EQ(gc().zeroRefTable().count(), 0u);
    gc().reap(false);
    EXPECT_EQ(deaths, 0);
}

}  // namespace
}  // namespace pelgc
