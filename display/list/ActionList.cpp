/*
 * Keeps queued actions in a singly linked list whose head and tail are both null when it is empty.
 * queueActions filters a request and appends an entry for it, while moveEntriesFor and prependList
 * relink existing entries between lists without copying them. removeThread and removeCodeIn cancel
 * entries by blanking them in place, so the order and links of the queue survive.
 */
#include "display/list/ActionList.h"

#include "display/list/NodeTimeline.h"

namespace lumio {

// context, code and userData are raw pointers that this trace does not report to the collector.
bool ActionEntry::trace(pelgc::GC* gc, std::size_t) {
    timeline.trace(gc);
    next.trace(gc);
    extra.trace(gc);
    return false;
}

// The next link is kept, so the removal loops can step on from a blanked entry. With timeline and
// code null, later passes for a timeline or a code range no longer match it.
void ActionEntry::neutralise() {
    code = nullptr;
    timeline = nullptr;
    eventIndex = kNoEvent;
    kind = kNeutralisedKind;
}

bool ActionList::trace(pelgc::GC* gc, std::size_t) {
    head_.trace(gc);
    tail_.trace(gc);
    return false;
}

void ActionList::append(ActionEntry& entry) {
    // A moved entry still points into its old list, so its link is cut before it becomes the tail.
    entry.next = nullptr;
    if (tail_.get() != nullptr) {
        tail_->next = &entry;
    } else {
        head_ = &entry;
    }
    tail_ = &entry;
}

void ActionList::queueActions(const QueuedAction& action) {
    if (disabled) return;
    // Handler calls of movies older than version 6 are dropped; their code blocks are queued.
    if (action.timeline != nullptr && action.eventIndex != ActionEntry::kNoEvent &&
        action.timeline->lmvVersion() < kFirstVersionWithEventHandlers) {
        return;
    }
    // Without a given context the code runs under its timeline's.
    const void* context = action.context;
    if (context == nullptr) {
        if (action.timeline == nullptr) return;
        context = action.timeline->securityContext();
        if (context == nullptr) return;
    }
    auto* entry = new (gc()) ActionEntry();
    entry->timeline = action.timeline;
    entry->context = context;
    entry->extra = action.extra;
    entry->startOffset = action.startOffset;
    entry->position = action.startOffset;
    entry->code = action.code;
    entry->userData = action.userData;
    entry->eventIndex = action.eventIndex;
    entry->length = action.length;
    append(*entry);
}

void ActionList::moveEntriesFor(const NodeTimeline* timeline, ActionList& destination, bool keepHead) {
    ActionEntry* previous = nullptr;
    ActionEntry* entry = head_;
    while (entry != nullptr) {
        // Read before the entry moves, because append clears its next link.
        ActionEntry* following = entry->next;
        const bool pinned = keepHead && entry == head_.get();
        if (entry->timeline.get() != timeline || pinned) {
            previous = entry;
            entry = following;
            continue;
        }
        // Unlink the entry, then append it to the destination.
        if (previous != nullptr) {
            previous->next = following;
        } else {
            head_ = following;
        }
        // When the last entry leaves, the tail falls back to the one before it, or to null if none
        // is left. Moving t1 out of A(t1), B(t2), C(t1) leaves B as both head and tail, and
        // destination gains A, then C.
        if (tail_.get() == entry) tail_ = previous;
        destination.append(*entry);
        entry = following;
    }
}

void ActionList::prependList(ActionList& other) {
    if (other.head_.get() == nullptr) return;
    // Must come before head_ changes, since the old head has to follow other's last entry.
    other.tail_->next = head_.get();
    if (tail_.get() == nullptr) tail_ = other.tail_.get();
    head_ = other.head_.get();
    other.clear();
}

void ActionList::removeThread(const NodeTimeline* timeline, bool keepValid) {
    for (ActionEntry* entry = head_; entry != nullptr; entry = entry->next) {
        if (entry->timeline.get() != timeline) continue;
        if (keepValid) {
            const std::optional<bool> valid = timeline->actionCodeStillValid(entry->code, entry->eventIndex);
            if (!valid.has_value() || *valid) continue;
        }
        entry->neutralise();
    }
}

void ActionList::removeCodeIn(const uint8_t* data, int32_t length) {
    const uint8_t* end = data + length;
    for (ActionEntry* entry = head_; entry != nullptr; entry = entry->next) {
        // The end is exclusive: with length 10, code at data + 9 is neutralised and code at data +
        // 10 stays.
        if (entry->code != nullptr && entry->code >= data && entry->code < end) entry->neutralise();
    }
}

void ActionList::clear() {
    head_ = nullptr;
    tail_ = nullptr;
}

}  // namespace lumio
