/*
 * Tests a list that refers to its entries through the collector's weak references, so listing an
 * object does not keep it alive. The fixture roots the list's header and an array of eight slots;
 * nodes held in a slot survive a collection, while nodes known only to the list die and from then
 * on read as null. Variants built on CountingHeap record the barriered stores and traced pointers,
 * so that the traffic with the collector can be checked directly. Further tests cover growth,
 * clearing, release and the length guard that the list operations check.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "tests/platform/gc/TestObjects.h"
#include "tests/vm/core/ListTestSupport.h"
#include "vm/core/ListCookie.h"
#include "vm/core/ListLimits.h"
#include "vm/core/WeakRefList.h"

namespace vexcore {
namespace {

using pelgc::testing::Node;
using testing::CountingHeap;

constexpr uint32_t kNotFound = ListLimits::kNotFound;

// A list held where the collector finds it: a conservative root over the list's header, so that its
// storage lives while the targets it lists may die.
struct RootedList : pelgc::GCRoot {
    explicit RootedList(pelgc::GC* gc) : GCRoot(gc), list(gc) {}
    WeakRefList<Node> list;
};

class WeakRefListTest : public testing::ListTest {
protected:
    void SetUp() override {
        // The base class goes first because both roots are built with gc(). TearDown undoes the
        // steps in reverse order.
        ListTest::SetUp();
        // Covers all eight slots, so storing a node in any of them is enough to keep it alive.
        keptRoot_ = std::make_unique<pelgc::GCRoot>(gc(), kept_, sizeof kept_);
        rooted_.reset(new RootedList(gc()));
    }
    void TearDown() override {
        rooted_.reset();
        keptRoot_.reset();
        ListTest::TearDown();
    }

    [[nodiscard]] WeakRefList<Node>& list() { return rooted_->list; }
    // Each node is given the shared counter, which lets a test count how many nodes the collector
    // has destroyed.
    [[nodiscard]] Node* node() { return new (gc()) Node(&deaths_); }

    // Appends a node that only the list refers to once this frame is gone.
    [[gnu::noinline]] void addDoomed() { list().add(node()); }
    // Appends a node kept alive through root slot `slot`.
    Node* addKept(int slot) {
        // The node goes into its root slot before it is added, so it is reachable if adding
        // allocates. Using a slot again lets go of the node it held.
        kept_[slot] = node();
        list().add(static_cast<Node*>(kept_[slot]));
        return static_cast<Node*>(kept_[slot]);
    }

    // Collects without reading the stack. A mark already under way keeps what was allocated during
    // it, so a second, fresh collection follows.
    void collectUnreachable() {
        gc()->collect(false);
        gc()->collect(false);
    }

    int deaths_ = 0;
    // Declared before the root that covers it. Members are destroyed in reverse order, so the
    // array is still there when the root goes.
    void* kept_[8] = {};
    std::unique_ptr<pelgc::GCRoot> keptRoot_;
    std::unique_ptr<RootedList> rooted_;
};

using WeakRefListDeathTest = WeakRefListTest;

TEST_F(WeakRefListTest, AddStoresTheObjectsOneWeakReferenceAndNullAsNull) {
    Node* a = addKept(0);
    list().add(nullptr);
    list().add(a);
    ASSERT_EQ(list().length(), 3u);
    // Reads the raw slots, which hold weak references, while get() answers the targets.
    auto* const* slots = list().storage()->entries();
    EXPECT_EQ(slots[0], gc()->getWeakRef(a));
    EXPECT_EQ(slots[1], nullptr);
    EXPECT_EQ(slots[2], slots[0]) << "an object has one weak reference";
    EXPECT_EQ(list().get(0), a);
    EXPECT_EQ(list().get(1), nullptr);
}

TEST_F(WeakRefListTest, StoresGoThroughTheBarrierWithTheStorageAsContainer) {
    WeakRefList<Node, CountingHeap> counted(gc(), 0);
    Node* a = addKept(0);
    counted.add(a);
    ASSERT_EQ(CountingHeap::barrieredStores.size(), 1u);
    // The container reported is the block that holds the slots, not the list header. The value
    // stored is the weak reference, not the node.
    EXPECT_EQ(CountingHeap::barrieredStores[0].container, counted.storage());
    EXPECT_EQ(CountingHeap::barrieredStores[0].value, reinterpret_cast<uint64_t>(gc()->getWeakRef(a)));
}

TEST_F(WeakRefListTest, EntriesWhoseTargetsDiedReadAsNullAndRemoveCollectedDropsThem) {
    Node* a = addKept(0);
    addDoomed();
    Node* b = addKept(1);
    addDoomed();
    addDoomed();
    Node* c = addKept(2);
    list().add(nullptr);
    collectUnreachable();

    EXPECT_EQ(deaths_, 3) << "the list does not keep its targets alive";
    ASSERT_EQ(list().length(), 7u);
    // Collected entries keep their places: the length is still 7 and the living nodes have not
    // moved.
    const std::vector<Node*> expected{a, nullptr, b, nullptr, nullptr, c, nullptr};
    for (uint32_t i = 0; i < expected.size(); ++i) EXPECT_EQ(list().get(i), expected[i]) << i;
    // The weak references themselves stay valid: the list keeps them.
    EXPECT_TRUE(pelgc::testing::isLive(*gc(), list().storage()->entries()[1]));
    // A search for null also finds entries whose target has died, so the answer is 1, the first
    // doomed node, and not 6, the null that was added.
    EXPECT_EQ(list().indexOf(nullptr), 1u);

    // Four entries go: the three dead ones and the null stored on purpose. The rest close up in
    // their old order.
    EXPECT_EQ(list().removeCollected(), 4u);
    ASSERT_EQ(list().length(), 3u);
    EXPECT_EQ(list().get(0), a);
    EXPECT_EQ(list().get(1), b);
    EXPECT_EQ(list().get(2), c);
    EXPECT_EQ(list().storage()->entries()[3], nullptr) << "slots past the length are cleared";
    EXPECT_EQ(list().indexOf(nullptr), kNotFound);
    EXPECT_EQ(list().removeCollected(), 0u) << "nothing left to drop when every target lives";
}

TEST_F(WeakRefListTest, RemovingACollectedEntryAnswersNull) {
    addDoomed();
    Node* a = addKept(0);
    addDoomed();
    collectUnreachable();
    // The entries are dead, a, dead. A removal still takes its entry out when the target is gone;
    // null is merely the answer, so the second removeAt(0) reaches a.
    EXPECT_EQ(list().removeLast(), nullptr);
    EXPECT_EQ(list().removeAt(0), nullptr);
    EXPECT_EQ(list().removeAt(0), a);
    EXPECT_EQ(list().length(), 0u);
}

TEST_F(WeakRefListTest, IndexOfFindsTheFirstEntryReferringToTheObject) {
    Node* a = addKept(0);
    Node* b = addKept(1);
    // The list is now a, b, a, so the first check has two candidates and must give the lower
    // index.
    list().add(a);
    Node* neverListed = node();
    kept_[2] = neverListed;
    EXPECT_EQ(list().indexOf(a), 0u);
    EXPECT_EQ(list().indexOf(b), 1u);
    EXPECT_EQ(list().indexOf(neverListed), kNotFound) << "an object without a weak reference";
    (void)gc()->getWeakRef(neverListed);
    EXPECT_EQ(list().indexOf(neverListed), kNotFound) << "an object with a weak reference held elsewhere";
    EXPECT_EQ(list().indexOf(nullptr), kNotFound);
    (void)list().removeAt(0);
    // Removing index 0 leaves b, a, so the second entry for a is the one found.
    EXPECT_EQ(list().indexOf(a), 1u);
}

TEST_F(WeakRefListTest, AddAllAppendsLiveEntriesAndCollectedOnesAsNull) {
    Node* a = addKept(0);
    addDoomed();
    collectUnreachable();
    WeakRefList<Node> other(gc(), 0);
    Node* b = node();
    kept_[1] = b;
    other.add(b);
    other.addAll(list());
    ASSERT_EQ(other.length(), 3u);
    EXPECT_EQ(other.get(1), a);
    EXPECT_EQ(other.storage()->entries()[1], list().storage()->entries()[0]) << "the same weak reference";
    EXPECT_EQ(other.storage()->entries()[2], nullptr) << "a cleared reference is not copied";

    // A list appended to itself doubles.
    other.addAll(other);
    ASSERT_EQ(other.length(), 6u);
    EXPECT_EQ(other.get(3), b);
    EXPECT_EQ(other.get(4), a);
}

TEST_F(WeakRefListTest, TheTracerMarksTheWeakReferencesNeverTheirTargets) {
    WeakRefList<Node, CountingHeap> counted(gc(), 0);
    Node* a = addKept(0);
    counted.add(a);
    counted.add(nullptr);
    // Drops what was recorded before this point, so the comparison below sees this one trace call
    // only.
    CountingHeap::traced.clear();
    EXPECT_FALSE(counted.storage()->trace(gc(), 0));
    // One pointer is recorded for two entries: null is skipped, and the node itself does not
    // appear. Marking the node here would keep it alive and make the list a strong one.
    EXPECT_EQ(CountingHeap::traced, (std::vector<const void*>{gc()->getWeakRef(a)}));
}

TEST_F(WeakRefListTest, InitialEntriesAreStoredAsWeakReferences) {
    Node* a = addKept(0);
    Node* const initial[] = {a, nullptr, a};
    WeakRefList<Node> made(gc(), 3, initial);
    ASSERT_EQ(made.length(), 3u);
    // Three entries were asked for, but no storage is smaller than 4.
    EXPECT_EQ(made.capacity(), 4u);
    EXPECT_EQ(made.get(0), a);
    EXPECT_EQ(made.get(1), nullptr);
    EXPECT_EQ(made.indexOf(a), 0u);
}

TEST_F(WeakRefListTest, GrowsLikeTheOtherKindsAndClearShrinksToTheMinimum) {
    for (const uint32_t requested : {0u, 1u, 4u, 5u}) {
        EXPECT_EQ(WeakRefList<Node>(gc(), requested).capacity(), requested < 4 ? 4u : requested) << requested;
    }
    std::vector<Node*> added;
    for (int i = 0; i < 8; ++i) added.push_back(addKept(i));
    // Fills the list to the brim, so that the next add is certain to need new storage.
    const uint32_t full = list().capacity();
    while (list().length() < full) list().add(added[0]);
    const auto* before = list().storage();
    list().add(added[1]);
    // Growth leaves at least a quarter more than the length needed. With a full capacity of 8,
    // adding one needs 9, and 9 + 9 / 4 = 11.
    EXPECT_GE(list().capacity(), (full + 1) + (full + 1) / 4);
    // A guard equal to the cookie is what a block of length 0 carries.
    EXPECT_EQ(before->lengthGuard, listCookie()) << "the given-up block records length 0";
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(list().get(i), added[i]);

    list().clear();
    EXPECT_EQ(list().length(), 0u);
    EXPECT_EQ(list().capacity(), 4u);
    const auto* minimum = list().storage();
    // The list is already at minimum size here, so this clear has to empty the block in place and
    // not allocate another.
    list().add(added[0]);
    list().clear();
    EXPECT_EQ(list().storage(), minimum) << "minimum storage is kept";
}

TEST_F(WeakRefListTest, ReleaseGivesTheStorageUp) {
    list().add(addKept(0));
    const auto* storage = list().storage();
    EXPECT_FALSE(list().isReleased());
    list().release();
    EXPECT_TRUE(list().isReleased());
    // The released block is emptied and its guard set for length 0, so the old pointer shows no
    // entry.
    EXPECT_EQ(storage->entries()[0], nullptr);
    EXPECT_EQ(storage->lengthGuard, listCookie());
}

TEST_F(WeakRefListDeathTest, AnOverwrittenGuardStopsTheNextOperation) {
    Node* a = addKept(0);
    list().add(a);
    // Flips one bit of the guard. Each EXPECT_DEATH statement runs in a child process, so the
    // parent's list is unchanged and the four operations all meet the same damage.
    list().storage()->lengthGuard ^= 0x10;
    EXPECT_DEATH(list().add(a), "List length guard mismatch");
    EXPECT_DEATH((void)list().indexOf(a), "List length guard mismatch");
    EXPECT_DEATH((void)list().removeCollected(), "List length guard mismatch");
    EXPECT_DEATH((void)list().removeLast(), "List length guard mismatch");
    // The same flip again restores the guard, so the fixture can take the list down normally.
    list().storage()->lengthGuard ^= 0x10;

    WeakRefList<Node> released(gc(), 0);
    released.release();
    // Release is final: the same guard check stops a later add, so no storage is made anew behind
    // the caller's back.
    EXPECT_DEATH(released.add(a), "List length guard mismatch");
}

}  // namespace
}  // namespace vexcore
