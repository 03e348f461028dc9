/*
 * Keeps a singly linked list that owns its elements but not the timelines, and links every live
 * iterator into iterators_ so that remove can move them on. An iterator must end before its list
 * does, since its destructor unlinks itself through list_.
 */
#include "display/list/TimelineList.h"

namespace lumio {

TimelineList::~TimelineList() {
    while (head_ != nullptr) {
        Element* next = head_->next;
        delete head_;
        head_ = next;
    }
}

void TimelineList::add(NodeTimeline& timeline) { head_ = new Element{&timeline, head_}; }

void TimelineList::remove(NodeTimeline& timeline) {
    for (Element** link = &head_; *link != nullptr; link = &(*link)->next) {
        Element* element = *link;
        if (element->timeline != &timeline) continue;
        *link = element->next;
        // current_ is the element an iterator hands out next, so it has to leave this one before
        // the delete.
        for (Iterator* it = iterators_; it != nullptr; it = it->next_) {
            if (it->current_ == element) it->current_ = element->next;
        }
        delete element;
        return;
    }
}

bool TimelineList::contains(const NodeTimeline& timeline) const {
    for (const Element* e = head_; e != nullptr; e = e->next) {
        if (e->timeline == &timeline) return true;
    }
    return false;
}

TimelineList::Iterator::Iterator(TimelineList& list) : list_(list), current_(list.head_), next_(list.iterators_) {
    list.iterators_ = this;
}

TimelineList::Iterator::~Iterator() {
    Iterator** link = &list_.iterators_;
    while (*link != this) link = &(*link)->next_;
    *link = next_;
}

// Steps on before returning, so the caller may remove the returned timeline during the walk.
// Timelines added meanwhile go in at the head and are not visited.
NodeTimeline* TimelineList::Iterator::next() {
    if (current_ == nullptr) return nullptr;
    NodeTimeline* timeline = current_->timeline;
    current_ = current_->next;
    return timeline;
}

}  // namespace lumio
