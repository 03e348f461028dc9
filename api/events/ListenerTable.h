#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "api/events/ListenerList.h"
#include "vm/core/GCList.h"

namespace vexcore {
class String;
}

namespace lumio {

class SecurityContext;

// The lists of one priority in one phase group, one per event type.
class PriorityBucket final : public pelgc::GCObject {
public:
    PriorityBucket(pelgc::GC* gc, int32_t priority) : priority_(priority), lists_(gc, 4) {}

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] int32_t priority() const { return priority_; }
    // The type's list, or null.
    [[nodiscard]] ListenerList* find(const vexcore::String* type) const {
        // The length once: each read checks the list's guard, and the scan changes nothing.
        const uint32_t count = lists_.length();
        for (uint32_t i = 0; i < count; ++i) {
            ListenerList* list = lists_.get(i);
            if (list->type() == type) return list;
        }
        return nullptr;
    }
    void add(ListenerList* list) { lists_.add(list); }
    [[nodiscard]] uint32_t listCount() const { return lists_.length(); }
    [[nodiscard]] ListenerList* listAt(uint32_t index) const { return lists_.get(index); }
    // Bytes of the type table.
    [[nodiscard]] std::size_t tableBytes() const { return 16 * static_cast<std::size_t>(lists_.capacity()); }

private:
    int32_t priority_;
    vexcore::GCList<ListenerList> lists_;
};

// The listeners of one phase group: buckets in ascending priority, each priority at most once.
// Buckets are made on demand and stay, even when they become empty.
class PriorityGroup final : public pelgc::GCObject {
public:
    explicit PriorityGroup(pelgc::GC* gc) : buckets_(gc) {}

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] uint32_t bucketCount() const { return buckets_.length(); }
    [[nodiscard]] PriorityBucket* bucketAt(uint32_t index) const { return buckets_.get(index); }
    // The bucket of priority; with create, a new one in its place when there is none.
    [[nodiscard]] PriorityBucket* bucket(int32_t priority, bool create);
    // How many buckets were made: while it stays the same, every bucket keeps its index.
    [[nodiscard]] uint32_t bucketsMade() const { return bucketsMade_; }

private:
    vexcore::GCList<PriorityBucket> buckets_;
    uint32_t bucketsMade_ = 0;
};

// Counters of registrations that also register the dispatcher elsewhere.
struct RegistrationCounts {
    int32_t touch = 0;
    int32_t gesture = 0;
    int32_t enterFrame = 0;
    int32_t frameConstructed = 0;
    int32_t exitFrame = 0;
    int32_t activate = 0;
    int32_t deactivate = 0;
    int32_t throttle = 0;
    int32_t frameLabel = 0;
};

// The listener table of one dispatcher: the capture group (listeners added with useCapture) and the
// bubble group (the others, which serve the target and bubble phases), the registration counters and
// the render registrations of a display object that is on no display list yet.
class ListenerTable final : public pelgc::GCObject {
public:
    ListenerTable() = default;

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] PriorityGroup* group(bool capture) const { return capture ? capture_.get() : bubble_.get(); }
    // The list of type at priority in a group, after its sweep; with create, the group, bucket and
    // list are made as needed. Null when absent and not created.
    [[nodiscard]] ListenerList* findList(vexcore::String* type, bool capture, int32_t priority, bool create,
                                         uint32_t stamp);
    // The list of type in a bucket, after its sweep, or null.
    [[nodiscard]] static ListenerList* listIn(PriorityBucket& bucket, const vexcore::String* type, uint32_t stamp) {
        ListenerList* list = bucket.find(type);
        if (list != nullptr) list->sweep(stamp);
        return list;
    }

    RegistrationCounts counts;
    std::vector<SecurityContext*> pendingRender;

    // The size estimate of the groups and buckets.
    [[nodiscard]] std::size_t bytesUsed() const;

private:
    pelgc::GCMember<PriorityGroup> capture_;
    pelgc::GCMember<PriorityGroup> bubble_;
};

}  // namespace lumio
