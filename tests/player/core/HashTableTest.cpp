#include "platform/gc/SystemAlloc.h"
#include "base/containers/HashTable.h"
#include "base/containers/StringKeyHashTable.h"
#include "base/text/CText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <unordered_map>
#include <vector>

namespace lumio {
namespace {

// Keys that collide often (a small key space over few buckets) so that chains form and grow moves them.
TEST(HashTableTest, MatchesTheStandardMapOnRandomOperations) {
    std::mt19937 random(20261218);
    for (int32_t startBuckets : {1, 2, 8, 64}) {
        HashTable table(startBuckets);
        std::unordered_map<uintptr_t, uintptr_t> model;
        for (int step = 0; step < 20000; ++step) {
            const uintptr_t key = random() % 700;
            const int operation = static_cast<int>(random() % 10);
            if (operation < 5) {
                const uintptr_t value = random();
                ASSERT_TRUE(table.insert(key, value));
                model[key] = value;
            } else if (operation < 8) {
                EXPECT_EQ(table.remove(key), model.erase(key) == 1) << key;
            } else if (operation < 9 || step % 5000 != 0) {
                uintptr_t found = 12345;
                const auto it = model.find(key);
                ASSERT_EQ(table.lookup(key, &found), it != model.end()) << key;
                if (it != model.end()) {
                    EXPECT_EQ(found, it->second);
                } else {
                    EXPECT_EQ(found, 12345u);  // untouched when absent
                }
            } else {
                table.removeAll();
                model.clear();
            }
            ASSERT_EQ(table.entryCount(), static_cast<int32_t>(model.size()));
            ASSERT_LT(table.entryCount(), table.bucketCount() / 2 + 1);
        }
        // A full walk sees exactly the model.
        std::map<uintptr_t, uintptr_t> walked;
        table.forEachEntry(
            [](uintptr_t key, uintptr_t value, void* data) {
                (*static_cast<std::map<uintptr_t, uintptr_t>*>(data))[key] = value;
                return true;
            },
            &walked);
        EXPECT_EQ(walked, (std::map<uintptr_t, uintptr_t>(model.begin(), model.end())));
    }
}

// Hashes a key to itself, all 64 bits of it.
class IdentityHashTable : public HashTable {
public:
    using HashTable::HashTable;

protected:
    uint64_t hash(uintptr_t key) const override { return key; }
};

// Buckets are hash modulo the bucket count, for any count and any hash (32-bit hashes take the
// reciprocal, wider ones the division): the walk, in bucket order, meets the keys by rising
// remainder, and every key is found again.
TEST(HashTableTest, BucketsAreTheHashModuloTheCount) {
    std::mt19937_64 random(139);
    for (const int32_t count : {1, 3, 7, 10, 641, 1000003}) {
        SCOPED_TRACE(count);
        IdentityHashTable table(count);
        std::vector<uintptr_t> keys = {0, 1, static_cast<uintptr_t>(count) - 1, static_cast<uintptr_t>(count),
                                       UINT32_MAX, UINT32_MAX - 1, uintptr_t{1} << 32, (uintptr_t{1} << 32) + 5,
                                       UINTPTR_MAX};
        for (int i = 0; i < 40; ++i) keys.push_back(i % 2 == 0 ? random() & UINT32_MAX : random());
        for (const uintptr_t key : keys) ASSERT_TRUE(table.insert(key, key));
        std::vector<uintptr_t> walked;
        table.forEach([](uintptr_t value, void* data) { static_cast<std::vector<uintptr_t>*>(data)->push_back(value); },
                      &walked);
        ASSERT_EQ(walked.size(), static_cast<size_t>(table.entryCount()));
        const auto bucket = [&table](uintptr_t key) { return key % static_cast<uintptr_t>(table.bucketCount()); };
        for (size_t i = 1; i < walked.size(); ++i) EXPECT_LE(bucket(walked[i - 1]), bucket(walked[i])) << walked[i];
        for (const uintptr_t key : keys) {
            uintptr_t value = 0;
            EXPECT_TRUE(table.lookup(key, &value) && value == key) << key;
        }
    }
}

TEST(HashTableTest, DoublesWhenHalfFull) {
    HashTable table(8);
    std::vector<int32_t> sizes;
    for (uintptr_t key = 1; key <= 8; ++key) {
        ASSERT_TRUE(table.insert(key, key));
        sizes.push_back(table.bucketCount());
    }
    EXPECT_EQ(sizes, (std::vector<int32_t>{8, 8, 8, 16, 16, 16, 16, 32}));
    // Replacing keeps the count and never grows.
    ASSERT_TRUE(table.insert(3, 30));
    EXPECT_EQ(table.entryCount(), 8);
    uintptr_t value = 0;
    ASSERT_TRUE(table.lookup(3, &value));
    EXPECT_EQ(value, 30u);
    table.removeAll();
    EXPECT_EQ(table.entryCount(), 0);
    EXPECT_EQ(table.bucketCount(), 32);  // the buckets stay
    EXPECT_TRUE(table.insert(1, 1));
}

TEST(HashTableTest, ATableWithoutBucketsRefusesEverything) {
    HashTable table(0);
    uintptr_t value = 7;
    EXPECT_FALSE(table.insert(1, 2));
    EXPECT_FALSE(table.lookup(1, &value));
    EXPECT_FALSE(table.remove(1));
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(table.bucketCount(), 0);
}

TEST(HashTableTest, ImpossibleSizesStopTheProcess) {
    EXPECT_DEATH(HashTable(-1), "");
    EXPECT_DEATH(HashTable(INT32_MAX), "");
}

// Records every virtual operation and can refuse allocations.
class RecordingTable : public HashTable {
public:
    using HashTable::HashTable;
    ~RecordingTable() override { removeAll(); }

