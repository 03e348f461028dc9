#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/gc/GC.h"
#include "platform/gc/GCMember.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/GCTaggedMember.h"
#include "platform/gc/GCVectorMember.h"
#include "platform/gc/GCWeakMember.h"
#include "platform/gc/GCWordMember.h"
#include "tests/platform/gc/CollectorFixture.h"
#include "tests/platform/gc/TestObjects.h"

namespace pelgc {
namespace {

using testing::Node;

// An exactly traced object with one field of each member type that holds a plain pointer. Its word
// field holds a pointer when the word is even; its list starts with one empty element.
struct MemberHolder : GCObject {
    explicit MemberHolder(GC* gc) : weak(gc) { list.assign(gc, 1, nullptr); }
    bool trace(GC* gc, std::size_t) override {
        untyped.trace(gc);
        tagged.trace(gc);
        weak.trace(gc);
        if ((word.get() & 1) == 0) gc->traceObject(reinterpret_cast<const void*>(word.get()));
        list.trace(gc);
        return false;
    }

    GCMember<void> untyped;
    GCTaggedMember<Node, 3> tagged;
    GCWeakMember<Node> weak;
    GCWordMember word;
    GCVectorMember<Node*> list;
};

class MemberTypesTest : public testing::RootedCollectingFixture {
protected:

    // A holder rooted in the given slot, black once marking has run to its end (the collection is left
    // unfinished).
    MemberHolder* blackHolder(int slot = 0) {
        auto* holder = new (&gc()) MemberHolder(&gc());
        slots_[slot] = holder;
        markToTheEnd();
        EXPECT_EQ(GC::objectBits(holder) & ObjectBits::kFreeSlot, ObjectBits::kMarked);
        return holder;
    }
    [[gnu::noinline]] Node* newNode(int value) { return new (&gc()) Node(&deaths, value); }

