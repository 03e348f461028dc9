#include "vm/core/DomainPointerMap.h"

#include <bit>
#include <memory>

#include "platform/gc/GC.h"
#include "platform/gc/RCObject.h"

namespace vexcore {

namespace {

[[nodiscard]] uint32_t hashOf(const void* key) {
    const auto bits = reinterpret_cast<uintptr_t>(key);
    return static_cast<uint32_t>((bits >> 3) ^ (bits >> 17));
}

void countKey(void* key) { static_cast<pelgc::RCObject*>(static_cast<pelgc::GCObject*>(key))->incrementRef(); }
void releaseKey(void* key) {
    pelgc::RCObject::decrementRef(static_cast<pelgc::RCObject*>(static_cast<pelgc::GCObject*>(key)));
}

}  // namespace

DomainPointerMap* DomainPointerMap::create(pelgc::GC* gc, int32_t capacity, bool countsKeys) {
    auto* map = new (gc) DomainPointerMap(countsKeys);
    map->capacity_ = static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(capacity < 2 ? 2 : capacity)));
    map->entries_ = map->allocateEntries(map->capacity_);
    return map;
}

DomainPointerMap::~DomainPointerMap() {
    if (!countsKeys_ || entries_ == nullptr) return;
    for (int32_t i = 0; i < capacity_; ++i) {
        if (entries_[i].key != nullptr) releaseKey(entries_[i].key.get());
    }
}

DomainPointerMap::Entry* DomainPointerMap::allocateEntries(int32_t capacity) {
    // Scanned conservatively: every key and value word keeps its object alive.
    auto* entries = static_cast<Entry*>(gc()->alloc(static_cast<std::size_t>(capacity) * sizeof(Entry),
                                                    pelgc::GC::kZero | pelgc::GC::kContainsPointers));
    std::uninitialized_default_construct_n(entries, capacity);
    return entries;
}

DomainPointerMap::Entry& DomainPointerMap::find(const void* key) const {
    const uint32_t mask = static_cast<uint32_t>(capacity_ - 1);
    for (uint32_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
        Entry& entry = entries_[i];
        if (entry.key == key || entry.key == nullptr) return entry;
    }
}

void* DomainPointerMap::get(const void* key) const {
    if (key == nullptr) return nullptr;
    return find(key).value;
}

void DomainPointerMap::put(void* key, void* value) {
    if (key == nullptr) return;
    Entry* entry = &find(key);
    if (entry->key == nullptr) {
        // A new key: grow first when the table would pass four fifths full.
        if ((count_ + 1) * 5 > capacity_ * 4) {
            grow();
            entry = &find(key);
        }
        if (countsKeys_) countKey(key);
        entry->key = key;
        ++count_;
    }
    entry->value = value;
}

void DomainPointerMap::grow() {
    Entry* old = entries_;
    const int32_t oldCapacity = capacity_;
    capacity_ = oldCapacity * 2;
    // The old entries stay reachable from this frame while they are copied.
    entries_ = allocateEntries(capacity_);
    for (int32_t i = 0; i < oldCapacity; ++i) {
        if (old[i].key == nullptr) continue;
        Entry& entry = find(old[i].key);
        entry.key = old[i].key;
        entry.value = old[i].value;
    }
}

bool DomainPointerMap::trace(pelgc::GC* gc, std::size_t) {
    entries_.trace(gc);
    return false;
}

}  // namespace vexcore
