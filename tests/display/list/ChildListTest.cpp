/*
 * Tests how ChildList edits a display tree: insertion, moves, removal, depth swaps and parking,
 * together with the flags, events and drawn areas that go with them. A fixture builds a small tree
 * on a host that records what happens, and table tests rebuild that tree for each row while
 * keeping the same host. Some tests install a handler on the host that calls back into ChildList
 * while an operation is still running. Order is read from the sibling links, and ChildIndex
 * lookups are checked against it.
 */
#include "display/list/ChildList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/list/ChildIndex.h"
#include "display/list/Placement.h"
#include "tests/display/list/TreeTestHost.h"

namespace lumio::testing {
namespace {

// The names of parent's children in list order.
std::string names(const SObject& parent) {
    std::string out;
    for (SObject* c = parent.firstChild(); c != nullptr; c = c->nextSibling()) {
        if (!out.empty()) out += ",";
        out += c->name;
    }
    return out;
}

// The host lives through the whole test, while SetUp may run many times and then points root and
// parent at new nodes. A node reference taken before such a call still names the old tree.
class ChildListTest : public ::testing::Test {
protected:
    // A parent holding timeline children a, b, c at depths 1, 2, 3.
    void SetUp() override {
        root = host.node("root");
        // The stage root is set before p is added, so p and its children count as on stage in the
        // event tests.
        host.stageRoot = root;
        parent = host.node("p");
        ChildList::addChildAt(*parent, *root, 0, false);
        for (auto [name, depth] : {std::pair{"a", 1}, {"b", 2}, {"c", 3}}) {
            SObject* n = host.node(name);
            // The depth has to be set first, since insertByDepth receives no depth and places the
            // node by its own.
            n->depth = depth;
            ChildList::insertByDepth(*parent, *n);
        }
        // Drops what building the tree raised, so a test sees only its own events.
        host.events.clear();
    }
    // Looks the depth up at each call, so after a swap or removal it may give another node. The
    // depth must be occupied, because atDepth returns null for an empty one.
    SObject& child(int depth) { return *ChildList::atDepth(*parent, depth); }

