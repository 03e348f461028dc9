#pragma once

namespace lumio {

class NodeTimeline;

// A small list of timelines (those playing a stream sound, those whose load is being completed), newest
// first. Removing the element an iterator stands on moves that iterator on to the next element.
class TimelineList {
public:
    class Iterator;

    TimelineList() = default;
    ~TimelineList();
    TimelineList(const TimelineList&) = delete;
    TimelineList& operator=(const TimelineList&) = delete;

    void add(NodeTimeline& timeline);
    // Removes the first element of the timeline; later elements of the same timeline stay.
    void remove(NodeTimeline& timeline);
    [[nodiscard]] bool contains(const NodeTimeline& timeline) const;

private:
    struct Element {
        NodeTimeline* timeline;
        Element* next;
    };

    Element* head_ = nullptr;
    Iterator* iterators_ = nullptr;
};

class TimelineList::Iterator {
public:
    explicit Iterator(TimelineList& list);
    ~Iterator();
    Iterator(const Iterator&) = delete;
    Iterator& operator=(const Iterator&) = delete;

    [[nodiscard]] NodeTimeline* next();

private:
    friend class TimelineList;
    TimelineList& list_;
    Element* current_;
    Iterator* next_;
};

}  // namespace lumio
