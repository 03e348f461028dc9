#pragma once

#include <cstdint>
#include <vector>

namespace lumio {

class NodeTimeline;

// Every timeline that takes part in frame processing. Removal leaves a null hole so that positions
// stay stable while iterators walk; each timeline keeps its own position, so removal needs no search.
// When the last iterator ends, a list that is 30% or more holes is compacted and renumbered.
class FrameTimelineList {
public:
    class Iterator;

    FrameTimelineList() { entries_.reserve(kInitialCapacity); }

    // Appends the timeline and stores its position in it.
    void add(NodeTimeline& timeline);
    // Empties the entry of the timeline; nothing when its position is 0 or names another timeline.
    void remove(NodeTimeline& timeline);
    // Empties the list as a whole.
    void clear();

    [[nodiscard]] uint32_t length() const { return static_cast<uint32_t>(entries_.size()); }
    [[nodiscard]] uint32_t count() const { return count_; }
    [[nodiscard]] NodeTimeline* at(uint32_t position) const { return entries_[position]; }

private:
    static constexpr std::size_t kInitialCapacity = 128;
    void compact();

    std::vector<NodeTimeline*> entries_;
    Iterator* iterators_ = nullptr;
    uint32_t count_ = 0;
};

// Walks the list from the last entry to the first, skipping holes. Iterators nest.
class FrameTimelineList::Iterator {
public:
    explicit Iterator(FrameTimelineList& list);
    ~Iterator();
    Iterator(const Iterator&) = delete;
    Iterator& operator=(const Iterator&) = delete;

    [[nodiscard]] NodeTimeline* next();

private:
    FrameTimelineList& list_;
    int64_t position_;
    Iterator* next_;
};

}  // namespace lumio