    int calls = 0;
    int freedEntries = 0;
    bool refuseNodes = false;
    bool refuseBuckets = false;

protected:
    HashNode* allocNode() override {
        ++calls;
        return refuseNodes ? nullptr : HashTable::allocNode();
    }
    void freeNode(HashNode* node) override {
        ++calls;
        HashTable::freeNode(node);
    }
    HashNode** allocBuckets(int32_t count) override {
        ++calls;
        return refuseBuckets ? nullptr : HashTable::allocBuckets(count);
    }
    uint64_t hash(uintptr_t key) const override { return key; }
    void freeEntry(uintptr_t, uintptr_t) override {
        ++calls;
        ++freedEntries;
    }
};

TEST(HashTableTest, SubclassOperationsAndRefusedAllocations) {
    RecordingTable table(4);
    table.removeAll();
    EXPECT_EQ(table.calls, 0);  // an empty table calls nothing
    table.refuseNodes = true;
    EXPECT_FALSE(table.insert(1, 1));
    EXPECT_EQ(table.entryCount(), 0);
    table.refuseNodes = false;
    table.refuseBuckets = true;
    EXPECT_TRUE(table.insert(1, 1));
    EXPECT_TRUE(table.insert(2, 2));  // wants to grow, cannot, and still answers true
    EXPECT_EQ(table.bucketCount(), 4);
    EXPECT_TRUE(table.insert(3, 3));
    uintptr_t value = 0;
    for (uintptr_t key = 1; key <= 3; ++key) {
        ASSERT_TRUE(table.lookup(key, &value));
        EXPECT_EQ(value, key);
    }
    EXPECT_TRUE(table.insert(2, 20));
    EXPECT_EQ(table.freedEntries, 1);  // the replaced pair was released
    EXPECT_TRUE(table.remove(2));
    EXPECT_EQ(table.freedEntries, 2);
}

TEST(HashTableTest, WalksInBucketOrderAndForEachEntryStops) {
    RecordingTable table(64);
    for (uintptr_t key : {5u, 1u, 9u, 3u}) ASSERT_TRUE(table.insert(key, key * 10));
    std::vector<uintptr_t> values;
    table.forEach([](uintptr_t value, void* data) { static_cast<std::vector<uintptr_t>*>(data)->push_back(value); },
                  &values);
    EXPECT_EQ(values, (std::vector<uintptr_t>{10, 30, 50, 90}));  // identity hash: bucket order is key order
    int visited = 0;
    table.forEachEntry(
        [](uintptr_t, uintptr_t, void* data) {
            ++*static_cast<int*>(data);
            return false;
        },
        &visited);
    EXPECT_EQ(visited, 1);
}

TEST(HashTableTest, AWalkVisitsTheBucketsOfTheHashModuloTheCount) {
    // Bucket counts of every shape, below the size that grows them, and hashes of 32 bits (near 0 and
    // 2^32 too) and above: a walk visits the buckets in the order of hash % count, each chain from its
    // last insert. Scripts see this order through forEach, so a faster bucket index must keep it.
    std::mt19937_64 random(20270101);
    for (const int32_t count : {3, 7, 64, 1000, 4099, 65521}) {
        IdentityHashTable table(count);
        std::vector<uintptr_t> inserted;
        for (int32_t i = 0; i < count / 2 - 1; ++i) {
            uintptr_t key = 0;
            switch (i % 4) {
                case 0: key = random() & 0xFFFFFFFFu; break;
                case 1: key = 0xFFFFFFFFu - (random() & 0xFFFF); break;
                case 2: key = random() & 0xFFFF; break;
                default: key = random() | (uint64_t{1} << 40); break;
            }
            if (std::find(inserted.begin(), inserted.end(), key) != inserted.end()) continue;
            ASSERT_TRUE(table.insert(key, key));
            inserted.push_back(key);
        }
        ASSERT_EQ(table.bucketCount(), count);
        std::vector<uintptr_t> expected(inserted.rbegin(), inserted.rend());
        std::stable_sort(expected.begin(), expected.end(), [count](uintptr_t a, uintptr_t b) {
            return a % static_cast<uint32_t>(count) < b % static_cast<uint32_t>(count);
        });
        std::vector<uintptr_t> walked;
        table.forEach([](uintptr_t value, void* data) { static_cast<std::vector<uintptr_t>*>(data)->push_back(value); },
                      &walked);
        EXPECT_EQ(walked, expected) << count;
    }
}

// Counts key comparisons, keeping the base hash.
class ComparisonCountingTable : public HashTable {
public:
    using HashTable::HashTable;
    mutable int comparisons = 0;

protected:
    bool keysEqual(uintptr_t storedKey, uintptr_t key) const override {
        ++comparisons;
        return HashTable::keysEqual(storedKey, key);
    }
};

TEST(HashTableTest, AlignedPointerKeysSpreadOverTheBuckets) {
    // Keys 64 bytes apart, as pointers to records are: chains must stay short.
    ComparisonCountingTable table(16);
    constexpr uintptr_t kCount = 4096;
    for (uintptr_t i = 1; i <= kCount; ++i) ASSERT_TRUE(table.insert(i * 64, i));
    table.comparisons = 0;
    uintptr_t value = 0;
    for (uintptr_t i = 1; i <= kCount; ++i) ASSERT_TRUE(table.lookup(i * 64, &value));
    EXPECT_LT(table.comparisons, static_cast<int>(2 * kCount));
}

TEST(StringKeyHashTableTest, CaseFoldingFollowsTheFlags) {
    StringKeyHashTable folding(8, 0), exact(8, StringKeyHashTable::kExactKeys);
    ASSERT_TRUE(folding.insert("UTF-8", 1));
    ASSERT_TRUE(exact.insert("UTF-8", 1));
    uintptr_t value = 0;
    EXPECT_TRUE(folding.lookup("utf-8", &value));
    EXPECT_TRUE(exact.lookup("UTF-8", &value));
    EXPECT_FALSE(exact.lookup("utf-8", &value));
    EXPECT_TRUE(folding.remove("Utf-8"));
    EXPECT_EQ(folding.entryCount(), 0);
    EXPECT_EQ(hashStringNoCase("Shift_JIS"), hashStringNoCase("SHIFT_jis"));
    EXPECT_EQ(hashStringNoCase(""), 0u);
    EXPECT_EQ(hashStringNoCase("ab"), (uint32_t{'A'} << 4) ^ 'B');
}

TEST(StringKeyHashTableTest, OwnedKeysAreSwappedOnReplace) {
    StringKeyHashTable table(8, StringKeyHashTable::kOwnsKeys);
    char* first = stringDuplicate("Key");
    char* second = stringDuplicate("KEY");
    ASSERT_TRUE(table.insert(first, 1));
    ASSERT_TRUE(table.insert(second, 2));  // frees `first`, stores `second`
    EXPECT_EQ(table.entryCount(), 1);
    const char* stored = nullptr;
    table.forEachEntry(
        [](uintptr_t key, uintptr_t, void* data) {
            *static_cast<const char**>(data) = reinterpret_cast<const char*>(key);
            return true;
        },
        &stored);
    EXPECT_EQ(stored, second);
    // The stored key word itself again: the key stays, only the value changes.
    ASSERT_TRUE(table.insert(second, 3));
    uintptr_t value = 0;
    ASSERT_TRUE(table.lookup("key", &value));
    EXPECT_EQ(value, 3u);
    EXPECT_STREQ(stored, "KEY");
}

}  // namespace
}  // namespace lumio
