#include <gtest/gtest.h>

#include "platform/gc/GC.h"
#include "platform/gc/GCObserver.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "tests/platform/gc/CollectorFixture.h"
#include "tests/platform/gc/TestObjects.h"

namespace pelgc {
namespace {

using testing::Node;

class WeakRefTest : public testing::RootedCollectingFixture {
protected:
    // A weak reference, kept in a root, to a node that nothing else refers to.
    [[gnu::noinline]] void weakOnly() { slots_[1] = gc().getWeakRef(new (&gc()) Node(&deaths)); }
    // The same for an object without pointers, of 256 bytes.
    [[gnu::noinline]] void weakOnlyPointerFree() { slots_[2] = gc().getWeakRef(gc().alloc(256, 0)); }
    [[nodiscard]] GCWeakRef* weak(int slot) const { return static_cast<GCWeakRef*>(slots_[slot]); }

    int deaths = 0;
};

TEST_F(WeakRefTest, OneReferencePerObjectAnsweringItsTargetWhileItLives) {
    Node* node = new (&gc()) Node(&deaths);
    slots_[0] = node;
    slots_[1] = gc().getWeakRef(node);
    EXPECT_EQ(gc().getWeakRef(node), weak(1));
    gc().collect(false);
    EXPECT_EQ(weak(1)->get(), node);
    EXPECT_NE(GC::objectBits(node) & ObjectBits::kHasWeakRef, 0);
}

TEST_F(WeakRefTest, ReferenceClearsWhenItsTargetDies) {
    weakOnly();
    gc().collect(false);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(weak(1)->get(), nullptr);
    EXPECT_EQ(gc().weakRefTable().liveCount(), 0u);
}

TEST_F(WeakRefTest, ExplicitFreeClearsTheReference) {
    Node* node = new (&gc()) Node(&deaths);
    slots_[1] = gc().getWeakRef(node);
    delete node;
    EXPECT_EQ(weak(1)->get(), nullptr);
    // A new object at the same address gets a new reference.
    Node* again = new (&gc()) Node(&deaths);
    ASSERT_EQ(static_cast<void*>(again), static_cast<void*>(node));
    EXPECT_NE(gc().getWeakRef(again), weak(1));
}

struct PresweepReader : GCObserver {
    PresweepReader(GC* gc, GCWeakRef** reference) : GCObserver(gc), reference(reference) {}
    void presweep() override {
        if (*reference != nullptr) kept = (*reference)->get();
    }
    GCWeakRef** reference;
    void* kept = nullptr;
};

TEST_F(WeakRefTest, ReadInAPresweepObserverTheTargetSurvivesThatCollection) {
    weakOnly();
    GCWeakRef* reference = weak(1);
    {
        PresweepReader reader(&gc(), &reference);
        gc().collect(false);
        EXPECT_EQ(deaths, 0);
        EXPECT_NE(reader.kept, nullptr);
        reader.kept = nullptr;
        reference = nullptr;
    }
    gc().collect(false);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(weak(1)->get(), nullptr);
}

TEST_F(WeakRefTest, APointerFreeTargetKeptInAPresweepObserverCountsAsMarked) {
    weakOnlyPointerFree();
    GCWeakRef* reference = weak(2);
    GCPolicy::MarkCounts keptCounts;
    {
        PresweepReader reader(&gc(), &reference);
        gc().collect(false);
        ASSERT_NE(reader.kept, nullptr);
        keptCounts = gc().policy().markCounts();
        reader.kept = nullptr;
        reference = nullptr;
    }
    gc().collect(false);
    ASSERT_EQ(weak(2)->get(), nullptr);
    // The one difference between the two collections: the target the observer kept.
    const GCPolicy::MarkCounts& droppedCounts = gc().policy().markCounts();
    EXPECT_EQ(keptCounts.pointerFreeObjects, droppedCounts.pointerFreeObjects + 1);
    EXPECT_EQ(keptCounts.pointerFreeBytes, droppedCounts.pointerFreeBytes + 256);
}

// Asks for a weak reference from its destructor, which runs in the sweep.
struct WeakDuringSweep : GCObject {
    explicit WeakDuringSweep(GCWeakRef** answer) : answer(answer) {}
    ~WeakDuringSweep() override { *answer = gc()->getWeakRef(this); }
    GCWeakRef** answer;
};

TEST_F(WeakRefTest, DuringTheSweepAnUnmarkedObjectGetsTheEmptyReference) {
    GCWeakRef* answer = nullptr;
    (void)new (&gc()) WeakDuringSweep(&answer);
    gc().collect(false);
    ASSERT_EQ(answer, gc().emptyWeakRef());
    EXPECT_EQ(answer->get(), nullptr);
}

// Growth needs the weak references to pile up before any collection: no stress here.
class UnstressedWeakRefTest : public WeakRefTest {
protected:
    GCConfig config() const override {
        GCConfig settings = WeakRefTest::config();
        settings.stress = false;
        return settings;
    }
};

TEST_F(UnstressedWeakRefTest, TableShrinksWhenMostTargetsDie) {
    Node* kept[4];
    for (Node*& node : kept) node = new (&gc()) Node(&deaths);
    for (int i = 0; i < 200; ++i) weakOnly();
    for (Node* node : kept) (void)gc().getWeakRef(node);
    const uint32_t grown = gc().weakRefTable().capacity();
    EXPECT_GE(grown, 256u);
    slots_[0] = kept;  // kept[] lives on the stack; collect without scanning it but keep it through slot 0
    gc().collect(true);
    EXPECT_LT(gc().weakRefTable().capacity(), grown);
    EXPECT_EQ(gc().weakRefTable().liveCount(), 4u);
    EXPECT_EQ(deaths, 200);
}

}  // namespace
}  // namespace pelgc
