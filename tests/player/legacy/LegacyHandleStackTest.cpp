#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/ScriptObjectHandle.h"
#include "player/legacy/ScriptObjectIterator.h"
#include "player/legacy/ScriptObjectRoot.h"
#include "player/legacy/ScriptScopeNode.h"
#include "tests/player/legacy/LegacyRuntimeFixture.h"

namespace lumio {
namespace {

class LegacyHandleStackTest : public testing::LegacyRuntimeFixture {
protected:
    // Object addresses on the test's own stack would pin them through reaps; these helpers keep them
    // in their own frames.
    [[gnu::noinline]] ScriptObjectHandle* handleOfNewObject(ScriptObjectHandle** rooted) {
        *rooted = newObject()->getHandle();
        return *rooted;
    }
    [[gnu::noinline]] void pushNewObject(LumioScriptStack& stack) {
        ScriptAtom value;
        value.makeObject(newObject());
        stack.push(value);
    }
};

TEST_F(LegacyHandleStackTest, APlainObjectsHandleResolvesToNullOnceTheObjectIsGone) {
    ScriptObjectHandle* handles[1] = {};
    pelgc::GCRoot root(&gc(), handles, sizeof handles);
    handleOfNewObject(handles);
    ASSERT_NE(handles[0]->resolve(0), nullptr);
    runtime().refused = handles[0]->object();
    EXPECT_EQ(handles[0]->resolve(0), nullptr);
    EXPECT_NE(handles[0]->resolve(ScriptObjectHandle::kSkipAccessRule), nullptr);
    runtime().refused = nullptr;
    gc().reap(false);
    EXPECT_EQ(runtime().objectsGone, 1);
    EXPECT_EQ(handles[0]->resolve(ScriptObjectHandle::kSkipAccessRule), nullptr);
    EXPECT_EQ(handles[0]->object(), nullptr);
}

TEST_F(LegacyHandleStackTest, AClipValueOfAReplacedClipFindsTheNewClipByItsPath) {
    ScriptThread* firstTimeline = &standInTimeline();
    ScriptThread* secondTimeline = &standInTimeline();
    auto* oldClip = new (&gc()) ScriptClipObject(*firstTimeline, runtime());
    runtime().timelines["_level0.ball"] = {firstTimeline, oldClip};
    ScriptAtom clip;
    clip.makeObject(oldClip);
    ASSERT_EQ(clip.tag(), ScriptAtom::kMovieClipTag);
    EXPECT_EQ(clip.toScriptThread(), firstTimeline);
    EXPECT_STREQ(clip.handleValue()->path(), "_level0.ball");

    // The clip is removed and another is loaded at the same path.
    oldClip->detachClip();
    auto* newClip = new (&gc()) ScriptClipObject(*secondTimeline, runtime());
    runtime().timelines["_level0.ball"] = {secondTimeline, newClip};
    EXPECT_EQ(clip.handleValue()->resolve(0), newClip);
    EXPECT_EQ(clip.toScriptThread(), secondTimeline);
    EXPECT_EQ(runtime().objectsGone, 0) << "clip objects are not reported gone";
}

TEST_F(LegacyHandleStackTest, ScopeChainsCountTheirScopesAndStopAtSixteen) {
    ScriptThread* globalTimeline = &standInTimeline();
    ScriptThread* movieTimeline = &standInTimeline();
    runtime().globalMovie = globalTimeline;
    auto* movieClip = new (&gc()) ScriptClipObject(*movieTimeline, runtime());
    auto* globalClip = new (&gc()) ScriptClipObject(*globalTimeline, runtime());
    ScriptObject* activation = newObject();

    ScriptScopeNode* chain = ScriptScopeNode::create(*movieClip, nullptr);
    chain->incrementRef();
    ScriptScopeNode* inner = ScriptScopeNode::create(*activation, ScriptScopeNode::create(*globalClip, chain));
    inner->incrementRef();
    EXPECT_EQ(activation->count(), 1u);
    EXPECT_EQ(ScriptScopeNode::firstTimeline(inner), movieTimeline);
    EXPECT_EQ(ScriptScopeNode::firstTimeline(nullptr), nullptr);

    ScriptScopeNode* longest = inner;
    for (int i = 3; i < 16; ++i) longest = ScriptScopeNode::create(*activation, longest);
    longest->incrementRef();
    EXPECT_EQ(ScriptScopeNode::create(*activation, longest), longest);
    EXPECT_EQ(activation->count(), 14u);

    // Dropping the nodes in front of the chain gives the activation its counts back, and with none
    // left it is reaped in the same pass; the movie's clip stays counted by the chain.
    pelgc::RCObject::decrementRef(longest);
    pelgc::RCObject::decrementRef(inner);
    ASSERT_EQ(runtime().objectsGone, 0);
    gc().reap(false);
    EXPECT_EQ(runtime().objectsGone, 1);
    EXPECT_EQ(chain->count(), 1u);
    EXPECT_EQ(movieClip->count(), 1u);
}

TEST_F(LegacyHandleStackTest, ScopeNodesGiveTheirCountBackWhenTheClipWasRemovedFirst) {
    auto* clip = new (&gc()) ScriptClipObject(standInTimeline(), runtime());
    clip->incrementRef();  // the holder that keeps the clip itself
    ScriptScopeNode* chain = ScriptScopeNode::create(*clip, ScriptScopeNode::create(*clip, nullptr));
    chain->incrementRef();
    EXPECT_EQ(clip->count(), 3u);
    // The clip is removed from the stage while a function's scope chain still holds it.
    clip->detachClip();
    ASSERT_TRUE(clip->isCleared());
    pelgc::RCObject::decrementRef(chain);
    gc().reap(false);
    EXPECT_EQ(clip->count(), 1u);
}

TEST_F(LegacyHandleStackTest, IterationVisitsNamedSlotsAndEndsWhenTheTableIsReplaced) {
    ScriptObject* object = newObject(4);
    for (const char* text : {"a", "b", "c"}) object->addSlot(name(text), 0);
    object->slot(1)->clear(&gc());
    for (const bool backwards : {false, true}) {
        ScriptObjectIterator iterator(object, backwards);
        std::vector<ScriptAtom> seen;
        while (ScriptVariable* slot = iterator.next()) seen.push_back(slot->getNameAtom());
        const std::vector<ScriptAtom> expected =
            backwards ? std::vector{name("c"), name("a")} : std::vector{name("a"), name("c")};
        EXPECT_EQ(seen, expected);
    }
    object->addSlot(name("d"), 0);
    ScriptObjectIterator iterator(object, false);
    EXPECT_EQ(iterator.next()->getNameAtom(), name("a"));
    object->addSlot(name("e"), 0);  // full with 3 of 4 live: the array doubles
    EXPECT_EQ(iterator.next(), nullptr);
    ScriptObjectIterator none(nullptr, false);
    EXPECT_EQ(none.next(), nullptr);
}

TEST_F(LegacyHandleStackTest, IterationEndsWhenTheTableIsCompactedInPlace) {
    // Slots a-h fill a table of 8; the walk is past e (or, backwards, past f) when b, c and d go and i
    // is added: the survivors move to the front of the same array, so the walk cannot go on.
    for (const bool backwards : {false, true}) {
        ScriptObject* object = newObject(8);
        for (const char* text : {"a", "b", "c", "d", "e", "f", "g", "h"}) object->addSlot(name(text), 0);
        ScriptVariableArray* array = object->slotArray();
        ScriptObjectIterator iterator(object, backwards);
        for (int i = 0; i < (backwards ? 3 : 5); ++i) ASSERT_NE(iterator.next(), nullptr);
        for (const char* text : {"b", "c", "d"}) object->findVariable(text)->clear(&gc());
        object->addSlot(name("i"), 0);
        ASSERT_EQ(object->slotArray(), array);
        EXPECT_EQ(iterator.next(), nullptr) << backwards;
    }
}

TEST_F(LegacyHandleStackTest, TheStackGrowsByDoublingAndClearsWhatItDrops) {
    LumioScriptStack stack(&gc());
    EXPECT_EQ(stack.capacity(), 0u);
    EXPECT_EQ(stack.pop(), ScriptAtom::undefined());
    EXPECT_EQ(stack.top(), 0u);
    stack.push(ScriptAtom::boolean(true));
    EXPECT_EQ(stack.capacity(), 128u);
    for (int i = 1; i < 129; ++i) stack.push(ScriptAtom::null());
    EXPECT_EQ(stack.capacity(), 256u);
    EXPECT_EQ(stack.at(0), ScriptAtom::boolean(true));
    stack.truncate(5);
    for (uint32_t i = 2; i < 5; ++i) EXPECT_EQ(stack.at(i), ScriptAtom::null());
    stack.truncate(2);
    EXPECT_EQ(stack.top(), 2u);
    for (uint32_t i = 2; i < 5; ++i) EXPECT_EQ(stack.at(i), ScriptAtom::undefined());
    stack.truncate(9);
    EXPECT_EQ(stack.top(), 2u);
    EXPECT_EQ(stack.pop(), ScriptAtom::null());
    EXPECT_EQ(stack.at(1), ScriptAtom::undefined());

    LumioScriptStack wide(&gc());
    wide.ensureSpace(300);
    EXPECT_EQ(wide.capacity(), 300u);
    EXPECT_DEATH(
        {
            pelgc::testing::sendOutputToStandardError();
            wide.ensureSpace(0x20000000);
        },
        "too-large object");
}

TEST_F(LegacyHandleStackTest, ValuesOnTheStackAndRootedObjectsSurviveCollections) {
    LumioScriptStack stack(&gc());
    pushNewObject(stack);
    ScriptObjectRoot* holder = ScriptObjectRoot::create(runtime());
    EXPECT_EQ(holder->object()->count(), 1u);
    // The stack is not counted: only a full collection, which scans it, keeps its object.
    gc().collect(false);
    EXPECT_EQ(runtime().objectsGone, 0);
    EXPECT_EQ(stack.at(0).objectValue()->slotCapacity(), 4u);
    (void)stack.pop();
    gc().collect(false);
    EXPECT_EQ(runtime().objectsGone, 1);
    delete holder;
    gc().reap(false);
    EXPECT_EQ(runtime().objectsGone, 2);
}

}  // namespace
}  // namespace lumio
