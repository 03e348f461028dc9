#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace lumio {

// An entry of the GPU resource manager's cache: the manager may drop it at any time, and first
// runs its eviction callback with the user data.
class GpuCacheEntry {
public:
    using EvictionCallback = void (*)(GpuCacheEntry& entry, void* user);
    virtual ~GpuCacheEntry() = default;
    EvictionCallback onEvict = nullptr;
    void* evictionUser = nullptr;
};

// The stage's GPU resource manager as the character caches use it: it takes entries over (and
// destroys them when it drops them), hears when one was used, and destroys one handed back.
class GpuResourceManager {
public:
    virtual ~GpuResourceManager() = default;
    virtual void adopt(GpuCacheEntry* entry) = 0;
    virtual void touch(GpuCacheEntry* entry) = 0;
    virtual void release(GpuCacheEntry* entry) = 0;
};

// What a character keeps on the GPU (a shape's mesh, a glyph set's texture): destroyed with its entry.
class CachedResourceObject {
public:
    virtual ~CachedResourceObject() = default;
    [[nodiscard]] virtual uint32_t size() const = 0;
};

// A character's GPU resources by a key of the caller's choosing, worth keeping between frames. The
// table (127 buckets) is made on the first store; a second store under a key adds another entry
// that lookups find first. The manager owns the entries; its evictions take them out of the table.
class CharacterResourceCache {
public:
    static constexpr size_t kBuckets = 127;

    CharacterResourceCache() = default;
    CharacterResourceCache(const CharacterResourceCache&) = delete;
    CharacterResourceCache& operator=(const CharacterResourceCache&) = delete;
    // Entries still with the manager forget this cache (clear must have run).
    ~CharacterResourceCache();

    // Wraps the resource in an entry and hands it to the manager; false (the resource destroyed)
    // when no manager takes it.
    bool store(GpuResourceManager* manager, uint32_t key, std::unique_ptr<CachedResourceObject> resource);
    // The most recent resource under the key, or null; the manager hears that it was used.
    [[nodiscard]] CachedResourceObject* find(GpuResourceManager* manager, uint32_t key);
    // Hands every entry back to the manager without its eviction callback, and drops the table.
    void clear(GpuResourceManager* manager);
    [[nodiscard]] size_t size() const;

private:
    class Entry;
    static void evicted(GpuCacheEntry& entry, void* user);

    std::unique_ptr<std::array<std::vector<Entry*>, kBuckets>> table_;
};

}  // namespace lumio
