// The render cache's budget, recency order and eviction callbacks.
#include <gtest/gtest.h>

#include "render/gpu/GPURenderCache.h"

#include <vector>

namespace lumio::test {
namespace {

// Entries keep a pointer to the log, so it is declared before the cache in the tests and destroyed
// after it.
struct EvictionLog {
    std::vector<int> evicted;
};

class CountedEntry final : public GPURenderCacheEntry {
public:
    // The callback receives the log as its data pointer and the entry as its base type. The cast
    // back is valid because a CountedEntry registers it for itself.
    CountedEntry(int id, int32_t cost, EvictionLog& log) : id_(id) {
        setCost(cost);
        setEvictCallback(
            [](void* data, GPURenderCacheEntry* entry) {
                static_cast<EvictionLog*>(data)->evicted.push_back(static_cast<CountedEntry*>(entry)->id_);
            },
            &log);
    }

private:
    int id_;
};

TEST(GPURenderCache, EvictsTheLeastRecentlyUsedUntilTheBudgetHolds) {
    EvictionLog log;
    GPURenderCache cache;
    auto* a = new CountedEntry(1, 200000, log);
    auto* b = new CountedEntry(2, 300000, log);
    auto* c = new CountedEntry(3, 200000, log);
    cache.insert(a);
    cache.insert(b);
    cache.insert(c);
    EXPECT_EQ(cache.totalCost(), 700000);
    // A use makes the oldest entry the newest: the next eviction takes b first.
    cache.touch(*a);
    EXPECT_EQ(a->stamp(), 0);
    EXPECT_EQ(cache.mostRecent(), a);
    // The total would be 1300000. Dropping b, now the oldest, brings it to exactly 1000000, which
    // is within the budget, so c stays.
    cache.insert(new CountedEntry(4, 600000, log));
    EXPECT_EQ(log.evicted, (std::vector<int>{2})) << "the oldest goes until the total is at most 1000000";
    EXPECT_EQ(cache.totalCost(), 1000000);
    EXPECT_EQ(cache.leastRecent(), c);
    // An entry larger than the whole budget stays, alone.
    cache.insert(new CountedEntry(5, 2000000, log));
    // Entries leave in order of last use: c, then a, which was touched later, then 4.
    EXPECT_EQ(log.evicted, (std::vector<int>{2, 3, 1, 4}));
    EXPECT_EQ(cache.totalCost(), 2000000);
    EXPECT_EQ(cache.mostRecent(), cache.leastRecent());
    cache.clear();
    // Clearing reports evictions through the callback as well.
    EXPECT_EQ(log.evicted.back(), 5);
    EXPECT_EQ(cache.totalCost(), 0);
}

TEST(GPURenderCache, AnEntryDestroyedByItsOwnerLeavesWithoutTellingIt) {
    EvictionLog log;
    GPURenderCache cache;
    auto* a = new CountedEntry(1, 10, log);
    auto* b = new CountedEntry(2, 20, log);
    cache.insert(a);
    cache.insert(b);
    // The entry's destructor takes it out of the cache and subtracts its cost of 20, but does not
    // run the callback.
    delete b;
    EXPECT_EQ(cache.totalCost(), 10);
    EXPECT_EQ(cache.mostRecent(), a);
    EXPECT_TRUE(log.evicted.empty());
    cache.touch(*a);
    cache.touch(*a);
    // The first touch gives stamp 0 and the second 1, although a was already the most recent
    // entry.
    EXPECT_EQ(a->stamp(), 1) << "each touch takes the next stamp";
}

}  // namespace
}  // namespace lumio::test
