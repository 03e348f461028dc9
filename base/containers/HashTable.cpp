#include "base/containers/HashTable.h"

#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"

#include <cstring>

namespace lumio {

namespace {

// The byte size of a bucket array; counts whose array would not fit in 32 bits stop the process.
size_t bucketArrayBytes(int32_t count) {
    const uint64_t bytes = static_cast<uint64_t>(static_cast<uint32_t>(count)) * sizeof(HashNode*);
    if (count < 0 || bytes > UINT32_MAX) pelgc::GCHeap::abortObjectTooLarge();
    return static_cast<size_t>(bytes);
}

// The reciprocal of a bucket count for bucketIndex: 2^64 / count, rounded up.
uint64_t bucketReciprocal(int32_t count) { return UINT64_MAX / static_cast<uint32_t>(count) + 1; }

}  // namespace

HashTable::HashTable(int32_t bucketCount) {
    if (bucketCount == 0) return;
    const size_t bytes = bucketArrayBytes(bucketCount);
    buckets_ = static_cast<HashNode**>(pelgc::systemAlloc(bytes, pelgc::kSystemAllocZero));
    bucketCount_ = bucketCount;
    bucketReciprocal_ = bucketReciprocal(bucketCount);
}

HashTable::~HashTable() {
    removeAll();
    freeBuckets(buckets_);
    buckets_ = nullptr;
}

bool HashTable::insert(uintptr_t key, uintptr_t value) {
    if (buckets_ == nullptr) return false;
    HashNode** chain = chainOf(key);
    for (HashNode* node = *chain; node != nullptr; node = node->next) {
        if (!matches(node->key, key)) continue;
        // The old pair is released before the node adopts the new one, so an owned key is swapped. When
        // the very stored key word comes again it stays in the table: only the old value leaves.
        freeEntry(node->key == key ? 0 : node->key, node->value);
        node->key = key;
        node->value = value;
        return true;
    }
    HashNode* node = allocNode();
    if (node == nullptr) return false;
    *node = HashNode{*chain, key, value};
    *chain = node;
    ++entryCount_;
    if (entryCount_ >= bucketCount_ / 2) grow();
    return true;
}

bool HashTable::remove(uintptr_t key) {
    if (buckets_ == nullptr) return false;
    for (HashNode** link = chainOf(key); *link != nullptr; link = &(*link)->next) {
        HashNode* node = *link;
        if (!matches(node->key, key)) continue;
        *link = node->next;
        freeEntry(node->key, node->value);
        freeNode(node);
        --entryCount_;
        return true;
    }
    return false;
}

void HashTable::removeAll() {
    if (entryCount_ == 0) return;
    for (int32_t i = 0; i < bucketCount_; ++i) {
        while (HashNode* node = buckets_[i]) {
            buckets_[i] = node->next;
            freeEntry(node->key, node->value);
            freeNode(node);
        }
    }
    entryCount_ = 0;
}

void HashTable::forEach(ValueCallback callback, void* userData) const {
    if (entryCount_ == 0) return;
    for (int32_t i = 0; i < bucketCount_; ++i) {
        for (const HashNode* node = buckets_[i]; node != nullptr; node = node->next) callback(node->value, userData);
    }
}

void HashTable::forEachEntry(EntryCallback callback, void* userData) const {
    if (entryCount_ == 0) return;
    for (int32_t i = 0; i < bucketCount_; ++i) {
        for (const HashNode* node = buckets_[i]; node != nullptr; node = node->next) {
            if (!callback(node->key, node->value, userData)) return;
        }
    }
}

void HashTable::grow() {
    // Doubling past the int32 range is a size that cannot be represented.
    if (bucketCount_ > INT32_MAX / 2) pelgc::GCHeap::abortObjectTooLarge();
    const int32_t newCount = bucketCount_ * 2;
    const uint64_t newReciprocal = bucketReciprocal(newCount);
    HashNode** grown = allocBuckets(newCount);
    if (grown == nullptr) return;
    std::memset(grown, 0, static_cast<size_t>(newCount) * sizeof(HashNode*));
    // The old array is freed whole afterwards, so its chains are walked without being unlinked.
    for (int32_t i = 0; i < bucketCount_; ++i) {
        for (HashNode *node = buckets_[i], *next; node != nullptr; node = next) {
            next = node->next;
            HashNode** chain = &grown[bucketIndex(hash(node->key), newCount, newReciprocal)];
            node->next = *chain;
            *chain = node;
        }
    }
    freeBuckets(buckets_);
    buckets_ = grown;
    bucketCount_ = newCount;
    bucketReciprocal_ = newReciprocal;
}

HashNode* HashTable::allocNode() {
    return static_cast<HashNode*>(pelgc::systemAlloc(sizeof(HashNode)));
}

void HashTable::freeNode(HashNode* node) { pelgc::systemFree(node); }

HashNode** HashTable::allocBuckets(int32_t count) {
    return static_cast<HashNode**>(pelgc::systemAlloc(bucketArrayBytes(count)));
}

void HashTable::freeBuckets(HashNode** buckets) { pelgc::systemFree(buckets); }

void HashTable::freeEntry(uintptr_t, uintptr_t) {}

}  // namespace lumio
