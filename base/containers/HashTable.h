#pragma once

#include <cstdint>

namespace lumio {

// One entry of a HashTable: a link of its bucket's chain, the key word and the value word.
struct HashNode {
    HashNode* next;
    uintptr_t key;
    uintptr_t value;
};
static_assert(sizeof(HashNode) == 24, "hash nodes are fixed 24-byte blocks");

// The engine's chained hash table for native code. Keys and values are untyped words; what they mean
// (hashing, equality, ownership, where nodes come from) is decided by the virtual operations, which
// subclasses override. The base table treats keys as identities and owns only its nodes and buckets.
//
// Invariants: every node sits in the chain of bucket hash(key) % bucketCount; entryCount is the number
// of nodes; after each insert entryCount < bucketCount / 2 unless growing failed. A table made with 0
// buckets holds nothing and refuses every insert.
class HashTable {
public:
    using ValueCallback = void (*)(uintptr_t value, void* userData);
    // Answers false to stop the walk.
    using EntryCallback = bool (*)(uintptr_t key, uintptr_t value, void* userData);

    // A count whose bucket array would not fit in 32 bits stops the process (too-large abort).
    explicit HashTable(int32_t bucketCount);
    // Removes every entry through freeEntry and freeNode, then frees the bucket array. A subclass whose
    // freeEntry matters calls removeAll in its own destructor (virtual calls do not reach it from here).
    virtual ~HashTable();
    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;

    // Adds the pair, or replaces the stored pair of an equal key (freeEntry releases the old pair and the
    // node adopts the new key). False only without buckets or when allocNode answered null.
    bool insert(uintptr_t key, uintptr_t value);
    // True and *out = the stored value when the key is present; out is untouched otherwise. Inline,
    // so that where the table's type is known its key semantics are too.
    [[nodiscard]] bool lookup(uintptr_t key, uintptr_t* out) const {
        if (buckets_ == nullptr) return false;
        for (const HashNode* node = *chainOf(key); node != nullptr; node = node->next) {
            if (matches(node->key, key)) {
                *out = node->value;
                return true;
            }
        }
        return false;
    }
    // Unlinks the entry and releases it through freeEntry and freeNode; false when absent.
    bool remove(uintptr_t key);
    // Empties the table; the bucket array and its size stay.
    void removeAll();

    // Every value, buckets in index order and each chain from its head.
    void forEach(ValueCallback callback, void* userData) const;
    // Every pair in the same order, until the callback answers false.
    void forEachEntry(EntryCallback callback, void* userData) const;

    [[nodiscard]] int32_t entryCount() const { return entryCount_; }
    [[nodiscard]] int32_t bucketCount() const { return bucketCount_; }

protected:
    // Node and bucket memory. A subclass allocator may answer null: insert then fails, growth is skipped.
    [[nodiscard]] virtual HashNode* allocNode();
    virtual void freeNode(HashNode* node);
    [[nodiscard]] virtual HashNode** allocBuckets(int32_t count);
    virtual void freeBuckets(HashNode** buckets);
    // Key semantics: identity by default (equal words; the hash mixes the word's bits). A key word is
    // equal to itself under every semantics: the table finds the very word stored without asking.
    [[nodiscard]] virtual uint64_t hash(uintptr_t key) const {
        // Identity keys are mostly aligned pointers whose low bits are all zero; taken as they are,
        // they would fill only every 8th or 16th bucket of a power-of-two table. Multiplying spreads
        // every bit upwards and folding the high half down brings them back to the bits the modulo
        // uses; 32 bits keep the division cheap.
        const uint64_t spread = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15u;
        return static_cast<uint32_t>(spread >> 32) ^ static_cast<uint32_t>(spread);
    }
    [[nodiscard]] virtual bool keysEqual(uintptr_t storedKey, uintptr_t key) const { return storedKey == key; }
    // Releases what the table owns of a pair that leaves it; nothing by default. key is 0 when only the
    // value leaves (an insert of the very key word already stored).
    virtual void freeEntry(uintptr_t key, uintptr_t value);

private:
    // hash modulo count. A hash that fits in 32 bits takes the remainder from the count's reciprocal
    // (the fraction hash / count in 64 bits, times count): exact for every 32-bit hash and count,
    // and a few multiplications instead of a division.
    [[nodiscard]] static uint32_t bucketIndex(uint64_t hash, int32_t count, uint64_t reciprocal) {
        const auto buckets = static_cast<uint32_t>(count);
        if (hash > UINT32_MAX) [[unlikely]] return static_cast<uint32_t>(hash % buckets);
        const uint64_t fraction = reciprocal * hash;
        return static_cast<uint32_t>((static_cast<unsigned __int128>(fraction) * buckets) >> 64);
    }
    [[nodiscard]] HashNode** chainOf(uintptr_t key) const {
        return &buckets_[bucketIndex(hash(key), bucketCount_, bucketReciprocal_)];
    }
    // Whether a stored key is the key looked for: the same word, or equal by keysEqual.
    [[nodiscard]] bool matches(uintptr_t storedKey, uintptr_t key) const {
        return storedKey == key || keysEqual(storedKey, key);
    }
    void grow();

    HashNode** buckets_ = nullptr;
    int32_t entryCount_ = 0;
    int32_t bucketCount_ = 0;
    // 2^64 / bucketCount_ rounded up, for the bucket index without a division.
    uint64_t bucketReciprocal_ = 0;
};

}  // namespace lumio
