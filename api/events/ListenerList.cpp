#include "api/events/ListenerList.h"

#include "vm/core/String.h"

namespace lumio {

ListenerList::ListenerList(pelgc::GC* gc, vexcore::String* type) : type_(type), records_(gc) {}

bool ListenerList::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    type_.trace(gc);
    records_.gcTrace(gc);
    return false;
}

bool ListenerList::contains(vexcore::ScriptObject* listener) {
    if (hashSet_ == nullptr && records_.length() >= kHashSetThreshold) buildHashSet();
    if (hashSet_ == nullptr) return indexOf(listener) >= 0;
    const auto [first, last] = hashSet_->equal_range(ListenerRecord::identityHashOf(listener));
    for (auto entry = first; entry != last; ++entry) {
        if (entry->second->matches(listener)) return true;
    }
    return false;
}

void ListenerList::add(ListenerRecord* record) {
    detachWalks();
    records_.add(record);
    if (hashSet_ != nullptr) hashSet_->emplace(record->identityHash(), record);
}

int32_t ListenerList::indexOf(vexcore::ScriptObject* listener) const {
    for (uint32_t i = 0; i < records_.length(); ++i) {
        if (records_.get(i)->matches(listener)) return static_cast<int32_t>(i);
    }
    return -1;
}

void ListenerList::removeAt(uint32_t index) {
    detachWalks();
    ListenerRecord* record = records_.get(index);
    if (hashSet_ != nullptr) {
        // A record whose weak listener died left the set when it was built or sits under a hash that
        // can no longer be computed: search those by pointer.
        const bool live = record->liveFunction() != nullptr;
        auto [first, last] = live ? hashSet_->equal_range(record->identityHash())
                                  : std::make_pair(hashSet_->begin(), hashSet_->end());
        for (auto entry = first; entry != last; ++entry) {
            if (entry->second == record) {
                hashSet_->erase(entry);
                break;
            }
        }
    }
    records_.removeAt(index);
}

bool ListenerList::sweepCollected(uint32_t stamp) {
    sweepStamp_ = stamp;
    bool removed = false;
    for (uint32_t i = records_.length(); i-- > 0;) {
        if (records_.get(i)->liveFunction() == nullptr) {
            removeAt(i);
            removed = true;
        }
    }
    return removed;
}

ListenerList* ListenerList::snapshot() const {
    auto* copy = new (records_.gc()) ListenerList(records_.gc(), type_.get());
    copy->records_.ensureCapacity(records_.length());
    for (uint32_t i = 0; i < records_.length(); ++i) copy->records_.add(records_.get(i));
    return copy;
}

void ListenerList::detachWalks() {
    if (walks_ == nullptr) return;
    ListenerList* copy = snapshot();
    for (Walk* walk = walks_; walk != nullptr; walk = walk->next_) walk->copy_ = copy;
    walks_ = nullptr;
}

void ListenerList::buildHashSet() {
    hashSet_ = std::make_unique<std::unordered_multimap<uint64_t, ListenerRecord*>>(127);
    for (uint32_t i = 0; i < records_.length(); ++i) {
        ListenerRecord* record = records_.get(i);
        if (record->liveFunction() != nullptr) hashSet_->emplace(record->identityHash(), record);
    }
}

}  // namespace lumio
