/*
 * Indexes resources by key in hashed buckets while the GPU resource manager owns the entries. A
 * store links the entry here and then hands it over; a find reports the use back to the manager.
 * When the manager evicts an entry, its callback unlinks it here, so the callback must be removed
 * before this cache goes away.
 */
#include "display/drawing/CharacterResourceCache.h"

#include <algorithm>

namespace lumio {

class CharacterResourceCache::Entry final : public GpuCacheEntry {
public:
    Entry(uint32_t entryKey, std::unique_ptr<CachedResourceObject> object)
        : key(entryKey), resource(std::move(object)), size(resource->size()) {}
    uint32_t key;
    std::unique_ptr<CachedResourceObject> resource;
    // Declared after resource, because its initialiser reads the size through the pointer already
    // moved there.
    uint32_t size;
};

CharacterResourceCache::~CharacterResourceCache() {
    if (!table_) return;
    for (auto& bucket : *table_) {
        for (Entry* entry : bucket) {
            entry->onEvict = nullptr;
            entry->evictionUser = nullptr;
        }
    }
}

bool CharacterResourceCache::store(GpuResourceManager* manager, uint32_t key,
                                   std::unique_ptr<CachedResourceObject> resource) {
    if (manager == nullptr || !resource) return false;
    if (!table_) table_ = std::make_unique<std::array<std::vector<Entry*>, kBuckets>>();
    auto* entry = new Entry(key, std::move(resource));
    auto& bucket = (*table_)[key % kBuckets];
    // Front insertion makes find meet the newest entry of a key first.
    bucket.insert(bucket.begin(), entry);
    // The callback is in place before adopt, since the manager may evict from then on.
    entry->onEvict = &CharacterResourceCache::evicted;
    entry->evictionUser = this;
    manager->adopt(entry);
    return true;
}

CachedResourceObject* CharacterResourceCache::find(GpuResourceManager* manager, uint32_t key) {
    if (!table_) return nullptr;
    for (Entry* entry : (*table_)[key % kBuckets]) {
        if (entry->key != key) continue;
        if (manager != nullptr) manager->touch(entry);
        return entry->resource.get();
    }
    return nullptr;
}

void CharacterResourceCache::clear(GpuResourceManager* manager) {
    if (!table_) return;
    // With table_ already null, evicted returns early and a later store starts a new table.
    auto table = std::move(table_);
    for (auto& bucket : *table) {
        for (Entry* entry : bucket) {
            entry->onEvict = nullptr;
            entry->evictionUser = nullptr;
            if (manager != nullptr) manager->release(entry);
        }
    }
}

size_t CharacterResourceCache::size() const {
    size_t n = 0;
    if (table_) {
        for (const auto& bucket : *table_) n += bucket.size();
    }
    return n;
}

void CharacterResourceCache::evicted(GpuCacheEntry& entry, void* user) {
    auto* cache = static_cast<CharacterResourceCache*>(user);
    auto* mine = static_cast<Entry*>(&entry);
    if (!cache->table_) return;
    auto& bucket = (*cache->table_)[mine->key % kBuckets];
    // Removal is by pointer, so other entries under the same key stay.
    bucket.erase(std::remove(bucket.begin(), bucket.end(), mine), bucket.end());
}

}  // namespace lumio