    TreeTestHost host;
    SObject* root = nullptr;
    SObject* parent = nullptr;
};

TEST_F(ChildListTest, ScriptInsertionPlacesByIndexAndTakesTheScriptDepth) {
    struct Case {
        int64_t index;
        const char* order;
    };
    // An index past the end is clamped: with three children, 99 appends just as 3 does.
    for (const Case& c : {Case{0, "x,a,b,c"}, Case{1, "a,x,b,c"}, Case{3, "a,b,c,x"}, Case{99, "a,b,c,x"}}) {
        SetUp();
        SObject* x = host.node("x");
        ChildList::addChildAt(*x, *parent, c.index, true);
        EXPECT_EQ(names(*parent), c.order) << "index " << c.index;
        // The depth is the same constant for each index, so list position and depth are unrelated
        // for script children.
        EXPECT_EQ(x->depth, kScriptDepth);
        EXPECT_TRUE(x->has(SObjectFlag::ScriptControlled));
        EXPECT_FALSE(x->has(SObjectFlag::Detached));
        // A later timeline lookup at its would-be depth does not find it.
        EXPECT_EQ(ChildList::atDepth(*parent, 0), nullptr);
        EXPECT_EQ(ChildIndex::at(*parent, ChildIndex::indexOf(*parent, *x)), x);
    }
}

TEST_F(ChildListTest, EventsOnInsertionMoveAndRemoval) {
    SObject* x = host.node("x");
    SObject* y = host.node("y");
    ChildList::addChildAt(*y, *x, 0, true);  // off stage: only "added"
    EXPECT_EQ(host.events, (std::vector<std::string>{"added:y"}));
    host.events.clear();

    ChildList::addChildAt(*x, *parent, 0, true);  // onto the stage: the subtree, parents first
    // Only the inserted node gets "added", while each node of its subtree gets "addedToStage".
    EXPECT_EQ(host.events, (std::vector<std::string>{"added:x", "addedToStage:x", "addedToStage:y"}));
    host.events.clear();

    // A move within the same parent raises nothing; the index counts in the list without the child.
    ChildList::addChildAt(*x, *parent, 2, true);
    EXPECT_TRUE(host.events.empty());
    // Without x the list is a,b,c, and slot 2 lies between b and c. Counting x at its old place in
    // front would put it before b instead.
    EXPECT_EQ(names(*parent), "a,b,x,c");

    ChildList::removeChild(*x, true);
    EXPECT_EQ(host.events, (std::vector<std::string>{"removed:x", "removedFromStage:x", "removedFromStage:y"}));
    EXPECT_EQ(x->parent(), nullptr);
    EXPECT_TRUE(x->has(SObjectFlag::Detached));
    EXPECT_EQ(names(*parent), "a,b,c");
}

TEST_F(ChildListTest, AddingUnderOwnDescendantThrowsAndLeavesTheTree) {
    // The first target is the node itself, the second its child b; both would close a cycle.
    for (SObject* target : {parent, &child(2)}) {
        try {
            ChildList::addChildAt(*parent, *target, 0, false);
            ADD_FAILURE() << "no error adding under " << target->name;
        } catch (const TreeScriptError& e) {
            EXPECT_EQ(e.error, PlayerError::ObjectCannotAddedChildOne);
        }
        // The check has to come before any unlinking, or the failed call would leave p without its
        // parent.
        EXPECT_EQ(parent->parent(), root);
        EXPECT_EQ(names(*parent), "a,b,c");
    }
}

TEST_F(ChildListTest, NestedRemovalFromRemovedHandlerThrowsAndRemovesOnce) {
    SObject& b = child(2);
    bool nestedThrew = false;
    host.onEvent = [&](SObject& node, TreeEvent event) {
        // Reacts to b's own removal only, at a moment when the outer removeChild is still under
        // way.
        if (&node != &b || event != TreeEvent::Removed) return;
        try {
            ChildList::removeChild(b, true);
        } catch (const TreeScriptError& e) {
            // The error is caught inside the handler, so the outer removal carries on and
            // completes.
            nestedThrew = e.error == PlayerError::EventDispatchRecursion;
        }
    };
    ChildList::removeChild(b, true);
    EXPECT_TRUE(nestedThrew);
    EXPECT_EQ(names(*parent), "a,c");
    EXPECT_FALSE(b.has(SObjectFlag::RemovingByScript));
    // The flag is cleared also when an error unwinds the removal.
    host.onEvent = [&](SObject&, TreeEvent) { throw TreeScriptError{PlayerError::EventDispatchRecursion}; };
    EXPECT_THROW(ChildList::removeChild(child(3), true), TreeScriptError);
    // child(3) can be looked up here only because the error left c in the list at its depth.
    EXPECT_FALSE(child(3).has(SObjectFlag::RemovingByScript));
}

TEST_F(ChildListTest, HandlerThatRemovesTheChildDuringAMove) {
    SObject* other = host.node("other");
    ChildList::addChildAt(*other, *root, 1, false);
    SObject& a = child(1);
    host.onEvent = [&](SObject& node, TreeEvent event) {
        // Takes a out of p while the move is between its old and new parent. The move must cope
        // with a child that no longer has a parent and still put it under other exactly once.
        if (&node == &a && event == TreeEvent::Removed) ChildList::removeChild(a, false);
    };
    ChildList::addChildAt(a, *other, 0, true);
    EXPECT_EQ(a.parent(), other);
    EXPECT_EQ(names(*parent), "b,c");
    EXPECT_EQ(names(*other), "a");
    EXPECT_FALSE(host.shutdownRequested);
}

// A node leaving the tree hands back the device bounds of what it and its subtree drew last, by
// every way out: script removal, a move under another parent, the timeline's removal at a depth.
TEST_F(ChildListTest, LeavingNodesHandBackWhatTheyDrew) {
    struct Case {
        const char* what;
        std::function<void(SObject& node)> remove;
    };
    // The lambdas read parent and root when they run, so each works on the tree that SetUp has
    // just built for its row.
    const Case cases[] = {
        {"removeChild", [](SObject& node) { ChildList::removeChild(node, false); }},
        {"a move to another parent", [this](SObject& node) { ChildList::addChildAt(node, *root, 1, false); }},
        {"removal at its depth", [this](SObject& node) { (void)Placement::removeObjectAtDepth(*parent, node.depth); }},
    };
    const SRECT drawnA{0, 100, 0, 50}, drawnInner{10, 20, 10, 20};
    for (const Case& c : cases) {
        SetUp();
        SObject& a = child(1);
        a.drawnBounds = drawnA;
        a.set(SObjectFlag::Drawn);
        SObject* inner = host.node("inner");
        ChildList::addChildAt(*inner, a, 0, false);
        inner->drawnBounds = drawnInner;
        inner->set(SObjectFlag::Drawn);
        SObject* undrawn = host.node("undrawn");
        ChildList::addChildAt(*undrawn, a, 1, false);
        // Has bounds but no Drawn flag, so it must not be reported: the flag decides, not the
        // rectangle.
        undrawn->drawnBounds = SRECT{0, 5, 0, 5};
        // SetUp clears only the events, so areas left from the previous row have to be dropped
        // here.
        host.drawnAreas.clear();
        c.remove(a);
        ASSERT_EQ(host.drawnAreas.size(), 2u) << c.what;
        // The removed node comes first, then its descendant.
        EXPECT_EQ(host.drawnAreas[0], drawnA) << c.what;
        EXPECT_EQ(host.drawnAreas[1], drawnInner) << c.what;
        // With the flag cleared, the same area is not handed back a second time.
        EXPECT_FALSE(a.has(SObjectFlag::Drawn) || inner->has(SObjectFlag::Drawn)) << c.what;
    }
}

TEST_F(ChildListTest, SwapDepths) {
    struct Case {
        int32_t depthA;
        int32_t depthB;
        const char* order;
        const char* depths;
    };
    // Depths travel with the nodes and the list is kept in depth order. Swapping 1 and 3 gives c
    // depth 1 and a depth 3; moving 1 to the empty 5 leaves b at 2, c at 3 and a at 5.
    for (const Case& c : {Case{1, 3, "c,b,a", "1,2,3"},   // both occupied: exchange
                          Case{1, 5, "b,c,a", "2,3,5"},   // empty target: move
                          Case{4, 1, "a,b,c", "1,2,3"},   // nothing at the first depth: no change
                          Case{2, 2, "a,b,c", "1,2,3"}}) {
        SetUp();
        ChildList::swapDepths(parent, c.depthA, parent, c.depthB);
        std::string depths;
        for (SObject* n = parent->firstChild(); n != nullptr; n = n->nextSibling()) {
            depths += (depths.empty() ? "" : ",") + std::to_string(n->depth);
        }
        EXPECT_EQ(names(*parent), c.order) << c.depthA << "<->" << c.depthB;
        EXPECT_EQ(depths, c.depths) << c.depthA << "<->" << c.depthB;
    }
    EXPECT_FALSE(child(1).has(SObjectFlag::ScriptControlled));
}

TEST_F(ChildListTest, ParkedNodeStaysListedButHiddenFromDepthLookups) {
    SObject& b = child(2);
    ChildList::parkForUnload(*parent, b);
    // Parking stores the bitwise complement of the depth, so 2 becomes -3 and b sorts ahead of a.
    EXPECT_EQ(b.depth, -3);
    EXPECT_TRUE(b.has(SObjectFlag::ParkedForUnload));
    EXPECT_EQ(names(*parent), "b,a,c");
    EXPECT_EQ(ChildList::atDepth(*parent, 2), nullptr);
    // A parked node still counts as a child, though no lookup at its old depth finds it.
    EXPECT_EQ(ChildIndex::count(*parent), 3);
    // Parked from a negative depth, c lands on a's depth (the complement of -2 is 1), which stays a's:
    // lookups and swaps there reach a alone.
    SObject& a = child(1);
    SObject& c = child(3);
    // Brings c to -2, giving b at -3, c at -2 and a at 1. Parking then turns -2 into 1, so c and a
    // share a depth, with c ahead in the list.
    ChildList::swapDepths(parent, 3, parent, -2);
    ChildList::parkForUnload(*parent, c);
    EXPECT_EQ(c.depth, 1);
    EXPECT_EQ(names(*parent), "b,c,a");
    EXPECT_EQ(ChildList::atDepth(*parent, 1), &a);
    // Must move a, not c, although c is met first at depth 1 when walking the list.
    ChildList::swapDepths(parent, 1, parent, 5);
    EXPECT_EQ(a.depth, 5);
    EXPECT_EQ(c.depth, 1);
}

TEST_F(ChildListTest, IndexCacheFollowsEveryChange) {
    // Asked first so that there is a valid cache for the append below to keep.
    EXPECT_EQ(ChildIndex::count(*parent), 3);
    SObject* x = host.node("x");
    ChildList::addChildAt(*x, *parent, 3, false);  // appending keeps the cache valid
    EXPECT_FALSE(parent->has(SObjectFlag::ChildIndexStale));
    EXPECT_EQ(ChildIndex::at(*parent, 3), x);
    // x is already a child, so this moves it to the front and shifts a, b and c by one.
    ChildList::addChildAt(*x, *parent, 0, false);
    // Checked before the next lookup, which has to answer from the new order.
    EXPECT_TRUE(parent->has(SObjectFlag::ChildIndexStale));
    EXPECT_EQ(ChildIndex::at(*parent, 0), x);
    ChildList::removeChild(child(1), false);
    EXPECT_EQ(ChildIndex::count(*parent), 3);
    // Removing a leaves x,b,c, so b is at 1, and index 3 is one past the end and gives null, as a
    // negative index does.
    EXPECT_EQ(ChildIndex::at(*parent, 1)->name, "b");
    EXPECT_EQ(ChildIndex::at(*parent, 3), nullptr);
    EXPECT_EQ(ChildIndex::at(*parent, -1), nullptr);
}

}  // namespace
}  // namespace lumio::testing
