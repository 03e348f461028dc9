#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "api/events/ListenerRecord.h"
#include "vm/core/GCList.h"

namespace vexcore {
class String;
}

namespace lumio {

// The records of one event type at one priority of one phase group, in registration order. From 50
// records on, a hash set over their listener identities keeps the duplicate test off the linear scan.
// Weakly held listeners that were collected leave the list at its first sweep after the collection.
class ListenerList final : public pelgc::GCObject {
public:
    // A dispatch's view of a list: the records as they were when the walk began. The walk reads the
    // live list until the list first changes; that change hands every walk still reading it one copy
    // of the records from before the change, so a dispatch copies nothing unless a listener adds or
    // removes a record of the list while it runs. Walks live on the stack.
    class Walk {
    public:
        explicit Walk(ListenerList& list) : list_(&list), next_(list.walks_) { list.walks_ = this; }
        // Walks live on the stack and end in the reverse order of their start, so one still reading its
        // list is the list's innermost walk.
        ~Walk() {
            if (copy_ != nullptr) return;
            assert(list_->walks_ == this && "walks end innermost first");
            list_->walks_ = next_;
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

        [[nodiscard]] uint32_t length() const { return view().length(); }
        [[nodiscard]] ListenerRecord* at(uint32_t index) const { return view().at(index); }

    private:
        friend class ListenerList;
        [[nodiscard]] const ListenerList& view() const { return copy_ != nullptr ? *copy_ : *list_; }

        ListenerList* list_;
        // The records from before the first change, once there was one.
        ListenerList* copy_ = nullptr;
        // The next walk still reading list_.
        Walk* next_;
    };

    // The record count from which an add builds the hash set.
    static constexpr uint32_t kHashSetThreshold = 50;

    ListenerList(pelgc::GC* gc, vexcore::String* type);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] vexcore::String* type() const { return type_.get(); }
    [[nodiscard]] uint32_t length() const { return records_.length(); }
    [[nodiscard]] ListenerRecord* at(uint32_t index) const { return records_.get(index); }
    [[nodiscard]] bool hasHashSet() const { return hashSet_ != nullptr; }

    // Whether a live record registers listener (building the hash set first when the list has grown
    // to the threshold).
    [[nodiscard]] bool contains(vexcore::ScriptObject* listener);
    void add(ListenerRecord* record);
    // The index of the first record of listener, or -1.
    [[nodiscard]] int32_t indexOf(vexcore::ScriptObject* listener) const;
    void removeAt(uint32_t index);
    // Removes the records whose listener was collected, once per collection: stamp is the host's
    // collection count. Answers whether anything was removed.
    bool sweep(uint32_t stamp) { return sweepStamp_ != stamp && sweepCollected(stamp); }
private:
    // sweep() once a collection has run since the last sweep.
    bool sweepCollected(uint32_t stamp);
    // A new list with the same records in the same order.
    [[nodiscard]] ListenerList* snapshot() const;
    // Before a change: the walks reading the list get their copy and stop reading it.
    void detachWalks();
    void buildHashSet();

    pelgc::GCMember<vexcore::String> type_;
    vexcore::GCList<ListenerRecord> records_;
    // identity hash -> record; an index over records_, which keeps the records alive.
    std::unique_ptr<std::unordered_multimap<uint64_t, ListenerRecord*>> hashSet_;
    uint32_t sweepStamp_ = 0;
    // The walks reading the list, innermost first.
    Walk* walks_ = nullptr;
};

}  // namespace lumio
