/*
 * Gives indexed access to children that are stored as a linked sibling list, by copying their
 * pointers into a cache on the parent. count rebuilds that cache when needed, and at and indexOf
 * go through count first; cachedAt reads only what is already there. Code that relinks children
 * has to report it through markStale, childAdded or childRemoved, or the indices go wrong.
 */
#include "display/list/ChildIndex.h"

#include "display/list/SObject.h"

namespace lumio {

pelgc::GCMember<SObject>& ChildIndex::nextSlot(SObject& node) { return node.nextSibling_; }

void ChildIndex::markStale(SObject& parent) {
    parent.set(SObjectFlag::ChildIndexStale);
    // The old pointers stay in the cache until the next rebuild, so readers must check the flag
    // and count first.
    parent.childCount_ = 0;
}

void ChildIndex::rebuild(SObject& parent) {
    parent.childIndexCache_.clear();
    for (SObject* child = parent.firstChild(); child != nullptr; child = child->nextSibling()) {
        parent.childIndexCache_.push_back(child);
    }
    parent.childCount_ = static_cast<int64_t>(parent.childIndexCache_.size());
    parent.clear(SObjectFlag::ChildIndexStale);
}

// The cache is usable when it is not stale and the count agrees with it; an empty list has count 0,
// which reads as not counted, so it is rebuilt (cheaply) each time.
int64_t ChildIndex::count(SObject& parent) {
    if (parent.has(SObjectFlag::ChildIndexStale) || parent.childCount_ == 0) rebuild(parent);
    return parent.childCount_;
}

SObject* ChildIndex::at(SObject& parent, int64_t index) {
    // count may rebuild the cache, so it has to run before the cache is read.
    if (index < 0 || index >= count(parent)) return nullptr;
    return parent.childIndexCache_[static_cast<std::size_t>(index)];
}

int64_t ChildIndex::indexOf(SObject& parent, const SObject& child) {
    const int64_t n = count(parent);
    for (int64_t i = 0; i < n; ++i) {
        if (parent.childIndexCache_[static_cast<std::size_t>(i)] == &child) return i;
    }
    return -1;
}

SObject* ChildIndex::cachedAt(const SObject& parent, int64_t index) {
    if (parent.has(SObjectFlag::ChildIndexStale) || index < 0 || parent.childCount_ <= index ||
        static_cast<int64_t>(parent.childIndexCache_.size()) <= index) {
        return nullptr;
    }
    return parent.childIndexCache_[static_cast<std::size_t>(index)];
}

void ChildIndex::childAdded(SObject& parent, SObject& child, bool last) {
    // With three children cached, an append makes four, but an insertion further forward shifts
    // the later indices and drops the cache. A first child also takes the stale path, as its
    // parent's count is 0.
    const bool cacheValid = !parent.has(SObjectFlag::ChildIndexStale) && parent.childCount_ != 0 &&
                            static_cast<int64_t>(parent.childIndexCache_.size()) == parent.childCount_;
    if (last && cacheValid) {
        parent.childIndexCache_.push_back(&child);
        ++parent.childCount_;
    } else {
        markStale(parent);
    }
}

void ChildIndex::childRemoved(SObject& parent) { markStale(parent); }

}  // namespace lumio
