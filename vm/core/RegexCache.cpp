/*
 * Serves compiled expressions from a small fixed table. lookup answers either a hit or an emptied
 * entry, which the caller completes with fill, and its counters decide when caching stops.
 */
#include "vm/core/RegexCache.h"

#include "platform/gc/RCObject.h"
#include "vm/core/String.h"

namespace vexcore {

RegexCache::Entry* RegexCache::find(const String* pattern, const String* options) {
    for (Entry& entry : entries_) {
        // An evicted entry has a null pattern, so the last test keeps a null lookup from hitting
        // it.
        if (entry.pattern == pattern && entry.options == options && entry.pattern != nullptr) return &entry;
    }
    return nullptr;
}

bool RegexCache::contains(const String* pattern, const String* options) const {
    for (const Entry& entry : entries_) {
        if (entry.pattern == pattern && entry.options == options && entry.pattern != nullptr) return true;
    }
    return false;
}

RegexCache::Result RegexCache::lookup(const String* pattern, const String* options) {
    // 1. A disabled cache always misses on its first entry and keeps no books.
    if (disabled_) {
        evict(entries_[0]);
        return {&entries_[0], false};
    }

    // 2. A hit by identity.
    Entry* entry = find(pattern, options);
    const bool hit = entry != nullptr;

    // 3. A miss evicts the least recently used entry and judges whether the cache pays.
    if (!hit) {
        entry = &entries_[0];
        for (Entry& candidate : entries_) {
            // Used entries have stamps from 1 up, so an empty entry, with stamp 0, is taken before
            // any of them.
            if (candidate.stamp < entry->stamp) entry = &candidate;
        }
        // An entry used 5 times adds 4 reuses; one never used adds to neither counter.
        if (entry->useCount == 1) {
            ++evictedAfterOneUse_;
        } else if (entry->useCount > 1) {
            reuses_ += entry->useCount - 1;
        }
        // With 500 entries evicted after one use, 49 reuses turn the cache off (490 < 500) and 50
        // keep it on.
        if (lookups_ > kWarmUpLookups && reuses_ * 10 < evictedAfterOneUse_) disabled_ = true;
        evict(*entry);
    }

    // 4. Stamp the entry as the most recent.
    ++lookups_;
    // The entry is stamped before it is filled; if the caller never fills it, its null pattern
    // keeps it from hitting.
    entry->stamp = lookups_;
    ++entry->useCount;
    return {entry, hit};
}

void RegexCache::fill(Entry& entry, String* pattern, String* options, pelgc::RCObject* compiled) {
    releaseHeld(entry);
    for (pelgc::RCObject* held :
         {static_cast<pelgc::RCObject*>(pattern), static_cast<pelgc::RCObject*>(options), compiled}) {
        if (held != nullptr) held->incrementRef();
    }
    // The stamp and use count stay as lookup set them.
    entry.pattern = pattern;
    entry.options = options;
    entry.compiled = compiled;
}

void RegexCache::releaseHeld(Entry& entry) {
    for (pelgc::RCObject* held :
         {static_cast<pelgc::RCObject*>(entry.pattern), static_cast<pelgc::RCObject*>(entry.options), entry.compiled}) {
        if (held != nullptr) pelgc::RCObject::decrementRef(held);
    }
    entry.pattern = nullptr;
    entry.options = nullptr;
    entry.compiled = nullptr;
}

void RegexCache::evict(Entry& entry) {
    releaseHeld(entry);
    entry.stamp = 0;
    entry.useCount = 0;
}

void RegexCache::clear() {
    for (Entry& entry : entries_) evict(entry);
    lookups_ = 0;
    evictedAfterOneUse_ = 0;
    reuses_ = 0;
    disabled_ = false;
}

}  // namespace vexcore
