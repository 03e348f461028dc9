#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"

namespace vexcore {

// A collected hash table from one collected object to another, for the small maps of domains and
// domain environments (scripts to their environments, element classes to their Vector classes).
// Entries are only added or replaced, never removed. When the map counts its keys, the keys are
// reference-counted objects and the map holds a counted reference on each.
//
// Open addressing over a power-of-two capacity, probed linearly from the key's address; the table
// grows before it would be 80 % full.
class DomainPointerMap final : public pelgc::GCObject {
public:
    [[nodiscard]] static DomainPointerMap* create(pelgc::GC* gc, int32_t capacity, bool countsKeys);

    // The value stored for key, or null.
    [[nodiscard]] void* get(const void* key) const;
    // Stores value under key (a null key stores nothing).
    void put(void* key, void* value);
    [[nodiscard]] int32_t count() const { return count_; }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    ~DomainPointerMap() override;

private:
    // An entry of the collected array; its fields are members, so every store runs the barrier.
    struct Entry {
        pelgc::GCMember<void> key;
        pelgc::GCMember<void> value;
    };
    DomainPointerMap(bool countsKeys) : countsKeys_(countsKeys) {}
    [[nodiscard]] Entry* allocateEntries(int32_t capacity);
    // The slot of key, or the empty slot where it would go.
    [[nodiscard]] Entry& find(const void* key) const;
    void grow();

    pelgc::GCMember<Entry> entries_;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
    const bool countsKeys_;
};

}  // namespace vexcore
