/*
 * Keeps the registered timelines in one vector whose positions survive removals. Each timeline
 * stores its own position, removal leaves a null hole there, and iterators walk from the back over
 * the holes. Live iterators form a linked stack, and the holes are squeezed out only once it is
 * empty.
 */
#include "display/list/FrameTimelineList.h"

#include "display/list/NodeTimeline.h"

namespace lumio {

void FrameTimelineList::add(NodeTimeline& timeline) {
    timeline.frameListIndex = length();
    entries_.push_back(&timeline);
    ++count_;
}

void FrameTimelineList::remove(NodeTimeline& timeline) {
    const uint32_t position = timeline.frameListIndex;
    // Position 0 is the root movie's for the life of the list, and marks a timeline not registered.
    if (position == 0 || position >= length() || entries_[position] != &timeline) return;
    entries_[position] = nullptr;
    timeline.frameListIndex = 0;
    --count_;
}

void FrameTimelineList::clear() {
    entries_.clear();
    count_ = 0;
}

void FrameTimelineList::compact() {
    const auto size = static_cast<uint32_t>(entries_.size());
    // Integer arithmetic in tenths: 10 entries with 8 live give 2 and stay, with 7 live give 3 and
    // are compacted. The size test also prevents a division by zero.
    if (size == 0 || (size - count_) * 10u / size < 3u) return;
    uint32_t kept = 0;
    for (NodeTimeline* timeline : entries_) {
        if (timeline == nullptr) continue;
        timeline->frameListIndex = kept;
        entries_[kept++] = timeline;
    }
    entries_.resize(kept);
}

FrameTimelineList::Iterator::Iterator(FrameTimelineList& list)
    : list_(list), position_(static_cast<int64_t>(list.length()) - 1), next_(list.iterators_) {
    list.iterators_ = this;
}

FrameTimelineList::Iterator::~Iterator() {
    Iterator** link = &list_.iterators_;
    while (*link != this) link = &(*link)->next_;
    *link = next_;
    if (list_.iterators_ == nullptr) list_.compact();
}

NodeTimeline* FrameTimelineList::Iterator::next() {
    while (position_ >= 0) {
        // The position moves on before the return, so the caller may remove the timeline it gets.
        // Entries appended during the walk are not visited.
        NodeTimeline* timeline = list_.entries_[static_cast<std::size_t>(position_--)];
        if (timeline != nullptr) return timeline;
    }
    return nullptr;
}

}  // namespace lumio
