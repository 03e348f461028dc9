/*
 * Tests which queued actions an ActionList accepts and how its entries are moved, prepended and
 * neutralised. Each case allocates its own list and timeline, so one case cannot affect the next,
 * and results are compared as short strings built by walking the entries from the head. The move
 * and prepend tests queue one more entry at the end, because a wrong tail would not show in a walk
 * of the entries already there.
 */
#include "display/list/ActionList.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/display/list/TimelineDouble.h"
#include "tests/display/list/TreeTestHost.h"

namespace lumio::testing {
namespace {

// The start offsets of the list's entries in order: a list's contents at a glance.
std::string offsets(const ActionList& list) {
    std::string out;
    // Offsets are joined without a separator, so tests use single digits: entries 1 and 2 would
    // otherwise read the same as one entry 12.
    for (ActionEntry* e = list.head(); e != nullptr; e = e->next) out += std::to_string(e->startOffset);
    return out;
}

class ActionListTest : public ::testing::Test {
protected:
    // Created through the host's collector, so the tests hold plain references and delete nothing.
    ActionList& list() { return *new (&host.gc()) ActionList(); }
    TimelineDouble& timeline(int32_t version = 10) { return *new (&host.gc()) TimelineDouble(version); }

    TreeTestHost host;
    static constexpr uint8_t kCode[] = {0x00};
};

TEST_F(ActionListTest, WhatGetsQueued) {
    struct Case {
        const char* what;
        bool disabled;
        int32_t version;
        int32_t eventIndex;
        bool withTimeline;
        bool timelineHasContext;
        bool queued;
    };
    // The version matters only for handler calls: index 3 is refused in version 5 and accepted in
    // 6, while a plain code block is queued in version 5 too. The last two rows differ in what is
    // absent, the timeline itself or its context.
    const Case cases[] = {
        {"a code block", false, 5, ActionEntry::kNoEvent, true, true, true},
        {"a handler call in version 6", false, 6, 3, true, true, true},
        {"a handler call in version 5", false, 5, 3, true, true, false},
        {"anything on a disabled list", true, 10, ActionEntry::kNoEvent, true, true, false},
        {"code with neither context nor timeline", false, 10, ActionEntry::kNoEvent, false, true, false},
        {"code whose timeline has no context", false, 10, ActionEntry::kNoEvent, true, false, false},
    };
    for (const Case& c : cases) {
        ActionList& l = list();
        l.disabled = c.disabled;
        TimelineDouble& t = timeline(c.version);
        if (!c.timelineHasContext) t.context = nullptr;
        l.queueActions(QueuedAction{.code = kCode, .timeline = c.withTimeline ? &t : nullptr, .eventIndex = c.eventIndex});
        EXPECT_EQ(l.head() != nullptr, c.queued) << c.what;
        if (l.head() != nullptr) {
            // No row passes a context, so the entry has to take it from its timeline.
            EXPECT_EQ(l.head()->context, &t) << c.what;
        }
    }
}

TEST_F(ActionListTest, MovingEntriesOfOneTimeline) {
    struct Case {
        bool keepHead;
        const char* sourceAfter;
        const char* destinationAfter;
    };
    // The source starts as 1a 2b 3a 4b 5a and the destination as 9. Without keepHead, 1, 3 and 5
    // move in their order, giving 24 and 9135. With it, entry 1 stays although it belongs to a,
    // giving 124 and 935.
    for (const Case& c : {Case{false, "24", "9135"}, Case{true, "124", "935"}}) {
        TimelineDouble& a = timeline();
        TimelineDouble& b = timeline();
        ActionList& source = list();
        ActionList& destination = list();
        destination.queueActions(QueuedAction{.code = kCode, .startOffset = 9, .timeline = &b});
        for (auto [offset, t] : {std::pair{1, &a}, {2, &b}, {3, &a}, {4, &b}, {5, &a}}) {
            source.queueActions(QueuedAction{.code = kCode, .startOffset = offset, .timeline = t});
        }
        source.moveEntriesFor(&a, destination, c.keepHead);
        EXPECT_EQ(offsets(source), c.sourceAfter);
        EXPECT_EQ(offsets(destination), c.destinationAfter);
        // The tails stay right: a later entry goes to the end of each list.
        source.queueActions(QueuedAction{.code = kCode, .startOffset = 7, .timeline = &b});
        // Entry 5 was the source's tail and has moved away, so 7 must now hang behind 4.
        EXPECT_EQ(offsets(source), std::string(c.sourceAfter) + "7");
    }
}

TEST_F(ActionListTest, Prepending) {
    struct Case {
        std::initializer_list<int> target;
        std::initializer_list<int> other;
        const char* after;
    };
    // The other list's entries go in front in their own order, so 1 with 3, 4 becomes 341. The
    // first two rows cover an empty list on either side.
    for (const Case& c : {Case{{1, 2}, {}, "12"}, Case{{}, {3, 4}, "34"}, Case{{1}, {3, 4}, "341"}}) {
        TimelineDouble& t = timeline();
        ActionList& target = list();
        ActionList& other = list();
        for (int o : c.target) target.queueActions(QueuedAction{.startOffset = o, .timeline = &t});
        for (int o : c.other) other.queueActions(QueuedAction{.startOffset = o, .timeline = &t});
        target.prependList(other);
        EXPECT_EQ(offsets(target), c.after);
        EXPECT_EQ(other.head(), nullptr);
        // When the target was empty, its tail has to become the other list's last entry, so that 8
        // follows 4 and gives 348.
        target.queueActions(QueuedAction{.startOffset = 8, .timeline = &t});
        EXPECT_EQ(offsets(target), std::string(c.after) + "8");
    }
}

TEST_F(ActionListTest, RemovingATimelineThatKeepsValidCode) {
    static constexpr uint8_t kStale[] = {0x01};
    struct Case {
        bool hasMovie;
        const char* kindsAfter;  // the kind of each entry, n for neutralised
    };
    // With a movie, only the entry whose code is the timeline's invalidCode is neutralised. It
    // stays linked, so the walk still finds two entries. Without a movie neither entry changes.
    for (const Case& c : {Case{true, "0n"}, Case{false, "00"}}) {
        TimelineDouble& t = timeline();
        t.hasMovie = c.hasMovie;
        t.invalidCode = kStale;
        ActionList& l = list();
        l.queueActions(QueuedAction{.code = kCode, .timeline = &t});
        l.queueActions(QueuedAction{.code = kStale, .timeline = &t});
        l.removeThread(&t, true);
        std::string kinds;
        for (ActionEntry* e = l.head(); e != nullptr; e = e->next) {
            kinds += e->kind == ActionEntry::kNeutralisedKind ? "n" : std::to_string(e->kind);
        }
        EXPECT_EQ(kinds, c.kindsAfter);
    }
}

}  // namespace
}  // namespace lumio::testing
