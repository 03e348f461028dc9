#pragma once

#include <cstdint>

namespace lumio {

class GPURenderCache;

// Something the GPU renderer keeps across frames for a display object (a tessellated shape, a
// mesh, a render list), charged to a render cache by its byte cost. The owner hears through the
// eviction callback when the cache drops the entry; the cache then destroys it.
class GPURenderCacheEntry {
public:
    using EvictCallback = void (*)(void* evictData, GPURenderCacheEntry* entry);

    GPURenderCacheEntry() = default;
    // An entry destroyed by its owner leaves its cache first.
    virtual ~GPURenderCacheEntry();
    GPURenderCacheEntry(const GPURenderCacheEntry&) = delete;
    GPURenderCacheEntry& operator=(const GPURenderCacheEntry&) = delete;

    [[nodiscard]] GPURenderCache* cache() const { return cache_; }
    [[nodiscard]] int32_t cost() const { return cost_; }
    [[nodiscard]] int32_t stamp() const { return stamp_; }
    // The cost is fixed before the entry is inserted.
    void setCost(int32_t cost) { cost_ = cost; }
    void setEvictCallback(EvictCallback callback, void* evictData) {
        evictCallback_ = callback;
        evictData_ = evictData;
    }

private:
    friend class GPURenderCache;
    GPURenderCache* cache_ = nullptr;
    GPURenderCacheEntry* older_ = nullptr;
    GPURenderCacheEntry* newer_ = nullptr;
    int32_t cost_ = 0;
    int32_t stamp_ = 0;
    EvictCallback evictCallback_ = nullptr;
    void* evictData_ = nullptr;
};

// The least-recently-used list of one render interface's cache entries under a byte budget.
// Invariant: after an insert the total cost is at most the limit, unless the entry just inserted
// is the only one left; every entry on the list has its cache pointer set to this cache.
class GPURenderCache {
public:
    static constexpr int32_t kDefaultCostLimit = 1000000;

    GPURenderCache() = default;
    ~GPURenderCache() { clear(); }
    GPURenderCache(const GPURenderCache&) = delete;
    GPURenderCache& operator=(const GPURenderCache&) = delete;

    // Takes ownership: the entry becomes the most recent, then the least recently used others are
    // evicted until the total fits the budget.
    void insert(GPURenderCacheEntry* entry);
    // A use this frame: the entry moves to the most recent place and takes the next use stamp.
    void touch(GPURenderCacheEntry& entry);
    // Evicts every entry (their owners are told).
    void clear();
    // Unlinks an entry without destroying it (done by the entry's destructor).
    void remove(GPURenderCacheEntry& entry);

    [[nodiscard]] int32_t totalCost() const { return totalCost_; }
    [[nodiscard]] int32_t costLimit() const { return costLimit_; }
    void setCostLimit(int32_t limit) { costLimit_ = limit; }
    [[nodiscard]] int32_t useCounter() const { return useCounter_; }
    [[nodiscard]] GPURenderCacheEntry* mostRecent() const { return mostRecent_; }
    [[nodiscard]] GPURenderCacheEntry* leastRecent() const { return leastRecent_; }

private:
    void linkMostRecent(GPURenderCacheEntry& entry);
    void unlink(GPURenderCacheEntry& entry);
    // Unlinks the entry, tells its owner and destroys it.
    void evict(GPURenderCacheEntry& entry);

    GPURenderCacheEntry* mostRecent_ = nullptr;
    GPURenderCacheEntry* leastRecent_ = nullptr;
    int32_t totalCost_ = 0;
    int32_t costLimit_ = kDefaultCostLimit;
    int32_t useCounter_ = 0;
};

}  // namespace lumio
