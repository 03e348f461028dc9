/*
 * Checks a cache whose entries are owned by a resource manager and merely linked from the
 * character. Storing passes an entry to the manager, finding touches it, and eviction calls back
 * into the cache so that it unlinks the entry before it is deleted. The live counter shows when
 * the resources themselves are destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "display/drawing/CharacterResourceCache.h"

namespace lumio {
namespace {

class SizedResource final : public CachedResourceObject {
public:
    // Holds a reference to the counter, which therefore has to outlive the resource.
    SizedResource(uint32_t bytes, int& live) : bytes_(bytes), live_(live) { ++live_; }
    ~SizedResource() override { --live_; }
    [[nodiscard]] uint32_t size() const override { return bytes_; }

private:
    uint32_t bytes_;
    int& live_;
};

// A manager that keeps what it is given until told to evict it.
class KeepingManager final : public GpuResourceManager {
public:
    ~KeepingManager() override {
        for (GpuCacheEntry* e : entries) delete e;
    }
    void adopt(GpuCacheEntry* entry) override { entries.push_back(entry); }
    void touch(GpuCacheEntry* entry) override { touched.push_back(entry); }
    void release(GpuCacheEntry* entry) override {
        // The entry leaves the list before it is deleted, and onEvict is not called, since here
        // the request comes from the entry's user.
        entries.erase(std::remove(entries.begin(), entries.end(), entry), entries.end());
        delete entry;
    }
    void evictAll() {
        for (GpuCacheEntry* e : entries) {
            // The callback needs the entry intact, so it runs before the delete. It must not call
            // release(), which would change the vector this loop walks.
            if (e->onEvict != nullptr) e->onEvict(*e, e->evictionUser);
            delete e;
        }
        entries.clear();
    }
    std::vector<GpuCacheEntry*> entries;
    std::vector<GpuCacheEntry*> touched;
};

TEST(CharacterResourceCacheTest, StoreFindAndEvict) {
    // The order of these declarations matters: the cache is destroyed first, then the manager with
    // its remaining entries, whose resources still count down live.
    int live = 0;
    KeepingManager manager;
    CharacterResourceCache cache;
    EXPECT_EQ(cache.find(&manager, 7), nullptr);
    ASSERT_TRUE(cache.store(&manager, 7, std::make_unique<SizedResource>(100, live)));
    // This key leaves the same remainder as 7 when divided by kBuckets, so lookups have to compare
    // keys and not just buckets.
    ASSERT_TRUE(cache.store(&manager, 7 + CharacterResourceCache::kBuckets, std::make_unique<SizedResource>(1, live)));
    auto second = std::make_unique<SizedResource>(200, live);
    CachedResourceObject* newer = second.get();
    ASSERT_TRUE(cache.store(&manager, 7, std::move(second)));
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.find(&manager, 7), newer);  // the most recent entry under a key first
    // The earlier find missed and storing does not touch, which leaves the one hit above.
    EXPECT_EQ(manager.touched.size(), 1u);
    EXPECT_EQ(cache.find(&manager, 7 + CharacterResourceCache::kBuckets)->size(), 1u);
    EXPECT_FALSE(cache.store(nullptr, 9, std::make_unique<SizedResource>(5, live)));
    // Without a manager the store is refused and its resource destroyed at once, so the count
    // stays at 3.
    EXPECT_EQ(live, 3);

    manager.evictAll();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.find(&manager, 7), nullptr);
    EXPECT_EQ(live, 0);
    ASSERT_TRUE(cache.store(&manager, 7, std::make_unique<SizedResource>(100, live)));
    EXPECT_NE(cache.find(&manager, 7), nullptr);
}

TEST(CharacterResourceCacheTest, ACharacterDestroyedFirstLeavesNoEntryPointingBack) {
    int live = 0;
    KeepingManager manager;
    {
        CharacterResourceCache cache;
        ASSERT_TRUE(cache.store(&manager, 1, std::make_unique<SizedResource>(10, live)));
        ASSERT_TRUE(cache.store(&manager, 2, std::make_unique<SizedResource>(10, live)));
        // Clearing with the manager at hand releases the entries there too, so both the list and
        // the live count drop to zero.
        cache.clear(&manager);
        EXPECT_EQ(cache.size(), 0u);
    }
    EXPECT_TRUE(manager.entries.empty());
    EXPECT_EQ(live, 0);
    {
        // Destroyed without clearing: the manager's entries forget the cache.
        CharacterResourceCache cache;
        ASSERT_TRUE(cache.store(&manager, 3, std::make_unique<SizedResource>(10, live)));
    }
    ASSERT_EQ(manager.entries.size(), 1u);
    EXPECT_EQ(manager.entries[0]->onEvict, nullptr);
    manager.evictAll();
    EXPECT_EQ(live, 0);
}

}  // namespace
}  // namespace lumio
