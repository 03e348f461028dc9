/*
 * Keeps entries in a doubly linked list ordered by use, with a running sum of their costs. insert
 * and touch put an entry at the recent end; insert then evicts from the other end. An entry's
 * cache_ pointer tells whether it is listed, so eviction and the entry's destructor do not both
 * take it off.
 */
#include "render/gpu/GPURenderCache.h"

namespace lumio {

GPURenderCacheEntry::~GPURenderCacheEntry() {
    if (cache_ != nullptr) cache_->remove(*this);
}

void GPURenderCache::linkMostRecent(GPURenderCacheEntry& entry) {
    entry.older_ = mostRecent_;
    entry.newer_ = nullptr;
    if (mostRecent_ != nullptr) mostRecent_->newer_ = &entry;
    mostRecent_ = &entry;
    if (leastRecent_ == nullptr) leastRecent_ = &entry;
}

void GPURenderCache::unlink(GPURenderCacheEntry& entry) {
    if (entry.older_ != nullptr) entry.older_->newer_ = entry.newer_;
    if (entry.newer_ != nullptr) entry.newer_->older_ = entry.older_;
    if (mostRecent_ == &entry) mostRecent_ = entry.older_;
    if (leastRecent_ == &entry) leastRecent_ = entry.newer_;
    entry.older_ = nullptr;
    entry.newer_ = nullptr;
}

void GPURenderCache::remove(GPURenderCacheEntry& entry) {
    if (entry.cache_ != this) return;
    unlink(entry);
    // Subtracts the cost as it stands now, so it must not change between insert and removal.
    totalCost_ -= entry.cost_;
    entry.cache_ = nullptr;
}

void GPURenderCache::evict(GPURenderCacheEntry& entry) {
    // Removing first clears cache_, so the destructor run by delete skips the list. The callback
    // sees an entry that is still alive but no longer cached, and must not delete it.
    remove(entry);
    if (entry.evictCallback_ != nullptr) entry.evictCallback_(entry.evictData_, &entry);
    delete &entry;
}

void GPURenderCache::insert(GPURenderCacheEntry* entry) {
    if (entry == nullptr || entry->cache_ != nullptr) return;
    linkMostRecent(*entry);
    entry->cache_ = this;
    totalCost_ += entry->cost_;
    // Drop the oldest entries until the budget holds; an entry larger than the budget stays alone.
    while (totalCost_ > costLimit_ && leastRecent_ != entry) evict(*leastRecent_);
}

void GPURenderCache::touch(GPURenderCacheEntry& entry) {
    if (entry.cache_ == this && mostRecent_ != &entry) {
        unlink(entry);
        linkMostRecent(entry);
    }
    entry.stamp_ = useCounter_;
    ++useCounter_;
}

void GPURenderCache::clear() {
    while (mostRecent_ != nullptr) evict(*mostRecent_);
}

}  // namespace lumio