    int deaths = 0;
};

// Each strong member type: a new node stored into a black holder while the collector marks, and
// nothing else refers to it. The store turns the holder grey again, so the node survives.
struct StrongStoreCase {
    const char* member;
    std::function<void(MemberHolder*, Node*)> store;
    std::function<Node*(const MemberHolder*)> read;
};

TEST_F(MemberTypesTest, AFieldWrittenDuringMarkingKeepsItsTargetAlive) {
    const StrongStoreCase cases[] = {
        {"untyped", [](MemberHolder* h, Node* n) { h->untyped = n; },
         [](const MemberHolder* h) { return static_cast<Node*>(h->untyped.get()); }},
        {"tagged", [](MemberHolder* h, Node* n) { h->tagged.set(n, 2); },
         [](const MemberHolder* h) { return h->tagged.tag() == 2 ? h->tagged.pointer() : nullptr; }},
        {"word", [](MemberHolder* h, Node* n) { h->word.set(h->gc(), reinterpret_cast<uintptr_t>(n)); },
         [](const MemberHolder* h) { return reinterpret_cast<Node*>(h->word.get()); }},
        {"list element", [](MemberHolder* h, Node* n) { h->list.set(h->gc(), 0, n); },
         [](const MemberHolder* h) { return h->list[0]; }},
        {"list range", [](MemberHolder* h, Node* n) { h->list.setRange(h->gc(), 0, &n, &n + 1); },
         [](const MemberHolder* h) { return h->list[0]; }},
        {"list append", [](MemberHolder* h, Node* n) { h->list.push_back(h->gc(), n); },
         [](const MemberHolder* h) { return h->list.size() == 2 ? h->list[1] : nullptr; }},
        {"list fill", [](MemberHolder* h, Node* n) { h->list.assign(h->gc(), 3, n); },
         [](const MemberHolder* h) { return h->list.size() == 3 ? h->list[2] : nullptr; }},
        {"list growth", [](MemberHolder* h, Node* n) { h->list.resize(h->gc(), 4, n); },
         [](const MemberHolder* h) { return h->list.size() == 4 ? h->list[3] : nullptr; }},
    };
    // Each case keeps its holder in a slot of its own, so that nothing of an earlier case dies.
    int slot = 0;
    for (const StrongStoreCase& c : cases) {
        SCOPED_TRACE(c.member);
        MemberHolder* holder = blackHolder(slot++);
        c.store(holder, newNode(7));
        EXPECT_EQ(GC::objectBits(holder) & ObjectBits::kFreeSlot, ObjectBits::kQueued);
        gc().finishIncrementalMark(false, true);
        EXPECT_EQ(deaths, 0);
        ASSERT_NE(c.read(holder), nullptr);
        EXPECT_EQ(c.read(holder)->value, 7);
    }
}

TEST_F(MemberTypesTest, TaggedFieldKeepsPointerAndTagApart) {
    auto* holder = new (&gc()) MemberHolder(&gc());
    slots_[0] = holder;
    Node* node = newNode(1);
    slots_[1] = node;
    // A null pointer may carry a tag too: the word is the tag alone.
    const struct {
        Node* pointer;
        uintptr_t tag;
    } cases[] = {{node, 0}, {node, 1}, {node, 3}, {nullptr, 1}, {nullptr, 0}};
    for (const auto& c : cases) {
        holder->tagged.set(c.pointer, c.tag);
        EXPECT_EQ(holder->tagged.pointer(), c.pointer);
        EXPECT_EQ(holder->tagged.tag(), c.tag);
        EXPECT_EQ(holder->tagged.word(), reinterpret_cast<uintptr_t>(c.pointer) | c.tag);
    }
}

// A word field may hold words that are no pointers: stored during marking, they still turn the holder
// grey (the field cannot tell), and they read back as stored.
TEST_F(MemberTypesTest, WordFieldStoresAnyWordThroughTheBarrier) {
    MemberHolder* holder = blackHolder();
    for (const uintptr_t word : {uintptr_t{1}, uintptr_t{0x12345679}, ~uintptr_t{0}, uintptr_t{0}}) {
        holder->word.set(&gc(), word);
        EXPECT_EQ(GC::objectBits(holder) & ObjectBits::kFreeSlot, ObjectBits::kQueued) << word;
        EXPECT_EQ(holder->word.get(), word);
    }
    gc().finishIncrementalMark(false, true);
    holder->word.set(&gc(), 5);
    holder->word.clear();
    EXPECT_EQ(holder->word.get(), 0u);
}

TEST_F(MemberTypesTest, WeakFieldWrittenDuringMarkingKeepsItsReferenceButNotItsTarget) {
    MemberHolder* holder = blackHolder();
    Node* target = newNode(5);
    slots_[1] = target;
    // The weak reference object is new and white: only the holder refers to it.
    holder->weak.set(&gc(), target);
    EXPECT_EQ(GC::objectBits(holder) & ObjectBits::kFreeSlot, ObjectBits::kQueued);
    gc().finishIncrementalMark(false, true);
    EXPECT_TRUE(testing::isLive(gc(), gc().getWeakRef(target)));
    EXPECT_EQ(holder->weak.get(), target);
    // Once nothing else holds the target, the field answers null.
    slots_[1] = nullptr;
    target = nullptr;
    gc().collect(false);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(holder->weak.get(), nullptr);
}

TEST_F(MemberTypesTest, EmptiedWeakFieldAnswersNull) {
    auto* holder = new (&gc()) MemberHolder(&gc());
    slots_[0] = holder;
    EXPECT_EQ(holder->weak.get(), nullptr);
    Node* target = newNode(3);
    slots_[1] = target;
    holder->weak.set(&gc(), target);
    EXPECT_EQ(holder->weak.get(), target);
    holder->weak.set(&gc(), nullptr);
    EXPECT_EQ(holder->weak.get(), nullptr);
    // The emptied field is traced like any other.
    gc().collect(false);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(holder->weak.get(), nullptr);
}

}  // namespace
}  // namespace pelgc
