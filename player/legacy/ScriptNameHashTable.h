#pragma once

#include <cstdint>
#include <vector>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"

namespace lumio {

class StringRep16;
struct NameProbeResult;

// A table from interned names to untyped collected pointers (the accessor records of an object, the
// player's bound values, the constant pools of movies), probed like the slot index. Keys 0 and 1 mark
// empty and deleted entries. The entries block is scanned conservatively, keeping keys and values alive.
class ScriptNameHashTable {
public:
    static constexpr uint32_t kMaxCapacity = 1u << 28;

    struct Entry {
        const StringRep16* key;
        void* value;
    };

    // capacity entries (raised to a power of two); 2^28 or more aborts as too large.
    ScriptNameHashTable(pelgc::GC* gc, uint32_t capacity);

    // Stores the value under the name (replacing the one stored); true.
    bool insert(const StringRep16* name, void* value, bool caseSensitive);
    [[nodiscard]] bool lookup(const StringRep16* name, void** value, bool caseSensitive) const;
    bool remove(const StringRep16* name, bool caseSensitive);
    // Re-makes the entries (twice as many unless five or more were deleted).
    void grow();
    // Drops the count of every stored value (each a counted object), then empties every entry.
    void releaseAll();
    // Empties every entry without counting.
    void clearEntries();
    // Appends every stored value to out, in table order.
    void collectValues(std::vector<void*>& out) const;
    void trace(pelgc::GC* gc) const { entries_.trace(gc); }

    [[nodiscard]] uint32_t capacity() const { return capacity_; }
    [[nodiscard]] uint32_t used() const { return used_; }

private:
    [[nodiscard]] NameProbeResult probe(const StringRep16* name, bool caseSensitive) const;
    // The power-of-two size for a requested one; 2^28 or more aborts as too large.
    [[nodiscard]] static uint32_t checkedCapacity(uint32_t capacity);
    [[nodiscard]] static Entry* newEntries(pelgc::GC* gc, uint32_t capacity);

    pelgc::GC* gc_;
    pelgc::GCMember<Entry> entries_;
    uint32_t capacity_;
    uint32_t used_ = 0;
    uint32_t deleted_ = 0;
};

// The table as a collected object of its own.
class HeapScriptNameHashTable : public pelgc::GCObject {
public:
    HeapScriptNameHashTable(pelgc::GC* gc, uint32_t capacity) : table(gc, capacity) {}
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    ScriptNameHashTable table;
};

}  // namespace lumio
