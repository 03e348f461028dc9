#pragma once

#include <cstdint>
#include <mutex>
#include <string_view>

namespace lumio {

class BitmapCache;

// Anything whose memory the cache may throw away and have built again. Out of the list until its first
// insert; both links null and not the head means out of the list.
class BitmapCacheItem {
public:
    BitmapCacheItem(BitmapCache& cache, int32_t kindNumber) : cache_(&cache), kindNumber_(kindNumber) {}
    // Takes the item out of the cache.
    virtual ~BitmapCacheItem();
    BitmapCacheItem(const BitmapCacheItem&) = delete;
    BitmapCacheItem& operator=(const BitmapCacheItem&) = delete;

    [[nodiscard]] virtual int32_t kind() const { return kindNumber_; }
    [[nodiscard]] virtual uint32_t byteSize() const = 0;
    [[nodiscard]] virtual bool canPurge() const = 0;
    virtual void purge() = 0;
    virtual void build() = 0;
    void insert();
    void remove();
    void touch();

    [[nodiscard]] BitmapCache& cache() const { return *cache_; }
    [[nodiscard]] uint32_t lastUse() const { return lastUse_; }

private:
    friend class BitmapCache;
    uint32_t lastUse_ = 0;
    // The size and kind counted at the last insert, taken off again by remove (also from the base
    // destructor, where the item's own operations can no longer be called).
    uint32_t countedSize_ = 0;
    int32_t countedKind_ = 0;
    BitmapCacheItem* newer_ = nullptr;
    BitmapCacheItem* older_ = nullptr;
    BitmapCache* cache_;
    int32_t kindNumber_;
};

// Told of the bytes items add to and take from the cache, under the kind's memory name: the memory
// sampler of the heap the inserting or removing thread is inside (reportToMemorySampler).
class BitmapMemorySampler {
public:
    virtual ~BitmapMemorySampler() = default;
    virtual void allocated(std::string_view name, uint32_t bytes, const BitmapCacheItem& item) = 0;
    virtual void released(std::string_view name, uint32_t bytes, const BitmapCacheItem& item) = 0;
};

// The memory name an item kind is reported under (empty for kinds without one).
[[nodiscard]] std::string_view bitmapCacheKindName(int32_t kind);

// A player's list of rebuildable bitmap memory, most recently used first. Counts bytes and items per
// kind, ages items out after maxAge frames without use, and frees memory on demand.
class BitmapCache {
public:
    static constexpr int32_t kKindSlots = 19;
    static constexpr uint32_t kDefaultMaxAge = 300;

    // processorCount 0: the machine's count, read once.
    explicit BitmapCache(int32_t processorCount = 0);
    ~BitmapCache();
    BitmapCache(const BitmapCache&) = delete;
    BitmapCache& operator=(const BitmapCache&) = delete;

    void insert(BitmapCacheItem& item);
    void remove(BitmapCacheItem& item);
    void touch(BitmapCacheItem& item);
    // Once per frame: advances the clock and purges items older than maxAge.
    void tick();
    // Purges every purgeable item last used before limit (unsigned); answers the bytes freed.
    uint32_t purgeOlderThan(uint32_t limit);
    // Purges from the least recently used end until `needed` bytes were freed.
    uint32_t purgeBytes(uint32_t needed);

    [[nodiscard]] static bool contains(const BitmapCache& cache, const BitmapCacheItem& item);
    [[nodiscard]] uint32_t clock() const { return clock_; }
    void setClock(uint32_t clock) { clock_ = clock; }
    [[nodiscard]] uint32_t maxAge() const { return maxAge_; }
    [[nodiscard]] uint32_t bytes(int32_t kind) const { return bytesByKind_[kind]; }
    [[nodiscard]] uint32_t count(int32_t kind) const { return countByKind_[kind]; }
    [[nodiscard]] BitmapCacheItem* head() const { return head_; }
    [[nodiscard]] BitmapCacheItem* tail() const { return tail_; }
    [[nodiscard]] int32_t processorCount() const { return processorCount_; }

private:
    [[nodiscard]] bool isListed(const BitmapCacheItem& item) const;
    uint32_t purgeWalk(bool ageLimited, uint32_t limit, uint32_t needed);

    uint32_t clock_ = 0;
    uint32_t maxAge_ = kDefaultMaxAge;
    uint32_t bytesByKind_[kKindSlots] = {};
    uint32_t countByKind_[kKindSlots] = {};
    BitmapCacheItem* head_ = nullptr;
    BitmapCacheItem* tail_ = nullptr;
    BitmapCacheItem* cursor_ = nullptr;
    std::recursive_mutex lock_;
    bool quietRelink_ = false;
    int32_t processorCount_;
};

}  // namespace lumio
