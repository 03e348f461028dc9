/*
 * Checks how the registry keeps track of timelines and lets go of them safely. New timelines go
 * into a frame list addressed by position, others into a list walked by iterators, and queued
 * actions and action contexts may point at a timeline as well. forgetThread has to clear these
 * references without upsetting a walk in progress or the entries of other timelines.
 */
#include "display/list/TimelineRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/display/list/TimelineDouble.h"
#include "tests/display/list/TreeTestHost.h"

namespace lumio::testing {
namespace {

class TimelineRegistryTest : public ::testing::Test {
protected:
    // Allocated in the host's collector, which does not collect on its own here, so the plain
    // pointers in made stay valid.
    TimelineDouble* timeline(int32_t version = 10) { return new (&host.gc()) TimelineDouble(version); }
    // The order in which an iterator visits the frame list, as indexes into made.
    std::string visitOrder() {
        // Positions are joined without a separator, so the string is only readable for up to ten
        // timelines.
        std::string out;
        FrameTimelineList::Iterator it(registry.newThreads);
        while (NodeTimeline* t = it.next()) {
            for (std::size_t i = 0; i < made.size(); ++i) {
                if (made[i] == t) out += std::to_string(i);
            }
        }
        return out;
    }

    // Must stay above registry, which is built from this host's collector and has to be destroyed
    // before it.
    TreeTestHost host;
    TimelineRegistry registry{host.gc()};
    std::vector<TimelineDouble*> made;
};

TEST_F(TimelineRegistryTest, FrameListRegistersByPositionAndLeavesHoles) {
    for (int i = 0; i < 3; ++i) {
        made.push_back(timeline());
        registry.addNewThread(*made.back());
        EXPECT_EQ(made.back()->frameListIndex, static_cast<uint32_t>(i));
    }
    EXPECT_EQ(visitOrder(), "210");  // newest first

    registry.forgetThread(*made[1]);
    EXPECT_EQ(registry.newThreads.length(), 3u);
    EXPECT_EQ(registry.newThreads.at(1), nullptr);
    EXPECT_EQ(registry.newThreads.count(), 2u);
    EXPECT_EQ(made[1]->frameListIndex, 0u);

    // The root movie holds position 0 and is never removed; a stale position removes nothing.
    registry.forgetThread(*made[0]);
    // Slot 2 holds made[2], so removal has to compare the slot's timeline with the one passed in,
    // not trust the stored position alone.
    made[1]->frameListIndex = 2;
    registry.forgetThread(*made[1]);
    EXPECT_EQ(registry.newThreads.count(), 2u);
    EXPECT_EQ(registry.newThreads.at(0), made[0]);
    EXPECT_EQ(registry.newThreads.at(2), made[2]);
}

TEST_F(TimelineRegistryTest, FrameListCompactsAfterTheLastIteratorWhenThirtyPercentEmpty) {
    struct Case {
        int removed;
        uint32_t lengthAfter;
    };
    // Two holes in ten are 20 percent and the length stays 10; three are 30 percent, which is
    // enough to close up to 7.
    for (const Case& c : {Case{2, 10}, Case{3, 7}}) {
        registry.newThreads.clear();
        made.clear();
        for (int i = 0; i < 10; ++i) {
            made.push_back(timeline());
            registry.addNewThread(*made.back());
        }
        {
            // Two iterators are open, so compaction has to wait for the second one to end; moving
            // slots earlier would upset the walk.
            FrameTimelineList::Iterator outer(registry.newThreads);
            FrameTimelineList::Iterator inner(registry.newThreads);
            for (int i = 1; i <= c.removed; ++i) registry.newThreads.remove(*made[static_cast<std::size_t>(i)]);
            EXPECT_EQ(inner.next(), made[9]);
        }
        EXPECT_EQ(registry.newThreads.length(), c.lengthAfter) << c.removed << " removed";
        for (uint32_t p = 0; p < registry.newThreads.length(); ++p) {
            NodeTimeline* t = registry.newThreads.at(p);
            if (t != nullptr) {
                // Positions must be rewritten when slots move, because a timeline with a stale
                // position can no longer be removed.
                EXPECT_EQ(t->frameListIndex, p);
            }
        }
    }
}

TEST_F(TimelineRegistryTest, RemovingUnderAnIteratorMovesItOn) {
    for (int i = 0; i < 3; ++i) made.push_back(timeline());
    for (TimelineDouble* t : made) registry.loadingThreads.add(*t);  // list order 2, 1, 0
    TimelineList::Iterator it(registry.loadingThreads);
    EXPECT_EQ(it.next(), made[2]);
    // The iterator already holds the element it will return next, so removing made[1] has to push
    // it on to made[0].
    registry.forgetThread(*made[1]);  // the element the iterator stands on
    EXPECT_EQ(it.next(), made[0]);
    EXPECT_EQ(it.next(), nullptr);
    EXPECT_FALSE(registry.loadingThreads.contains(*made[1]));
}

TEST_F(TimelineRegistryTest, PurgeNeutralisesQueuedActionsAndClearsContextTargets) {
    TimelineDouble* dying = timeline();
    TimelineDouble* other = timeline();
    static constexpr uint8_t kCode[] = {0x07, 0x00};
    for (TimelineDouble* t : {dying, other}) {
        registry.actionList(1).queueActions(QueuedAction{.code = kCode, .startOffset = 4, .timeline = t});
    }
    auto* context = new (&host.gc()) ActionContext();
    context->target = dying;
    context->targetFlag = 1;
    context->secondTimeline = dying;
    registry.pushActionContext(*context);

    registry.forgetThread(*dying);
    // The entry is blanked in place and stays linked, so the queue keeps its order and the next
    // entry is still reachable.
    ActionEntry* first = registry.actionList(1).head();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, ActionEntry::kNeutralisedKind);
    EXPECT_EQ(first->code, nullptr);
    EXPECT_EQ(first->timeline.get(), nullptr);
    EXPECT_EQ(first->next->timeline.get(), other);  // the other timeline's entry is untouched
    EXPECT_EQ(first->next->code, kCode);
    // The context itself stays on the stack at depth 1; only its references to the forgotten
    // timeline are cleared.
    EXPECT_EQ(registry.currentActionContext(), context);
    EXPECT_EQ(context->target.get(), nullptr);
    EXPECT_EQ(context->targetFlag, 0);
    EXPECT_EQ(context->secondTimeline.get(), nullptr);
    EXPECT_EQ(registry.actionDepth(), 1);
}

}  // namespace
}  // namespace lumio::testing
