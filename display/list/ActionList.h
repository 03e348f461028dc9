#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"

namespace lumio {

class NodeTimeline;

// One queued legacy action block, clip-event handler call or deferred clip construction.
class ActionEntry : public pelgc::GCObject {
public:
    static constexpr int32_t kNoEvent = -1;
    static constexpr int32_t kWholeLength = 0x7fffffff;
    static constexpr int32_t kNeutralisedKind = -1;

    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    // Empties the entry in place: it stays queued until the queue is emptied, and does nothing.
    void neutralise();

    pelgc::GCMember<NodeTimeline> timeline;
    const void* context = nullptr;  // the security context the code runs under
    pelgc::GCMember<ActionEntry> next;
    pelgc::GCMember<pelgc::GCObject> extra;
    int32_t startOffset = 0;
    int32_t position = 0;
    const uint8_t* code = nullptr;  // null for constructions
    void* userData = nullptr;
    int32_t codeOffset = 0;
    int32_t eventIndex = kNoEvent;
    int32_t kind = 0;
    int32_t length = kWholeLength;
};

// What a caller queues.
struct QueuedAction {
    const uint8_t* code = nullptr;
    int32_t startOffset = 0;
    NodeTimeline* timeline = nullptr;
    int32_t eventIndex = ActionEntry::kNoEvent;
    const void* context = nullptr;
    pelgc::GCObject* extra = nullptr;
    int32_t length = ActionEntry::kWholeLength;
    void* userData = nullptr;
};

// A queue of actions run later in the frame, in order.
class ActionList : public pelgc::GCObject {
public:
    // Clip-event handler calls need a movie of this version or later.
    static constexpr int32_t kFirstVersionWithEventHandlers = 6;

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // Appends an entry, unless the list is disabled, an event handler is asked of a movie too old for
    // them, or no security context can be found for the code.
    void queueActions(const QueuedAction& action);
    // Moves every entry of the timeline to the end of destination, in order; keepHead never moves the
    // list's first entry.
    void moveEntriesFor(const NodeTimeline* timeline, ActionList& destination, bool keepHead);
    // Moves all of other's entries in front of this list's; other becomes empty.
    void prependList(ActionList& other);
    // Neutralises the timeline's entries; with keepValid those whose code the movie still judges valid
    // stay (and all of a timeline without a movie).
    void removeThread(const NodeTimeline* timeline, bool keepValid);
    // Neutralises the entries whose code lies in the length bytes at data: those bytes are going.
    void removeCodeIn(const uint8_t* data, int32_t length);
    void clear();

    [[nodiscard]] ActionEntry* head() const { return head_; }
    bool disabled = false;

private:
    void append(ActionEntry& entry);

    pelgc::GCMember<ActionEntry> head_;
    pelgc::GCMember<ActionEntry> tail_;
};

}  // namespace lumio
